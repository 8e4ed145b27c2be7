/*
 * Drives the device screen against the simulated box through BoxScreens, with a FakeScanner
 * installed as the app's scanner for the whole test case. Each test first goes through
 * openDeviceScreen, which opens the connected dashboard, waits for its three commands and discards
 * them. After that, newCommands() reports only what the device screen sent. The tests then compare
 * the box commands, snack bar texts and row background colours (read by rowColour) against
 * expected values. init resets the simulator to five scanned meters and empties the scanner's
 * queued answers, so no test sees another's state.
 */
#include "features/bluetooth/support/BoxScreens.h"
#include "platform/FakeScanner.h"
#include "support/BoxSimulatorTestMain.h"
#include "support/ControlAudit.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The device screen and its installation list on the simulated box, through the
// app's real Qt Bluetooth code: the lists it loads, adding a meter by its number
// or by the code on it, putting meters on the box's list, taking them off, notes.
class TestBoxDeviceScreen : public QObject
{
    Q_OBJECT

    BoxSimulator simulator;
    // Each test queues its scan answers in results (nullopt stands for a cancelled scan) and reads
    // back the cancel labels the scan was started with; init clears both.
    FakeScanner scanner;

    // The dashboard's own commands are done when the device screen opens.
    bool openDeviceScreen(BoxScreens &screens)
    {
        // Each step short-circuits, so the first one that fails or times out makes the helper
        // return false and the caller's QVERIFY fail.
        if (!screens.start() || !screens.openConnectedDashboard() || !screens.waitForCommands(3) ||
            !screens.waitUntilIdle())
            return false;
        // Discarding the dashboard's commands here is what lets the caller's newCommands() hold
        // the device screen's commands alone.
        screens.newCommands();
        // The device screen sends two commands when it opens, the "31 ", "22 " pair checked in
        // aSecondOpeningAsksForNothing.
        if (!screens.openDeviceScreen() || !screens.waitForCommands(2))
            return false;
        // 12345678 is one of the five scanned meters, so its row appearing within 15000 ms shows
        // the merged list has loaded; the found pointer converts to the bool result.
        return screens.ui().find("montageRow_12345678", 15000);
    }

    static QString snackBarText(BoxScreens &screens)
    {
        // An empty string while the snack bar is hidden keeps QTRY_COMPARE polling until the bar
        // shows the expected text.
        return screens.ui().isShown("customSnackBar") ? screens.textOf("customSnackBarText") : QString();
    }

    static QColor rowColour(BoxScreens &screens, const QString &nr)
    {
        QObject *row = screens.ui().object("montageRow_" + nr);
        // The background is looked for first as a child named montageRowBackground, then as the
        // row's background property.
        QObject *background = row ? row->findChild<QObject *>("montageRowBackground") : nullptr;
        if (!background)
            background = row ? row->property("background").value<QObject *>() : nullptr;
        // Without a row or a background the result is an invalid QColor, which fails any
        // comparison with an expected colour.
        return background ? background->property("color").value<QColor>() : QColor();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (const auto failed = simulator.start())
            QFAIL(qPrintable(*failed));
        // Installed once for all tests; cleanupTestCase sets it back to nullptr before the member
        // is destroyed.
        Scanner::setCurrent(&scanner);
    }

    void cleanupTestCase() { Scanner::setCurrent(nullptr); }

    void init()
    {
        simulator.reset();
        // The box's radio finds five meters and no more while a test runs.
        simulator.setFault("scanStart", 5);
        simulator.setFault("scanEveryMs", 1000000000);
        // Leftover answers from an earlier data row would otherwise be handed to the next scan.
        scanner.results.clear();
        scanner.cancelLabels.clear();
    }

