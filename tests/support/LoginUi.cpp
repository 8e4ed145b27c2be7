/*
 * Sets up the app's global service context and platform fakes around a ServiceClientFixture, and
 * builds a fresh UiHarness on each start(). The constructor routes the expiry callback of the
 * fixture's AuthBloc into both the app context and the queue sender. The destructor clears every
 * global it set, once the harness is gone. When the fixture reports an error, the constructor
 * returns early and leaves those globals unset.
 */
#include "LoginUi.h"

#include "api/ServiceContext.h"
#include "session/AuthBloc.h"
#include "utilities/Messages.h"
#include "utilities/SharedPref.h"

#include <QFile>
#include <QQuickItem>
#include <QTest>

LoginUi::LoginUi(FormFactor formFactor, QSize windowSize, CredentialStore *credentials)
    : m_formFactor(formFactor), m_windowSize(windowSize)
{
    if (!m_fixture.error().isEmpty()) {
        m_error = m_fixture.error();
        return;
    }
    ServiceContext context = m_fixture.context();
    context.sessionExpired = authBloc().closeOnExpiry();
    ServiceContext::setApp(context);
    m_fixture.sender().setSessionExpired(context.sessionExpired);
    Scanner::setCurrent(&scanner);
    // A store handed in is used but not owned; null selects fakeCredentials.
    CredentialStore::setCurrent(credentials ? credentials : &fakeCredentials);
    UrlLauncher::setCurrent(&launcher);
    ProcessExit::setCurrent(&processExit);

    // The settings store of the app, as the harness opens it, starts empty.
    SharedPref::close();
    // The store is closed first and then its file is removed, so the next start reads no settings
    // from earlier runs.
    QFile::remove(SharedPref::defaultPath());
}

LoginUi::~LoginUi()
{
    // The harness goes first, while the context and fakes it may still reach are still set.
    m_ui.reset();
    ServiceContext::setApp({});
    Scanner::setCurrent(nullptr);
    CredentialStore::setCurrent(nullptr);
    UrlLauncher::setCurrent(nullptr);
    ProcessExit::setCurrent(nullptr);
}

bool LoginUi::start()
{
    // The running app is torn down before the new harness is built, so two never exist at once.
    m_ui.reset();
    m_ui = std::make_unique<UiHarness>(m_formFactor, m_windowSize);
    // Either of the two first screens counts as a successful start.
    return m_ui->loadApp() && (m_ui->find(QStringLiteral("loginScreen")) || m_ui->find(QStringLiteral("startScreen")));
}

void LoginUi::enterText(const QString &fieldName, const QString &text)
{
    QQuickItem *field = m_ui->find(fieldName);
    QVERIFY2(field, qPrintable(fieldName + QStringLiteral(" is not shown")));
    m_ui->click(field);
    QVERIFY(field->hasActiveFocus());
    // Ctrl+A and then Backspace clear any earlier text, so the typed text replaces it rather than
    // adding to it.
    m_ui->pressKey(Qt::Key_A, Qt::ControlModifier);
    m_ui->pressKey(Qt::Key_Backspace);
    m_ui->typeText(text);
}

QString LoginUi::text(const QString &objectName) const
{
    const QObject *item = m_ui->object(objectName);
    return item ? item->property("text").toString() : QString();
}

bool LoginUi::loginScreenShown() const
{
    return m_ui->isShown(QStringLiteral("loginScreen"));
}

bool LoginUi::startScreenShown() const
{
    return m_ui->isShown(QStringLiteral("startScreen"));
}

QStringList LoginUi::takeMessages()
{
    QStringList texts;
    for (const Messages::Message &message : Messages::instance().history())
        texts.append(message.text);
    // Clearing the history makes the next call see only newer messages.
    Messages::instance().clearHistory();
    return texts;
}

QStringList LoginUi::waitForMessages()
{
    // On the default qWaitFor time-out the answer is empty and the history is left as it was.
    if (!QTest::qWaitFor([] { return !Messages::instance().history().isEmpty(); }))
        return {};
    return takeMessages();
}

int LoginUi::loginRequests()
{
    return int(service().requests(QStringLiteral("/Session/RequestSession")).size());
}
