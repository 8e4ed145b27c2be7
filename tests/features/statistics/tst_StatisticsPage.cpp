/*
 * Tests the statistics page in three ways. The first test checks that the portal address
 * percent-encodes any login name into the single "login" value, leaving the host, path and
 * fragment alone. The second checks that the session's login name prefers the app-wide name over
 * the stored preference. The third loads the QML screen against a local HTTP server and checks
 * that the page is either fetched once or handed to the URL launcher. That last test swaps
 * process-wide state (the portal address and the current launcher) and puts both back before it
 * returns.
 */
#include "BuildConfig.h"
#include "features/statistics/StatisticsPage.h"
#include "platform/FakeUrlLauncher.h"
#include "support/UiHarness.h"
#include "support/WebViewSupport.h"
#include "utilities/Globals.h"
#include "utilities/SharedPref.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QQuickItem>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

namespace {
// The prefix ends in "login=", so the expected encoded address is this string with the encoded
// name appended, as compared below.
const QString portal = QStringLiteral("https://portal.example.de/statistik?login=");
}

class TestStatisticsPage : public QObject
{
    Q_OBJECT
public:
    // QTest calls initMain before it creates the application object, so the web view setup runs
    // early enough.
    static void initMain() { prepareWebView(); }

private Q_SLOTS:
    // Test mode points the standard locations at Qt's test folders, so preferences written during
    // the tests stay out of the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Whatever the name holds, it stays the value of "login" and the address keeps its host and path.
    void theLoginNameCannotChangeTheAddress_data()
    {
        QTest::addColumn<QString>("loginName");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("plain") << "mieter"
                               << "mieter";
        QTest::newRow("dot, dash, underscore, tilde") << "m.ie-t_er~"
                                                      << "m.ie-t_er~";
        // A raw "&" and "=" would start a second query item; encoded as %26 and %3D they stay
        // inside the one value, which the item count below checks.
        QTest::newRow("second parameter") << "x&login=admin"
                                          << "x%26login%3Dadmin";
        QTest::newRow("fragment") << "mia#top"
                                  << "mia%23top";
        // Slashes are encoded too, so the address path stays "/statistik".
        QTest::newRow("path") << "../../admin/"
                              << "..%2F..%2Fadmin%2F";
        QTest::newRow("question mark") << "a?b"
                                       << "a%3Fb";
        // A space becomes %20 and the plus %2B, so a form decoder cannot turn the plus into a
        // space.
        QTest::newRow("space and plus") << "Mia Meier+1"
                                        << "Mia%20Meier%2B1";
        // The name holds a literal "%25". Its percent sign is encoded as %25 again, so the decoded
        // value is "100%25" and not "100%".
        QTest::newRow("percent") << "100%25"
                                 << "100%2525";
        // Non-ASCII is encoded as its UTF-8 bytes: "ü" is C3 BC.
        QTest::newRow("umlaut") << "Müller"
                                << "M%C3%BCller";
        // An encoded "@" cannot make the host part look like user information.
        QTest::newRow("user info and host") << "@evil.example"
                                            << "%40evil.example";
        QTest::newRow("backslash and quotes") << "a\\b\"c'"
                                              << "a%5Cb%22c%27";
        QTest::newRow("line break") << "a\r\nb"
                                    << "a%0D%0Ab";
        // An empty name leaves the address as the bare prefix, which still has one "login" item
        // with an empty value.
        QTest::newRow("empty") << ""
                               << "";
    }

