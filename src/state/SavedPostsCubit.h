#pragma once

#include "state/StateHolder.h"

#include <optional>

struct SavedPostsState {
    int count = 0;
    bool operator==(const SavedPostsState &) const = default;
};

// How many readings wait in the offline queue. Lives for the whole run; the
// service client reports the count after each re-send of the queue.
class SavedPostsCubit : public StateNotifier, public Cubit<SavedPostsState>
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
public:
    // No default argument: QML would then make a second instance instead of taking the registry's.
    explicit SavedPostsCubit(QObject *parent);

    int count() const { return state().count; }
    // A missing count keeps the current one.
    void showPosts(std::optional<int> count);
    Q_INVOKABLE void showCount(int count) { showPosts(count); }
};
