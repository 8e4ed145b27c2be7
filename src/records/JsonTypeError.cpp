/*
 * Builds the error's message once, at construction, from path, expected and found kinds.
 */
#include "records/JsonTypeError.h"

JsonTypeError::JsonTypeError(const QString &path, const QString &expected, const QString &found)
    : std::runtime_error(
          QStringLiteral("JSON type error at %1: expected %2, found %3").arg(path, expected, found).toStdString()),
      m_path(path), m_expected(expected), m_found(found)
{
}

JsonTypeError JsonTypeError::inside(const QString &outerPath) const
{
    // A new error rather than an edited path, because the runtime_error message is fixed when
    // built.
    return JsonTypeError(outerPath + u'.' + m_path, m_expected, m_found);
}
