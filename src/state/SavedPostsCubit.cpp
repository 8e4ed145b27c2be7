/*
 * Holds the waiting-readings count that the queue follower and QML report.
 */
#include "state/SavedPostsCubit.h"

SavedPostsCubit::SavedPostsCubit(QObject *parent) : StateNotifier(parent), StateHolder(this, SavedPostsState{})
{
}

void SavedPostsCubit::showPosts(std::optional<int> count)
{
    // A missing count changes nothing, and an unchanged count emits nothing.
    if (count)
        emitState({*count});
}
