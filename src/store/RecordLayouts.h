#pragma once

class LocalStore;
class LayoutRegistry;

// Registers the layouts of the cached record types and of the day's log entries under
// their fixed type ids.
void registerRecordLayouts(LocalStore &store);
// The same layouts in a registry of their own, for reading values without a store.
void registerRecordLayouts(LayoutRegistry &registry);
