#pragma once

#include <QCoroTask>
#include <QString>

#include <exception>
#include <optional>

// The error a box command's task ends with; nothing when it completed. (QCoro's
// waitFor() never returns for a task that throws.)
inline QCoro::Task<std::optional<QString>> errorOf(QCoro::Task<std::optional<QString>> command)
{
    try {
        co_await std::move(command);
    } catch (const std::exception &error) {
        co_return QString::fromUtf8(error.what());
    }
    co_return std::nullopt;
}
