/*
 * Writes a shell script named systemctl into a temporary folder and makes it executable. The
 * script appends each call's arguments to calls.log beside it, and keeps an active marker file
 * that is-active reads back; calls() reads that log.
 */
#include "StandInSystemctl.h"

#include <QFile>

StandInSystemctl::StandInSystemctl()
{
    QFile script(program());
    // m_ready stays false when the folder or the file cannot be made.
    if (!m_folder.isValid() || !script.open(QIODevice::WriteOnly))
        return;
    script.write(R"sh(#!/bin/sh
here="$(dirname "$0")"
echo "$*" >> "$here/calls.log"
case "$2" in
    restart) touch "$here/active" ;;
    disable) rm -f "$here/active" ;;
    is-active) [ -f "$here/active" ] || exit 3 ;;
esac
exit 0
)sh");
    script.close();
    // Owner-only read, write and execute; m_ready records whether that took.
    m_ready = script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString StandInSystemctl::program() const
{
    return m_folder.filePath(QStringLiteral("systemctl"));
}

QStringList StandInSystemctl::calls() const
{
    QFile log(m_folder.filePath(QStringLiteral("calls.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
