#pragma once

#include <QByteArrayView>
#include <QObject>

// Whether a walk of the item tree stops at `object`: the web engine's items below it are
// none of the app's, and come from a library built without type information, which the
// sanitizers' type check cannot follow.
inline bool holdsForeignItems(const QObject *object)
{
    return QByteArrayView(object->metaObject()->className()).startsWith("QQuickWebEngine");
}
