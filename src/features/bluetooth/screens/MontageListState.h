#pragma once

#include "features/bluetooth/link/ZaehlerBoxListModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class BleFunctions;
class BLEConnectedCubit;
class BoxRequestSender;
class HinweisCubit;

// The installation list of the device screen: the montage list sorted into its
// groups and drawn in reverse (the waiting meters on top), a tap that puts a
// meter on the box's list (24 with every saved number) or takes it off (25), and
// the installation notes (26). Each change goes to the box at once, on the list's own queue.
class MontageListState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString deviceId READ deviceId WRITE setDeviceId NOTIFY deviceIdChanged)
    // The rows as drawn, top to bottom.
    Q_PROPERTY(ZaehlerBoxListModel *rows READ rows CONSTANT)
public:
    explicit MontageListState(QObject *parent = nullptr);

    QString deviceId() const { return m_deviceId; }
    void setDeviceId(const QString &deviceId);
    ZaehlerBoxListModel *rows() const { return m_rows; }

    Q_INVOKABLE void toggleSaved(int row);
    // Stores the note of the row's meter, unless it is the note the meter has.
    Q_INVOKABLE void storeNote(int row, const QString &text);
    // The Material Icons glyph for a signal level (null: none reported).
    Q_INVOKABLE int signalGlyph(const QVariant &rssi) const;

Q_SIGNALS:
    void deviceIdChanged();

private:
    void refill();
    QCoro::Task<> bleCreateAndDeleteZaehler(int id, QString input);

    QPointer<BleFunctions> m_functions;
    QPointer<BLEConnectedCubit> m_connected;
    QPointer<HinweisCubit> m_hinweis;
    BoxRequestSender *m_sender;
    ZaehlerBoxListModel *m_rows;
    QString m_deviceId;
};
