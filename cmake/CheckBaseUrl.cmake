# Checks TESSARIA_BASE_URL at configure time; also runs alone, for the tests:
#   cmake -DTESSARIA_BASE_URL=<url> -P cmake/CheckBaseUrl.cmake
# Logins cross the network in this connection: plain http only to a loopback host (demo, tests).
string(TOLOWER "${TESSARIA_BASE_URL}" _tessaria_base_url)
if(_tessaria_base_url MATCHES "^http://")
    if(NOT _tessaria_base_url MATCHES "^http://(127\\.[0-9]+\\.[0-9]+\\.[0-9]+|localhost|\\[::1\\])(:[0-9]+)?/*$")
        message(FATAL_ERROR "TESSARIA_BASE_URL must use https; http is allowed only for a loopback host (127.x.x.x, localhost, [::1]).")
    endif()
elseif(NOT _tessaria_base_url MATCHES "^https://[^/]+")
    message(FATAL_ERROR "TESSARIA_BASE_URL must be an https address such as https://service.example.")
endif()

