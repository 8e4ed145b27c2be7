#pragma once

#include <QString>

#include <source_location>
#include <stdexcept>

// A failure inside a service call, with the place where it arose; caught
// inside the call and printed with that place as its stack trace.
class ServiceError : public std::runtime_error
{
public:
    explicit ServiceError(const QString &message, std::source_location where = std::source_location::current());

    const std::source_location &where() const { return m_where; }

private:
    std::source_location m_where;
};

// The error's text, as printed after "Exception …: ".
QString errorText(const std::exception &error);

// The short stack trace printed after " stacktrace: ": where a ServiceError
// arose, followed by the place that caught the failure.
QString stackTrace(const std::exception &error, std::source_location caught = std::source_location::current());

// Prints "<prefix><error> stacktrace: <trace>", the line of a failed call.
void printException(const QString &prefix, const std::exception &error,
                    std::source_location caught = std::source_location::current());
