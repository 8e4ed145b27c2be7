// The memory an answer may cost the whole app: the real app process at its login screen,
// whose version check meets an answer that never ends, against the same app idle there.
// The peak (VmHWM) may rise by less than twice the answer limit. A bound on a resource,
// read once the process has settled; no time is measured.
#include "api/RequestLimits.h"
#include "support/TestReadingService.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

const QString minVersionPath = QStringLiteral("/app/MinVersion");

// The resident peak of a running process in kilobytes, from /proc.
std::optional<qint64> peakKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong();
    }
    return std::nullopt;
}

// The real app at its login screen, with its folders below a home of its own.
class LoginScreenApp
{
public:
    explicit LoginScreenApp(const QUrl &service)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("TESSARIA_BASE_URL"), service.toString());
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(qEnvironmentVariable("TESSARIA_APP"),
                        {QStringLiteral("--form-factor"), QStringLiteral("desktop")});
    }
    ~LoginScreenApp()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }

    bool runs() const { return m_process.state() == QProcess::Running; }
    QString output()
    {
        m_output += QString::fromUtf8(m_process.readAll());
        return m_output;
    }

    // The peak once it has stopped rising for a while (the event loop of the test, and
    // with it the service, runs meanwhile); nothing when the app is gone.
    std::optional<qint64> settledPeak()
    {
        std::optional<qint64> last;
        for (int unchanged = 0; unchanged < 4;) {
            QTest::qWait(250);
            const std::optional<qint64> now = peakKilobytes(m_process.processId());
            if (!now || !runs())
                return std::nullopt;
            unchanged = now == last ? unchanged + 1 : 0;
            last = now;
        }
        return last;
    }

private:
    QTemporaryDir m_home;
    QProcess m_process;
    QString m_output;
};

} // namespace

class TestAnswerMemory : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void anEndlessAnswerAddsLessThanTwiceTheLimit()
    {
        const qint64 limitKilobytes = requestlimits::maxAnswerBytes() / 1024;

        TestReadingService idleService;
        QVERIFY2(idleService.isReady(), qPrintable(idleService.error()));
        std::optional<qint64> idle;
        {
            LoginScreenApp app(idleService.baseUrl());
            QVERIFY2(QTest::qWaitFor([&] { return !idleService->requests(minVersionPath).isEmpty(); }, 60000),
                     qPrintable(app.output()));
            idle = app.settledPeak();
            QVERIFY2(idle, qPrintable(app.output()));
        }

        TestReadingService endlessService;
        QVERIFY2(endlessService.isReady(), qPrintable(endlessService.error()));
        endlessService->setFault(Fault::endlessBody(), minVersionPath);
        LoginScreenApp app(endlessService.baseUrl());
        // The answer is given up at the limit, and the app goes on.
        QVERIFY2(QTest::qWaitFor(
                     [&] { return app.output().contains(QStringLiteral("the answer is larger than")) || !app.runs(); },
                     120000),
                 qPrintable(app.output()));
        const std::optional<qint64> peak = app.settledPeak();
        QVERIFY2(peak, qPrintable(app.output()));

        const qint64 added = *peak - *idle;
        qInfo("Idle peak %lld kB, with an endless answer %lld kB (+%lld kB; limit %lld kB)", *idle, *peak, added,
              limitKilobytes);
        QVERIFY2(added < 2 * limitKilobytes,
                 qPrintable(QStringLiteral("The endless answer added %1 kB, the answer limit is %2 kB")
                                .arg(added)
                                .arg(limitKilobytes)));
    }
};

QTEST_GUILESS_MAIN(TestAnswerMemory)
#include "tst_AnswerMemory.moc"
