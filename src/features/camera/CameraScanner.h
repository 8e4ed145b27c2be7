#pragma once

#include "platform/Scanner.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>

class QQmlEngine;
class QJSEngine;

// The scanner on the device's camera (the core reaches it as `Scanner::current()`). A scan asks the app's scanner view
// (QML: CameraScanner.active) to open; the view shows the camera, decodes its frames and hands back the first code
// (deliver) or the user's cancel (cancel).
class CameraScanner : public QObject, public Scanner
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    Q_PROPERTY(QString cancelLabel READ cancelLabel NOTIFY activeChanged)
    // The open scan looks for the barcodes of meter numbers only.
    Q_PROPERTY(bool meterNumbersOnly READ meterNumbersOnly NOTIFY activeChanged)

public:
    // `hasCamera` tells whether the device has a camera now (the app's instance asks Qt
    // Multimedia). No default: QML would then make an instance of its own instead of
    // taking instance() from create().
    explicit CameraScanner(std::function<bool()> hasCamera, QObject *parent = nullptr);

    static CameraScanner &instance();
    static CameraScanner *create(QQmlEngine *, QJSEngine *);

    // Nothing at once when a scan is already open or the device has no camera
    // (the user is told so).
    QCoro::Task<std::optional<QString>> scan(QString cancelLabel, ScanCodes codes = ScanCodes::Any) override;

    bool active() const { return m_active; }
    QString cancelLabel() const { return m_cancelLabel; }
    bool meterNumbersOnly() const { return m_codes == ScanCodes::MeterNumbers; }

    // The scanner view found a code; ends the open scan with it.
    Q_INVOKABLE void deliver(const QString &text);
    // The user cancelled; ends the open scan with nothing.
    Q_INVOKABLE void cancel();

    // A scan nobody ends is closed as cancelled after this long.
    static constexpr std::chrono::minutes scanTimeout{5};

Q_SIGNALS:
    void activeChanged();
    void scanEnded(const QString &text, bool scanned);

private:
    static bool deviceHasCamera();
    void setActive(bool active, const QString &cancelLabel = {}, ScanCodes codes = ScanCodes::Any);

    std::function<bool()> m_hasCamera;
    bool m_active = false;
    QString m_cancelLabel;
    ScanCodes m_codes = ScanCodes::Any;
};
