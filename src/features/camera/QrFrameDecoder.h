#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QVideoFrame;

// Reads QR codes and barcodes from the frames of a video sink (the camera
// view's), at most a few frames a second, and reports the first code found.
class QrFrameDecoder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVideoSink *videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    // Only one-dimensional barcodes (a meter's number), no QR or other matrix codes.
    Q_PROPERTY(bool linearCodesOnly MEMBER m_linearCodesOnly NOTIFY linearCodesOnlyChanged)

public:
    explicit QrFrameDecoder(QObject *parent = nullptr);

    QVideoSink *videoSink() const { return m_sink; }
    void setVideoSink(QVideoSink *sink);

    // The text of the code in the image, if it holds a readable one (of a one-dimensional
    // barcode only, with `linearCodesOnly`).
    static std::optional<QString> decode(const QImage &image, bool linearCodesOnly = false);

    // Frames closer together than this are skipped.
    static constexpr int frameIntervalMs = 250;

Q_SIGNALS:
    void videoSinkChanged();
    void linearCodesOnlyChanged();
    void decoded(const QString &text);

private:
    void onFrame(const QVideoFrame &frame);

    QPointer<QVideoSink> m_sink;
    QElapsedTimer m_sinceLastFrame;
    bool m_linearCodesOnly = false;
};
