#pragma once

#include "state/HolderRegistry.h"

#include <QQmlEngine>

// The running app's instance of an app-wide holder, handed to QML as a
// singleton that QML must not delete.
template <typename Holder> Holder *appHolderForQml()
{
    Holder *holder = HolderRegistry::current()->get<Holder>();
    QQmlEngine::setObjectOwnership(holder, QQmlEngine::CppOwnership);
    return holder;
}
