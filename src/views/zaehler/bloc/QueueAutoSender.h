#pragma once

#include "api/Repository.h"
#include "api/ServiceContext.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

// Sends the logged-in user's queued readings by itself: when the connectivity probe
// reports the network back, and every few minutes while that user's entries wait and
// the app is in front. One run at a time (with the explicit runs, too); after a run
// that could not reach the service for every entry the pause doubles, up to a limit.
// No run while nobody is logged in.
Q_DECLARE_METATYPE(QueueRunResult)

class QueueAutoSender : public QObject
{
    Q_OBJECT
public:
    using InFront = std::function<bool()>;
    static constexpr std::chrono::minutes basePause{3};
    static constexpr std::chrono::minutes longestPause{48};

    // `inFront` tells whether the app is in front; the running app asks the application.
    QueueAutoSender(ServiceContext context, InFront inFront, QObject *parent = nullptr);
    ~QueueAutoSender() override;

    // The pause before the next periodic run.
    std::chrono::minutes pause() const { return m_pause; }
    bool isRunning() const { return m_running; }

public Q_SLOTS:
    // Runs now when a run is due: logged in, in front, entries of the user waiting.
    void runWhenDue();

Q_SIGNALS:
    // After every run this sender started.
    void runFinished(const QueueRunResult &result);

private:
    QCoro::Task<> run();
    bool isDue() const;

    ServiceContext m_context;
    InFront m_inFront;
    QTimer m_timer;
    std::chrono::minutes m_pause = basePause;
    bool m_running = false;
};
