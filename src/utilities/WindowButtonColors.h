#pragma once

#include <QColor>
#include <QObject>

// The colours of one window button of the desktop title bar, by state.
struct WindowButtonColors {
    Q_GADGET
    Q_PROPERTY(QColor iconNormal MEMBER iconNormal CONSTANT)
    Q_PROPERTY(QColor mouseOver MEMBER mouseOver CONSTANT)
    Q_PROPERTY(QColor mouseDown MEMBER mouseDown CONSTANT)
    Q_PROPERTY(QColor iconMouseOver MEMBER iconMouseOver CONSTANT)
    Q_PROPERTY(QColor iconMouseDown MEMBER iconMouseDown CONSTANT)
public:
    QColor iconNormal;    // the icon while the pointer is elsewhere
    QColor mouseOver;     // the button's background under the pointer
    QColor mouseDown;     // the button's background while pressed
    QColor iconMouseOver; // the icon under the pointer
    QColor iconMouseDown; // the icon while pressed
};
