#pragma once

#include "api/ReadingLog.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// The export of a day's logged readings.
namespace dayreadingscsv {

// "Ablesungen-YYYY-MM-DD.csv".
QString fileName(QDate day);

// The readings in the given order as a spreadsheet file: UTF-8 with a byte-order mark,
// fields separated by semicolons, lines ended by CR LF, a header row of German column
// names; dates dd.MM.yyyy, times HH:mm, values with a decimal comma. A field holding a
// semicolon, a quote or a line break is quoted, its quotes doubled.
QByteArray csv(const QList<LoggedReading> &readings);

} // namespace dayreadingscsv
