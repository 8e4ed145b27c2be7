/*
 * Tests how the message functions from Messages.h appear on screen: phones show a toast, desktops
 * a snack bar, each kind in its own colour and position. Each row carries the message call as a
 * std::function declared as a metatype, so QTest can keep it in a data column. The test loads the
 * full app in a UiHarness for the row's form factor, calls the function, then inspects the item
 * found by object name. Further tests check the WCAG contrast of every kind in both themes, a
 * message sent before the window is shown, queuing on a desktop and wrapping of a long toast.
 */
#include "support/UiHarness.h"
#include "utilities/Messages.h"

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

using Send = std::function<void()>;
// Registers the Send type so that QTest::addColumn<Send> and QFETCH can hold a lambda.
Q_DECLARE_METATYPE(Send)

namespace {

// The four message operations on a phone and on a desktop, each with the text it is
// given and what the user must see.
void addMessageRows()
{
    QTest::addColumn<FormFactor>("formFactor");
    QTest::addColumn<Send>("send");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("atTop");
    // Four kinds for each of two form factors gives eight rows, tagged by the form factor's name
    // and the kind.
    for (const FormFactor formFactor : {FormFactor::Phone, FormFactor::Desktop}) {
        // addRow's %s needs a char pointer, so the name is held in a byte array that lives through
        // the loop body.
        const QByteArray device = platform::formFactorName(formFactor).toLatin1();
        QTest::addRow("%s, error", device.data())
            << formFactor << Send([] { showErrorToast("Speichern fehlgeschlagen"); }) << "Speichern fehlgeschlagen"
            << QColor(0xEF5350) << false;
        QTest::addRow("%s, success", device.data())
            << formFactor << Send([] { showSuccessToast("Upload erfolgreich"); }) << "Upload erfolgreich"
            << QColor(0x81C784) << false;
        QTest::addRow("%s, info", device.data())
            << formFactor << Send([] { showInfoToast("Benachrichtigung deaktiviert."); })
            << "Benachrichtigung deaktiviert." << QColor(0x64B5F6) << false;
        // Only the offline message on a phone is expected at the top. On a desktop it goes to the
        // bottom like the rest.
        QTest::addRow("%s, offline", device.data()) << formFactor << Send([] { showErrorToastTop(); }) << "Offline"
                                                    << QColor(0xEF5350) << (formFactor == FormFactor::Phone);
    }
}

// WCAG 2's relative luminance and contrast ratio of two opaque colours.
double luminance(const QColor &colour)
{
    // Linearises one sRGB channel in the 0 to 1 range. For example, 0.02 gives 0.02 / 12.92 ≈
    // 0.00155, and 1.0 gives 1.0.
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    // Weighted sum of the linear channels, so white gives 1.0 and black gives 0.0.
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double contrast(const QColor &first, const QColor &second)
{
    // The argument order does not matter, because the higher luminance always goes on top. White
    // on black gives 1.05 / 0.05 = 21; two equal colours give 1.
    const double lighter = std::max(luminance(first), luminance(second));
    const double darker = std::min(luminance(first), luminance(second));
    return (lighter + 0.05) / (darker + 0.05);
}

QString textOf(UiHarness &ui, const QString &objectName)
{
    // Returns an empty string when no such object exists, so a comparison fails with a readable
    // value and QTRY_COMPARE can keep polling until the label appears.
    QObject *label = ui.object(objectName);
    return label ? label->property("text").toString() : QString();
}

} // namespace

class TestMessageHost : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Toasts on phones (at the top only for "Offline"), snack bars across the bottom on desktops.
    void eachKindIsDrawn_data() { addMessageRows(); }
    void eachKindIsDrawn()
    {
        QFETCH(FormFactor, formFactor);
        QFETCH(Send, send);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QFETCH(bool, atTop);

        UiHarness ui(formFactor);
        QVERIFY(ui.loadApp());
        // Sends the row's message only after the app has loaded.
        send();

        const bool phone = formFactor == FormFactor::Phone;
        const QString shownAs = phone ? QStringLiteral("toast") : QStringLiteral("snackBar");
        QQuickItem *message = ui.find(shownAs);
        QVERIFY(message);
        // The other form factor's message item must not be shown at the same time.
        QVERIFY(!ui.isShown(phone ? QStringLiteral("snackBar") : QStringLiteral("toast")));
        QCOMPARE(textOf(ui, shownAs + "Text"), text);
        QCOMPARE(message->property("color").value<QColor>(), colour);

        // Maps the item's own rectangle into scene coordinates, so its position can be compared
        // with the window size.
        const QRectF area = message->mapRectToScene(QRectF(0, 0, message->width(), message->height()));
        const qreal windowHeight = ui.window()->height();
        // A desktop snack bar must touch the window bottom and span the full width. A phone toast
        // is judged by its centre: in the top quarter for atTop rows, in the bottom quarter
        // otherwise. In an 800-high window, for example, the centre must be below 200 or above
        // 600.
        if (!phone) {
            QCOMPARE(area.bottom(), windowHeight);
            QCOMPARE(area.width(), qreal(ui.window()->width()));
        } else if (atTop) {
            // The failure message prints the actual centre y.
            QVERIFY2(area.center().y() < windowHeight / 4, qPrintable(QString::number(area.center().y())));
        } else {
            QVERIFY2(area.center().y() > windowHeight * 3 / 4, qPrintable(QString::number(area.center().y())));
        }
    }

