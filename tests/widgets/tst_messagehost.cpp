/*
 * Tests how each message function from Messages.h is drawn: as a toast on a phone, and as a
 * full-width snack bar at the bottom on a desktop. The phone and desktop tests share four rows.
 * Each row holds the call as a std::function metatype, its text, its background colour and whether
 * a phone should place it at the top. Every test loads the full app in a UiHarness, sends
 * messages, then finds the resulting items by object name. Further tests cover a message sent
 * before the first frame, queuing on a desktop and wrapping of a long toast.
 */
#include "support/UiHarness.h"
#include "utilities/Messages.h"

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>

using Send = std::function<void()>;
// Registers the Send type so that QTest::addColumn<Send> and QFETCH can hold a lambda.
Q_DECLARE_METATYPE(Send)

namespace {

// The four message operations, each with the text it is given and what the user must see.
void addMessageRows()
{
    QTest::addColumn<Send>("send");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("atTop");
    QTest::newRow("error") << Send([] { showErrorToast("Speichern fehlgeschlagen"); })
                           << "Speichern fehlgeschlagen" << QColor(0xEF5350) << false;
    QTest::newRow("success") << Send([] { showSuccessToast("Upload erfolgreich"); })
                             << "Upload erfolgreich" << QColor(0x81C784) << false;
    QTest::newRow("info") << Send([] { showInfoToast("Benachrichtigung deaktiviert."); })
                          << "Benachrichtigung deaktiviert." << QColor(0x64B5F6) << false;
    // Only the offline row expects the top. The desktop test does not read atTop.
    QTest::newRow("offline at the top") << Send([] { showErrorToastTop(); }) << "Offline" << QColor(0xEF5350)
                                        << true;
}

QString textOf(UiHarness &ui, const QString &objectName)
{
    // Returns an empty string when no such object exists, so comparisons fail readably and
    // QTRY_COMPARE can keep polling.
    QObject *label = ui.object(objectName);
    return label ? label->property("text").toString() : QString();
}

} // namespace

class TestMessageHost : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Both form-factor tests reuse the same four rows.
    void phonesShowToasts_data() { addMessageRows(); }
    void phonesShowToasts()
    {
        QFETCH(Send, send);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QFETCH(bool, atTop);

        UiHarness ui(FormFactor::Phone);
        QVERIFY(ui.loadApp());
        send();

        QQuickItem *toast = ui.find("toast");
        QVERIFY(toast);
        QCOMPARE(textOf(ui, "toastText"), text);
        QCOMPARE(toast->property("color").value<QColor>(), colour);
        // Toast text must be white for every kind.
        QCOMPARE(ui.object("toastText")->property("color").value<QColor>(), QColor(Qt::white));
        // The toast's vertical middle in scene coordinates. It must be in the top quarter for
        // atTop rows and in the bottom quarter otherwise; in a 640-high window, below 160 or above
        // 480.
        const qreal middle = toast->mapToScene(QPointF(0, toast->height() / 2)).y();
        const qreal windowHeight = ui.window()->height();
        if (atTop)
            QVERIFY2(middle < windowHeight / 4, qPrintable(QString::number(middle)));
        else
            QVERIFY2(middle > windowHeight * 3 / 4, qPrintable(QString::number(middle)));
        // A phone must not also show the desktop snack bar.
        QVERIFY(!ui.isShown("snackBar"));
    }

    void desktopsShowSnackBars_data() { addMessageRows(); }
    void desktopsShowSnackBars()
    {
        QFETCH(Send, send);
        QFETCH(QString, text);
        QFETCH(QColor, colour);

        UiHarness ui(FormFactor::Desktop);
        QVERIFY(ui.loadApp());
        send();

        QQuickItem *snackBar = ui.find("snackBar");
        QVERIFY(snackBar);
        QCOMPARE(textOf(ui, "snackBarText"), text);
        QCOMPARE(snackBar->property("color").value<QColor>(), colour);
        QCOMPARE(ui.object("snackBarText")->property("color").value<QColor>(), QColor(Qt::white));
        // The snack bar must end exactly at the window bottom and match the window's width.
        const QRectF area = snackBar->mapRectToScene(QRectF(0, 0, snackBar->width(), snackBar->height()));
        QCOMPARE(area.bottom(), qreal(ui.window()->height()));
        QCOMPARE(area.width(), qreal(ui.window()->width()));
        // A desktop must not also show the phone toast.
        QVERIFY(!ui.isShown("toast"));
    }

    // Before the first frame a desktop has no place for snack bars: the message is
    // lost, and later ones show as usual. A phone's toast does not wait for the frame.
    void aMessageBeforeTheFirstFrame_data()
    {
        QTest::addColumn<FormFactor>("formFactor");
        QTest::addColumn<QString>("shownAs");
        QTest::addColumn<bool>("shown");
        QTest::newRow("desktop: dropped") << FormFactor::Desktop << "snackBar" << false;
        QTest::newRow("phone: shown") << FormFactor::Phone << "toast" << true;
    }
    void aMessageBeforeTheFirstFrame()
    {
        QFETCH(FormFactor, formFactor);
        QFETCH(QString, shownAs);
        QFETCH(bool, shown);

        UiHarness ui(formFactor);
        // The window stays hidden until after the early message is sent.
        QVERIFY(ui.loadApp(UiHarness::ShowWindow::Later));
        showErrorToast("Zu früh");
        ui.showWindow();
        // Desktop rows expect the early message to be dropped; phone rows expect it on screen.
        QCOMPARE(ui.isShown(shownAs), shown);

        showInfoToast("Später");
        QTRY_COMPARE(textOf(ui, shownAs + "Text"), QStringLiteral("Später"));
    }

    // Messages that come while one is on show wait for their turn; none is lost.
    void messagesShowOneAfterTheOther()
    {
        UiHarness ui(FormFactor::Desktop);
        QVERIFY(ui.loadApp());
        // Shortens snackBarDuration to 200, so the queue of three drains within QTRY's default
        // timeout.
        ui.object("messageHost")->setProperty("snackBarDuration", 200);

        // Sent back to back, these must appear one at a time, in the order sent.
        showErrorToast("Erste");
        showSuccessToast("Zweite");
        showErrorToastTop();
        QVERIFY(ui.find("snackBar"));
        QCOMPARE(textOf(ui, "snackBarText"), QStringLiteral("Erste"));
        QTRY_COMPARE(textOf(ui, "snackBarText"), QStringLiteral("Zweite"));
        QTRY_COMPARE(textOf(ui, "snackBarText"), QStringLiteral("Offline"));
        QTRY_VERIFY(!ui.isShown("snackBar"));
    }

    void aLongToastWrapsWithinTheScreen()
    {
        UiHarness ui(FormFactor::Phone);
        QVERIFY(ui.loadApp());
        showErrorToast("Ablesewerte konnten nicht übernommen werden, bitte versuchen Sie es später noch einmal");
        QQuickItem *toast = ui.find("toast");
        QVERIFY(toast);
        // At most 80% of the window width, plus half a pixel for rounding. A 360-wide window
        // allows up to 288.5.
        QVERIFY(toast->width() <= ui.window()->width() * 0.8 + 0.5);
        QVERIFY(toast->height() > 2 * 20); // more than one line
    }
};

QTEST_MAIN(TestMessageHost)
#include "tst_messagehost.moc"
