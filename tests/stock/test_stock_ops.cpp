// Operations on a whole stock document, against the real server: moving it to another code, copying a receipt or
// a rack into it, spreading an amount over its lines, the pickers' writers and the water bill. Each refusal must
// leave the document exactly as it was.
#include "StockFixture.h"
#include "U_StockOpsDb.h"

using namespace kalvero;
using kalvero::test::StockTest;

namespace {

// Adds to the stock fixture a second client, a packaging catalogue and two services, with helpers
// that show a document's lines as text and run an operation in its own transaction.
class StockOpsTest : public StockTest {
protected:
    void SetUp() override {
        // The base must come first: the script's last statement ties the existing item A to the
        // crate SKRZ, six units to a crate. An UPDATE that finds no row reports no error, so
        // without A the packaging check would simply find nothing to settle.
        StockTest::SetUp();
        db().execScript(QStringLiteral(R"(
            INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) VALUES (1, 'Firma własna'), (5, 'Osiedle Zielone');
            INSERT INTO tslKartMag (WK, Nazwa, TypKartoteki) VALUES (3, 'Opakowania', 3);
            INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) VALUES
                (3, 'SKRZ', 'Skrzynka', 1, 'Opakowania', 'szt', '23'),
                (2, 'WODA', 'Woda zimna', 1, 'Usługi', 'szt', '23'),
                (2, 'ABON', 'Abonament', 1, 'Usługi', 'szt', '23');
            UPDATE tblKartOp SET WK_Skoj = 3, Indeks_Skoj = 'SKRZ', Przel_Skoj = 6 WHERE WK = 1 AND Indeks = 'A';
        )"));
    }
    // A line of packaging (catalogue 3), written as any writer would.
    void skrzynki(const QString& dok, const QString& ilosc) {
        db().exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, "
                                 "VAT, WybranaDostawaUID) VALUES (?, 3, 'SKRZ', ?::numeric, 0, 0, '23', '')"),
                  {dok, ilosc});
    }
    // Gives each line as "index quantity@price" without trailing zeros, for example "A 3@9". A row
    // with a negative WskaznikZmiany gets " było" and sorts before its counterpart. The order
    // comes from the values, not from insertion, so tests can compare whole lists.
    QStringList linie(const QString& dok) {
        QStringList out;
        for (const DbRow& r :
             db().exec(QStringLiteral("SELECT Indeks || ' ' || trim_scale(IloscBrutto) || '@' || trim_scale(Cena) || "
                                      "CASE WHEN WskaznikZmiany < 0 THEN ' było' ELSE '' END AS s FROM tblDokTransSzcz "
                                      "WHERE UID_MainTab = ? ORDER BY Indeks, WskaznikZmiany, IloscBrutto, Cena"),
                       {dok}))
            out << r.str(QStringLiteral("s"));
        return out;
    }
    // Runs an operation and commits it. Some stock checks answer only when the transaction ends,
    // so the commit has to be inside the call for refused() to see them. If the operation throws,
    // the commit is never reached.
    template <typename F> void wTransakcji(F&& f) {
        DbTransaction tx(db());
        f();
        tx.commit();
    }
};

} // namespace

TEST_F(StockOpsTest, MovingAnIssueToAnotherIssueCodeRenumbersItAndKeepsItsStock) {
    const QString r = receipt(1, QStringLiteral("2026-01-05"), QStringLiteral("10"), QStringLiteral("4"));
    const QString wz = doc(1, 201, QStringLiteral("2026-02-01"));
    line(wz, QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("9"));
    doc(1, 213, QStringLiteral("2026-02-01")); // RW number 1 exists: the moved one becomes 2

    QStringList kody;
    // The list leaves out the document's present code, 201, and receipt codes such as 101. Only
    // the other issue code remains.
    for (const DbRow& k : StockOpsDb::KodyDoPrzeniesienia(db(), 1, 201))
        kody << k.str(QStringLiteral("KodDok"));
    EXPECT_EQ(kody, QStringList{QStringLiteral("213")});

    // Named as it no longer is (someone renumbered it meanwhile): refused, nothing moves.
    refused([&] { wTransakcji([&] { StockOpsDb::PrzeniesDokument(db(), wz, 1, 201, 7, 213); }); },
            QStringLiteral("KV032"));
    // Into a receipt code: refused.
    refused([&] { wTransakcji([&] { StockOpsDb::PrzeniesDokument(db(), wz, 1, 201, 1, 101); }); },
            QStringLiteral("KV033"));
    // Neither refused call may have changed the header. The first named number 7 while the
    // document has 1, and the second named the right number but a receipt code.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT KodDok FROM tblDokTrans WHERE UID = ?"), {wz}).toInt(), 201);

    wTransakcji([&] { StockOpsDb::PrzeniesDokument(db(), wz, 1, 201, 1, 213); });
    const DbRow h = db().exec(QStringLiteral("SELECT KodDok, Nr_dokum FROM tblDokTrans WHERE UID = ?"), {wz}).first();
    EXPECT_EQ(h.integer(QStringLiteral("KodDok")), 213);
    EXPECT_EQ(h.integer(QStringLiteral("Nr_dokum")), 2);
    // 10 received less 3 issued is 7, the same as before the move. Had the move issued the line
    // again, 4 would remain; had it given the stock back, 10.
    EXPECT_EQ(stan(r), QStringLiteral("7"));
    EXPECT_EQ(linie(wz), QStringList{QStringLiteral("A 3@9")});
}

