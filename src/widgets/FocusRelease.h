#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// Takes the focus from a text field when the user taps anywhere outside it, which
// also closes the on-screen keyboard. It only watches the window's pointer events:
// the tap still reaches whatever lies under it.
class FocusRelease : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    // The item that takes the focus instead of the field.
    Q_PROPERTY(QQuickItem *focusTarget MEMBER m_focusTarget NOTIFY focusTargetChanged)

public:
    explicit FocusRelease(QObject *parent = nullptr);

    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);

Q_SIGNALS:
    void windowChanged();
    void focusTargetChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tapped(QPointF scenePosition);

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_focusTarget;
    QPointF m_pressedAt;
    bool m_pressed = false;
};
