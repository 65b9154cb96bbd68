// Customer orders against the real server: totals to the grosz, the stock beside a line, line numbers, the issue
// from chosen order lines through the stock engine (all or nothing) and two users saving orders at once.
#include "OrdersFixture.h"
#include "U_ZamowieniaDb.h"
#include "Waits.h"

using namespace kalvero;
using namespace kalvero::test;

class OrdersDb : public OrdersTest {
protected:
    // Turns pairs of line number and quantity into the list that WydajZZamowienia takes.
    // pozycja(nr) supplies the line's UID, so the order line must exist when this is called. Every
    // line gets the price 12.50. Quantity and price stay text, as they are passed on.
    QList<ZamowieniaDb::TPozycjaWydania> linie(const QList<std::pair<QString, QString>>& poz) {
        QList<ZamowieniaDb::TPozycjaWydania> out;
        // The fifth member is left at its default here. The test of two users issuing at once
        // fills it in and gets a different refusal text.
        for (const auto& [nr, ilosc] : poz)
            out.append({pozycja(nr), ilosc, QStringLiteral("12.50"), nr});
        return out;
    }
    // Counts the documents that carry the order number 7, so documents made without the order do
    // not disturb the count.
    int dokumenty() { return db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE ZamNr = 7")).toInt(); }
};

// Two rates, discounts and prices whose per-line VAT would round differently from VAT per rate: the VAT is worked
// out on each rate's net sum, gross is net + VAT, and the weights come from the items' bulk packages.
TEST_F(OrdersDb, TotalsAreExactToTheGroszWithVatPerRate) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblZamowienia (UID, Nr, IDOdbiorcy, Data, Dok_NrMag) VALUES ('{ZAM-S}', 20, 5, current_date, 1);
        INSERT INTO tblZamowieniaSzcz (MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, CenaZbytuNetto,
                                       CenaZbytuBrutto, UpustProcent) VALUES
            ('{ZAM-S}', '0001', 1, 1, 'A', 1, 0.05, 0.06, NULL),
            ('{ZAM-S}', '0002', 1, 1, 'A', 1, 0.05, 0.06, 0),
            ('{ZAM-S}', '0003', 1, 1, 'B', 3, 3.3333, 4.10, 10),
            ('{ZAM-S}', '0004', 1, 1, 'C', 6, 1.99, 2.15, 0);
    )"));
    const ZamowieniaDb::TPodsumowanieZam p = ZamowieniaDb::Podsumowanie(db(), QStringLiteral("{ZAM-S}"));
    // 23%: 0.05 + 0.05 + round(3 * 3.3333 * 0.9 = 8.99991) 9.00 = 9.10 -> VAT 2.093 -> 2.09 (per line: 0.01+0.01+2.07)
    // 8%: 11.94 -> VAT 0.9552 -> 0.96
    EXPECT_EQ(p.netto, QStringLiteral("21.04"));
    // The sum of the two rounded rates: 2.09 + 0.96 = 3.05.
    EXPECT_EQ(p.vat, QStringLiteral("3.05"));
    // Net 21.04 + VAT 3.05 = 24.09.
    EXPECT_EQ(p.brutto, QStringLiteral("24.09"));
    // A part of a package counts as a fraction: 6 / 4 = 1.5 packages, and 1.5 * 2.5 = 3.75.
    // Rounding up to 2 packages would give 5.000.
    EXPECT_EQ(p.waga, QStringLiteral("3.750")) << "6 C in packages of 4 at 2.5 kg";
    // The same 1.5 packages, at 2.75 kg each.
    EXPECT_EQ(p.wagaBrutto, QStringLiteral("4.125"));

    // An order that does not exist gives zeros written with two decimals, not an error or empty
    // text.
    const ZamowieniaDb::TPodsumowanieZam pusty = ZamowieniaDb::Podsumowanie(db(), QStringLiteral("{NONE}"));
    EXPECT_EQ(pusty.netto, QStringLiteral("0.00"));
    EXPECT_EQ(pusty.brutto, QStringLiteral("0.00"));
}

// The order's open quantity agrees with the count of the search window and the item's stock page; realised and
// closed orders do not count; a missing realised quantity counts as nothing.
TEST_F(OrdersDb, StockBesideALineCountsOpenOrdersOnly) {
    WriteRealisedFigures(db(), QStringLiteral(R"(
        UPDATE tblZamowieniaSzcz SET IloscZrealizowana = 4 WHERE PozZam = '0001';
        INSERT INTO tblZamowienia (UID, Nr, IDOdbiorcy, Data, Dok_NrMag, Status) VALUES
            ('{ZAM-D}', 21, 5, current_date, 1, 3), ('{ZAM-W}', 22, 1, current_date, 1, 2);
        INSERT INTO tblZamowieniaSzcz (MainUID, NrMag, WK, Indeks, IloscZamawiana, CenaZbytuNetto, CenaZbytuBrutto)
            VALUES ('{ZAM-D}', 1, 1, 'A', 100, 1, 1), ('{ZAM-W}', 1, 1, 'A', 2.5, 1, 1);
    )"));
    // The blanks around the index are deliberate: the lookup has to trim them and still find A.
    const ZamowieniaDb::TStanZam s = ZamowieniaDb::InfoStanZam(db(), 1, 1, QStringLiteral(" A "));
    // 6 + 2.5 = 8.5, with no trailing zeros. Had the order with status 3 been counted, this would
    // read 108.5.
    EXPECT_EQ(s.stanZam, QStringLiteral("8.5"));
    EXPECT_EQ(s.stanFakt, QStringLiteral("20"));
    // trim_scale drops the trailing zeros a numeric may carry, so that the two figures can be
    // compared as text.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT trim_scale(Fn_StanZamowienia(1, 1, 'A', 0))::text")).toString(),
              s.stanZam);
    // A warehouse with nothing of the item shows "0", not empty text.
    EXPECT_EQ(ZamowieniaDb::InfoStanZam(db(), 2, 1, QStringLiteral("A")).stanFakt, QStringLiteral("0"));
}

