#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// Finds a meter of the chosen property ("lsNr") by its number, scanned from the
// meter's barcode or typed: in the cached meter lists of the property's apartments
// and of the property itself. A meter found is told with the list it belongs to, so
// that the screen can open its reading; a number that is not there is told to the
// reader in German.
class MeterFinder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)

public:
    explicit MeterFinder(QObject *parent = nullptr) : QObject(parent) {}

    bool scanning() const { return m_scanning; }

    // Opens the scanner for a meter's barcode; a cancelled scan does nothing.
    Q_INVOKABLE void scan();
    // Looks the number up; false (and the reader is told) when it is not in this property.
    Q_INVOKABLE bool find(const QString &number);

Q_SIGNALS:
    void scanningChanged();
    // The meter `meterIdent` is in the cached list of `apartment` (a map of its fields),
    // or of the property itself (`propertyMeters`, no apartment). An apartment's meter
    // is chosen as the apartment list chooses one ("wohnungIdent").
    void found(const QVariantMap &apartment, const QString &meterIdent, bool propertyMeters);

private:
    QCoro::Task<> runScan();
    void setScanning(bool scanning);

    bool m_scanning = false;
};
