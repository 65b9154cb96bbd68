// The sales tools against the server: recurring invoices of the clients due, invoice copies, real issues for
// virtual invoices, the purchase register's VAT check and the client analysis.
#include "SalesFixture.h"

#include "U_SalesIIDb.h"

using namespace kalvero;
using kalvero::test::SalesTest;

namespace {

class SalesToolsTest : public SalesTest {
protected:
    QDate d(int month, int dayOfMonth) const { return QDate::fromString(day(month, dayOfMonth), Qt::ISODate); }
    void client(int id) {
        db().exec(QStringLiteral("INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, Miasto, SposobZaplaty, "
                                 "IloscDniDoZaplaty) VALUES (?, ?, 'Gniezno', 'przelew', 14) ON CONFLICT DO NOTHING"),
                  {id, QStringLiteral("Klient %1").arg(id)});
    }
    // A fixed item of a client recurring by `cykl` from `od` (to `doDnia` when valid).
    void fixedItem(int id, int cykl, const QDate& od, const QDate& doDnia = {}, const QString& ilosc = "2") {
        client(id);
        db().exec(QStringLiteral("INSERT INTO tblKlienciStaleIndeksy (IDOdbiorcy, WK, Indeks, Ilosc, Cena, Cykliczny, "
                                 "DataOd, DataDo) VALUES (?, 1, 'V23', CAST(? AS numeric), 12.50, ?, ?, ?)"),
                  {id, ilosc, cykl, od, doDnia.isValid() ? QVariant(doDnia) : QVariant(QMetaType::fromType<QDate>())});
    }
    QList<int> due(const QDate& date, bool wydane = false) {
        QList<int> out;
        for (const DbRow& r : ListaOdbDoFaktCykl(db(), date, QStringLiteral("FaVat"), wydane, std::nullopt))
            out << int(r.integer(QStringLiteral("IDODbiorcy")));
        return out;
    }
    // An invoice of client 5 for one issue document with a V23 line.
    QString invoice(const QString& date, const QString& ilosc = QStringLiteral("4"), int mag = 1) {
        const QString wz = doc(mag, 201, date);
        db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 5 WHERE UID = ?"), {wz});
        saleLine(wz, QStringLiteral("V23"), ilosc, QStringLiteral("10.00"), QStringLiteral("12.30"),
                 QStringLiteral("23"));
        return invoiceOf(wz, date, mag);
    }
    int count(const QString& sql, const QVariantList& args = {}) { return db().scalar(sql, args).toInt(); }
};

} // namespace

