/*
 * Starts the app's real QML with a restored session, over a ServiceClientFixture, and lets tests
 * reach the start screen state and each tab's navigator. The constructor sets app-wide globals and
 * fakes, routes the AuthBloc's expiry into the app context and the sender, and builds the UI
 * harness. open() then stores a session and loads the app, and start() also waits for the bottom
 * bar and home screen. settle() waits until no navigator of any tab is busy.
 */
#include "StartScreenFixture.h"

#include "api/OfflineQueue.h"
#include "session/AuthBloc.h"
#include "state/SavedPostsCubit.h"
#include "utilities/Globals.h"
#include "utilities/SessionBinding.h"
#include "utilities/SharedPref.h"
#include "views/main/bloc/StartScreenHandle.h"
#include "views/main/bloc/StartScreenState.h"

#include <QFile>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QStandardPaths>
#include <QTest>

StartScreenFixture::StartScreenFixture(Options options) : m_options(std::move(options))
{
    QStandardPaths::setTestModeEnabled(true);
    // keepSettings lets a test start on the settings an earlier fixture left.
    if (!m_options.keepSettings)
        QFile::remove(SharedPref::defaultPath());
    Globals::instance().setIsTest(m_options.isTest);
    Globals::instance().setLoginname(QString());
    UrlLauncher::setCurrent(&m_browser);
    LocalNotifications::setCurrent(&m_reminders);
    // On a service error m_ui is never built, so open() must check before using it.
    if (!m_service.error().isEmpty())
        return; // open() reports it
    // The app's own session state, so that logout and expiry reach the session switch.
    ServiceContext context = m_service.context();
    context.sessionExpired = authBloc().closeOnExpiry();
    ServiceContext::setApp(context);
    m_service.sender().setSessionExpired(context.sessionExpired);
    m_ui = std::make_unique<UiHarness>(m_options.formFactor);
    // The queue count follows the sender's outcomes, as the app wires it.
    QObject::connect(&m_service.sender(), &QueueSender::entryFinished, &m_service.sender(), [this] {
        if (m_ui)
            m_ui->registry().get<SavedPostsCubit>()->showPosts(
                int(OfflineQueue(m_service.store()).countOf(SessionBinding::read().loginname)));
    });
}

StartScreenFixture::~StartScreenFixture()
{
    m_ui.reset();
    ServiceContext::setApp({});
    LocalNotifications::setCurrent(nullptr);
    UrlLauncher::setCurrent(nullptr);
    Globals::instance().setIsTest(false);
}

bool StartScreenFixture::open()
{
    if (!m_service.error().isEmpty()) {
        qWarning().noquote() << m_service.error();
        return false;
    }
    // A restored session: the app finds it in the settings store at start.
    m_service.logIn(m_options.login);
    return m_ui->loadApp();
}

bool StartScreenFixture::start()
{
    if (!open())
        return false;
    // The bottom bar gets 10 seconds; the home screen gets the harness's default wait.
    return m_ui->find(QStringLiteral("bottomBar"), 10000) && m_ui->find(QStringLiteral("homeScreen"));
}

StartScreenState *StartScreenFixture::startState() const
{
    return StartScreenHandle::instance().state();
}

QString StartScreenFixture::currentTab() const
{
    return startState() ? startState()->currentTabName() : QString();
}

int StartScreenFixture::depthOf(const QString &tabName) const
{
    QObject *navigator = m_ui->object(QStringLiteral("navigator") + tabName);
    // -1 when there is no navigator for that tab.
    return navigator ? navigator->property("depth").toInt() : -1;
}

bool StartScreenFixture::settle()
{
    return QTest::qWaitFor([this] {
        // Without a start state there are no navigators to check, so the wait succeeds at once.
        for (const QString &tab : startState() ? startState()->navigators() : QStringList()) {
            QObject *navigator = m_ui->object(QStringLiteral("navigator") + tab);
            if (navigator && navigator->property("busy").toBool())
                return false;
        }
        return true;
    });
}

void StartScreenFixture::pushScreen(const QString &tabName, const QString &objectName)
{
    QObject *navigator = m_ui->object(QStringLiteral("navigator") + tabName);
    if (!navigator)
        return;
    // Evaluated in the navigator's QML context with the navigator as scope, so push resolves to
    // the navigator's own method.
    QQmlExpression push(
        qmlContext(navigator), navigator,
        QStringLiteral("push(Qt.createComponent('qrc:/qt/qml/Tessaria/views/main/ui/TabPlaceholderScreen.qml'),"
                       " {title: 'Weiter', objectName: '%1'})")
            .arg(objectName));
    push.evaluate();
    // Errors are only logged; the caller sees the screen missing.
    if (push.hasError())
        qWarning().noquote() << push.error().toString();
}
