/*
 * Bridges the core's awaited scans to a QML scanner view. scan() raises the active flag the view
 * watches, then waits for scanEnded, which deliver() and cancel() emit only while a scan is open.
 * One static instance serves both the core, through the provider registered at load, and QML,
 * through create().
 */
#include "features/camera/CameraScanner.h"

#include "utilities/Messages.h"

#include <QCameraDevice>
#include <QCoroSignal>
#include <QMediaDevices>
#include <QQmlEngine>

CameraScanner::CameraScanner(std::function<bool()> hasCamera, QObject *parent)
    : QObject(parent), m_hasCamera(std::move(hasCamera))
{
}

CameraScanner &CameraScanner::instance()
{
    static CameraScanner scanner(&CameraScanner::deviceHasCamera);
    return scanner;
}

namespace {
// The library is loaded: the core's scans go to the camera from now on.
void provideCameraScanner()
{
    Scanner::provideCamera([]() -> Scanner & { return CameraScanner::instance(); });
}
} // namespace
Q_CONSTRUCTOR_FUNCTION(provideCameraScanner)

CameraScanner *CameraScanner::create(QQmlEngine *, QJSEngine *)
{
    // CppOwnership keeps the QML engine from deleting the static instance.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

bool CameraScanner::deviceHasCamera()
{
    return !QMediaDevices::videoInputs().isEmpty();
}

QCoro::Task<std::optional<QString>> CameraScanner::scan(QString cancelLabel, ScanCodes codes)
{
    if (m_active)
        co_return std::nullopt;
    if (!m_hasCamera()) {
        showErrorToast(QStringLiteral("Keine Kamera gefunden."));
        co_return std::nullopt;
    }
    // The awaitable is made before the view opens, so an end emitted while activeChanged is
    // handled is not lost. After scanTimeout it yields no value, which is read as a cancel.
    auto ended = qCoro(this, &CameraScanner::scanEnded, scanTimeout);
    setActive(true, cancelLabel, codes);
    const auto result = co_await ended;
    setActive(false);
    if (!result || !std::get<1>(*result))
        co_return std::nullopt;
    co_return std::get<0>(*result);
}

void CameraScanner::deliver(const QString &text)
{
    if (m_active)
        Q_EMIT scanEnded(text, true);
}

void CameraScanner::cancel()
{
    if (m_active)
        Q_EMIT scanEnded(QString(), false);
}

void CameraScanner::setActive(bool active, const QString &cancelLabel, ScanCodes codes)
{
    m_active = active;
    m_cancelLabel = cancelLabel;
    m_codes = codes;
    Q_EMIT activeChanged();
}
