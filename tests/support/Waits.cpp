/*
 * Lets a test wait for a state reached in another thread or server session. PollUntil repeats a
 * check until it holds or time runs out, and the other waits supply the check, mostly a query on
 * pg_stat_activity by backend pid. Workstation publishes that pid from its thread.
 */
#include "Waits.h"

#include "U_DbError.h"

#include <QDeadlineTimer>
#include <QThread>

namespace kalvero::test {

int BackendPid(DbConnection& c) {
    return c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
}

bool PollUntil(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // The condition comes before the deadline, so it is checked at least once, even with a timeout
    // of 0.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

bool WaitsForLock(DbConnection& watch, int pid) {
    // With no row for `pid`, bool_or gives null, which coalesce turns into false.
    return watch
        .scalar(QStringLiteral("SELECT coalesce(bool_or(wait_event_type = 'Lock'), false) FROM pg_stat_activity "
                               "WHERE pid = ?"),
                {pid})
        .toBool();
}

bool WaitForLockWait(const ConnectParams& p, int pid, int timeoutMs) {
    DbConnection c;
    c.open(p);
    return PollUntil([&] { return WaitsForLock(c, pid); }, timeoutMs);
}

bool WaitForBackendGone(const ConnectParams& p, int pid, int timeoutMs) {
    DbConnection c;
    c.open(p);
    return PollUntil(
        [&] {
            return c.scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt() == 0;
        },
        timeoutMs);
}

void Workstation::start(const ConnectParams& p, std::function<void(DbConnection&)> work) {
    thread.reset(QThread::create([this, p, work = std::move(work)] {
        DbConnection c;
        c.open(p);
        // Stored before the work starts, so that a test can look for this backend while the work
        // is blocked.
        pid = BackendPid(c);
        try {
            work(c);
            // Not atomic, like sqlState and message: read them after join().
            done = true;
        } catch (const EDatabaseError& e) {
            sqlState = e.sqlState();
            message = e.message();
        }
    }));
    thread->start();
}

bool Workstation::started() const {
    return PollUntil([this] { return pid.load() != 0; });
}

} // namespace kalvero::test
