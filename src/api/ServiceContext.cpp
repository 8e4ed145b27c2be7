/*
 * Keeps the app's one ServiceContext in a function-local static; setApp copies a whole context
 * over it.
 */
#include "api/ServiceContext.h"

namespace {
ServiceContext &appContext()
{
    static ServiceContext context;
    return context;
}
} // namespace

const ServiceContext &ServiceContext::app()
{
    return appContext();
}

void ServiceContext::setApp(const ServiceContext &context)
{
    appContext() = context;
}