// Line numbers follow the highest number, not the highest text, so they go on past 9999.
TEST_F(OrdersDb, NextLineNumberCountsPast9999) {
    // Each case gives the numbers already on the order, separated by commas, and the number
    // expected next. An empty order starts at 0001, and numbers are padded to four digits but may
    // grow wider. As text "9999" sorts above "10000", so going by the highest text would hand out
    // 10000 a second time. A number that is not made of digits, such as abc, is passed over.
    const struct {
        const char* istniejace;
        const char* nastepny;
    } cases[] = {
        {"", "0001"}, {"0001,0002", "0003"}, {"9999", "10000"}, {"9999,10000", "10001"}, {"0007,abc,", "0008"},
    };
    for (const auto& c : cases) {
        // Clears the lines of the case before, and in the first round the fixture's own, so that
        // the numbers of this case stand alone.
        db().exec(QStringLiteral("DELETE FROM tblZamowieniaSzcz WHERE MainUID = '{ZAM-1}'"));
        // Splitting an empty text gives one empty part. Without SkipEmptyParts the first case
        // would insert a line with an empty number instead of leaving the order empty.
        for (const QString& p : QString::fromLatin1(c.istniejace).split(QLatin1Char(','), Qt::SkipEmptyParts))
            db().exec(QStringLiteral("INSERT INTO tblZamowieniaSzcz (MainUID, PozZam, NrMag, WK, Indeks, "
                                     "IloscZamawiana, CenaZbytuNetto, CenaZbytuBrutto) "
                                     "VALUES ('{ZAM-1}', ?, 1, 1, 'A', 1, 1, 1)"),
                      {p});
        EXPECT_EQ(ZamowieniaDb::NastepnaPozZam(db(), zamowienieUID()), QString::fromLatin1(c.nastepny)) << c.istniejace;
    }
}

// The picker proposes all that is left with fixed prices (warehouse 4), and no more than the stock otherwise.
TEST_F(OrdersDb, IssueProposalFollowsTheIssueMethod) {
    db().exec(QStringLiteral("UPDATE tblZamowieniaSzcz SET IloscZamawiana = 30, IloscZrealizowana = NULL "
                             "WHERE PozZam = '0001'"));
    // Writes each proposed line as number, colon, quantity and a sign, plus when the line comes
    // already chosen (Wyb) and minus when not. One list comparison then checks the quantity, the
    // choice and the order of the lines together.
    auto proposal = [&](int metoda) {
        QStringList out;
        for (const DbRow& r : ZamowieniaDb::PozycjeDoWydania(db(), zamowienieUID(), metoda))
            out << r.str(QStringLiteral("Pozycja")) + QLatin1Char(':') + r.str(QStringLiteral("DoWydania")) +
                       (r.value(QStringLiteral("Wyb")).toBool() ? QStringLiteral("+") : QStringLiteral("-"));
        return out;
    };
    EXPECT_EQ(proposal(1), (QStringList{QStringLiteral("0001:20+"), QStringLiteral("0002:0-")}));
    // Method 4 ignores the stock: the whole 30, and the whole 5 of B although there is none.
    EXPECT_EQ(proposal(4), (QStringList{QStringLiteral("0001:30+"), QStringLiteral("0002:5+")}));
}

// Part of the order, then the rest: each issue is a booked document, the realised quantities add up, and the order
// becomes realised only with the issue that leaves nothing.
TEST_F(OrdersDb, IssueFromPartOfAnOrderThenTheRest) {
    receipt(1, day(1, 3).toString(Qt::ISODate), QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("B"));
    const int nr1 = ZamowieniaDb::WydajZZamowienia(db(), zamowienieUID(), QStringLiteral("{WZ-1}"), 201, day(2, 1),
                                                   linie({{QStringLiteral("0001"), QStringLiteral("4")}}));
    EXPECT_GT(nr1, 0);
    EXPECT_EQ(zrealizowano(QStringLiteral("0001")), QStringLiteral("4"));
    EXPECT_EQ(zrealizowano(QStringLiteral("0002")), QStringLiteral("0"));
    EXPECT_EQ(status(), 1);
    // 20 - 4 = 16: the issue is booked into the stock at once.
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("A")), QStringLiteral("16"));
    // The header must carry over what the order knows: the customer, the customer's own order
    // number and a description naming order 7.
    const DbRows h = db().exec(QStringLiteral("SELECT * FROM tblDokTrans WHERE UID = '{WZ-1}'"));
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h.first().integer(QStringLiteral("IDOdbiorcy")), 5);
    EXPECT_EQ(h.first().str(QStringLiteral("Zamowienie")), QStringLiteral("K/15"));
    EXPECT_EQ(h.first().str(QStringLiteral("Opis")), QStringLiteral("Zamowienie nr: 7"));
    // The document line keeps the order line's number and the customer's index. The gross price is
    // worked out from the net one: 12.50 * 1.23 = 15.375, rounded to 15.38.
    const DbRows l = db().exec(QStringLiteral("SELECT trim_scale(IloscBrutto)::text AS q, PozZam, IndeksKlienta, "
                                              "trim_scale(CenaBrutto)::text AS b FROM tblDokTransSzcz "
                                              "WHERE UID_MainTab = '{WZ-1}'"));
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l.first().str(QStringLiteral("q")), QStringLiteral("4"));
    EXPECT_EQ(l.first().str(QStringLiteral("PozZam")), QStringLiteral("0001"));
    EXPECT_EQ(l.first().str(QStringLiteral("IndeksKlienta")), QStringLiteral("KA-1"));
    EXPECT_EQ(l.first().str(QStringLiteral("b")), QStringLiteral("15.38"));

    // Takes exactly what is left on both lines: 10 - 4 = 6 and 5 - 0 = 5.
    const int nr2 = ZamowieniaDb::WydajZZamowienia(
        db(), zamowienieUID(), QStringLiteral("{WZ-2}"), 201, day(2, 2),
        linie({{QStringLiteral("0001"), QStringLiteral("6")}, {QStringLiteral("0002"), QStringLiteral("5")}}));
    // The second document under the same code takes the very next number, with no gap.
    EXPECT_EQ(nr2, nr1 + 1);
    EXPECT_EQ(zrealizowano(QStringLiteral("0001")), QStringLiteral("10"));
    EXPECT_EQ(zrealizowano(QStringLiteral("0002")), QStringLiteral("5"));
    // Nothing is open on either line now, and status 3 marks the order as realised.
    EXPECT_EQ(status(), 3);
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("B")), QStringLiteral("0"));
}