    // The text of every kind reads on its colour (WCAG AA, 4.5:1) in both themes, as
    // drawn: the colours are taken from the message on show.
    void eachKindReadsInBothThemes_data()
    {
        QTest::addColumn<FormFactor>("formFactor");
        QTest::addColumn<Send>("send");
        QTest::addColumn<QString>("text");
        QTest::addColumn<AppTheme>("theme");
        // Two form factors, two themes and four kinds give 16 rows, tagged as device, theme and
        // kind.
        const QList<std::pair<AppTheme, const char *>> themes{{AppTheme::lightTheme, "light"},
                                                              {AppTheme::darkTheme, "dark"}};
        for (const FormFactor formFactor : {FormFactor::Phone, FormFactor::Desktop}) {
            const QByteArray device = platform::formFactorName(formFactor).toLatin1();
            const QList<std::tuple<const char *, Send, QString>> kinds{
                {"error", [] { showErrorToast("Fehler"); }, "Fehler"},
                {"success", [] { showSuccessToast("Erfolg"); }, "Erfolg"},
                {"info", [] { showInfoToast("Hinweis"); }, "Hinweis"},
                {"offline", [] { showErrorToastTop(); }, "Offline"}};
            for (const auto &[theme, themeName] : themes) {
                for (const auto &[kind, send, text] : kinds)
                    QTest::addRow("%s, %s, %s", device.data(), themeName, kind) << formFactor << send << text << theme;
            }
        }
    }
    void eachKindReadsInBothThemes()
    {
        QFETCH(FormFactor, formFactor);
        QFETCH(Send, send);
        QFETCH(QString, text);
        QFETCH(AppTheme, theme);

        UiHarness ui(formFactor);
        QVERIFY(ui.loadApp());
        // The theme is set before sending, so the message is built under the theme being tested.
        ui.setTheme(theme);
        send();
        const QString shownAs = formFactor == FormFactor::Phone ? QStringLiteral("toast") : QStringLiteral("snackBar");
        QQuickItem *message = ui.find(shownAs);
        QVERIFY(message);
        QCOMPARE(textOf(ui, shownAs + "Text"), text);
        // Both colours are read from the live items rather than from an expected table, so the
        // test checks what is actually drawn.
        const QColor background = message->property("color").value<QColor>();
        const QObject *label = ui.object(shownAs + "Text");
        const QColor foreground = label->property("color").value<QColor>();
        // Opaque colours at full opacity: the ratio below is what the eye gets.
        QCOMPARE(background.alpha(), 255);
        QCOMPARE(foreground.alpha(), 255);
        QCOMPARE(label->property("opacity").toReal(), 1.0);
        QCOMPARE(message->opacity(), 1.0);
        const double ratio = contrast(foreground, background);
        // On failure, prints both colour names and the ratio to two decimals.
        QVERIFY2(ratio >= 4.5,
                 qPrintable(QString("%1 on %2: %3:1").arg(foreground.name(), background.name()).arg(ratio, 0, 'f', 2)));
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
        // Loads the app without showing the window, so the first message is sent before any frame.
        QVERIFY(ui.loadApp(UiHarness::ShowWindow::Later));
        showErrorToast("Zu früh");
        ui.showWindow();
        // Checked right after showing: desktop rows expect the early message to be gone, phone
        // rows expect it on screen.
        QCOMPARE(ui.isShown(shownAs), shown);

        showInfoToast("Später");
        // Polls, since the later message may not appear at once.
        QTRY_COMPARE(textOf(ui, shownAs + "Text"), QStringLiteral("Später"));
    }

    // Messages that come while one is on show wait for their turn; none is lost.
    void messagesShowOneAfterTheOther()
    {
        UiHarness ui(FormFactor::Desktop);
        QVERIFY(ui.loadApp());
        // Shortens the messageHost's snackBarDuration to 200, so the three queued messages pass
        // within QTRY's default timeout.
        ui.object("messageHost")->setProperty("snackBarDuration", 200);

        // Three messages are sent back to back and must appear one at a time, in the order sent.
        showErrorToast("Erste");
        showSuccessToast("Zweite");
        showErrorToastTop();
        QVERIFY(ui.find("snackBar"));
        QCOMPARE(textOf(ui, "snackBarText"), QStringLiteral("Erste"));
        QTRY_COMPARE(textOf(ui, "snackBarText"), QStringLiteral("Zweite"));
        QTRY_COMPARE(textOf(ui, "snackBarText"), QStringLiteral("Offline"));
        // After the last message, the queue is empty and the snack bar must be hidden.
        QTRY_VERIFY(!ui.isShown("snackBar"));
    }

    void aLongToastWrapsWithinTheScreen()
    {
        UiHarness ui(FormFactor::Phone);
        QVERIFY(ui.loadApp());
        showErrorToast("Ablesewerte konnten nicht übernommen werden, bitte versuchen Sie es später noch einmal");
        QQuickItem *toast = ui.find("toast");
        QVERIFY(toast);
        // The toast may be at most 80% of the window width, plus half a pixel for rounding. A
        // 360-wide window, for example, allows up to 288.5.
        QVERIFY(toast->width() <= ui.window()->width() * 0.8 + 0.5);
        QVERIFY(toast->height() > 2 * 20); // more than one line
    }
};

QTEST_MAIN(TestMessageHost)
#include "tst_MessageHost.moc"
