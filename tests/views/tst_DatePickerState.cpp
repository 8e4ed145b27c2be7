// The date choice without a connection: the validity period fetched last for the
// meter serves; with none, the date stays and one line says why.
#include "support/ServiceClientFixture.h"
#include "views/zaehler/bloc/DatePickerState.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

class TestDatePickerState : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServiceClientFixture> f;
    std::unique_ptr<console::Capture> out;

    // Asks for the period; true when the calendar may open.
    bool request(DatePickerState &state)
    {
        QSignalSpy ready(&state, &DatePickerState::periodReady);
        QSignalSpy busy(&state, &DatePickerState::busyChanged);
        state.requestPeriod(daysAgo(0));
        if (state.busy())
            [&] { QVERIFY(busy.wait(10000)); }();
        return ready.size() == 1;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ServiceClientFixture>();
        QVERIFY2(f->error().isEmpty(), qPrintable(f->error()));
        f->logInAtFirstMeter();
        out = std::make_unique<console::Capture>();
    }
    void cleanup()
    {
        out.reset();
        f.reset();
    }

    void withoutAConnectionTheLastPeriodServes_data()
    {
        QTest::addColumn<bool>("fetchedBefore");
        QTest::newRow("fetched before") << true;
        QTest::newRow("never fetched") << false;
    }
    void withoutAConnectionTheLastPeriodServes()
    {
        QFETCH(bool, fetchedBefore);
        if (fetchedBefore) {
            DatePickerState online(f->context(), nullptr);
            QVERIFY(request(online));
        }
        qputenv("TESSARIA_BASE_URL", "http://127.0.0.1:1"); // no service within reach
        f->probe().setOnline(false);
        DatePickerState offline(f->context(), nullptr);

        QCOMPARE(request(offline), fetchedBefore);

        if (fetchedBefore) {
            QCOMPARE(offline.firstDate(), daysAgo(30));
            QCOMPARE(offline.lastDate(), daysAgo(0));
            QVERIFY(offline.notice().isEmpty());
        } else {
            QCOMPARE(offline.notice(), DatePickerState::noPeriodNotice);
        }
    }
};

QTEST_GUILESS_MAIN(TestDatePickerState)
#include "tst_DatePickerState.moc"
