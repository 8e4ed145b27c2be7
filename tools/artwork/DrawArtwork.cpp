// Draws the app icon and the full logo into the given folder:
//   tessaria_draw_artwork <folder>
// or the icon in the sizes of a desktop's icon theme, as <folder>/<n>x<n>/apps/<name>.png:
//   tessaria_draw_artwork --hicolor <folder> <name>
// A drop (water and heat) with a meter gauge inside, in the brand green and yellow.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>

namespace {

const QColor brandGreen(0x5C, 0xB8, 0x5C);
const QColor brandYellow(0xF7, 0xBC, 0x5B);
const QColor deepGreen(0x2E, 0x6B, 0x2E);

// The icon on a canvas of side 512.
void drawIcon(QPainter &painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(brandGreen);
    painter.drawRoundedRect(QRectF(16, 16, 480, 480), 108, 108);

    // The drop: a circle at the bottom that narrows to a point at the top.
    const QPointF centre(256, 300);
    const qreal radius = 140;
    const qreal tangentAngle = 32; // degrees above the horizontal where the sides meet the circle
    const QPointF right(centre.x() + radius * qCos(qDegreesToRadians(tangentAngle)),
                        centre.y() - radius * qSin(qDegreesToRadians(tangentAngle)));
    const QPointF left(2 * centre.x() - right.x(), right.y());
    const QPointF tip(256, 62);
    QPainterPath drop(tip);
    drop.cubicTo(QPointF(272, 120), right + QPointF(-30, -70), right);
    drop.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), tangentAngle,
               -(180 + 2 * tangentAngle));
    drop.cubicTo(left + QPointF(30, -70), QPointF(240, 120), tip);
    drop.closeSubpath();
    painter.setBrush(Qt::white);
    painter.drawPath(drop);

    // The gauge: a yellow scale arc with ticks and a needle.
    const QPointF hub(256, 326);
    const qreal scale = 84;
    QPen arcPen(brandYellow, 26, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(arcPen);
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(hub.x() - scale, hub.y() - scale, 2 * scale, 2 * scale), 200 * 16, -220 * 16);

    painter.setPen(QPen(deepGreen, 8, Qt::SolidLine, Qt::RoundCap));
    for (int degrees = 200; degrees >= -20; degrees -= 55) {
        const qreal a = qDegreesToRadians(qreal(degrees));
        const QPointF direction(qCos(a), -qSin(a));
        painter.drawLine(hub + direction * (scale - 30), hub + direction * (scale - 44));
    }

    const qreal needleAngle = qDegreesToRadians(52.0);
    const QPointF needleEnd = hub + QPointF(qCos(needleAngle), -qSin(needleAngle)) * (scale - 20);
    painter.setPen(QPen(deepGreen, 12, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(hub, needleEnd);
    painter.setPen(Qt::NoPen);
    painter.setBrush(deepGreen);
    painter.drawEllipse(hub, 18, 18);
}

QImage icon(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 512.0, side / 512.0);
    drawIcon(painter);
    return image;
}

// The icon followed by the word "Tessaria", on a transparent canvas. Drawn on a
// 1280 x 360 plan and saved 900 wide: three times the width the login screen
// shows, and no more, since every start decodes it.
QImage fullLogo()
{
    constexpr qreal scale = 900.0 / 1280.0;
    QImage image(900, qRound(360 * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.drawImage(QPointF(20, 20), icon(320));

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(170);
    painter.setFont(font);
    painter.setPen(brandGreen);
    const QRectF wordArea(380, 50, 880, 230);
    painter.drawText(wordArea, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tessaria"));

    painter.setPen(Qt::NoPen);
    painter.setBrush(brandYellow);
    painter.drawRoundedRect(QRectF(390, 268, 330, 16), 8, 8);
    return image;
}

// The usual sizes of the hicolor icon theme.
bool saveThemeIcons(const QString &folder, const QString &name)
{
    for (const int side : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const QString sizeFolder = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(side);
        if (!QDir().mkpath(sizeFolder) ||
            !icon(side).save(sizeFolder + QLatin1Char('/') + name + QStringLiteral(".png")))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() == 3 && arguments.constFirst() == QStringLiteral("--hicolor"))
        return saveThemeIcons(arguments.at(1), arguments.at(2)) ? 0 : 1;
    if (arguments.size() != 1) {
        std::fputs("usage: tessaria_draw_artwork <folder>\n"
                   "       tessaria_draw_artwork --hicolor <folder> <name>\n",
                   stderr);
        return 2;
    }
    const QString folder = arguments.constFirst();
    const bool saved = icon(512).save(folder + QStringLiteral("/ic_launcher.png")) &&
                       fullLogo().save(folder + QStringLiteral("/tessaria_logo_full.png"));
    return saved ? 0 : 1;
}
