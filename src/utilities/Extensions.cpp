#include "utilities/Extensions.h"

#include "BuildConfig.h"
#include "platform/UrlLauncher.h"

#include <QCoreApplication>
#include <QUrl>

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

// Adds one to a non-negative whole number written in decimal digits.
void incrementDigits(std::string &digits)
{
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return;
        }
        *digit = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

double toPrecision(double value)
{
    if (!std::isfinite(value))
        return value;
    // The shortest decimal form that reads back as `value`: what the user typed or saw.
    // 400 characters hold any double in fixed notation.
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, written.ptr);

    const bool negative = text.front() == '-';
    if (negative)
        text.erase(0, 1);
    const auto point = text.find('.');
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    fraction.resize(4, '0');

    // The value in thousandths, as digits; the fourth decimal decides, halves away from zero.
    std::string thousandths = text.substr(0, point) + fraction.substr(0, 3);
    if (fraction[3] >= '5')
        incrementDigits(thousandths);

    const std::size_t whole = thousandths.size() - 3;
    std::string rounded;
    rounded.reserve(thousandths.size() + 2);
    if (negative)
        rounded += '-';
    rounded.append(thousandths, 0, whole).append(1, '.').append(thousandths, whole, 3);
    double result = 0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), result);
    return result == 0 ? 0.0 : result; // no "-0" for tiny negative values
}

void launchURL(const QString &url)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() || address.scheme().isEmpty() || !UrlLauncher::current().openUrl(address))
        throw std::runtime_error(QStringLiteral("Could not launch %1").arg(url).toStdString());
}

PackageInfo initPackageInfo()
{
    // The version the running app declares (start-up declares the build's).
    const QString declared = QCoreApplication::applicationVersion();
    return {QString::fromUtf8(buildconfig::appName),
            declared.isEmpty() ? QString::fromUtf8(buildconfig::appVersion) : declared,
            QString::fromUtf8(buildconfig::buildNumber)};
}