// A line the engine refuses (no stock of B in a warehouse that issues by deliveries), a code of the other
// direction, a line of another order: each refused, naming the cause, and nothing of the issue is left.
TEST_F(OrdersDb, RefusedIssueLeavesNothingWritten) {
    // A second order for the same customer, item and warehouse. Its line gets the fixed UID {OBCA}
    // so that the third case can name it, and the order it belongs to is what makes the line
    // wrong.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblZamowienia (UID, Nr, IDOdbiorcy, Data, Dok_NrMag) VALUES ('{ZAM-X}', 30, 5, current_date, 1);
        INSERT INTO tblZamowieniaSzcz (UID, MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, CenaZbytuNetto,
                                       CenaZbytuBrutto) VALUES ('{OBCA}', '{ZAM-X}', '0001', 1, 1, 'A', 1, 1, 1);
    )"));
    // Read before the first case. Every refused issue has to bring the stock of A back to this
    // figure.
    const QString przed = stanIndeksu(1, QStringLiteral("A"));
    // In the first and third case the line that can be issued comes first and the bad one second.
    // The refusal therefore comes when part of the work may already be done, and the checks below
    // show that the first line was undone with it. In the second case the line itself is fine and
    // the code 101 is at fault.
    const struct {
        const char* what;
        int kod;
        QList<ZamowieniaDb::TPozycjaWydania> l;
        const char* msg;
    } cases[] = {
        {"no stock of B", 201,
         linie({{QStringLiteral("0001"), QStringLiteral("4")}, {QStringLiteral("0002"), QStringLiteral("1")}}),
         "Pozycja 0002 (B)"},
        {"a receipt code", 101, linie({{QStringLiteral("0001"), QStringLiteral("4")}}), "kod dokumentu rozchodu"},
        {"another order's line",
         201,
         {{pozycja(QStringLiteral("0001")), QStringLiteral("1"), QStringLiteral("1"), QString()},
          {QStringLiteral("{OBCA}"), QStringLiteral("1"), QStringLiteral("1"), QString()}},
         "nie należy"},
    };
    for (const auto& c : cases) {
        // refused is given the SQLSTATE to expect and hands back the message, which must then name
        // the cause.
        const QString m = refused(
            [&] {
                ZamowieniaDb::WydajZZamowienia(db(), zamowienieUID(), QStringLiteral("{WZ-X}"), c.kod, day(2, 1), c.l);
            },
            QStringLiteral("KV030"));
        // The expected texts contain Polish letters, so they are read as UTF-8; reading them as
        // Latin-1 would garble them and the match would fail.
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.msg))) << c.what << ": " << m.toStdString();
        // Header and lines are counted separately, since a header without lines would also be a
        // leftover.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE UID = '{WZ-X}'")).toInt(), 0)
            << c.what;
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE UID_MainTab = '{WZ-X}'")).toInt(), 0)
            << c.what;
        EXPECT_EQ(zrealizowano(QStringLiteral("0001")), QStringLiteral("0")) << c.what;
        EXPECT_EQ(stanIndeksu(1, QStringLiteral("A")), przed) << c.what;
        EXPECT_EQ(status(), 1) << c.what;
    }
}