TEST_F(StockOpsTest, CopyingAReceiptIssuesFromItsOwnDeliveriesOrClonesIt) {
    // An older and cheaper delivery of the same item. FIFO would take from it first, so its
    // untouched 50 shows that the copy chose the receipt's own deliveries.
    const QString stary = receipt(1, QStringLiteral("2026-01-02"), QStringLiteral("50"), QStringLiteral("3"));
    const QString pz = doc(1, 101, QStringLiteral("2026-01-10"));
    const QString la = line(pz, QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("5"));
    const QString lb = line(pz, QStringLiteral("B"), QStringLiteral("4"), QStringLiteral("7"));
    // Only A gets a sale price. The issue below therefore carries A at 8, while B, which has none,
    // falls back to its purchase price of 7.
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET CenaZbytuNetto = 8 WHERE UID = ?"), {la});

    // Into an issue: the same quantities from the receipt's own deliveries (not FIFO's older one).
    const QString wz = doc(1, 201, QStringLiteral("2026-01-20"));
    wTransakcji([&] { StockOpsDb::KopiujPozycjePrzychodu(db(), 1, pz, wz, QStringLiteral("jan"), false); });
    EXPECT_EQ(linie(wz), (QStringList{QStringLiteral("A 10@8"), QStringLiteral("B 4@7")}));
    EXPECT_EQ(stan(la), QStringLiteral("0"));
    EXPECT_EQ(stan(lb), QStringLiteral("0"));
    EXPECT_EQ(stan(stary), QStringLiteral("50"));

    // Again: the deliveries are used up, so the whole copy is refused when the transaction ends.
    refused([&] { wTransakcji([&] { StockOpsDb::KopiujPozycjePrzychodu(db(), 1, pz, wz, QString(), false); }); },
            QStringLiteral("KV001"));
    // The failed second copy must leave the first one whole: two lines, not four and not none.
    EXPECT_EQ(linie(wz).size(), 2);
    // An issue is no source, nor is the document itself.
    refused([&] { wTransakcji([&] { StockOpsDb::KopiujPozycjePrzychodu(db(), 1, wz, pz, QString(), false); }); },
            QStringLiteral("KV034"));
    refused([&] { wTransakcji([&] { StockOpsDb::KopiujPozycjePrzychodu(db(), 1, pz, pz, QString(), false); }); },
            QStringLiteral("KV034"));

    // A clone into another receipt makes new deliveries at the same prices.
    const QString pw = doc(1, 114, QStringLiteral("2026-01-21"));
    // Counted before the clone, so the check does not depend on how many deliveries the earlier
    // steps made.
    const int przed = deliveries();
    wTransakcji([&] { StockOpsDb::KopiujPozycjePrzychodu(db(), 1, pz, pw, QString(), true); });
    // A clone takes the purchase price, so A comes at 5 here although the issue made from the same
    // line had 8.
    EXPECT_EQ(linie(pw), (QStringList{QStringLiteral("A 10@5"), QStringLiteral("B 4@7")}));
    EXPECT_EQ(deliveries(), przed + 2);
    // The 50 old units and the 10 cloned ones. The 10 from the copied receipt were issued and no
    // longer count.
    EXPECT_EQ(stanIndeksu(1), QStringLiteral("60"));
}

