#pragma once

class EndpointTable;
struct ServiceState;

// Login, session check and logout, the account and the minimum app version.
void addSessionEndpoints(EndpointTable &table, ServiceState &state);
