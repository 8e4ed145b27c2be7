#include "utilities/Extensions.h"
#include "utilities/Globals.h"
#include "utilities/SharedPref.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// What QML binds to: the one app-wide instance, its change signals and the theme names.
class TestGlobals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void qmlBindsToTheAppWideValues()
    {
        QTemporaryDir dir;
        QVERIFY(!SharedPref::init(dir.filePath(QStringLiteral("settings.ini"))));
        SharedPref().saveTheme(AppTheme::lightTheme);

        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Tessaria
            QtObject {
                property bool light: Globals.themelight
                property color accent: Globals.accentColor
                property color border: Globals.borderColor
                property bool mieter: Globals.isMieter
                property string loginname: Globals.loginname
                property bool lightIsChosen: Globals.themelight && AppTheme.LightTheme === 0 && AppTheme.DarkTheme === 1
                property color closeHover: Globals.closeButtonColors.mouseOver
                property string version: Globals.packageInfo.version
                property real rounded: Globals.toPrecision(2.0005)
                function enterApartmentMeters() { Globals.isZaehlerView = true }
            }
        )",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));

        // Computed from the stored theme at first use.
        QCOMPARE(root->property("light").toBool(), true);
        QCOMPARE(root->property("lightIsChosen").toBool(), true);
        QCOMPARE(root->property("accent").value<QColor>(), globals::greenColor);
        QCOMPARE(root->property("closeHover").value<QColor>(), QColor(0xD3, 0x2F, 0x2F));
        QCOMPARE(root->property("version").toString(), initPackageInfo().version);
        QCOMPARE(root->property("rounded").toDouble(), 2.001);

        Globals &globals = Globals::instance();
        globals.setThemelight(false);
        globals.setIsMieter(true);
        globals.setLoginname(QStringLiteral("mueller"));
        QCOMPARE(root->property("light").toBool(), false);
        QCOMPARE(root->property("accent").value<QColor>(), globals::yellowColor);
        QCOMPARE(root->property("border").value<QColor>(), globals::yellowColor);
        QCOMPARE(root->property("mieter").toBool(), true);
        QCOMPARE(root->property("loginname").toString(), QStringLiteral("mueller"));

        QMetaObject::invokeMethod(root.get(), "enterApartmentMeters");
        QCOMPARE(globals.isZaehlerView(), true);
        SharedPref::close();
    }
};

QTEST_MAIN(TestGlobals)
#include "tst_Globals.moc"
