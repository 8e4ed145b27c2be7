// tessaria-reading-service --port N --data FILE [--cert F --key F] [--limit N]
// Serves the reading service on the loopback interface and prints its address when ready.
#include "ReadingService.h"

#include "utilities/Console.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {
// Prints the message and returns 1, so main can hand the result straight back as the process exit
// code.
int failWith(const QString &message)
{
    console::print(message);
    return 1;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessaria-reading-service"));
    console::installMessageHandler();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Demo reading service of Tessaria"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port (0 picks a free one)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Data file (JSON)."),
                                        QStringLiteral("FILE"), QStringLiteral(TESSARIA_DEMO_DATA));
    const QCommandLineOption certOption(QStringLiteral("cert"), QStringLiteral("TLS certificate (PEM)."),
                                        QStringLiteral("F"));
    const QCommandLineOption keyOption(QStringLiteral("key"), QStringLiteral("TLS private key (PEM)."),
                                       QStringLiteral("F"));
    const QCommandLineOption limitOption(QStringLiteral("limit"),
                                         QStringLiteral("Most properties one list answer may hold."),
                                         QStringLiteral("N"), QStringLiteral("1000"));
    parser.addOptions({portOption, dataOption, certOption, keyOption, limitOption});
    // Handles --help itself; a malformed or unknown option also ends the program here, before any
    // value is read.
    parser.process(app);

    bool portOk = false;
    // toUInt fails on text or a negative sign; the 65535 check matters because the later quint16
    // cast would wrap, e.g. 70000 would become 4464.
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535)
        return failWith(QStringLiteral("--port must be a number from 0 to 65535."));
    bool limitOk = false;
    // Zero passes this check and is handed to setListLimit unchanged.
    const int limit = parser.value(limitOption).toInt(&limitOk);
    if (!limitOk || limit < 0)
        return failWith(QStringLiteral("--limit must be a number of 0 or more."));
    // Both options must be given or neither; this is what lets the TLS call below read --key
    // without checking it.
    if (parser.isSet(certOption) != parser.isSet(keyOption))
        return failWith(QStringLiteral("--cert and --key go together."));

    ReadingService service;
    service.setKeepsRequests(false);
    QString error;
    if (!service.loadData(parser.value(dataOption), &error))
        return failWith(error);
    service.setListLimit(limit);
    // TLS is set up only when a certificate was given; without one, setupTls is never called.
    if (parser.isSet(certOption) && !service.setupTls(parser.value(certOption), parser.value(keyOption), &error))
        return failWith(error);
    // A return of 0 is taken as failure; binding to LocalHost keeps the service off other
    // interfaces.
    if (service.listen(QHostAddress(QHostAddress::LocalHost), quint16(port)) == 0)
        return failWith(QStringLiteral("Cannot listen on port %1.").arg(port));

    // Printed only after listen succeeds, so this line marks the service as ready.
    console::print(QStringLiteral("Reading service ready at %1").arg(service.baseUrl().toString()));
    // Runs the event loop, which serves requests until the application quits.
    return app.exec();
}
