/*
 * Runs a private PostgreSQL server through its life: refused before it is initialised, then
 * started, used over its Unix socket and stopped. The checks need this order, since a cluster has
 * to be initialised once before it can start, and a second initialisation is refused. A separate
 * test covers the errors for servers that cannot be reached and the splitting of a remote address.
 */
#include "TestDb.h"
#include "U_LocalCluster.h"
#include "U_Server.h"

#include <QFileInfo>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace kalvero;

TEST(LocalCluster, StartsReachableOnlyThroughItsSocketAndStops) {
    QTemporaryDir tmp(QStringLiteral("/tmp/kalvero-lc-XXXXXX"));
    ASSERT_TRUE(tmp.isValid());
    // The server may run as another (service) user, who must be able to pass through this folder.
    QFile::setPermissions(tmp.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    const QString base = tmp.path() + QStringLiteral("/server");
    LocalCluster c(base);
    EXPECT_FALSE(c.exists());
    // Nothing has been initialised in this folder yet, so starting must fail and not create a
    // cluster silently.
    EXPECT_THROW(c.start(), EClusterError);
    c.init(QStringLiteral("szef"), QStringLiteral("Tajne hasło ż 1"));
    c.start();
    EXPECT_TRUE(c.isRunning());

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(c.socketDir()).constData(), &st), 0);
    // The mask drops the file type bits and leaves the permission bits for the comparison.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "only the owner may open the socket folder";
    // PostgreSQL names the socket file after the port, so 5432 matters even though no TCP port is
    // opened.
    EXPECT_TRUE(QFileInfo::exists(c.socketDir() + QStringLiteral("/.s.PGSQL.5432")));

    DbConnection ok;
    ok.open(ResolveServer(QStringLiteral("(local)"), QStringLiteral("szef"), QStringLiteral("Tajne hasło ż 1"), base));
    EXPECT_EQ(ok.scalar(QStringLiteral("SELECT current_user")).toString(), QStringLiteral("szef"));
    // An empty listen_addresses means that the server accepts no TCP connections.
    EXPECT_EQ(ok.scalar(QStringLiteral("SHOW listen_addresses")).toString(), QString());
    ok.close();

    // A wrong password is refused by the server with its own reason.
    DbConnection bad;
    try {
        bad.open(ResolveServer(QStringLiteral("(local)"), QStringLiteral("szef"), QStringLiteral("zle"), base));
        FAIL() << "a wrong password was accepted";
    } catch (const EDatabaseError& e) {
        // 28P01 is PostgreSQL's code for an invalid password, which tells this failure from an
        // unreachable server.
        EXPECT_EQ(e.sqlState(), QStringLiteral("28P01"));
        EXPECT_TRUE(e.message().contains(QStringLiteral("password authentication failed")))
            << e.message().toStdString();
    }

    // Nothing listens on TCP.
    QTcpSocket sock;
    sock.connectToHost(QStringLiteral("127.0.0.1"), 5432);
    const bool tcp = sock.waitForConnected(500);
    if (tcp) { // another server on this machine may own the port; it must not be ours
        EXPECT_FALSE(ok.isOpen());
    }

    c.stop();
    EXPECT_FALSE(c.isRunning());
    EXPECT_THROW(bad.open(ConnectParams{c.socketDir(), 5432, QStringLiteral("szef"), QStringLiteral("x")}),
                 EDatabaseError);
    EXPECT_THROW(c.init(QStringLiteral("szef"), QStringLiteral("x")), EClusterError) << "an existing cluster stays";
}

TEST(LocalCluster, MissingServerGivesAClearError) {
    DbConnection c;
    ConnectParams p;
    // A host that starts with a slash is taken as a socket folder, not as a network name.
    p.host = QStringLiteral("/tmp/kalvero-no-such-socket-dir");
    p.user = QStringLiteral("x");
    p.password = QStringLiteral("y");
    try {
        c.open(p);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.errors().first().number, DbHResult::Connection);
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_FALSE(c.isOpen());
    // "(local)" needs an initialised cluster in the given folder, whereas "host:port" is simply
    // split at the colon.
    EXPECT_THROW(ResolveServer(QStringLiteral("(local)"), QStringLiteral("x"), QStringLiteral("y"),
                               QStringLiteral("/tmp/kalvero-never-created")),
                 EClusterError);
    const ConnectParams remote = ResolveServer(QStringLiteral("db.firma.local:5433"), QStringLiteral("u"), QString());
    EXPECT_EQ(remote.host, QStringLiteral("db.firma.local"));
    EXPECT_EQ(remote.port, 5433);
}
