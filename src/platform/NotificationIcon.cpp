/*
 * Loads the launcher image once, fits it within 64 by 64 keeping its aspect, and packs it as a
 * D-Bus structure of raw RGBA pixels. The result is cached for the process, even when an
 * unreadable image gives nothing.
 */
#include "platform/NotificationIcon.h"

#include <QDBusArgument>
#include <QImage>

namespace {
constexpr int iconSize = 64;
}

std::optional<QVariant> notificationIcon()
{
    static const std::optional<QVariant> icon = []() -> std::optional<QVariant> {
        const QImage image = QImage(QStringLiteral(":/qt/qml/Tessaria/assets/images/ic_launcher.png"))
                                 .scaled(iconSize, iconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGBA8888);
        if (image.isNull())
            return std::nullopt;
        QDBusArgument pixels;
        pixels.beginStructure();
        // The fields go in this order: width, height, row stride, alpha flag, 8 bits per sample, 4
        // channels, then the pixel bytes.
        pixels << image.width() << image.height() << int(image.bytesPerLine()) << true << 8 << 4
               << QByteArray(reinterpret_cast<const char *>(image.constBits()), int(image.sizeInBytes()));
        pixels.endStructure();
        return QVariant::fromValue(pixels);
    }();
    return icon;
}
