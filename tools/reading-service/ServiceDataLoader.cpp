/*
 * Turns the service's JSON data file into a ServiceData value, checking each level of the document
 * against its own table of field rules. load reads the file and passes the bytes to parse, which
 * calls readData. readData works down through readProperty, readApartment, readMeter, readPeriod
 * and readDate, and through readUser. Each step builds a location such as
 * "Liegenschaften[1].ZaehlerLS[0]" for its messages. Any problem throws a LoadError through fail,
 * and parse catches it into m_error, so the read methods need no error returns. Relative dates
 * resolve against the day the loader was constructed with.
 */
#include "ServiceDataLoader.h"

#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

namespace {
// Carries the finished message, location included, from the point of failure up to parse, which is
// the only place that catches it.
struct LoadError {
    QString message;
};

// Puts the location in front of the message, so "Upload" and "x" give "Upload: x". The root level
// passes an empty location, and then the message stands alone.
[[noreturn]] void fail(const QString &where, const QString &message)
{
    throw LoadError{where.isEmpty() ? message : where + QStringLiteral(": ") + message};
}

// Keys of the root object, checked by readFields with UnknownKeys::Refuse before any of their
// values are read.
const QList<FieldRule> topLevelRules{
    {QStringLiteral("MinVersion"), JsonType::Integer},
    {QStringLiteral("Upload"), JsonType::Object},
    {QStringLiteral("Benutzer"), JsonType::Array},
    {QStringLiteral("Liegenschaften"), JsonType::Array},
};

const QList<FieldRule> uploadRules{
    {QStringLiteral("Host"), JsonType::Text},
    {QStringLiteral("Port"), JsonType::Integer},
    {QStringLiteral("Benutzer"), JsonType::Text},
    {QStringLiteral("Passwort"), JsonType::Text},
};

// The "Konto" object is checked against accountRules separately, and "Liegenschaften" is checked
// element by element in readUser.
const QList<FieldRule> userRules{
    {QStringLiteral("Login"), JsonType::Text},           {QStringLiteral("Passwort"), JsonType::Text},
    {QStringLiteral("PIN"), JsonType::Text, false},      {QStringLiteral("QRCode"), JsonType::Text, false},
    {QStringLiteral("Liegenschaften"), JsonType::Array}, {QStringLiteral("Konto"), JsonType::Object},
};

// The account is checked against these rules but kept as the whole JSON object, not copied into
// typed fields.
const QList<FieldRule> accountRules{
    {QStringLiteral("Anrede"), JsonType::Text, false},
    {QStringLiteral("Name"), JsonType::Text, false},
    {QStringLiteral("Vorname"), JsonType::Text, false},
    {QStringLiteral("Strasse"), JsonType::Text, false},
    {QStringLiteral("PLZ"), JsonType::Text, false},
    {QStringLiteral("Ort"), JsonType::Text, false},
    {QStringLiteral("EMail"), JsonType::Text, false},
    {QStringLiteral("Telefon"), JsonType::Text, false},
    {QStringLiteral("Fax"), JsonType::Text, false},
    {QStringLiteral("FirmaKuerzel"), JsonType::Text, false},
    {QStringLiteral("IstMieter"), JsonType::Boolean, false},
    {QStringLiteral("IstAbleser"), JsonType::Boolean, false},
    {QStringLiteral("KannAblesen"), JsonType::Boolean, false},
    {QStringLiteral("IstAdmin"), JsonType::Boolean, false},
    {QStringLiteral("IstVerwalter"), JsonType::Boolean, false},
    {QStringLiteral("IstFirmaAdmin"), JsonType::Boolean, false},
};

// The five keys that readProperty passes as nested are stripped from property.fields and read into
// their own members. The remaining keys stay in fields as plain values.
const QList<FieldRule> propertyRules{
    {QStringLiteral("Nr"), JsonType::Text},
    {QStringLiteral("Ident"), JsonType::Text},
    {QStringLiteral("Strasse"), JsonType::Text},
    {QStringLiteral("PLZ"), JsonType::Text},
    {QStringLiteral("Ort"), JsonType::Text},
    {QStringLiteral("AbrVon"), JsonType::Text},
    {QStringLiteral("AbrBis"), JsonType::Text},
    {QStringLiteral("GUID"), JsonType::Text, false},
    {QStringLiteral("Gueltig"), JsonType::Object},
    {QStringLiteral("Datenpunkte"), JsonType::Array, false},
    {QStringLiteral("ZaehlerLS"), JsonType::Array, false},
    {QStringLiteral("Wohnungen"), JsonType::Array, false},
};

const QList<FieldRule> periodRules{
    {QStringLiteral("Von"), JsonType::Text},
    {QStringLiteral("Bis"), JsonType::Text},
};

const QList<FieldRule> dataPointRules{
    {QStringLiteral("Ident"), JsonType::Text},
    {QStringLiteral("Adapter"), JsonType::Text},
    {QStringLiteral("Filter"), JsonType::Text},
    {QStringLiteral("FTPPfad"), JsonType::Text, false},
};

const QList<FieldRule> apartmentRules{
    {QStringLiteral("Ident"), JsonType::Text},          {QStringLiteral("Nr"), JsonType::Integer},
    {QStringLiteral("Lage"), JsonType::Text, false},    {QStringLiteral("NutzerAktuell"), JsonType::Text, false},
    {QStringLiteral("Strasse"), JsonType::Text, false}, {QStringLiteral("PLZ"), JsonType::Text, false},
    {QStringLiteral("Ort"), JsonType::Text, false},     {QStringLiteral("Zaehler"), JsonType::Array, false},
};

// "Gueltig" and "Zaehlerwerte" are stripped from meter.fields and read separately. "Gueltig" is
// read only when the key is present.
const QList<FieldRule> meterRules{
    {QStringLiteral("Ident"), JsonType::Text},
    {QStringLiteral("Nr"), JsonType::Integer},
    {QStringLiteral("ZNr"), JsonType::Text},
    {QStringLiteral("Typ"), JsonType::Text},
    {QStringLiteral("IdentTyp"), JsonType::Text},
    {QStringLiteral("Raum"), JsonType::Text, false},
    {QStringLiteral("Eichjahr"), JsonType::Integer, false},
    {QStringLiteral("kWert"), JsonType::Number, false},
    {QStringLiteral("Import"), JsonType::Boolean, false},
    {QStringLiteral("Alt"), JsonType::Number, false},
    {QStringLiteral("Gueltig"), JsonType::Object, false},
    {QStringLiteral("Zaehlerwerte"), JsonType::Array, false},
};

const QList<FieldRule> readingRules{
    {QStringLiteral("Datum"), JsonType::Text},
    {QStringLiteral("Wert"), JsonType::Number},
};

// The elements of a list, each of which must be an object.
QList<QJsonObject> objectsOf(const QJsonValue &list, const QString &where)
{
    QList<QJsonObject> objects;
    // toArray yields an empty array for a missing or non-array value, so an absent list gives no
    // objects rather than an error.
    const QJsonArray array = list.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        // The failure names the element, for example "Liegenschaften[3]", and stops at the first
        // entry that is not an object.
        if (!array.at(i).isObject())
            fail(QStringLiteral("%1[%2]").arg(where).arg(i), QStringLiteral("Eintrag muss ein Objekt sein."));
        objects.append(array.at(i).toObject());
    }
    return objects;
}
} // namespace

