// The server's own databases (postgres, where a login's connection starts, and template1) let no login take an
// advisory lock once the program has made or started its private server, or made or upgraded a firm's database as the
// server's administrator; done again, it changes nothing, and an administrator who may not do it is not stopped.
#include "TestDb.h"
#include "U_LocalCluster.h"
#include "U_Schema.h"
#include "U_Server.h"
#include "U_ServerLocks.h"

#include <QTemporaryDir>
#include <functional>

using namespace kalvero;
using namespace kalvero::test;

namespace {

const char* const Password = "Tajne hasło 96";

// What a login may still run of the advisory lock functions in a database, by name ("" when none).
QString openTo(DbConnection& admin, const QString& role) {
    return admin
        .scalar(
            QStringLiteral("SELECT coalesce(string_agg(DISTINCT p.proname::text, ' ' ORDER BY p.proname::text), '') "
                           "FROM pg_proc p WHERE p.pronamespace = 'pg_catalog'::regnamespace "
                           "AND p.proname ~ '^pg_(try_)?advisory_' AND has_function_privilege(?, p.oid, 'EXECUTE')"),
            {role})
        .toString();
}

// Gives every login the advisory lock functions again, as a server made by an earlier version or by hand has them.
void reopen(DbConnection& admin) {
    admin.exec(QStringLiteral(R"(DO $$
        DECLARE f regprocedure;
        BEGIN
            FOR f IN SELECT p.oid FROM pg_proc p
                      WHERE p.pronamespace = 'pg_catalog'::regnamespace AND p.proname ~ '^pg_(try_)?advisory_' LOOP
                EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO PUBLIC', f);
            END LOOP;
        END $$)"));
}

class ServerLocksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_tmp.isValid());
        // The server may run as another (service) user, who must be able to pass through this folder.
        QFile::setPermissions(m_tmp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup |
                                                QFile::ExeOther);
        m_base = m_tmp.path() + QStringLiteral("/server");
        m_cluster = std::make_unique<LocalCluster>(m_base);
        m_cluster->init(QStringLiteral("szef"), QString::fromUtf8(Password));
        m_cluster->start();
        auto admin = connect(QStringLiteral("postgres"));
        admin->exec(QStringLiteral("CREATE ROLE sklep LOGIN PASSWORD 'Haslo-1'"));
        admin->exec(QStringLiteral("CREATE ROLE kierownik LOGIN CREATEDB PASSWORD 'Haslo-2'"));
    }
    void TearDown() override {
        if (m_cluster)
            m_cluster->stop();
    }

    ConnectParams params(const QString& database, const QString& user = QStringLiteral("szef"),
                         const QString& password = QString::fromUtf8(Password)) const {
        ConnectParams p = ResolveServer(QStringLiteral("(local)"), user, password, m_base);
        p.database = database;
        return p;
    }
    std::unique_ptr<DbConnection> connect(const QString& database) const {
        auto c = std::make_unique<DbConnection>();
        c->open(params(database));
        return c;
    }
    // The server's own databases, each as its administrator sees it.
    static QStringList serverDatabases() { return {QStringLiteral("postgres"), QStringLiteral("template1")}; }

    // The login of the shop may take no advisory lock in either of the server's own databases.
    void expectClosed() {
        for (const QString& database : serverDatabases()) {
            SCOPED_TRACE(database.toStdString());
            EXPECT_EQ(openTo(*connect(database), QStringLiteral("sklep")).toStdString(), "");
            DbConnection shop;
            shop.open(params(database, QStringLiteral("sklep"), QStringLiteral("Haslo-1")));
            try {
                shop.exec(QStringLiteral("SELECT count(pg_advisory_lock(i)) FROM generate_series(1, 1000) i"));
                ADD_FAILURE() << "the login took advisory locks";
            } catch (const EDatabaseError& e) {
                EXPECT_EQ(e.sqlState(), QStringLiteral("42501")) << e.message().toStdString();
            }
        }
    }
    void reopenAll() {
        for (const QString& database : serverDatabases()) {
            auto admin = connect(database);
            reopen(*admin);
            ASSERT_NE(openTo(*admin, QStringLiteral("sklep")), QString());
        }
    }

    QTemporaryDir m_tmp{QStringLiteral("/tmp/kalvero-sl-XXXXXX")};
    QString m_base;
    std::unique_ptr<LocalCluster> m_cluster;
};

} // namespace

// Each way the program acts as the server's administrator closes the server's own databases: on a server made by an
// earlier version (where every login still has the functions) and again on one it closed already.
TEST_F(ServerLocksTest, NoLoginTakesAnAdvisoryLockInTheServersOwnDatabases) {
    SCOPED_TRACE("a private server made and started");
    expectClosed();

    const QString firm = QStringLiteral("firma_96");
    const struct {
        const char* what;
        std::function<void()> act;
        bool again; // done again on a server closed already, it goes through and leaves it closed
    } paths[] = {
        {"the private server started again",
         [&] {
             m_cluster->stop();
             m_cluster->start();
         },
         true},
        {"a firm's database made", [&] { Schema::createDatabase(*connect(QStringLiteral("postgres")), firm); }, false},
        {"a firm's database upgraded to routines of this version",
         [&] {
             auto db = connect(firm);
             db->exec(QStringLiteral("UPDATE toolSysVersion SET SkrotProcedur = NULL WHERE DEL = 0"));
             Schema::upgradeProgramDatabase(*db);
         },
         true},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.what);
        reopenAll();
        path.act();
        expectClosed();
        if (path.again) {
            path.act();
            expectClosed();
        }
    }
}

// An administrator of the server who is no superuser (here one who may make databases) may not take the functions from
// the logins: the step says so and changes nothing, and the work that asked for it goes on.
TEST_F(ServerLocksTest, AnAdministratorWhoMayNotCloseThemIsNotStopped) {
    reopenAll();
    DbConnection manager;
    manager.open(params(QStringLiteral("postgres"), QStringLiteral("kierownik"), QStringLiteral("Haslo-2")));
    EXPECT_FALSE(CloseAdvisoryLocks(manager));
    CloseServerAdvisoryLocks(
        params(QStringLiteral("postgres"), QStringLiteral("kierownik"), QStringLiteral("Haslo-2")));
    for (const QString& database : serverDatabases())
        EXPECT_NE(openTo(*connect(database), QStringLiteral("sklep")), QString()) << database.toStdString();
    // Its superuser may.
    EXPECT_TRUE(CloseAdvisoryLocks(*connect(QStringLiteral("postgres"))));
    EXPECT_EQ(openTo(*connect(QStringLiteral("postgres")), QStringLiteral("sklep")), QString());
}
