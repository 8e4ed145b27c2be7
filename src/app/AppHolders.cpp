/*
 * Registers each app-wide state holder type with the registry. Each gets a factory that builds it
 * with a null parent and returns it in a unique_ptr, and the registry decides when the factories
 * run.
 */
#include "app/AppHolders.h"

#include "state/FileCubit.h"
#include "state/HolderRegistry.h"
#include "state/SavedPostsCubit.h"
#include "state/ThemeBloc.h"
#include "views/liegenschaften/bloc/GetLSBloc.h"
#include "views/main/bloc/GetAccountBloc.h"
#include "views/wohnungen/bloc/GetWohnungBloc.h"
#include "views/zaehler/bloc/GetZaehlerBloc.h"
#include "views/zaehler/bloc/GueltigeDatumCubit.h"
#include "views/zaehler/bloc/ShowZWSaveCubit.h"
#include "views/zaehler/bloc/TapCubit.h"
#include "views/zaehler/bloc/ZWDialogCubit.h"
#include "views/zaehler/bloc/ZWUebernahmeCubit.h"

namespace {
template <typename Holder> void addHolder(HolderRegistry &registry)
{
    // The lambda captures nothing, so one template serves every holder whose constructor takes a
    // parent pointer.
    registry.add<Holder>([] { return std::make_unique<Holder>(nullptr); });
}
} // namespace

void addAppHolders(HolderRegistry &registry)
{
    // Each holder type joins here together with the code that builds it.
    addHolder<ThemeBloc>(registry);
    addHolder<GetAccountBloc>(registry);
    addHolder<GetLSBloc>(registry);
    addHolder<GetWohnungBloc>(registry);
    addHolder<GetZaehlerBloc>(registry);
    addHolder<TapCubit>(registry);
    addHolder<GueltigeDatumCubit>(registry);
    addHolder<SavedPostsCubit>(registry);
    addHolder<ShowZWSaveCubit>(registry);
    addHolder<ZWDialogCubit>(registry);
    addHolder<ZWUebernahmeCubit>(registry);
    addHolder<FileCubit>(registry);
}
