#pragma once

#include "utilities/PackageInfo.h"

#include <QString>

// `value` rounded to three decimals, halves away from zero. Rounds the decimal
// number that `value` stands for (its shortest form), so 1.0005 gives 1.001 even
// though the nearest double lies just below 1.0005.
double toPrecision(double value);

// Opens `url` in the browser or in the app that handles it; throws
// std::runtime_error("Could not launch " + url) when nothing can.
void launchURL(const QString &url);

// The app's name, version and build number.
PackageInfo initPackageInfo();
