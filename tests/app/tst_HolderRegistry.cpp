/*
 * Checks that HolderRegistry calls a holder's factory only on the first get<T> for that type,
 * returns the same pointer on later gets, and destroys the holders it made, newest first, when it
 * goes out of scope. Both holder types write to the shared events list when they are made and
 * destroyed, and init clears the list before each test, so the expected lists follow the order of
 * the calls.
 */
#include "state/HolderRegistry.h"

#include <QTest>

namespace {

QStringList events;

class FirstHolder : public QObject
{
public:
    FirstHolder() { events << "made first"; }
    ~FirstHolder() override { events << "closed first"; }
};

class SecondHolder : public QObject
{
public:
    SecondHolder() { events << "made second"; }
    ~SecondHolder() override { events << "closed second"; }
};

} // namespace

class TestHolderRegistry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { events.clear(); }

    void holdersAreMadeLazilyOncePerTypeAndClosedNewestFirst()
    {
        {
            // The inner scope ends the registry's life before the last comparison.
            HolderRegistry registry;
            registry.add<FirstHolder>([] { return std::make_unique<FirstHolder>(); });
            registry.add<SecondHolder>([] { return std::make_unique<SecondHolder>(); });
            QVERIFY(events.isEmpty());

            SecondHolder *second = registry.get<SecondHolder>();
            FirstHolder *first = registry.get<FirstHolder>();
            QCOMPARE(registry.get<SecondHolder>(), second);
            QCOMPARE(registry.get<FirstHolder>(), first);
            // Second was fetched first, so it was made first; the repeated gets made nothing new.
            QCOMPARE(events, (QStringList{"made second", "made first"}));
        }
        // Closing runs in reverse order of making: first, made last, closes first.
        QCOMPARE(events, (QStringList{"made second", "made first", "closed first", "closed second"}));
    }

    void aHolderNeverLookedUpIsNeverMade()
    {
        {
            HolderRegistry registry;
            registry.add<FirstHolder>([] { return std::make_unique<FirstHolder>(); });
            registry.add<SecondHolder>([] { return std::make_unique<SecondHolder>(); });
            registry.get<FirstHolder>();
            // SecondHolder's factory never runs, so only FirstHolder appears in events.
            QVERIFY(!registry.isConstructed(typeid(SecondHolder)));
        }
        QCOMPARE(events, (QStringList{"made first", "closed first"}));
    }
};

QTEST_GUILESS_MAIN(TestHolderRegistry)
#include "tst_HolderRegistry.moc"
