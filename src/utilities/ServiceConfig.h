#pragma once

#include <QString>

class QUrl;

namespace serviceconfig {

// The reading service's address (scheme and host, no trailing slash): the built-in
// one, or TESSARIA_BASE_URL from the environment when it is set, not empty and
// allowed by isAllowedServiceUrl(); a refused one is named once on the console.
QString baseUrl();

// Logins and readings cross this connection: https to any host, plain http only to a
// loopback host (the demo service and the tests).
bool isAllowedServiceUrl(const QUrl &url);

} // namespace serviceconfig
