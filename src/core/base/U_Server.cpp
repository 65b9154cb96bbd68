/*
 * Turns the server text a user types into connection parameters, either for the private cluster,
 * which is brought up first, or for a named host with an optional port.
 */
#include "U_Server.h"

#include "U_LocalCluster.h"

namespace kalvero {

bool IsLocalServer(const QString& server) {
    const QString s = server.trimmed();
    return s.isEmpty() || s.compare(QLatin1String(LocalServerName), Qt::CaseInsensitive) == 0;
}

ConnectParams ResolveServer(const QString& server, const QString& user, const QString& password,
                            const QString& localBaseDir) {
    ConnectParams p;
    p.user = user;
    p.password = password;
    if (IsLocalServer(server)) {
        LocalCluster cluster(localBaseDir.isEmpty() ? LocalCluster::defaultBaseDir() : localBaseDir);
        cluster.ensureRunning();
        p.host = cluster.socketDir();
        p.port = cluster.port();
        return p;
    }
    QString s = server.trimmed();
    const int colon = s.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && !s.startsWith(QLatin1Char('['))) {
        bool ok = false;
        const int port = s.mid(colon + 1).toInt(&ok);
        // "srv:5433" gives host srv and port 5433. With "srv:70000" the port is out of range, so
        // the whole text stays the host and p.port keeps its initial value.
        if (ok && port > 0 && port < 65536) {
            p.port = port;
            s = s.left(colon);
        }
    }
    p.host = s;
    return p;
}

} // namespace kalvero
