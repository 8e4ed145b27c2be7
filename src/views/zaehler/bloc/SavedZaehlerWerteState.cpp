#include "views/zaehler/bloc/SavedZaehlerWerteState.h"

#include "state/HolderRegistry.h"
#include "store/LocalStore.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"
#include "views/zaehler/bloc/OfflineQueueResend.h"
#include "state/SavedPostsCubit.h"

SavedZaehlerWerteState::SavedZaehlerWerteState(QObject *parent) : SavedZaehlerWerteState(ServiceContext::app(), parent) { }

SavedZaehlerWerteState::SavedZaehlerWerteState(ServiceContext context, QObject *parent)
    : QObject(parent), m_context(context)
{
    HolderRegistry *registry = HolderRegistry::current();
    if (registry && m_context.store)
        registry->get<SavedPostsCubit>()->showPosts(
            int(m_context.store->collection(globals::offlineQueueCollection).count()));
}

void SavedZaehlerWerteState::logCount(int count)
{
    console::print(QStringLiteral("Saved offline Posts: ") + QString::number(count));
}

void SavedZaehlerWerteState::submit()
{
    resendOfflineQueue(m_context);
}
