#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class LocalStore;
class QueueSender;
class SavedPostsCubit;

// Keeps the count of the user's waiting readings with what the sender makes of them.
// Counting reads the whole queue: a run of many entries is counted a few times a second
// and once more when the sender is idle, not after every entry.
class QueueCountFollower : public QObject
{
    Q_OBJECT
public:
    QueueCountFollower(QueueSender &sender, LocalStore &store, SavedPostsCubit &savedPosts);

private:
    void count();

    LocalStore &m_store;
    QPointer<SavedPostsCubit> m_savedPosts;
    QTimer m_due;
};
