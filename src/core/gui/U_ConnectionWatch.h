#pragma once

#include <QObject>

class QTimer;

namespace kalvero {

class DbConnection;

// Watches the data module's connection: notices when the server drops it (a restart of the private server,
// the network), says so once, keeps the status bar truthful, and connects again when the server is back,
// restoring the session (its table of session variables, the warehouse, cash desk and period, the time-out).
class TConnectionWatch : public QObject {
    Q_OBJECT
public:
    explicit TConnectionWatch(QObject* parent = nullptr);

    // The connection watched; the data module's by default. Tests point it elsewhere.
    void setConnection(DbConnection* conn) { m_conn = conn; }
    bool lost() const { return m_lost; }
    // After an error reached the handler: when the connection turns out lost, reports the loss (once) and
    // returns true, so the error itself is not shown again and again.
    bool noticeFailure();
    // One look at the idle connection (also run by the watch's own timer).
    void check();
    // One attempt to connect again (also run by the retry timer while the connection is lost).
    bool retry();

    static constexpr int CheckIntervalMs = 5000;
    static constexpr int RetryIntervalMs = 3000;

signals:
    void connectionLost();
    void connectionRestored();

private:
    DbConnection* connection() const;
    void markLost();
    void restoreSession();

    DbConnection* m_conn = nullptr;
    QTimer* m_check;
    QTimer* m_retry;
    bool m_lost = false;
};

// The program's one watch, made on first use.
TConnectionWatch& ConnectionWatch();
// Whether the data module's connection is known to be lost (false before the watch exists).
bool ConnectionLost();

} // namespace kalvero
