#pragma once

#include "store/StoreKey.h"

#include <QByteArray>

#include <cstddef>
#include <map>
#include <utility>

// Values decoded from a collection's stored bytes, used again while an entry's bytes stay
// the same: decoding is most of what reading a large collection costs, and between two
// reads an entry rarely changes. Holds at most `kept` values, then starts afresh.
template <typename Value> class DecodedCache
{
public:
    explicit DecodedCache(std::size_t kept) : m_kept(kept) {}

    // The value decoded from exactly these bytes, if it is known.
    const Value *find(const StoreKey &key, const QByteArray &bytes) const
    {
        const auto known = m_values.find(key);
        return known != m_values.end() && known->second.bytes == bytes ? &known->second.value : nullptr;
    }

    const Value &remember(const StoreKey &key, QByteArray bytes, Value value)
    {
        if (m_values.size() >= m_kept)
            m_values.clear();
        return m_values.insert_or_assign(key, Entry{std::move(bytes), std::move(value)}).first->second.value;
    }

    void clear() { m_values.clear(); }

private:
    struct Entry {
        QByteArray bytes;
        Value value;
    };
    std::map<StoreKey, Entry> m_values;
    std::size_t m_kept;
};