// Two logins with rights to the orders window only save orders at once: both get in, under different numbers, and
// both issue from the same order, each addition counted.
TEST_F(OrdersDb, TwoUsersSavingOrdersAtOnce) {
    QString n1, n2;
    // login hands back a connection of its own and writes the login's name to the variable, which
    // the changes of rights below need.
    auto a = login(&n1);
    auto b = login(&n2);
    // Takes away every window right but the one to the orders window, so the saves and issues
    // below have to manage with that one alone.
    db().exec(QStringLiteral("DELETE FROM toolSysMenuUz WHERE Login IN (?, ?) AND Name <> 'miTB_Zamowienia'"),
              {n1, n2});
    // Both transactions are open before either order is saved, so neither can see the other's
    // uncommitted row when it gets its number. All of this runs in one thread: if the second
    // insert waited for the first transaction, the test would hang, because the commits come
    // later.
    a->beginTransaction();
    b->beginTransaction();
    // Nr is left out, so the database assigns it and RETURNING reads it back.
    const QString ins = QStringLiteral("INSERT INTO tblZamowienia (IDOdbiorcy, Data, Dok_NrMag) "
                                       "VALUES (5, current_date, 1) RETURNING Nr");
    const int nrA = a->scalar(ins).toInt();
    const int nrB = b->scalar(ins).toInt();
    // Committed in the opposite order to the inserts, so the numbers must not depend on who
    // finishes first.
    b->commit();
    a->commit();
    EXPECT_NE(nrA, nrB);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblZamowienia WHERE Nr IN (?, ?)"), {nrA, nrB}).toInt(),
              2);
    // The insert does not give EmailStatus, so the 100 is filled in by the database.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT EmailStatus FROM tblZamowienia WHERE Nr = ?"), {nrA}).toInt(), 100);

    ZamowieniaDb::WydajZZamowienia(*a, zamowienieUID(), QStringLiteral("{WZ-A}"), 201, day(2, 1),
                                   linie({{QStringLiteral("0001"), QStringLiteral("3")}}));
    ZamowieniaDb::WydajZZamowienia(*b, zamowienieUID(), QStringLiteral("{WZ-B}"), 201, day(2, 1),
                                   linie({{QStringLiteral("0001"), QStringLiteral("2")}}));
    // 3 + 2 = 5: the second issue adds to the realised quantity and does not overwrite it.
    EXPECT_EQ(zrealizowano(QStringLiteral("0001")), QStringLiteral("5"));
    EXPECT_EQ(dokumenty(), 2);

    // A login without the orders window writes no order.
    db().exec(QStringLiteral("DELETE FROM toolSysMenuUz WHERE Login = ?"), {n2});
    // The connection was opened while the login still had the right. The refusal with 42501,
    // PostgreSQL's code for insufficient privilege, shows that rights are checked at the write and
    // not just at login.
    refused([&] { b->exec(ins); }, QStringLiteral("42501"));
}

// The reseed: refused to an ordinary login, refused at or below the last number as it stands at the change (not as
// read before), refused for a table outside the list; accepted above it, and the next order follows it.
// Orders saved under numbers of their own, many in one transaction (an import, a copy), each move the numbering past
// them and leave the numbering's own row alone: a row written for each of them would grow by a version an order,
// each save walking all the versions before it, and a large import would take hours. Its row is written when a
// number takes the numbering to its top, and the numbering goes on from there as before.
TEST_F(OrdersDb, OrdersSavedUnderTheirOwnNumbersInOneTransactionLeaveTheNumberingsRowAlone) {
    {
        // Saves 300 orders numbered 101 to 400 with a single statement in one transaction.
        DbTransaction tx(db());
        db().exec(QStringLiteral("INSERT INTO tblZamowienia (Nr, IDOdbiorcy, Data, Dok_NrMag) "
                                 "SELECT 100 + i, 5, current_date, 1 FROM generate_series(1, 300) i"));
        // pg_stat_xact_user_tables shows what the current transaction has done so far, so it has
        // to be read before the commit. The table's name is in lower case because PostgreSQL folds
        // unquoted names, and coalesce turns an empty result into 0.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT coalesce(sum(n_tup_upd), 0) FROM pg_stat_xact_user_tables "
                                             "WHERE relname = 'toolnumeracjazam'"))
                      .toInt(),
                  0);
        tx.commit();
    }
    // The highest number saved was 400, so the next order gets 401 although the numbering's row
    // was not touched.
    EXPECT_EQ(db().scalar(QStringLiteral("INSERT INTO tblZamowienia (IDOdbiorcy, Data, Dok_NrMag) "
                                         "VALUES (5, current_date, 1) RETURNING Nr"))
                  .toInt(),
              401);
    // The column's last number typed: the numbering goes on from where it stood.
    db().exec(QStringLiteral("INSERT INTO tblZamowienia (Nr, IDOdbiorcy, Data, Dok_NrMag) "
                             "VALUES (2147483647, 5, current_date, 1)"));
    // 2147483647 is the largest value of the integer column. Going on from it would overflow, so
    // the numbering has to continue from 401 to 402.
    EXPECT_EQ(db().scalar(QStringLiteral("INSERT INTO tblZamowienia (IDOdbiorcy, Data, Dok_NrMag) "
                                         "VALUES (5, current_date, 1) RETURNING Nr"))
                  .toInt(),
              402);
}