// A fixed day can be passed here so that "heute"-relative dates resolve the same way on every run.
ServiceDataLoader::ServiceDataLoader(QDate today) : m_today(today)
{
}

std::optional<ServiceData> ServiceDataLoader::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Datendatei %1 kann nicht gelesen werden: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // parse sets m_error on failure, and load then puts the path in front of that message.
    auto data = parse(file.readAll());
    if (!data)
        m_error = path + QStringLiteral(": ") + m_error;
    return data;
}

std::optional<ServiceData> ServiceDataLoader::parse(const QByteArray &json)
{
    // Cleared first, so a message from an earlier failed load does not survive a later successful
    // one.
    m_error.clear();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Also refuses well-formed JSON whose root is not an object, such as an array.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        m_error = QStringLiteral("kein gültiges JSON-Objekt (%1 an Stelle %2).")
                      .arg(parseError.errorString())
                      .arg(parseError.offset);
        return std::nullopt;
    }
    // readData stops at its first problem by throwing. Only LoadError is caught here.
    try {
        return readData(document.object());
    } catch (const LoadError &error) {
        m_error = error.message;
        return std::nullopt;
    }
}

QDate ServiceDataLoader::parseDate(const QString &text, QDate today)
{
    // Anchored at both ends and allows at most five digits. "heute+30" matches, while "heute 3"
    // falls through to the dd.MM.yyyy parse and comes back invalid.
    static const QRegularExpression relative(QStringLiteral("^heute(?:([+-])(\\d{1,5}))?$"));
    const QRegularExpressionMatch match = relative.match(text);
    if (!match.hasMatch())
        return QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    // Plain "heute" leaves group 2 empty, and toInt of an empty string gives 0, so the result is
    // today itself.
    const int days = match.captured(2).toInt();
    // "heute-3" captures "-" and "3" and gives today.addDays(-3). "heute+3" gives
    // today.addDays(3).
    return today.addDays(match.captured(1) == u'-' ? -days : days);
}

