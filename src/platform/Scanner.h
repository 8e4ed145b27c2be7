#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// What a scan looks for: any code (a login QR code), or the one-dimensional barcodes
// that carry the numbers on meters (Code 128, Code 39, Interleaved 2 of 5, EAN, ...).
enum class ScanCodes { Any, MeterNumbers };

// The device's QR-code and barcode scanner.
class Scanner
{
public:
    virtual ~Scanner() = default;

    // Opens the scanner with `cancelLabel` on its cancel button and waits for a
    // code of the kind asked for. Nothing when the user cancelled or nothing could be scanned.
    virtual QCoro::Task<std::optional<QString>> scan(QString cancelLabel, ScanCodes codes = ScanCodes::Any) = 0;

    // The scanner in use: the camera's unless another has been set. The camera's loads
    // the camera module at its first scan; when that fails it says so and scans nothing.
    static Scanner &current();
    // Replaces the scanner in use (nullptr restores the camera's); it must outlive its use.
    static void setCurrent(Scanner *scanner);
    // Called by the camera module when it is loaded: hands over its scanner.
    static void provideCamera(Scanner &(*camera)());
};
