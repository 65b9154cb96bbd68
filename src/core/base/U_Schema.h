#pragma once

#include "U_DbConnection.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace kalvero {

class ESchemaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The database objects the program ships, applied in order: numbered forward-only migrations for tables,
// then every routine file (views, functions, procedures, triggers) in its fixed load order.
class Schema {
public:
    struct Migration {
        int number;
        QString name;
        QString sql;
    };
    static QList<Migration> migrations();
    // The schema version this program brings: the number of its last migration.
    static int programVersion();
    static QString versionText(int version);
    // The routine files in load order, with their texts, and last the rights pass over all of them.
    static QList<QPair<QString, QString>> routines();
    static QString routinesDigest();

    // A database name the program accepts: letters, digits and '_', at most 63 characters.
    static bool isValidDatabaseName(const QString& name);
    static bool databaseExists(DbConnection& server, const QString& name);
    // Creates a database (Polish ICU collation) and brings it to the program's version. `server` is a
    // connection on the maintenance database; afterwards it is left there. Throws when the name is taken.
    static void createDatabase(DbConnection& server, const QString& name);
    // The version a database has (0 for an empty one).
    static int databaseVersion(DbConnection& db);
    // Upgrades an older database; refuses a newer one with a clear message. Returns the version reached.
    // `upTo` stops at an earlier version (routines are loaded only on reaching the program's own). What a migration
    // changed that the user must know of (a number it had to change, say) is added to `notes`, when given, and kept
    // in the log.
    static int upgrade(DbConnection& db, int upTo = -1, QStringList* notes = nullptr);
    // Fills a database with the demonstration data (one warehouse, a few items and clients).
    static void loadDemoData(DbConnection& db);
    // What a new database without the demonstration data starts with: one warehouse and the current year's
    // accounting period, so its administrator can work at once.
    static void loadStarterData(DbConnection& db);

    // The server's own databases (postgres, template0, template1), never the program's.
    static bool isServerDatabase(const QString& name);
    // Refuses, with a message for the user, a name that is one of the server's own databases.
    static void refuseForeignDatabaseName(const QString& name);
    // Upgrades a database of the program: refuses the server's own databases and any database without the
    // program's version row (another program's, or an empty one), leaving them untouched.
    static int upgradeProgramDatabase(DbConnection& db, QStringList* notes = nullptr);
};

} // namespace kalvero
