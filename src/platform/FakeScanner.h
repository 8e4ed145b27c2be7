#pragma once

#include "platform/Scanner.h"

#include <QList>

// For tests: answers each scan with the next prepared result (nothing stands for
// a cancelled scan) and records the cancel labels and the kinds of code it was opened with.
class FakeScanner : public Scanner
{
public:
    QCoro::Task<std::optional<QString>> scan(QString cancelLabel, ScanCodes codes = ScanCodes::Any) override
    {
        cancelLabels.append(cancelLabel);
        kinds.append(codes);
        if (results.isEmpty())
            co_return std::nullopt;
        co_return results.takeFirst();
    }

    QList<std::optional<QString>> results;
    QList<QString> cancelLabels;
    QList<ScanCodes> kinds;
};
