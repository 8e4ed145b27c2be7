/*
 * Loads the whole app frame through UiHarness and checks its visible behaviour. Cases cover the
 * swap between login and start screen on session state, theme changes and their storage under
 * key_selected_theme, the Windows-only title bar and its buttons, the first window size and
 * centring, focus leaving a text field, German locale, and screenshots with a message. init
 * removes the stored theme so each case starts dark. The restart cases close a first harness in
 * its own block before a second one loads and reads what the first stored.
 */
#include "app/WindowPlacement.h"
#include "session/AuthBloc.h"
#include "state/ThemeBloc.h"
#include "support/UiHarness.h"
#include "utilities/Console.h"
#include "utilities/Messages.h"
#include "utilities/SharedPref.h"

#include <QAccessible>
#include <QColor>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>

namespace {

// The settings key that holds the chosen theme as raw JSON text; init removes it, and the restart
// rows write it directly.
const QString themeKey = QStringLiteral("key_selected_theme");

// The Material theme the window is drawn in, told by its background: "light" or "dark".
QString materialTheme(UiHarness &ui)
{
    // The window background decides: a lightness above 128 (e.g. white at 255) counts as light,
    // anything darker as dark.
    return ui.window()->color().lightness() > 128 ? QStringLiteral("light") : QStringLiteral("dark");
}

} // namespace

