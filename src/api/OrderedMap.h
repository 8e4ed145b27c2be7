#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <variant>

// A JSON object whose keys keep the order in which they were inserted, also in
// nested maps. The reading service is sent bodies with their keys in a fixed
// order, which QJsonObject (sorted keys) cannot give.
class OrderedMap
{
public:
    using Nested = std::shared_ptr<const OrderedMap>;
    using Value = std::variant<std::nullptr_t, bool, qint64, double, QString, Nested>;

    struct Entry {
        QString key;
        Value value;
    };

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries);

    // Appends the key, or replaces its value where it stands.
    void insert(const QString &key, Value value);
    bool contains(const QString &key) const;
    // The value under key; null when absent.
    Value value(const QString &key) const;
    const QList<Entry> &entries() const { return m_entries; }
    qsizetype size() const { return m_entries.size(); }

    // Compact JSON, keys in their order.
    QByteArray toJson() const;
    // The same object with its keys in QJsonObject's own order.
    QJsonObject toJsonObject() const;

    bool operator==(const OrderedMap &other) const;

    // A text as a value: a null QString becomes JSON null.
    static Value text(const QString &text);
    static Value map(OrderedMap map);

private:
    QList<Entry> m_entries;
};
