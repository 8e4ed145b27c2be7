#include "api/ServiceError.h"

#include "utilities/Console.h"

#include <QFileInfo>

namespace {
QString describe(const std::source_location &where)
{
    return QStringLiteral("at %1 (%2:%3)")
        .arg(QString::fromUtf8(where.function_name()), QFileInfo(QString::fromUtf8(where.file_name())).fileName())
        .arg(where.line());
}
} // namespace

ServiceError::ServiceError(const QString &message, std::source_location where)
    : std::runtime_error(message.toStdString()), m_where(where)
{
}

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

QString stackTrace(const std::exception &error, std::source_location caught)
{
    if (const auto *serviceError = dynamic_cast<const ServiceError *>(&error))
        return describe(serviceError->where());
    return describe(caught);
}

void printException(const QString &prefix, const std::exception &error, std::source_location caught)
{
    console::print(prefix + errorText(error) + QStringLiteral(" stacktrace: ") + stackTrace(error, caught));
}
