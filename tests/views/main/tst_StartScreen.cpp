/*
 * Runs the real start screen through StartScreenFixture, which takes a form factor, a login and a
 * test-build flag, logs in and starts the QML. The cases check which bar items, tabs and cards
 * each account gets, the greeting, switching by cards, bar and keyboard, the back key on each
 * tab's screen stack, the portal link per form factor, and logout. Each case builds its own
 * fixture. State across cases goes through process-wide objects such as SharedPref, Globals,
 * Messages and authBloc, which some cases read directly.
 */
#include "BuildConfig.h"
#include "session/AuthBloc.h"
#include "support/StartScreenFixture.h"
#include "support/WebViewSupport.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"
#include "utilities/SharedPref.h"
#include "views/main/bloc/StartScreenState.h"
#include "views/menu/bloc/HomeScreenState.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using Options = StartScreenFixture::Options;

namespace {

// Each of these is checked in every row: a card missing from the row's list must be hidden.
const QStringList allCards{"cardZaehlerAblesen", "cardVerbraeuche", "cardHochladen", "cardBox"};
// The object name of each bar item is "tab" followed by the item.
const QStringList allBarItems{"Start", "Ablesen", "Verbrauch", "Hochladen", "Box"};

} // namespace

class TestStartScreen : public QObject
{
    Q_OBJECT
public:
    // QTEST_MAIN calls initMain before the application object exists.
    static void initMain() { prepareWebView(); }

private Q_SLOTS:
    void tabsAndCardsFollowTheAccount_data()
    {
        QTest::addColumn<FormFactor>("formFactor");
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("isTest");
        QTest::addColumn<QStringList>("barItems");
        QTest::addColumn<QStringList>("tabList");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QString>("greeting");

        // Row 703 shows the bar and the tab list can differ: the desktop tenant keeps Verbrauch in
        // tabList but shows only Start and Ablesen in the bar.
        QTest::newRow("tenant on a phone")
            << FormFactor::Phone << "mieter" << false << QStringList{"Start", "Ablesen", "Verbrauch"}
            << QStringList{"Start", "Ablesen", "Verbrauch"} << QStringList{"cardVerbraeuche"} << "Willkommen Mia";
        QTest::newRow("tenant on a desktop")
            << FormFactor::Desktop << "mieter" << false << QStringList{"Start", "Ablesen"}
            << QStringList{"Start", "Ablesen", "Verbrauch"} << QStringList{"cardVerbraeuche"} << "Willkommen Mia";
        QTest::newRow("reader on a phone")
            << FormFactor::Phone << "ableser" << false << QStringList{"Start", "Ablesen", "Hochladen"}
            << QStringList{"Start", "Ablesen", "Hochladen", "Box"} << QStringList{"cardZaehlerAblesen", "cardHochladen"}
            << "Willkommen Arno";
        // "pinnutzer" counts as a reader. This test-build desktop row is the only one showing Box
        // in the bar and cardBox.
        QTest::newRow("reader on a desktop, test build")
            << FormFactor::Desktop << "pinnutzer" << true << QStringList{"Start", "Ablesen", "Hochladen", "Box"}
            << QStringList{"Start", "Ablesen", "Hochladen", "Box"}
            << QStringList{"cardZaehlerAblesen", "cardHochladen", "cardBox"} << "Willkommen Hans";
    }

