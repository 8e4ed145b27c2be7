#include "views/zaehler/bloc/SavedZaehlerWerteState.h"

#include "api/Repository.h"
#include "app/HolderRegistry.h"
#include "store/LocalStore.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"
#include "views/zaehler/bloc/SavedPostsCubit.h"

#include <QPointer>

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
    runSubmit();
}

QCoro::Task<> SavedZaehlerWerteState::runSubmit()
{
    HolderRegistry *registry = HolderRegistry::current();
    if (!m_context.network || !registry)
        co_return;
    QPointer<SavedPostsCubit> savedPosts = registry->get<SavedPostsCubit>();
    Repository repository(m_context);
    co_await repository.checkForConnectionAndTrySubmit(savedPosts);
}
