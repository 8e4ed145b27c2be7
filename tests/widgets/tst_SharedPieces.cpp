/*
 * Tests for small shared pieces of the Tessaria QML module, each loaded in a UiHarness: settings
 * cards, the table header, the circular loader, a medium text card and a scroll view. Cards are
 * checked for height, theme background, accessible name and click signal. Layout pieces are
 * checked by mapping item rectangles into scene coordinates and comparing them with the window.
 * The scroll test drives the same kind of view once with a mouse drag and once with synthetic
 * touch events.
 */
#include "support/UiHarness.h"

#include <QAccessible>
#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class TestSharedPieces : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void menuCards_data()
    {
        QTest::addColumn<QString>("qml");
        QTest::addColumn<AppTheme>("theme");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<QColor>("background");
        // SettingsCard rows expect a height of 80 in either theme. The dynamic card takes its
        // height from cardHeight, here 120.
        QTest::newRow("settings card, light") << R"(SettingsCard { label: "Zähler ablesen"; iconCodePoint: 0xe73a })"
                                              << AppTheme::lightTheme << 80.0 << QColor(Qt::white);
        QTest::newRow("settings card, dark") << R"(SettingsCard { label: "Zähler ablesen"; iconCodePoint: 0xe73a })"
                                             << AppTheme::darkTheme << 80.0 << QColor(0x242424);
        QTest::newRow("dynamic card")
            << R"(SettingsCardDynamic { label: "Abmelden"; iconCodePoint: 0xe9ba; cardHeight: 120 })"
            << AppTheme::lightTheme << 120.0 << QColor(Qt::white);
    }
    void menuCards()
    {
        QFETCH(QString, qml);
        QFETCH(AppTheme, theme);
        QFETCH(qreal, height);
        QFETCH(QColor, background);

        UiHarness ui(FormFactor::Phone);
        // Rows hold only the component body, so the Tessaria import is prepended before loading.
        QVERIFY(ui.loadQml("import Tessaria\n" + qml.toUtf8()));
        ui.setTheme(theme);
        QQuickItem *card = ui.find("settingsCard");
        QVERIFY(card);
        QCOMPARE(card->height(), height);
        // The background colour is read from the card's background item.
        QCOMPARE(card->property("background").value<QQuickItem *>()->property("color").value<QColor>(), background);
        // The accessible name must equal the visible label.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(card);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), card->property("label").toString());

        // Named by height, for example "menu-card-120".
        ui.screenshot(QStringLiteral("menu-card-%1").arg(height));
        // The spy counts clicked emissions, and a single click must produce exactly one.
        QSignalSpy clicked(card, SIGNAL(clicked()));
        ui.click(card);
        QCOMPARE(clicked.count(), 1);
    }

    void aCardWithoutLabelShowsTheIconAlone()
    {
        UiHarness ui(FormFactor::Phone);
        QVERIFY(ui.loadQml(R"(
            import QtQuick
            import QtQuick.Controls
            import Tessaria
            SettingsCardDynamic { iconCodePoint: 0xe8b8; Accessible.name: "Einstellungen" }
        )"));
        QQuickItem *card = ui.find("settingsCard");
        QVERIFY(card);
        // Counts the visible children of the content item that have a text property. With no label
        // set, only the icon's text should count, so the total must be 1.
        int shownTexts = 0;
        for (QQuickItem *child : card->property("contentItem").value<QQuickItem *>()->childItems())
            shownTexts += child->isVisible() && child->property("text").isValid();
        QCOMPARE(shownTexts, 1); // the icon
    }

    // The two column titles sit evenly spread: the same space before, between and after them.
    void theTableHeaderSpreadsItsTitlesEvenly()
    {
        UiHarness ui(FormFactor::Phone);
        QVERIFY(ui.loadComponent("widgets/CustomTableHeader.qml"));
        ui.setTheme(AppTheme::lightTheme);
        QQuickItem *datum = ui.find("tableHeaderDatum");
        QQuickItem *wert = ui.find("tableHeaderWert");
        QVERIFY(datum && wert);
        QCOMPARE(datum->property("text").toString(), QStringLiteral("Datum"));
        QCOMPARE(wert->property("text").toString(), QStringLiteral("Wert"));
        QCOMPARE(datum->property("color").value<QColor>(), QColor(0x5CB85C));

        const QRectF left = datum->mapRectToScene(QRectF(0, 0, datum->width(), datum->height()));
        const QRectF right = wert->mapRectToScene(QRectF(0, 0, wert->width(), wert->height()));
        // Before is the left title's distance from the window's left edge, between is the gap
        // between the titles, and after is the right title's distance from the window's right
        // edge. These may differ by at most 1 pixel. For example, a 400-wide window with two
        // 60-wide titles gives gaps of about 93.3.
        const qreal before = left.left();
        const qreal between = right.left() - left.right();
        const qreal after = ui.window()->width() - right.right();
        QVERIFY(qAbs(before - between) <= 1 && qAbs(between - after) <= 1);
        // The titles must sit 10 from the top of the scene.
        QCOMPARE(left.top(), 10.0);

        // Switching to dark after loading must recolour the existing title.
        ui.setTheme(AppTheme::darkTheme);
        QCOMPARE(datum->property("color").value<QColor>(), QColor(0xF7BC5B));
    }

    void theLoaderLeaves80Above()
    {
        UiHarness ui(FormFactor::Phone);
        QVERIFY(ui.loadComponent("widgets/CircularLoader.qml"));
        QQuickItem *loader = ui.find("circularLoader");
        QVERIFY(loader);
        // The loader's first child item is taken as the ring. Its top must be at y 80 and its
        // horizontal centre at the window's centre.
        QQuickItem *ring = loader->childItems().constFirst();
        QCOMPARE(ring->mapToScene(QPointF(0, 0)).y(), 80.0);
        QCOMPARE(ring->mapToScene(QPointF(ring->width() / 2, 0)).x(), ui.window()->width() / 2.0);
    }

    void aMediumCardTextStaysOnOneLine()
    {
        UiHarness ui(FormFactor::Phone);
        // A 120-wide card holding a long text, to force truncation.
        QVERIFY(ui.loadQml(R"(
            import QtQuick
            import Tessaria
            Item {
                implicitHeight: 40
                TextCardMedium {
                    objectName: "medium"
                    width: 120
                    text: "Wohnung 12, Erdgeschoss links, Heizkostenverteiler Küche"
                }
            }
        )"));
        QQuickItem *text = ui.find("medium");
        QVERIFY(text);
        // The text must stay on one line and be cut off rather than wrap.
        QCOMPARE(text->property("lineCount").toInt(), 1);
        QVERIFY(text->property("truncated").toBool());
    }

    // Pages scroll when dragged with the mouse as well as with a finger.
    void pagesScrollByMouseAndByTouch_data()
    {
        QTest::addColumn<bool>("touch");
        QTest::newRow("mouse") << false;
        QTest::newRow("touch") << true;
    }
    void pagesScrollByMouseAndByTouch()
    {
        QFETCH(bool, touch);
        UiHarness ui(FormFactor::Desktop);
        // Forty 60-high rows give 2400 of content, taller than the window, so the view has room to
        // scroll.
        QVERIFY(ui.loadQml(R"(
            import QtQuick
            import Tessaria
            TouchAndMouseScrollView {
                Column {
                    width: parent.width
                    Repeater {
                        model: 40
                        Rectangle { width: parent.width; height: 60; color: index % 2 ? "#C8E6C9" : "white" }
                    }
                }
            }
        )"));
        QQuickItem *view = ui.find("touchAndMouseScrollView");
        QVERIFY(view);
        QCOMPARE(view->property("contentY").toReal(), 0.0);

        if (touch) {
            // The touch path presses at (300, 600), moves up in ten 30-pixel steps, then releases
            // 300 above the start. The steps let the view see a drag rather than a jump.
            const std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());
            const QPoint start(300, 600);
            QTest::touchEvent(ui.window(), screen.get()).press(0, start);
            for (int step = 1; step <= 10; ++step)
                QTest::touchEvent(ui.window(), screen.get()).move(0, start - QPoint(0, 30 * step));
            QTest::touchEvent(ui.window(), screen.get()).release(0, start - QPoint(0, 300));
        } else {
            // The mouse path drags 300 upward through the harness.
            ui.drag(view, QPoint(0, -300));
        }
        // Scrolling may continue after release, so this polls until contentY passes 100.
        QTRY_VERIFY(view->property("contentY").toReal() > 100);
    }
};

QTEST_MAIN(TestSharedPieces)
#include "tst_SharedPieces.moc"
