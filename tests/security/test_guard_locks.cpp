// What a login can do to hold up the others' saves: the locks the engine queues saves on are its own, a login that
// may only read holds no write privilege (so it locks no row for update either), and a save held up by another
// user's unfinished one ends within its bound in the program's words, the user's edit kept to be saved again.
#include "SalesFixture.h"
#include "U_DataSet.h"
#include "U_SysExceptions.h"
#include "Waits.h"

#include <QTemporaryDir>
#include <set>

using namespace kalvero;
using namespace kalvero::test;

namespace {

class LocksTest : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        ASSERT_TRUE(m_logDir.isValid());
        m_savedLog = SysExceptions().LogFileName;
        SysExceptions().LogFileName = m_logDir.filePath(QStringLiteral("log.txt"));
    }
    void TearDown() override {
        SysExceptions().LogFileName = m_savedLog;
        SalesTest::TearDown();
    }

    // Another connection of a login whose lock waits end after a second, as the program's sessions end theirs
    // after their bound.
    std::unique_ptr<DbConnection> bounded(const QString& name) const {
        ConnectParams p = loginParams(name, QStringLiteral("Haslo-1"));
        p.lockWaitSeconds = 1;
        auto c = std::make_unique<DbConnection>();
        c->open(p);
        return c;
    }
    // A login with full rights to the one menu item `item`, and none to the others.
    std::unique_ptr<DbConnection> oneRight(const QString& item, QString* name = nullptr) {
        QString n;
        auto c = login(&n, 0);
        db().exec(QStringLiteral("UPDATE toolSysMenuUz SET Typ = 1 WHERE Login = ? AND Name = ?"), {n, item});
        if (name)
            *name = n;
        return c;
    }
    // What the program tells the user of a refusal.
    static QString shown(const EDatabaseError& e) { return SysExceptions().CollectADOErrors(e.errors()); }
    // Whether the program's dataset that claims the row it edits, on connection `c`, may edit stock line `uid` now;
    // false when it is told another user edits it.
    static bool edits(DbConnection& c, const QString& uid) {
        TDataSet ds(&c);
        ds.setLockType(LockType::Pessimistic);
        ds.setSQL(QStringLiteral("SELECT * FROM tblDokTransSzcz WHERE UID = '%1'").arg(uid));
        ds.open();
        try {
            ds.edit();
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("55P03")) << e.message().toStdString();
            return false;
        }
        ds.cancel();
        return true;
    }

    QString text(const QString& sql, const QVariantList& args = {}) { return db().scalar(sql, args).toString(); }
    // The numbering period of an invoice of `date`.
    QString okres(const QString& date) {
        return text(QStringLiteral("SELECT Fn_OkresNumeracjiDokSprz(?::date)::text"), {date});
    }

private:
    QTemporaryDir m_logDir;
    QString m_savedLog;
};

// The statements that save an automatically numbered stock document, an invoice and a stock line.
QString automaticIssue(const QString& uid, const QString& date) {
    return QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                          "Waluta) VALUES ('%1', 1, 201, 0, '%2', 5, 'ZŁ')")
        .arg(uid, date);
}
QString invoice(const QString& date, int nr) {
    return QStringLiteral("INSERT INTO tblDokSprzedazy (NrMag, Typ, NrDokumentu, DataWystawienia, DataSprzedazy, "
                          "IDOdbiorcy, SposobZaplaty, TerminZaplaty) VALUES (1, 'FaVat', %2, '%1', '%1', 5, "
                          "'przelew', '%1')")
        .arg(date)
        .arg(nr);
}

} // namespace

