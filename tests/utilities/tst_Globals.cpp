/*
 * Builds a small QML object whose properties bind to Globals and AppTheme, then reads them from
 * C++. Constant values are checked at once, while isMieter and loginname are set on
 * Globals::instance() only after creation, so the comparisons pass only if the bindings follow
 * change signals. Calling the QML function checks that a write from QML reaches the C++ singleton.
 */
#include "utilities/Extensions.h"
#include "utilities/Globals.h"

#include <QQmlComponent>
#include <QQmlEngine>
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
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Tessaria
            QtObject {
                property bool mieter: Globals.isMieter
                property string loginname: Globals.loginname
                property bool themeNames: AppTheme.LightTheme === 0 && AppTheme.DarkTheme === 1
                property color closeHover: Globals.closeButtonColors.mouseOver
                property string version: Globals.packageInfo.version
                property real rounded: Globals.toPrecision(2.0005)
                function enterApartmentMeters() { Globals.isZaehlerView = true }
            }
        )",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        // create() returns null when the QML fails to load; errorString says why.
        QVERIFY2(root, qPrintable(component.errorString()));

        QCOMPARE(root->property("themeNames").toBool(), true);
        // The hover colour of the close button is expected as a fixed RGB value.
        QCOMPARE(root->property("closeHover").value<QColor>(), QColor(0xD3, 0x2F, 0x2F));
        QCOMPARE(root->property("version").toString(), initPackageInfo().version);
        // Globals.toPrecision is callable from QML and must give the same 2.001 as the C++ helper.
        QCOMPARE(root->property("rounded").toDouble(), 2.001);

        Globals &globals = Globals::instance();
        // Set after the object exists, so the next two comparisons test that bindings re-evaluate.
        globals.setIsMieter(true);
        globals.setLoginname(QStringLiteral("mueller"));
        QCOMPARE(root->property("mieter").toBool(), true);
        QCOMPARE(root->property("loginname").toString(), QStringLiteral("mueller"));

        // Calls the QML function by name through the meta-object system.
        QMetaObject::invokeMethod(root.get(), "enterApartmentMeters");
        QCOMPARE(globals.isZaehlerView(), true);
    }
};

QTEST_MAIN(TestGlobals)
#include "tst_Globals.moc"