// The steps build on one another: the last number is 7, then 50, then 20260000, and each is the
// floor for the next change. db() acts as the administrator here and zwykly as the ordinary login.
TEST_F(OrdersDb, OrderNumberReseedIsForAdministratorsAndGoesOnlyUp) {
    EXPECT_EQ(ZamowieniaDb::OstatniNumer(db(), QStringLiteral("tblZamowienia")), 7);
    auto zwykly = login();
    EXPECT_TRUE(refused([&] { ZamowieniaDb::ZmienAutonumer(*zwykly, QStringLiteral("tblZamowienia"), 1000); },
                        QStringLiteral("42501"))
                    .contains(QStringLiteral("administratora")));
    // A table that exists but is not on the list is refused just like a name that is no table at
    // all.
    refused([&] { ZamowieniaDb::ZmienAutonumer(db(), QStringLiteral("tblKlienci"), 1000); }, QStringLiteral("KV030"));
    refused([&] { ZamowieniaDb::ZmienAutonumer(db(), QStringLiteral("tblZamowienia; DROP TABLE x"), 1000); },
            QStringLiteral("KV030"));
    // Keeps the number as a user would have read it, 7, before the other login saves order 50.
    const qint64 odczytany = ZamowieniaDb::OstatniNumer(db(), QStringLiteral("tblZamowienia"));
    // Meanwhile another user saves order 50.
    zwykly->exec(QStringLiteral("INSERT INTO tblZamowienia (Nr, IDOdbiorcy, Data, Dok_NrMag) "
                                "VALUES (50, 5, current_date, 1)"));
    // 8 is above the number read but below the 50 saved since, so the comparison has to use the
    // number at the moment of the change. 50 itself is refused too: the new number must be
    // strictly higher.
    for (const qint64 nowy : {odczytany + 1, qint64(50)})
        EXPECT_EQ(refused([&] { ZamowieniaDb::ZmienAutonumer(db(), QStringLiteral("tblZamowienia"), nowy); },
                          QStringLiteral("KV030")),
                  QStringLiteral("Zbyt mały nowy numer ID"))
            << nowy;
    // The table's name is accepted in capitals, so it is compared without regard to case.
    ZamowieniaDb::ZmienAutonumer(db(), QStringLiteral("TBLZAMOWIENIA"), 20260000);
    EXPECT_EQ(ZamowieniaDb::OstatniNumer(db(), QStringLiteral("tblZamowienia")), 20260000);
    EXPECT_EQ(zwykly
                  ->scalar(QStringLiteral("INSERT INTO tblZamowienia (IDOdbiorcy, Data, Dok_NrMag) "
                                          "VALUES (5, current_date, 1) RETURNING Nr"))
                  .toInt(),
              20260001);
}