// Which clients are due a recurring invoice on a date, by the cycle of their fixed items; then their invoices are
// issued, and the same date lists and issues none of them again.
TEST_F(SalesToolsTest, RecurringInvoicesAreIssuedForExactlyTheClientsDue) {
    const int feb = QDate(d(2, 1)).daysInMonth();
    struct Case {
        const char* what;
        int cykl;
        QDate od, doDnia, dzien;
        bool due;
    };
    const QList<Case> cases = {
        {"weekly, two weeks on", 1, d(1, 5), {}, d(1, 19), true},
        {"weekly, a day off", 1, d(1, 5), {}, d(1, 20), false},
        {"monthly from the 31st, end of February", 2, d(1, 31), {}, d(2, feb), true},
        {"monthly from the 31st, 31 March", 2, d(1, 31), {}, d(3, 31), true},
        {"monthly from the 31st, 30 March", 2, d(1, 31), {}, d(3, 30), false},
        {"quarterly, three months on", 3, d(1, 15), {}, d(4, 15), true},
        {"quarterly, one month on", 3, d(1, 15), {}, d(2, 15), false},
        {"half-yearly, six months on", 4, d(1, 15), {}, d(7, 15), true},
        {"half-yearly, three months on", 4, d(1, 15), {}, d(4, 15), false},
        {"yearly, its first day", 5, d(1, 10), {}, d(1, 10), true},
        {"yearly, half a year on", 5, d(1, 10), {}, d(7, 10), false},
        {"no cycle", 0, d(1, 15), {}, d(1, 15), false},
        {"monthly, after its validity", 2, d(1, 15), d(2, 20), d(3, 15), false},
        {"weekly, before its start", 1, d(6, 1), {}, d(5, 25), false},
    };
    for (int i = 0; i < cases.size(); ++i)
        fixedItem(100 + i, cases[i].cykl, cases[i].od, cases[i].doDnia);
    for (int i = 0; i < cases.size(); ++i)
        EXPECT_EQ(due(cases[i].dzien).contains(100 + i), cases[i].due) << cases[i].what;

    // Issued items not yet on a document make a client due too, when asked for (TypInd 2, or 3 with a fixed item).
    client(200);
    db().exec(QStringLiteral("INSERT INTO tblKlienciIndeksyWydane (IDODbiorcy, WK, Indeks, Ilosc, Cena, DataWydania) "
                             "VALUES (200, 1, 'V8', 3, 4.00, ?), (100, 1, 'V8', 1, 4.00, ?)"),
              {d(1, 18), d(1, 18)});
    EXPECT_FALSE(due(d(1, 19)).contains(200));
    QMap<int, QString> typy;
    for (const DbRow& r : ListaOdbDoFaktCykl(db(), d(1, 19), QStringLiteral("FaVat"), true, std::nullopt))
        typy[int(r.integer(QStringLiteral("IDODbiorcy")))] =
            TypPozycjiCyklicznej(int(r.integer(QStringLiteral("TypInd"))));
    EXPECT_EQ(typy.value(200), QStringLiteral("W"));
    EXPECT_EQ(typy.value(100), QStringLiteral("CW"));

    TFakturaCykliczna f;
    f.nrMag = 1;
    f.typDok = QStringLiteral("FaVat");
    f.kodDok = 201;
    f.dataWystawienia = f.dataSprzedazy = d(1, 19);
    f.sposobZaplaty = QStringLiteral("przelew");
    f.terminDni = 14;
    QStringList numbers;
    for (auto it = typy.cbegin(); it != typy.cend(); ++it) {
        f.idOdbiorcy = it.key();
        f.typPozycji = it.value();
        const auto made = TworzFaktureCykliczna(db(), f);
        ASSERT_TRUE(made) << it.key();
        numbers << made->nr;
        EXPECT_EQ(
            count(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE UID_DokSprzedazy = ? AND IDOdbiorcy = ?"),
                  {made->uid, it.key()}),
            1);
    }
    EXPECT_EQ(numbers, (QStringList{"/1/", "/2/", "/3/"})) << "100 (CW), 101 (C, weekly too) and 200 (W)";
    // Client 100: 2 × 12.50 of the fixed item and 1 × 4.00 issued, at 23% and 8%.
    const QString uid100 =
        db().scalar(QStringLiteral("SELECT UID_DokSprzedazy FROM tblFakturyCykliczne WHERE IDOdbiorcy = 100"))
            .toString();
    EXPECT_EQ(totals(uid100), (QStringList{"23:25.00/5.75/30.75", "8:4.00/0.32/4.32"}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKlienciIndeksyWydane WHERE UID_DokTransSzcz IS NULL")), 0);
    EXPECT_TRUE(due(d(1, 19), true).isEmpty()) << "a date is invoiced once";
    f.idOdbiorcy = 100;
    f.typPozycji = QStringLiteral("C");
    EXPECT_FALSE(TworzFaktureCykliczna(db(), f));
    // A client with nothing to invoice gets no document at all.
    f.idOdbiorcy = 111;
    EXPECT_FALSE(TworzFaktureCykliczna(db(), f));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE IDOdbiorcy = 111")), 0);
}

// A copy of an invoice gets the new dates, the next number and its own stock document with the same lines; the
// source keeps its own. The number range and the period's last day (to its end) select what is listed.
TEST_F(SalesToolsTest, CopiedInvoiceHasNewDatesAndNumber) {
    const QString src = invoice(day(3, 10));
    db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET DataWystawienia = DataWystawienia + interval '15 hours' "
                             "WHERE UID = ?"),
              {src});
    const DbRows listed = ListaFakturDoKopii(db(), QStringLiteral("FaVat"), 1, 1, 1, d(3, 1), d(3, 10));
    ASSERT_EQ(listed.size(), 1) << "the last day counts to its end";
    EXPECT_EQ(listed.first().str(QStringLiteral("NrDok")), QStringLiteral("/1/"));
    EXPECT_TRUE(ListaFakturDoKopii(db(), QStringLiteral("FaVat"), 1, 2, 9, d(3, 1), d(3, 31)).isEmpty());

    const auto copy = KopiujFakture(db(), src, d(4, 1), d(3, 31), 1, 0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->nr, QStringLiteral("/2/"));
    const DbRow h = db().exec(QStringLiteral("SELECT DataWystawienia::date AS w, DataSprzedazy::date AS s, "
                                             "TerminZaplaty::date AS t, IDOdbiorcy FROM tblDokSprzedazy WHERE UID = ?"),
                              {copy->uid})
                        .first();
    EXPECT_EQ(h.date(QStringLiteral("w")), d(4, 1));
    EXPECT_EQ(h.date(QStringLiteral("s")), d(3, 31));
    EXPECT_EQ(h.date(QStringLiteral("t")), d(4, 15)) << "the term in days is kept";
    EXPECT_EQ(h.integer(QStringLiteral("IDOdbiorcy")), 5);
    EXPECT_EQ(totals(copy->uid), totals(src));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE UID_DokSprzedazy = ? "
                                   "AND Data_wystawienia::date = ?"),
                    {copy->uid, d(4, 1)}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE UID_DokSprzedazy = ?"), {src}), 1);
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("V23")), QStringLiteral("99992")) << "the copy issued its own stock";

    // A stock document copy; an unknown source gives no row.
    const QString wz = doc(1, 201, day(5, 5));
    saleLine(wz, QStringLiteral("V8"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2.16"),
             QStringLiteral("8"));
    const auto dokCopy = KopiujDokument(db(), wz, d(5, 6), 1);
    ASSERT_TRUE(dokCopy);
    EXPECT_NE(dokCopy->uid, wz);
    EXPECT_FALSE(KopiujDokument(db(), wz, d(5, 6), 2)) << "another warehouse's document";
    EXPECT_FALSE(KopiujFakture(db(), QStringLiteral("{none}"), d(4, 1), d(4, 1), 1, 0));
}

