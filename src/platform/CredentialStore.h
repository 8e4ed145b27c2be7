#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

// The platform's protected storage for secrets (keychain, secret service).
// Secrets never go anywhere else: where no protected storage exists, nothing
// is kept.
class CredentialStore
{
public:
    // Reading failed (no protected storage, access refused, ...); the text
    // names the reason, never the secret.
    class ReadError : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    virtual ~CredentialStore() = default;

    // The secret kept under `key`; nothing when there is none. Throws ReadError.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // False when the secret could not be kept (the reason is printed).
    virtual QCoro::Task<bool> write(QString key, QString value) = 0;
    // False when an existing secret could not be removed; an absent one counts as removed.
    virtual QCoro::Task<bool> remove(QString key) = 0;

    // The store in use: the platform's keychain unless another has been set.
    static CredentialStore &current();
    // Replaces the store in use (nullptr restores the keychain); it must outlive its use.
    static void setCurrent(CredentialStore *store);
};
