/*
 * Checks the state holders of the box link on their own, each built with no parent. The four flag
 * holders share one behaviour: every update reaches their listeners and stateChanged, even when
 * the value does not change. The montage-list holder instead compares the list it is given with
 * the one it holds, entry by entry and by pointer. It notifies only when the two differ. copyWith
 * on the montage state keeps its list when given none.
 */
#include "features/bluetooth/holders/BLEConnectedCubit.h"
#include "features/bluetooth/holders/BLERequestRunningCubit.h"
#include "features/bluetooth/holders/BLERequestedMTUCubit.h"
#include "features/bluetooth/holders/BLEisZaehlerScanningCubit.h"
#include "features/bluetooth/holders/HinweisCubit.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

ZaehlerBoxEntry entry(const QString &nr)
{
    // Each call makes a new shared model, so no two entries are ever the same pointer, even with
    // the same nr.
    auto model = std::make_shared<ZaehlerBoxModel>();
    model->nr = nr;
    return model;
}

} // namespace

// The state holders of the box link and when they tell their listeners.
class TestLinkHolders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startValues()
    {
        QCOMPARE(BLEConnectedCubit(nullptr).isConnected(), false);
        QCOMPARE(BLERequestedMTUCubit(nullptr).mtuRequested(), false);
        QCOMPARE(BLERequestRunningCubit(nullptr).requestRunning(), false);
        // Of all the holders, only the scanning flag starts as true.
        QCOMPARE(BLEisZaehlerScanningCubit(nullptr).isScanning(), true);
        QVERIFY(HinweisCubit(nullptr).montageList().isEmpty());
    }

    void flagsNotifyEveryUpdate_data()
    {
        QTest::addColumn<QList<bool>>("updates");
        QTest::addColumn<QList<bool>>("heard");
        // Repeats are not filtered, and neither is the start value.
        QTest::newRow("true twice is heard twice") << QList<bool>{true, true} << QList<bool>{true, true};
        QTest::newRow("the start value again is heard") << QList<bool>{false} << QList<bool>{false};
        QTest::newRow("a change and back") << QList<bool>{true, false, false} << QList<bool>{true, false, false};
    }

    void flagsNotifyEveryUpdate()
    {
        QFETCH(QList<bool>, updates);
        QFETCH(QList<bool>, heard);
        BLEConnectedCubit connected(nullptr);
        BLERequestedMTUCubit mtu(nullptr);
        BLERequestRunningCubit running(nullptr);
        BLEisZaehlerScanningCubit scanning(nullptr);
        // One record per holder, in the order connected, MTU, running, scanning.
        QList<bool> got[4];
        connected.listen([&got](const LinkFlagState &s) { got[0] << s.value; });
        mtu.listen([&got](const LinkFlagState &s) { got[1] << s.value; });
        running.listen([&got](const LinkFlagState &s) { got[2] << s.value; });
        scanning.listen([&got](const LinkFlagState &s) { got[3] << s.value; });
        // stateChanged must fire exactly as often as the listeners are called; this is checked on
        // one holder.
        QSignalSpy connectedSignals(&connected, &StateNotifier::stateChanged);
        for (const bool value : updates) {
            connected.updateBLEConnection(value);
            mtu.updateMTU(value);
            running.updateRequestRunning(value);
            scanning.updateScanning(value);
        }
        for (const QList<bool> &values : got)
            QCOMPARE(values, heard);
        QCOMPARE(connectedSignals.size(), heard.size());
        // The value held is the last update.
        QCOMPARE(connected.isConnected(), updates.last());
    }

    void montageListComparesEntries_data()
    {
        QTest::addColumn<QString>("change"); // what is handed after the list [A, B]
        QTest::addColumn<bool>("heard");
        QTest::newRow("the same list again") << "same" << false;
        QTest::newRow("the same list after an entry changed inside") << "edited" << false;
        QTest::newRow("a new list of the same entries") << "copy" << false;
        QTest::newRow("the same entries in another order") << "reversed" << true;
        QTest::newRow("an entry appended") << "appended" << true;
        QTest::newRow("an equal but other entry") << "lookalike" << true;
        QTest::newRow("an empty list") << "empty" << true;
    }

    void montageListComparesEntries()
    {
        QFETCH(QString, change);
        QFETCH(bool, heard);
        HinweisCubit cubit(nullptr);
        ZaehlerBoxList list{entry("A"), entry("B")};
        // The first update sets [A, B]; the spy starts after it, so only the second update is
        // counted.
        cubit.updateMontageList(list);
        QSignalSpy spy(&cubit, &StateNotifier::stateChanged);
        // next starts as a copy of list that shares its pointers.
        ZaehlerBoxList next = list;
        if (change == QLatin1StringView("edited"))
            list.first()->hinweis = QStringLiteral("Flur");
        else if (change == QLatin1StringView("copy"))
            next = ZaehlerBoxList(list.begin(), list.end());
        else if (change == QLatin1StringView("reversed"))
            next = {list[1], list[0]};
        else if (change == QLatin1StringView("appended"))
            next.append(entry("C"));
        else if (change == QLatin1StringView("lookalike"))
            next[0] = std::make_shared<ZaehlerBoxModel>(*list[0]);
        else if (change == QLatin1StringView("empty"))
            next.clear();
        cubit.updateMontageList(next);
        QCOMPARE(spy.size(), heard ? 1 : 0);
    }

    void copyWithKeepsListWhenGivenNone()
    {
        const HinweisState state{{entry("A")}};
        // Given nullopt, the state comes back unchanged; an empty list is a real value and
        // replaces the one held.
        QCOMPARE(state.copyWith(std::nullopt), state);
        QVERIFY(state.copyWith(ZaehlerBoxList{}).montageList.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLinkHolders)
#include "tst_LinkHolders.moc"
