/*
 * Builds the one-line failure reports: a ServiceError records where it was constructed, and
 * stackTrace prints that place before the catching place. Only the catching place is printed when
 * both are the same line of the same file, or when the error is another kind of exception.
 */
#include "api/ServiceError.h"

#include "utilities/Console.h"

#include <QFileInfo>

namespace {
// "Repository::login (RepositorySession.cpp:73)": the qualified name without
// return type and parameters, which coroutines make unreadable.
QString describe(const std::source_location &where)
{
    QString function = QString::fromUtf8(where.function_name());
    // Cuts at the parameter list, then drops everything up to the last space, so "void
    // Repository::login(QString)" gives "Repository::login"; with no '(' or no space the whole
    // text stays.
    function = function.left(function.indexOf(u'('));
    function = function.mid(function.lastIndexOf(u' ') + 1);
    return QStringLiteral("%1 (%2:%3)")
        .arg(function, QFileInfo(QString::fromUtf8(where.file_name())).fileName())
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
    const QString caller = QStringLiteral("at ") + describe(caught);
    if (const auto *serviceError = dynamic_cast<const ServiceError *>(&error)) {
        const std::source_location &where = serviceError->where();
        if (where.line() != caught.line() || qstrcmp(where.file_name(), caught.file_name()) != 0)
            return QStringLiteral("at ") + describe(where) + u' ' + caller;
    }
    return caller;
}

void printException(const QString &prefix, const std::exception &error, std::source_location caught)
{
    console::print(prefix + errorText(error) + QStringLiteral(" stacktrace: ") + stackTrace(error, caught));
}
