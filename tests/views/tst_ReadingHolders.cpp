// The app-wide holders of the reading screen: the picked date, the validity
// period, the save button and the queue count.
#include "app/AppHolders.h"
#include "state/HolderRegistry.h"
#include "state/SavedPostsCubit.h"
#include "utilities/Clock.h"
#include "views/zaehler/bloc/GueltigeDatumCubit.h"
#include "views/zaehler/bloc/ShowZWSaveCubit.h"
#include "views/zaehler/bloc/TapCubit.h"

#include <QTest>

class TestReadingHolders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The date strings compared in this file, such as "12.06.2024", follow from the clock time set
    // here before each test and not from the machine's clock; Clock::reset runs after each test.
    void init() { Clock::setNow(QDateTime(QDate(2024, 6, 12), QTime(9, 0))); }
    void cleanup() { Clock::reset(); }

    void eachHolderIsOneAppWideInstance()
    {
        HolderRegistry registry;
        addAppHolders(registry);
        QVERIFY(registry.get<SavedPostsCubit>());
        // Two lookups of the same holder return the same pointer, so every screen that asks the
        // registry shares one instance.
        QCOMPARE(registry.get<SavedPostsCubit>(), registry.get<SavedPostsCubit>());
        QVERIFY(registry.get<TapCubit>() && registry.get<GueltigeDatumCubit>() && registry.get<ShowZWSaveCubit>());
    }

    void aMissingValueKeepsTheCurrentOne()
    {
        SavedPostsCubit savedPosts(nullptr);
        QList<int> counts;
        savedPosts.listen([&counts](const SavedPostsState &state) { counts << state.count; });
        savedPosts.showPosts(3);
        // Only changes reach the listener: the repeated 3 and the nullopt emit nothing, which
        // leaves exactly {3, 0}.
        savedPosts.showPosts(std::nullopt);
        savedPosts.showPosts(3);
        savedPosts.showPosts(0);
        QCOMPARE(counts, QList<int>({3, 0}));

        TapCubit tap(nullptr);
        // With no date sent yet, the picked date is today as set by init.
        QCOMPARE(tap.date(), QStringLiteral("12.06.2024"));
        tap.sendData(QStringLiteral("01.06.2024"));
        // A nullopt date leaves the earlier pick in place instead of clearing it.
        tap.sendData(std::nullopt);
        QCOMPARE(tap.date(), QStringLiteral("01.06.2024"));
    }

    void theValidityPeriodIsTodayForTheWholeRun()
    {
        GueltigeDatumCubit period(nullptr);
        QCOMPARE(period.von(), QStringLiteral("12.06.2024"));
        QCOMPARE(period.bis(), QStringLiteral("12.06.2024"));
    }

    void theSaveButtonFollowsItsFlag()
    {
        ShowZWSaveCubit button(nullptr);
        // The save button starts hidden until its flag is set.
        QVERIFY(!button.show());
        button.showZWBtn(true);
        QVERIFY(button.show());
    }
};

QTEST_GUILESS_MAIN(TestReadingHolders)
#include "tst_ReadingHolders.moc"
