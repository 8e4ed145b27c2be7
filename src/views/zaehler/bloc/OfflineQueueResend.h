#pragma once

#include "api/ServiceContext.h"

#include <QCoroTask>

// Sends the offline queue when there is a connection and reports what is left to the
// app-wide SavedPostsCubit. The run lives in this call, so that it outlasts a screen
// that closes meanwhile. Without service access (a test that sets none up) nothing is sent.
QCoro::Task<> resendOfflineQueue(ServiceContext context);