ServiceData ServiceDataLoader::readData(const QJsonObject &json) const
{
    // The root is checked before the toInt and toObject calls below, so those read values of the
    // checked types.
    readFields(json, topLevelRules, {}, {});
    ServiceData data;
    data.minVersion = json.value(QStringLiteral("MinVersion")).toInt();

    const QJsonObject upload = json.value(QStringLiteral("Upload")).toObject();
    readFields(upload, uploadRules, QStringLiteral("Upload"), {});
    data.upload = {upload.value(QStringLiteral("Host")).toString(), upload.value(QStringLiteral("Port")).toInt(),
                   upload.value(QStringLiteral("Benutzer")).toString(),
                   upload.value(QStringLiteral("Passwort")).toString()};

    // Properties are read before users so that each user's property numbers can be checked against
    // the set filled here.
    const QString propertiesWhere = QStringLiteral("Liegenschaften");
    const QList<QJsonObject> properties = objectsOf(json.value(propertiesWhere), propertiesWhere);
    QSet<QString> numbers;
    for (qsizetype i = 0; i < properties.size(); ++i) {
        const QString where = QStringLiteral("%1[%2]").arg(propertiesWhere).arg(i);
        PropertyRecord property = readProperty(properties.at(i), where);
        // A repeated "Nr" fails at the second occurrence's index. With "7" at index 0 and index 2,
        // the error names "Liegenschaften[2]".
        if (numbers.contains(property.nr))
            fail(where, QStringLiteral("Liegenschaft \"%1\" kommt doppelt vor.").arg(property.nr));
        numbers.insert(property.nr);
        data.properties.append(property);
    }

    const QString usersWhere = QStringLiteral("Benutzer");
    const QList<QJsonObject> users = objectsOf(json.value(usersWhere), usersWhere);
    for (qsizetype i = 0; i < users.size(); ++i) {
        const QString where = QStringLiteral("%1[%2]").arg(usersWhere).arg(i);
        UserRecord user = readUser(users.at(i), where);
        // Every number a user lists must belong to a property read above. Otherwise loading fails
        // at that user.
        for (const QString &nr : std::as_const(user.properties)) {
            if (!numbers.contains(nr))
                fail(where, QStringLiteral("unbekannte Liegenschaft \"%1\".").arg(nr));
        }
        data.users.append(user);
    }
    return data;
}

