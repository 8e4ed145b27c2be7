#pragma once

#include <QObject>

#include <functional>

class LocalStore;

// Calls `recount` after the cache of the lists or the offline queue changed, once for
// all the changes of one turn of the event loop (a list load writes several times).
class StoreChangeFollower : public QObject
{
    Q_OBJECT
public:
    // Follows nothing without a store (a tool that reads no lists).
    StoreChangeFollower(LocalStore *store, std::function<void()> recount, QObject *parent);

private:
    void schedule();

    std::function<void()> m_recount;
    bool m_scheduled = false;
};