// A real issue for an invoice of a virtual warehouse is refused with "Brak stanu" while the real warehouse lacks the
// stock, leaving nothing behind, and made (once, approved when asked) after the stock arrives.
TEST_F(SalesToolsTest, RealIssueForVirtualInvoiceWaitsForStock) {
    addWarehouse(5, QStringLiteral("Wirtualny"));
    db().execScript(QStringLiteral("UPDATE tslMagazyn SET WirtDlaMag = 2 WHERE Nr_Mag = 5;"
                                   "INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok) VALUES "
                                   "(5, 101, 'PZ', 'Zakup', 1, 1), (5, 201, 'WZ', 'Sprzedaż', 2, 2);"));
    receipt(5, day(1, 3), QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("V23"));
    const QString fa = invoice(day(3, 10), QStringLiteral("3"), 5);

    const DbRows list = ListaFakturWirt(db(), 5, d(3, 1), d(3, 10));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first().str(QStringLiteral("UID")), fa);
    EXPECT_TRUE(ListaFakturWirt(db(), 1, d(3, 1), d(3, 31)).isEmpty()) << "warehouse 1 is no virtual one";

    EXPECT_TRUE(BrakStanuWzWirt(db(), fa, 5, 2));
    const DbRows braki = BrakiWzWirt(db(), fa, 5, 2);
    ASSERT_EQ(braki.size(), 1);
    EXPECT_EQ(braki.first().str(QStringLiteral("Indeks")), QStringLiteral("V23"));
    EXPECT_EQ(refused([&] { TworzWzZWirt(db(), fa, 5, 2, true); }, QStringLiteral("KV030")),
              QStringLiteral("Brak stanu"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE Nr_Mag = 2")), 0);

    receipt(2, day(2, 1), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("V23"));
    EXPECT_FALSE(BrakStanuWzWirt(db(), fa, 5, 2));
    EXPECT_EQ(TworzWzZWirt(db(), fa, 5, 2, true), 1);
    EXPECT_EQ(stanIndeksu(2, QStringLiteral("V23")), QStringLiteral("2"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE Nr_Mag = 2 AND KodDok = 201")), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Fn_FakturaZatwierdzonaStr(?)"), {fa}).toString(),
              QStringLiteral("Tak"));
    // Run again: the real document is remade, not doubled, and the stock it needs is its own.
    EXPECT_FALSE(BrakStanuWzWirt(db(), fa, 5, 2));
    EXPECT_EQ(TworzWzZWirt(db(), fa, 5, 2, false), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE Nr_Mag = 2 AND KodDok = 201")), 1);
    EXPECT_EQ(stanIndeksu(2, QStringLiteral("V23")), QStringLiteral("2"));
}

// The VAT of a purchase line is net × rate to the grosz, half away from zero; the lines' total is checked against
// the amount due, and the payment filter splits unpaid from paid.
TEST_F(SalesToolsTest, PurchaseInvoiceShowsVatLinesMismatch) {
    struct Vat {
        const char *netto, *vat, *podatek;
    };
    for (const Vat& v : {Vat{"1000.00", "23", "230.00"}, Vat{"0.50", "23", "0.12"}, Vat{"-0.50", "23", "-0.12"},
                         Vat{"1.05", "8", "0.08"}, Vat{"0.01", "23", "0.00"}, Vat{"10.00", "zw", "0.00"}})
        EXPECT_EQ(PodatekVAT(Currency::parse(QString::fromLatin1(v.netto)), QString::fromLatin1(v.vat)).toFixed(2),
                  QString::fromLatin1(v.podatek))
            << v.netto << " at " << v.vat;

    db().exec(QStringLiteral("INSERT INTO tblRejZakupu (UID, NrMag, Typ, NrFaktury, DataWystawienia, TerminDni, "
                             "SposobZaplaty, Kwota, Zaplacono, IDOdbiorcy) VALUES "
                             "('{RZ-1}', 1, 'FaVat', 'F/1', ?, 14, 'przelew', 1230.00, 0, 5), "
                             "('{RZ-2}', 1, 'FaVat', 'F/2', ?, 14, 'przelew', 100.00, 40.00, 6)"),
              {d(3, 1), d(3, 2)});
    auto line = [&](const char* netto) {
        const Currency n = Currency::parse(QString::fromLatin1(netto));
        db().exec(QStringLiteral("INSERT INTO tblRejZakupuSzcz (MainUID, GrupaPod, VAT, Netto, PodatekVAT) "
                                 "VALUES ('{RZ-1}', 'T', '23', CAST(? AS numeric), CAST(? AS numeric))"),
                  {n.toString(), PodatekVAT(n, QStringLiteral("23")).toString()});
    };
    line("1000.00");
    const Currency kwota = Currency::parse(QStringLiteral("1230"));
    EXPECT_EQ(NiezgodnoscRejZakupu(*SumaSzczegolowRejZakupu(db(), QStringLiteral("{RZ-1}")), kwota), QString());
    line("0.01");
    EXPECT_EQ(NiezgodnoscRejZakupu(*SumaSzczegolowRejZakupu(db(), QStringLiteral("{RZ-1}")), kwota),
              QStringLiteral("Kwota szczegółów niezgodna z kwotą do zapłąty o: 0,01"));

    db().exec(QStringLiteral("INSERT INTO tblRejZakupuWplaty (MainUID, DataWplaty, SposobZaplaty, Kwota) "
                             "VALUES ('{RZ-2}', ?, 'przelew', 60.00)"),
              {d(3, 5)});
    auto listed = [&](int klient, int filtr) {
        const TBoundSql q = ListaRejZakupu(1, klient, filtr);
        QStringList out;
        for (const DbRow& r : db().exec(q.sql, q.params))
            out << r.str(QStringLiteral("NrFaktury")) + QLatin1Char(':') +
                       QString::number(int(r.str(QStringLiteral("Zwloka")).isEmpty()));
        return out;
    };
    const QString overdue = QString::number(QDate::currentDate() > d(3, 15) ? 0 : 1);
    EXPECT_EQ(listed(0, 0), (QStringList{"F/2:1", "F/1:" + overdue}));
    EXPECT_EQ(listed(0, 1), (QStringList{"F/1:" + overdue})) << "paid exactly is paid";
    EXPECT_EQ(listed(0, 2), (QStringList{"F/2:1"}));
    EXPECT_EQ(listed(6, 0), (QStringList{"F/2:1"}));
}

// The client analysis: open orders with the value still to realise, production orders with their value and what of
// A customer order as its printout reads it: the header with the client's name and address, the lines in their
// order numbers (10 after 2) with the item's name and unit and the value after the line's discount.
TEST_F(SalesToolsTest, OrderPrintoutReadsHeaderAndLines) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblZamowienia (UID, NrZamKlienta, IDOdbiorcy, Data, TerminRealizacji, Dok_NrMag, Status, Waluta)
        VALUES ('{Z-P}', 'ZK/9', 5, '2026-03-01', 10, 1, 1, 'ZŁ'), ('{Z-Q}', 'ZK/10', 6, '2026-03-01', 0, 1, 1, NULL);
        INSERT INTO tblZamowieniaSzcz (MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, CenaZbytuNetto,
                                       CenaZbytuBrutto, UpustProcent) VALUES
            ('{Z-P}', '10', 1, 1, 'V8', 3, 1.115, 1.20, NULL), ('{Z-P}', '2', 1, 1, 'V23', 10, 10.00, 12.30, 10),
            ('{Z-Q}', '1', 1, 1, 'V23', 1, 5.00, 6.15, 0);
    )"));
    const DbRows h = db().exec(QStringLiteral("SELECT * FROM rp_Zamowienia(?)"), {QStringLiteral("{z-p}")});
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].str(QStringLiteral("NrZamKlienta")), QStringLiteral("ZK/9"));
    EXPECT_EQ(QStringList({h[0].str(QStringLiteral("NazwaFirmy")), h[0].str(QStringLiteral("Ulica")),
                           h[0].str(QStringLiteral("KodPocztowy")), h[0].str(QStringLiteral("Miasto"))}),
              QStringList({"Piekarnia Kłos", "Polna 5", "61-100", "Poznań"}));
    EXPECT_EQ(h[0].date(QStringLiteral("DataRealizacji")), QDate(2026, 3, 11));

    QStringList lines;
    for (const DbRow& r : db().exec(QStringLiteral("SELECT * FROM rp_Zamowienia_Szcz(?)"), {QStringLiteral("{Z-P}")}))
        lines << QStringList{r.str(QStringLiteral("Lp")),
                             r.str(QStringLiteral("Indeks")),
                             r.str(QStringLiteral("Nazwa")).isEmpty() ? QStringLiteral("?") : QStringLiteral("n"),
                             r.str(QStringLiteral("JM")),
                             r.str(QStringLiteral("Ilosc")),
                             r.money(QStringLiteral("CenaNetto"))->toFixed(3),
                             r.money(QStringLiteral("WartoscNetto"))->toFixed(2),
                             r.money(QStringLiteral("WartoscBrutto"))->toFixed(2)}
                     .join(QLatin1Char(' '));
    const QString jm =
        db().scalar(QStringLiteral("SELECT JM FROM tblKartOp WHERE WK = 1 AND Indeks = 'V23'")).toString();
    // 10 × 10.00 less 10% = 90.00 (110.70 gross); 3 × 1.115 with no discount is valued as its invoice will value it,
    // at the price to the grosz: 3 × 1.12 = 3.36 (3.63 with its 8 %).
    EXPECT_EQ(lines, (QStringList{QStringLiteral("1 V23 n %1 10.000 10.000 90.00 110.70").arg(jm),
                                  QStringLiteral("2 V8 n %1 3.000 1.115 3.36 3.63").arg(jm)}));
}

