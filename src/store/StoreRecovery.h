#pragma once

#include "store/LocalStore.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

// Opens the app's store and, when the file is damaged, starts afresh without losing
// anything that can be saved: the damaged file (with its write-ahead log) is kept
// beside it under a dated name, every entry of the named collections that can still
// be read is carried over into a fresh store, and a German notice tells the user
// what happened and where the old file lies. A store that is merely unavailable
// (held by another process, no permission) still throws StoreError.
class StoreRecovery
{
public:
    struct Opened {
        std::unique_ptr<LocalStore> store;
        QString notice; // empty when the store was sound
    };

    static Opened open(const QString &path, const QStringList &collectionsToCarry, const QDateTime &now);

    // Where a damaged store found at `now` is kept.
    static QString keptPath(const QString &path, const QDateTime &now);
};