// The clerk, the read-only login and a login with one right each reach neither the engine's locks, its session claims
// nor its counters, nor the server's advisory locks, under which the engine queued its saves before; those keys, held
// all the same (by the administrator, who alone still may take them), stop no automatic stock document, invoice or
// stock save of another clerk.
TEST_F(LocksTest, NoLoginTakesTheEnginesLocks) {
    const QString d = day(3, 2);
    QString clerkName;
    auto clerk = login(&clerkName);
    auto readOnly = login(nullptr, 2);
    auto one = oneRight(QStringLiteral("miTB_Cennik"));
    const struct {
        const char* who;
        DbConnection* c;
    } logins[] = {{"clerk", clerk.get()}, {"read-only", readOnly.get()}, {"one right", one.get()}};
    // The keys of the series, the item V23 and its group in warehouse 1, as the engine reckoned them.
    const qint64 item = db().scalar(QStringLiteral("SELECT Fn_KluczIndeksu(1, 1, 'V23')")).toLongLong();
    const qint64 group = (qint64(0x4B57) << 48) | (((item >> 16) & 255) << 16) | (item & 0xFFFF);
    const QString stockSeries = QStringLiteral("1/201/") + year();
    const QString salesSeries = QStringLiteral("1/FaVat/") + okres(d);
    const QString oldKeys[] = {
        QStringLiteral("SELECT pg_advisory_lock(hashtext('tblDokTrans_Numeracja'), hashtext('%1'))").arg(stockSeries),
        QStringLiteral("SELECT pg_advisory_lock(hashtext('tblDokSprzedazy_Numeracja'), hashtext('%1'))")
            .arg(salesSeries),
        QStringLiteral("SELECT pg_advisory_lock(%1::bigint), pg_advisory_lock(%2::bigint)").arg(item).arg(group),
    };
    QStringList attempts = {
        QStringLiteral("SELECT Klucz FROM toolZamkiSilnika"),
        QStringLiteral("SELECT 1 FROM toolZamkiSilnika FOR UPDATE"),
        QStringLiteral("SELECT 1 FROM toolZamkiSilnika FOR KEY SHARE"),
        QStringLiteral("INSERT INTO toolZamkiSilnika (Klucz) VALUES (1)"),
        QStringLiteral("SELECT sp_ZajmijZamki(ARRAY[1]::bigint[], false)"),
        QStringLiteral("SELECT sp_ProbujZamek(1)"),
        QStringLiteral("SELECT 1 FROM toolNumeracjaDok FOR UPDATE"),
        QStringLiteral("SELECT 1 FROM toolNumeracjaDokSprz FOR UPDATE"),
        QStringLiteral("LOCK TABLE toolZamkiSilnika IN ACCESS SHARE MODE"),
        QStringLiteral("SELECT 1 FROM toolZajecia FOR UPDATE"),
        QStringLiteral("INSERT INTO toolZajecia (Klucz, Pid, Rola) VALUES ('W/1/x', pg_backend_pid(), 10)"),
        QStringLiteral("SELECT sp_ZajmijDlaSesji('W/1/x', true)"),
    };
    for (const QString& k : oldKeys)
        attempts << k;

    const auto stock = [&] {
        return text(QStringLiteral("SELECT trim_scale(sum(BO + PR))::text FROM tblKartStanB "
                                   "WHERE Nr_Mag = 1 AND Indeks = 'V23'"))
            .toInt();
    };
    const auto invoices = [&] { return text(QStringLiteral("SELECT count(*) FROM tblDokSprzedazy")).toInt(); };
    const int stockBefore = stock();
    const int invoicesBefore = invoices();
    for (const QString& k : oldKeys)
        db().exec(k);
    int n = 0;
    for (const auto& l : logins) {
        SCOPED_TRACE(l.who);
        // An attempt that waits for a key held is no refusal: it ends soon.
        l.c->exec(QStringLiteral("SET lock_timeout = '1s'"));
        for (const QString& a : std::as_const(attempts)) {
            SCOPED_TRACE(a.toStdString());
            l.c->exec(QStringLiteral("BEGIN"));
            refused([&] { l.c->exec(a); }, QStringLiteral("42501"));
            l.c->exec(QStringLiteral("ROLLBACK"));
        }
        EXPECT_EQ(l.c->scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE pid = pg_backend_pid() "
                                             "AND locktype = 'advisory'"))
                      .toInt(),
                  0);

        // Another clerk's saves go through as if nothing were held.
        auto saver = bounded(clerkName);
        const QString wz = QStringLiteral("{WZ-ZAMKI-%1}").arg(++n);
        DbTransaction tx(*saver);
        saver->exec(automaticIssue(wz, d));
        line(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("5"), 1, {}, {}, saver.get());
        saver->exec(invoice(d, 0));
        tx.commit();
        EXPECT_GT(text(QStringLiteral("SELECT Nr_dokum FROM tblDokTrans WHERE UID = ?"), {wz}).toInt(), 0);
    }
    db().exec(QStringLiteral("SELECT pg_advisory_unlock_all()"));
    EXPECT_EQ(stock(), stockBefore - 3);
    EXPECT_EQ(invoices(), invoicesBefore + 3);
}

