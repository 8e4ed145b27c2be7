#pragma once

#include "StartScreenFixture.h"

#include <QColor>
#include <QString>

class QQuickItem;

// Finding and driving the list screens of the "Ablesen" tab by objectName, as a reader
// would. The screens below the top one of a tab are hidden but hold items of the same
// names: these helpers see only what is shown.
namespace listscreens {

// The visible item of that name below `root`.
QQuickItem *shownItem(QQuickItem *root, const QString &objectName);

// Waits until the item shows; null after the time-out.
QQuickItem *find(StartScreenFixture &app, const QString &objectName, int timeoutMs = 10000);

bool isShown(StartScreenFixture &app, const QString &objectName);

// Lets the navigators finish moving screens and the window lay out and draw what
// changed, so that items stand where they are drawn.
void awaitFrame(StartScreenFixture &app);

bool click(StartScreenFixture &app, const QString &objectName);

// The "Ablesen" tab with its property list loaded.
bool openPropertyList(StartScreenFixture &app);

QString textOf(StartScreenFixture &app, const QString &objectName, const char *property = "text");

QColor backgroundOf(QQuickItem *item);

bool isDrawnCompleted(StartScreenFixture &app, const QString &objectName);

// Closes the top screen of the tab, as the back key does, and waits for the one below.
bool goBack(StartScreenFixture &app, const QString &screenBelow);

int requestCount(StartScreenFixture &app, const QString &path);

// Presses Tab until the keyboard is on the row, or gives up after a round.
bool tabTo(StartScreenFixture &app, const QString &objectName);

} // namespace listscreens
