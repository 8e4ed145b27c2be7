/*
 * Checks an insertion-ordered map's JSON encoding and the ReadingChange record that is written
 * through it. The first group shows that OrderedMap keeps each key at its first position even when
 * its value is replaced, that encoded texts parse back unchanged through QJsonDocument, and how
 * doubles, infinity and null texts are written. The second group pins ReadingChange: the exact key
 * order of its JSON, the deletion form with Wert -1, the round trip through its stored QVariantMap
 * form, the rejection of stored entries with a wrong type, and that sameChangeAs overlooks only
 * the session.
 */
#include "api/OrderedMap.h"
#include "api/ReadingChange.h"

#include <QJsonDocument>
#include <QTest>
#include <QVariantMap>

#include <limits>

class TestOrderedMap : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keysKeepTheirOrderAlsoWhenReplaced()
    {
        OrderedMap map{{QStringLiteral("Zeta"), qint64(1)}, {QStringLiteral("Alpha"), qint64(2)}};
        // Replacing Zeta keeps it first instead of moving it to the end, and nullptr is written as
        // JSON null.
        map.insert(QStringLiteral("Zeta"), qint64(3));
        map.insert(QStringLiteral("Beta"), nullptr);
        QCOMPARE(map.toJson(), QByteArray(R"({"Zeta":3,"Alpha":2,"Beta":null})"));
    }

    void encodedTextsParseBackUnchanged_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("Musterstraße 5");
        QTest::newRow("quotes and backslash") << QStringLiteral("a\"b\\c");
        // Characters below 0x20 must be escaped in JSON, so these include backspace and form feed
        // next to the common newline and tab.
        QTest::newRow("control characters") << QStringLiteral("a\nb\tc\rd\x01\x1f\be\f");
        QTest::newRow("escapes first and last") << QStringLiteral("\"a\\");
        // This character lies outside the Basic Multilingual Plane, so QString holds it as a
        // surrogate pair that must be encoded as one character.
        QTest::newRow("non-BMP") << QString::fromUtf8("Z\xF0\x9F\x98\x80");
        QTest::newRow("empty") << QStringLiteral("");
    }
    void encodedTextsParseBackUnchanged()
    {
        QFETCH(QString, text);
        const OrderedMap map{{QStringLiteral("t"), text}};
        QJsonParseError error;
        // Parsing with Qt's reader instead of comparing bytes accepts any valid escaping, as long
        // as the text comes back the same.
        const QJsonDocument parsed = QJsonDocument::fromJson(map.toJson(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(parsed.object().value(QStringLiteral("t")).toString(), text);
    }

    void numbersAndNulls_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("decimal") << 12.5 << QByteArray("12.5");
        // 0.1 must be written in its shortest form that reads back equal, not as a long decimal
        // expansion.
        QTest::newRow("shortest") << 0.1 << QByteArray("0.1");
        QTest::newRow("whole") << 12.0 << QByteArray("12");
        QTest::newRow("negative") << -1.0 << QByteArray("-1");
        // JSON has no infinity, so a non-finite double is written as null instead of producing
        // invalid output.
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QByteArray("null");
    }
    void numbersAndNulls()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, json);
        QCOMPARE(OrderedMap({{QStringLiteral("v"), value}}).toJson(), "{\"v\":" + json + "}");
    }

    void aNullTextIsJsonNull()
    {
        // A null QString and an empty one differ here: only the null one becomes JSON null, and
        // the empty one stays "".
        const OrderedMap map{{QStringLiteral("a"), OrderedMap::text(QString())},
                             {QStringLiteral("b"), OrderedMap::text(QStringLiteral(""))}};
        QCOMPARE(map.toJson(), QByteArray(R"({"a":null,"b":""})"));
    }

    void aReadingChangeHasItsKeysInOrder()
    {
        const ReadingChange save{QStringLiteral("leser"),
                                 QStringLiteral("s1"),
                                 QStringLiteral("100"),
                                 QStringLiteral("Z7"),
                                 QStringLiteral("03.04.2024"),
                                 17.25,
                                 false};
        // The key order is fixed, with the date and the value nested under Zaehlerwert, and the
        // flag comes last.
        QCOMPARE(
            save.toMap().toJson(),
            QByteArray(
                R"({"Loginname":"leser","SessionId":"s1","LSNr":"100","IdentZaehler":"Z7","Zaehlerwert":{"Datum":"03.04.2024","Wert":17.25},"IsZaehler":false})"));
        const ReadingChange deletion =
            ReadingChange::deletion(QStringLiteral("leser"), QStringLiteral("s1"), QStringLiteral("100"),
                                    QStringLiteral("Z7"), QStringLiteral("03.04.2024"), true);
        // A deletion carries the value -1, written as a whole number.
        QVERIFY(deletion.toMap().toJson().contains(R"("Wert":-1})"));
        QVERIFY(deletion.isDeletion());
    }

    void aReadingChangeSurvivesItsStoredForm_data()
    {
        QTest::addColumn<bool>("isDeletion");
        QTest::addColumn<bool>("isZaehler");
        QTest::newRow("save, apartment meter") << false << true;
        QTest::newRow("deletion, property meter") << true << false;
    }
    void aReadingChangeSurvivesItsStoredForm()
    {
        QFETCH(bool, isDeletion);
        QFETCH(bool, isZaehler);
        ReadingChange change{QStringLiteral("leser"),
                             QString(),
                             QStringLiteral("100"),
                             QStringLiteral("Z7"),
                             QStringLiteral("03.04.2024"),
                             4.0,
                             isZaehler};
        // Setting the integer -1 turns this change into the same value that the deletion form
        // writes.
        if (isDeletion)
            change.wert = qint64(-1);
        const auto back = ReadingChange::fromVariantMap(change.toVariantMap());
        QVERIFY(back);
        // Both the equality and the JSON must match after the change has passed through its stored
        // QVariantMap form.
        QCOMPARE(*back, change);
        QCOMPARE(back->toMap().toJson(), change.toMap().toJson());
    }

    void aDamagedEntryIsNotReadAsAChange_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("no inner map") << "Zaehlerwert" << QVariant();
        // A Wert given as the text "5" is refused, not converted into a number.
        QTest::newRow("value is text") << "Zaehlerwert"
                                       << QVariant(QVariantMap{{"Datum", "01.01.2024"}, {"Wert", "5"}});
        QTest::newRow("flag is text") << "IsZaehler" << QVariant(QStringLiteral("ja"));
        QTest::newRow("meter is a number") << "IdentZaehler" << QVariant(qint64(7));
    }
    void aDamagedEntryIsNotReadAsAChange()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        const ReadingChange change{QStringLiteral("l"),
                                   QStringLiteral("s"),
                                   QStringLiteral("1"),
                                   QStringLiteral("Z"),
                                   QStringLiteral("01.01.2024"),
                                   5.0,
                                   true};
        QVariantMap stored = change.toVariantMap();
        // Overwriting one field with a wrong type or an absent inner map must make fromVariantMap
        // return nothing, not a partly read change.
        stored.insert(key, value);
        QVERIFY(!ReadingChange::fromVariantMap(stored));
    }

    void onlyTheSessionMayDifferForTheSameChange()
    {
        const ReadingChange change{QStringLiteral("l"),
                                   QStringLiteral("s"),
                                   QStringLiteral("1"),
                                   QStringLiteral("Z"),
                                   QStringLiteral("01.01.2024"),
                                   5.0,
                                   true};
        ReadingChange other = change;
        other.sessionId = QStringLiteral("t");
        // Changes that differ only in their session count as the same change, while a different
        // value does not.
        QVERIFY(change.sameChangeAs(other));
        other.wert = 5.5;
        QVERIFY(!change.sameChangeAs(other));
    }
};

QTEST_GUILESS_MAIN(TestOrderedMap)
#include "tst_OrderedMap.moc"
