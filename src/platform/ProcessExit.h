#pragma once

// Ends the running app.
class ProcessExit
{
public:
    virtual ~ProcessExit() = default;

    // Leaves the event loop; the app then ends with `code`.
    virtual void exit(int code) = 0;

    // The ending in use: the application's unless another has been set.
    static ProcessExit &current();
    // Replaces the ending in use (nullptr restores the application's); it must outlive its use.
    static void setCurrent(ProcessExit *processExit);
};