// Bad input reaching the routines that store orders, production orders and documents from them: each refused with
// the program's own text (or the date rule's), and nothing of it is saved.
TEST_F(OrdersDb, BadInputIsRefusedAndNothingIsSaved) {
    // The customer's ILN is the one the imported headers below carry. The own order {ZW-1} with 10
    // of A open is there for the receipts.
    db().execScript(QStringLiteral(R"(
        UPDATE tblKlienci SET ILN = '5900000000005' WHERE IDOdbiorcy = 5;
        INSERT INTO tblZamowieniaWlasne (UID, Nr, IDDostawcy, NrMagDostawy, DataZam, SposobZaplaty, TerminZaplaty)
            VALUES ('{ZW-1}', 3, 1, 1, current_date, 'przelew', current_date);
        INSERT INTO tblZamowieniaWlasneSzcz (UID, UIDMain, WK, Indeks, IlZam, IlZreal, VAT, CenaReal) VALUES
            ('{ZW-1-A}', '{ZW-1}', 1, 'A', 10, 0, '23', 4.00);
    )"));
    // The parameters are, in order, the number, the contract, the starting date and the name.
    const QString zlec = QStringLiteral("SELECT * FROM sp_AutoCreateDokZlec(1, '{ZAM-1}', '{ZL-X}', ?, ?, ?::date, "
                                        "NULL, NULL, ?)");
    // The parameters are the customer's order number, the order date, the days until it is due,
    // the warehouse and the document code.
    const QString nagl = QStringLiteral("SELECT sp_import_ZamDodajNaglowek('{EDI-X}', ?, '5900000000005', "
                                        "?::timestamp, ?, 'x', ?, ?)");
    // The parameters are the date, the order line's UID and the quantity. jsonb_build_object
    // accepts any type, so PostgreSQL cannot tell the type of a bare parameter and the casts are
    // needed. As text, a quantity such as Infinity also gets as far as the routine.
    const QString wyd = QStringLiteral("SELECT sp_WydanieZZamowienia('{ZAM-1}', '{WZ-X}', 201, ?::date, "
                                       "jsonb_build_array(jsonb_build_object('UID', ?::text, 'Ilosc', ?::text, "
                                       "'Cena', '1')))");
    const QString przyj = QStringLiteral("SELECT sp_PrzyjecieZZamowieniaWlasnego('{ZW-1}', '{PZ-X}', 101, ?::date, "
                                         "jsonb_build_array(jsonb_build_object('UID', '{ZW-1-A}', 'Ilosc', ?::text, "
                                         "'Cena', '1')))");
    const QString dzis = QDate::currentDate().toString(Qt::ISODate);
    const QString a = pozycja(QStringLiteral("0001"));
    const QString dlugi = QString(5000, QLatin1Char('9'));
    // An issue of 2 counted into the order, and an internal issue to take production orders' materials.
    db().exec(QString(wyd).replace(QStringLiteral("{WZ-X}"), QStringLiteral("{WZ-0}")), {dzis, a, QStringLiteral("2")});
    // Renames the internal issue to a fixed UID, because the statements below name {RW-0}
    // directly.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET UID = '{RW-0}' WHERE UID = ?"), {doc(1, 213, dzis)});
    const QString nrZlecenia = QString(300, QLatin1Char('Z'));
    // Each case holds a statement, its arguments, the expected SQLSTATE and a piece of the
    // message. 22007 and 22001 are standard codes, for a bad date and for a text that is too long;
    // those beginning with KV are the program's own. In the case of the return, {WZ-0} had issued
    // 2: turning its line into a return of 5 takes the 2 back and then 5 more, which gives the -5
    // in the message.
    const struct {
        const char* what;
        QString sql;
        QVariantList args;
        const char* state;
        const char* msg;
    } cases[] = {
        {"production order starting at infinity", zlec, {"ZP/X", "", "infinity", "n"}, "22007", "infinity"},
        {"production order starting in 1899", zlec, {"ZP/X", "", "1899-12-31", "n"}, "22007", "od roku 1900"},
        {"production order starting BC", zlec, {"ZP/X", "", "4713-01-01 BC", "n"}, "22007", "p.n.e."},
        {"production order without a number", zlec, {"  ", "", dzis, "n"}, "KV030", "Podaj numer zlecenia"},
        {"production order name of 31", zlec, {"ZP/X", "", dzis, QString(31, 'n')}, "22001", "Nazwa zlec."},
        {"production order contract of 51", zlec, {"ZP/X", QString(51, 'k'), dzis, "n"}, "22001", "Nr kontraktu"},
        {"imported order at infinity", nagl, {"E/1", "infinity", 1, 1, 201}, "22007", "infinity"},
        {"imported order BC", nagl, {"E/1", "0200-01-01 BC", 1, 1, 201}, "22007", "p.n.e."},
        {"imported order number of 5000", nagl, {dlugi, dzis, 1, 1, 201}, "22001", "Nr zam. klienta"},
        {"imported order due before it is made", nagl, {"E/1", dzis, -3, 1, 201}, "KV054", "od 0 do 9999"},
        {"imported order in warehouse 99", nagl, {"E/1", dzis, 1, 99, 201}, "KV054", "magazynu nr 99"},
        {"imported order under code 999", nagl, {"E/1", dzis, 1, 1, 999}, "KV054", "Kod 999"},
        {"imported line at a price of -2",
         QStringLiteral("SELECT sp_import_ZamDodajPozycje('{ZAM-1}', 'A', '', -2, 1)"),
         {},
         "KV054",
         "cena"},
        {"issue of -5", wyd, {dzis, a, "-5"}, "KV030", "Pozycja 0001: nieprawidłowa ilość"},
        {"issue of 0.0001", wyd, {dzis, a, "0.0001"}, "KV030", "Pozycja 0001: nieprawidłowa ilość"},
        {"issue of infinity", wyd, {dzis, a, "Infinity"}, "KV030", "Pozycja 0001: nieprawidłowa ilość"},
        {"issue dated infinity", wyd, {"infinity", a, "1"}, "22007", "infinity"},
        {"receipt of -5", przyj, {dzis, "-5"}, "KV030", "Pozycja A: nieprawidłowa ilość"},
        {"receipt of 0.0001", przyj, {dzis, "0.0001"}, "KV030", "Pozycja A: nieprawidłowa ilość"},
        {"receipt dated 1899", przyj, {"1899-12-31", "1"}, "22007", "od roku 1900"},
        {"realised driven below zero by a return of more than was issued",
         QStringLiteral("UPDATE tblDokTransSzcz SET WskaznikZmiany = -1, IloscBrutto = 5 WHERE UID_MainTab = '{WZ-0}'"),
         {},
         "KV440",
         "Pozycja 0001 (A) zamówienia nr 7: zrealizowana ilość byłaby ujemna (-5)"},
        {"materials under a production-order number of 300",
         QStringLiteral("SELECT count(*) FROM sp_DodajTowaryZlecenia('{RW-0}', '[{\"WK\": 1, \"Indeks\": \"A\", "
                        "\"Ilosc\": 1}]', ?)"),
         {nrZlecenia},
         "22001",
         "Pole \"Nr zlecenia\" może mieć najwyżej 20 znaków (wpisano 300)"},
        {"an order's item under a production-order number of 300",
         QStringLiteral("SELECT sp_DodajTowarZeZlecenia('{RW-0}', 1, 'A', 1, 1, ?, '', '')"),
         {nrZlecenia},
         "22001",
         "Pole \"Nr zlecenia\" może mieć najwyżej 20 znaków (wpisano 300)"},
        {"picked items under a production-order number of 300",
         QStringLiteral("SELECT sp_PozycjeZleceniaDoDokumentu('{RW-0}', jsonb_build_array(jsonb_build_object('WK', 1, "
                        "'Indeks', 'A', 'Ilosc', '1', 'Cena', '1', 'NrZlecenia', ?::text)))"),
         {nrZlecenia},
         "22001",
         "Pole \"Nr zlecenia\" może mieć najwyżej 20 znaków (wpisano 300)"},
    };
    // Joins row counts and realised quantities into one text, so a single comparison shows whether
    // anything changed. The sums catch a changed quantity that would leave the counts alone.
    // coalesce matters because joining with NULL makes the whole text NULL, and two NULLs would
    // compare as equal.
    const QString stan = QStringLiteral(
        "SELECT (SELECT count(*) FROM tblDokTrans) || '/' || (SELECT count(*) FROM tblDokTransSzcz) || '/' || "
        "(SELECT count(*) FROM tslNryZlecen) || '/' || (SELECT count(*) FROM tblZamowienia) || '/' || "
        "(SELECT count(*) FROM tblZamowieniaSzcz) || '/' || "
        "(SELECT sum(coalesce(IloscZrealizowana, 0)) FROM tblZamowieniaSzcz) || '/' || "
        "(SELECT sum(coalesce(IlZreal, 0)) FROM tblZamowieniaWlasneSzcz)");
    // Read after the preparation above, which itself adds two documents and a realised quantity of
    // 2.
    const QString przed = db().scalar(stan).toString();
    for (const auto& c : cases) {
        const QString m = refused([&] { db().exec(c.sql, c.args); }, QString::fromLatin1(c.state));
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.msg))) << c.what << ": " << m.toStdString();
        // Compared after every case, so a leftover is reported under the first case that leaves
        // one.
        EXPECT_EQ(db().scalar(stan).toString(), przed) << c.what;
    }
}

