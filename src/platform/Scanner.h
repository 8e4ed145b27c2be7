#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// The device's QR-code and barcode scanner.
class Scanner
{
public:
    virtual ~Scanner() = default;

    // Opens the scanner with `cancelLabel` on its cancel button and waits for a
    // code. Nothing when the user cancelled or nothing could be scanned.
    virtual QCoro::Task<std::optional<QString>> scan(QString cancelLabel) = 0;

    // The scanner in use: the camera scanner unless another has been set.
    static Scanner &current();
    // Replaces the scanner in use (nullptr restores the camera's); it must outlive its use.
    static void setCurrent(Scanner *scanner);
};
