#include "state/SavedPostsCubit.h"

#include "state/AppHolderForQml.h"

SavedPostsCubit::SavedPostsCubit(QObject *parent) : StateNotifier(parent), StateHolder(this, SavedPostsState{})
{
}

SavedPostsCubit *SavedPostsCubit::create(QQmlEngine *, QJSEngine *)
{
    return appHolderForQml<SavedPostsCubit>();
}

void SavedPostsCubit::showPosts(std::optional<int> count)
{
    if (count)
        emitState({*count});
}
