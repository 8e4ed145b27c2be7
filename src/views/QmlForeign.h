#pragma once

// One-line QML registrations of C++ types that know nothing of QML: an app-wide holder or a
// type with one instance, registered as a foreign singleton whose instance QML shares with
// C++. Used by the core's registrations (views/QmlRegistration.h) and by the feature modules'.

#include "state/HolderRegistry.h"

#include <QQmlEngine>
#include <QtQml/qqmlprivate.h> // QML_FOREIGN names its helpers
#include <QtQml/qqmlregistration.h>

// The one instance, for QML, which must not delete it.
template <typename Type> Type *sharedWithQml(Type *instance)
{
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}

// `Type` as the QML singleton of its name, whose instance is `instance`.
#define TESSARIA_QML_SINGLETON(Type, instance)                                                                         \
    struct Type##ForQml {                                                                                              \
        Q_GADGET                                                                                                       \
        QML_FOREIGN(Type)                                                                                              \
        QML_NAMED_ELEMENT(Type)                                                                                        \
        QML_SINGLETON                                                                                                  \
    public:                                                                                                            \
        static Type *create(QQmlEngine *, QJSEngine *) { return sharedWithQml(instance); }                             \
    };

// The app-wide holder `Type` (HolderRegistry): the running app's instance.
#define TESSARIA_QML_APP_HOLDER(Type) TESSARIA_QML_SINGLETON(Type, HolderRegistry::current()->get<Type>())

// The type with one instance for the whole run (`Type::instance()`).
#define TESSARIA_QML_INSTANCE(Type) TESSARIA_QML_SINGLETON(Type, &Type::instance())
