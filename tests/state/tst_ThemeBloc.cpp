#include "state/HolderRegistry.h"
#include "state/ThemeBloc.h"
#include "utilities/SettingsKeys.h"
#include "utilities/SharedPref.h"

#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The one theme QML draws with: each colour by its role, in the brightness the app is
// drawn in, and the choice kept for the next start only when the user makes it.
class TestThemeBloc : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Every test starts as a first run: no settings, a new bloc.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(!SharedPref::init(m_dir->filePath(QStringLiteral("settings.ini"))));
        m_registry = std::make_unique<HolderRegistry>();
        m_registry->add<ThemeBloc>([] { return std::make_unique<ThemeBloc>(nullptr); });
        HolderRegistry::setCurrent(m_registry.get());
    }

    void cleanup()
    {
        HolderRegistry::setCurrent(nullptr);
        m_registry.reset();
        SharedPref::close();
    }

    // Each role as QML reads it, in both themes and across a switch; the colours the
    // screens have always been drawn in.
    void qmlReadsEachRoleInBothThemes_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("light");
        QTest::addColumn<QString>("dark");
        QTest::newRow("background") << "background"
                                    << "#FAFAFAFA"
                                    << "#000000";
        QTest::newRow("surface") << "surface"
                                 << "#FFFFFF"
                                 << "#242424";
        QTest::newRow("appBar") << "appBar"
                                << "#FFFFFF"
                                << "#000000";
        QTest::newRow("text") << "text"
                              << "#000000"
                              << "#FFFFFF";
        QTest::newRow("heading") << "heading"
                                 << "#000000"
                                 << "#F7BC5B";
        QTest::newRow("accent") << "accent"
                                << "#5CB85C"
                                << "#F7BC5B";
        QTest::newRow("divider") << "divider"
                                 << "#1F000000"
                                 << "#1FFFFFFF";
        QTest::newRow("outline") << "outline"
                                 << "#1F000000"
                                 << "#3DFFFFFF";
        QTest::newRow("faintDivider") << "faintDivider"
                                      << "#14000000"
                                      << "#14FFFFFF";
        QTest::newRow("inactive") << "inactive"
                                  << "#757575"
                                  << "#BDBDBD";
        QTest::newRow("muted") << "muted"
                               << "#9E9E9E"
                               << "#BDBDBD";
    }

    void qmlReadsEachRoleInBothThemes()
    {
        QFETCH(QString, role);
        QFETCH(QString, light);
        QFETCH(QString, dark);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(
            QStringLiteral("import QtQuick\nimport Tessaria\nQtObject { property color value: ThemeBloc.%1 }")
                .arg(role)
                .toUtf8(),
            QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        ThemeBloc *bloc = m_registry->get<ThemeBloc>();

        QCOMPARE(root->property("value").value<QColor>(), QColor::fromString(dark)); // the start
        bloc->selectTheme(AppTheme::lightTheme);
        QCOMPARE(root->property("value").value<QColor>(), QColor::fromString(light));
        bloc->selectTheme(AppTheme::darkTheme);
        QCOMPARE(root->property("value").value<QColor>(), QColor::fromString(dark));
    }

    // The settings screen's choice is kept and read back at the next start; drawing a
    // theme for a while (screenshots) keeps nothing.
    void onlyAChoiceIsKept()
    {
        ThemeBloc *bloc = m_registry->get<ThemeBloc>();
        bloc->selectTheme(AppTheme::lightTheme);
        QVERIFY(!bloc->dark());
        QCOMPARE(SharedPref().getStringValueSF(settingskeys::selectedTheme), std::nullopt);

        bloc->chooseTheme(AppTheme::lightTheme);
        bloc->selectTheme(AppTheme::darkTheme);
        QVERIFY(bloc->dark());
        QCOMPARE(SharedPref().getTheme(), std::optional(AppTheme::lightTheme));

        ThemeBloc nextStart(nullptr);
        QVERIFY(nextStart.dark());
        nextStart.selectStoredTheme();
        QVERIFY(!nextStart.dark());
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<HolderRegistry> m_registry;
};

QTEST_MAIN(TestThemeBloc)
#include "tst_ThemeBloc.moc"
