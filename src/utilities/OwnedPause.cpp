/*
 * Implements pauseFor() with a hand-made awaiter. The caller stays suspended until either a
 * single-shot timer of the owner fires or the owner is destroyed, whichever comes first, and
 * resumeOnce keeps the other event from resuming it a second time.
 */
#include "utilities/OwnedPause.h"

#include "utilities/ResumeOnce.h"

#include <QPointer>
#include <QTimer>

namespace {

class OwnedPause
{
public:
    OwnedPause(QObject *owner, std::chrono::milliseconds duration) : m_owner(owner), m_duration(duration) {}

    // A null or already destroyed owner skips the wait entirely, and await_resume then answers
    // false.
    bool await_ready() const noexcept { return !m_owner; }
    void await_suspend(std::coroutine_handle<> caller)
    {
        const auto resume = resumeOnce(caller);
        // The time-out goes with the owner; its destruction resumes the caller instead.
        const QMetaObject::Connection onDestroyed = QObject::connect(m_owner, &QObject::destroyed, resume);
        QTimer::singleShot(m_duration, m_owner, [resume, onDestroyed] {
            QObject::disconnect(onDestroyed);
            resume();
        });
    }
    bool await_resume() const noexcept { return !m_owner.isNull(); }

private:
    QPointer<QObject> m_owner;
    std::chrono::milliseconds m_duration;
};

} // namespace

QCoro::Task<bool> pauseFor(QObject *owner, std::chrono::milliseconds duration)
{
    OwnedPause pause(owner, duration); // named: GCC 12 destroys a temporary awaiter twice
    co_return co_await pause;
}
