#pragma once

#include "features/bluetooth/link/ZaehlerBoxListModel.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>

class BleFunctions;
// The box's last answers as the box screens show them: the two charts of the
// dashboard, the loading flag, and the meter lists as models of the shared entries.
class BoxData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading WRITE setLoading NOTIFY isLoadingChanged)
    // Manufacturer rows (label, anzahl); null while absent.
    Q_PROPERTY(QVariant chartData1 READ chartData1 NOTIFY chartDataChanged)
    // Meter-type rows (label, anzahl, color); null while absent.
    Q_PROPERTY(QVariant chartData2 READ chartData2 NOTIFY chartDataChanged)
    Q_PROPERTY(bool hasScanList READ hasScanList NOTIFY listsChanged)
    Q_PROPERTY(bool hasSavedList READ hasSavedList NOTIFY listsChanged)
    Q_PROPERTY(bool hasCombinedList READ hasCombinedList NOTIFY listsChanged)
    Q_PROPERTY(ZaehlerBoxListModel *scanList READ scanList CONSTANT)
    Q_PROPERTY(ZaehlerBoxListModel *savedList READ savedList CONSTANT)
    Q_PROPERTY(ZaehlerBoxListModel *combinedList READ combinedList CONSTANT)
public:
    explicit BoxData(BleFunctions *functions, QObject *parent = nullptr);

    bool isLoading() const;
    void setLoading(bool loading);
    QVariant chartData1() const;
    QVariant chartData2() const;
    bool hasScanList() const;
    bool hasSavedList() const;
    bool hasCombinedList() const;
    ZaehlerBoxListModel *scanList() const { return m_scanList; }
    ZaehlerBoxListModel *savedList() const { return m_savedList; }
    ZaehlerBoxListModel *combinedList() const { return m_combinedList; }

    // The charts from the last status answers: manufacturers (41, 43), meter types (40, 42).
    Q_INVOKABLE void showManufacturerCounts();
    Q_INVOKABLE void showTypeCounts();
    // The saved numbers of the merged list, comma-joined.
    Q_INVOKABLE QString whiteList() const;
    // Appends a saved entry of type "00" for a number the installer added;
    // false while there is no merged list or when the number is on it already.
    Q_INVOKABLE bool addNumber(const QString &nr);
    // The merged list's entries in the installation list's holder.
    Q_INVOKABLE void showCombinedInMontageList();
    Q_INVOKABLE void showScanInMontageList();
    Q_INVOKABLE QString removeLeadingZeros(const QString &text) const;

Q_SIGNALS:
    void isLoadingChanged();
    void chartDataChanged();
    void listsChanged();

private:
    void refillLists();

    QPointer<BleFunctions> m_functions;
    ZaehlerBoxListModel *m_scanList;
    ZaehlerBoxListModel *m_savedList;
    ZaehlerBoxListModel *m_combinedList;
};
