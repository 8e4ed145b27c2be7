/*
 * Throttles a video sink's frames and hands each kept frame to ZXing; decode() also works alone on
 * any image. A frame is decoded only when at least frameIntervalMs has passed since the last kept
 * one, so with 250 ms at most four frames a second reach the reader. The first code found is
 * emitted as decoded.
 */
#include "features/camera/QrFrameDecoder.h"

#include <QVideoFrame>
#include <QVideoSink>

// ZXing's results then hand out their text as UTF-8.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

QrFrameDecoder::QrFrameDecoder(QObject *parent) : QObject(parent)
{
}

void QrFrameDecoder::setVideoSink(QVideoSink *sink)
{
    if (sink == m_sink)
        return;
    // Drops only the old sink's connections to this decoder.
    if (m_sink)
        disconnect(m_sink, nullptr, this, nullptr);
    m_sink = sink;
    if (m_sink)
        connect(m_sink, &QVideoSink::videoFrameChanged, this, &QrFrameDecoder::onFrame);
    // Invalidated so the first frame of the new sink is decoded at once, not after the interval.
    m_sinceLastFrame.invalidate();
    Q_EMIT videoSinkChanged();
}

void QrFrameDecoder::onFrame(const QVideoFrame &frame)
{
    if (!frame.isValid() || (m_sinceLastFrame.isValid() && m_sinceLastFrame.elapsed() < frameIntervalMs))
        return;
    m_sinceLastFrame.start();
    if (const auto text = decode(frame.toImage(), m_linearCodesOnly))
        Q_EMIT decoded(*text);
}

std::optional<QString> QrFrameDecoder::decode(const QImage &image, bool linearCodesOnly)
{
    if (image.isNull())
        return std::nullopt;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // The row stride is passed because a grey image's rows may be padded beyond its width.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    // The login QR code, and the codes printed on meters: mostly Code 128 and
    // Interleaved 2 of 5, on some makes other one-dimensional codes or Data Matrix.
    using ZXing::BarcodeFormat;
    hints.setFormats(BarcodeFormat::QRCode | BarcodeFormat::DataMatrix | BarcodeFormat::Code128 | BarcodeFormat::ITF |
                     BarcodeFormat::Code39 | BarcodeFormat::Code93 | BarcodeFormat::Codabar | BarcodeFormat::EAN13 |
                     BarcodeFormat::EAN8 | BarcodeFormat::UPCA);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    // Replaces the format list set above rather than narrowing it.
    if (linearCodesOnly)
        hints.setFormats(ZXing::BarcodeFormat::LinearCodes);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    return QString::fromStdString(result.text());
}