TEST_F(StockOpsTest, ARackIsTakenWhileItHoldsStockAndOnlyOnce) {
    const QString pz = doc(1, 101, QStringLiteral("2026-01-10"));
    const QString a = line(pz, QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("5"));
    const QString b = line(pz, QStringLiteral("B"), QStringLiteral("6"), QStringLiteral("2"));
    const QString c = line(pz, QStringLiteral("B"), QStringLiteral("3"), QStringLiteral("2"));
    // Two deliveries share rack R1 and the third lies alone on R2. Because a and c are of
    // different items and b and c of the same one, both kinds of mix-up would show.
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET Regal = 'R1' WHERE UID IN (?, ?)"), {a, b});
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET Regal = 'R2' WHERE UID = ?"), {c});
    EXPECT_EQ(StockOpsDb::Regaly(db(), 1), (QStringList{QStringLiteral("R1"), QStringLiteral("R2")}));

    const QString wz = doc(1, 201, QStringLiteral("2026-01-20"));
    // Takes 4 of the 10 units from delivery a by naming it, before the rack is copied. The copy
    // must then bring only the 6 that are left, at the delivery's price of 5, and add them as a
    // line of its own beside the 4 at 9.
    line(wz, QStringLiteral("A"), QStringLiteral("4"), QStringLiteral("9"), 1, a);
    wTransakcji([&] { StockOpsDb::KopiujPaleteRegal(db(), 1, wz, QString(), QStringLiteral("R1")); });
    EXPECT_EQ(linie(wz), (QStringList{QStringLiteral("A 4@9"), QStringLiteral("A 6@5"), QStringLiteral("B 6@2")}));
    EXPECT_EQ(stan(a), QStringLiteral("0"));
    // c is the same item as b but lies on R2, so taking R1 must not touch its 3 units.
    EXPECT_EQ(stan(c), QStringLiteral("3"));
    // Used up: no longer offered, and taking it again adds nothing.
    EXPECT_EQ(StockOpsDb::Regaly(db(), 1), QStringList{QStringLiteral("R2")});
    wTransakcji([&] { StockOpsDb::KopiujPaleteRegal(db(), 1, wz, QString(), QStringLiteral("R1")); });
    EXPECT_EQ(linie(wz).size(), 3);
    // Onto a receipt: refused.
    refused([&] { wTransakcji([&] { StockOpsDb::KopiujPaleteRegal(db(), 1, pz, QString(), QStringLiteral("R2")); }); },
            QStringLiteral("KV035"));
}

TEST_F(StockOpsTest, AnAmountSpreadOverTheLinesAddsUpToTheGrosz) {
    struct Case {
        const char* name;
        QStringList linie; // "quantity@price"
        // Amounts stay text all the way to the server, so a decimal such as 0.01 is never rounded
        // through a binary double.
        const char* kwota;
        QStringList ceny; // the new prices, in line order
    } cases[] = {
        {"a third each, the odd grosz to the first", {"1@10", "1@10", "1@10"}, "10", {"13.34", "13.33", "13.33"}},
        {"one grosz to the largest remainder", {"3@1", "1@1"}, "0.01", {"1.0033", "1"}},
        {"in proportion to value", {"2@5", "1@30"}, "8", {"6", "36"}},
        {"lowering the prices", {"1@5", "1@10"}, "-3", {"4", "8"}},
        {"the grosze left go to the largest remainders", {"1@1", "1@1", "1@2"}, "0.03", {"1.01", "1.01", "2.01"}},
        {"a grosz a large quantity cannot take goes to a small one", {"1000@1", "3@1"}, "0.01", {"1", "1.0033"}},
        {"a large quantity's rounding evened out by a small one", {"1000@1", "3@1"}, "10", {"1.01", "1"}},
        {"tiny amounts over a large quantity in its steps", {"1000@1"}, "0.10", {"1.0001"}},
    };
    // Shares follow line value in whole grosze, and what is left goes to the largest remainders:
    // 0.03 over 1, 1 and 2 is 0.75, 0.75 and 1.5 grosza, so the third line gets one and the first
    // two get the others. Prices have four decimals, so 1000 pieces move only in steps of 0.10. In
    // 1000@1 and 3@1 an amount of 10 would be 9.97 and 0.03; the large line rounds to 10.00 and
    // the small one stays at 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString dok = doc(1, 201, QStringLiteral("2026-03-01"));
        // The UIDs keep the order in which the lines were written. linie() sorts by price, which
        // would hide which of several equal lines got the odd grosz.
        QStringList uids;
        for (const QString& l : c.linie)
            uids << line(dok, QStringLiteral("USL"), l.section(QLatin1Char('@'), 0, 0),
                         l.section(QLatin1Char('@'), 1, 1));
        // Each line is rounded before adding, as in the check after the split. The sum is fetched
        // as text so that it goes back to the server as the same exact numeric.
        const QString przed = db().scalar(QStringLiteral("SELECT sum(round(IloscBrutto * Cena, 2))::text FROM "
                                                         "tblDokTransSzcz WHERE UID_MainTab = ?"),
                                          {dok})
                                  .toString();
        wTransakcji([&] { StockOpsDb::RozbijKwote(db(), dok, QString::fromLatin1(c.kwota)); });
        QStringList ceny;
        for (const QString& u : uids)
            ceny << db().scalar(QStringLiteral("SELECT trim_scale(Cena)::text FROM tblDokTransSzcz WHERE UID = ?"), {u})
                        .toString();
        EXPECT_EQ(ceny, c.ceny);
        // The server compares in numeric, so the difference must match to the grosz. For 3@1 and
        // 1@1 with 0.01, the price 1.0033 gives 3.0099, rounded to 3.01; with the other line that
        // is 4.01 against 4.00 before.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT (sum(round(IloscBrutto * Cena, 2)) - ?::numeric = ?::numeric) "
                                             "FROM tblDokTransSzcz WHERE UID_MainTab = ?"),
                              {przed, QString::fromLatin1(c.kwota), dok})
                      .toBool(),
                  true);
    }
}

