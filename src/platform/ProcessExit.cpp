/*
 * Hands out the process's exit hook: a test-set one when present, else a built-in one that leaves
 * the Qt event loop with the code.
 */
#include "platform/ProcessExit.h"

#include <QCoreApplication>

namespace {

class ApplicationExit : public ProcessExit
{
public:
    void exit(int code) override { QCoreApplication::exit(code); }
};

ProcessExit *chosen = nullptr;

} // namespace

ProcessExit &ProcessExit::current()
{
    static ApplicationExit application;
    return chosen ? *chosen : application;
}

void ProcessExit::setCurrent(ProcessExit *processExit)
{
    chosen = processExit;
}
