#pragma once

class EndpointTable;
struct ServiceState;

// Saving and deleting readings, the validity period of a meter and the take-over
// of a property's readings into billing.
void addReadingEndpoints(EndpointTable &table, ServiceState &state);
