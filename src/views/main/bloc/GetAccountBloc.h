#pragma once

#include "api/ServiceContext.h"
#include "records/AccountModel.h"
#include "state/Bloc.h"
#include "state/VariantIndex.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <variant>

namespace GetAccountEventsNs {
Q_NAMESPACE
enum class GetAccountEvents { fetchAccData };
Q_ENUM_NS(GetAccountEvents)
} // namespace GetAccountEventsNs
using GetAccountEventsNs::GetAccountEvents;

struct GetAccountInitState {
    bool operator==(const GetAccountInitState &) const = default;
};
struct GetAccountLoading {
    bool operator==(const GetAccountLoading &) const = default;
};
struct GetAccountLoaded {
    AccountModel accountModel;
    bool operator==(const GetAccountLoaded &) const = default;
};
struct GetAccountError {
    QString message;
    bool operator==(const GetAccountError &) const = default;
};
using GetAccountState = std::variant<GetAccountInitState, GetAccountLoading, GetAccountLoaded, GetAccountError>;

// Loads the account of the logged-in user and records its tenant and reader roles
// in the settings store. The start screen makes its own; one more lives in the
// app-wide registry.
class GetAccountBloc : public StateNotifier, public Bloc<GetAccountEvents, GetAccountState>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Status status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool istMieter READ istMieter NOTIFY stateChanged)
    Q_PROPERTY(bool istAbleser READ istAbleser NOTIFY stateChanged)
    Q_PROPERTY(bool kannAblesen READ kannAblesen NOTIFY stateChanged)
    Q_PROPERTY(QString vorname READ vorname NOTIFY stateChanged)
    Q_PROPERTY(QString name READ name NOTIFY stateChanged)

public:
    enum class Status { Init, Loading, Loaded, Error };
    Q_ENUM(Status)

    // The error line when the account could not be loaded and the service gave no reason.
    static const QString accountNotLoaded;

    // Each call makes its service client from `context`.
    explicit GetAccountBloc(QObject *parent = nullptr);
    GetAccountBloc(ServiceContext context, QObject *parent);

    // The states' order in GetAccountState is the order of Status.
    Status status() const { return Status(state().index()); }
    QString errorMessage() const;
    // The loaded account, or an empty one before it arrives.
    AccountModel account() const;
    bool istMieter() const { return account().istMieter.value_or(false); }
    bool istAbleser() const { return account().istAbleser.value_or(false); }
    bool kannAblesen() const { return account().kannAblesen.value_or(false); }
    QString vorname() const { return account().vorname.value_or(QString()); }
    QString name() const { return account().name.value_or(QString()); }

    Q_INVOKABLE void fetchAccData() { add(GetAccountEvents::fetchAccData); }
    // Checks the connection and, when online, the session: an expired session ends
    // in the login screen. For an account that could not be loaded.
    Q_INVOKABLE void checkConnection();

protected:
    QCoro::Task<> handle(GetAccountEvents event) override;
    std::optional<GetAccountState> stateAfterFailure(const QString &message) const override
    {
        Q_UNUSED(message); // printed already; the user gets the German line
        return GetAccountError{accountNotLoaded};
    }

private:
    void requireNetwork() const;
    QCoro::Task<> runConnectionCheck();

    ServiceContext m_context;
};

static_assert(std::variant_size_v<GetAccountState> == 4 &&
                  readsAs<GetAccountState, GetAccountInitState>(GetAccountBloc::Status::Init) &&
                  readsAs<GetAccountState, GetAccountLoading>(GetAccountBloc::Status::Loading) &&
                  readsAs<GetAccountState, GetAccountLoaded>(GetAccountBloc::Status::Loaded) &&
                  readsAs<GetAccountState, GetAccountError>(GetAccountBloc::Status::Error),
              "GetAccountBloc::Status follows the order of GetAccountState");
