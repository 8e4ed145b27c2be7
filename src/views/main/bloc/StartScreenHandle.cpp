/*
 * Gives QML one app-wide handle on the current StartScreenState. Each StartScreenState sets itself
 * here when it is constructed and clears itself on destruction.
 */
#include "views/main/bloc/StartScreenHandle.h"

#include "views/main/bloc/StartScreenState.h"

#include <QQmlEngine>

StartScreenHandle &StartScreenHandle::instance()
{
    // The handle is created on first use, has no parent and is never deleted.
    static StartScreenHandle *handle = new StartScreenHandle(nullptr);
    return *handle;
}

StartScreenHandle *StartScreenHandle::create(QQmlEngine *, QJSEngine *)
{
    // C++ ownership keeps the QML engine from deleting the shared instance.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void StartScreenHandle::setState(StartScreenState *state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}
