/*
 * Lets QML print a line through the app's shared console.
 */
#include "utilities/AppConsole.h"

#include "utilities/Console.h"

void AppConsole::print(const QString &line) const
{
    console::print(line);
}