// Two users issue the whole remainder of one order at once: the second waits for the first and, the remainder gone
// meanwhile, is told so and writes nothing until confirmed.
TEST_F(OrdersDb, TwoUsersIssuingOneOrderAtOnceDoNotBothTakeTheRemainder) {
    // The fifth value is the remainder as this user saw it. With it, the refusal below speaks of
    // another user in the meantime; the later call for {WZ-C} leaves it out and is told what
    // remains.
    const QList<ZamowieniaDb::TPozycjaWydania> calosc{{pozycja(QStringLiteral("0001")), QStringLiteral("10"),
                                                       QStringLiteral("12.50"), QStringLiteral("0001"),
                                                       QStringLiteral("10")}};
    // The open transaction keeps its locks on the order until the commit, which is what makes the
    // second user wait.
    auto a = login();
    a->beginTransaction();
    ZamowieniaDb::WydajZZamowienia(*a, zamowienieUID(), QStringLiteral("{WZ-A}"), 201, day(2, 1), calosc);
    // Connection settings and order UID are fetched before the second user starts, so the
    // background work does not call the fixture. It captures by reference, so these values have to
    // be declared before drugi and outlive it.
    const ConnectParams p = params();
    const QString zamowienie = zamowienieUID();
    Workstation drugi;
    drugi.start(p, [&](DbConnection& b) {
        ZamowieniaDb::WydajZZamowienia(b, zamowienie, QStringLiteral("{WZ-B}"), 201, day(2, 1), calosc);
    });
    // This has to hold before the commit. If the second issue had not yet reached the lock, it
    // could run wholly after the first and the test would no longer show two issues overlapping.
    EXPECT_TRUE(drugi.waitsForLock(p)) << "the second issue waits for the order";
    a->commit();
    // The state and message are set by the second user's work, so they may be read once it has
    // ended.
    drugi.join();
    EXPECT_EQ(drugi.sqlState, QLatin1String(ZamowieniaDb::kPonadZamowienie)) << drugi.message.toStdString();
    EXPECT_TRUE(drugi.message.contains(QStringLiteral("w międzyczasie inny użytkownik")))
        << drugi.message.toStdString();
    // 10 and not 20: the second issue added nothing.
    EXPECT_EQ(zrealizowano(QStringLiteral("0001")), QStringLiteral("10"));
    EXPECT_EQ(dokumenty(), 1);
    // Issuing above what is left is the user's choice, once confirmed.
    EXPECT_TRUE(refused(
                    [&] {
                        ZamowieniaDb::WydajZZamowienia(
                            db(), zamowienieUID(), QStringLiteral("{WZ-C}"), 201, day(2, 1),
                            {{calosc[0].uid, QStringLiteral("2"), QStringLiteral("12.50"), QStringLiteral("0001")}});
                    },
                    QLatin1String(ZamowieniaDb::kPonadZamowienie))
                    .contains(QStringLiteral("do wydania pozostało 0")));
    // The same call with true at the end counts as confirmed, and the realised quantity goes past
    // the 10 ordered: 10 + 2 = 12.
    ZamowieniaDb::WydajZZamowienia(
        db(), zamowienieUID(), QStringLiteral("{WZ-C}"), 201, day(2, 1),
        {{calosc[0].uid, QStringLiteral("2"), QStringLiteral("12.50"), QStringLiteral("0001")}}, true);
    EXPECT_EQ(zrealizowano(QStringLiteral("0001")), QStringLiteral("12"));
}

