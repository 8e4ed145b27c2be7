#pragma once

class EndpointTable;
struct ServiceState;

// The four list levels: properties, apartments, meters (of an apartment or of the
// property itself) and the readings of a meter.
void addListEndpoints(EndpointTable &table, ServiceState &state);
