#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The screens that are loaded by their file, named once here: those of the app's frame
// (MyApp.qml: the session switch and the Windows frame's pieces), each read only when it
// is first shown, and the screens of the feature modules (FeatureLoader.qml), whose files
// are in the app only once their module is loaded.
class AppScreens : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Screen {
        LoginScreen,
        StartScreen,
        WindowTitleBar,
        WindowResizeBorders,
        CameraScanner,
        StatisticsScreen,
        BoxArea,
    };
    Q_ENUM(Screen)

    using QObject::QObject;

    // Where the screen's file is, in the app's resources.
    Q_INVOKABLE static QUrl url(AppScreens::Screen screen);
    // The feature module that holds the screen (`FeatureModules::Feature`), or -1 for
    // a screen of the core.
    Q_INVOKABLE static int feature(AppScreens::Screen screen);
};
