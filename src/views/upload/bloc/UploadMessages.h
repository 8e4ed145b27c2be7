#pragma once

#include "api/UploadControl.h"

#include <QString>

#include <chrono>

// The German texts step 2 of the upload shows when an upload does not end in success.
// Each names what failed; only a file that cannot be read asks the user to look at it.
namespace uploadmessages {

// An upload through the service that got no usable answer. `afterLastByte`: the whole
// file had gone out, so the service may have taken it; `stall` is the stall time.
QString serviceBreak(UploadControl::Break breakage, bool afterLastByte, std::chrono::milliseconds stall);
// The service refused the file with its message.
QString serviceRefusal(const QString &message);
// No connection to the service at all.
QString offline();
// The user cancelled; `afterLastByte` as above.
QString cancelled(bool afterLastByte);
// The user did not trust the key of the server `server` ("host:port").
QString hostKeyRefused(const QString &server);

} // namespace uploadmessages