UserRecord ServiceDataLoader::readUser(const QJsonObject &json, const QString &where) const
{
    readFields(json, userRules, where, {});
    UserRecord user;
    user.login = json.value(QStringLiteral("Login")).toString();
    user.password = json.value(QStringLiteral("Passwort")).toString();
    user.pin = json.value(QStringLiteral("PIN")).toString();
    user.qrCode = json.value(QStringLiteral("QRCode")).toString();
    // Each entry must be a string. A number such as 7 fails instead of being converted.
    for (const QJsonValue &nr : json.value(QStringLiteral("Liegenschaften")).toArray()) {
        if (!nr.isString())
            fail(where, QStringLiteral("\"Liegenschaften\" muss eine Liste von Texten sein."));
        user.properties.append(nr.toString());
    }
    user.account = json.value(QStringLiteral("Konto")).toObject();
    // The location becomes, for example, "Benutzer[0].Konto", so account errors point inside the
    // user.
    readFields(user.account, accountRules, where + QStringLiteral(".Konto"), {});
    return user;
}

PropertyRecord ServiceDataLoader::readProperty(const QJsonObject &json, const QString &where) const
{
    PropertyRecord property;
    // fields keeps only the flat values. The nested lists and the validity object are read into
    // typed members below.
    property.fields = readFields(json, propertyRules, where,
                                 {QStringLiteral("GUID"), QStringLiteral("Gueltig"), QStringLiteral("Datenpunkte"),
                                  QStringLiteral("ZaehlerLS"), QStringLiteral("Wohnungen")});
    property.nr = json.value(QStringLiteral("Nr")).toString();
    property.guid = json.value(QStringLiteral("GUID")).toString();
    // Both billing dates are replaced in fields by formatDate of the parsed date, so a relative
    // "heute-3" is stored resolved rather than as written.
    for (const QString &key : {QStringLiteral("AbrVon"), QStringLiteral("AbrBis")})
        property.fields.insert(key, formatDate(readDate(json.value(key), where + u'.' + key)));
    property.validity =
        readPeriod(json.value(QStringLiteral("Gueltig")).toObject(), where + QStringLiteral(".Gueltig"));

    const QString dataPointsWhere = where + QStringLiteral(".Datenpunkte");
    for (const QJsonObject &dataPoint : objectsOf(json.value(QStringLiteral("Datenpunkte")), dataPointsWhere)) {
        // Errors inside a data point name the list "…Datenpunkte" without the element's index.
        readFields(dataPoint, dataPointRules, dataPointsWhere, {});
        property.dataPoints.append({dataPoint.value(QStringLiteral("Ident")).toString(),
                                    dataPoint.value(QStringLiteral("Adapter")).toString(),
                                    dataPoint.value(QStringLiteral("Filter")).toString(),
                                    dataPoint.value(QStringLiteral("FTPPfad")).toString()});
    }
    // Data points are served by GUID, so a property that has them must also have a GUID. A GUID
    // without data points is allowed.
    if (!property.dataPoints.isEmpty() && property.guid.isEmpty())
        fail(where, QStringLiteral("eine Liegenschaft mit Datenpunkten braucht eine \"GUID\"."));

    // One set covers both the property's own meters and every apartment's meters, so an Ident must
    // be unique across the whole property. "Z1" in ZaehlerLS and again in Wohnungen[0].Zaehler
    // fails at "….Wohnungen[0]".
    QSet<QString> meterIdents;
    const auto addMeter = [&](const MeterRecord &meter, const QString &meterWhere) {
        if (meterIdents.contains(meter.ident))
            fail(meterWhere, QStringLiteral("Zähler \"%1\" kommt doppelt vor.").arg(meter.ident));
        meterIdents.insert(meter.ident);
    };
    const QList<QJsonObject> meters =
        objectsOf(json.value(QStringLiteral("ZaehlerLS")), where + QStringLiteral(".ZaehlerLS"));
    for (qsizetype i = 0; i < meters.size(); ++i) {
        const QString meterWhere = QStringLiteral("%1.ZaehlerLS[%2]").arg(where).arg(i);
        property.meters.append(readMeter(meters.at(i), meterWhere));
        // The meter is appended before the check. A duplicate still throws, which discards the
        // whole property.
        addMeter(property.meters.last(), meterWhere);
    }
    const QList<QJsonObject> apartments =
        objectsOf(json.value(QStringLiteral("Wohnungen")), where + QStringLiteral(".Wohnungen"));
    for (qsizetype i = 0; i < apartments.size(); ++i) {
        const QString apartmentWhere = QStringLiteral("%1.Wohnungen[%2]").arg(where).arg(i);
        property.apartments.append(readApartment(apartments.at(i), apartmentWhere));
        // Apartment meters are checked only after the whole apartment is read, so a duplicate is
        // reported at the apartment's location, not at the meter's index.
        for (const MeterRecord &meter : std::as_const(property.apartments.last().meters))
            addMeter(meter, apartmentWhere);
    }
    return property;
}

