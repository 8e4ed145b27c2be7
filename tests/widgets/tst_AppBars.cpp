/*
 * Widget tests for three app bars, each loaded on a phone-sized UiHarness: the start screen bar,
 * the nested screen bar and the Bluetooth box bar. The data-driven slots pair each bar's QML path
 * with its properties and expected results. They check that the help button appears, and opens a
 * full-height sheet, only when the Globals test flag is set, and that the title and toolbar
 * background follow the light or dark theme. Two more slots build small QML scenes inline. One
 * checks that the back chevron pops a StackView; the other checks the box bar's tabs and
 * connection control.
 */
#include "platform/FeatureModules.h"
#include "support/UiHarness.h"
#include "utilities/Globals.h"

#include <QColor>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// QtTest runs each private slot as a test. A slot with a _data twin runs once for each row that
// twin adds, and QFETCH reads that row's columns by name.
class TestAppBars : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The test flag lives in process-wide Globals, so it is reset after every row. Otherwise a
    // test-build row would leave the flag set for the next row or slot.
    void cleanup() { Globals::instance().setIsTest(false); }

    void theHelpButtonNeedsTheTestFlag_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<bool>("isTest");
        QTest::addColumn<QString>("helpText");
        // Property maps handed to the loaded bar. The start and nested bars get a helpTopic as
        // well as a title; the box bar gets only a title. Each row's expected help text is the
        // placeholder string given with it below.
        const QVariantMap start{{"title", "Start"}, {"helpTopic", "Start"}};
        const QVariantMap nested{{"title", "Einstellungen"}, {"helpTopic", "Einstellungen"}};
        const QVariantMap box{{"title", "Tessaria.Box"}};
        // Each bar is listed once per flag value, giving six rows tagged like "start, test build".
        // The part of the tag before the comma is reused for screenshot names.
        for (const bool isTest : {false, true}) {
            const char *flag = isTest ? "test build" : "normal build";
            QTest::addRow("start, %s", flag) << "widgets/StartScreenAppBar.qml" << start << isTest
                                             << "??? Hier Hilfe Content für die View Start ???";
            QTest::addRow("nested, %s", flag) << "widgets/NestedScreenAppBar.qml" << nested << isTest
                                              << "??? Hier Hilfe Content für die View Einstellungen ???";
            QTest::addRow("box, %s", flag) << "Bluetooth/screens/NestedBleAppBar.qml" << box << isTest
                                           << "??? Hier Hilfe Content für die View BLE-Geräte ???";
        }
    }
    void theHelpButtonNeedsTheTestFlag()
    {
        QFETCH(QString, bar);
        QFETCH(QVariantMap, properties);
        QFETCH(bool, isTest);
        QFETCH(QString, helpText);

        // The flag is set before the harness and the component exist, so the bar is built with the
        // flag already in place.
        Globals::instance().setIsTest(isTest);
        UiHarness ui(FormFactor::Phone);
        QVERIFY(FeatureModules::instance().load(FeatureModules::Bluetooth)); // the box's bar
        QVERIFY(ui.loadComponent(bar, properties));
        QVERIFY(ui.find("appBarTitle"));
        // The button's visibility must equal the flag exactly: hidden in a normal build, shown in
        // a test build. Normal-build rows stop here because there is nothing to click.
        QCOMPARE(ui.isShown("helpButton"), isTest);
        if (!isTest)
            return;

        QVERIFY(ui.click("helpButton"));
        QObject *sheet = ui.object("helpSheet");
        QVERIFY(sheet);
        // The sheet may take time to open, so QTRY_VERIFY polls until it reports opened instead of
        // checking once.
        QTRY_VERIFY(sheet->property("opened").toBool());
        QCOMPARE(ui.find("helpSheetText")->property("text").toString(), helpText);
        // The sheet must be exactly as tall as the window.
        QCOMPARE(sheet->property("height").toReal(), qreal(ui.window()->height()));
        QTest::qWait(400); // the sheet slides in
        // The name comes from the row tag up to its first comma, so "box, test build" gives
        // "help-sheet-box".
        ui.screenshot("help-sheet-" + QString(QTest::currentDataTag()).section(u',', 0, 0));
    }

    void barsFollowTheTheme_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<bool>("lightTheme");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("titleColour");
        QTest::addColumn<int>("titleSize");
        // Expected title colours per theme. The title pixel size is 20 for the two screen bars and
        // 14 for the box bar.
        const QColor green(0x5CB85C), yellow(0xF7BC5B);
        QTest::newRow("start, light") << "widgets/StartScreenAppBar.qml" << true << QColor(Qt::white) << green << 20;
        QTest::newRow("start, dark") << "widgets/StartScreenAppBar.qml" << false << QColor(Qt::black) << yellow << 20;
        QTest::newRow("nested, light") << "widgets/NestedScreenAppBar.qml" << true << QColor(Qt::white) << green << 20;
        QTest::newRow("nested, dark") << "widgets/NestedScreenAppBar.qml" << false << QColor(Qt::black) << yellow << 20;
        QTest::newRow("box, light") << "Bluetooth/screens/NestedBleAppBar.qml" << true << QColor(Qt::white) << green
                                    << 14;
        QTest::newRow("box, dark") << "Bluetooth/screens/NestedBleAppBar.qml" << false << QColor(Qt::black) << yellow
                                   << 14;
    }
    void barsFollowTheTheme()
    {
        QFETCH(QString, bar);
        QFETCH(bool, lightTheme);
        QFETCH(QColor, background);
        QFETCH(QColor, titleColour);
        QFETCH(int, titleSize);

        UiHarness ui(FormFactor::Phone);
        QVERIFY(FeatureModules::instance().load(FeatureModules::Bluetooth)); // the box's bar
        // Every row uses the same title, so the text check below is identical across bars.
        QVERIFY(ui.loadComponent(bar, {{"title", "Liegenschaften"}}));
        // The theme is applied after the bar is built, so the checks run against a theme set on an
        // existing bar.
        ui.setTheme(lightTheme ? AppTheme::lightTheme : AppTheme::darkTheme);
        QQuickItem *title = ui.find("appBarTitle");
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), QStringLiteral("Liegenschaften"));
        QCOMPARE(title->property("color").value<QColor>(), titleColour);
        QVERIFY(title->property("font").value<QFont>().bold());
        QCOMPARE(title->property("font").value<QFont>().pixelSize(), titleSize);

        // Walks up from the title through its parent items to the first one whose background
        // property holds an item, and treats that as the toolbar. If no ancestor has one, the loop
        // ends at null and the QVERIFY fails.
        QQuickItem *toolBar = title;
        while (toolBar && !toolBar->property("background").value<QQuickItem *>())
            toolBar = toolBar->parentItem();
        QVERIFY(toolBar);
        QCOMPARE(toolBar->property("background").value<QQuickItem *>()->property("color").value<QColor>(), background);
        // Named after the QML file's base name, for example "NestedBleAppBar".
        ui.screenshot(QFileInfo(bar).baseName());
    }

    void theBackChevronClosesTheScreen()
    {
        UiHarness ui(FormFactor::Phone);
        // The StackView starts on firstScreen and, once complete, pushes nestedScreen with no
        // transition. The nested page's header bar gets the stack as its navigator, which the back
        // button uses.
        QVERIFY(ui.loadQml(R"(
            import QtQuick
            import QtQuick.Controls
            import Tessaria
            StackView {
                id: stack
                initialItem: Page { objectName: "firstScreen" }
                Component.onCompleted: push(nested, {}, StackView.Immediate)
                Component {
                    id: nested
                    Page {
                        objectName: "nestedScreen"
                        header: NestedScreenAppBar { title: "Einstellungen"; navigator: stack }
                    }
                }
            }
        )"));
        QVERIFY(ui.find("nestedScreen"));
        QVERIFY(ui.click("backButton"));
        // The pop may be animated, so this polls until the nested page is gone.
        QTRY_VERIFY(!ui.object("nestedScreen"));
        QVERIFY(ui.find("firstScreen"));
    }

    void theBoxBarHasTwoTabsAndTheConnectionControl()
    {
        UiHarness ui(FormFactor::Phone);
        // connectionControl is given a Label that declares a device property and shows it as text.
        // The check below therefore shows whether the bar passes its device on to the control.
        QVERIFY(ui.loadQml(R"(
            import QtQuick
            import QtQuick.Controls
            import Tessaria
            import Tessaria.Bluetooth
            NestedBleAppBar {
                title: "Tessaria.Box"
                device: "Box 0815"
                connectionControl: Label { objectName: "connection"; property var device; text: device }
            }
        )"));
        QCOMPARE(ui.find("connection")->property("text").toString(), QStringLiteral("Box 0815"));
        QCOMPARE(ui.find("tabMontage")->property("text").toString(), QStringLiteral("Montage"));
        QVERIFY(ui.find("tabGeräte-Liste"));
        // The first tab, Montage, is selected at start.
        QCOMPARE(ui.item()->property("currentTab").toInt(), 0);

        QVERIFY(ui.click("tabGeräte-Liste"));
        QCOMPARE(ui.item()->property("currentTab").toInt(), 1);
        QQuickItem *indicator = ui.find("tabIndicator");
        QVERIFY(indicator);
        // After the switch, the indicator must be a 1-pixel line in the expected colour.
        QCOMPARE(indicator->height(), 1.0);
        QCOMPARE(indicator->property("color").value<QColor>(), QColor(0xFFAB40));
    }
};

QTEST_MAIN(TestAppBars)
#include "tst_AppBars.moc"
