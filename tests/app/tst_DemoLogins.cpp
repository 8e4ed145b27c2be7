// The logins the README lists for the demo work against the demo data that
// scripts/run serves, each the way a user enters it, and open the start screen
// of the right account with its properties.
#include "support/LoginUi.h"

#include <QTest>

#include <memory>

// Each row logs in one way and then checks the greeting and the row count of the property list;
// the columns are read by name in the test below.
class TestDemoLogins : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachDemoLoginOpensItsStartScreen_data()
    {
        QTest::addColumn<QString>("name");     // empty: the QR code below is scanned
        QTest::addColumn<QString>("password"); // empty: the name is a PIN
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<QString>("greeting");
        QTest::addColumn<int>("properties"); // the rows of the property list; 0: no reading rights

        // Name and password: the first click on anmeldenButton leads to the password field, the
        // second to the start screen with five property rows.
        QTest::newRow("reader") << "ableser.demo"
                                << "Ablesen2024!"
                                << ""
                                << "Willkommen Markus" << 5;
        // A property count of 0 means the test expects the consumption card on the start screen
        // and no meter-reading card.
        QTest::newRow("tenant") << "mieter.demo"
                                << "Wohnen2024!"
                                << ""
                                << "Willkommen Anna" << 0;
        // With no password, the single click after the PIN must already open the start screen; no
        // password field is looked for.
        QTest::newRow("caretaker by PIN") << "73915"
                                          << ""
                                          << ""
                                          << "Willkommen Jan" << 2;
        // An empty name with a scanned text takes the QR branch; the scanner is given this text
        // before the button is clicked.
        QTest::newRow("reader by QR code") << ""
                                           << ""
                                           << "https://www.tessaria.de/app/login/QR7K2M9X4D"
                                           << "Willkommen Markus" << 5;
    }
    void eachDemoLoginOpensItsStartScreen()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, scanned);
        QFETCH(QString, greeting);
        QFETCH(int, properties);

        LoginUi app;
        // A non-empty error means the login UI could not be set up, and it is printed as the
        // failure text.
        QVERIFY2(app.error().isEmpty(), qPrintable(app.error()));
        QString error;
        QVERIFY2(app.service().loadData(qEnvironmentVariable("TESSARIA_DEMO_DATA"), &error), qPrintable(error));
        QVERIFY(app.start() && app.loginScreenShown());

        // The scanned column wins over name and password; the queued result is what the scan
        // returns when qrLoginButton is clicked.
        if (!scanned.isEmpty()) {
            app.scanner.results = {scanned};
            QVERIFY(app.ui().click(QStringLiteral("qrLoginButton")));
        } else {
            app.enterText(QStringLiteral("nameField"), name);
            QVERIFY(app.ui().click(QStringLiteral("anmeldenButton")));
            if (!password.isEmpty()) {
                QVERIFY(app.ui().find(QStringLiteral("passwordField")));
                app.enterText(QStringLiteral("passwordField"), password);
                QVERIFY(app.ui().click(QStringLiteral("anmeldenButton")));
            }
        }

        QVERIFY(app.ui().find(QStringLiteral("startScreen")));
        QVERIFY(app.ui().find(QStringLiteral("greeting")));
        // The text is polled until it matches or the wait times out, so a greeting that is filled
        // in later still passes.
        QTRY_COMPARE(app.ui().object(QStringLiteral("greeting"))->property("text").toString(), greeting);
        QCOMPARE(app.ui().isShown(QStringLiteral("cardVerbraeuche")), properties == 0);
        // A successful login must leave no queued messages.
        QVERIFY(app.takeMessages().isEmpty());
        if (properties == 0) {
            QVERIFY(!app.ui().isShown(QStringLiteral("cardZaehlerAblesen")));
            return;
        }
        QVERIFY(app.ui().click(QStringLiteral("cardZaehlerAblesen")));
        // For 5 properties, lsRow4 must exist and lsRow5 must not be shown, so the list holds
        // exactly five rows.
        QVERIFY(app.ui().find(QStringLiteral("lsRow%1").arg(properties - 1)));
        QVERIFY(!app.ui().isShown(QStringLiteral("lsRow%1").arg(properties)));
    }
};

QTEST_MAIN(TestDemoLogins)
#include "tst_DemoLogins.moc"
