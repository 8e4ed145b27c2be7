#pragma once

#include <QSizeF>
#include <QString>

#include <optional>

// Which kind of device the app behaves as. Defaults to the platform it was
// built for; "--form-factor" overrides it so that phone and Windows
// behaviour can be run and tested on a Linux desktop.
enum class FormFactor { Phone, Tablet, Desktop, Windows, Web };

enum class DeviceType { Phone, Tablet };

namespace platform {

// The id of the app's installed desktop entry (de.tessaria.Tessaria.desktop): the desktop
// takes the name and icon of windows and notifications from it.
inline const QString desktopFileId = QStringLiteral("de.tessaria.Tessaria");

// Parses "phone", "tablet", "desktop" or "windows"; nothing for any other text.
std::optional<FormFactor> parseFormFactor(const QString &text);

// Must be called before the first flag is read; later calls are ignored.
void setFormFactor(FormFactor formFactor);
FormFactor formFactor();

// For tests that run several form factors in one process: replaces the form factor
// even after flags were read. Only what reads the flags afterwards sees the new one.
void overrideFormFactor(FormFactor formFactor);

// "phone", "tablet", "desktop", "windows" or "web".
QString formFactorName(FormFactor formFactor);

bool isMobile();
bool isDesktop();
bool isWeb();
bool isWindows();

// The first window size of the app's form factor, or of the given one, in logical pixels.
QSizeF initialWindowSize();
QSizeF initialWindowSize(FormFactor formFactor);

} // namespace platform

// Tablet when the shorter side is at least 550 logical pixels, or when the
// size cannot be compared (not a number); Phone otherwise.
DeviceType getDeviceType(QSizeF logicalSize);
