#pragma once

#include <QVariant>

#include <optional>

// The app's icon as the "image-data" hint of a desktop notification (raw RGBA
// pixels), so that it shows without an icon installed in the desktop's theme.
std::optional<QVariant> notificationIcon();
