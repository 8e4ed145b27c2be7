#pragma once

// Starts closing the session and returns at once, without waiting for the service.
// Stands in for MenuBloc::logoutUser() until the menu holder exists.
void logoutUser();