    void theLoginNameCannotChangeTheAddress()
    {
        QFETCH(QString, loginName);
        QFETCH(QString, encoded);
        const QUrl address = StatisticsPage::address(portal, loginName);
        QVERIFY(address.isValid());
        // The exact encoded text pins down the encoding form, not just the decoded meaning.
        QCOMPARE(QString::fromUtf8(address.toEncoded()), portal + encoded);
        QCOMPARE(address.host(), QString("portal.example.de"));
        QCOMPARE(address.path(), QString("/statistik"));
        QVERIFY(!address.hasFragment());
        const QUrlQuery query(address);
        // Exactly one query item must survive, whatever separators the name contains.
        QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 1);
        // Fully decoding the value must give back the name unchanged, so the encoding loses
        // nothing.
        QCOMPARE(query.queryItemValue("login", QUrl::FullyDecoded), loginName);
    }

    // After a login the app-wide name; after a restored session the stored one.
    void theLoginNameOfTheSession()
    {
        QVERIFY(!SharedPref::init());
        Globals::instance().setLoginname(QString());
        // With both the app-wide and the stored name empty, the session name is empty.
        SharedPref().removeValueSF("loginname");
        QCOMPARE(StatisticsPage::sessionLoginName(), QString());
        // With no app-wide name, the stored one is used.
        SharedPref().addStringValueToSF("loginname", "gespeichert");
        QCOMPARE(StatisticsPage::sessionLoginName(), QString("gespeichert"));
        // Once an app-wide name is set, it wins over the stored one.
        Globals::instance().setLoginname("angemeldet");
        QCOMPARE(StatisticsPage::sessionLoginName(), QString("angemeldet"));
        // Clearing the global and closing the preferences leaves nothing behind for later tests.
        Globals::instance().setLoginname(QString());
        SharedPref::close();
    }

    // The page is the portal's, asked for with the login name; the loader goes when it is there.
    // A build without a web view opens the system browser instead.
    void theScreenShowsThePortalPage()
    {
        // The name mixes "&", "=", a space and "#", so the request that arrives shows whether it
        // travelled as one value.
        const QString loginName = QStringLiteral("Mia&login=admin #1");
        QHttpServer portalServer;
        QList<QUrl> asked;
        // The handler records each requested URL. A count of one below means the screen asked for
        // the page once and did not reload it.
        portalServer.route("/statistik", [&asked](const QHttpServerRequest &request) {
            asked.append(request.url());
            return QHttpServerResponse("text/html", "<html><body><h1>Verbrauch 2025</h1></body></html>");
        });
        // The server takes a free local port and reports it; a port of 0 means listening failed.
        const quint16 port = portalServer.listen(QHostAddress::LocalHost);
        QVERIFY(port != 0);
        // The screen is pointed at the local server. The build's portal address is restored at the
        // end of the test.
        StatisticsPage::instance().setPortalAddress(QString("http://127.0.0.1:%1/statistik?login=").arg(port));
        FakeUrlLauncher browser;
        // The fake launcher records the URLs it is asked to open instead of opening a browser.
        UrlLauncher::setCurrent(&browser);

        UiHarness ui(FormFactor::Phone);
        ui.setTheme(AppTheme::lightTheme);
        QVERIFY(ui.loadComponent("Statistics/StatisticsScreen.qml", {{"loginName", loginName}}));
        QObject *screen = ui.item();
        // Whether the loaded screen has a web view decides which behaviour is checked.
        if (ui.object("statisticsWebView")) {
            // The screen's loading flag must drop within 30 seconds, once the page has arrived.
            QTRY_VERIFY_WITH_TIMEOUT(!screen->property("loading").toBool(), 30000);
            QCOMPARE(asked.size(), 1);
            QCOMPARE(QUrlQuery(asked.first()).queryItemValue("login", QUrl::FullyDecoded), loginName);
            QVERIFY(browser.opened.isEmpty());
            QVERIFY(!ui.isShown("circularLoader"));
        } else {
            // Without a web view, the screen shows a note and the launcher receives exactly one
            // address that carries the name.
            QVERIFY(ui.find("openedInBrowserText"));
            QCOMPARE(browser.opened.size(), 1);
            QCOMPARE(QUrlQuery(browser.opened.first()).queryItemValue("login", QUrl::FullyDecoded), loginName);
        }
        // The screenshot is taken in both branches.
        ui.screenshot("statistics");

        UrlLauncher::setCurrent(nullptr);
        StatisticsPage::instance().setPortalAddress(QString::fromUtf8(buildconfig::statisticsUrl));
    }
};

QTEST_MAIN(TestStatisticsPage)
#include "tst_StatisticsPage.moc"
