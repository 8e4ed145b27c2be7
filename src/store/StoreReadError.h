#pragma once

#include "store/StoreError.h"

// A stored value that cannot be read as asked: wrong type, unknown record type or
// data that ends early. Only that value is affected; the rest of its collection stays readable.
class StoreReadError : public StoreError
{
public:
    using StoreError::StoreError;
};