ApartmentRecord ServiceDataLoader::readApartment(const QJsonObject &json, const QString &where) const
{
    ApartmentRecord apartment;
    // "Zaehler" is removed from fields because its meters are read into apartment.meters.
    apartment.fields = readFields(json, apartmentRules, where, {QStringLiteral("Zaehler")});
    apartment.ident = json.value(QStringLiteral("Ident")).toString();
    const QList<QJsonObject> meters =
        objectsOf(json.value(QStringLiteral("Zaehler")), where + QStringLiteral(".Zaehler"));
    for (qsizetype i = 0; i < meters.size(); ++i)
        apartment.meters.append(readMeter(meters.at(i), QStringLiteral("%1.Zaehler[%2]").arg(where).arg(i)));
    return apartment;
}

MeterRecord ServiceDataLoader::readMeter(const QJsonObject &json, const QString &where) const
{
    MeterRecord meter;
    meter.fields = readFields(json, meterRules, where, {QStringLiteral("Gueltig"), QStringLiteral("Zaehlerwerte")});
    meter.ident = json.value(QStringLiteral("Ident")).toString();
    // Unlike a property's validity, a meter's is read only when the key exists. Otherwise
    // meter.validity keeps its default.
    if (json.contains(QStringLiteral("Gueltig")))
        meter.validity =
            readPeriod(json.value(QStringLiteral("Gueltig")).toObject(), where + QStringLiteral(".Gueltig"));
    const QList<QJsonObject> readings =
        objectsOf(json.value(QStringLiteral("Zaehlerwerte")), where + QStringLiteral(".Zaehlerwerte"));
    for (qsizetype i = 0; i < readings.size(); ++i) {
        const QString readingWhere = QStringLiteral("%1.Zaehlerwerte[%2]").arg(where).arg(i);
        readFields(readings.at(i), readingRules, readingWhere, {});
        meter.putReading({readDate(readings.at(i).value(QStringLiteral("Datum")), readingWhere),
                          readings.at(i).value(QStringLiteral("Wert")).toDouble()});
    }
    return meter;
}

ValidityPeriod ServiceDataLoader::readPeriod(const QJsonObject &json, const QString &where) const
{
    readFields(json, periodRules, where, {});
    const ValidityPeriod period{readDate(json.value(QStringLiteral("Von")), where + QStringLiteral(".Von")),
                                readDate(json.value(QStringLiteral("Bis")), where + QStringLiteral(".Bis"))};
    // Only a start after the end fails. Equal dates give a one-day period.
    if (period.from > period.to)
        fail(where, QStringLiteral("\"Von\" liegt nach \"Bis\"."));
    return period;
}

QDate ServiceDataLoader::readDate(const QJsonValue &value, const QString &where) const
{
    // A non-string value becomes an empty string, which matches neither form and so fails with the
    // message below.
    const QDate date = parseDate(value.toString(), m_today);
    if (!date.isValid())
        fail(where,
             QStringLiteral("\"%1\" ist kein Datum (TT.MM.JJJJ oder heute, heute-N, heute+N).").arg(value.toString()));
    return date;
}

QJsonObject ServiceDataLoader::readFields(const QJsonObject &json, const QList<FieldRule> &rules, const QString &where,
                                          const QStringList &nested) const
{
    // checkFields returns an empty string when the object passes. Anything else is thrown with the
    // location in front.
    const QString problem = checkFields(json, rules, UnknownKeys::Refuse);
    if (!problem.isEmpty())
        fail(where, problem);
    // The returned copy lacks the nested keys. Callers that only validate ignore it.
    QJsonObject fields = json;
    for (const QString &key : nested)
        fields.remove(key);
    return fields;
}
