#pragma once

#include <QColor>
#include <QString>

// The box's two-character meter-type codes.

// The German display name of a code; empty for a code without one (also "04", "05").
QString shortTypToLongTyp(const QString &code);

// The segment colour of a code in the meter-type chart; white for an unknown code.
QColor getColor(const QString &code);
