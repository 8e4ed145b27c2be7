#include "app/AppHolders.h"

#include "app/HolderRegistry.h"
#include "app/ThemeBloc.h"

void addAppHolders(HolderRegistry &registry)
{
    // Each holder type joins here together with the code that builds it.
    registry.add<ThemeBloc>([] { return std::make_unique<ThemeBloc>(); });
}
