#pragma once

#include <QString>

// The login text of a scanned login QR code: the part after its last "/" (the whole
// text when it holds none). The scanner hands over whatever the code holds.
QString qrLoginName(const QString &scanned);
