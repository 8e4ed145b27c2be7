#pragma once

class EndpointTable;
struct ServiceState;

// A property's GUID, its data points (with the upload account) and the HTTP upload
// of a meter data file.
void addUploadEndpoints(EndpointTable &table, ServiceState &state);