// Numbers of orders and production orders: each attempt below was once stored wrongly or broke later saves; now
// each is refused in the program's words, or the next save still gets a number of its own. The last one uses the
// order numbers up.
TEST_F(OrdersDb, OrderNumbersStayUniqueAndInTheirColumns) {
    // The taken number is stored in small letters, while the cases below ask for it in capitals,
    // with a blank or with a tab at the end.
    db().execScript(QStringLiteral(R"(
        UPDATE tblKlienci SET ILN = '5900000000005' WHERE IDOdbiorcy = 5;
        INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta)
            VALUES ('{ZL-1}', 1, 'zp/0001', 'n', now(), 5, 'PLN');
    )"));
    // The saves go through an ordinary login. The reseed in the last case uses db(), since it
    // needs an administrator.
    auto c = login();
    const QString nowe = QStringLiteral("INSERT INTO tblZamowienia (IDOdbiorcy, Data, Dok_NrMag) "
                                        "VALUES (5, current_date, 1) RETURNING Nr");
    // The N's between angle brackets in the mask become a counter of that many digits. ZP/<NNNN>
    // gives ZP/0002, because the stored zp/0001 counts as taken. ZLECENIE-PRODUKCJI/<NNN> would
    // give 22 characters, more than the 20 allowed.
    const QString nowyNr = QStringLiteral("SELECT Fn_GenNrZam(?, 1, DATE '2026-01-05')");
    const QString zlec = QStringLiteral("SELECT * FROM sp_AutoCreateDokZlec(1, '{ZAM-1}', '{ZL-X}', 'ZP/X', '', "
                                        "?::date, ?::date, NULL, 'n')");
    // The parameters are the UID and the customer's order number.
    const QString edi = QStringLiteral("SELECT sp_import_ZamDodajNaglowek(?, ?, '5900000000005', current_date, 1, "
                                       "'x', 1, 201)");
    // The cases run in this order on one database and depend on it: the number Ab/1 saved by one
    // case is what the later case with a tab runs into, and the numbering is pushed to its top
    // last. expected is the whole result, either the value returned or the SQLSTATE and message of
    // the refusal.
    const struct {
        const char* what;
        std::function<QString()> attempt;
        const char* expected;
    } cases[] = {
        {"an order saved under a number of its own, then one numbered by the table",
         [&] {
             c->exec(QStringLiteral("INSERT INTO tblZamowienia (Nr, IDOdbiorcy, Data, Dok_NrMag) "
                                    "VALUES (40, 5, current_date, 1)"));
             return c->scalar(nowe).toString();
         },
         "41"},
        {"an own order saved under a number of its own, then one numbered by the table",
         [&] {
             // Own orders have a numbering of their own: 30 is followed by 31, untouched by the
             // customer orders already at 41.
             c->exec(QStringLiteral("INSERT INTO tblZamowieniaWlasne (Nr, IDDostawcy, NrMagDostawy, DataZam, "
                                    "SposobZaplaty, TerminZaplaty) VALUES (30, 1, 1, current_date, 'przelew', "
                                    "current_date)"));
             return c
                 ->scalar(QStringLiteral("INSERT INTO tblZamowieniaWlasne (IDDostawcy, NrMagDostawy, DataZam, "
                                         "SposobZaplaty, TerminZaplaty) VALUES (1, 1, current_date, 'przelew', "
                                         "current_date) RETURNING Nr"))
                 .toString();
         },
         "31"},
        {"a number past the column", [&] { return c->scalar(nowyNr, {"ZLECENIE-PRODUKCJI/<NNN>"}).toString(); },
         "KV030: Numer zlecenia z maski (ZLECENIE-PRODUKCJI/001) jest dłuższy niż 20 znaków; skróć maskę numeracji."},
        {"a number taken in other letters", [&] { return c->scalar(nowyNr, {"ZP/<NNNN>"}).toString(); }, "ZP/0002"},
        {"a production order ending before it starts",
         [&] {
             // The end is one day before the start. The dates go in as year-month-day and come
             // back in the message day first.
             return c->scalar(zlec, {"2026-03-10", "2026-03-09"}).toString();
         },
         "KV030: Data zakończenia zlecenia (09-03-2026) nie może być wcześniejsza niż data rozpoczęcia (10-03-2026)."},
        {"an imported order number again in other letters",
         [&] {
             // The first header is saved and stays, so the second differs from it by the case of
             // its letters alone.
             c->scalar(edi, {"{EDI-1}", "Ab/1"});
             return c->scalar(edi, {"{EDI-2}", "aB/1"}).toString();
         },
         "KV056: Zamówienie o takim numerze już istnieje"},
        {"a production order with a taken number and a blank at its end",
         [&] {
             return c
                 ->scalar(QStringLiteral("SELECT * FROM sp_AutoCreateDokZlec(1, '{ZAM-1}', '{ZL-Y}', 'ZP/0001 ', "
                                         "'', NULL, NULL, NULL, 'n')"))
                 .toString();
         },
         "KV030: Numer zamówienia już został zajęty"},
        {"a production order typed with a tab after a taken number",
         [&] {
             // Inserts straight into the table, without the routine that checks the number. The
             // table's own key refuses it, so a tab at the end and other letters do not make a new
             // number there either.
             c->exec(QStringLiteral("INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, "
                                    "IDOdbiorcy, Waluta) VALUES ('{ZL-Z}', 1, E'ZP/0001\\t', 'n', now(), 5, 'PLN')"));
             return QStringLiteral("saved");
         },
         "23505: duplicate key value violates unique constraint \"tslnryzlecen_pkey\""},
        {"an imported order number again with a tab at its end",
         [&] {
             return c->scalar(edi, {"{EDI-3}", "Ab/1\t"}).toString();
         },
         "KV056: Zamówienie o takim numerze już istnieje"},
        {"a save after the numbering was set to its top",
         [&] {
             // Leaves exactly one number free. The first save takes 2147483647, the column's
             // maximum, and the second has to be refused with a clear message instead of
             // overflowing.
             ZamowieniaDb::ZmienAutonumer(db(), QStringLiteral("tblZamowienia"), 2147483646);
             c->scalar(nowe);
             return c->scalar(nowe).toString();
         },
         "KV030: Wyczerpano numery ID zamówień (ostatni: 2147483647)."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        QString got;
        // A value and a refusal end up in the same text, so both kinds of case share one
        // comparison. An exception of another type is not caught and fails the test.
        try {
            got = k.attempt();
        } catch (const EDatabaseError& e) {
            got = e.sqlState() + QStringLiteral(": ") + e.message();
        }
        EXPECT_EQ(got.toStdString(), k.expected);
    }
    // The one row is {ZL-1} from the preparation: none of the refused production orders was
    // stored.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tslNryZlecen")).toInt(), 1);
    // Of the three imported headers the first alone, {EDI-1}, remains.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblZamowienia WHERE Zrodlo = 'EDI'")).toInt(), 1);
}
