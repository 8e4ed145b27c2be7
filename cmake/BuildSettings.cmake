# Build settings compiled into the app (see README, "Build settings").
set(TESSARIA_BASE_URL "https://service.tessaria.de" CACHE STRING
    "Base URL of the reading service")
set(TESSARIA_CLIENT_ID "4f1c9a2e7b3d40c8a6e15f2b9d7c3e81" CACHE STRING
    "Client identifier sent when a session is requested (32 lowercase hex digits)")
set(TESSARIA_STATISTICS_URL "https://portal.tessaria.de/statistik?login=" CACHE STRING
    "Tenant-portal statistics address; the percent-encoded login name is appended")
set(TESSARIA_ANDROID_STORE_URL "https://play.google.com/store/apps/details?id=de.tessaria.app" CACHE STRING
    "Android store page of the app")
set(TESSARIA_IOS_STORE_URL "https://apps.apple.com/de/app/tessaria/id0000000000" CACHE STRING
    "iOS store page of the app")
set(TESSARIA_WEBSITE_URL "https://www.tessaria.de" CACHE STRING
    "The maker's web site")
option(TESSARIA_IS_TEST "Show the test-only entry points (box area, reminder settings, help)" OFF)

# The client id is checked without echoing it: it must never reach a log.
if(NOT TESSARIA_CLIENT_ID MATCHES "^[0-9a-f]+$")
    message(FATAL_ERROR "TESSARIA_CLIENT_ID must consist of lowercase hexadecimal digits (0-9, a-f) only.")
endif()
string(LENGTH "${TESSARIA_CLIENT_ID}" _tessaria_client_id_length)
if(NOT _tessaria_client_id_length EQUAL 32)
    message(FATAL_ERROR "TESSARIA_CLIENT_ID must be exactly 32 hexadecimal digits long (it has ${_tessaria_client_id_length}).")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/CheckBaseUrl.cmake)

if(TESSARIA_IS_TEST)
    set(TESSARIA_IS_TEST_VALUE true)
else()
    set(TESSARIA_IS_TEST_VALUE false)
endif()