// it is invoiced, and the receivables with their closing total row.
TEST_F(SalesToolsTest, ClientAnalysisReadsOrdersAndProductionOrders) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblZamowienia (UID, NrZamKlienta, IDOdbiorcy, Data, TerminRealizacji, Dok_NrMag, Status, Waluta)
        VALUES ('{Z-1}', 'ZK/1', 5, '2026-03-01', 10, 1, 1, NULL), ('{Z-2}', 'ZK/2', 5, '2026-03-02', 0, 1, 2, 'EUR'),
               ('{Z-3}', 'ZK/3', 5, '2026-03-03', 0, 1, 3, NULL), ('{Z-4}', 'ZK/4', 6, '2026-03-03', 0, 1, 1, NULL);
        INSERT INTO tblZamowieniaSzcz (MainUID, NrMag, WK, Indeks, IloscZamawiana, IloscZrealizowana, CenaZbytuNetto,
                                       CenaZbytuBrutto, UpustProcent) VALUES
            ('{Z-1}', 1, 1, 'V23', 10, 4, 10.00, 12.30, 10), ('{Z-1}', 1, 1, 'V8', 3, 0, 1.115, 1.20, 0),
            ('{Z-2}', 1, 1, 'V23', 1, 0, 5.00, 6.15, 0), ('{Z-3}', 1, 1, 'V23', 1, 0, 99.00, 121.77, 0);
        INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta) VALUES
            ('{ZL-1}', 1, 'Z1', 'Regały', '2026-02-01', 5, 'ZŁ'), ('{ZL-2}', 1, 'Z2', 'Szafy', '2026-02-02', 5, 'ZŁ');
        INSERT INTO tslNryZlecenSzcz (UID_MainTab, WK, Indeks, Cena, Ilosc) VALUES
            ('{ZL-1}', 1, 'V23', 100.00, 10), ('{ZL-2}', 1, 'V8', 100.00, 5);
    )"));
    // The item's stock page counts the same open orders: waiting or in progress, less what is realised.
    const DbRows stan = db().exec(QStringLiteral("SELECT * FROM sp_PobierzStanIndeksu(1, 1, 'V23')"));
    ASSERT_EQ(stan.size(), 1);
    EXPECT_EQ(stan[0].money(QStringLiteral("ZamAll"))->toString(), QStringLiteral("7"));
    EXPECT_EQ(stan[0].money(QStringLiteral("ZamWaiting"))->toString(), QStringLiteral("6"));
    const DbRows zam = ZamowieniaOdbiorcy(db(), 1, 5);
    QStringList z;
    for (const DbRow& r : zam)
        z << r.str(QStringLiteral("Nr")) + QLatin1Char('=') + r.money(QStringLiteral("SumaZamowien"))->toFixed(2) +
                 QLatin1Char(' ') + r.str(QStringLiteral("WalutaZamowien"));
    // ZK/1: 6 × 10.00 less 10% = 54.00 and 3 × 1.115, at the price to the grosz as its invoice, 3 × 1.12 = 3.36;
    // ZK/3 is realised.
    EXPECT_EQ(z, (QStringList{"ZK/1=57.36 ZŁ", "ZK/2=5.00 EUR"}));
    EXPECT_EQ(zam.first().date(QStringLiteral("DataReal")), QDate(2026, 3, 11));

    // Z1: 2 of its V23 invoiced at the order's 100.00 (invoice price 90.00); Z2: 5 V8 invoiced; 1 V23 issued but not
    // invoiced yet; a receipt of 3 V23 at 60.00 booked against Z1.
    const QString wz = issue(5, day(3, 20));
    auto ordered = [&](const QString& dok, const char* indeks, const char* ilosc, const char* cena, const char* nr) {
        const QString l = saleLine(dok, QString::fromLatin1(indeks), QString::fromLatin1(ilosc),
                                   QString::fromLatin1(cena), QString::fromLatin1(cena), QStringLiteral("23"));
        db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET NrZlecenia = ? WHERE UID = ?"),
                  {QString::fromLatin1(nr), l});
    };
    ordered(wz, "V23", "2", "90.00", "Z1");
    ordered(wz, "V8", "5", "100.00", "Z2");
    const QString fa = invoiceOf(wz, day(3, 20));
    const QString open = issue(5, day(3, 21));
    ordered(open, "V23", "1", "95.00", "Z1");
    const QString pw = doc(1, 114, day(3, 2));
    ordered(pw, "V23", "3", "60.00", "Z1");

    QStringList zl;
    Currency doRealizacji;
    for (const DbRow& r : ZleceniaOdbiorcy(db(), 1, 5)) {
        QStringList v;
        for (const char* col :
             {"WartoscZlecenia", "WartoscPW", "WartoscWZBezFV", "WartoscWZzFV", "WartoscWZzFVWgCenZFV"})
            v << r.money(QString::fromLatin1(col))->toFixed(2);
        zl << r.str(QStringLiteral("NrZlecenia")) + QLatin1Char(' ') + v.join(QLatin1Char('/'));
        doRealizacji += *r.money(QStringLiteral("WartoscZlecenia")) - *r.money(QStringLiteral("WartoscWZzFV"));
    }
    EXPECT_EQ(zl, (QStringList{"Z1 1000.00/180.00/95.00/200.00/180.00", "Z2 500.00/0.00/0.00/500.00/500.00"}));
    EXPECT_EQ(doRealizacji.toFixed(2), QStringLiteral("800.00"));

    const DbRows nal = NaleznosciOdbiorcy(db(), 5);
    ASSERT_EQ(nal.size(), 2);
    EXPECT_EQ(nal.last().str(QStringLiteral("Napis")), QStringLiteral("Razem"));
    EXPECT_EQ(nal.last().money(QStringLiteral("Pozostalo"))->toFixed(2), "836.40") << "680.00 net at 23%";
}

