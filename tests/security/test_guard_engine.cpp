// An ordinary login with psql beside the program: what it may not forge in the engine's kept records.
#include "SalesFixture.h"
#include "Waits.h"

#include <QTest>
#include <atomic>
#include <thread>

using namespace kalvero;
using kalvero::test::SalesTest;
using namespace kalvero::test;

namespace {

class GuardTest : public SalesTest {};

} // namespace

// The kept states of stock and sales documents are written only by their triggers: a login calling the routines
// that add to them is refused, and the states stay what the documents say.
TEST_F(GuardTest, KeptStatesCannotBeForged) {
    const QString wz = issue(5, day(1, 10));
    saleLine(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    const QString fa = invoiceOf(wz, day(1, 10));
    const QString before = db().scalar(QStringLiteral("SELECT Pozycji || '/' || Zatwierdzonych || '/' || "
                                                      "Zafiskalizowanych || '/' || Zaplacono FROM tblDokSprzedazyStan "
                                                      "WHERE UID = ?"),
                                       {fa})
                               .toString();
    ASSERT_FALSE(before.isEmpty());
    auto c = login();
    const struct {
        const char* sql;
    } calls[] = {
        {"SELECT sp_StanDokSprzDodaj(?, 0, 5, 5, 0, 999999)"},
        {"SELECT sp_StanDokTransDodaj(?, 3, 3, 3)"},
        {"SELECT sp_StanDokSprzOpis(?)"},
        {"UPDATE tblDokSprzedazyStan SET Zaplacono = 999999 WHERE UID = ?"},
        {"UPDATE tblDokTransStan SET Zatwierdzonych = 9 WHERE UID = ?"},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.sql);
        const QString target = QString::fromLatin1(call.sql).contains(QLatin1String("Trans")) ? wz : fa;
        refused([&] { c->exec(QString::fromLatin1(call.sql), {target}); }, QStringLiteral("42501"));
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Pozycji || '/' || Zatwierdzonych || '/' || Zafiskalizowanych || '/' "
                                         "|| Zaplacono FROM tblDokSprzedazyStan WHERE UID = ?"),
                          {fa})
                  .toString(),
              before);
    // The triggers still keep them: a login's own line is counted.
    const QString wz2 = issue(5, day(1, 11), c.get());
    saleLine(wz2, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("12.30"),
             QStringLiteral("23"), 1, QStringLiteral("0"), {}, c.get());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Pozycji FROM tblDokTransStan WHERE UID = ?"), {wz2}).toInt(), 1);
}

// The settings the engine and the numbering read are changed by administrators only, whatever way a login writes
// them; an issue stays an issue.
TEST_F(GuardTest, SettingsThatChangeMeaningAreForAdministratorsOnly) {
    const QString r = receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("10"), QStringLiteral("5"));
    auto c = login();
    const char* writes[] = {
        "UPDATE toolSysVars SET VAR_ValueI = 2 WHERE VAR_Group = 'RD' AND VAR_Name = 'P'",
        "UPDATE toolSysVars SET VAR_ValueI = 1 WHERE VAR_Group = 'RD' AND VAR_Name = 'R'",
        "DELETE FROM toolSysVars WHERE VAR_Group = 'RD'",
        "INSERT INTO toolSysVars (VAR_Group, VAR_Name, VAR_ValueT, VAR_ValueI) VALUES ('RD', 'X', 'x', 2)",
        "UPDATE toolSysVars SET VAR_Group = 'RD' WHERE VAR_Group = 'SzFa' AND VAR_Name = 'Upust'",
        "UPDATE toolSysVars SET VAR_ValueI = 3 WHERE VAR_Group = 'MR' AND VAR_Name = 'FIFO'",
        "UPDATE toolSysVars SET VAR_ValueT = 'CY' WHERE VAR_Group = 'TC' AND VAR_Name = 'PR'",
        "UPDATE toolSysVars SET VAR_ValueT = 'EUR' WHERE VAR_Group = 'WAL'",
        "UPDATE toolSysVars SET VAR_ValueT = 'Paragon fiskalny' WHERE VAR_Group = 'DokSp' AND VAR_Name = 'FaVat'",
        "UPDATE toolSysVars SET VAR_ValueI = 13 WHERE VAR_Group = 'FD' AND VAR_Name = 'FD2'",
        "UPDATE toolSysVars SET VAR_ValueI = 2 WHERE VAR_Group = 'KMag' AND VAR_Name = 'T'",
    };
    for (const char* sql : writes) {
        SCOPED_TRACE(sql);
        refused([&] { c->exec(QString::fromLatin1(sql)); }, QStringLiteral("42501"));
    }
    // An issue of 100 against 10 in stock is still refused, and one of 4 takes from the delivery.
    const QString wz = doc(1, 201, QStringLiteral("2026-02-01"), c.get());
    refused([&] { line(wz, QStringLiteral("A"), QStringLiteral("100"), QStringLiteral("1"), 1, {}, {}, c.get()); },
            QStringLiteral("KV001"));
    line(wz, QStringLiteral("A"), QStringLiteral("4"), QStringLiteral("1"), 1, {}, {}, c.get());
    EXPECT_EQ(stan(r), QStringLiteral("6"));
    // Settings of the login's own work stay open to it; an administrator still changes the guarded ones.
    c->exec(QStringLiteral("UPDATE toolSysVars SET VAR_ValueI = 0 WHERE VAR_Group = 'SzFa' AND VAR_Name = 'Upust'"));
    db().exec(QStringLiteral("UPDATE toolSysVars SET VAR_Description = 'x' WHERE VAR_Group = 'RD'"));
}

