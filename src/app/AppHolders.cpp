#include "app/AppHolders.h"

#include "app/HolderRegistry.h"

void addAppHolders(HolderRegistry &registry)
{
    // Each holder type joins here together with the code that builds it.
    (void)registry;
}
