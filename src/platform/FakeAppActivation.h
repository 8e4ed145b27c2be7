#pragma once

#include "platform/AppActivation.h"

// For tests: counts the requests to come to the front and brings nothing.
class FakeAppActivation : public AppActivation
{
public:
    QCoro::Task<> bringToFront() override
    {
        ++broughtToFront;
        co_return;
    }

    int broughtToFront = 0;
};
