/*
 * Routes every user message through the one Messages object. show() first records a message in the
 * history and then emits it for whoever draws it; the four free functions only pick the kind.
 */
#include "utilities/Messages.h"

Messages &Messages::instance()
{
    static Messages *messages = new Messages(nullptr);
    return *messages;
}

void Messages::show(Kind kind, const QString &text)
{
    m_history.append({kind, text});
    Q_EMIT messageRequested(kind, text);
}

void showErrorToast(const QString &text)
{
    Messages::instance().show(Messages::Error, text);
}

void showSuccessToast(const QString &text)
{
    Messages::instance().show(Messages::Success, text);
}

void showInfoToast(const QString &text)
{
    Messages::instance().show(Messages::Info, text);
}

void showErrorToastTop()
{
    Messages::instance().show(Messages::ErrorTop, QStringLiteral("Offline"));
}
