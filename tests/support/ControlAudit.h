#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

// Looks at the controls a user can operate in a window as it is drawn now: the
// buttons, switches, check boxes, text fields and pointer areas that the app's own
// QML declares (Qt's inner parts of its controls are left out), visible, and not
// marked Accessible.ignored. Popups are included.
namespace controlaudit {

QList<QQuickItem *> operableControls(QQuickWindow *window);

// The operable controls without an objectName or without an accessible name,
// each described by whatever tells it apart.
QStringList unnamedControls(QQuickWindow *window);

// The operable controls whose font changes the case of their label (Material writes
// buttons, tabs and dialog buttons in capitals unless told otherwise).
QStringList capitalisedControls(QQuickWindow *window);

// The enabled operable controls that the Tab key does not reach, going once round
// the window's focus chain from its current focus. Pointer areas and the buttons
// of the window frame are left out: the frame has its own keys in every desktop.
// A list counts as one stop: reaching one of its rows reaches them all.
QStringList unreachableByTab(QQuickWindow *window);

// A short description of a control: its objectName, or its type, accessible name and file.
QString describe(QQuickItem *item);

} // namespace controlaudit
