/*
 * Writes each line as UTF-8 to stdout and copies it to every live Capture, which registers and
 * unregisters itself.
 */
#include "utilities/Console.h"

#include <QList>

#include <cstdio>

namespace console {
namespace {
QList<Capture *> &captures()
{
    static QList<Capture *> list;
    return list;
}

void handleQtMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    // Qt's message type and context are dropped, so warnings print as plain lines.
    print(message);
}
} // namespace

void print(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    // Flushed per line, so nothing waits in the buffer.
    std::fflush(stdout);
    for (Capture *capture : captures())
        capture->m_lines.append(line);
}

void installMessageHandler()
{
    qInstallMessageHandler(handleQtMessage);
}

Capture::Capture()
{
    captures().append(this);
}

Capture::~Capture()
{
    captures().removeOne(this);
}

} // namespace console
