/*
 * Runs one resend of the offline queue through the repository and reports the count left to
 * SavedPostsCubit, when the registry has one.
 */
#include "views/zaehler/bloc/OfflineQueueResend.h"

#include "state/HolderRegistry.h"
#include "state/SavedPostsCubit.h"
#include "utilities/Console.h"

#include <QPointer>

QCoro::Task<QueueRunResult> resendOfflineQueue(ServiceContext context, QueueRunMode mode)
{
    // A missing network, probe or store gives a default QueueRunResult without any attempt.
    if (!context.network || !context.probe || !context.store)
        co_return QueueRunResult{};
    HolderRegistry *registry = HolderRegistry::current();
    SavedPostsCubit *savedPosts = registry ? registry->get<SavedPostsCubit>() : nullptr;
    try {
        Repository repository(context);
        // A named local, not a temporary in the co_await: GCC 12 destroys such
        // temporaries twice, which here released the cubit's guard twice.
        const QueueCountReport reportLeft = [posts = QPointer<SavedPostsCubit>(savedPosts)](int left) {
            // The cubit is held through a QPointer, so a count reported after it is destroyed is
            // dropped.
            if (posts)
                posts->showPosts(left);
        };
        const QueueRunResult result = co_await repository.checkForConnectionAndTrySubmit(reportLeft, mode);
        co_return result;
    } catch (const std::exception &error) {
        // An exception is logged and ends in the default result, as with no service access.
        console::print(QStringLiteral("Exception checkForConnectionAndTrySubmit: ") + QString::fromUtf8(error.what()));
    }
    co_return QueueRunResult{};
}
