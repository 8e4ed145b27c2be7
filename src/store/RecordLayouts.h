#pragma once

class LocalStore;
class LayoutRegistry;

// Registers the layouts of the nine cached record types under their fixed type ids.
void registerRecordLayouts(LocalStore &store);
// The same layouts in a registry of their own, for reading values without a store.
void registerRecordLayouts(LayoutRegistry &registry);
