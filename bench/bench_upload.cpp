// The meter file upload, 100 MB each way, against the tools everybody trusts:
//   P9  the app's SFTP client (libssh, worker thread) against OpenSSH's `sftp`, both
//       writing the same file to the same demo SFTP server; also how much the app's
//       memory grows during its upload (peak resident size over the size before);
//   P10 the app's HTTP upload (Repository::vBoxUpload, streamed from disk) against
//       `curl --data-binary @file`, both to the same in-process demo reading service.
// Each iteration runs the floor and then the app, so a busy moment of the machine falls
// on both alike; the iteration time is the app's, the counters give the floor's mean
// and the ratio of the means. Run the Release build.
#include "BenchService.h"
#include "TestSftpServer.h"
#include "api/Repository.h"
#include "features/sftp/LibsshSftpClient.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

constexpr qint64 fileSize = 100 * 1024 * 1024;

// A file of random bytes (so that nothing on the way can compress it).
bool writeRandomFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QRandomGenerator generator(9);
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (qint64 written = 0; written < fileSize; written += block.size()) {
        generator.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        if (file.write(block) != block.size())
            return false;
    }
    return true;
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
qint64 statusKb(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::stoll(line.substr(field.size() + 1));
    }
    return -1;
}

// Starts the peak resident size afresh from the current size.
void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Seconds until the program ends with exit code 0, the event loop running meanwhile
// (the in-process reading service answers on it); negative on failure.
double runProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment = {})
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    loop.exec();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? seconds : -1;
}

struct Environment {
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("zaehler-export.bin"));
    bool ready = writeRandomFile(file);
};
Environment *env = nullptr;

void sftpAgainstOpenSsh(benchmark::State &state)
{
    TestSftpServer server;
    if (!env->ready || !server.isReady()) {
        state.SkipWithError("no file or no SFTP server");
        return;
    }
    // OpenSSH reads the password from a helper program, never from a terminal here.
    const QString askPass = env->folder.filePath(QStringLiteral("askpass.sh"));
    {
        QFile script(askPass);
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nprintf '%s\\n' \"$BENCH_SFTP_PASSWORD\"\n");
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString batch = env->folder.filePath(QStringLiteral("batch.txt"));
    {
        QFile commands(batch);
        commands.open(QIODevice::WriteOnly);
        commands.write(QStringLiteral("put %1 /floor/export.bin\n").arg(env->file).toUtf8());
    }
    QProcessEnvironment openSshEnvironment = QProcessEnvironment::systemEnvironment();
    openSshEnvironment.insert(QStringLiteral("SSH_ASKPASS"), askPass);
    openSshEnvironment.insert(QStringLiteral("SSH_ASKPASS_REQUIRE"), QStringLiteral("force"));
    openSshEnvironment.insert(QStringLiteral("BENCH_SFTP_PASSWORD"), server.account().password);
    const QStringList openSshArguments{QStringLiteral("-o"),
                                       QStringLiteral("StrictHostKeyChecking=no"),
                                       QStringLiteral("-o"),
                                       QStringLiteral("UserKnownHostsFile=/dev/null"),
                                       QStringLiteral("-o"),
                                       QStringLiteral("BatchMode=no"),
                                       QStringLiteral("-o"),
                                       QStringLiteral("PreferredAuthentications=password"),
                                       QStringLiteral("-P"),
                                       QString::number(server.port()),
                                       QStringLiteral("-b"),
                                       batch,
                                       server.account().user + QStringLiteral("@127.0.0.1")};

    LibsshSftpClient client(server.account());
    QString knownKey;
    double floorTotal = 0;
    double appTotal = 0;
    qint64 growthKb = 0;
    for (auto _ : state) {
        const double floorSeconds = runProgram(QStringLiteral("sftp"), openSshArguments, openSshEnvironment);
        const qint64 before = statusKb("VmRSS");
        resetPeakMemory();
        QElapsedTimer clock;
        clock.start();
        const SftpResult result = QCoro::waitFor(client.upload(env->file, QStringLiteral("/app"), knownKey));
        const double appSeconds = double(clock.nsecsElapsed()) / 1e9;
        growthKb = std::max(growthKb, statusKb("VmHWM") - before);
        if (floorSeconds < 0 || !result.done()) {
            state.SkipWithError(floorSeconds < 0 ? "sftp failed" : "the app's upload failed");
            return;
        }
        knownKey = result.hostKey;
        floorTotal += floorSeconds;
        appTotal += appSeconds;
        state.SetIterationTime(appSeconds);
    }
    state.counters["openssh_sftp_s"] = floorTotal / double(state.iterations());
    state.counters["ratio"] = appTotal / floorTotal;
    state.counters["memory_growth_mb"] = double(growthKb) / 1024.0;
}

void httpAgainstCurl(benchmark::State &state)
{
    bench::ServiceSetup setup(bench::readerData(1, {}));
    if (!env->ready || !setup.ready(state))
        return;
    const UploadAccount &account = setup.service.data().upload;
    DatenpunktModel dataPoint;
    dataPoint.ftpUser = account.user;
    dataPoint.ftpPass = account.password;
    const QString url =
        setup.service.baseUrl().toString() + QStringLiteral("/vBox/Upload/") + account.user + u'/' + account.password;
    const QStringList curlArguments{QStringLiteral("--silent"),
                                    QStringLiteral("--fail"),
                                    QStringLiteral("-H"),
                                    QStringLiteral("Content-Type: application/octet-stream"),
                                    QStringLiteral("-H"),
                                    QStringLiteral("Expect:"),
                                    QStringLiteral("--data-binary"),
                                    u'@' + env->file,
                                    url};
    double floorTotal = 0;
    double appTotal = 0;
    for (auto _ : state) {
        const double floorSeconds = runProgram(QStringLiteral("curl"), curlArguments);
        setup.service.clearUploads();
        Repository repository(setup.context());
        QElapsedTimer clock;
        clock.start();
        const std::optional<bool> accepted = QCoro::waitFor(repository.vBoxUpload(dataPoint, env->file));
        const double appSeconds = double(clock.nsecsElapsed()) / 1e9;
        setup.service.clearUploads();
        if (floorSeconds < 0 || accepted != std::optional<bool>(true)) {
            state.SkipWithError(floorSeconds < 0 ? "curl failed" : "the app's upload failed");
            return;
        }
        floorTotal += floorSeconds;
        appTotal += appSeconds;
        state.SetIterationTime(appSeconds);
    }
    state.counters["curl_s"] = floorTotal / double(state.iterations());
    state.counters["ratio"] = appTotal / floorTotal;
}

} // namespace

BENCHMARK(sftpAgainstOpenSsh)->Name("P9_sftp_100MB")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(httpAgainstCurl)->Name("P10_http_100MB")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv, env);
}
