#pragma once

#include <QObject>
#include <QString>

// The app's four kinds of short user messages. Whoever draws them (toasts on
// phones, snack bars on desktops) listens to messageRequested(); every message
// is also kept in history() so that tests can assert on what the user was told.
class Messages : public QObject
{
    Q_OBJECT
public:
    enum Kind { Error, Success, Info, ErrorTop };
    Q_ENUM(Kind)

    struct Message {
        Kind kind;
        QString text;
        bool operator==(const Message &) const = default;
    };

    static Messages &instance();

    void show(Kind kind, const QString &text);
    const QList<Message> &history() const { return m_history; }
    void clearHistory() { m_history.clear(); }

Q_SIGNALS:
    void messageRequested(Messages::Kind kind, const QString &text);

private:
    // Not default-constructible, so that QML takes the one instance, instance().
    explicit Messages(QObject *parent) : QObject(parent) {}
    QList<Message> m_history;
};

void showErrorToast(const QString &text);
void showSuccessToast(const QString &text);
void showInfoToast(const QString &text);
// Always says "Offline", at the top of the screen on phones.
void showErrorToastTop();
