#pragma once

#include "platform/ProcessExit.h"

#include <QList>

// For tests: records the exit codes asked for and ends nothing.
class FakeProcessExit : public ProcessExit
{
public:
    void exit(int code) override { codes.append(code); }

    QList<int> codes;
};
