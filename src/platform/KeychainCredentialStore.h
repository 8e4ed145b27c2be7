#pragma once

#include "platform/CredentialStore.h"

#include <QString>

#include <chrono>

namespace QKeychain {
class Job;
}

// Secrets in the platform's keychain through QtKeychain: the Keychain on
// Apple systems, the Credential Manager on Windows, the Keystore on Android,
// the Secret Service (or KWallet) on Linux. Never falls back to a plain file.
class KeychainCredentialStore : public CredentialStore
{
public:
    // `service` groups the app's entries in the keychain.
    explicit KeychainCredentialStore(QString service = QStringLiteral("Tessaria"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

    // How long a keychain may take to answer (it may be waiting for the user to unlock it).
    static constexpr std::chrono::seconds answerTimeout{60};

private:
    // Runs the job and waits for its end; false when it never ended in time.
    static QCoro::Task<bool> run(QKeychain::Job *job);

    QString m_service;
};
