// What a login can do to hold up the others' saves: the locks the engine queues saves on are its own, a login that
// may only read holds no write privilege (so it locks no row for update either), and a save held up by another
// user's unfinished one ends within its bound in the program's words, the user's edit kept to be saved again.
#include "SalesFixture.h"
#include "U_DataSet.h"
#include "U_SysExceptions.h"

#include <QTemporaryDir>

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

// The clerk, the read-only login and a login with one right each reach neither the engine's locks nor its counters,
// and holding every key the engine queued its saves on before (the advisory locks any login may take) stops no
// automatic stock document, invoice or stock save of another clerk.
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
    const char* const attempts[] = {
        "SELECT Klucz FROM toolZamkiSilnika",
        "SELECT 1 FROM toolZamkiSilnika FOR UPDATE",
        "SELECT 1 FROM toolZamkiSilnika FOR KEY SHARE",
        "INSERT INTO toolZamkiSilnika (Klucz) VALUES (1)",
        "SELECT sp_ZajmijZamki(ARRAY[1]::bigint[], false)",
        "SELECT 1 FROM toolNumeracjaDok FOR UPDATE",
        "SELECT 1 FROM toolNumeracjaDokSprz FOR UPDATE",
        "LOCK TABLE toolZamkiSilnika IN ACCESS SHARE MODE",
    };
    // The keys of the series, the item V23 and its group in warehouse 1, as the engine reckoned them.
    const qint64 item = db().scalar(QStringLiteral("SELECT Fn_KluczIndeksu(1, 1, 'V23')")).toLongLong();
    const qint64 group = (qint64(0x4B57) << 48) | (((item >> 16) & 255) << 16) | (item & 0xFFFF);
    const QString stockSeries = QStringLiteral("1/201/") + year();
    const QString salesSeries = QStringLiteral("1/FaVat/") + okres(d);

    const auto stock = [&] {
        return text(QStringLiteral("SELECT trim_scale(sum(BO + PR))::text FROM tblKartStanB "
                                   "WHERE Nr_Mag = 1 AND Indeks = 'V23'"))
            .toInt();
    };
    const auto invoices = [&] { return text(QStringLiteral("SELECT count(*) FROM tblDokSprzedazy")).toInt(); };
    const int stockBefore = stock();
    const int invoicesBefore = invoices();
    int n = 0;
    for (const auto& l : logins) {
        SCOPED_TRACE(l.who);
        for (const char* a : attempts) {
            SCOPED_TRACE(a);
            l.c->exec(QStringLiteral("BEGIN"));
            refused([&] { l.c->exec(QString::fromLatin1(a)); }, QStringLiteral("42501"));
            l.c->exec(QStringLiteral("ROLLBACK"));
        }
        l.c->exec(QStringLiteral("SELECT pg_advisory_lock(hashtext('tblDokTrans_Numeracja'), hashtext(?))"),
                  {stockSeries});
        l.c->exec(QStringLiteral("SELECT pg_advisory_lock(hashtext('tblDokSprzedazy_Numeracja'), hashtext(?))"),
                  {salesSeries});
        l.c->exec(QStringLiteral("SELECT pg_advisory_lock(?::bigint), pg_advisory_lock(?::bigint)"), {item, group});

        // Another clerk's saves go through as if nothing were held.
        auto saver = bounded(clerkName);
        const QString wz = QStringLiteral("{WZ-ZAMKI-%1}").arg(++n);
        DbTransaction tx(*saver);
        saver->exec(automaticIssue(wz, d));
        line(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("5"), 1, {}, {}, saver.get());
        saver->exec(invoice(d, 0));
        tx.commit();
        EXPECT_GT(text(QStringLiteral("SELECT Nr_dokum FROM tblDokTrans WHERE UID = ?"), {wz}).toInt(), 0);
        l.c->exec(QStringLiteral("SELECT pg_advisory_unlock_all()"));
    }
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
