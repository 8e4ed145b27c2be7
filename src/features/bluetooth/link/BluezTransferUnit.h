#pragma once

#include <QString>

#include <QCoroTask>

// The ATT header that every write carries inside the transfer unit.
inline constexpr int attHeaderSize = 3;

// The bytes one write may carry to the device with this address, as BlueZ
// negotiated the link (the "MTU" of its GATT characteristics, BlueZ 5.62 and
// later, less the ATT header). Qt 6.4 does not report the unit on Linux; 0 when
// BlueZ does not tell either, or on other systems.
QCoro::Task<int> bluezTransferUnit(QString address);
