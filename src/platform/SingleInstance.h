#pragma once

#include <QCoroTask>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalSocket;

// One running app per user profile: a later start hands the files it was given to
// the running app over a local socket and ends. The running app listens under a name
// made from its settings file, so separate profiles (and tests) do not meet. On Unix the
// socket lies in the user's runtime folder, which nobody else may enter, and a socket
// there that is not the user's own is neither spoken to nor replaced.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QString name, QObject *parent = nullptr);

    // The socket name of the app whose settings live in `settingsPath`: on Unix a path in
    // socketFolder(), empty when there is no such folder.
    static QString nameFor(const QString &settingsPath);
    // The user's runtime folder ($XDG_RUNTIME_DIR, or the owner-only folder Qt stands in
    // with where it is unset or unfit), when it is the user's own and closed to others;
    // else empty.
    static QString socketFolder();
    // Sends the paths to the app running under `name`; false when none runs there, or
    // when the socket there is not the user's own. Blocking: meant for the start of a
    // process that ends right after.
    static bool handOver(const QString &name, const QStringList &paths);

    // Starts listening for later starts; false (with a console line) when it cannot.
    bool listen();

Q_SIGNALS:
    // The files a later start handed over, in the order given; never empty.
    void filesReceived(const QStringList &paths);

private:
    void acceptPending();
    QCoro::Task<> receive(QLocalSocket *socket);

    QString m_name;
    QLocalServer m_server;
};