// Corrections of a sales document are found by its own key, whatever its kind: a receipt invoice and an invoice of
// the same number each list only their own correcting documents, a named one and one of a period correction.
TEST_F(SalesToolsTest, CorrectionsAreFoundByTheDocumentsOwnKey) {
    saveHeader(QStringLiteral("{KP}"), QStringLiteral("FaVatPar"), 5, day(3, 1));
    saveHeader(QStringLiteral("{KF}"), QStringLiteral("FaVat"), 5, day(3, 1));
    ASSERT_EQ(number(QStringLiteral("{KP}")), number(QStringLiteral("{KF}")));
    const QString named = issue(5, day(3, 5));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET DokSprz_UID = '{KP}', DokSprz_Typ = 'FaVatPar', "
                             "DokSprz_NrDok = '1' WHERE UID = ?"),
              {named});
    const QString period = issue(5, day(3, 31));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET TypKorekty = 2 WHERE UID = ?"), {period});
    db().exec(
        QStringLiteral("INSERT INTO tblDokSprzedazy_Korekty (UID_DokTrans, UID_DokSprzedazy_K) VALUES (?, '{KF}')"),
        {period});
    auto nr = [&](const QString& uid) {
        return db().scalar(QStringLiteral("SELECT Nr_dokum FROM tblDokTrans WHERE UID = ?"), {uid}).toString();
    };
    EXPECT_EQ(KorektyDokumentu(db(), QStringLiteral("{KP}")), QStringList{nr(named)});
    EXPECT_EQ(KorektyDokumentu(db(), QStringLiteral("{KF}")), QStringList{nr(period)});
    EXPECT_TRUE(KorektyDokumentu(db(), QStringLiteral("{none}")).isEmpty());
}

