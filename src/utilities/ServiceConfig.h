#pragma once

#include <QString>

namespace serviceconfig {

// The reading service's address (scheme and host, no trailing slash): the built-in
// one, or TESSARIA_BASE_URL from the environment when it is set and not empty.
QString baseUrl();

} // namespace serviceconfig
