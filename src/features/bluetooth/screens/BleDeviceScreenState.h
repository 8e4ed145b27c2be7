#pragma once

#include "records/ZaehlerBoxModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

class BleFunctions;
class BLEConnectedCubit;
class BLERequestRunningCubit;
class BoxRequestSender;
class HinweisCubit;

// The device screen of one box: loads the box's scan list (31) and saved list
// (22) once per run, narrows the installation list by the number typed, and adds
// a meter by its typed or scanned number (24 with the whole saved list).
class BleDeviceScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString deviceId READ deviceId WRITE setDeviceId NOTIFY deviceIdChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
public:
    explicit BleDeviceScreenState(QObject *parent = nullptr);

    QString deviceId() const { return m_deviceId; }
    void setDeviceId(const QString &deviceId);
    bool loading() const { return m_loading; }
    QString searchText() const { return m_searchText; }

    // Shows the lists of an earlier opening and asks the box only for what is missing.
    Q_INVOKABLE void open();
    Q_INVOKABLE void searchZaehler(const QString &text);
    // Pull-to-refresh of the tab "Montage" (31, then 22) and of the tab "Geräte-Liste" (22).
    Q_INVOKABLE void refreshMontage();
    Q_INVOKABLE void refreshSavedList();
    // "Zähler Scan": the number from the code on a meter.
    Q_INVOKABLE void scanMeterCode();
    Q_INVOKABLE void checkForDiversityInScans(const QString &code);
    Q_INVOKABLE void addNewZaehlerToBox(const QString &number, const QString &manufacturer);

Q_SIGNALS:
    void deviceIdChanged();
    void loadingChanged();
    void searchTextChanged();
    void snackBarRequested(const QString &text);
    // The search field gives up the focus (and so empties itself).
    void searchFieldReleased();

private:
    QCoro::Task<> bleGeraeteFunc(int id, QString input);
    QCoro::Task<> scanNow();
    void loadMontageList();
    void setLoading(bool loading);
    void stopLoaderAndRequest();
    void showInMontageList(const std::optional<ZaehlerBoxList> &list);
    // The library's list the search narrows, as it is now: a merge gives it fresh storage.
    const std::optional<ZaehlerBoxList> &currentSearchList() const;

    // Which list the search narrows: the merged list (on opening, on a refresh of
    // the tab "Montage", after the saved list arrived) or the scan list (after it arrived).
    enum class SearchSource { Combined, Scan };

    QPointer<BleFunctions> m_functions;
    QPointer<BLERequestRunningCubit> m_running;
    QPointer<HinweisCubit> m_hinweis;
    BoxRequestSender *m_sender;
    QString m_deviceId;
    bool m_loading = true;
    QString m_searchText;
    SearchSource m_searchSource = SearchSource::Combined;
};