    void aSecondOpeningAsksForNothing()
    {
        BoxScreens screens(simulator);
        QVERIFY(openDeviceScreen(screens));
        // Only the device screen's commands, since openDeviceScreen already discarded the
        // dashboard's.
        QCOMPARE(screens.newCommands(), (QStringList{"31 ", "22 "}));
        // Five meters found by the scan, none saved: all grey.
        for (const QString nr : {"12345678", "23456789", "34567890", "45678901", "56789012"})
            QCOMPARE(rowColour(screens, nr), QColor(0x424242));
        screens.ui().screenshot("device-montage");

        QVERIFY(screens.back());
        QVERIFY(screens.ui().find("boxDashboardScreen"));
        QVERIFY(screens.openDeviceScreen());
        QVERIFY(screens.ui().find("montageRow_12345678"));
        // The 500 ms wait gives a late reload time to show up, so the empty list proves the second
        // opening reused the loaded lists.
        QTest::qWait(500);
        QCOMPARE(screens.newCommands(), QStringList());
    }

    void scannedCodes_data()
    {
        QTest::addColumn<QString>("code"); // "" stands for a cancelled scan
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("commands");
        // Each row pairs a scanned code with the snack bar text and the commands it must produce;
        // for example, the 10-character code 0012345678 adds meter 1234567 and sends "24 1234567".
        QTest::newRow("Qundis, 10 characters") << "0012345678"
                                               << "Qundis Zähler 1234567 hinzugefügt!" << QStringList{"24 1234567"};
        QTest::newRow("Qundis, + at the ninth place")
            << "87654321+123"
            << "Qundis Zähler 87654321 hinzugefügt!" << QStringList{"24 87654321"};
        QTest::newRow("Techem, 31 characters") << "ABCDEF11112222GHIJKLMNOPQRSTUVW"
                                               << "Techem Zähler 11112222 hinzugefügt!" << QStringList{"24 11112222"};
        // One character short of the 31-character row, this code adds nothing and only asks the
        // user to compare the number.
        QTest::newRow("30 characters") << "ABCDEF11112222GHIJKLMNOPQRSTUV"
                                       << "Bitte Prüfen Sie ob die Zähler-Nr auf dem Zähler mit dem Scan "
                                          "ABCDEF11112222GHIJKLMNOPQRSTUV übereinstimmt."
                                       << QStringList{};
        QTest::newRow("exactly 8 characters") << "99887766"
                                              << " Zähler 99887766 hinzugefügt!" << QStringList{"24 99887766"};
        QTest::newRow("cancelled") << ""
                                   << "Zähler scannen abgebrochen." << QStringList{};
        // 12345678 is already in the scanned list, so no command is sent.
        QTest::newRow("already listed") << "12345678"
                                        << "Zähler 12345678 befindet sich bereits in der Liste!" << QStringList{};
    }

