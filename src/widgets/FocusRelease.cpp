#include "widgets/FocusRelease.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTouchEvent>

FocusRelease::FocusRelease(QObject *parent) : QObject(parent)
{
    // Before the window's own filters, which may keep a press to themselves.
    QGuiApplication::instance()->installEventFilter(this);
}

void FocusRelease::setWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    m_window = window;
    Q_EMIT windowChanged();
}

bool FocusRelease::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the app passes here: look at the window only for a press or a release,
    // also because a window on its way out (still sending its hide events) is no longer a
    // QQuickWindow that the guard could hand out.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
        break;
    default:
        return false;
    }
    if (!m_window || watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        m_pressed = true;
        m_pressedAt = static_cast<QPointerEvent *>(event)->points().constFirst().scenePosition();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd: {
        const QPointF releasedAt = static_cast<QPointerEvent *>(event)->points().constFirst().scenePosition();
        // A drag (scrolling, moving the window) is no tap.
        if (m_pressed &&
            (releasedAt - m_pressedAt).manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
            tapped(releasedAt);
        m_pressed = false;
        break;
    }
    default:
        break;
    }
    return false;
}

void FocusRelease::tapped(QPointF scenePosition)
{
    QQuickItem *focused = m_window ? m_window->activeFocusItem() : nullptr;
    if (!focused || !m_focusTarget)
        return;
    if (!focused->inherits("QQuickTextInput") && !focused->inherits("QQuickTextEdit"))
        return;
    if (focused->contains(focused->mapFromScene(scenePosition)))
        return;
    m_focusTarget->forceActiveFocus();
    QGuiApplication::inputMethod()->hide();
}
