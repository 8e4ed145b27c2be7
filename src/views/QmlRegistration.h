#pragma once

// The QML names of the C++ types that lie below the screens, and of the app-wide holders.
// Their files know nothing of QML's registration; the `Tessaria` module registers them
// here, in one place, as foreign types: an app-wide holder or a type with one instance by
// one line (TESSARIA_QML_APP_HOLDER, TESSARIA_QML_INSTANCE), so that QML and C++ share the
// one instance. The other types of views/ and widgets/ register themselves (QML_ELEMENT).

#include "platform/FeatureModules.h"
#include "platform/PlatformFlags.h"
#include "session/SessionState.h"
#include "state/FileCubit.h"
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
#include "views/QmlForeign.h"
#include "views/zaehler/bloc/GueltigeDatumCubit.h"
#include "views/zaehler/bloc/ShowZWSaveCubit.h"
#include "views/zaehler/bloc/TapCubit.h"
#include "views/zaehler/bloc/ZWDialogCubit.h"
#include "views/zaehler/bloc/ZWUebernahmeCubit.h"

#include <QObject>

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

// ---- the reading screen's holders that live for the whole run
TESSARIA_QML_APP_HOLDER(GueltigeDatumCubit)
TESSARIA_QML_APP_HOLDER(ShowZWSaveCubit)
TESSARIA_QML_APP_HOLDER(TapCubit)
TESSARIA_QML_APP_HOLDER(ZWDialogCubit)
TESSARIA_QML_APP_HOLDER(ZWUebernahmeCubit)
