#pragma once

#include "platform/Platform.h"
#include "state/HolderRegistry.h"
#include "utilities/AppTheme.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <memory>

class QImage;
class QObject;
class QQmlApplicationEngine;
class QQmlComponent;
class QQuickItem;
class QQuickWindow;

// Runs the app's real QML offscreen, as one start of the app with its own holder
// registry and settings store, and drives it by objectName as a user would:
//
//     UiHarness ui(FormFactor::Phone);
//     QVERIFY(ui.loadApp());
//     ui.click("settingsCard");
//     ui.typeText("12,5");
//     QVERIFY(ui.find("toast"));
//     ui.screenshot("toast");   // <build>/screenshots/<test>/toast-dark-phone.png
//
// A second harness made after the first one is gone is a restart: the settings
// written before are read back. Every QML warning from the app's files fails the test.
class UiHarness
{
public:
    enum class ShowWindow { Now, Later };

    // The size defaults to the form factor's first window size.
    explicit UiHarness(FormFactor formFactor = FormFactor::Phone, QSize windowSize = {});
    ~UiHarness();
    UiHarness(const UiHarness &) = delete;
    UiHarness &operator=(const UiHarness &) = delete;

    // Main.qml, as the app starts it. Later: the window stays hidden until showWindow().
    bool loadApp(ShowWindow show = ShowWindow::Now);
    // One QML file of the app, by its path below src/ ("widgets/StartScreenAppBar.qml"),
    // made with the given properties inside an app window: as wide as the window, and
    // as high as the window when the item has no height of its own.
    bool loadComponent(const QString &path, const QVariantMap &properties = {});
    // The same for a QML document written by the test (it may import Tessaria), for
    // pieces that need a setting around them, such as a StackView.
    bool loadQml(const QByteArray &qml, const QVariantMap &properties = {});
    void showWindow();

    QQuickWindow *window() const { return m_window; }
    // The item made by loadComponent(); null after loadApp().
    QQuickItem *item() const { return m_item; }
    HolderRegistry &registry() { return m_registry; }
    QQmlApplicationEngine &engine() { return *m_engine; }

    // Waits until an item with this objectName exists and is visible; null after the time-out.
    QQuickItem *find(const QString &objectName, int timeoutMs = 5000) const;
    // The object with this objectName as it is now (an item, a popup, ...), or null.
    QObject *object(const QString &objectName) const;
    // Whether an item with this objectName exists and is visible now.
    bool isShown(const QString &objectName) const;

    // Clicks the centre of the item with the left mouse button; false when it never shows.
    bool click(const QString &objectName);
    void click(QQuickItem *item);
    // Presses the mouse on the item's centre, moves it by `distance` in steps and releases it.
    void drag(QQuickItem *item, QPoint distance);
    void typeText(const QString &text);
    // Presses Tab until the item with this objectName has the keyboard focus; false
    // when it never gets it within `maxPresses`.
    bool tabTo(const QString &objectName, int maxPresses = 30);
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Switches the theme the way the settings screen does: ThemeBloc draws it and keeps it
    // in the settings store.
    void setTheme(AppTheme theme);

    // Saves the window as it is now in both themes, at its own size and (unless a popup
    // is open) at the first window sizes of a phone and of a desktop, as
    // <build>/screenshots/<test>/<name>-<light|dark>-<form factor>-<width>x<height>.png;
    // then draws it as before. Each picture is taken once the theme, the layout and the
    // animations have settled. Tests that take pictures run with OpenGL on a display
    // of their own (tests/support/with-gl-display), as users see the app. Answers the
    // path of the picture in the theme and size on show, or an empty text when a
    // picture could not be written.
    QString screenshot(const QString &name);

private:
    bool popupOpen() const;
    // Covers every size a picture is taken at.
    QSize largestPictureSize() const;
    // The window once it has stopped drawing new frames.
    QImage settledPicture();
    // Draws the theme without storing it.
    void drawTheme(AppTheme theme);
    bool placeInWindow(QQmlComponent &component, const QVariantMap &properties);
    bool showAfterLoad(ShowWindow show);

    FormFactor m_formFactor;
    QSize m_windowSize;
    HolderRegistry m_registry;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    QQuickItem *m_item = nullptr;
};
