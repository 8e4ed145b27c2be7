#pragma once

#include "api/Repository.h"
#include "api/ServiceContext.h"

#include <QCoroTask>

// Sends the logged-in user's offline queue when there is a connection and reports what
// is left to the app-wide SavedPostsCubit. The run lives in this call, so that it outlasts
// a screen that closes meanwhile. Without service access (a test that sets none up)
// nothing is sent.
QCoro::Task<QueueRunResult> resendOfflineQueue(ServiceContext context, QueueRunMode mode = QueueRunMode::Explicit);
