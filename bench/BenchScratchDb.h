#pragma once

// What every benchmark program does around its measurements: a scratch database made from the test cluster's
// template, dropped afterwards whatever happened, and the median of repeated timings.
#include "BenchMeasure.h"
#include "TestDb.h"
#include "U_DbConnection.h"
#include "U_Schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

namespace kalvero::bench {

// A benchmark's output goes out line by line, also into a file or a pipe (where it would otherwise wait for the
// buffer to fill, and a long run would show nothing for minutes).
inline void PrintAsItGoes() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
}

// Creates the scratch database `<prefix>_<pid>`, fills it with `build` (the time it took printed after `what`),
// runs `measure` on it and drops it. Returns what `measure` returns, or 2 when anything failed.
inline int RunOnScratchDatabase(const QString& prefix, const char* what,
                                const std::function<void(DbConnection&)>& build,
                                const std::function<int(DbConnection&)>& measure) {
    PrintAsItGoes();
    const QString name = QStringLiteral("%1_%2").arg(prefix).arg(QCoreApplication::applicationPid());
    auto drop = [&name] {
        DbConnection admin;
        admin.open(test::TestServer::adminParams());
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    };
    try {
        {
            DbConnection admin;
            admin.open(test::TestServer::adminParams());
            admin.exec(
                QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, test::TestServer::templateDatabase()));
        }
        int rc = 0;
        {
            DbConnection db;
            db.open(test::TestServer::adminParams(name));
            QElapsedTimer t;
            t.start();
            build(db);
            std::printf("built %s in %.1f s\n", what, t.elapsed() / 1000.0);
            rc = measure(db);
        }
        drop();
        return rc;
    } catch (const EDatabaseError& e) {
        std::fprintf(stderr, "%s\n", e.allDescriptions().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    try {
        drop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 2;
}

// The database `name`, built by `build` the first time and left in place; a later run reuses it, upgraded to the
// program's current schema and routines as any program database is, and calls `reuse` first (to undo what a run cut
// short left behind). A build that did not finish is not reused: the database is marked built only at its end, and
// one without the mark is dropped and built again. `from`: a kept database to start the build from, a copy of it
// (when it was built completely), instead of the cluster's empty template. Returns what `measure` returns, or 2 when
// anything failed.
inline int RunOnKeptDatabase(const QString& name, const char* what, const std::function<void(DbConnection&)>& build,
                             const std::function<void(DbConnection&)>& reuse,
                             const std::function<int(DbConnection&)>& measure, const QString& from = QString()) {
    PrintAsItGoes();
    const QString mark = QStringLiteral("built completely");
    try {
        bool built = false;
        {
            DbConnection admin;
            admin.open(test::TestServer::adminParams());
            auto complete = [&](const QString& db) {
                return Schema::databaseExists(admin, db) &&
                       admin.scalar(QStringLiteral("SELECT shobj_description(oid, 'pg_database') FROM pg_database "
                                                   "WHERE datname = ?"),
                                    {db})
                               .toString() == mark;
            };
            if (Schema::databaseExists(admin, name) && !complete(name)) {
                std::printf("%s was left half built: building it again\n", qPrintable(name));
                admin.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));
            }
            if (!Schema::databaseExists(admin, name)) {
                const bool copy = !from.isEmpty() && complete(from);
                admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                               .arg(name, copy ? from : test::TestServer::templateDatabase()));
                built = true;
            }
        }
        DbConnection db;
        db.open(test::TestServer::adminParams(name));
        // The cluster's template may be older than this program.
        Schema::upgrade(db);
        if (built) {
            QElapsedTimer t;
            t.start();
            build(db);
            db.exec(QStringLiteral("COMMENT ON DATABASE %1 IS '%2'").arg(name, mark));
            std::printf("built %s in %.1f s (kept as %s)\n", what, t.elapsed() / 1000.0, qPrintable(name));
        } else {
            reuse(db);
            std::printf("reusing %s, upgraded to the program's schema and routines\n", qPrintable(name));
        }
        return measure(db);
    } catch (const EDatabaseError& e) {
        std::fprintf(stderr, "%s\n", e.allDescriptions().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 2;
}

} // namespace kalvero::bench