class TestAppFrame : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Every case starts without a chosen theme.
        UiHarness ui;
        // The value is removed while a harness exists, and that harness is gone again before the
        // case builds its own.
        SharedPref().removeValueSF(themeKey);
    }

    void theSessionSwitchShowsLoginOrStart()
    {
        console::Capture console;
        UiHarness ui(FormFactor::Phone);
        QVERIFY(ui.loadApp());
        // The captured console must show the line printed while the app loads.
        QVERIFY(console.lines().contains(QStringLiteral("@@@@-----------build widget tree-------@@@@")));
        QVERIFY(ui.find("loginScreen"));

        // The frame follows the session state's announcements.
        authBloc().isSessionValid.add(true);
        QPointer<QQuickItem> start = ui.find("startScreen");
        QVERIFY(start);
        // QTRY_VERIFY is needed because the old screen disappears only after the swap has settled.
        QTRY_VERIFY(!ui.object("loginScreen"));

        authBloc().isSessionValid.add(false);
        QVERIFY(ui.find("loginScreen"));
        // The QPointer turns null once the start screen is destroyed, which proves that going back
        // to login builds a new screen.
        QTRY_VERIFY(!start); // a new screen at every change
    }

    void theThemeSwitchRedrawsTheApp()
    {
        UiHarness ui(FormFactor::Phone);
        QVERIFY(ui.loadApp());
        QCOMPARE(materialTheme(ui), QStringLiteral("dark")); // nothing chosen yet

        auto *bloc = ui.registry().get<ThemeBloc>();
        QList<AppThemes::Brightness> states;
        // Every announced state is recorded. Setting light twice must announce it only once, and
        // the state from before listen is not recorded, which gives the expected [Light, Dark].
        bloc->listen([&](const ThemeState &state) { states.append(state.brightness); });
        ui.setTheme(AppTheme::lightTheme);
        ui.setTheme(AppTheme::lightTheme);
        QCOMPARE(materialTheme(ui), QStringLiteral("light"));
        QCOMPARE(ui.find("loginHeading")->property("color").value<QColor>(), QColor(Qt::black));

        ui.setTheme(AppTheme::darkTheme);
        QCOMPARE(materialTheme(ui), QStringLiteral("dark"));
        // The heading colour also follows the theme: black in light, 0xF7BC5B in dark.
        QCOMPARE(ui.find("loginHeading")->property("color").value<QColor>(), QColor(0xF7BC5B));
        QCOMPARE(states, (QList{AppThemes::Brightness::Light, AppThemes::Brightness::Dark}));
    }

    // The stored theme is read back at the next start; anything else starts dark.
    void theChosenThemeSurvivesARestart_data()
    {
        QTest::addColumn<QString>("stored"); // the raw stored text; empty: nothing stored
        QTest::addColumn<QString>("drawn");
        // The raw strings include the JSON quotes, so "light" stores the JSON string
        // "AppTheme.lightTheme".
        QTest::newRow("light") << R"("AppTheme.lightTheme")"
                               << "light";
        QTest::newRow("dark") << R"("AppTheme.darkTheme")"
                              << "dark";
        QTest::newRow("nothing stored") << ""
                                        << "dark";
        QTest::newRow("names no theme") << R"("AppTheme.blueTheme")"
                                        << "dark";
        // The same name without quotes is not valid JSON and must fall back to dark.
        QTest::newRow("not JSON") << "AppTheme.lightTheme"
                                  << "dark";
    }
    void theChosenThemeSurvivesARestart()
    {
        QFETCH(QString, stored);
        QFETCH(QString, drawn);
        {
            UiHarness firstRun(FormFactor::Phone);
            QVERIFY(firstRun.loadApp());
            // The value is written while the first run is alive; the block ends it before the next
            // run loads and reads it.
            if (!stored.isEmpty())
                QVERIFY(SharedPref().addStringValueToSF(themeKey, stored));
        }
        UiHarness nextRun(FormFactor::Phone);
        QVERIFY(nextRun.loadApp());
        QCOMPARE(materialTheme(nextRun), drawn);
        // The bloc's dark flag must agree with what is drawn.
        QCOMPARE(nextRun.registry().get<ThemeBloc>()->dark(), drawn == u"dark");
    }

    void theSettingsScreenChoiceSurvivesARestart()
    {
        {
            UiHarness firstRun(FormFactor::Desktop);
            QVERIFY(firstRun.loadApp());
            // Unlike the rows above, this goes through the app's own setTheme, so the app itself
            // must store the choice.
            firstRun.setTheme(AppTheme::lightTheme);
        }
        UiHarness nextRun(FormFactor::Desktop);
        QVERIFY(nextRun.loadApp());
        QCOMPARE(materialTheme(nextRun), QStringLiteral("light"));
        QVERIFY(!nextRun.registry().get<ThemeBloc>()->dark());
    }

    void onlyWindowsDrawsItsOwnTitleBar_data()
    {
        QTest::addColumn<FormFactor>("formFactor");
        QTest::addColumn<bool>("ownTitleBar");
        QTest::newRow("windows") << FormFactor::Windows << true;
        QTest::newRow("linux desktop") << FormFactor::Desktop << false;
        QTest::newRow("phone") << FormFactor::Phone << false;
    }
    void onlyWindowsDrawsItsOwnTitleBar()
    {
        QFETCH(FormFactor, formFactor);
        QFETCH(bool, ownTitleBar);

        UiHarness ui(formFactor);
        QVERIFY(ui.loadApp());
        QVERIFY(ui.find("loginScreen"));
        // A frameless window is asked for only on Windows, where the app draws its own bar.
        QCOMPARE(ui.window()->flags().testFlag(Qt::FramelessWindowHint), ownTitleBar);
        for (const char *name : {"windowTitleBar", "windowTitle", "minimizeButton", "maximizeButton", "closeButton"})
            QVERIFY2(ui.isShown(name) == ownTitleBar, name);
        if (!ownTitleBar)
            return;

        QCOMPARE(ui.object("windowTitle")->property("text").toString(), QStringLiteral("Tessaria"));
        // The screen starts below the title bar.
        QQuickItem *titleBar = ui.find("windowTitleBar");
        // The login screen's top in scene coordinates equals the bar's height, so it starts right
        // below the bar.
        QCOMPARE(ui.find("loginScreen")->mapToScene(QPointF(0, 0)).y(), titleBar->height());
        ui.screenshot("title-bar");
    }

    void theWindowButtonsMinimiseMaximiseAndClose()
    {
        UiHarness ui(FormFactor::Windows);
        QVERIFY(ui.loadApp());
        QQuickWindow *window = ui.window();

        // Reads the maximise button's accessible name, which switches between "Maximieren" and
        // "Wiederherstellen" with the window state.
        const auto maximizeName = [&ui] {
            QAccessibleInterface *button = QAccessible::queryAccessibleInterface(ui.object("maximizeButton"));
            return button ? button->text(QAccessible::Name) : QString();
        };
        QCOMPARE(maximizeName(), QStringLiteral("Maximieren"));
        QVERIFY(ui.click("maximizeButton"));
        QTRY_COMPARE(window->visibility(), QWindow::Maximized);
        QCOMPARE(maximizeName(), QStringLiteral("Wiederherstellen"));
        QVERIFY(ui.click("maximizeButton"));
        QTRY_COMPARE(window->visibility(), QWindow::Windowed);
        QCOMPARE(maximizeName(), QStringLiteral("Maximieren"));

        QVERIFY(ui.click("minimizeButton"));
        QTRY_COMPARE(window->visibility(), QWindow::Minimized);
        // A minimised window offers no button to click, so it is restored before close is tried.
        window->showNormal();

        QVERIFY(ui.click("closeButton"));
        // Clicking close must leave the window hidden.
        QTRY_VERIFY(!window->isVisible());
    }

    // Desktops open at 600 x 800, centred, and cannot be made smaller; phones take their own size.
    void theWindowOpensAtItsFirstSize_data()
    {
        QTest::addColumn<FormFactor>("formFactor");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("minimum");
        QTest::newRow("windows") << FormFactor::Windows << QSize(600, 800) << QSize(600, 800);
        QTest::newRow("linux desktop") << FormFactor::Desktop << QSize(600, 800) << QSize(600, 800);
        QTest::newRow("phone") << FormFactor::Phone << QSize(390, 844) << QSize(0, 0);
    }
    void theWindowOpensAtItsFirstSize()
    {
        QFETCH(FormFactor, formFactor);
        QFETCH(QSize, size);
        QFETCH(QSize, minimum);
        // The harness asks for 300 x 300, so the sizes compared below must come from placeWindow.
        UiHarness ui(formFactor, QSize(300, 300));
        // The window is not shown at load; placeWindow must show it, as the isVisible check below
        // proves.
        QVERIFY(ui.loadApp(UiHarness::ShowWindow::Later));
        QQuickWindow *window = ui.window();

        placeWindow(window);

        QVERIFY(window->isVisible());
        QCOMPARE(window->size(), size);
        QCOMPARE(window->minimumSize(), minimum);
        // This compares the window's centre with the screen's available centre. Up to 2 pixels in
        // total allows for rounding, e.g. an offset of (1, -1) gives 2 and passes.
        const QPoint offCentre = window->geometry().center() - window->screen()->availableGeometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1, %2").arg(offCentre.x()).arg(offCentre.y())));
    }

    void theTitleBarMovesTheWindow()
    {
        UiHarness ui(FormFactor::Windows);
        QVERIFY(ui.loadApp());
        const QPoint before = ui.window()->position();
        ui.drag(ui.find("windowDragArea"), QPoint(60, 40));
        // Dragging the drag area by (60, 40) must move the window by the same offset.
        QTRY_COMPARE(ui.window()->position(), before + QPoint(60, 40));
    }

    void aTapBesideATextFieldTakesItsFocus()
    {
        UiHarness ui(FormFactor::Phone);
        QVERIFY(ui.loadApp());
        QQuickItem *screen = ui.find("loginScreen");
        QQmlComponent fieldComponent(&ui.engine());
        fieldComponent.setData(
            "import QtQuick.Controls\nTextField { objectName: \"field\"; x: 20; y: 100; width: 200 }", QUrl());
        // The field is created in the screen's QML context, so it sees the same context as the
        // screen.
        auto *field = qobject_cast<QQuickItem *>(fieldComponent.create(qmlContext(screen)));
        QVERIFY(field);
        // With setParent the screen owns the field and deletes it; setParentItem alone only draws
        // it inside the screen.
        field->setParent(screen); // owned, not only drawn, by the screen
        field->setParentItem(screen);

        QVERIFY(ui.click("field"));
        QVERIFY(field->hasActiveFocus());
        // Typing "12,5" checks that a decimal comma reaches the text unchanged.
        ui.typeText("12,5");
        QCOMPARE(field->property("text").toString(), QStringLiteral("12,5"));
        ui.click(field); // a tap inside keeps it
        QVERIFY(field->hasActiveFocus());

        // The click lands at window point (200, 700), far below the field at y 100, and must take
        // the focus away.
        QTest::mouseClick(ui.window(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 700));
        QTRY_VERIFY(!field->hasActiveFocus());
    }

    // Decimal comma in C++ and QML, and Qt's own texts in German.
    void theInterfaceSpeaksGerman()
    {
        UiHarness ui(FormFactor::Phone);
        QVERIFY(ui.loadApp());
        // German grouping and decimal marks: 1234.5 becomes "1.234,5".
        QCOMPARE(ui.engine().evaluate("Number(1234.5).toLocaleString(Qt.locale(), 'f', 1)").toString(),
                 QStringLiteral("1.234,5"));
        QCOMPARE(QLocale().toString(0.25), QStringLiteral("0,25"));
        // Qt's own "Cancel" must come out translated, so Qt's German translations are loaded.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    }

    // Pictures of the frame with a message for people to look at.
    void screenshots_data()
    {
        QTest::addColumn<FormFactor>("formFactor");
        // There is one row per form factor, named by platform::formFactorName.
        for (const FormFactor formFactor : {FormFactor::Phone, FormFactor::Desktop, FormFactor::Windows})
            QTest::newRow(qPrintable(platform::formFactorName(formFactor))) << formFactor;
    }
    void screenshots()
    {
        QFETCH(FormFactor, formFactor);
        UiHarness ui(formFactor);
        QVERIFY(ui.loadApp());
        showSuccessToast("Ablesewert gespeichert");
        // Phones show the message as a toast, other form factors as a snack bar.
        QVERIFY(ui.find(formFactor == FormFactor::Phone ? "toast" : "snackBar"));
        QVERIFY(!ui.screenshot("frame-message").isEmpty());

        if (formFactor == FormFactor::Phone) {
            // Clears the success message by its QML method name, so the offline toast is pictured
            // on its own.
            QMetaObject::invokeMethod(ui.object("messageHost"), "clear");
            showErrorToastTop();
            // QTRY_COMPARE waits until the toast text reads "Offline".
            QTRY_COMPARE(ui.object("toastText")->property("text").toString(), QStringLiteral("Offline"));
            QVERIFY(!ui.screenshot("frame-offline").isEmpty());
        }
    }
};

QTEST_MAIN(TestAppFrame)
#include "tst_AppFrame.moc"
