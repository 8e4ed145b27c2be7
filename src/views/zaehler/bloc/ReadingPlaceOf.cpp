/*
 * Builds the ReadingPlace for one reading. The meter number comes from the meter records by ident.
 * The property and apartment lines are joined from their field maps by joined(), which drops empty
 * parts so no stray commas or spaces appear.
 */
#include "views/zaehler/bloc/ReadingPlaceOf.h"

#include <QStringList>

namespace {

// Joins groups of fields: words inside a group with a space, groups with ", ". Example: plz
// "12345" and ort "" give the group "12345". A group whose fields are all empty is dropped as a
// whole.
QString joined(const QVariantMap &record, const QList<QStringList> &parts)
{
    QStringList texts;
    for (const QStringList &fields : parts) {
        QStringList words;
        for (const QString &field : fields) {
            const QString word = record.value(field).toString().trimmed();
            if (!word.isEmpty())
                words.append(word);
        }
        if (!words.isEmpty())
            texts.append(words.join(u' '));
    }
    return texts.join(QStringLiteral(", "));
}

} // namespace

ReadingPlace readingPlaceOf(const QVariantMap &property, const QVariantMap &apartment, const QVariantList &meters,
                            const QString &identZaehler)
{
    // The ident stays the name when no meter matches, or when the matching meter's zNr is empty.
    QString meterNumber = identZaehler;
    for (const QVariant &meter : meters) {
        const QVariantMap fields = meter.toMap();
        if (fields.value(QStringLiteral("ident")).toString() == identZaehler) {
            const QString number = fields.value(QStringLiteral("zNr")).toString();
            if (!number.isEmpty())
                meterNumber = number;
            // Stops at the first match, so a later record with the same ident is never read.
            break;
        }
    }
    return ReadingPlace{
        joined(property,
               {{QStringLiteral("nr")}, {QStringLiteral("strasse")}, {QStringLiteral("plz"), QStringLiteral("ort")}}),
        joined(apartment, {{QStringLiteral("nr")}, {QStringLiteral("lage")}, {QStringLiteral("nutzer")}}), meterNumber,
        property, apartment};
}
