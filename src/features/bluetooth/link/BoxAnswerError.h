#pragma once

#include <stdexcept>

// A box answer that cannot be read: a piece that is not base64 or not UTF-8,
// a box that stays not ready, a read that failed.
class BoxAnswerError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
