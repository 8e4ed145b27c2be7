/*
 * Loads the whole app in a UiHarness for the phone and Windows form factors, in light and in dark
 * theme, and checks that the login screen shows. It then raises an error message, expects it as a
 * toast on phone and as a snack bar otherwise, and saves a screenshot.
 */
#include "support/UiHarness.h"
#include "utilities/Messages.h"

#include <QQuickWindow>
#include <QTest>

class TestAppFrame : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theLoginScreenShowsAtStart()
    {
        for (auto ff : {FormFactor::Phone, FormFactor::Windows}) {
            for (auto theme : {AppTheme::lightTheme, AppTheme::darkTheme}) {
                UiHarness ui(ff);
                QVERIFY(ui.loadApp());
                ui.setTheme(theme);
                QVERIFY(ui.find("loginScreen"));
                qDebug() << &Messages::instance();
                showErrorToast("Etwas ging schief");
                qDebug() << ui.object("messageHost")->property("usesToasts") << ui.object("messageHost")->property("current").toString() << ui.object("toast");
                QVERIFY(ui.find(ff == FormFactor::Phone ? "toast" : "snackBar"));
                QTest::qWait(300);
                qDebug() << ui.screenshot("frame");
            }
        }
    }
};

QTEST_MAIN(TestAppFrame)
#include "tst_appframe.moc"