    void tabsAndCardsFollowTheAccount()
    {
        QFETCH(FormFactor, formFactor);
        QFETCH(QString, login);
        QFETCH(bool, isTest);
        QFETCH(QStringList, barItems);
        QFETCH(QStringList, tabList);
        QFETCH(QStringList, cards);
        QFETCH(QString, greeting);

        StartScreenFixture app({formFactor, login, isTest});
        QVERIFY(app.start());
        QCOMPARE(app.startState()->tabList(), tabList);
        // Checks every known item both ways: shown if listed, hidden if not.
        for (const QString &tab : allBarItems)
            QCOMPARE(app.ui().isShown("tab" + tab), barItems.contains(tab));
        for (const QString &card : allCards)
            QCOMPARE(app.ui().isShown(card), cards.contains(card));
        // Logout and settings are shown for every account.
        QVERIFY(app.ui().isShown("cardAbmelden"));
        QVERIFY(app.ui().isShown("cardEinstellungen"));
        QCOMPARE(app.ui().object("greeting")->property("text").toString(), greeting);
        QCOMPARE(app.currentTab(), QString("Start"));

        // The roles are kept for the run and in the settings store.
        const bool tenant = login == "mieter";
        QCOMPARE(SharedPref().getBoolValueSF("isMieter"), tenant);
        QCOMPARE(SharedPref().getBoolValueSF("isAbleser"), !tenant);
        QCOMPARE(Globals::instance().isMieter(), tenant);
        QCOMPARE(Globals::instance().kannAblesen(), !tenant);

        // An empty result means the screenshot could not be taken.
        QVERIFY(!app.ui().screenshot(QString("home-%1").arg(login)).isEmpty());
    }

    // One space between the word and the name, whichever part of the name is there.
    void theGreetingNamesOnePartWithOneSpace_data()
    {
        QTest::addColumn<QString>("vorname");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("both parts") << "Jana"
                                    << "Berg"
                                    << "Willkommen Jana";
        // When the first name is missing or blank, the greeting falls back to the last name.
        QTest::newRow("no first name") << ""
                                       << "Berg"
                                       << "Willkommen Berg";
        QTest::newRow("no last name") << "Jana"
                                      << ""
                                      << "Willkommen Jana";
        QTest::newRow("blank first name") << "  "
                                          << "Berg"
                                          << "Willkommen Berg";
        // Padding is trimmed, giving "Willkommen Jana" with one space.
        QTest::newRow("padded first name") << " Jana "
                                           << ""
                                           << "Willkommen Jana";
        // With no name at all, the greeting has no trailing space.
        QTest::newRow("no name") << ""
                                 << ""
                                 << "Willkommen";
    }

    void theGreetingNamesOnePartWithOneSpace()
    {
        QFETCH(QString, vorname);
        QFETCH(QString, name);
        QFETCH(QString, greeting);
        QCOMPARE(HomeScreenState::greeting(vorname, name), greeting);
    }

    void cardsAndBarItemsOpenTheirTabs()
    {
        StartScreenFixture app({FormFactor::Phone, "ableser", true});
        QVERIFY(app.start());

        QVERIFY(app.ui().click("cardZaehlerAblesen"));
        QVERIFY(app.ui().find("liegenschaftenScreen"));
        QCOMPARE(app.currentTab(), QString("Ablesen"));
        QVERIFY(!app.ui().isShown("homeScreen"));

        QVERIFY(app.ui().click("tabStart"));
        QVERIFY(app.ui().click("cardHochladen"));
        QVERIFY(app.ui().find("vBoxLSAuswahlScreen"));
        // The reader's tabs are Start, Ablesen, Hochladen, Box, so Hochladen is index 2 and Box is
        // index 3.
        QCOMPARE(app.startState()->currentTabIndex(), 2);

        QVERIFY(app.ui().click("tabStart"));
        QVERIFY(app.ui().click("cardBox"));
        QVERIFY(app.ui().find("bleAdapterScreen"));
        QCOMPARE(app.currentTab(), QString("Box"));
        QCOMPARE(app.startState()->currentTabIndex(), 3);
        app.ui().screenshot("box-tab");

        QVERIFY(app.ui().click("tabAblesen"));
        QVERIFY(app.ui().find("liegenschaftenScreen"));
        app.ui().screenshot("ablesen-tab");
    }

