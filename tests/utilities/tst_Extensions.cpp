/*
 * Tests two helpers: toPrecision, which the rows show rounds a double to three decimals with exact
 * halves going away from zero, and launchURL, which passes a URL to the current UrlLauncher and
 * throws std::runtime_error when the URL is not opened. Each launchURL row installs a
 * FakeUrlLauncher as the current launcher, and a scope guard resets it to null so rows cannot leak
 * into each other. The QML-facing Globals::launchURL is checked to turn the same failure into a
 * console line instead of an exception.
 */
#include "platform/FakeUrlLauncher.h"
#include "utilities/Console.h"
#include "utilities/Extensions.h"
#include "utilities/Globals.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <stdexcept>

class TestExtensions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Points QStandardPaths at test-only locations so no test touches the user's real data
    // folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each row pairs an input with the exact double expected; the test compares with ==, so no
    // tolerance hides a one-step error.
    void toPrecisionRoundsHalvesAwayFromZero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("half up") << 1.0625 << 1.063;
        QTest::newRow("negative half away from zero") << -1.0625 << -1.063;
        QTest::newRow("below half") << 1.23449 << 1.234;
        // The doubles nearest these lie just below the half: 1000 * x rounds the wrong way.
        QTest::newRow("1.0005") << 1.0005 << 1.001;
        QTest::newRow("2.0005") << 2.0005 << 2.001;
        QTest::newRow("1.0015") << 1.0015 << 1.002;
        QTest::newRow("-2.0005") << -2.0005 << -2.001;
        QTest::newRow("8.0045") << 8.0045 << 8.005;
        // Stays under the half even at eight decimals, so it rounds down to 1.0.
        QTest::newRow("just below half") << 1.00049999 << 1.0;
        // Rounding the last decimal up carries through all three decimals into the whole number.
        QTest::newRow("carry into the whole number") << 999.9995 << 1000.0;
        // 0.1 + 0.2 is 0.30000000000000004 as a double; the result must be exactly the double
        // nearest 0.3.
        QTest::newRow("sum with float noise") << 0.1 + 0.2 << 0.3;
        QTest::newRow("already three decimals") << 12.345 << 12.345;
        QTest::newRow("large reading") << 1234567.8905 << 1234567.891;
        QTest::newRow("huge") << 1e20 << 1e20;
        QTest::newRow("tiny") << 4e-300 << 0.0;
        QTest::newRow("whole") << 42.0 << 42.0;
    }

    void toPrecisionRoundsHalvesAwayFromZero()
    {
        QFETCH(double, value);
        QFETCH(double, expected);
        const double rounded = toPrecision(value);
        // QCOMPARE on doubles is fuzzy, so == is used instead; on failure the message prints 17
        // significant digits so a one-step miss shows.
        QVERIFY2(rounded == expected, qPrintable(QString::number(rounded, 'g', 17)));
    }

    void toPrecisionKeepsSpecialValues()
    {
        // -0.0004 rounds to zero, and the result must carry no minus sign.
        const double tinyNegative = toPrecision(-0.0004);
        QCOMPARE(tinyNegative, 0.0);
        QVERIFY(!std::signbit(tinyNegative)); // shown as "0", never "-0"
        QVERIFY(std::isnan(toPrecision(std::numeric_limits<double>::quiet_NaN())));
        QCOMPARE(toPrecision(-std::numeric_limits<double>::infinity()), -std::numeric_limits<double>::infinity());
    }

    // refuse makes the fake launcher report failure, launched says whether launchURL should
    // succeed, and asked says whether the launcher should have been called at all; rows without a
    // scheme, with a space in the host, or empty never reach it.
    void launchURL_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("launched");
        QTest::addColumn<bool>("asked");
        QTest::newRow("opened") << QStringLiteral("https://www.tessaria.de") << false << true << true;
        QTest::newRow("no handler") << QStringLiteral("https://www.tessaria.de") << true << false << true;
        QTest::newRow("no scheme") << QStringLiteral("www.tessaria.de") << false << false << false;
        QTest::newRow("not an address") << QStringLiteral("http://exa mple.de") << false << false << false;
        QTest::newRow("empty") << QString() << false << false << false;
    }

    void launchURL()
    {
        QFETCH(QString, url);
        QFETCH(bool, refuse);
        QFETCH(bool, launched);
        QFETCH(bool, asked);
        FakeUrlLauncher launcher;
        launcher.refuse = refuse;
        UrlLauncher::setCurrent(&launcher);
        // The launcher is a local, so the guard clears the global pointer even when a QCOMPARE
        // returns early.
        const auto restore = qScopeGuard([] { UrlLauncher::setCurrent(nullptr); });

        QString failure;
        try {
            ::launchURL(url);
        } catch (const std::runtime_error &error) {
            failure = QString::fromUtf8(error.what());
        }
        QCOMPARE(failure, launched ? QString() : QStringLiteral("Could not launch ") + url);
        // A launcher that refused was still asked, so its list holds the URL.
        QCOMPARE(launcher.opened, asked ? QList<QUrl>{QUrl(url)} : QList<QUrl>());

        // From QML the failure only reaches the console.
        console::Capture console;
        // Globals built with a null parent; its launchURL must not throw, and any failure text
        // lands in the captured console.
        Globals(nullptr).launchURL(url);
        QCOMPARE(console.lines(), launched ? QStringList() : QStringList{failure});
    }
};

QTEST_MAIN(TestExtensions)
#include "tst_Extensions.moc"
