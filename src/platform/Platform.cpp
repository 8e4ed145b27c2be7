/*
 * Keeps the app's form factor in one process-wide slot. An early setFormFactor call fills it, or
 * else the first read fills it from the platform the build targets. Every flag query reads through
 * formFactor().
 */
#include "platform/Platform.h"

#include <cmath>

namespace platform {
namespace {

FormFactor builtFor()
{
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    return FormFactor::Phone;
#elif defined(Q_OS_WASM)
    return FormFactor::Web;
#elif defined(Q_OS_WIN)
    return FormFactor::Windows;
#else
    return FormFactor::Desktop;
#endif
}

std::optional<FormFactor> &chosen()
{
    static std::optional<FormFactor> value;
    return value;
}

} // namespace

std::optional<FormFactor> parseFormFactor(const QString &text)
{
    // "web" is not accepted here, so the Web form factor comes only from a web build.
    if (text == u"phone")
        return FormFactor::Phone;
    if (text == u"tablet")
        return FormFactor::Tablet;
    if (text == u"desktop")
        return FormFactor::Desktop;
    if (text == u"windows")
        return FormFactor::Windows;
    return std::nullopt;
}

void setFormFactor(FormFactor formFactor)
{
    // Only an empty slot is filled. Once formFactor() has filled it from the build, this call has
    // no effect.
    if (!chosen())
        chosen() = formFactor;
}

void overrideFormFactor(FormFactor formFactor)
{
    chosen() = formFactor;
}

QString formFactorName(FormFactor formFactor)
{
    switch (formFactor) {
    case FormFactor::Phone:
        return QStringLiteral("phone");
    case FormFactor::Tablet:
        return QStringLiteral("tablet");
    case FormFactor::Desktop:
        return QStringLiteral("desktop");
    case FormFactor::Windows:
        return QStringLiteral("windows");
    case FormFactor::Web:
        break;
    }
    // Reached for Web and for any value outside the enum.
    return QStringLiteral("web");
}

FormFactor formFactor()
{
    if (!chosen())
        chosen() = builtFor();
    return *chosen();
}

bool isMobile()
{
    const FormFactor f = formFactor();
    return f == FormFactor::Phone || f == FormFactor::Tablet;
}

bool isDesktop()
{
    const FormFactor f = formFactor();
    return f == FormFactor::Desktop || f == FormFactor::Windows;
}

bool isWeb()
{
    return formFactor() == FormFactor::Web;
}

bool isWindows()
{
    return formFactor() == FormFactor::Windows;
}

QSizeF initialWindowSize()
{
    return initialWindowSize(formFactor());
}

QSizeF initialWindowSize(FormFactor formFactor)
{
    switch (formFactor) {
    case FormFactor::Phone:
        return {390, 844};
    case FormFactor::Tablet:
        return {800, 1280};
    // Desktop, Windows and Web all start at 600 by 800.
    default:
        return {600, 800};
    }
}

} // namespace platform

DeviceType getDeviceType(QSizeF logicalSize)
{
    const qreal shorter = std::min(logicalSize.width(), logicalSize.height());
    // The NaN check runs after min, and min's result is then discarded. Example: 390 by 844 gives
    // 390, which is below 550, so Phone; 800 by 1280 gives 800, so Tablet.
    if (std::isnan(logicalSize.width()) || std::isnan(logicalSize.height()))
        return DeviceType::Tablet;
    return shorter >= 550 ? DeviceType::Tablet : DeviceType::Phone;
}
