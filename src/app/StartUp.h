#pragma once

// Runs the app: prepares the platform, opens the local store and the settings,
// builds the app-wide holders and shows the app frame. Returns the exit code.
int startUp(int argc, char *argv[]);