    void scannedCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QStringList, commands);
        BoxScreens screens(simulator);
        QVERIFY(openDeviceScreen(screens));
        screens.newCommands();
        // An empty code queues nullopt, which the FakeScanner reports as a cancelled scan.
        scanner.results.append(code.isEmpty() ? std::nullopt : std::optional<QString>(code));

        QVERIFY(screens.ui().click("zaehlerScanButton"));
        QTRY_COMPARE(snackBarText(screens), message);
        // Exactly one scan was started, and it was offered the cancel label "Abbrechen".
        QCOMPARE(scanner.cancelLabels, QStringList{"Abbrechen"});
        if (!commands.isEmpty())
            QVERIFY(screens.waitForCommands(int(commands.size())));
        // The 300 ms grace lets any unexpected extra command reach newCommands() before the
        // comparison.
        QTest::qWait(300);
        QCOMPARE(screens.newCommands(), commands);
        // The colour check and screenshot are done for one data row only.
        if (QTest::currentDataTag() == QLatin1String("Qundis, 10 characters")) {
            // A meter added by hand waits (light yellow) until the box hears it.
            QCOMPARE(rowColour(screens, "1234567"), QColor(0xFFF59D));
            screens.ui().screenshot("device-added");
        }
    }

    void theEighthDigitEnablesAdding()
    {
        BoxScreens screens(simulator);
        QVERIFY(openDeviceScreen(screens));
        screens.newCommands();
        QVERIFY(screens.ui().click("meterNumberField"));
        screens.ui().typeText("9999a999");
        // Letters are refused; no meter's number holds these digits.
        QCOMPARE(screens.textOf("meterNumberField"), QString("9999999"));
        QVERIFY(screens.ui().find("hinzufuegenButton"));
        QVERIFY(!screens.ui().object("hinzufuegenButton")->property("enabled").toBool());
        screens.ui().screenshot("device-number-typed");
        screens.ui().typeText("99");
        // Typing "99" onto seven nines keeps only one of them: the field holds at most eight
        // digits.
        QCOMPARE(screens.textOf("meterNumberField"), QString("99999999"));
        QVERIFY(screens.ui().object("hinzufuegenButton")->property("enabled").toBool());

        QVERIFY(screens.ui().click("hinzufuegenButton"));
        QTRY_COMPARE(snackBarText(screens), QString(" Zähler 99999999 hinzugefügt!"));
        QVERIFY(screens.waitForCommands(1));
        QCOMPARE(screens.newCommands(), QStringList{"24 99999999"});
        QVERIFY(screens.ui().find("montageRow_99999999"));
        // Waiting, with the empty manufacturer the number was added with.
        QCOMPARE(screens.textOf("montageType_99999999"), QString("Wartend ()"));
    }

    // After the merge the search narrows the merged list as it is now: a meter saved on
    // the box shows as saved, not as the scan's stale "not saved" copy of it.
    void aSearchAfterTheMergeShowsTheCurrentList()
    {
        BoxScreens screens(simulator);
        QVERIFY(openDeviceScreen(screens));
        screens.newCommands();
        // Tapping an unsaved row sends "24" with the saved numbers, here just this one.
        QVERIFY(screens.ui().click("montageRow_12345678"));
        QVERIFY(screens.waitForCommands(1));
        QCOMPARE(screens.newCommands(), QStringList{"24 12345678"});
        // Both lists again: the scan still reports the meter, the saved list has it too.
        screens.ui().drag(screens.ui().find("buildZaehlerTabMontage"), QPoint(0, 300));
        // Dragging the list down reloads both lists, the scan's and the box's saved one.
        QVERIFY(screens.waitForCommands(2));
        QCOMPARE(screens.newCommands(), (QStringList{"31 ", "22 "}));
        QVERIFY(screens.waitUntilIdle());
        // QTRY because the merge finishes asynchronously; 0xC8E6C9 is the saved colour.
        QTRY_COMPARE(rowColour(screens, "12345678"), QColor(0xC8E6C9));
        QVERIFY(screens.ui().click("meterNumberField"));
        screens.ui().typeText("1234");
        // "1234" matches 12345678 but not 23456789, so only the latter row is hidden.
        QTRY_VERIFY(!screens.ui().isShown("montageRow_23456789"));
        QCOMPARE(rowColour(screens, "12345678"), QColor(0xC8E6C9));
    }

    // Thousands of meters: the list makes only the rows on screen.
    void aLongListMakesOnlyTheRowsOnScreen()
    {
        // A thousand scanned meters instead of init's five.
        simulator.setFault("scanStart", 1000);
        BoxScreens screens(simulator);
        QVERIFY(screens.start() && screens.openConnectedDashboard() && screens.waitForCommands(3) &&
                screens.waitUntilIdle());
        QVERIFY(screens.openDeviceScreen());
        QVERIFY(screens.waitForCommands(2));
        auto *list = qobject_cast<QQuickItem *>(screens.ui().object("buildZaehlerTabMontage"));
        QVERIFY(list);
        // The count can take up to 60 seconds to reach 1000 while the lists load and merge.
        QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 1000, 60000);
        QTRY_VERIFY(list->isVisible());
        // The rows are the visual children of the list's content item.
        const auto rowsMade = [list] {
            int made = 0;
            // Only children named montageRow_ are counted, so other children of the content item
            // don't inflate the number.
            for (const QQuickItem *item : list->property("contentItem").value<QQuickItem *>()->childItems())
                made += item->objectName().startsWith(QLatin1StringView("montageRow_")) ? 1 : 0;
            return made;
        };
        QVERIFY(rowsMade() > 0);
        // Fewer than 100 of 1000 rows made shows the list creates delegates for the visible rows
        // only; the failure message prints the count.
        QVERIFY2(rowsMade() < 100, qPrintable(QString::number(rowsMade())));
    }

    void tappingRowsPutsMetersOnAndOffTheList()
    {
        BoxScreens screens(simulator);
        QVERIFY(openDeviceScreen(screens));
        screens.newCommands();

        // A search narrows the list; the tap still sends every saved number.
        QVERIFY(screens.ui().click("montageRow_12345678"));
        QVERIFY(screens.waitForCommands(1));
        QVERIFY(screens.ui().click("meterNumberField"));
        screens.ui().typeText("2345");
        QTRY_VERIFY(!screens.ui().isShown("montageRow_34567890"));
        QVERIFY(screens.ui().click("montageRow_23456789"));
        QVERIFY(screens.waitForCommands(2));
        // Each "24" carries every saved number, comma-separated, so the second tap sends both,
        // including 12345678, which the "2345" search still shows.
        QCOMPARE(screens.newCommands(), (QStringList{"24 12345678", "24 12345678,23456789"}));
        QCOMPARE(rowColour(screens, "23456789"), QColor(0xC8E6C9));

        // The box's own list now holds both.
        QVERIFY(screens.ui().click("tabGeräte-Liste"));
        QQuickItem *tab = screens.ui().find("geraeteListeTab");
        // Pulling the tab down loads the box's saved list.
        screens.ui().drag(tab, QPoint(0, 300));
        QVERIFY(screens.ui().find("savedMeter_23456789", 15000));
        QVERIFY(screens.ui().find("savedMeter_12345678"));
        screens.ui().screenshot("device-saved-list");
        screens.newCommands();

        // A saved row taken off sends its number alone.
        QVERIFY(screens.ui().click("tabMontage"));
        QVERIFY(screens.ui().click("montageRow_23456789"));
        QVERIFY(screens.waitForCommands(1));
        // Taking a meter off uses "25" with that number only, and the row returns to the unsaved
        // grey 0x424242.
        QCOMPARE(screens.newCommands(), QStringList{"25 23456789"});
        QCOMPARE(rowColour(screens, "23456789"), QColor(0x424242));
    }

    void aNoteIsStoredWhenTheFieldIsLeft()
    {
        BoxScreens screens(simulator);
        QVERIFY(openDeviceScreen(screens));
        screens.newCommands();
        QVERIFY(screens.ui().click("montageNote_12345678"));
        screens.ui().typeText("Flur links");
        // Tab moves focus out of the note field, and leaving the field is what stores the note.
        screens.ui().pressKey(Qt::Key_Tab);
        QVERIFY(screens.waitForCommands(1));
        // The note goes to the box as "26", the meter number, a comma and the text.
        QCOMPARE(screens.newCommands(), QStringList{"26 12345678,Flur links"});
        QCOMPARE(screens.textOf("montageNote_12345678"), QString("Flur links"));
        // Leaving it again unchanged sends nothing.
        QVERIFY(screens.ui().click("montageNote_12345678"));
        screens.ui().pressKey(Qt::Key_Tab);
        QTest::qWait(300);
        QCOMPARE(screens.newCommands(), QStringList());
    }

    void everyControlIsNamedAndReachedByTab()
    {
        // Both screens are audited in the same desktop-form-factor window: first the device
        // screen, then the dashboard after going back.
        BoxScreens screens(simulator, FormFactor::Desktop);
        QVERIFY(openDeviceScreen(screens));
        QQuickWindow *window = screens.ui().window();
        // Each audit runs a second time only to build the failure message from its list.
        QVERIFY2(controlaudit::unnamedControls(window).isEmpty(),
                 qPrintable(controlaudit::unnamedControls(window).join(", ")));
        QVERIFY2(controlaudit::unreachableByTab(window).isEmpty(),
                 qPrintable(controlaudit::unreachableByTab(window).join(", ")));
        QVERIFY(screens.back());
        QVERIFY(screens.ui().find("boxDashboardScreen"));
        QVERIFY2(controlaudit::unnamedControls(window).isEmpty(),
                 qPrintable(controlaudit::unnamedControls(window).join(", ")));
        QVERIFY2(controlaudit::unreachableByTab(window).isEmpty(),
                 qPrintable(controlaudit::unreachableByTab(window).join(", ")));
    }
};

BOX_SIMULATOR_GUI_TEST_MAIN(TestBoxDeviceScreen)
#include "tst_BoxDeviceScreen.moc"
