#pragma once

#include <QString>
#include <QStringList>

// The app's console: plain lines, no levels, no time stamps.
// Secrets (passwords, session ids, the client id, upload credentials) never go here.
namespace console {

void print(const QString &line);

// Routes Qt's own messages (QML warnings and the like) through print().
void installMessageHandler();

// Collects every line printed while it lives; lets tests assert on the console.
class Capture
{
public:
    Capture();
    ~Capture();
    Capture(const Capture &) = delete;
    Capture &operator=(const Capture &) = delete;

    QStringList lines() const { return m_lines; }
    QString text() const { return m_lines.join(u'\n'); }
    void clear() { m_lines.clear(); }

private:
    friend void print(const QString &line);
    QStringList m_lines;
};

} // namespace console
