#include "store/StoreRecovery.h"

#include "store/SqliteStatement.h"
#include "store/StoreDamaged.h"
#include "store/ValueReader.h"
#include "utilities/Console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <map>

namespace {

using Salvage = std::map<StoreKey, QVariant>;

// Reads the collection's rows in one key order until the first unreadable page.
void scan(sqlite3 *db, const QString &collection, const char *sql, Salvage &found)
{
    try {
        SqliteStatement rows(db, sql);
        rows.bind(1, collection);
        while (rows.next()) {
            const StoreKey key = rows.columnIsInteger(0) ? StoreKey(rows.columnInteger(0)) : StoreKey(rows.columnText(0));
            const QByteArray bytes = rows.columnBlob(1);
            try {
                LayoutRegistry noLayouts;
                QVariant value = ValueReader(bytes, noLayouts).readVariant();
                if (value.isValid())
                    found.emplace(key, std::move(value));
            } catch (const StoreError &) {
                // A damaged value stays behind in the kept file.
            }
        }
        rows.reset();
    } catch (const StoreError &) {
        // The scan from the other end picks up what lies behind the damage.
    }
}

// Every entry of the collection that can still be read from the damaged file,
// scanned from both ends so that one broken page loses only what it holds.
Salvage salvage(const QString &path, const QString &collection)
{
    Salvage found;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        scan(db, collection, "SELECT key, value FROM entries WHERE collection = ?1 ORDER BY key ASC", found);
        scan(db, collection, "SELECT key, value FROM entries WHERE collection = ?1 ORDER BY key DESC", found);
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
    const QString carriedText = count == 0 ? QStringLiteral("Es konnten keine offline gespeicherten Werte übernommen werden.")
        : count == 1                       ? QStringLiteral("1 offline gespeicherter Wert wurde übernommen.")
                                           : QStringLiteral("%1 offline gespeicherte Werte wurden übernommen.").arg(count);
    return {std::move(fresh),
            QStringLiteral("Der lokale Speicher war beschädigt und wurde neu angelegt. %1 Die alte Datei liegt unter %2.")
                .arg(carriedText, QDir::toNativeSeparators(kept))};
}
