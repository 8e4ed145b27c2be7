/*
 * Builds the CSV export of logged readings. fileName names the file by its day. csv writes the
 * header and then one line per reading; each line passes every text through field for quoting.
 */
#include "views/zaehler/bloc/DayReadingsCsv.h"

#include "utilities/DecimalText.h"

#include <QStringList>

namespace dayreadingscsv {

namespace {

const QStringList header{QStringLiteral("Datum"),   QStringLiteral("Uhrzeit"),    QStringLiteral("Liegenschaft"),
                         QStringLiteral("Wohnung"), QStringLiteral("Zähler-Nr."), QStringLiteral("Ablesedatum"),
                         QStringLiteral("Wert"),    QStringLiteral("Status"),     QStringLiteral("Meldung")};

QString field(const QString &text)
{
    // Only texts holding a separator, a quote or a line break are quoted: a;"b" becomes "a;""b""".
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString line(const QStringList &fields)
{
    QStringList written;
    written.reserve(fields.size());
    for (const QString &text : fields)
        written.append(field(text));
    return written.join(u';') + QStringLiteral("\r\n");
}

} // namespace

QString fileName(QDate day)
{
    return QStringLiteral("Ablesungen-") + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".csv");
}

QByteArray csv(const QList<LoggedReading> &readings)
{
    QString text = line(header);
    for (const LoggedReading &reading : readings) {
        // Each row follows the header's column order, and the value is written with decimalText's
        // decimal comma.
        text +=
            line({reading.day.toString(QStringLiteral("dd.MM.yyyy")), reading.time.toString(QStringLiteral("HH:mm")),
                  reading.place.property, reading.place.apartment, reading.place.meterNumber, reading.change.datum,
                  decimalText(reading.change.wertAsDouble()), logStateText(reading.state), reading.message});
    }
    // The UTF-8 byte-order mark is put ahead of the encoded text.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace dayreadingscsv
