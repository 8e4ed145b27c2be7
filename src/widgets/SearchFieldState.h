#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the property search field keeps outside itself: the search text in the
// settings store, where it outlives the field, and the check of a short text.
class SearchFieldState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Tells the user to type at least three characters when the text has one or two.
    Q_INVOKABLE static void validateSearchField(const QString &text);
    // Stores the search text under the key; answers whether it reached the store.
    Q_INVOKABLE static bool storeSearchText(const QString &key, const QString &text);
};