TEST_F(StockOpsTest, ASplitThatCannotBeDoneChangesNoPrice) {
    // A document without lines has nothing that could carry the amount.
    const QString pusty = doc(1, 201, QStringLiteral("2026-03-01"));
    refused([&] { wTransakcji([&] { StockOpsDb::RozbijKwote(db(), pusty, QStringLiteral("5")); }); },
            QStringLiteral("KV036"));
    const QString dok = doc(1, 201, QStringLiteral("2026-03-01"));
    // The lines are worth 2 and 8, so -12 splits into -2.40 and -9.60, more than either line is
    // worth.
    line(dok, QStringLiteral("USL"), QStringLiteral("1"), QStringLiteral("2"));
    line(dok, QStringLiteral("USL"), QStringLiteral("1"), QStringLiteral("8"));
    // -12 would make the first price negative; a third decimal is no amount in złoty.
    refused([&] { wTransakcji([&] { StockOpsDb::RozbijKwote(db(), dok, QStringLiteral("-12")); }); },
            QStringLiteral("KV036"));
    refused([&] { wTransakcji([&] { StockOpsDb::RozbijKwote(db(), dok, QStringLiteral("1.005")); }); },
            QStringLiteral("KV036"));
    // One grosz over 1,000 pieces: no four-decimal price gives it, and no other line can take it.
    const QString duzy = doc(1, 201, QStringLiteral("2026-03-01"));
    // The smallest price step, 0.0001, already changes 1000 pieces by 0.10, ten times the amount
    // asked for.
    line(duzy, QStringLiteral("USL"), QStringLiteral("1000"), QStringLiteral("1"));
    refused([&] { wTransakcji([&] { StockOpsDb::RozbijKwote(db(), duzy, QStringLiteral("0.01")); }); },
            QStringLiteral("KV036"));
    EXPECT_EQ(linie(duzy), QStringList{QStringLiteral("USL 1000@1")});
    EXPECT_EQ(linie(dok), (QStringList{QStringLiteral("USL 1@2"), QStringLiteral("USL 1@8")}));
}