// A run on a later day bills what fell due since the previous run: a monthly item due on the 15th, billed on the
// 15th of January, then the tool run two days late in February and again in April after a skipped March.
TEST_F(SalesToolsTest, ARecurringRunOnALaterDayBillsWhatFellDueSinceThePreviousRun) {
    fixedItem(300, 2, d(1, 15));
    fixedItem(301, 1, d(1, 15), {}, QStringLiteral("1")); // weekly
    TFakturaCykliczna f;
    f.nrMag = 1;
    f.typDok = QStringLiteral("FaVat");
    f.kodDok = 201;
    f.sposobZaplaty = QStringLiteral("przelew");
    f.terminDni = 14;
    f.typPozycji = QStringLiteral("C");
    const auto ilosc = [&](int klient, const QDate& dzien) {
        return db()
            .scalar(QStringLiteral("SELECT trim_scale(sum(s.IloscBrutto))::text FROM tblFakturyCykliczne c "
                                   "JOIN tblDokTrans h ON h.UID_DokSprzedazy = c.UID_DokSprzedazy "
                                   "JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID "
                                   "WHERE c.IDOdbiorcy = ? AND c.DataSprzedazy = ?"),
                    {klient, dzien})
            .toString();
    };
    const auto run = [&](const QDate& dzien) {
        f.dataWystawienia = f.dataSprzedazy = dzien;
        QList<int> made;
        for (const int k : due(dzien)) {
            f.idOdbiorcy = k;
            if (TworzFaktureCykliczna(db(), f))
                made << k;
        }
        return made;
    };
    EXPECT_EQ(run(d(1, 15)), (QList<int>{300, 301}));
    EXPECT_EQ(ilosc(300, d(1, 15)), QStringLiteral("2"));
    // Two days late: February's 15th is billed, and the weekly item's 22 and 29 January, 5 and 12 February.
    EXPECT_EQ(run(d(2, 17)), (QList<int>{300, 301}));
    EXPECT_EQ(ilosc(300, d(2, 17)), QStringLiteral("2"));
    EXPECT_EQ(ilosc(301, d(2, 17)), QStringLiteral("4"));
    EXPECT_TRUE(run(d(2, 18)).isEmpty()) << "nothing fell due since";
    // March skipped: April's run bills March and April.
    run(d(4, 15));
    EXPECT_EQ(ilosc(300, d(4, 15)), QStringLiteral("4"));
}
