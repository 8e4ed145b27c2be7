#pragma once

#include <coroutine>
#include <memory>
#include <utility>

// A callable that resumes `caller` the first time it is called and does nothing after:
// for a wait that ends with whichever of several signals comes first.
inline auto resumeOnce(std::coroutine_handle<> caller)
{
    return [ended = std::make_shared<bool>(false), caller] {
        if (!std::exchange(*ended, true))
            caller.resume();
    };
}