    void aTenantWithoutReadingRightsStaysOnStart()
    {
        StartScreenFixture app({FormFactor::Phone, "mieter"});
        QVERIFY(app.start());
        // Cleared, so comparing the whole history proves exactly one message.
        Messages::instance().clearHistory();

        // The tenant's tab list includes Ablesen, yet the tap leaves Start in place.
        QVERIFY(app.ui().click("tabAblesen"));
        QCOMPARE(app.currentTab(), QString("Start"));
        QVERIFY(app.ui().isShown("homeScreen"));
        const Messages::Message told{Messages::Info,
                                     "Sie besitzen keine Ableserechte. Wenden Sie sich an Ihren Vermieter."};
        QCOMPARE(Messages::instance().history(), QList<Messages::Message>{told});
        QVERIFY(app.ui().find("toast"));
        app.ui().screenshot("no-reading-rights");
    }

    void verbraeucheOpensThePortal_data()
    {
        QTest::addColumn<FormFactor>("formFactor");
        QTest::newRow("phone: the statistics tab") << FormFactor::Phone;
        QTest::newRow("desktop: the system browser") << FormFactor::Desktop;
    }

    void verbraeucheOpensThePortal()
    {
        QFETCH(FormFactor, formFactor);
        StartScreenFixture app({formFactor, "mieter"});
        QVERIFY(app.start());

        QVERIFY(app.ui().click("cardVerbraeuche"));
        if (formFactor == FormFactor::Desktop) {
            QCOMPARE(app.currentTab(), QString("Start"));
            QCOMPARE(app.browser().opened.size(), 1);
            // The address is statisticsUrl followed by the login name, compared in fully encoded
            // form.
            QCOMPARE(app.browser().opened.first().toString(QUrl::FullyEncoded),
                     QString::fromUtf8(buildconfig::statisticsUrl) + "mieter");
        } else {
            QCOMPARE(app.currentTab(), QString("Verbrauch"));
            QVERIFY(app.ui().find("statisticsScreen"));
        }
    }

