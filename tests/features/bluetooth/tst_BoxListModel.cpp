// The rows of the box's meter lists; Qt's model tester watches the model while it changes.
#include "features/bluetooth/link/ZaehlerBoxListModel.h"
#include "support/ListModelRules.h"

#include <QSignalSpy>
#include <QTest>

namespace {

ZaehlerBoxEntry boxEntry(const QString &nr, const QString &typ)
{
    auto entry = std::make_shared<ZaehlerBoxModel>();
    entry->nr = nr;
    entry->typ = typ;
    entry->wert = 12.5;
    return entry;
}

} // namespace

class TestBoxListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The meters a box reports: a new list, then a saved mark and a note on one row, which
    // change that row only; an empty list at the end.
    void boxRows()
    {
        ZaehlerBoxListModel rows;
        ModelRules rules(&rows);
        rows.setEntries({boxEntry("1001", "HK"), boxEntry("1002", "WW")});
        QCOMPARE(column(rows, "nr"), (QStringList{"1001", "1002"}));
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        rows.setSaved(1, true);
        rows.setHinweis(1, "Küche");
        rows.setSaved(2, true); // no such row: nothing changes
        QCOMPARE(changed.size(), 2);
        QCOMPARE(column(rows, "saved"), (QStringList{"false", "true"}));
        QCOMPARE(column(rows, "hinweis"), (QStringList{"", "Küche"}));
        rows.setEntries({});
        QCOMPARE(rows.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestBoxListModel)
#include "tst_BoxListModel.moc"
