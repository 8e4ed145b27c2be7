/*
 * Sizes the main window from the form factor, centres it on its screen and shows it.
 */
#include "app/WindowPlacement.h"

#include "platform/Platform.h"

#include <QQuickWindow>
#include <QScreen>

void placeWindow(QQuickWindow *window)
{
    const QSize size = platform::initialWindowSize().toSize();
    if (platform::isDesktop())
        window->setMinimumSize(size);
    window->resize(size);
    // Without a screen the window keeps its default position.
    if (QScreen *screen = window->screen())
        window->setPosition(screen->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
    window->show();
}
