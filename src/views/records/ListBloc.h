#pragma once

#include "api/ServiceContext.h"
#include "state/Bloc.h"

#include <QMetaEnum>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <stdexcept>
#include <variant>

// Where a list holder stands; the order of the kinds in each list holder's state.
namespace ListStatusNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(ListStatus)
// Unscoped, so that QML reaches the values as ListStatus.Loaded.
enum ListStatus { Init, Loading, Loaded, Error };
Q_ENUM_NS(ListStatus)
} // namespace ListStatusNs
using ListStatusNs::ListStatus;

// The four kinds of state of a list holder, in the order of ListStatus. Tag keeps the
// kinds of different holders apart.
template <typename Record, typename Tag>
struct ListStates {
    struct Init {
        bool operator==(const Init &) const = default;
    };
    struct Loading {
        bool operator==(const Loading &) const = default;
    };
    struct Loaded {
        QList<Record> list;
        bool operator==(const Loaded &) const = default;
    };
    struct Error {
        QString message;
        bool operator==(const Error &) const = default;
    };
    using State = std::variant<Init, Loading, Loaded, Error>;
};

// What the holders of the reading lists share: a state of the four kinds
// "nothing asked yet", "loading", "loaded" and an error (with `message`), in
// this order, and the service access for a service client made per event, so
// that a query outlasts a holder whose screen closes meanwhile.
template <typename Event, typename State, typename Error>
class ListBloc : public Bloc<Event, State>
{
public:
    ListBloc(State initial, ServiceContext context, QObject *parent)
        : Bloc<Event, State>(std::move(initial), parent), m_context(context)
    {
    }

    ListStatus status() const { return ListStatus(this->state().index()); }
    QString errorMessage() const
    {
        const auto *error = std::get_if<Error>(&this->state());
        return error ? error->message : QString();
    }

protected:
    // Queues the event of that name; an unknown name is written to the console and dropped.
    void addNamed(const QString &eventName)
    {
        bool known = false;
        const int value = QMetaEnum::fromType<Event>().keyToValue(eventName.toLatin1().constData(), &known);
        if (known)
            this->add(Event(value));
        else
            console::print(QStringLiteral("Unknown event ") + eventName);
    }

    std::optional<State> stateAfterFailure(const QString &message) const override { return State(Error{message}); }

    // The service access as given, which may be incomplete.
    const ServiceContext &context() const { return m_context; }

    // The app's service access; throws when it is not set up.
    const ServiceContext &serviceContext() const
    {
        if (!m_context.network || !m_context.probe || !m_context.store)
            throw std::runtime_error("The service client has no service access set up");
        return m_context;
    }

private:
    ServiceContext m_context;
};
