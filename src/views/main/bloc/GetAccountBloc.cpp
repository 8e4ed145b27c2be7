/*
 * Loads the logged-in user's account through a Repository made from the bloc's ServiceContext.
 * handle() moves the state from Loading to Loaded or Error. The getters read whichever
 * GetAccountState is current, and they return empty or false values outside Loaded. Before Loaded
 * is emitted, the tenant and reader flags are written to SharedPref, with missing flags stored as
 * false.
 */
#include "views/main/bloc/GetAccountBloc.h"

#include "api/Repository.h"
#include "api/ServiceRefusal.h"
#include "utilities/SettingsKeys.h"
#include "utilities/SharedPref.h"

#include <QPointer>

#include <stdexcept>

const QString GetAccountBloc::accountNotLoaded = QStringLiteral(
    "Die Kontodaten konnten nicht geladen werden. Bitte prüfen Sie die Verbindung und versuchen Sie es erneut.");

// This delegates with the app-wide service context.
GetAccountBloc::GetAccountBloc(QObject *parent) : GetAccountBloc(ServiceContext::app(), parent)
{
}

GetAccountBloc::GetAccountBloc(ServiceContext context, QObject *parent)
    : StateNotifier(parent), Bloc(this, GetAccountInitState{}), m_context(context)
{
}

QString GetAccountBloc::errorMessage() const
{
    // The result is empty in every state except Error.
    const auto *error = std::get_if<GetAccountError>(&state());
    return error ? error->message : QString();
}

AccountModel GetAccountBloc::account() const
{
    const auto *loaded = std::get_if<GetAccountLoaded>(&state());
    return loaded ? loaded->accountModel : AccountModel();
}

void GetAccountBloc::requireNetwork() const
{
    // A missing network becomes an exception, so it goes through the same catch path as a failed
    // request.
    if (!m_context.network)
        throw std::runtime_error("The service client has no network access set up");
}

void GetAccountBloc::checkConnection()
{
    runConnectionCheck();
}

QCoro::Task<> GetAccountBloc::runConnectionCheck()
{
    try {
        requireNetwork();
        // Lives in this call, so that it outlasts a holder that goes away meanwhile.
        Repository repository(m_context);
        co_await repository.checkConnection();
    } catch (const std::exception &error) {
        // Connection-check failures are only printed, and the state is left untouched.
        console::print(QStringLiteral("Exception checkConnection: %1").arg(QString::fromUtf8(error.what())));
    }
}

QCoro::Task<> GetAccountBloc::handle(GetAccountEvents event)
{
    // Any other event is ignored.
    if (event != GetAccountEvents::fetchAccData)
        co_return;
    // Loading is emitted before the request, so the screen can show progress while it waits.
    emitState(GetAccountLoading{});
    QPointer<GetAccountBloc> alive(this);
    AccountModel account;
    try {
        requireNetwork();
        Repository repository(m_context);
        account = co_await repository.getAccountInfo();
    } catch (const ServiceRefusal &refusal) {
        // The service's own refusal text is shown as is.
        if (alive)
            emitState(GetAccountError{QString::fromUtf8(refusal.what())});
        co_return;
    } catch (const std::exception &) {
        // The call has printed the details; the user gets a line to act on.
        if (alive)
            emitState(GetAccountError{accountNotLoaded});
        co_return;
    }
    // Nothing is stored or emitted for a bloc that has been deleted.
    if (!alive)
        co_return;
    const SharedPref prefs;
    // The flags are written before Loaded, so a listener reacting to Loaded reads the new values.
    prefs.addBoolToSF(settingskeys::isMieter, account.istMieter.value_or(false));
    prefs.addBoolToSF(settingskeys::isAbleser, account.istAbleser.value_or(false));
    emitState(GetAccountLoaded{account});
}
