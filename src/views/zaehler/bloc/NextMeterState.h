#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The reading screen's way on to the next meter of its list not yet read, by the cached
// reading states and the offline queue as they are at the moment of asking.
class NextMeterState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The meters of the screen, as maps of their field names, in page order.
    Q_PROPERTY(QVariantList meters MEMBER m_meters NOTIFY metersChanged)
    // The property's own meters rather than an apartment's.
    Q_PROPERTY(bool propertyMeters MEMBER m_propertyMeters NOTIFY metersChanged)

public:
    explicit NextMeterState(QObject *parent = nullptr) : QObject(parent) {}

    // The position of the next meter after `from` not yet read, going round to the first
    // one; -1 when every other meter is read.
    Q_INVOKABLE int nextUnread(int from) const;
    // Whether the reader has chosen to move on by itself after each save (setting "autoNextMeter").
    Q_INVOKABLE static bool movesOnByItself();
    // Tells the reader that every meter of the list is read.
    Q_INVOKABLE void reportAllRead() const;

Q_SIGNALS:
    void metersChanged();

private:
    QVariantList m_meters;
    bool m_propertyMeters = false;
};