TEST_F(StockOpsTest, PickersWritingTwiceAddNothingTheSecondTime) {
    receipt(1, QStringLiteral("2026-01-02"), QStringLiteral("100"), QStringLiteral("3"));
    db().exec(QStringLiteral("INSERT INTO tblKlienciStaleIndeksy (UID, IDOdbiorcy, WK, Indeks, Ilosc, Cena, Cykliczny) "
                             "VALUES ('{SI-1}', 5, 2, 'USL', 2, 40, 1), ('{SI-2}', 1, 2, 'USL', 1, 10, 0)"));
    const QString wz = doc(1, 201, QStringLiteral("2026-03-01"));
    // Standing items are listed for the document's client, so this has to come before the list is
    // read. Of the two items only '{SI-1}' belongs to client 5.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 5 WHERE UID = ?"), {wz});
    ASSERT_EQ(StockOpsDb::ListaStalychIndeksow(db(), wz).size(), 1);
    // The second pass must succeed and add nothing, as when a picker confirms twice. The quantity
    // 2 comes from the standing item, while the price passed in, 42.5, replaces its 40.
    for (int i = 0; i < 2; ++i)
        wTransakcji([&] { StockOpsDb::KopiujStalyIndeks(db(), QStringLiteral("{SI-1}"), wz, QString(), "42.5"); });
    EXPECT_EQ(linie(wz), QStringList{QStringLiteral("USL 2@42.5")});
    EXPECT_TRUE(StockOpsDb::ListaStalychIndeksow(db(), wz).isEmpty());
    // Another client's standing item is refused.
    refused([&] { wTransakcji([&] { StockOpsDb::KopiujStalyIndeks(db(), QStringLiteral("{SI-2}"), wz, {}, "1"); }); },
            QStringLiteral("KV037"));

    // A corrected line becomes a pair once.
    const QString issue =
        line(doc(1, 201, QStringLiteral("2026-03-02")), QStringLiteral("A"), QStringLiteral("7"), QStringLiteral("9"));
    const QString kor = doc(1, 201, QStringLiteral("2026-03-05"));
    // The correction names the sales document made from that issue: its line is offered until it is corrected.
    db().exec(QStringLiteral("INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, NrDokumentu, DataWystawienia, "
                             "DataSprzedazy, IDOdbiorcy, SposobZaplaty, TerminZaplaty) VALUES ('{FV-1}', 1, 'FaVat', "
                             "1, '2026-03-02', '2026-03-02', 1, 'gotówka', '2026-03-02')"));
    // issue is the UID of a line, not of a document, so the header is found through the line's
    // UID_MainTab.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = '{FV-1}' WHERE UID = (SELECT UID_MainTab "
                             "FROM tblDokTransSzcz WHERE UID = ?)"),
              {issue});
    // The issue and its correction point at the same sales document through different columns:
    // UID_DokSprzedazy there, DokSprz_UID here. Without either link the line would not be offered.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET DokSprz_UID = '{FV-1}' WHERE UID = ?"), {kor});
    const DbRows doKorekty = StockOpsDb::ListaPozycjiDoKorekty(db(), kor);
    ASSERT_EQ(doKorekty.size(), 1);
    EXPECT_EQ(doKorekty.first().str(QStringLiteral("UID")), issue);
    for (int i = 0; i < 2; ++i)
        wTransakcji([&] { StockOpsDb::KorektaKopiujPozycje(db(), issue, kor, std::nullopt); });
    // The pair is the old state, marked "było", and the new one. With nullopt as the last argument
    // both carry the quantity and price of the corrected line.
    EXPECT_EQ(linie(kor), (QStringList{QStringLiteral("A 7@9 było"), QStringLiteral("A 7@9")}));
    EXPECT_TRUE(StockOpsDb::ListaPozycjiDoKorekty(db(), kor).isEmpty());
    refused([&] { wTransakcji([&] { StockOpsDb::KorektaKopiujPozycje(db(), issue, kor, 2); }); },
            QStringLiteral("KV038"));

    // Packaging: 14 units of A need 3 crates (6 a crate); settled twice, the document carries 3 once.
    skrzynki(doc(1, 101, QStringLiteral("2026-01-02")), QStringLiteral("10"));
    // The crates received just above and the 100 units of A from the start of the test cover what
    // this document issues, so a refusal here could not come from missing stock.
    line(wz, QStringLiteral("A"), QStringLiteral("14"), QStringLiteral("9"));
    const DbRows op = StockOpsDb::ListaOpakowan(db(), wz);
    ASSERT_EQ(op.size(), 1);
    EXPECT_EQ(op.first().str(QStringLiteral("Indeks")), QStringLiteral("SKRZ"));
    EXPECT_EQ(op.first().str(QStringLiteral("Ilosc")), QStringLiteral("3"));
    for (int i = 0; i < 2; ++i)
        wTransakcji([&] {
            // Removing before adding is what makes settling repeatable: the second pass drops the
            // 3 crates of the first and writes 3 again, where adding alone would give 6. One
            // transaction holds both, so a failure in between does not lose the old line.
            StockOpsDb::UsunOpakowania(db(), wz, 3, QStringLiteral("SKRZ"));
            StockOpsDb::DodajOpakowanie(db(), wz, 3, QStringLiteral("SKRZ"), QStringLiteral("3"), QString());
        });
    // The document also carries the USL and A lines by now, so only the crates are compared.
    EXPECT_EQ(linie(wz).filter(QStringLiteral("SKRZ")), QStringList{QStringLiteral("SKRZ 3@0")});
    // Goods are never removed as packaging.
    refused([&] { wTransakcji([&] { StockOpsDb::UsunOpakowania(db(), wz, 1, QStringLiteral("A")); }); },
            QStringLiteral("KV039"));
}