// A login draws numbers only from the sequences of tables it may insert into and sets none; note numbers are given
// only to notes.
TEST_F(GuardTest, SequencesAndNoteNumbersOnlyThroughTheirWriters) {
    const DbRows loose = db().exec(QStringLiteral(R"(
        SELECT s.oid::regclass::text AS seq
          FROM pg_class s
          JOIN pg_namespace n ON n.oid = s.relnamespace
          JOIN pg_depend d ON d.classid = 'pg_class'::regclass AND d.objid = s.oid
                         AND d.refclassid = 'pg_class'::regclass AND d.deptype IN ('a', 'i')
         WHERE s.relkind = 'S' AND n.nspname = 'public'
           AND (has_sequence_privilege('kalvero_uzytkownicy', s.oid, 'UPDATE')
                OR (NOT has_table_privilege('kalvero_uzytkownicy', d.refobjid, 'INSERT')
                    AND has_sequence_privilege('kalvero_uzytkownicy', s.oid, 'USAGE')))
         ORDER BY 1)"));
    QStringList names;
    for (const DbRow& r : loose)
        names << r.str(QStringLiteral("seq"));
    EXPECT_TRUE(names.isEmpty()) << names.join(QStringLiteral(", ")).toStdString();

    auto c = login();
    const char* calls[] = {
        "SELECT nextval(pg_get_serial_sequence('tblkartstanb', 'id'))",
        "SELECT nextval(pg_get_serial_sequence('tbldoktransszczdostawy', 'id'))",
        "SELECT setval('tblKlienci_IDOdbiorcy_seq', 1)",
        "SELECT Fn_GenNrNoty(now()::timestamp)",
    };
    for (const char* sql : calls) {
        SCOPED_TRACE(sql);
        refused([&] { c->exec(QString::fromLatin1(sql)); }, QStringLiteral("42501"));
    }
    // A note stored through its routine gets the next number, with no gap, and records the login.
    QString name;
    auto d = login(&name);
    const QString wz = issue(5, day(1, 10));
    saleLine(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    const QString fa = invoiceOf(wz, day(1, 10));
    for (int i = 0; i < 2; ++i)
        d->exec(QStringLiteral("SELECT sp_DodajNote(?::timestamp, 5, ?, 'było', 'jest')"), {day(2, 1), fa});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(NrKolejny || ' ' || Uzytkownik, ',' ORDER BY ID) "
                                         "FROM tblNoty"))
                  .toString(),
              QStringLiteral("1/%1 %2,2/%1 %2").arg(year(), name));
}

