#include "store/StoreRecovery.h"

#include "store/SqliteStatement.h"
#include "store/StoreDamaged.h"
#include "store/ValueReader.h"
#include "utilities/Console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <map>

namespace {

using Salvage = std::map<StoreKey, QVariant>;

// Reads the collection's rows with integer keys from `from` on, in key order, until the end
// or the first unreadable page. Answers whether the first step already failed and, in
// `next`, the key after the last one read.
bool scanFrom(sqlite3 *db, const QString &collection, qint64 from, qint64 &next, Salvage &found, bool &reachedEnd)
{
    next = from;
    reachedEnd = false;
    bool readAny = false;
    try {
        SqliteStatement rows(db, "SELECT key, value FROM entries WHERE collection = ?1 AND key >= ?2 ORDER BY key");
        rows.bind(1, collection);
        rows.bind(2, from);
        while (rows.next()) {
            readAny = true;
            if (!rows.columnIsInteger(0))
                continue; // text keys sort after every integer key
            const qint64 key = rows.columnInteger(0);
            next = key + 1;
            try {
                LayoutRegistry noLayouts;
                QVariant value = ValueReader(rows.columnBlob(1), noLayouts).readVariant();
                if (value.isValid())
                    found.emplace(StoreKey(key), std::move(value));
            } catch (const StoreError &) {
                // A damaged value stays behind in the kept file.
            }
        }
        rows.reset();
        reachedEnd = true;
    } catch (const StoreError &) {
    }
    return !readAny && !reachedEnd;
}

// Every entry of the collection that can still be read from the damaged file. A broken
// page loses only the entries it holds: the scan seeks past it (first by doubling steps,
// then by halving them back) to the smallest key from which reading works again.
Salvage salvage(const QString &path, const QString &collection)
{
    Salvage found;
    // A copy is read, with its write-ahead log: SQLite needs to write beside a WAL database
    // even to read it, and the kept file stays exactly as it was found.
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("salvage.db"));
    if (!scratch.isValid() || !QFile::copy(path, copy))
        return found;
    if (QFileInfo::exists(path + QStringLiteral("-wal")))
        QFile::copy(path + QStringLiteral("-wal"), copy + QStringLiteral("-wal"));
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(copy.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        qint64 from = 0; // automatic keys start at 0
        for (int broken = 0; broken < 64; ++broken) {
            qint64 next = from;
            bool reachedEnd = false;
            scanFrom(db, collection, from, next, found, reachedEnd);
            if (reachedEnd)
                break;
            // Reading fails at `next`: find the smallest start beyond it that reads.
            qint64 failing = next;
            qint64 step = 1;
            qint64 working = -1;
            while (working < 0 && step < (qint64(1) << 48)) {
                qint64 probe = 0;
                bool end = false;
                Salvage ignored;
                if (!scanFrom(db, collection, failing + step, probe, ignored, end) || end)
                    working = failing + step;
                else
                    step *= 2;
            }
            if (working < 0)
                break;
            qint64 low = failing; // reading from here fails
            while (working - low > 1) {
                const qint64 middle = low + (working - low) / 2;
                qint64 probe = 0;
                bool end = false;
                Salvage ignored;
                if (scanFrom(db, collection, middle, probe, ignored, end) && !end)
                    low = middle;
                else
                    working = middle;
            }
            from = working;
        }
    }
    sqlite3_close_v2(db);
    return found;
}

// Moves the file and its companions aside; nothing is deleted.
void moveAside(const QString &path, const QString &kept)
{
    if (!QFile::rename(path, kept))
        throw StoreError(QStringLiteral("Cannot keep the damaged local store \"%1\" as \"%2\"").arg(path, kept));
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(path + suffix))
            QFile::rename(path + suffix, kept + suffix);
    }
}

} // namespace

QString StoreRecovery::keptPath(const QString &path, const QDateTime &now)
{
    const QString base = path + QStringLiteral(".beschaedigt-") + now.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString candidate = base;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = base + QStringLiteral("-%1").arg(n);
    return candidate;
}

StoreRecovery::Opened StoreRecovery::open(const QString &path, const QStringList &collectionsToCarry,
                                          const QDateTime &now)
{
    try {
        return {LocalStore::open(path), {}};
    } catch (const StoreDamaged &error) {
        console::print(QString::fromUtf8(error.what()));
    }

    const QString kept = keptPath(path, now);
    moveAside(path, kept);
    std::map<QString, Salvage> carried;
    for (const QString &collection : collectionsToCarry)
        carried[collection] = salvage(kept, collection);

    std::unique_ptr<LocalStore> fresh = LocalStore::open(path);
    qsizetype count = 0;
    fresh->transaction([&] {
        for (const auto &[collection, entries] : carried) {
            StoreCollection &target = fresh->collection(collection);
            for (const auto &[key, value] : entries)
                target.put(key, value);
            count += qsizetype(entries.size());
        }
    });
    console::print(QStringLiteral("The damaged local store was kept as \"%1\"; %2 queued entries were carried over.")
                       .arg(kept)
                       .arg(count));
    const QString carriedText =
        count == 0   ? QStringLiteral("Es konnten keine offline gespeicherten Werte übernommen werden.")
        : count == 1 ? QStringLiteral("1 offline gespeicherter Wert wurde übernommen.")
                     : QStringLiteral("%1 offline gespeicherte Werte wurden übernommen.").arg(count);
    return {
        std::move(fresh),
        QStringLiteral("Der lokale Speicher war beschädigt und wurde neu angelegt. %1 Die alte Datei liegt unter %2.")
            .arg(carriedText, QDir::toNativeSeparators(kept))};
}
