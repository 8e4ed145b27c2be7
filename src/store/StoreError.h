#pragma once

#include <QString>

#include <stdexcept>

// The local store could not be opened or could not write; the text names the file or the value.
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString &message) : std::runtime_error(message.toStdString()) {}
};
