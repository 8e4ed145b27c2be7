#pragma once

#include "ServiceClientFixture.h"
#include "UiHarness.h"
#include "platform/FakeCredentialStore.h"
#include "platform/FakeProcessExit.h"
#include "platform/FakeScanner.h"
#include "platform/FakeUrlLauncher.h"

#include <QSize>
#include <QString>

#include <memory>

class CredentialStore;

// The app's real QML as a user starts it, with the reading service on loopback
// behind the app's service context and the app's session state. Platform
// pieces a test cannot drive for real are fakes: the scanner, the URL launcher
// and the process exit; the credential store is the fake unless the test
// hands in another. The settings store starts empty; start() then starts the app.
class LoginUi
{
public:
    explicit LoginUi(FormFactor formFactor = FormFactor::Phone, QSize windowSize = {},
                     CredentialStore *credentials = nullptr);
    ~LoginUi();
    LoginUi(const LoginUi &) = delete;
    LoginUi &operator=(const LoginUi &) = delete;

    // Empty when the service is ready; otherwise why not.
    QString error() const { return m_error; }

    // Starts the app and waits for its first screen; false when it cannot be loaded.
    // Called again, it ends the running app first: a restart with the settings written so far.
    bool start();

    UiHarness &ui() { return *m_ui; }
    ServiceClientFixture &fixture() { return m_fixture; }
    ReadingService &service() { return m_fixture.service(); }

    // Replaces the text of a field the way a user does: click, select all, type.
    void enterText(const QString &fieldName, const QString &text);
    QString text(const QString &objectName) const;
    bool loginScreenShown() const;
    bool startScreenShown() const;
    // The texts of the messages shown to the user since the last call.
    QStringList takeMessages();
    // As takeMessages(), once there is at least one (or after a time-out).
    QStringList waitForMessages();
    int loginRequests();

    FakeScanner scanner;
    FakeCredentialStore fakeCredentials;
    FakeUrlLauncher launcher;
    FakeProcessExit processExit;

private:
    ServiceClientFixture m_fixture;
    FormFactor m_formFactor;
    QSize m_windowSize;
    std::unique_ptr<UiHarness> m_ui;
    QString m_error;
};
