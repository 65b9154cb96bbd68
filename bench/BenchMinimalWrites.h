#pragma once

// The minimal writes of a stock document's save, the hand side a save through the engine is held to: every row the
// engine's save left (the series' counter moved on, the header, its lines, the document's kept line count, the
// allocation rows and the deliveries they drew on set to their stock after the save) written directly, in one
// statement a table, with the engine's triggers switched off (the foreign keys stay on), committed. The rows are
// taken from a save through the engine once, so both sides leave the same rows; each write is undone afterwards the
// same way, which gives the stock back. With the header kept, the save measured is that of the lines alone (the
// header written before it): the header stays and its kept line count is set instead of inserted.
#include "TestDb.h"
#include "U_DbConnection.h"

#include <QElapsedTimer>

namespace kalvero::bench {

class MinimalWrites {
public:
    // After the engine's save of the document `doc` has committed: keeps its rows aside, then deletes it through the
    // engine (which gives the stock back) and keeps the deliveries' stock as it is again.
    void record(DbConnection& db, const QString& doc, bool keepHeader = false) {
        m_keepHeader = keepHeader;
        db.execScript(QStringLiteral(
            "DROP TABLE IF EXISTS mw_dok, mw_poz, mw_stan, mw_stan_before, mw_alloc, mw_after, mw_before"));
        // Made empty and filled by a statement with the key bound (a table's creation takes no bound values).
        db.execScript(QStringLiteral("CREATE TEMP TABLE mw_dok AS SELECT * FROM tblDokTrans WITH NO DATA; "
                                     "CREATE TEMP TABLE mw_poz AS SELECT * FROM tblDokTransSzcz WITH NO DATA; "
                                     "CREATE TEMP TABLE mw_stan AS SELECT * FROM tblDokTransStan WITH NO DATA; "
                                     "CREATE TEMP TABLE mw_stan_before AS SELECT * FROM tblDokTransStan WITH NO DATA"));
        db.exec(QStringLiteral("INSERT INTO mw_dok SELECT * FROM tblDokTrans WHERE UID = ?"), {doc});
        db.exec(QStringLiteral("INSERT INTO mw_poz SELECT * FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {doc});
        db.exec(QStringLiteral("INSERT INTO mw_stan SELECT * FROM tblDokTransStan WHERE UID = ?"), {doc});
        db.execScript(
            QStringLiteral("CREATE TEMP TABLE mw_alloc AS SELECT * FROM tblDokTransSzczDostawy "
                           "  WHERE UID_Linii IN (SELECT UID FROM mw_poz) ORDER BY ID; "
                           "CREATE TEMP TABLE mw_after AS SELECT s.ID, s.BO, s.PR, s.OstatniRuch FROM tblKartStanB s "
                           "  WHERE s.UID_MainTab IN (SELECT UID_Dostawy FROM mw_alloc);"));
        if (keepHeader)
            db.exec(QStringLiteral("DELETE FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {doc});
        else
            db.exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {doc});
        db.exec(QStringLiteral("INSERT INTO mw_stan_before SELECT * FROM tblDokTransStan WHERE UID = ?"), {doc});
        db.execScript(QStringLiteral("CREATE TEMP TABLE mw_before AS SELECT s.ID, s.BO, s.PR, s.OstatniRuch "
                                     "FROM tblKartStanB s WHERE s.ID IN (SELECT ID FROM mw_after); "
                                     "ANALYZE mw_dok, mw_poz, mw_stan, mw_alloc, mw_after, mw_before"));
        // Whether the save took the document's number from its series' counter.
        m_counter = db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM mw_dok d JOIN toolNumeracjaDok n "
                                             "ON n.Nr_Mag = d.Nr_Mag AND n.KodDok = d.KodDok "
                                             "AND n.Rok = extract(year FROM d.Data_wystawienia) "
                                             "AND n.OstatniNr = d.Nr_dokum)"))
                        .toBool();
        m_dok = columns(db, "tbldoktrans");
        m_poz = columns(db, "tbldoktransszcz");
        m_stan = columns(db, "tbldoktransstan");
        m_alloc = columns(db, "tbldoktransszczdostawy");
        m_stanSet = db.scalar(QStringLiteral("SELECT string_agg(format('%1$I = m.%1$I', attname), ', ' "
                                             "ORDER BY attnum) FROM pg_attribute WHERE attrelid = "
                                             "'tbldoktransstan'::regclass AND attnum > 0 AND NOT attisdropped"))
                        .toString();
        m_rows = db.scalar(QStringLiteral("SELECT (SELECT count(*) FROM mw_dok) + (SELECT count(*) FROM mw_poz) + "
                                          "(SELECT count(*) FROM mw_stan) + (SELECT count(*) FROM mw_alloc) + "
                                          "(SELECT count(*) FROM mw_after)"))
                     .toInt();
    }

    // The rows the save left: header, lines, kept line count, allocation rows and deliveries.
    int rows() const { return m_rows; }

    // Writes the kept rows again and commits; milliseconds (switching the triggers off and on is left out of the
    // time). Undone afterwards, untimed.
    double write(DbConnection& db) {
        db.beginTransaction();
        triggers(db, false);
        // The deliveries by their key's index: left to itself the planner reads the whole table for them.
        db.execScript(QStringLiteral("SET LOCAL enable_hashjoin = off; SET LOCAL enable_mergejoin = off"));
        QElapsedTimer t;
        t.start();
        db.execScript(QStringLiteral("UPDATE toolNumeracjaDok n SET OstatniNr = n.OstatniNr + 1 FROM mw_dok d "
                                     "  WHERE %5 AND n.Nr_Mag = d.Nr_Mag AND n.KodDok = d.KodDok "
                                     "    AND n.Rok = extract(year FROM d.Data_wystawienia); "
                                     "INSERT INTO tblDokTrans (%1) SELECT %1 FROM mw_dok WHERE NOT %6; "
                                     "INSERT INTO tblDokTransSzcz (%2) SELECT %2 FROM mw_poz; "
                                     "INSERT INTO tblDokTransStan (%3) SELECT %3 FROM mw_stan WHERE NOT %6; "
                                     "UPDATE tblDokTransStan s SET %7 FROM mw_stan m WHERE %6 AND s.UID = m.UID; "
                                     "UPDATE tblKartStanB s SET BO = a.BO, PR = a.PR, OstatniRuch = a.OstatniRuch "
                                     "  FROM mw_after a WHERE s.ID = a.ID; "
                                     "INSERT INTO tblDokTransSzczDostawy (%4) OVERRIDING SYSTEM VALUE "
                                     "  SELECT %4 FROM mw_alloc ORDER BY ID")
                          .arg(m_dok, m_poz, m_stan, m_alloc, counter(), keep(), m_stanSet));
        double ms = t.nsecsElapsed() / 1e6;
        triggers(db, true);
        t.restart();
        db.commit();
        ms += t.nsecsElapsed() / 1e6;

        db.beginTransaction();
        triggers(db, false);
        db.execScript(
            QStringLiteral(
                "DELETE FROM tblDokTransSzczDostawy WHERE UID_Linii IN (SELECT UID FROM mw_poz); "
                "UPDATE tblKartStanB s SET BO = b.BO, PR = b.PR, OstatniRuch = b.OstatniRuch FROM mw_before b "
                "  WHERE s.ID = b.ID; "
                "DELETE FROM tblDokTransSzcz WHERE UID IN (SELECT UID FROM mw_poz); "
                "UPDATE tblDokTransStan s SET %3 FROM mw_stan_before m WHERE %2 AND s.UID = m.UID; "
                "DELETE FROM tblDokTransStan WHERE NOT %2 AND UID IN (SELECT UID FROM mw_dok); "
                "DELETE FROM tblDokTrans WHERE NOT %2 AND UID IN (SELECT UID FROM mw_dok); "
                "UPDATE toolNumeracjaDok n SET OstatniNr = n.OstatniNr - 1 FROM mw_dok d "
                "  WHERE %1 AND n.Nr_Mag = d.Nr_Mag AND n.KodDok = d.KodDok "
                "    AND n.Rok = extract(year FROM d.Data_wystawienia)")
                .arg(counter(), keep(), m_stanSet));
        triggers(db, true);
        db.commit();
        return ms;
    }

private:
    // The columns of a table a plain INSERT writes (the generated ones are the server's).
    static QString columns(DbConnection& db, const char* table) {
        return db
            .scalar(QStringLiteral("SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) FROM pg_attribute "
                                   "WHERE attrelid = ?::regclass AND attnum > 0 AND NOT attisdropped "
                                   "AND attgenerated = ''"),
                    {QString::fromLatin1(table)})
            .toString();
    }

    QString counter() const { return !m_keepHeader && m_counter ? QStringLiteral("true") : QStringLiteral("false"); }
    QString keep() const { return m_keepHeader ? QStringLiteral("true") : QStringLiteral("false"); }

    static void triggers(DbConnection& db, bool on) {
        const QString how = on ? QStringLiteral("ENABLE") : QStringLiteral("DISABLE");
        db.execScript(QStringLiteral("ALTER TABLE tblDokTrans %1 TRIGGER USER; ALTER TABLE tblDokTransSzcz %1 TRIGGER "
                                     "USER")
                          .arg(how));
    }

    QString m_dok, m_poz, m_stan, m_alloc;
    int m_rows = 0;
    bool m_counter = false;
    bool m_keepHeader = false;
    QString m_stanSet;
};

// The minimal writes through a connection of their own in which the engine's triggers do not fire
// (session_replication_role = replica), while the foreign keys and the other tables' triggers, made to fire in every
// session, do as before. Switching the engine's triggers off and on around each run (ALTER TABLE) made the server
// drop every plan the engine's triggers and booking keep for the session: the engine's save then planned them all
// again each time, which a clerk's session does once.
inline void TriggersForMinimalWrites(DbConnection& db, bool on) {
    const char* tables = "'tblDokTrans', 'tblDokTransSzcz', 'tblDokTransStan', 'tblKartStanB', "
                         "'tblDokTransSzczDostawy', 'toolNumeracjaDok'";
    db.execScript(QStringLiteral("DO $$ DECLARE r record; BEGIN "
                                 "FOR r IN SELECT t.tgrelid::regclass AS tabela, t.tgname FROM pg_trigger t "
                                 "          WHERE t.tgrelid = ANY (ARRAY[%1]::regclass[]) "
                                 "            AND (t.tgisinternal OR t.tgrelid <> ALL "
                                 "                 (ARRAY['tblDokTrans', 'tblDokTransSzcz']::regclass[])) LOOP "
                                 "  EXECUTE format('ALTER TABLE %s ENABLE %s TRIGGER %I', r.tabela, '%2', r.tgname); "
                                 "END LOOP; END $$")
                      .arg(QLatin1String(tables), on ? QStringLiteral("ALWAYS") : QString()));
}

// The server's automatic vacuum and analysis of the engine's tables, off while a benchmark measures: their workers
// share the processors with a measured save at random moments, and fresh statistics have the engine plan its
// statements again in the middle of the runs (or, for tables measured young, end their youth).
inline void Autovacuum(DbConnection& db, bool on) {
    for (const char* table : {"tblDokTrans", "tblDokTransSzcz", "tblDokTransStan", "tblKartStanB",
                              "tblDokTransSzczDostawy", "toolNumeracjaDok", "toolKsiegowanie"})
        db.execScript(on ? QStringLiteral("ALTER TABLE %1 RESET (autovacuum_enabled)").arg(QLatin1String(table))
                         : QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = off)").arg(QLatin1String(table)));
}

// Opens the minimal writes' connection (TriggersForMinimalWrites).
inline void OpenMinimalWrites(DbConnection& base, const QString& database) {
    base.open(test::TestServer::adminParams(database));
    base.execScript(QStringLiteral("SET session_replication_role = replica"));
}

} // namespace kalvero::bench
