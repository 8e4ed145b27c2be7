#pragma once

#include "api/ServiceError.h"

// The service answered, refused the request and gave the user a reason ("sMessage").
// Its text is that German message, fit to be shown as it is.
class ServiceRefusal : public ServiceError
{
public:
    using ServiceError::ServiceError;
};