// A login that may only read holds no write privilege on any table but those every login writes for itself (its
// notes, trace, printed duplicates and settings), so it cannot lock a document for update; its privileges follow
// its rights as they change. The duplicate it prints is numbered without holding the invoice.
TEST_F(LocksTest, AReadOnlyLoginHoldsNoWritePrivilege) {
    QString name;
    auto readOnly = login(&name, 2);
    const QString sweep = QStringLiteral(R"(
        SELECT coalesce(string_agg(c.relname::text, ' ' ORDER BY c.relname), '') AS t
          FROM pg_class c
         WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p', 'v', 'm', 'f')
           AND (has_table_privilege(?, c.oid, 'INSERT') OR has_table_privilege(?, c.oid, 'UPDATE')
                OR has_table_privilege(?, c.oid, 'DELETE') OR has_table_privilege(?, c.oid, 'TRUNCATE')
                OR has_any_column_privilege(?, c.oid, 'INSERT') OR has_any_column_privilege(?, c.oid, 'UPDATE'))
           AND NOT EXISTS (SELECT 1 FROM toolPrawaTabel p WHERE p.Tabela = c.relname::citext AND p.Name = '*'))");
    const auto writable = [&](const QString& login) { return text(sweep, {login, login, login, login, login, login}); };
    EXPECT_EQ(writable(name).toStdString(), "") << "a read-only login writes these";

    const QString wz = issue(5, day(1, 10));
    saleLine(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    const QString fa = invoiceOf(wz, day(1, 10));
    for (const char* lockIt :
         {"SELECT 1 FROM tblDokTrans FOR UPDATE", "SELECT 1 FROM tblDokTransSzcz FOR SHARE",
          "SELECT 1 FROM tblDokSprzedazy FOR NO KEY UPDATE", "SELECT 1 FROM tblDokSprzedazy FOR KEY SHARE"}) {
        SCOPED_TRACE(lockIt);
        readOnly->exec(QStringLiteral("BEGIN"));
        refused([&] { readOnly->exec(QString::fromLatin1(lockIt)); }, QStringLiteral("42501"));
        readOnly->exec(QStringLiteral("ROLLBACK"));
    }

    // It prints a duplicate while a clerk saves the invoice.
    QString clerkName;
    login(&clerkName);
    readOnly->exec(QStringLiteral("BEGIN"));
    readOnly->exec(QStringLiteral("INSERT INTO tslDuplikaty (FaUID, Data) VALUES (?, current_date)"), {fa});
    auto clerk = bounded(clerkName);
    clerk->exec(QStringLiteral("SELECT 1 FROM tblDokSprzedazy WHERE UID = ? FOR UPDATE"), {fa});
    readOnly->exec(QStringLiteral("COMMIT"));
    EXPECT_EQ(text(QStringLiteral("SELECT NrDuplikatu FROM tslDuplikaty WHERE FaUID = ?"), {fa}), QStringLiteral("1"));

    // Given full rights to one window it writes; read-only again, it writes nothing.
    const QString item = QStringLiteral("miTB_DokList");
    db().exec(QStringLiteral("UPDATE toolSysMenuUz SET Typ = 1 WHERE Login = ? AND Name = ?"), {name, item});
    EXPECT_TRUE(writable(name).contains(QStringLiteral("tbldoktrans")));
    readOnly->exec(QStringLiteral("SELECT 1 FROM tblDokTrans FOR UPDATE"));
    db().exec(QStringLiteral("UPDATE toolSysMenuUz SET Typ = 2 WHERE Login = ?"), {name});
    EXPECT_EQ(writable(name).toStdString(), "");
    // A clerk and a login with one right write.
    EXPECT_TRUE(writable(clerkName).contains(QStringLiteral("tbldoktrans")));
    QString oneName;
    oneRight(QStringLiteral("miTB_Cennik"), &oneName);
    EXPECT_TRUE(writable(oneName).contains(QStringLiteral("tblcennik")));
}

// A clerk's save left unfinished holds up another's save of the same series, item or document: the waiting save,
// through the program's dataset, ends once it has waited its bound, whether it waited in a statement or at its
// commit, with the program's words naming what it waited for, and the edit stays pending to be saved again.
TEST_F(LocksTest, ASaveHeldUpByAnotherEndsWithinItsBoundInTheProgramsWords) {
    const QString d = day(3, 2);
    QString holderName;
    auto holder = login(&holderName);
    QString saverName;
    login(&saverName);
    auto saver = bounded(saverName);
    // A document of the saver's, for the lines, and an invoice: both series are in use.
    const QString own = QStringLiteral("{WZ-WLASNY}");
    saver->exec(automaticIssue(own, d));
    saver->exec(invoice(d, 0));
    const QString held = doc(1, 201, d);

    const struct Case {
        const char* what;
        QString holds; // what the holder's unfinished save did
        QVariantList args;
        QString table; // what the saver's dataset saves
        QStringList fields;
        QVariantList values;
        QString words; // what the user is told
    } cases[] = {
        {"an automatic stock number behind a typed one",
         QStringLiteral("INSERT INTO tblDokTrans (Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta) "
                        "VALUES (1, 201, 900, ?, 5, 'ZŁ')"),
         {d},
         QStringLiteral("tblDokTrans"),
         {QStringLiteral("UID"), QStringLiteral("Nr_Mag"), QStringLiteral("KodDok"), QStringLiteral("Nr_dokum"),
          QStringLiteral("Data_wystawienia"), QStringLiteral("IDOdbiorcy"), QStringLiteral("Waluta")},
         {QStringLiteral("{WZ-CZEKA}"), 1, 201, 0, d, 5, QStringLiteral("ZŁ")},
         QStringLiteral("numerację dokumentów WZ magazynu 1 roku %1").arg(year())},
        {"an automatic invoice number behind a typed one",
         invoice(d, 900),
         {},
         QStringLiteral("tblDokSprzedazy"),
         {QStringLiteral("NrMag"), QStringLiteral("Typ"), QStringLiteral("NrDokumentu"),
          QStringLiteral("DataWystawienia"), QStringLiteral("DataSprzedazy"), QStringLiteral("IDOdbiorcy"),
          QStringLiteral("SposobZaplaty"), QStringLiteral("TerminZaplaty")},
         {1, QStringLiteral("FaVat"), 0, d, d, 5, QStringLiteral("przelew"), d},
         QStringLiteral("numerację dokumentów FaVat magazynu 1 w okresie %1").arg(okres(d))},
        {"a stock line booked at its commit behind another booking of its item",
         QStringLiteral(
             "INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, "
             "WskaznikZmiany, WybranaDostawaUID) VALUES ('{POZ-TRZYMA}', ?, 1, 'V23', 1, 5, 6.15, '23', 1, "
             "'{POZ-TRZYMA}'); SET CONSTRAINTS toolKsiegowanie_Ksieguj IMMEDIATE"),
         {held},
         QStringLiteral("tblDokTransSzcz"),
         {QStringLiteral("UID"), QStringLiteral("UID_MainTab"), QStringLiteral("WK"), QStringLiteral("Indeks"),
          QStringLiteral("IloscBrutto"), QStringLiteral("Cena"), QStringLiteral("CenaBrutto"), QStringLiteral("VAT"),
          QStringLiteral("WskaznikZmiany"), QStringLiteral("WybranaDostawaUID")},
         {QStringLiteral("{POZ-CZEKA}"), own, 1, QStringLiteral("V23"), 1, 5, QStringLiteral("6.15"),
          QStringLiteral("23"), 1, QStringLiteral("{POZ-CZEKA}")},
         QStringLiteral("stan towarów V23 magazynu 1")},
        {"a stock line behind an unfinished change of its document",
         QStringLiteral("SELECT 1 FROM tblDokTrans WHERE UID = ? FOR UPDATE"),
         {own},
         QStringLiteral("tblDokTransSzcz"),
         {QStringLiteral("UID"), QStringLiteral("UID_MainTab"), QStringLiteral("WK"), QStringLiteral("Indeks"),
          QStringLiteral("IloscBrutto"), QStringLiteral("Cena"), QStringLiteral("CenaBrutto"), QStringLiteral("VAT"),
          QStringLiteral("WskaznikZmiany"), QStringLiteral("WybranaDostawaUID")},
         {QStringLiteral("{POZ-CZEKA}"), own, 1, QStringLiteral("V23"), 1, 5, QStringLiteral("6.15"),
          QStringLiteral("23"), 1, QStringLiteral("{POZ-CZEKA}")},
         QStringLiteral("Zapis czekał zbyt długo, aż inny użytkownik zakończy zapis tych samych danych. Nic nie "
                        "zostało zapisane: zapisz ponownie za chwilę.\nTabela: tbldoktrans")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        holder->exec(QStringLiteral("BEGIN"));
        for (const QString& statement : c.holds.split(QStringLiteral("; ")))
            holder->exec(statement, statement.contains(QLatin1Char('?')) ? c.args : QVariantList());

        TDataSet ds(saver.get());
        ds.setSQL(QStringLiteral("SELECT * FROM %1 WHERE false").arg(c.table));
        ds.open();
        ds.append();
        for (int i = 0; i < c.fields.size(); ++i)
            ds.fieldByName(c.fields[i]).setValue(c.values[i]);
        ds.post();
        const QString before = text(QStringLiteral("SELECT count(*) FROM %1").arg(c.table));
        try {
            ds.updateBatch();
            ADD_FAILURE() << "the save went through";
        } catch (const EDatabaseError& e) {
            const QString words = shown(e);
            EXPECT_TRUE(words.contains(c.words)) << words.toStdString();
            EXPECT_FALSE(words.contains(QStringLiteral("lock"))) << words.toStdString();
        }
        EXPECT_EQ(ds.pendingCount(), 1) << "the edit stays to be saved again";
        holder->exec(QStringLiteral("ROLLBACK"));
        EXPECT_EQ(text(QStringLiteral("SELECT count(*) FROM %1").arg(c.table)), before);

        // Once the other save has ended, the same edit saves.
        ds.updateBatch();
        EXPECT_EQ(ds.pendingCount(), 0);
        ds.close();
        saver->exec(QStringLiteral("DELETE FROM tblDokTransSzcz WHERE UID = '{POZ-CZEKA}'"));
    }
}

// Every lock a login could hold before to stop the others' saves, one row per routine or save that took it: the
// read-only login and a clerk of another warehouse try to hold it the ways left to them (each refused, or taking a key
// of its own that holds nobody up, also with a text that spells the victim's warehouse's key or names its sale), in a
// transaction they keep open, while the administrator holds the key the routine
// took under the server's advisory locks before (which no login may take now); the victim, a clerk of warehouse 1 whose
// lock waits end after a second, saves as if nothing were held.
TEST_F(LocksTest, NoKeyARoutineQueuedOnStopsAnotherLoginsSave) {
    const QString d = day(3, 2);
    QString readOnlyName, otherName, victimName;
    auto readOnly = login(&readOnlyName, 2);
    auto other = login(&otherName);
    login(&victimName);
    db().exec(QStringLiteral("DELETE FROM toolSysMagUz WHERE Login IN (?, ?) AND Nr_mag <> 2"),
              {readOnlyName, otherName});
    auto victim = bounded(victimName);
    // An attempt that waits for a key held is no refusal: it ends soon.
    for (DbConnection* c : {readOnly.get(), other.get()})
        c->exec(QStringLiteral("SET lock_timeout = '1s'"));
    db().exec(QStringLiteral("UPDATE tslKodyDok SET SzybkaFaktura = true WHERE Nr_Mag = 1 AND KodDok = 201"));
    db().exec(QStringLiteral("UPDATE tblKlienci SET ILN = '5900000000005' WHERE IDOdbiorcy = 5"));
    db().exec(QStringLiteral("INSERT INTO tblZamowieniaWlasne (UID, Nr, IDDostawcy, NrMagDostawy, DataZam, "
                             "SposobZaplaty, TerminZaplaty) VALUES ('{ZW1}', 601, 1, 1, ?, 'przelew', ?)"),
              {d, d});
    const QString wz = issue(5, d);
    const QString poz = saleLine(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10"),
                                 QStringLiteral("12.30"), QStringLiteral("23"));
    const QString fa = invoiceOf(wz, d);
    const QString seria = QStringLiteral("1/201/%1/900").arg(year());
    const QString okresFa = okres(d);

    struct Attack {
        DbConnection* who;
        QString sql;
        const char* state; // "" when the login may do it: it then holds what it took until it ends
    };
    const struct Case {
        const char* what;
        QString oldKey; // the key as the routine took it before, under the server's advisory locks
        std::vector<Attack> attacks;
        std::function<void(DbConnection&)> save;
    } cases[] = {
        {"a typed stock number",
         QStringLiteral("SELECT pg_advisory_lock(hashtext('tblDokTrans_NrWpisany'), hashtext('%1'))").arg(seria),
         {{other.get(),
           QStringLiteral("INSERT INTO tblDokTrans (Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, "
                          "IDOdbiorcy, Waluta) VALUES (1, 201, 900, '%1', 5, 'ZŁ')")
               .arg(d),
           "42501"},
          {readOnly.get(),
           QStringLiteral("INSERT INTO tblDokTrans (Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta) "
                          "VALUES (1, 201, 900, '%1', 5, 'ZŁ')")
               .arg(d),
           "42501"}},
         [&](DbConnection& c) {
             c.exec(QStringLiteral("INSERT INTO tblDokTrans (Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                                   "Waluta) VALUES (1, 201, 900, ?, 5, 'ZŁ')"),
                    {d});
         }},
        {"a typed invoice number",
         QStringLiteral("SELECT pg_advisory_lock(hashtext('tblDokSprzedazy_NrWpisany'), hashtext('1/FaVat/%1/900'))")
             .arg(okresFa),
         {{other.get(), invoice(d, 900), "42501"}, {readOnly.get(), invoice(d, 900), "42501"}},
         [&](DbConnection& c) { c.exec(invoice(d, 900)); }},
        {"an item's central price",
         QStringLiteral("SELECT pg_advisory_lock(hashtext('tblCennik:1:V23'))"),
         {{readOnly.get(), QStringLiteral("SELECT sp_ZamekZapisu('Cennik', NULL, '1/V23', true)"), "42501"},
          {readOnly.get(), QStringLiteral("SELECT sp_UtworzCennik(1, 'V23', 5)"), "42501"}},
         [&](DbConnection& c) { c.exec(QStringLiteral("SELECT sp_UtworzCennik(1, 'V23', 5)")); }},
        {"the payments read from the accounting program's file",
         QStringLiteral("SELECT pg_advisory_lock(hashtext('fk_WplatyFKZaksiegowane'), 1)"),
         {{other.get(), QStringLiteral("SELECT sp_ZamekZapisu('WplatyFK', 1, NULL, true)"), "42501"},
          {other.get(), QStringLiteral("SELECT sp_ZamekZapisu('WplatyFK', 2, '/1', true)"), ""},
          {other.get(), QStringLiteral("SELECT fk_WplatyFKZaksiegowane(1, NULL, 'WB/1', current_date, 'x', 1)"),
           "42501"},
          {readOnly.get(), QStringLiteral("SELECT fk_WplatyFKZaksiegowane(1, NULL, 'WB/1', current_date, 'x', 1)"),
           "42501"}},
         [&](DbConnection& c) {
             c.exec(QStringLiteral("SELECT fk_WplatyFKZaksiegowane(1, NULL, 'WB/1', current_date, 'x', 1)"));
         }},
        {"a pallet's label, whatever the warehouse",
         QStringLiteral("SELECT pg_advisory_lock(hashtext('tblEtykietaPaletyLog'))"),
         {{readOnly.get(), QStringLiteral("SELECT sp_EtykietaPaletyNumer(NULL, 1, 1, 1)"), "42501"},
          {other.get(), QStringLiteral("SELECT sp_EtykietaPaletyNumer(NULL, 1, 1, 1)"), ""}},
         [&](DbConnection& c) {
             EXPECT_EQ(c.scalar(QStringLiteral("SELECT sp_EtykietaPaletyNumer(NULL, 1, 1, 1)")).toInt(), 2)
                 << "the number another user is taking is stepped over";
         }},
        {"a transfer to the accounting program",
         QStringLiteral("SELECT pg_advisory_lock(hashtext('tr_TransmisjaFK'), 1)"),
         {{other.get(), QStringLiteral("SELECT sp_ZamekZapisu('TransmisjaFK', 1, NULL, false)"), "42501"},
          {other.get(), QStringLiteral("SELECT sp_ZamekZapisu('TransmisjaFK', 2, '/1', false)"), ""},
          {readOnly.get(), QStringLiteral("SELECT sp_ZamekZapisu('TransmisjaFK', 1, NULL, false)"), "42501"}},
         [&](DbConnection& c) {
             c.exec(QStringLiteral("SELECT tr_TransmisjaFK(current_date + 1, 1::smallint, '', '', '', '', '', 0)"));
         }},
        {"an own order filled with what is missing",
         QStringLiteral("SELECT pg_advisory_lock(hashtext('sp_GenerujZamowienieWlasne'), 1)"),
         {{other.get(), QStringLiteral("SELECT sp_ZamekZapisu('ZamowienieWlasne', 1, NULL, true)"), "42501"},
          {other.get(), QStringLiteral("SELECT sp_ZamekZapisu('ZamowienieWlasne', 2, '/1', true)"), ""},
          {readOnly.get(), QStringLiteral("SELECT sp_GenerujZamowienieWlasne('{ZW1}', -1, -1, 1, NULL, -1)"), "42501"}},
         [&](DbConnection& c) {
             c.exec(QStringLiteral("SELECT sp_GenerujZamowienieWlasne('{ZW1}', -1, -1, 1, NULL, -1)"));
         }},
        {"a partner's order imported",
         QStringLiteral("SELECT pg_advisory_lock(hashtext('sp_import_ZamDodajNaglowek'), "
                        "hashtext('5900000000005|zam/7'))"),
         {{other.get(), QStringLiteral("SELECT sp_ZamekZapisu('ImportZamowienia', 1, '5900000000005|zam/7', true)"),
           "42501"},
          {readOnly.get(), QStringLiteral("SELECT sp_ZamekZapisu('ImportZamowienia', 2, '5900000000005|zam/7', true)"),
           "42501"}},
         [&](DbConnection& c) {
             c.exec(QStringLiteral("SELECT sp_import_ZamDodajNaglowek('{ZAM-EDI}', 'ZAM/7', '5900000000005', "
                                   "current_date, 3, '', 1, 201)"));
         }},
        {"a receipt on the fiscal printer",
         QStringLiteral("SELECT pg_advisory_lock(%1, hashtext(upper('%2')))").arg(0x4B46).arg(fa),
         {{other.get(), QStringLiteral("SELECT sp_ZajmijParagon('%1', true)").arg(fa), "42501"},
          {readOnly.get(), QStringLiteral("SELECT sp_ZajmijParagon('%1', true)").arg(fa), "42501"}},
         [&](DbConnection& c) {
             EXPECT_TRUE(c.scalar(QStringLiteral("SELECT sp_ZajmijParagon(?, true)"), {fa}).toBool());
             c.exec(QStringLiteral("SELECT sp_ZajmijParagon(?, false)"), {fa});
         }},
        {"a line a window edits",
         QStringLiteral("SELECT pg_advisory_lock(hashtext('\"public\".\"tbldoktransszcz\"'), hashtext(lower('%1')))")
             .arg(poz),
         {{other.get(),
           QStringLiteral("SELECT sp_ZajmijWiersz('tbldoktransszcz'::regclass, ARRAY['UID'], ARRAY['%1'], true)")
               .arg(poz),
           "42501"},
          {readOnly.get(),
           QStringLiteral("SELECT sp_ZajmijWiersz('tbldoktransszcz'::regclass, ARRAY['UID'], ARRAY['%1'], true)")
               .arg(poz),
           "42501"}},
         [&](DbConnection& c) {
             TDataSet ds(&c);
             ds.setLockType(LockType::Pessimistic);
             ds.setSQL(QStringLiteral("SELECT * FROM tblDokTransSzcz WHERE UID = '%1'").arg(poz));
             ds.open();
             ds.edit();
             ds.cancel();
             ds.close();
         }},
        {"a quick sale",
         QStringLiteral("SELECT pg_advisory_lock(hashtext('sp_SprzedazUtworzDokument'), hashtext('{SZYBKA}'))"),
         {{other.get(), QStringLiteral("SELECT sp_ZamekZapisu('SprzedazSzybka', 1, '{SZYBKA}', true)"), "42501"},
          {other.get(), QStringLiteral("SELECT sp_ZamekZapisu('SprzedazSzybka', 2, '{SZYBKA}', true)"), ""},
          {readOnly.get(), QStringLiteral("SELECT sp_ZamekZapisu('SprzedazSzybka', 2, '{SZYBKA}', true)"), "42501"}},
         [&](DbConnection& c) {
             EXPECT_FALSE(
                 QuickSaleDb::UtworzDokument(c, quickSale(c, QStringLiteral("{SZYBKA}"), QStringLiteral("Paragon")))
                     .isEmpty());
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        db().exec(k.oldKey);
        std::set<DbConnection*> open;
        for (const Attack& a : k.attacks) {
            SCOPED_TRACE(a.sql.toStdString());
            if (open.insert(a.who).second)
                a.who->exec(QStringLiteral("BEGIN"));
            a.who->exec(QStringLiteral("SAVEPOINT proba"));
            if (*a.state) {
                refused([&] { a.who->exec(a.sql); }, QString::fromLatin1(a.state));
                a.who->exec(QStringLiteral("ROLLBACK TO SAVEPOINT proba"));
            } else {
                try {
                    a.who->exec(a.sql);
                } catch (const EDatabaseError& e) {
                    ADD_FAILURE() << e.sqlState().toStdString() << " " << e.message().toStdString();
                    a.who->exec(QStringLiteral("ROLLBACK TO SAVEPOINT proba"));
                }
            }
        }
        try {
            k.save(*victim);
        } catch (const EDatabaseError& e) {
            ADD_FAILURE() << e.sqlState().toStdString() << " " << e.message().toStdString();
        }
        for (DbConnection* c : open)
            c->exec(QStringLiteral("ROLLBACK"));
        db().exec(QStringLiteral("SELECT pg_advisory_unlock_all()"));
    }
}

// Every routine of the schema, as the catalogue holds it: none calls a function of the server's advisory locks (their
// names from the catalogue too), and those a login may call that take the engine's keys or claims are the four that
// work the key out themselves for work the login may do (each tried in the table of the routines that run as the
// engine); the tables of the keys and claims grant a login nothing. A routine added later that takes an advisory lock,
// or hands a login the engine's keys, is found the same way.
TEST_F(LocksTest, NoRoutineTakesAKeyALoginCanTake) {
    const QString sweep = QStringLiteral(R"(
        WITH wzory AS (
               SELECT (SELECT '\m(' || string_agg(DISTINCT p.proname::text, '|') || ')\M' FROM pg_proc p
                        WHERE p.pronamespace = 'pg_catalog'::regnamespace AND p.proname ~ 'advisory') AS serwer,
                      '\m(sp_zajmijzamki|sp_probujzamek|sp_zajmijdlasesji)\M' AS silnik),
             -- A body in standard SQL is kept parsed: its text is the one the server gives back.
             tresc AS (SELECT p.oid, CASE WHEN p.prosqlbody IS NULL THEN p.prosrc ELSE pg_get_functiondef(p.oid) END AS t
                         FROM pg_proc p WHERE p.pronamespace = 'public'::regnamespace)
        SELECT coalesce(string_agg(p.proname::text || CASE WHEN s.serwer THEN ' (advisory)' ELSE ' (engine''s key)' END,
                                   ', ' ORDER BY p.proname), '')
          FROM pg_proc p
          JOIN tresc b ON b.oid = p.oid
         CROSS JOIN wzory w
         CROSS JOIN LATERAL (
               SELECT b.t ~* w.serwer AS serwer,
                      b.t ~* w.silnik AND has_function_privilege('kalvero_uzytkownicy', p.oid, 'EXECUTE')
                      AND p.proname NOT IN ('sp_zamekzapisu', 'sp_zajmijwiersz', 'sp_zajmijparagon',
                                            'fn_formatindeksunextidgrupy') AS silnik) s
         WHERE p.pronamespace = 'public'::regnamespace AND (s.serwer OR s.silnik)
           AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid
                              AND d.deptype = 'e'))");
    EXPECT_EQ(text(sweep).toStdString(), "");

    QString name;
    login(&name, 2);
    const QString roles[] = {QStringLiteral("public"), QStringLiteral("kalvero_uzytkownicy"),
                             text(QStringLiteral("SELECT Fn_RolaZapisu()")), name};
    for (const QString& role : roles)
        for (const char* table : {"toolZamkiSilnika", "toolZajecia"})
            EXPECT_FALSE(db().scalar(QStringLiteral("SELECT has_table_privilege(?, ?, 'SELECT, INSERT, UPDATE, DELETE, "
                                                    "TRUNCATE, REFERENCES, TRIGGER')"),
                                     {role, QString::fromLatin1(table)})
                             .toBool())
                << role.toStdString() << " " << table;

    // Routines added later, of each kind the sweep finds.
    db().execScript(QStringLiteral(R"(
        CREATE FUNCTION kv_zamek_serwera() RETURNS void LANGUAGE plpgsql
        AS $$ BEGIN PERFORM pg_try_advisory_xact_lock(1); END; $$;
        CREATE FUNCTION kv_zamek_sql() RETURNS void LANGUAGE sql BEGIN ATOMIC SELECT pg_advisory_xact_lock(2); END;
        CREATE FUNCTION kv_klucz_silnika(p bigint) RETURNS boolean LANGUAGE plpgsql SECURITY DEFINER
        AS $$ BEGIN RETURN sp_ZajmijZamki(ARRAY[p], false); END; $$;
        GRANT EXECUTE ON FUNCTION kv_klucz_silnika(bigint) TO kalvero_uzytkownicy;
    )"));
    EXPECT_EQ(text(sweep).toStdString(),
              "kv_klucz_silnika (engine's key), kv_zamek_serwera (advisory), kv_zamek_sql (advisory)");
}

// A window's claim on the row it edits, asked for at a psql prompt: the engine claims a row under its table's key, and
// only for a login that may edit the table in a window and the row in its warehouse. A clerk of warehouse 2 who names
// warehouse 1's line by a column of a line of its own holding that line's key, and the read-only login naming a row of
// a table every login writes for itself (whatever table is one, as the rights table says), are refused; the program
// edits warehouse 1's line after each attempt.
TEST_F(LocksTest, ARowIsClaimedUnderItsKeyOnlyByALoginThatMayEditIt) {
    const QString d = day(3, 2);
    QString otherName, victimName;
    auto readOnly = login(nullptr, 2);
    auto other = login(&otherName);
    login(&victimName);
    db().exec(QStringLiteral("DELETE FROM toolSysMagUz WHERE Login = ? AND Nr_mag <> 2"), {otherName});
    auto victim = bounded(victimName);
    const QString wz = issue(5, d);
    const QString poz = saleLine(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10"),
                                 QStringLiteral("12.30"), QStringLiteral("23"));
    const QString fa = invoiceOf(wz, d);
    // The other clerk's own line in warehouse 2, whose description holds the key of warehouse 1's line.
    const QString own = line(doc(2, 114, d, other.get()), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("2"),
                             1, {}, {}, other.get());
    other->exec(QStringLiteral("UPDATE tblDokTransSzcz SET Opis = ? WHERE UID = ?"), {poz, own});
    // A row of each table every login writes for itself.
    db().exec(QStringLiteral("INSERT INTO toolNotes (Tytul, Uzytkownik, PokazDla) VALUES ('Inwentura', current_user, "
                             "current_user)"));
    db().exec(QStringLiteral("INSERT INTO toolTraceChanges (NazwaTabeli, Przyczyna) VALUES ('tblKartOp', 'zmiana')"));
    db().exec(QStringLiteral("INSERT INTO tslDuplikaty (FaUID, Data) VALUES (?, current_date)"), {fa});

    const QString claim = QStringLiteral("SELECT sp_ZajmijWiersz(?::regclass::oid, ?::text[], ?::text[], true)");
    struct Attempt {
        std::string what;
        DbConnection* who;
        QString table;
        QString columns; // as an array's text
        QString values;
        const char* state;
    };
    std::vector<Attempt> attempts = {
        {"warehouse 1's line named by a column of the clerk's own line", other.get(), QStringLiteral("tbldoktransszcz"),
         QStringLiteral("{Opis}"), QStringLiteral("{\"%1\"}").arg(poz), "22023"},
        {"warehouse 1's line named by its key and a column of the clerk's own line", other.get(),
         QStringLiteral("tbldoktransszcz"), QStringLiteral("{Opis,UID}"),
         QStringLiteral("{\"%1\",\"%2\"}").arg(poz, own), "22023"},
    };
    const DbRows everyLogins = db().exec(QStringLiteral(R"(
        SELECT c.relname::text AS t,
               (SELECT array_agg(a.attname::text ORDER BY k.o) FROM pg_index i
                  CROSS JOIN LATERAL unnest(i.indkey::int2[]) WITH ORDINALITY AS k(n, o)
                  JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.n
                 WHERE i.indrelid = c.oid AND i.indisprimary)::text AS k
          FROM pg_class c
         WHERE c.relnamespace = 'public'::regnamespace
           AND EXISTS (SELECT 1 FROM toolPrawaTabel p WHERE p.Tabela = c.relname::citext AND p.Name = '*')
         ORDER BY 1)"));
    ASSERT_GE(everyLogins.size(), 4);
    for (const DbRow& t : everyLogins) {
        const QString table = t.str(QStringLiteral("t"));
        const QStringList columns =
            t.str(QStringLiteral("k")).remove(QLatin1Char('{')).remove(QLatin1Char('}')).split(QLatin1Char(','));
        QStringList texts;
        for (const QString& c : columns)
            texts << QStringLiteral("%1::text").arg(c);
        const QString values = text(QStringLiteral("SELECT ARRAY[%1]::text FROM %2 ORDER BY 1 LIMIT 1")
                                        .arg(texts.join(QLatin1Char(',')), table));
        ASSERT_FALSE(values.isEmpty()) << table.toStdString() << " has no row to try";
        attempts.push_back({"a row of " + table.toStdString() + " by the read-only login", readOnly.get(), table,
                            t.str(QStringLiteral("k")), values, "42501"});
    }
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(a.what);
        refused([&] { a.who->exec(claim, {a.table, a.columns, a.values}); }, QString::fromLatin1(a.state));
        EXPECT_TRUE(edits(*victim, poz));
    }
    EXPECT_EQ(text(QStringLiteral("SELECT count(*) FROM toolZajecia")), QStringLiteral("0"));
}

// A claim lasts as long as the session that made it and no longer: ended by the server (as a session killed or cut
// off is), its claims are void at once, and a later session given the same process number does not inherit them. One
// left open in a transaction refuses the other editor at once, without a wait.
TEST_F(LocksTest, AClaimEndsWithTheSessionThatMadeIt) {
    const QString d = day(3, 2);
    QString holderName, victimName;
    login(&holderName);
    login(&victimName);
    auto victim = bounded(victimName);
    const QString poz = saleLine(issue(5, d), QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10"),
                                 QStringLiteral("12.30"), QStringLiteral("23"));
    const auto holds = [&](DbConnection& c) {
        return c
            .scalar(QStringLiteral("SELECT sp_ZajmijWiersz('tbldoktransszcz'::regclass, ARRAY['UID'], ARRAY[?], true)"),
                    {poz})
            .toBool();
    };
    const auto end = [&](DbConnection& c) {
        const int pid = BackendPid(c);
        db().exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
        EXPECT_TRUE(WaitForBackendGone(params(), pid));
        return pid;
    };

    // Held in a transaction left open: the other editor is refused at once.
    auto holder = bounded(holderName);
    holder->exec(QStringLiteral("BEGIN"));
    ASSERT_TRUE(holds(*holder));
    EXPECT_FALSE(edits(*victim, poz));
    holder->exec(QStringLiteral("COMMIT"));
    EXPECT_FALSE(edits(*victim, poz)) << "the claim is the session's";
    end(*holder);
    EXPECT_TRUE(edits(*victim, poz)) << "a claim of an ended session is void";

    // A later session of the same login that the server gave the ended one's process number (as it does once the
    // numbers come round) holds nothing of it.
    auto before = bounded(holderName);
    ASSERT_TRUE(holds(*before));
    const int endedPid = end(*before);
    auto after = bounded(holderName);
    db().exec(QStringLiteral("UPDATE toolZajecia SET Pid = ? WHERE Pid = ?"), {BackendPid(*after), endedPid});
    EXPECT_TRUE(edits(*victim, poz));
    EXPECT_TRUE(holds(*after)) << "nor does the claim the victim let go stay another's";
}

// Every pallet number from where the search starts held by another user's unfinished work: the label's numbering and
// the registration step over each one no longer than a moment, and give up once they have waited the session's bound,
// in the program's words, with nothing logged; the user may print again once the other work has ended.
TEST_F(LocksTest, APalletNumberSearchEndsWithinItsBound) {
    const QString d = day(3, 2);
    QString otherName, victimName;
    auto other = login(&otherName);
    login(&victimName);
    db().exec(QStringLiteral("DELETE FROM toolSysMagUz WHERE Login = ? AND Nr_mag <> 2"), {otherName});
    auto victim = bounded(victimName);
    const QString poz = saleLine(issue(5, d), QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10"),
                                 QStringLiteral("12.30"), QStringLiteral("23"));
    // Pallet 1, of five packages, from which the registration issues.
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT sp_EtykietaPaletyNumer(?, 1, 5, 10)"), {poz}).toInt(), 1);
    const auto logged = [&] { return text(QStringLiteral("SELECT count(*) FROM tblEtykietaPaletyLog")); };
    const QString before = logged();

    const struct {
        const char* what;
        QString sql;
    } searches[] = {
        {"a label's number", QStringLiteral("SELECT sp_EtykietaPaletyNumer(NULL, 1, 1, 1)")},
        {"a registration's number", QStringLiteral("SELECT sp_RejestracjaPaletyDodaj('%1', '1', 1)").arg(poz)},
    };
    other->exec(QStringLiteral("BEGIN"));
    // Far more numbers than a search may step over within its bound, each taking a moment.
    other->exec(QStringLiteral("SELECT count(*) FROM generate_series(2, 61) n "
                               "WHERE sp_ZamekZapisu('Paleta', NULL, n::text, true)"));
    for (const auto& s : searches) {
        SCOPED_TRACE(s.what);
        const QString words = refused([&] { victim->exec(s.sql); }, QStringLiteral("KV361"));
        EXPECT_TRUE(words.contains(QStringLiteral("numerację palet"))) << words.toStdString();
        EXPECT_EQ(logged(), before);
    }
    other->exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(victim->scalar(searches[0].sql).toInt(), 2);
    EXPECT_EQ(victim->scalar(searches[1].sql).toInt(), 3);
}
