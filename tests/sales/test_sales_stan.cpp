// The kept states of sales documents behind the list's status columns and the browser's paid amount: after every
// change that alters them they must equal what the documents themselves say, also when two workstations change them
// at once.
#include "SalesFixture.h"

#include "U_SalesDb.h"
#include "U_SalesIIDb.h"
#include "Waits.h"

#include <functional>
#include <thread>

using namespace kalvero;
using kalvero::test::BackendPid;
using kalvero::test::SalesTest;
using kalvero::test::WaitForLockWait;

namespace {

class SalesStanTest : public SalesTest {
protected:
    // The list's status columns of a document, and its paid amount in the browser, against what the lines, the
    // corrections and the payments give when counted directly.
    void expectStan(const QString& uid, const char* faZatw, const char* faZaf, const char* dokKor, const char* zapl,
                    const char* step) {
        SCOPED_TRACE(step);
        const TBoundSql l = ListaDokSprzedazy(false, 1, QStringLiteral("FaVat"), year(), uid);
        const DbRows rows = db().exec(l.sql, l.params);
        ASSERT_EQ(rows.size(), 1);
        const DbRow& r = rows.first();
        EXPECT_EQ(r.str(QStringLiteral("FaZatw")), QString::fromUtf8(faZatw));
        EXPECT_EQ(r.str(QStringLiteral("FaZaf")), QString::fromUtf8(faZaf));
        EXPECT_EQ(r.str(QStringLiteral("DokKor")), QString::fromUtf8(dokKor));
        const DbRow f = db().exec(QStringLiteral("SELECT Fn_FakturaZatwierdzonaStr(?) AS z, "
                                                 "Fn_FakturaZafiskalizowanaStr(?) AS f, Fn_FakturaKorygowana(?) AS k"),
                                  {uid, uid, uid})
                            .first();
        EXPECT_EQ(r.str(QStringLiteral("FaZatw")), f.str(QStringLiteral("z")));
        EXPECT_EQ(r.str(QStringLiteral("FaZaf")), f.str(QStringLiteral("f")));
        EXPECT_EQ(r.str(QStringLiteral("DokKor")), f.str(QStringLiteral("k")));
        QString paid;
        const DbRow o =
            db().exec(QStringLiteral("SELECT min(DokSprz_Typ || ' ' || DokSprz_NrDok) AS d, min(Waluta) AS w "
                                     "FROM tblDokTrans WHERE UID_DokSprzedazy = ?"),
                      {uid})
                .first();
        for (const DbRow& b : PrzegladSprzedazy(db(), 1, QStringLiteral("F"), 5, year(), std::nullopt))
            if (b.str(QStringLiteral("UID")).compare(uid, Qt::CaseInsensitive) == 0) {
                paid = b.money(QStringLiteral("Zaplacono")).value_or(Currency()).toString();
                EXPECT_EQ(b.str(QStringLiteral("Dotyczy")), o.str(QStringLiteral("d")));
                EXPECT_EQ(b.str(QStringLiteral("Waluta")), o.str(QStringLiteral("w")));
            }
        EXPECT_EQ(paid, QString::fromLatin1(zapl));
        // Every kept count, of every document, equals a count made now.
        EXPECT_EQ(db().scalar(QStringLiteral(R"(
            SELECT count(*) FROM tblDokSprzedazy d
              LEFT JOIN tblDokSprzedazyStan s ON s.UID = d.UID::text COLLATE "C"
             CROSS JOIN LATERAL (SELECT count(*)::int AS n, (count(*) FILTER (WHERE l.Zatwierdzone))::int AS z,
                                        (count(*) FILTER (WHERE l.DrukarkaFiskalna))::int AS f
                                   FROM tblDokTrans h JOIN tblDokTransSzcz l ON l.UID_MainTab = h.UID
                                  WHERE h.UID_DokSprzedazy = d.UID) e
             WHERE (s.Pozycji, s.Zatwierdzonych, s.Zafiskalizowanych, s.Korekt, s.Zaplacono, s.Dotyczy, s.Waluta)
                   IS DISTINCT FROM
                   (e.n, e.z, e.f,
                    (SELECT count(*)::int FROM tblDokTrans k WHERE k.DokSprz_UID = d.UID)
                    + (SELECT count(*)::int FROM tblDokSprzedazy_Korekty kk WHERE kk.UID_DokSprzedazy_K = d.UID),
                    coalesce((SELECT sum(w.Zaplacono) FROM tblWplatySzcz w WHERE w.UID_DokSprzedazy = d.UID), 0),
                    (SELECT min(h.DokSprz_Typ || ' ' || h.DokSprz_NrDok) FROM tblDokTrans h
                      WHERE h.UID_DokSprzedazy = d.UID),
                    (SELECT min(h.Waluta) FROM tblDokTrans h WHERE h.UID_DokSprzedazy = d.UID)))"))
                      .toInt(),
                  0);
    }

    // The documents whose kept amount due differs from the one reckoned from the document now.
    int keptAmountsDueAstray() {
        return db()
            .scalar(QStringLiteral(R"(
                SELECT count(*) FROM tblDokSprzedazy d
                  LEFT JOIN tblDokSprzedazyStan s ON s.UID = d.UID::text COLLATE "C"
                 WHERE s.DoZaplaty IS DISTINCT FROM Fn_DoZaplatyDokSprz(d.UID))"))
            .toInt();
    }
    QString line(const QString& d) {
        return saleLine(d, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("12.30"),
                        QStringLiteral("23"));
    }
    void approve(const QString& lineUid, bool on, DbConnection* c = nullptr) {
        (c ? *c : db())
            .exec(QStringLiteral("UPDATE tblDokTransSzcz SET Zatwierdzone = ?, DontFireTrigger = 'U' WHERE UID = ?"),
                  {on, lineUid});
    }
    void pay(const QString& wplata, const QString& uid, const QString& kwota, DbConnection* c = nullptr) {
        DbConnection& cn = c ? *c : db();
        cn.exec(QStringLiteral("INSERT INTO tblWplaty (UID, Typ, NrMag, Data) VALUES (?, 'K', 1, ?) "
                               "ON CONFLICT (UID) DO NOTHING"),
                {wplata, day(3, 5)});
        cn.exec(QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono) VALUES (?, ?, ?)"),
                {wplata, uid, kwota});
    }
    // A sales document of client 5 bound to the given stock documents.
    QString sale(const QString& uid, const QStringList& docs) {
        choose(uid, QStringLiteral("FaVat"), 5, docs);
        saveHeader(uid, QStringLiteral("FaVat"), 5, day(3, 2));
        return uid;
    }
};

} // namespace

// Lines added, approved, fiscalised and deleted; the currency and the corrected document of a bound document changed;
// the stock document unbound, bound again and deleted; correcting documents and period corrections added and removed.
TEST_F(SalesStanTest, StatusColumnsFollowLinesBindingsAndCorrections) {
    const QString d1 = issue(5, day(3, 1)), d2 = issue(5, day(3, 1));
    const QString a = line(d1), b = line(d1), c = line(d2);
    const QString s = sale(QStringLiteral("{ST-1}"), {d1, d2});
    expectStan(s, "nie", "nie", "", "0", "saved");
    // Lines, bindings and currencies change before the approval: an approved invoice keeps them.
    const QString e = line(d2);
    expectStan(s, "nie", "nie", "", "0", "a new line");
    db().exec(QStringLiteral("DELETE FROM tblDokTransSzcz WHERE UID = ?"), {e});
    expectStan(s, "nie", "nie", "", "0", "the new line deleted");
    db().exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = NULL WHERE UID = ?"), {d2});
    expectStan(s, "nie", "nie", "", "0", "the other document unbound");
    db().exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = ? WHERE UID = ?"), {s, d2});
    db().exec(QStringLiteral("UPDATE tblDokTrans SET Waluta = 'EUR', Kurs = 4.3, DokSprz_Typ = 'FaVat', "
                             "DokSprz_NrDok = '7' WHERE UID = ?"),
              {d2});
    expectStan(s, "nie", "nie", "", "0", "the currency and the corrected document of a bound document");
    approve(a, true);
    expectStan(s, "Częściowo", "nie", "", "0", "one line approved");
    approve(b, true);
    approve(c, true);
    expectStan(s, "Tak", "nie", "", "0", "all approved");
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET DrukarkaFiskalna = true, DontFireTrigger = 'U' "
                             "WHERE UID_MainTab = ?"),
              {d1});
    expectStan(s, "Tak", "Częściowo", "", "0", "one document fiscalised");
    approve(c, false);
    expectStan(s, "Częściowo", "Częściowo", "", "0", "an approval taken back");

    const QString kor = issue(5, day(3, 3));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET DokSprz_UID = ? WHERE UID = ?"), {s.toLower(), kor});
    expectStan(s, "Częściowo", "Częściowo", "K", "0", "a correcting document in other letter case");
    db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {kor});
    expectStan(s, "Częściowo", "Częściowo", "", "0", "the correcting document deleted");
    db().exec(QStringLiteral("INSERT INTO tblDokSprzedazy_Korekty (UID_DokTrans, UID_DokSprzedazy_K) VALUES (?, ?)"),
              {d2, s});
    expectStan(s, "Częściowo", "Częściowo", "K", "0", "a period correction");
    // A stock document deleted after its lines (its approval and fiscal mark taken back first); deleting one takes
    // its period correction with it.
    db().exec(QStringLiteral("SELECT sp_ZmienStatusDokSprz(?, 'Z', false), sp_ZmienStatusDokSprz(?, 'P', false)"),
              {s, s});
    db().exec(QStringLiteral("DELETE FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {d1});
    db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {d1});
    expectStan(s, "nie", "nie", "K", "0", "the document with the approved lines deleted");
    db().exec(QStringLiteral("DELETE FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {d2});
    db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {d2});
    expectStan(s, "nie", "nie", "", "0", "the document with the period correction deleted");
}

// One transaction writing a line at a time to two stock documents, as the window saves, while a binding and an
// approval change their kept rows between the lines: every stock document's kept counts equal its lines, and a line
// added after the approval is refused, the document being issued, also when it is bound to no sales document.
TEST_F(SalesStanTest, KeptLineCountsFollowEachStatementOfOneTransaction) {
    const QString d1 = issue(5, day(3, 1)), d2 = issue(5, day(3, 1));
    const QString s = sale(QStringLiteral("{ST-T}"), {});
    auto astray = [&] {
        return db()
            .scalar(QStringLiteral(R"(
                SELECT count(*) FROM tblDokTrans h
                  LEFT JOIN tblDokTransStan t ON t.UID = h.UID
                 CROSS JOIN LATERAL (SELECT count(*)::int AS n, (count(*) FILTER (WHERE l.Zatwierdzone))::int AS z
                                       FROM tblDokTransSzcz l WHERE l.UID_MainTab = h.UID) e
                 WHERE (t.Pozycji, t.Zatwierdzonych) IS DISTINCT FROM (e.n, e.z))"))
            .toInt();
    };
    auto refusedWithin = [&](const QString& d) {
        db().exec(QStringLiteral("SAVEPOINT linia"));
        refused([&] { line(d); }, QStringLiteral("KV331"));
        db().exec(QStringLiteral("ROLLBACK TO SAVEPOINT linia"));
    };
    {
        DbTransaction tx(db());
        line(d1);
        line(d2);
        line(d1);
        EXPECT_EQ(astray(), 0) << "lines of two documents by turns";
        db().exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = ? WHERE UID = ?"), {s, d1});
        line(d1);
        line(d2);
        EXPECT_EQ(astray(), 0) << "a line after its document was bound";
        approve(line(d2), true);
        refusedWithin(d2);
        line(d1);
        EXPECT_EQ(astray(), 0) << "a line after another document's approval";
        approve(line(d1), true);
        refusedWithin(d1);
        tx.commit();
    }
    EXPECT_EQ(astray(), 0) << "committed";
    expectStan(s, "Częściowo", "nie", "", "0", "committed");
    refused([&] { line(d2); }, QStringLiteral("KV331"));
}

// The kept line counts of stock documents have one home: every writer of lines (inserted, deleted, approved, moved)
// adds to them through sp_StanDokTransDodaj. A second routine adding to them would keep them a second way, which a
// change to the first would not follow. (A new document's row starts them at nought, and the recount from the
// documents themselves sets them; neither adds.)
TEST_F(SalesStanTest, OneRoutineAddsToTheKeptLineCounts) {
    const DbRows writers = db().exec(QStringLiteral(R"(
        SELECT p.proname::text AS nazwa FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
         WHERE n.nspname = 'public'
           AND p.prosrc ~* 'update\s+tblDokTransStan\M[^;]*\m(Pozycji|Zatwierdzonych|Zafiskalizowanych)\s*=\s*(\w+\.)?\1\s*[-+]'
         ORDER BY 1)"));
    QStringList names;
    for (const DbRow& r : writers)
        names << r.str(QStringLiteral("nazwa"));
    EXPECT_EQ(names.join(QStringLiteral(", ")).toStdString(), "sp_standoktransdodaj");
}

// Payment lines inserted, changed, moved to another document, deleted, and deleted with their payment.
TEST_F(SalesStanTest, PaidAmountFollowsPayments) {
    const QString s = sale(QStringLiteral("{ST-P}"), {});
    const QString t = sale(QStringLiteral("{ST-Q}"), {});
    pay(QStringLiteral("{W-1}"), s, QStringLiteral("100.10"));
    pay(QStringLiteral("{W-1}"), s.toLower(), QStringLiteral("20.05"));
    expectStan(s, "nie", "nie", "", "120.15", "two payment lines");
    db().exec(QStringLiteral("UPDATE tblWplatySzcz SET Zaplacono = 50 WHERE Zaplacono = 100.10"));
    expectStan(s, "nie", "nie", "", "70.05", "an amount changed");
    db().exec(QStringLiteral("UPDATE tblWplatySzcz SET UID_DokSprzedazy = ? WHERE Zaplacono = 50"), {t});
    expectStan(s, "nie", "nie", "", "20.05", "a line moved to another document");
    expectStan(t, "nie", "nie", "", "50", "the other document");
    pay(QStringLiteral("{W-2}"), s, QStringLiteral("-5.00"));
    db().exec(QStringLiteral("DELETE FROM tblWplatySzcz WHERE Zaplacono = 20.05"));
    expectStan(s, "nie", "nie", "", "-5", "a line deleted");
    db().exec(QStringLiteral("DELETE FROM tblWplaty WHERE UID = '{W-2}'"));
    expectStan(s, "nie", "nie", "", "0", "the payment deleted");
    // A paid document cannot be deleted; its payments keep counting.
    pay(QStringLiteral("{W-3}"), t, QStringLiteral("1.00"));
    refused([&] { db().exec(QStringLiteral("DELETE FROM tblDokSprzedazy WHERE UID = ?"), {t}); },
            QStringLiteral("KV332"));
    expectStan(t, "nie", "nie", "", "51", "still paid");
}

// Two workstations at once: a line written while another unbinds its stock document, and two payments of one
// document. Whichever commits first, the second adds to what the first left.
TEST_F(SalesStanTest, ConcurrentChangesAreAllCounted) {
    const QString d = issue(5, day(3, 1));
    line(d);
    const QString s = sale(QStringLiteral("{ST-C}"), {d});
    const QString s2 = sale(QStringLiteral("{ST-D}"), {});
    const ConnectParams p = params();
    DbConnection a, b;
    a.open(p);
    b.open(p);
    const int secondPid = BackendPid(b);
    auto race = [&](const std::function<void()>& first, const std::function<void()>& second) {
        a.beginTransaction();
        first();
        std::thread other([&] {
            DbTransaction tx(b);
            second(); // waits for the first transaction's kept row
            tx.commit();
        });
        EXPECT_TRUE(WaitForLockWait(p, secondPid)) << "the second waits for the first's kept row";
        a.commit();
        other.join();
    };
    race(
        [&] {
            approve(saleLine(d, QStringLiteral("V8"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1.08"),
                             QStringLiteral("8"), 1, QStringLiteral("0"), {}, &a),
                    true, &a);
        },
        [&] {
            b.exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = ? WHERE UID = ?"), {s2, d});
        });
    expectStan(s, "nie", "nie", "", "0", "the document moved away");
    expectStan(s2, "Częściowo", "nie", "", "0", "the document with both lines");
    race([&] { pay(QStringLiteral("{W-A}"), s, QStringLiteral("10.00"), &a); },
         [&] { pay(QStringLiteral("{W-B}"), s, QStringLiteral("2.50"), &b); });
    expectStan(s, "nie", "nie", "", "12.5", "two payments at once");
}

// The kept amount due behind the browser's payment filter: after line edits, a line moved, the kind and the interest
// changed, a correction's "było" and "jest" lines, stock documents bound, unbound, rebound and deleted, it equals the
// amount reckoned from the document itself for every document, and the filters split the documents by it.
TEST_F(SalesStanTest, KeptAmountDueFollowsLinesKindsInterestAndBindings) {
    const QString d1 = issue(5, day(3, 1)), d2 = issue(5, day(3, 1)), d3 = issue(5, day(3, 1));
    const QString a = line(d1), b = saleLine(d2, QStringLiteral("V8"), QStringLiteral("3"), QStringLiteral("4.99"),
                                             QStringLiteral("5.39"), QStringLiteral("8"));
    line(d3);
    const QString s = sale(QStringLiteral("{SK-1}"), {d1, d2});
    const QString t = sale(QStringLiteral("{SK-2}"), {});
    auto due = [&](const QString& uid) {
        return db()
            .scalar(QStringLiteral(R"(SELECT s.DoZaplaty FROM tblDokSprzedazyStan s JOIN tblDokSprzedazy d
                                          ON s.UID = d.UID::text COLLATE "C" WHERE d.UID = ?)"),
                    {uid})
            .toString();
    };
    auto expectDue = [&](const char* step, const char* expected) {
        SCOPED_TRACE(step);
        EXPECT_EQ(keptAmountsDueAstray(), 0);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Fn_DoZaplatyDokSprz(?)::numeric(19, 2)::text"), {s}).toString(),
                  QString::fromLatin1(expected));
        // Paid 20 of each: unpaid and paid split by the kept amount.
        QStringList unpaid, paid;
        for (const DbRow& r : PrzegladSprzedazy(db(), 1, QStringLiteral("F"), 5, year(), 0))
            unpaid << r.str(QStringLiteral("UID")).toUpper();
        for (const DbRow& r : PrzegladSprzedazy(db(), 1, QStringLiteral("F"), 5, year(), 1))
            paid << r.str(QStringLiteral("UID")).toUpper();
        for (const QString& u : {s, t})
            EXPECT_EQ(unpaid.contains(u.toUpper()), due(u).toDouble() > 20) << qPrintable(u);
        EXPECT_EQ(unpaid.size() + paid.size(), 2);
    };
    pay(QStringLiteral("{WK-1}"), s, QStringLiteral("20"));
    pay(QStringLiteral("{WK-1}"), t, QStringLiteral("20"));
    // 10.00 + 23 % and 3 × 4.99 + 8 %.
    expectDue("saved", "28.47");
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET IloscBrutto = 2 WHERE UID = ?"), {a});
    expectDue("a quantity", "40.77");
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET UpustProcent = 10, Cena = 5 WHERE UID = ?"), {b});
    expectDue("a price and a discount", "39.18");
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET VAT = 'zw' WHERE UID = ?"), {b});
    expectDue("a rate", "38.10");
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET UID_MainTab = ? WHERE UID = ?"), {d3, b});
    expectDue("the line moved to an unbound document", "24.60");
    db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET Typ = 'FaVatPar' WHERE UID = ?"), {s});
    expectDue("a gross-priced kind", "24.60");
    db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET OdsNaDzienWart = 1.25 WHERE UID = ?"), {s});
    expectDue("interest", "25.85");
    db().exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = NULL WHERE UID = ?"), {d1});
    expectDue("the lines' document unbound", "1.25");
    db().exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = ? WHERE UID = ?"), {t, d1});
    db().exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = ? WHERE UID = ?"), {s, d3});
    // Gross-priced now: 12.30 and 3 × 4.85 (5.39 less 10 %), with the interest.
    expectDue("rebound: the other document to the invoice, the lines' one to another invoice", "28.10");
    // A correcting stock document of the invoice: one "było" line of 2 × 10.00 and its "jest" line of 1 × 10.00.
    const QString kor = issue(5, day(3, 4));
    saleLine(kor, QStringLiteral("V23"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("12.30"),
             QStringLiteral("23"), -1, QStringLiteral("0"), a);
    saleLine(kor, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("12.30"),
             QStringLiteral("23"), 1, QStringLiteral("0"), a);
    db().exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = ? WHERE UID = ?"), {t, kor});
    expectDue("a correction's lines", "28.10");
    EXPECT_EQ(due(t), db().scalar(QStringLiteral("SELECT Fn_DoZaplatyDokSprz(?)"), {t}).toString());
    db().exec(QStringLiteral("DELETE FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {d3});
    db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {d3});
    expectDue("the bound document deleted", "1.25");
    // Counted again from the documents, the kept amounts stay.
    db().exec(QStringLiteral("SELECT sp_OdswiezStanDokSprz()"));
    expectDue("counted again", "1.25");
}

// A history loaded without the triggers, or kept tables new to a database full of documents: counting again gives
// every document its kept row, mends the rows that differ and keeps the right ones.
TEST_F(SalesStanTest, CountedAgainAfterALoadWithoutKeptRows) {
    const QString d1 = issue(5, day(3, 1)), d2 = issue(5, day(3, 1)), d3 = issue(5, day(3, 1));
    const QString approved = line(d1);
    line(d1);
    saleLine(d2, QStringLiteral("V8"), QStringLiteral("3"), QStringLiteral("4.99"), QStringLiteral("5.39"),
             QStringLiteral("8"));
    line(d3);
    const QString s = sale(QStringLiteral("{SH-1}"), {d1});
    const QString t = sale(QStringLiteral("{SH-2}"), {d2});
    const QString u = sale(QStringLiteral("{SH-3}"), {});
    approve(approved, true);
    pay(QStringLiteral("{WH-1}"), t, QStringLiteral("7.50"));
    db().exec(QStringLiteral("INSERT INTO tblDokSprzedazy_Korekty (UID_DokTrans, UID_DokSprzedazy_K) VALUES (?, ?)"),
              {d3, s});
    auto run = [&](const char* sql, const QVariantList& args = {}) { db().exec(QString::fromLatin1(sql), args); };
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"every kept row missing",
         [&] {
             run("DELETE FROM tblDokTransStan");
             run("DELETE FROM tblDokSprzedazyStan");
         }},
        {"some rows missing, some wrong",
         [&] {
             run("DELETE FROM tblDokTransStan WHERE UID = ?", {d1});
             run("DELETE FROM tblDokSprzedazyStan WHERE UID = ?", {t});
             run("UPDATE tblDokTransStan SET Pozycji = 9 WHERE UID = ?", {d2});
             run("UPDATE tblDokSprzedazyStan SET Zatwierdzonych = 0, Zaplacono = 1, DoZaplaty = 0 WHERE UID = ?", {s});
         }},
    };
    for (const auto& [what, load] : cases) {
        SCOPED_TRACE(what);
        load();
        db().exec(QStringLiteral("SELECT sp_OdswiezStanDokSprz()"));
        expectStan(s, "Częściowo", "nie", "K", "0", "the approved and corrected invoice");
        expectStan(t, "nie", "nie", "", "7.5", "the paid invoice");
        expectStan(u, "nie", "nie", "", "0", "the invoice without stock documents");
        EXPECT_EQ(db().scalar(QStringLiteral(R"(
            SELECT count(*) FROM tblDokTrans h
              LEFT JOIN tblDokTransStan s ON s.UID = h.UID
             WHERE (s.UID_DokSprzedazy::text, s.Pozycji, s.Zatwierdzonych)
                   IS DISTINCT FROM (h.UID_DokSprzedazy::text,
                                     (SELECT count(*)::int FROM tblDokTransSzcz l WHERE l.UID_MainTab = h.UID),
                                     (SELECT count(*)::int FROM tblDokTransSzcz l
                                       WHERE l.UID_MainTab = h.UID AND l.Zatwierdzone)))"))
                      .toInt(),
                  0);
        EXPECT_EQ(keptAmountsDueAstray(), 0);
    }
}
