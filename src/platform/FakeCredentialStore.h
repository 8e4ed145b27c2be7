#pragma once

#include "platform/CredentialStore.h"

#include <QMap>

// For tests: keeps secrets in memory. With `available` false it behaves like a
// device without protected storage: nothing is kept and reading fails.
class FakeCredentialStore : public CredentialStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        ++reads;
        if (!available)
            throw ReadError("No protected storage on this device");
        if (!secrets.contains(key))
            co_return std::nullopt;
        co_return secrets.value(key);
    }

    QCoro::Task<bool> write(QString key, QString value) override
    {
        ++writes;
        if (!available)
            co_return false;
        secrets.insert(key, value);
        co_return true;
    }

    QCoro::Task<bool> remove(QString key) override
    {
        if (!available)
            co_return false;
        secrets.remove(key);
        co_return true;
    }

    QMap<QString, QString> secrets;
    bool available = true;
    int reads = 0;
    int writes = 0;
};