// A transfer issue changed while its receipt is being made: whichever comes first, the two halves agree and the
// units neither vanish nor appear. The change and the receipt are two workstations; the second waits for the first.
TEST_F(GuardTest, ATransferIssueCannotChangeUnderItsReceipt) {
    const QString lineChange = QStringLiteral("UPDATE tblDokTransSzcz SET IloscBrutto = 3 WHERE UID = ?");
    const QString lineDelete = QStringLiteral("DELETE FROM tblDokTransSzcz WHERE UID = ?");
    const QString issueDelete = QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?");
    const struct {
        const char* name;
        const QString& change; // its parameter: the issue line, or the issue for a delete of the issue
        bool changeFirst;
        const char* secondState; // how the one that waited ends
        int moved;               // units in the other warehouse at the end
    } cases[] = {
        {"line changed, then the receipt", lineChange, true, "ok", 3},
        {"receipt, then the line changed", lineChange, false, "KV011", 5},
        {"line deleted, then the receipt", lineDelete, true, "ok", 0},
        {"receipt, then the line deleted", lineDelete, false, "KV011", 5},
        {"issue deleted, then the receipt", issueDelete, true, "KV008", 0},
        {"receipt, then the issue deleted", issueDelete, false, "KV011", 5},
    };
    const QString take =
        QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta, "
                       "Z_UID_DokTrans) VALUES (?, 2, 114, 0, '2026-03-02', 1, 'ZŁ', ?)");
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QString r = receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("10"), QStringLiteral("5"));
        const QString mm = QStringLiteral("{MM-%1}").arg(++n);
        const QString pmm = QStringLiteral("{PMM-%1}").arg(n);
        db().exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, "
                                 "IDOdbiorcy, Waluta, Nr_MagPMM) VALUES (?, 1, 213, 0, '2026-03-01', 1, 'ZŁ', 2)"),
                  {mm});
        const QString mmLine = line(mm, QStringLiteral("A"), QStringLiteral("5"), QStringLiteral("6"));
        const QString changed = &k.change == &issueDelete ? mm : mmLine;
        auto change = [&](DbConnection& c) { c.exec(k.change, {changed}); };
        auto receive = [&](DbConnection& c) { c.exec(take, {pmm, mm}); };

        auto first = login();
        first->exec(QStringLiteral("BEGIN"));
        k.changeFirst ? change(*first) : receive(*first);
        std::atomic<int> pid{0};
        QString secondState;
        std::thread second([&] {
            DbConnection c;
            c.open(params());
            pid = BackendPid(c);
            try {
                k.changeFirst ? receive(c) : change(c);
                secondState = QStringLiteral("ok");
            } catch (const EDatabaseError& e) {
                secondState = e.sqlState();
            }
        });
        const bool waited = PollUntil([&] { return pid.load() != 0; }) && WaitForLockWait(params(), pid.load());
        EXPECT_TRUE(waited) << "the second writer did not wait for the first";
        first->exec(QStringLiteral("COMMIT"));
        second.join();
        EXPECT_EQ(secondState, QString::fromLatin1(k.secondState));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT coalesce(trim_scale(sum(IloscBrutto)), 0)::text FROM "
                                             "tblDokTransSzcz WHERE UID_MainTab = ?"),
                              {pmm})
                      .toString(),
                  QString::number(k.moved));
        EXPECT_EQ(stanIndeksu(2), QString::number(k.moved));
        EXPECT_EQ(stan(r), QString::number(10 - k.moved));
        db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {pmm});
        db().exec(QStringLiteral("DELETE FROM tblDokTrans"));
    }
}

// The session's time zone decides nothing: two deliveries of one day are issued in the order they were received,
// whatever zones the sessions that saved them were set to.
TEST_F(GuardTest, SessionTimeZoneDoesNotReorderDeliveries) {
    auto east = login();
    auto west = login();
    east->exec(QStringLiteral("SET TimeZone = 'Pacific/Kiritimati'"));
    west->exec(QStringLiteral("SET TimeZone = 'Etc/GMT+12'"));
    const QString first = line(doc(1, 101, QStringLiteral("2026-01-10"), east.get()), QStringLiteral("A"),
                               QStringLiteral("5"), QStringLiteral("1"), 1, {}, {}, east.get());
    const QString second = line(doc(1, 101, QStringLiteral("2026-01-10"), west.get()), QStringLiteral("A"),
                                QStringLiteral("5"), QStringLiteral("9"), 1, {}, {}, west.get());
    const QString wz = line(doc(1, 201, QStringLiteral("2026-02-01"), west.get()), QStringLiteral("A"),
                            QStringLiteral("5"), QStringLiteral("20"), 1, {}, {}, west.get());
    EXPECT_EQ(alloc(wz), QStringList{first + QStringLiteral(":-5@1")});
    EXPECT_EQ(stan(second), QStringLiteral("5"));
}
