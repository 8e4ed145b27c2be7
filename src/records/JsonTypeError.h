#pragma once

#include <QString>

#include <stdexcept>

// A service answer whose value at `path` does not have the type its record expects.
// The record is not built at all when this is thrown.
class JsonTypeError : public std::runtime_error
{
public:
    JsonTypeError(const QString &path, const QString &expected, const QString &found);

    const QString &path() const { return m_path; }
    const QString &expected() const { return m_expected; }
    const QString &found() const { return m_found; }

    // The same error seen from the enclosing object, e.g. "Nr" inside "LS[3]" becomes "LS[3].Nr".
    JsonTypeError inside(const QString &outerPath) const;

private:
    QString m_path;
    QString m_expected;
    QString m_found;
};
