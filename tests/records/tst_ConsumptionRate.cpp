// The consumption check on a meter's history: the highest daily rate between
// earlier readings, and which new readings rise so far above it that the reader is
// asked before saving.
#include "records/ConsumptionRate.h"

#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(DatedReading)

namespace {

const QDate start(2025, 1, 1);

// A reading `days` after the start.
DatedReading at(int days, double value)
{
    return {start.addDays(days), value};
}

} // namespace

class TestConsumptionRate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void questionsRisesFarAboveTheHistory_data()
    {
        QTest::addColumn<QList<DatedReading>>("history");
        QTest::addColumn<DatedReading>("entered");
        QTest::addColumn<std::optional<double>>("highestRate");
        QTest::addColumn<std::optional<double>>("questionedCeiling");
        const std::optional<double> none;
        // One unit a day for 200 days.
        const QList<DatedReading> steady{at(0, 0), at(100, 100), at(200, 200)};

        QTest::newRow("no history") << QList<DatedReading>{} << at(30, 5000.0) << none << none;
        QTest::newRow("one reading") << QList<DatedReading>{at(0, 100)} << at(30, 5000.0) << none << none;
        QTest::newRow("steady use") << steady << at(230, 230.0) << std::optional(1.0) << none;
        QTest::newRow("three times, not more") << steady << at(230, 290.0) << std::optional(1.0) << none;
        QTest::newRow("three times over by a little")
            << steady << at(230, 290.5) << std::optional(1.0) << std::optional(290.0);
        QTest::newRow("three times over by a lot")
            << steady << at(230, 2300.0) << std::optional(1.0) << std::optional(290.0);
        // After a year without use, a rise of ten units is questioned.
        QTest::newRow("no use so far") << QList<DatedReading>{at(0, 50), at(365, 50)} << at(395, 60.0)
                                       << std::optional(0.0) << std::optional(50.0);

        // A tenth of a unit a year: a rise below one unit is not worth a question,
        // a comma slipped by one place is.
        const QList<DatedReading> tiny{at(0, 0.1), at(365, 0.2), at(730, 0.3)};
        const double tinyRate = 0.1 / 365;
        QTest::newRow("tiny counter, small rise") << tiny << at(760, 1.0) << std::optional(tinyRate) << none;
        QTest::newRow("tiny counter, slipped comma")
            << tiny << at(760, 3.0) << std::optional(tinyRate) << std::optional(0.3 + 3 * tinyRate * 30);

        // Readings of one day give no rate; of several, the first listed counts.
        QTest::newRow("readings on the same day only")
            << QList<DatedReading>{at(0, 100), at(0, 150)} << at(10, 1000.0) << none << none;
        QTest::newRow("readings on the same day among others")
            << QList<DatedReading>{at(100, 150), at(100, 100), at(0, 50)} << at(110, 200.0) << std::optional(1.0)
            << std::optional(180.0);

        // The meter was exchanged after a year: its fall gives no rate, the old
        // meter's and the new one's do.
        const QList<DatedReading> exchanged{at(430, 35), at(400, 5), at(365, 365), at(0, 0)};
        QTest::newRow("meter exchange in the history")
            << exchanged << at(460, 200.0) << std::optional(1.0) << std::optional(125.0);
        QTest::newRow("meter exchange, steady since") << exchanged << at(460, 100.0) << std::optional(1.0) << none;
        QTest::newRow("only an exchange") << QList<DatedReading>{at(0, 900), at(30, 3)} << at(60, 50.0) << none << none;

        // A reading dated on or before the newest one is judged by the readings
        // before its own day.
        const QList<DatedReading> faster{at(0, 0), at(100, 100), at(200, 500)};
        QTest::newRow("dated before the newest reading")
            << faster << at(150, 400.0) << std::optional(1.0) << std::optional(250.0);
        QTest::newRow("dated on the newest reading's day")
            << faster << at(200, 450.0) << std::optional(1.0) << std::optional(400.0);
        QTest::newRow("dated before every reading") << faster << at(-10, 5000.0) << none << none;
    }
    void questionsRisesFarAboveTheHistory()
    {
        QFETCH(QList<DatedReading>, history);
        QFETCH(DatedReading, entered);
        QFETCH(std::optional<double>, highestRate);
        QFETCH(std::optional<double>, questionedCeiling);

        const auto expected = consumptionrate::expectationBefore(history, entered.day);
        QCOMPARE(expected.has_value(), highestRate.has_value());
        if (expected)
            QCOMPARE(expected->highestDailyRate, *highestRate);
        const std::optional<double> ceiling = consumptionrate::questionedCeiling(history, entered);
        QCOMPARE(ceiling.has_value(), questionedCeiling.has_value());
        if (ceiling)
            QCOMPARE(*ceiling, *questionedCeiling);
    }
};

QTEST_GUILESS_MAIN(TestConsumptionRate)
#include "tst_ConsumptionRate.moc"
