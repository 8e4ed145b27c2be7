#pragma once

class HolderRegistry;

// Adds every app-wide state holder type to the registry; each is made at its first look-up.
void addAppHolders(HolderRegistry &registry);
