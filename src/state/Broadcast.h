#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <optional>
#include <utility>

// A stream of values to any number of listeners. Without replay, a listener
// gets only what is added after it started listening.
// A listener may be tied to a context object; it is dropped when that object dies.
template <typename T> class Broadcast
{
public:
    using Listener = std::function<void(const T &)>;

    int listen(Listener listener, QObject *context = nullptr)
    {
        m_listeners.emplace(++m_lastId, Entry{QPointer<QObject>(context), context != nullptr, std::move(listener)});
        return m_lastId;
    }
    void unlisten(int handle) { m_listeners.erase(handle); }

    void add(const T &value)
    {
        const auto listeners = m_listeners; // a listener may (un)listen while called
        for (const auto &[id, entry] : listeners) {
            if (entry.hasContext && !entry.context) {
                m_listeners.erase(id);
                continue;
            }
            entry.listener(value);
        }
    }

private:
    struct Entry {
        QPointer<QObject> context;
        bool hasContext;
        Listener listener;
    };
    std::map<int, Entry> m_listeners;
    int m_lastId = 0;
};

// A broadcast that keeps its latest value and hands it to every new listener first.
template <typename T> class ReplayBroadcast
{
public:
    using Listener = typename Broadcast<T>::Listener;

    int listen(Listener listener, QObject *context = nullptr)
    {
        if (m_latest)
            listener(*m_latest);
        return m_stream.listen(std::move(listener), context);
    }
    void unlisten(int handle) { m_stream.unlisten(handle); }

    void add(const T &value)
    {
        m_latest = value;
        m_stream.add(value);
    }

    const std::optional<T> &latest() const { return m_latest; }

private:
    Broadcast<T> m_stream;
    std::optional<T> m_latest;
};
