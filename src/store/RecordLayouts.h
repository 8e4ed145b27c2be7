#pragma once

class LocalStore;

// Registers the layouts of the nine cached record types under their fixed type ids.
void registerRecordLayouts(LocalStore &store);
