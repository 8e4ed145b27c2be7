#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A stand-in for `systemctl --user` where no user service manager runs (as in CI):
// a small script that accepts every request, records each as one line ("--user enable
// tessaria-reminder.timer") and answers "is-active" after "restart" until "disable".
class StandInSystemctl
{
public:
    StandInSystemctl();

    bool isReady() const { return m_ready; }
    QString program() const;
    QStringList calls() const;

private:
    QTemporaryDir m_folder;
    bool m_ready = false;
};
