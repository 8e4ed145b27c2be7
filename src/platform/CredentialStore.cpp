/*
 * Picks the credential store in use: the one set through setCurrent, or else a keychain store made
 * on first use.
 */
#include "platform/CredentialStore.h"

#include "platform/KeychainCredentialStore.h"

namespace {
CredentialStore *chosen = nullptr;
}

CredentialStore &CredentialStore::current()
{
    static KeychainCredentialStore keychain;
    return chosen ? *chosen : keychain;
}

void CredentialStore::setCurrent(CredentialStore *store)
{
    chosen = store;
}
