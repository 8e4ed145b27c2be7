// The colour roles QML reads from Theme follow the app's ThemeBloc, and only it.
#include "support/UiHarness.h"
#include "state/ThemeBloc.h"
#include "utilities/Globals.h"

#include <QColor>
#include <QQuickItem>
#include <QTest>

class TestTheme : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One row per theme, with the colour values Theme should expose for it.
    void rolesFollowTheThemeHolder_data()
    {
        QTest::addColumn<AppTheme>("theme");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("screenBackground");
        QTest::addColumn<QColor>("cardBackground");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("accent");
        QTest::newRow("light") << AppTheme::lightTheme << false << QColor(0xFA, 0xFA, 0xFA, 0xFA) << QColor(Qt::white)
                               << QColor(Qt::black) << QColor(0x5CB85C);
        QTest::newRow("dark") << AppTheme::darkTheme << true << QColor(Qt::black) << QColor(0x242424)
                              << QColor(Qt::white) << QColor(0xF7BC5B);
    }

    void rolesFollowTheThemeHolder()
    {
        QFETCH(AppTheme, theme);
        QFETCH(bool, dark);
        QFETCH(QColor, screenBackground);
        QFETCH(QColor, cardBackground);
        QFETCH(QColor, text);
        QFETCH(QColor, accent);

        UiHarness ui(FormFactor::Phone);
        // The probe item binds each Theme role to a property of its own, so reading the probe
        // shows what QML currently sees.
        QVERIFY(ui.loadQml(R"(
            import QtQuick
            import Tessaria
            Item {
                objectName: "probe"
                property bool dark: Theme.dark
                property color screenBackground: Theme.screenBackground
                property color cardBackground: Theme.cardBackground
                property color text: Theme.text
                property color accent: Theme.accent
            }
        )"));
        // Recorded before the switches, so the end of the test can confirm they left the Globals
        // themelight value unchanged.
        const bool themelightBefore = Globals::instance().themelight();
        // Start from the other theme, so that the switch below is a change the bindings see.
        auto *holder = ui.registry().get<ThemeBloc>();
        holder->selectTheme(dark ? AppTheme::lightTheme : AppTheme::darkTheme);
        // Waits until the holder reports the opposite dark state before making the real switch.
        QTRY_COMPARE(holder->dark(), !dark);
        holder->selectTheme(theme);
        QTRY_COMPARE(holder->dark(), dark);

        // The root loaded from the QML above is the probe item.
        QObject *probe = ui.item();
        QVERIFY(probe);
        // Each probe property must hold the row's expected value, which shows the bindings
        // followed the switch.
        QCOMPARE(probe->property("dark").toBool(), dark);
        QCOMPARE(probe->property("screenBackground").value<QColor>(), screenBackground);
        QCOMPARE(probe->property("cardBackground").value<QColor>(), cardBackground);
        QCOMPARE(probe->property("text").value<QColor>(), text);
        QCOMPARE(probe->property("accent").value<QColor>(), accent);
        // The switch reached QML through Theme alone.
        QCOMPARE(Globals::instance().themelight(), themelightBefore);
    }
};

QTEST_MAIN(TestTheme)
#include "tst_Theme.moc"