TEST_F(StockOpsTest, AWaterBillStoresTheReadingWithItsLineOrNothing) {
    // The meter starts at 1200.5 on 2026-01-15. Each bill below is measured against this reading
    // and date.
    db().exec(QStringLiteral(
        "INSERT INTO tblKlienciStaleIndeksy (UID, IDOdbiorcy, WK, Indeks, Cena, ProwadziStan, Stan, DataStanu) "
        "VALUES ('{LICZ}', 5, 2, 'WODA', '4.20', true, 1200.5, '2026-01-15')"));
    // Gives reading and date in one string, so a refusal that kept one but changed the other would
    // still be noticed.
    auto stanLicznika = [&] {
        return db()
            .scalar(QStringLiteral("SELECT trim_scale(Stan) || ' ' || DataStanu::date FROM tblKlienciStaleIndeksy "
                                   "WHERE UID = '{LICZ}'"))
            .toString();
    };
    const QString wz = doc(1, 201, QStringLiteral("2026-03-03"));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 5 WHERE UID = ?"), {wz});
    // The quantity matches the readings: 1250.00 - 1200.5 = 49.50.
    StockOpsDb::TPozycjaWody p{QStringLiteral("WODA"), QStringLiteral("49.50"), QStringLiteral("1250.00"),
                               QStringLiteral("0.000")};
    // Dated on the previous reading: refused.
    refused(
        [&] {
            wTransakcji([&] { StockOpsDb::RozliczWode(db(), wz, 5, QDate(2026, 1, 15), QDate(2026, 1, 15), 2, p); });
        },
        QStringLiteral("KV040"));
    EXPECT_EQ(stanLicznika(), QStringLiteral("1200.5 2026-01-15"));

    // A reading below the last one, or none, is refused.
    for (const QString& zly : {QStringLiteral("1100"), QString()}) {
        // Works on a copy, so p keeps its valid reading for the bill that must succeed afterwards.
        StockOpsDb::TPozycjaWody q = p;
        q.stan = zly;
        refused(
            [&] {
                wTransakcji([&] { StockOpsDb::RozliczWode(db(), wz, 5, QDate(2026, 1, 15), QDate(2026, 3, 3), 2, q); });
            },
            QStringLiteral("KV040"));
    }
    // Covers all three refusals so far: the wrong date, the lower reading and the empty one.
    EXPECT_TRUE(linie(wz).isEmpty());
    wTransakcji([&] { StockOpsDb::RozliczWode(db(), wz, 5, QDate(2026, 1, 15), QDate(2026, 3, 3), 2, p); });
    // The price 4.2 comes from the client's standing item; the position passed in does not carry
    // it.
    EXPECT_EQ(linie(wz), QStringList{QStringLiteral("WODA 49.5@4.2")});
    EXPECT_EQ(stanLicznika(), QStringLiteral("1250 2026-03-03"));

    // The bill cannot be written (the document is gone): the reading stays as it was.
    const QString inny = doc(1, 201, QStringLiteral("2026-04-03"));
    // The UID stays in the variable after its row is gone, so the call names a document that no
    // longer exists.
    db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {inny});
    // 1300 is above the stored 1250 and the new date is later, so neither is a reason for refusal.
    // What remains is the deleted document, hence KV031 instead of KV040.
    p.stan = QStringLiteral("1300");
    refused(
        [&] {
            wTransakcji([&] { StockOpsDb::RozliczWode(db(), inny, 5, QDate(2026, 3, 3), QDate(2026, 4, 3), 2, p); });
        },
        QStringLiteral("KV031"));
    EXPECT_EQ(stanLicznika(), QStringLiteral("1250 2026-03-03"));
}
