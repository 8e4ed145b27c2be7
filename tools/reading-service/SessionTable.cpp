/*
 * Keeps the open sessions in a hash keyed by a random id. Expiring a session only marks it, so
 * valid refuses it while count still includes it until remove is called.
 */
#include "SessionTable.h"

#include <QRandomGenerator>

QString SessionTable::open(const QString &loginText, const QString &userLogin)
{
    QString id;
    // A new id is drawn until it is not already in the table.
    do {
        quint32 words[4];
        QRandomGenerator::system()->fillRange(words);
        id.clear();
        // Each 32-bit word becomes 8 zero-padded hexadecimal digits, so 0x1a gives "0000001a".
        // Four words give 32 digits.
        for (quint32 word : words)
            id += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    } while (m_sessions.contains(id));
    m_sessions.insert(id, {loginText, userLogin});
    return id;
}

const SessionTable::Session *SessionTable::valid(const QString &sessionId, const QString &loginText) const
{
    const auto it = m_sessions.constFind(sessionId);
    // A session is refused when its id is unknown, when it has expired, or when the login text
    // differs from the one it was opened with.
    if (it == m_sessions.cend() || it->expired || it->loginText != loginText)
        return nullptr;
    return &*it;
}

bool SessionTable::remove(const QString &sessionId)
{
    return m_sessions.remove(sessionId) > 0;
}

void SessionTable::expire(const QString &sessionId)
{
    const auto it = m_sessions.find(sessionId);
    if (it != m_sessions.end())
        it->expired = true;
}

void SessionTable::expireAll()
{
    for (Session &session : m_sessions)
        session.expired = true;
}
