#pragma once

#include "store/StoreError.h"

// The store file is damaged (not a database, or its check found broken pages), as
// opposed to unavailable (held by another process, no permission). Only a damaged
// file may be moved aside and replaced.
class StoreDamaged : public StoreError
{
public:
    using StoreError::StoreError;
};
