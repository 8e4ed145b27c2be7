#pragma once

// The QML names of the C++ types that lie below the screens. Their libraries know nothing
// of QML's registration; the `Tessaria` module registers them here, in one place, as
// foreign types: an app-wide holder or a type with one instance by one line
// (TESSARIA_QML_APP_HOLDER, TESSARIA_QML_INSTANCE), so that QML and C++ share the one
// instance. Types of views/ and widgets/ register themselves (QML_ELEMENT).

#include "box/ZaehlerBoxListModel.h"
#include "platform/BleCentral.h"
#include "platform/FeatureModules.h"
#include "platform/PlatformFlags.h"
#include "session/SessionState.h"
#include "state/BLEConnectedCubit.h"
#include "state/BLERequestRunningCubit.h"
#include "state/BLERequestedMTUCubit.h"
#include "state/BLEisZaehlerScanningCubit.h"
#include "state/BleLink.h"
#include "state/BoxData.h"
#include "state/BoxRequestSender.h"
#include "state/FileCubit.h"
#include "state/HinweisCubit.h"
#include "state/HolderRegistry.h"
#include "state/LinkFlagCubit.h"
#include "state/SavedPostsCubit.h"
#include "state/StateNotifier.h"
#include "state/ThemeBloc.h"
#include "utilities/AppConsole.h"
#include "utilities/AppTheme.h"
#include "utilities/AppThemes.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"
#include "utilities/PackageInfo.h"
#include "utilities/WindowButtonColors.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlprivate.h> // QML_FOREIGN names its helpers
#include <QtQml/qqmlregistration.h>

// Forwards QML's request for the singleton to the type's own create() (the box link's
// holders, until they register themselves in their module).
template <typename Type> struct SharedSingleton {
    static Type *create(QQmlEngine *engine, QJSEngine *scriptEngine) { return Type::create(engine, scriptEngine); }
};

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

// ---- platform
TESSARIA_QML_INSTANCE(FeatureModules)

struct PlatformFlagsForQml {
    Q_GADGET
    QML_FOREIGN(PlatformFlags)
    QML_NAMED_ELEMENT(Platform)
    QML_SINGLETON
};

// ---- utilities
struct AppConsoleForQml {
    Q_GADGET
    QML_FOREIGN(AppConsole)
    QML_NAMED_ELEMENT(AppConsole)
    QML_SINGLETON
};

TESSARIA_QML_INSTANCE(Globals)
TESSARIA_QML_INSTANCE(Messages)

struct AppThemeForQml {
    Q_GADGET
    QML_FOREIGN(AppThemeChoice)
    QML_NAMED_ELEMENT(AppTheme)
    QML_UNCREATABLE("AppTheme only names the two themes.")
};

namespace AppThemesForQml {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(AppThemes)
QML_NAMED_ELEMENT(AppThemes)
} // namespace AppThemesForQml

struct PackageInfoForQml {
    Q_GADGET
    QML_FOREIGN(PackageInfo)
    QML_VALUE_TYPE(packageInfo)
};

struct WindowButtonColorsForQml {
    Q_GADGET
    QML_FOREIGN(WindowButtonColors)
    QML_VALUE_TYPE(windowButtonColors)
};

// ---- the holders' QObject bases, so that QML's tools know their parent type
struct StateNotifierForQml {
    Q_GADGET
    QML_FOREIGN(StateNotifier)
    QML_ANONYMOUS
};

struct LinkFlagCubitForQml {
    Q_GADGET
    QML_FOREIGN(LinkFlagCubit)
    QML_ANONYMOUS
};

// ---- session and app-wide holders
struct SessionStateForQml {
    Q_GADGET
    QML_FOREIGN(SessionState)
    QML_NAMED_ELEMENT(SessionState)
    QML_SINGLETON
};

TESSARIA_QML_APP_HOLDER(FileCubit)
TESSARIA_QML_APP_HOLDER(SavedPostsCubit)
TESSARIA_QML_APP_HOLDER(ThemeBloc)

// ---- the box link
namespace BleForQml {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(ble)
QML_NAMED_ELEMENT(Ble)
} // namespace BleForQml

struct ZaehlerBoxListModelForQml {
    Q_GADGET
    QML_FOREIGN(ZaehlerBoxListModel)
    QML_NAMED_ELEMENT(ZaehlerBoxListModel)
    QML_UNCREATABLE("Box lists come from the box link")
};

struct BoxRequestSenderForQml {
    Q_GADGET
    QML_FOREIGN(BoxRequestSender)
    QML_NAMED_ELEMENT(BoxRequestSender)
};

struct BLEConnectedCubitForQml : SharedSingleton<BLEConnectedCubit> {
    Q_GADGET
    QML_FOREIGN(BLEConnectedCubit)
    QML_NAMED_ELEMENT(BLEConnectedCubit)
    QML_SINGLETON
};

struct BLERequestRunningCubitForQml : SharedSingleton<BLERequestRunningCubit> {
    Q_GADGET
    QML_FOREIGN(BLERequestRunningCubit)
    QML_NAMED_ELEMENT(BLERequestRunningCubit)
    QML_SINGLETON
};

struct BLERequestedMTUCubitForQml : SharedSingleton<BLERequestedMTUCubit> {
    Q_GADGET
    QML_FOREIGN(BLERequestedMTUCubit)
    QML_NAMED_ELEMENT(BLERequestedMTUCubit)
    QML_SINGLETON
};

struct BLEisZaehlerScanningCubitForQml : SharedSingleton<BLEisZaehlerScanningCubit> {
    Q_GADGET
    QML_FOREIGN(BLEisZaehlerScanningCubit)
    QML_NAMED_ELEMENT(BLEisZaehlerScanningCubit)
    QML_SINGLETON
};

struct BleLinkForQml : SharedSingleton<BleLink> {
    Q_GADGET
    QML_FOREIGN(BleLink)
    QML_NAMED_ELEMENT(BleLink)
    QML_SINGLETON
};

struct BoxDataForQml : SharedSingleton<BoxData> {
    Q_GADGET
    QML_FOREIGN(BoxData)
    QML_NAMED_ELEMENT(BoxData)
    QML_SINGLETON
};

struct HinweisCubitForQml : SharedSingleton<HinweisCubit> {
    Q_GADGET
    QML_FOREIGN(HinweisCubit)
    QML_NAMED_ELEMENT(HinweisCubit)
    QML_SINGLETON
};