    // Back on a tab's first screen goes to "Start"; on Start's first screen a phone closes the app.
    void backClosesScreensThenGoesToStart_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<bool>("withScreenOnTop");
        QTest::newRow("Start, settings open") << "Start" << true;
        QTest::newRow("Start, first screen") << "Start" << false;
        QTest::newRow("Ablesen, next list open") << "Ablesen" << true;
        QTest::newRow("Ablesen, first screen") << "Ablesen" << false;
        QTest::newRow("Hochladen, first screen") << "Hochladen" << false;
    }

    void backClosesScreensThenGoesToStart()
    {
        QFETCH(QString, tab);
        QFETCH(bool, withScreenOnTop);
        StartScreenFixture app({FormFactor::Phone, "ableser"});
        QVERIFY(app.start());
        // Records any quit request, which only the back key on Start's first screen should make.
        QSignalSpy quit(&app.ui().engine(), &QQmlEngine::quit);

        QVERIFY(app.ui().click("tab" + tab));
        if (withScreenOnTop) {
            // On Start the settings card pushes a screen; on other tabs the fixture pushes one
            // directly.
            if (tab == "Start")
                QVERIFY(app.ui().click("cardEinstellungen"));
            else
                app.pushScreen(tab, "nextScreen");
            QTRY_COMPARE(app.depthOf(tab), 2);
            // Waits for the push to finish before the back key is sent.
            QVERIFY(app.settle());
        }

        app.ui().pressKey(Qt::Key_Back);
        if (withScreenOnTop) {
            QTRY_COMPARE(app.depthOf(tab), 1);
            QCOMPARE(app.currentTab(), tab);
        } else {
            QCOMPARE(app.currentTab(), QString("Start"));
        }
        // Only Start with nothing on top asks to quit: 1 for that row, 0 for the four others.
        QCOMPARE(quit.size(), tab == "Start" && !withScreenOnTop ? 1 : 0);
    }

    void tabsKeepTheirScreensAndTheSameTabGoesToItsFirstScreen()
    {
        StartScreenFixture app({FormFactor::Phone, "ableser"});
        QVERIFY(app.start());
        QVERIFY(app.ui().click("cardEinstellungen"));
        QVERIFY(app.ui().find("settingScreen"));
        QVERIFY(app.settle());

        QVERIFY(app.ui().click("tabAblesen"));
        app.pushScreen("Ablesen", "nextScreen");
        QTRY_COMPARE(app.depthOf("Ablesen"), 2);
        QVERIFY(app.settle());
        QVERIFY(app.ui().click("tabStart"));
        // Start kept its settings screen while another tab was in use.
        QVERIFY(app.ui().find("settingScreen"));
        QCOMPARE(app.depthOf("Start"), 2);
        QVERIFY(app.ui().click("tabAblesen"));
        QVERIFY(app.ui().find("nextScreen"));

        // The item of the tab on show: back to its first screen.
        QVERIFY(app.ui().click("tabAblesen"));
        QTRY_COMPARE(app.depthOf("Ablesen"), 1);
        QVERIFY(app.ui().find("liegenschaftenScreen"));
        QCOMPARE(app.depthOf("Start"), 2);
    }

    void theKeyboardReachesTheBarAndTheCards()
    {
        StartScreenFixture app({FormFactor::Desktop, "ableser"});
        QVERIFY(app.start());
        // Moves focus with the Tab key until the named item has it.
        QVERIFY(app.ui().tabTo("tabHochladen"));
        app.ui().pressKey(Qt::Key_Return);
        QCOMPARE(app.currentTab(), QString("Hochladen"));
        QVERIFY(app.ui().tabTo("tabStart"));
        // Space works like Return on a bar item.
        app.ui().pressKey(Qt::Key_Space);
        QCOMPARE(app.currentTab(), QString("Start"));
        QVERIFY(app.ui().tabTo("cardEinstellungen"));
        app.ui().pressKey(Qt::Key_Return);
        QVERIFY(app.ui().find("settingScreen"));
        // Escape closes the settings screen, as back does.
        app.ui().pressKey(Qt::Key_Escape);
        QTRY_COMPARE(app.depthOf("Start"), 1);
    }

    void logoutForgetsTheRolesAtOnceAndEndsTheSession()
    {
        StartScreenFixture app({FormFactor::Phone, "ableser"});
        QVERIFY(app.start());
        // Roles are stored before logout, so their removal below is a change.
        QVERIFY(SharedPref().getBoolValueSF("isAbleser").has_value());
        std::optional<bool> sessionValid;
        const int listening = authBloc().isSessionValid.listen([&](bool valid) { sessionValid = valid; });
        console::Capture console;

        QVERIFY(app.ui().click("cardAbmelden"));
        // Before the service has answered.
        QVERIFY(!sessionValid.has_value());
        // The role flags are gone at once, before the service replies.
        QVERIFY(!SharedPref().getBoolValueSF("isMieter").has_value());
        QVERIFY(!SharedPref().getBoolValueSF("isAbleser").has_value());
        QVERIFY(console.lines().contains("Logout"));

        QTRY_COMPARE(sessionValid, std::optional<bool>(false));
        authBloc().isSessionValid.unlisten(listening);
        // sessionId becomes an empty string rather than being removed, the token is removed, and
        // the login name is kept for the next login.
        QCOMPARE(SharedPref().getStringValueSF("sessionId"), std::optional<QString>(""));
        QVERIFY(!SharedPref().getStringValueSF("token").has_value());
        QCOMPARE(SharedPref().getStringValueSF("loginname"), std::optional<QString>("ableser"));
        QCOMPARE(app.service().service().requests("/Session/DeleteSession").size(), 1);

        // The session switch shows the login screen.
        QVERIFY(app.ui().find("loginScreen"));
        // QTRY because the start screen is destroyed only after the switch.
        QTRY_VERIFY(!app.ui().object("startScreen"));
    }
};

// Also calls initMain before creating the application, as the class requires.
QTEST_MAIN(TestStartScreen)
#include "tst_StartScreen.moc"
