/*
 * Keeps the test faults that are switched on, per endpoint path, and hands out the one for each
 * request while counting down its uses. take prefers the endpoint's own fault over the one stored
 * under the empty path. withWrongType rewrites one field of an answer, found by a dotted path, to
 * a value of another JSON type.
 */
#include "FaultSwitches.h"

#include <QJsonArray>

namespace {
// A value of another JSON type than the given one.
QJsonValue otherType(const QJsonValue &value)
{
    // For example, a string becomes 12, true becomes "true" and the number 3.5 becomes "3.5".
    switch (value.type()) {
    case QJsonValue::String:
        return 12;
    case QJsonValue::Double:
        return QString::number(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QJsonObject();
    case QJsonValue::Object:
        return QJsonArray();
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QJsonArray();
    }
    return QJsonValue::Null;
}

// Replaces the value at the dotted path ("LS.0.Nr"); list elements are named by their index.
QJsonValue replaced(const QJsonValue &container, QStringList path, const QJsonValue &value)
{
    const QString step = path.takeFirst();
    if (container.isArray()) {
        QJsonArray array = container.toArray();
        bool isIndex = false;
        const int index = step.toInt(&isIndex);
        // An index that is not a number or lies out of range leaves the list unchanged, so a path
        // to a missing element changes nothing.
        if (!isIndex || index < 0 || index >= array.size())
            return container;
        const QJsonValue old = array.at(index);
        array[index] = path.isEmpty() ? (value.isUndefined() ? otherType(old) : value) : replaced(old, path, value);
        return array;
    }
    // Any value that is not a list is treated as an object. A missing key is added, and with no
    // value given it gets an empty list, because undefined maps to one.
    QJsonObject object = container.toObject();
    const QJsonValue old = object.value(step);
    object.insert(step, path.isEmpty() ? (value.isUndefined() ? otherType(old) : value) : replaced(old, path, value));
    return object;
}
} // namespace

void FaultSwitches::set(const Fault &fault, const QString &endpointPath)
{
    m_faults.insert(endpointPath, fault);
}

void FaultSwitches::clear()
{
    m_faults.clear();
}

std::optional<Fault> FaultSwitches::take(const QString &endpointPath)
{
    auto it = m_faults.find(endpointPath);
    if (it == m_faults.end())
        it = m_faults.find(QString());
    if (it == m_faults.end())
        return std::nullopt;
    const Fault fault = *it;
    // A count of -1 never runs down. With times 2, the first take leaves 1 and the second removes
    // the fault. The copy returned still carries the count from before the take, and a fault
    // stored for every endpoint counts down too.
    if (it->times > 0 && --it->times == 0)
        m_faults.erase(it);
    return fault;
}

QJsonObject FaultSwitches::withWrongType(const QJsonObject &answer, const QString &field, const QJsonValue &value)
{
    // "LS.0.Nr" becomes the steps "LS", "0" and "Nr", walked from the top of the answer.
    return replaced(answer, field.split(u'.'), value).toObject();
}
