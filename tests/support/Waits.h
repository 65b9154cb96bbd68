#pragma once

// Waiting for what the server, a timer or another thread does: a test waits for the condition it needs, never for a
// fixed time, since a loaded machine may take seconds for what a quiet one does at once.
#include "U_DbConnection.h"

#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

namespace kalvero::test {

// The upper bound of every such wait; a wait ends as soon as its condition holds.
constexpr int kTestWaitMs = 60000;

// The server's process serving `c`.
int BackendPid(DbConnection& c);
// Polls `done` every few milliseconds without running the event loop (for worker threads); true once it holds.
bool PollUntil(const std::function<bool()>& done, int timeoutMs = kTestWaitMs);
// Whether backend `pid` waits for a lock now; `watch` must be outside any transaction (a transaction sees one
// snapshot of the server's activity).
bool WaitsForLock(DbConnection& watch, int pid);
// Waits until backend `pid` waits for a lock another transaction holds; false when it never did within `timeoutMs`.
// Asks on a connection of its own, so any thread may wait, also while the caller's own connection is busy.
bool WaitForLockWait(const ConnectParams& p, int pid, int timeoutMs = kTestWaitMs);
// Waits until the server no longer lists backend `pid` (it has ended); false when it still did after `timeoutMs`.
bool WaitForBackendGone(const ConnectParams& p, int pid, int timeoutMs = kTestWaitMs);

// Another workstation: runs its work on a connection of its own in a thread of its own; what the server refused it
// with is kept for the test.
struct Workstation {
    std::unique_ptr<QThread> thread;
    std::atomic<int> pid{0};
    QString sqlState; // empty: the work went through
    QString message;
    bool done = false;

    void start(const ConnectParams& p, std::function<void(DbConnection&)> work);
    // Whether its connection is open (its `pid` known) within the bound.
    bool started() const;
    // Whether it comes to wait for a lock another transaction holds.
    bool waitsForLock(const ConnectParams& p) const { return started() && WaitForLockWait(p, pid.load()); }
    void join() { thread->wait(); }
    ~Workstation() {
        if (thread)
            thread->wait();
    }
};

} // namespace kalvero::test
