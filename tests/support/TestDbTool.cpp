// Starts and stops the test run's throw-away cluster with the program's own local-server code.
#include "TestDb.h"
#include "U_LocalCluster.h"
#include "U_Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>
#include <iostream>

using namespace kalvero;

// Exits with 0 when the command was carried out, 1 when it failed, with the reason on stderr, and
// 2 for a missing or unknown command. The folder comes from the same clusterDir() the tests use,
// so KALVERO_TEST_CLUSTER_DIR must be the same for both.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString cmd = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString dir = test::TestServer::clusterDir();
    LocalCluster cluster(dir);
    try {
        if (cmd == QLatin1String("start")) {
            // A cluster left by an earlier run is thrown away: every run starts from nothing.
            if (cluster.exists()) {
                // A failed stop does not end the run: the folder is removed next either way.
                try {
                    cluster.stop();
                } catch (...) {
                }
            }
            QDir(dir).removeRecursively();
            // Two 64-bit numbers in base 36, at most 13 digits each, give up to 26 letters and
            // digits, which fit on one line of conn.txt.
            const QString password = QString::number(QRandomGenerator::global()->generate64(), 36) +
                                     QString::number(QRandomGenerator::global()->generate64(), 36);
            const QString admin = QStringLiteral("kalvero_admin");
            cluster.init(admin, password);
            {
                // A throw-away cluster needs no durability: every test database is made and dropped within the run.
                QFile conf(cluster.dataDir() + QStringLiteral("/postgresql.conf"));
                // Appended, since the last setting of a name wins in postgresql.conf. The
                // enclosing block closes the file before the server starts and reads it.
                if (!conf.open(QIODevice::Append | QIODevice::Text))
                    throw std::runtime_error("cannot write postgresql.conf");
                QTextStream(&conf) << "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n";
            }
            cluster.start();
            QFile f(dir + QStringLiteral("/conn.txt"));
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
                throw std::runtime_error("cannot write conn.txt");
            // Narrowed to the owner while the file is still empty, before the password goes in.
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            // The order of the lines is the one adminParams() reads: host, port, user, password.
            QTextStream(&f) << cluster.socketDir() << "\n"
                            << cluster.port() << "\n"
                            << admin << "\n"
                            << password << "\n";
            // Closing flushes the text, which adminParams() reads back through a file object of
            // its own just below.
            f.close();
            DbConnection server;
            server.open(test::TestServer::adminParams());
            // The schema is built once here; DbTest then copies this database for each test.
            Schema::createDatabase(server, test::TestServer::templateDatabase());
            std::cout << "test cluster running in " << dir.toStdString() << std::endl;
            return 0;
        }
        if (cmd == QLatin1String("stop")) {
            // Here a failed stop is reported and ends with 1, and the folder stays.
            cluster.stop();
            QDir(dir).removeRecursively();
            return 0;
        }
    } catch (const EDatabaseError& e) {
        std::cerr << e.message().toStdString() << std::endl;
        return 1;
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::endl;
        return 1;
    }
    std::cerr << "usage: kalvero_testdb start|stop" << std::endl;
    return 2;
}
