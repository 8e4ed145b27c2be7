// The export of a day's readings: the exact bytes a spreadsheet reads, also for
// addresses with umlauts, semicolons, quotes and line breaks.
#include "views/zaehler/bloc/DayReadingsCsv.h"

#include <QTest>

// Registering LoggedReading as a metatype lets QTest::addColumn and QFETCH carry whole readings as
// row data.
Q_DECLARE_METATYPE(LoggedReading)

namespace {

// Every export must begin with these bytes, since csv() output is compared byte for byte against
// bom + header, even for an empty day.
const QByteArray bom = QByteArrayLiteral("\xEF\xBB\xBF");
// The header ends in CRLF like each record, which is why two readings give three CRLFs in
// readingsKeepTheirOrder.
const QByteArray header =
    QByteArrayLiteral("Datum;Uhrzeit;Liegenschaft;Wohnung;Z\xC3\xA4hler-Nr.;Ablesedatum;Wert;Status;"
                      "Meldung\r\n");

LoggedReading reading(const QString &property, const QString &apartment, const QString &meter, double value,
                      LogState state = LogState::Sent, const QString &message = {})
{
    const ReadingChange change{QStringLiteral("ableser"),
                               {},
                               QStringLiteral("100"),
                               QStringLiteral("Z-100-1-1"),
                               QStringLiteral("16.12.2026"),
                               value,
                               true};
    // The time carries seconds, yet every expected record shows 09:05, so the export writes hours
    // and minutes only; the meter column comes from the ReadingPlace, while the change's Z-100-1-1
    // appears in no record.
    return LoggedReading{QStringLiteral("k"),
                         QDate(2026, 12, 17),
                         QTime(9, 5, 59),
                         change,
                         ReadingPlace{property, apartment, meter, {}, {}},
                         state,
                         message};
}

} // namespace

class TestDayReadingsCsv : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theFileIsNamedByItsDay()
    {
        QCOMPARE(dayreadingscsv::fileName(QDate(2026, 3, 7)), QStringLiteral("Ablesungen-2026-03-07.csv"));
    }

    void anEmptyDayIsTheHeaderAlone() { QCOMPARE(dayreadingscsv::csv({}), bom + header); }

    void eachReadingIsOneRecord_data()
    {
        QTest::addColumn<LoggedReading>("logged");
        QTest::addColumn<QByteArray>("record"); // UTF-8, as written after the header

        // Semicolons separate fields, so commas need no quoting; values use a decimal comma, and
        // whole numbers keep one decimal, e.g. 320 is written 320,0.
        QTest::newRow("plain, commas need no quotes")
            << reading("100, Hauptstraße 1, 10115 Berlin", "1, EG links", "HKV-1", 12.5)
            << QByteArray("17.12.2026;09:05;100, Hauptstraße 1, 10115 Berlin;1, EG links;HKV-1;16.12.2026;12,5;"
                          "übertragen;\r\n");
        QTest::newRow("umlauts and ß") << reading("Königsallee 5, 40212 Düsseldorf", "Öde Straße", "WZ-Ä1", 0.125)
                                       << QByteArray("17.12.2026;09:05;Königsallee 5, 40212 Düsseldorf;Öde Straße;"
                                                     "WZ-Ä1;16.12.2026;0,125;übertragen;\r\n");
        // The empty apartment becomes an empty field between two semicolons.
        QTest::newRow("a semicolon") << reading("Am Markt 3; Hinterhaus", "", "7", 320)
                                     << QByteArray("17.12.2026;09:05;\"Am Markt 3; Hinterhaus\";;7;16.12.2026;320,0;"
                                                   "übertragen;\r\n");
        // A field with a quote is wrapped in quotes and each inner quote doubled: Haus
        // "Sonnenblick" becomes "Haus ""Sonnenblick""".
        QTest::newRow("quotes") << reading("Haus \"Sonnenblick\"", "2, \"DG\"", "8", 1)
                                << QByteArray("17.12.2026;09:05;\"Haus \"\"Sonnenblick\"\"\";\"2, \"\"DG\"\"\";8;"
                                              "16.12.2026;1,0;übertragen;\r\n");
        // A bare LF and a CRLF both stay inside their quoted fields, so one record can span
        // several lines.
        QTest::newRow("a line break") << reading("Hof\nRückgebäude", "3\r\nlinks", "9", 2.5)
                                      << QByteArray("17.12.2026;09:05;\"Hof\nRückgebäude\";\"3\r\nlinks\";9;"
                                                    "16.12.2026;2,5;übertragen;\r\n");
        // The message column is quoted here because it holds a semicolon and quotes; the other
        // rows end with an empty message field.
        QTest::newRow("refused, with the service's message")
            << reading("100", "1", "HKV-1", 99.75, LogState::Refused, "Wert zu hoch; \"bitte prüfen\"")
            << QByteArray("17.12.2026;09:05;100;1;HKV-1;16.12.2026;99,75;abgelehnt;"
                          "\"Wert zu hoch; \"\"bitte prüfen\"\"\"\r\n");
        QTest::newRow("waiting") << reading("100", "1", "HKV-1", 5, LogState::Waiting)
                                 << QByteArray("17.12.2026;09:05;100;1;HKV-1;16.12.2026;5,0;wartet;\r\n");
    }
    void eachReadingIsOneRecord()
    {
        QFETCH(LoggedReading, logged);
        QFETCH(QByteArray, record);
        // The expected file is the whole output, so an extra byte or a missing record terminator
        // fails the row.
        QCOMPARE(dayreadingscsv::csv({logged}), bom + header + record);
    }

    void readingsKeepTheirOrder()
    {
        const QByteArray file = dayreadingscsv::csv({reading("A", "1", "1", 1), reading("B", "2", "2", 2)});
        // The first reading given must appear before the second, so the export keeps the input
        // order.
        QVERIFY(file.indexOf(";A;") < file.indexOf(";B;"));
        // One CRLF after the header plus one per record: two readings give three.
        QCOMPARE(file.count("\r\n"), 3);
    }
};

QTEST_GUILESS_MAIN(TestDayReadingsCsv)
#include "tst_DayReadingsCsv.moc"
