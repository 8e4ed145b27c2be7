#pragma once

class QQuickWindow;

// Gives the main window the first size of the form factor (on desktops also its
// smallest size), centres it on its screen and shows it.
void placeWindow(QQuickWindow *window);
