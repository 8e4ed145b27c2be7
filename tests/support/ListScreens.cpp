/*
 * Finds items by objectName among the items the window actually shows, and drives them through the
 * fixture's UI harness. shownItem walks the content tree depth first and skips hidden subtrees, so
 * the same-named items of covered screens are never returned. find polls that walk until a
 * time-out. The click, back and Tab helpers build on find and on the fixture's settle(), which
 * waits until no navigator is busy. awaitFrame has to run before a click, so the item is drawn
 * where its geometry says.
 */
#include "ListScreens.h"

#include "utilities/Globals.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace listscreens {

QQuickItem *shownItem(QQuickItem *root, const QString &objectName)
{
    // A hidden item hides its whole subtree, so the walk stops here; this keeps the items of
    // covered screens out.
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    // Children are searched in childItems order, depth first, so when two shown items share a name
    // the first one reached wins.
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = shownItem(child, objectName))
            return found;
    }
    return nullptr;
}

QQuickItem *find(StartScreenFixture &app, const QString &objectName, int timeoutMs)
{
    QQuickItem *found = nullptr;
    // qWaitFor keeps processing events while it polls. found holds the item from the last probe,
    // which is the answer only when that probe returned true.
    const bool shown = QTest::qWaitFor(
        [&] {
            found = shownItem(app.ui().window()->contentItem(), objectName);
            return found != nullptr;
        },
        timeoutMs);
    return shown ? found : nullptr;
}

bool isShown(StartScreenFixture &app, const QString &objectName)
{
    return shownItem(app.ui().window()->contentItem(), objectName) != nullptr;
}

void awaitFrame(StartScreenFixture &app)
{
    app.settle();
    // The spy is made before update(), so the frameSwapped of the requested redraw cannot slip
    // past it. After 500 ms wait gives up without failing the test.
    QSignalSpy frame(app.ui().window(), &QQuickWindow::frameSwapped);
    app.ui().window()->update();
    frame.wait(500);
}

bool click(StartScreenFixture &app, const QString &objectName)
{
    QQuickItem *item = find(app, objectName);
    if (!item)
        return false;
    // The click lands at the item's position, so screen transitions must have ended and the new
    // layout must have been drawn.
    awaitFrame(app);
    app.ui().click(item);
    return true;
}

bool openPropertyList(StartScreenFixture &app)
{
    // Only the tab is clicked. The list screen and its first row lsRow0 are only waited for, and
    // the row shows that the list has loaded.
    for (const QString &step : QStringList{"tabAblesen", "liegenschaftenScreen", "lsRow0"}) {
        if (!(step == "tabAblesen" ? click(app, step) : find(app, step) != nullptr)) {
            qWarning().noquote() << "Not shown:" << step;
            return false;
        }
    }
    return true;
}

QString textOf(StartScreenFixture &app, const QString &objectName, const char *property)
{
    QObject *object = shownItem(app.ui().window()->contentItem(), objectName);
    return object ? object->property(property).toString() : QStringLiteral("<%1 missing>").arg(objectName);
}

QColor backgroundOf(QQuickItem *item)
{
    auto *background = item ? item->property("background").value<QQuickItem *>() : nullptr;
    return background ? background->property("color").value<QColor>() : QColor();
}

bool isDrawnCompleted(StartScreenFixture &app, const QString &objectName)
{
    // With a time-out of 0, qWaitFor checks once without spinning the event loop, so a row not
    // shown right now answers false at once.
    QQuickItem *item = find(app, objectName, 0);
    return item && item->property("complete").toBool() &&
           backgroundOf(item) == QColor(Globals::instance().stateColorGreen());
}

bool goBack(StartScreenFixture &app, const QString &screenBelow)
{
    // Escape is pressed only once no navigator is moving. Success also needs the screen below to
    // show and its transition to finish.
    if (!app.settle())
        return false;
    app.ui().pressKey(Qt::Key_Escape);
    return find(app, screenBelow) && app.settle();
}

int requestCount(StartScreenFixture &app, const QString &path)
{
    // The number of requests the service recorded under that path.
    return int(app.service().service().requests(path).size());
}

bool tabTo(StartScreenFixture &app, const QString &objectName)
{
    // At most 30 presses. The row counts as reached when it has the focus itself, or when some
    // item has focus and the row reports keyboardCurrent.
    for (int press = 0; press < 30; ++press) {
        app.ui().pressKey(Qt::Key_Tab);
        const QQuickItem *focused = app.ui().window()->activeFocusItem();
        const QQuickItem *row = find(app, objectName, 0);
        if (focused && row && (focused == row || row->property("keyboardCurrent").toBool()))
            return true;
    }
    return false;
}

} // namespace listscreens
