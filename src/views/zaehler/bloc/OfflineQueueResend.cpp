#include "views/zaehler/bloc/OfflineQueueResend.h"

#include "api/Repository.h"
#include "state/HolderRegistry.h"
#include "utilities/Console.h"
#include "state/SavedPostsCubit.h"

#include <QPointer>

QCoro::Task<> resendOfflineQueue(ServiceContext context)
{
    if (!context.network || !context.probe || !context.store)
        co_return;
    HolderRegistry *registry = HolderRegistry::current();
    SavedPostsCubit *savedPosts = registry ? registry->get<SavedPostsCubit>() : nullptr;
    try {
        Repository repository(context);
        // A named local, not a temporary in the co_await: GCC 12 destroys such
        // temporaries twice, which here released the cubit's guard twice.
        const QueueCountReport reportLeft = [posts = QPointer<SavedPostsCubit>(savedPosts)](int left) {
            if (posts)
                posts->showPosts(left);
        };
        co_await repository.checkForConnectionAndTrySubmit(reportLeft);
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Exception checkForConnectionAndTrySubmit: ") + QString::fromUtf8(error.what()));
    }
}
