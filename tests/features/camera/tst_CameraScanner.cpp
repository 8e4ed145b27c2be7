// The camera scanner: reading codes from video frames, and a scan's course
// between the app and its scanner view.
#include "features/camera/CameraScanner.h"
#include "features/camera/QrFrameDecoder.h"
#include "support/ServiceClientFixture.h"
#include "support/UiHarness.h"
#include "utilities/Messages.h"

#include <QSignalSpy>
#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#define ZX_USE_UTF8
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <cstring>

// Lets BarcodeFormat serve as a test data column type.
Q_DECLARE_METATYPE(ZXing::BarcodeFormat)

namespace {

// Used as QR text; only its exact round trip is checked.
const QString loginCode = QStringLiteral("https://www.tessaria.de/app/login/QRTEST42");

// A camera picture of the code: grey, with a wide quiet zone.
QImage pictureOf(const QString &text, int size = 400, ZXing::BarcodeFormat format = ZXing::BarcodeFormat::QRCode)
{
    // Only QR and Data Matrix are drawn square. Every other format becomes a bar code a third as
    // high, with a 40-module margin instead of 4.
    const bool linear = format != ZXing::BarcodeFormat::QRCode && format != ZXing::BarcodeFormat::DataMatrix;
    const int height = linear ? size / 3 : size;
    const ZXing::BitMatrix matrix =
        ZXing::MultiFormatWriter(format).setMargin(linear ? 40 : 4).encode(text.toStdString(), size, height);
    // The image takes its size from the matrix the writer returns, not from the requested size.
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < matrix.width(); ++x)
            line[x] = matrix.get(x, y) ? 30 : 220;
    }
    return image;
}

QVideoFrame frameOf(const QImage &picture)
{
    // A one-plane, 8-bit grey frame the same size as the picture.
    QVideoFrame frame(QVideoFrameFormat(picture.size(), QVideoFrameFormat::Format_Y8));
    frame.map(QVideoFrame::WriteOnly);
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), picture.constScanLine(y), size_t(picture.width()));
    frame.unmap();
    return frame;
}

} // namespace

class TestCameraScanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The message history is global, so each test starts with it empty.
    void init() { Messages::instance().clearHistory(); }

    // The codes printed on meters, which the box's device screen scans.
    void meterBarcodesAreRead_data()
    {
        // An int column here, cast back to BarcodeFormat when it is fetched.
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("Code 128, Qundis") << int(ZXing::BarcodeFormat::Code128) << "0012345678";
        QTest::newRow("Code 128, Techem") << int(ZXing::BarcodeFormat::Code128) << "ABCDEF12345678GHIJKLMNOPQRSTUVW";
        QTest::newRow("Interleaved 2 of 5") << int(ZXing::BarcodeFormat::ITF) << "12345678";
        QTest::newRow("Code 39") << int(ZXing::BarcodeFormat::Code39) << "87654321";
        QTest::newRow("Data Matrix") << int(ZXing::BarcodeFormat::DataMatrix) << "87654321+123";
    }

    void meterBarcodesAreRead()
    {
        QFETCH(int, format);
        QFETCH(QString, text);
        // 600 pixels instead of the default 400, for these longer codes.
        QCOMPARE(QrFrameDecoder::decode(pictureOf(text, 600, ZXing::BarcodeFormat(format))), text);
    }

    void theDecoderReadsTheFirstCodeOfTheCamera()
    {
        QVideoSink camera;
        QrFrameDecoder decoder;
        decoder.setVideoSink(&camera);
        QSignalSpy decoded(&decoder, &QrFrameDecoder::decoded);

        // A blank frame first, from which nothing is decoded.
        camera.setVideoFrame(frameOf(QImage(400, 400, QImage::Format_Grayscale8)));
        QCOMPARE(decoded.size(), 0);
        // Waits one frame interval plus 50 ms, so the next frame falls outside the interval that
        // follows the first.
        QTest::qWait(QrFrameDecoder::frameIntervalMs + 50);
        camera.setVideoFrame(frameOf(pictureOf(loginCode)));

        // Checked without waiting: the signal is expected before setVideoFrame returns.
        QCOMPARE(decoded.size(), 1);
        QCOMPARE(decoded.first().first().toString(), loginCode);
    }

    void decodingReadsUmlautsAndRejectsBlankPictures()
    {
        // Non-Latin-1 text survives the round trip: ZX_USE_UTF8 makes the writer take UTF-8, which
        // toStdString gives it.
        QCOMPARE(QrFrameDecoder::decode(pictureOf(QStringLiteral("Zähler 4711"))), QStringLiteral("Zähler 4711"));
        QImage blank(200, 200, QImage::Format_RGB32);
        blank.fill(Qt::white);
        // A plain white picture and a null image both decode to nothing.
        QCOMPARE(QrFrameDecoder::decode(blank), std::nullopt);
        QCOMPARE(QrFrameDecoder::decode(QImage()), std::nullopt);
    }

    // A scan for a meter number reads the barcodes found on meters and nothing else.
    void meterNumbersAreReadFromLinearBarcodesOnly_data()
    {
        QTest::addColumn<ZXing::BarcodeFormat>("format");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("readAsMeterNumber");
        QTest::newRow("Code 128") << ZXing::BarcodeFormat::Code128 << "WWZ-2" << true;
        QTest::newRow("Code 39") << ZXing::BarcodeFormat::Code39 << "HKV-3" << true;
        QTest::newRow("Interleaved 2 of 5") << ZXing::BarcodeFormat::ITF << "12345678" << true;
        QTest::newRow("EAN-13") << ZXing::BarcodeFormat::EAN13 << "4006381333931" << true;
        QTest::newRow("QR code") << ZXing::BarcodeFormat::QRCode << "WWZ-2" << false;
    }
    void meterNumbersAreReadFromLinearBarcodesOnly()
    {
        QFETCH(ZXing::BarcodeFormat, format);
        QFETCH(QString, number);
        QFETCH(bool, readAsMeterNumber);
        const QImage picture = pictureOf(number, 400, format);
        QCOMPARE(QrFrameDecoder::decode(picture), std::optional(number)); // any code, as for a login
        // With the second argument true, only the linear formats read; the QR row gives nothing.
        QCOMPARE(QrFrameDecoder::decode(picture, true), readAsMeterNumber ? std::optional(number) : std::nullopt);
    }

    void aScanEndsWithTheDeliveredCodeOrWithNothingWhenCancelled()
    {
        // The lambda tells the scanner whether a camera is there; here one is.
        CameraScanner scanner([] { return true; });
        QSignalSpy activity(&scanner, &CameraScanner::activeChanged);

        // The returned task stays pending until deliver or cancel ends it.
        auto scanning = scanner.scan(QStringLiteral("Abbrechen"));
        QVERIFY(scanner.active());
        QCOMPARE(scanner.cancelLabel(), QStringLiteral("Abbrechen"));
        QVERIFY(!scanner.meterNumbersOnly());
        // A second scan while one is open ends at once, with nothing.
        QCOMPARE(await(scanner.scan(QStringLiteral("Abbrechen"))), std::nullopt);
        scanner.deliver(loginCode);
        QCOMPARE(await(std::move(scanning)), std::optional<QString>(loginCode));
        QVERIFY(!scanner.active());

        auto cancelled = scanner.scan(QStringLiteral("Abbrechen"), ScanCodes::MeterNumbers);
        QVERIFY(scanner.meterNumbersOnly()); // the view reads the meters' barcodes only
        scanner.cancel();
        QCOMPARE(await(std::move(cancelled)), std::nullopt);
        QVERIFY(!scanner.active());
        // Four changes: on and off for each of the two scans. The refused second scan changed
        // nothing.
        QCOMPARE(activity.size(), 4);
        // Neither the cancel nor the refused second scan leaves a message for the user.
        QVERIFY(Messages::instance().history().isEmpty());
    }

    void theCameraViewLoadsWithItsCancelButton()
    {
        UiHarness ui(FormFactor::Phone);
        // Loads the view with the phone form factor, then finds and clicks its cancel button by
        // name.
        QVERIFY(ui.loadComponent(QStringLiteral("Camera/CameraScannerView.qml")));
        QVERIFY(ui.find(QStringLiteral("scannerCancelButton")));
        QVERIFY(ui.click(QStringLiteral("scannerCancelButton")));
        ui.screenshot(QStringLiteral("camera-view"));
    }

    void withoutACameraTheUserIsTold()
    {
        CameraScanner scanner([] { return false; });
        // Without a camera, the scan ends at once with nothing and never becomes active.
        QCOMPARE(await(scanner.scan(QStringLiteral("Abbrechen"))), std::nullopt);
        QVERIFY(!scanner.active());
        QCOMPARE(Messages::instance().history(),
                 (QList<Messages::Message>{{Messages::Error, QStringLiteral("Keine Kamera gefunden.")}}));
    }
};

// The full main rather than the guiless one, since the view test needs a GUI application.
QTEST_MAIN(TestCameraScanner)
#include "tst_CameraScanner.moc"
