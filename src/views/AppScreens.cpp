/*
 * Maps each AppScreens::Screen to its QML file in the resources and to the feature module that
 * holds it. Both lookups read one table, indexed by the enum's value.
 */
#include "views/AppScreens.h"

#include "platform/FeatureModules.h"

#include <array>

namespace {

struct ScreenFile {
    AppScreens::Screen screen;
    int feature; // -1: the core's
    const char *path;
};

constexpr int core = -1;
constexpr std::array screenFiles{
    ScreenFile{AppScreens::LoginScreen, core, "Tessaria/views/login/ui/LoginScreen.qml"},
    ScreenFile{AppScreens::StartScreen, core, "Tessaria/views/main/ui/StartScreen.qml"},
    ScreenFile{AppScreens::WindowTitleBar, core, "Tessaria/app/WindowTitleBar.qml"},
    ScreenFile{AppScreens::WindowResizeBorders, core, "Tessaria/app/WindowResizeBorders.qml"},
    ScreenFile{AppScreens::CameraScanner, FeatureModules::Camera, "Tessaria/Camera/ScannerHost.qml"},
    ScreenFile{AppScreens::StatisticsScreen, FeatureModules::Statistics, "Tessaria/Statistics/StatisticsScreen.qml"},
    ScreenFile{AppScreens::BoxArea, FeatureModules::Bluetooth, "Tessaria/Bluetooth/screens/BleAdapterScreen.qml"},
};

// This runs at compile time. Row i must hold the screen whose enum value is i, because url() and
// feature() index the table by that value.
constexpr bool inScreenOrder()
{
    for (std::size_t i = 0; i < screenFiles.size(); ++i) {
        if (screenFiles[i].screen != static_cast<AppScreens::Screen>(i))
            return false;
    }
    return true;
}
static_assert(screenFiles.size() == AppScreens::BoxArea + 1 && inScreenOrder(),
              "screenFiles holds one row per AppScreens::Screen, in the enum's order");

} // namespace

QUrl AppScreens::url(Screen screen)
{
    // at() throws std::out_of_range for a value outside the enum. For example, LoginScreen (0)
    // gives qrc:/qt/qml/Tessaria/views/login/ui/LoginScreen.qml.
    return QUrl(QStringLiteral("qrc:/qt/qml/") + QLatin1String(screenFiles.at(screen).path));
}

int AppScreens::feature(Screen screen)
{
    return screenFiles.at(screen).feature;
}
