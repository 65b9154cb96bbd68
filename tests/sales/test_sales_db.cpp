// The sales-document model against the server: numbering, binding, totals per VAT rate, conversion, corrections,
// repricing, status toggles and notes.
#include "SalesFixture.h"

#include "U_SalesDb.h"
#include "U_SalesKinds.h"
#include "U_StockDb.h"
#include "U_TraceChanges.h"

using namespace kalvero;
using kalvero::test::SalesTest;

namespace {

QString bound(DbConnection& db, const QString& stock) {
    return db.scalar(QStringLiteral("SELECT coalesce(UID_DokSprzedazy, '') FROM tblDokTrans WHERE UID = ?"), {stock})
        .toString();
}

} // namespace

// An invoice made from two issue documents: candidates listed for the client, both marked, the header saved with number
// 0; the database numbers it, binds both documents in the same save and sums them per rate.
TEST_F(SalesTest, InvoiceFromTwoIssueDocumentsIsNumberedBoundAndTotalled) {
    const QString wz1 = issue(5, day(3, 10));
    saleLine(wz1, QStringLiteral("V23"), QStringLiteral("3"), QStringLiteral("10.00"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    saleLine(wz1, QStringLiteral("V8"), QStringLiteral("2"), QStringLiteral("5.55"), QStringLiteral("5.99"),
             QStringLiteral("8"));
    const QString wz2 = issue(5, day(3, 11));
    saleLine(wz2, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("19.99"), QStringLiteral("24.59"),
             QStringLiteral("23"), 1, QStringLiteral("10"));
    const QString other = issue(6, day(3, 11)); // another client's document is no candidate
    saleLine(other, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1.23"),
             QStringLiteral("23"));

    TKryteriaListy k;
    k.uid = QStringLiteral("{FV-1}");
    k.nrMag = 1;
    k.typ = QStringLiteral("FaVat");
    k.klient = QStringLiteral("5");
    k.klientDok = QStringLiteral("5");
    // Numbers and a horizon typed as text are parsed, never read as anything else.
    for (const auto& [numery, dni] : {std::pair{"1, 2; DELETE FROM tblDokTrans", ""}, std::pair{"", "7 OR true"}}) {
        TKryteriaListy bad = k;
        bad.numery = QString::fromLatin1(numery);
        bad.dni = QString::fromLatin1(dni);
        refused([&] { ListaDokTrans(db(), bad); }, QStringLiteral("22023"));
    }
    const DbRows candidates = ListaDokTrans(db(), k);
    ASSERT_EQ(candidates.size(), 2);
    EXPECT_FALSE(ZaznaczDokTrans(db(), k.uid, other, true, QStringLiteral("5"))) << "not in the list";
    EXPECT_TRUE(ZaznaczDokTrans(db(), k.uid, wz1, true, QStringLiteral("5")));
    EXPECT_FALSE(ZaznaczDokTrans(db(), k.uid, wz2, true, QStringLiteral("6"))) << "another client refused";
    EXPECT_TRUE(ZaznaczDokTrans(db(), k.uid, wz2, true, QStringLiteral("5")));

    saveHeader(k.uid, QStringLiteral("FaVat"), 5, day(3, 12));
    EXPECT_EQ(number(k.uid), 1);
    EXPECT_EQ(bound(db(), wz1), k.uid);
    EXPECT_EQ(bound(db(), wz2), k.uid);
    EXPECT_EQ(bound(db(), other), QString());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblListaDokTrans WHERE UID_DokSprzedazy = ?"), {k.uid})
                  .toInt(),
              0);
    // 23%: 30.00 + 17.99 (19.99 less 10% = 17.991 → 17.99) = 47.99, VAT 11.04; 8%: 11.10, VAT 0.89.
    EXPECT_EQ(totals(k.uid),
              (QStringList{QStringLiteral("23:47.99/11.04/59.03"), QStringLiteral("8:11.10/0.89/11.99")}));
    EXPECT_EQ(DokSprzedazySuma(db(), k.uid).first().str(QStringLiteral("WagaTowaru")), QStringLiteral("3.000"));
    EXPECT_EQ(ListaDokTransView(db(), k.uid).size(), 2);
    const auto sum = DokSprzPodsumowanie(db(), k.uid);
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->brutto.toFixed(2), QStringLiteral("71.02"));

    // The status columns follow the lines.
    const DbRow h = db().exec(ListaDokSprzedazy(false, 1, QStringLiteral("FaVat"), year(), k.uid).sql, {k.uid}).first();
    EXPECT_EQ(h.str(QStringLiteral("FaZatw")), QStringLiteral("nie"));
    EXPECT_EQ(h.str(QStringLiteral("FaZaf")), QStringLiteral("nie"));
    EXPECT_EQ(h.str(QStringLiteral("DokKor")), QString());
}

// Totals per rate, by the kind's method: the VAT of a rate is reckoned from the rate's sum, never summed from the
// lines. Each case has a line set where rounding per line would give another grosz.
TEST_F(SalesTest, TotalsPerRateAreExactToTheGrosz) {
    struct Line {
        const char* indeks;
        const char* ilosc;
        const char* netto;
        const char* brutto;
        const char* vat;
    };
    struct Case {
        const char* name;
        const char* typ;
        std::vector<Line> lines;
        QStringList expected;
        const char* lineVatSum; // the sum of the lines' own VAT, which the document does not use
    } cases[] = {
        {"23% net, three lines of 0.33",
         "FaVat",
         {{"V23", "1", "0.33", "0.41", "23"}, {"V23", "1", "0.33", "0.41", "23"}, {"V23", "1", "0.33", "0.41", "23"}},
         {QStringLiteral("23:0.99/0.23/1.22")},
         "0.24"},
        {"8% gross receipt, two lines of 0.10",
         "Paragon",
         {{"V8", "1", "0.09", "0.10", "8"}, {"V8", "1", "0.09", "0.10", "8"}},
         {QStringLiteral("8:0.19/0.01/0.20")},
         "0.02"},
        {"five rates on one invoice",
         "FaVat",
         {{"V23", "7", "1.15", "1.41", "23"},
          {"V8", "3", "2.35", "2.54", "8"},
          {"V5", "9", "0.95", "1.00", "5"},
          {"V0", "2", "3.00", "3.00", "0"},
          {"VZW", "1", "10.00", "10.00", "zw"}},
         {QStringLiteral("23:8.05/1.85/9.90"), QStringLiteral("8:7.05/0.56/7.61"), QStringLiteral("5:8.55/0.43/8.98"),
          QStringLiteral("0:6.00/0.00/6.00"), QStringLiteral("zw:10.00/0.00/10.00")},
         "2.84"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString wz = issue(5, day(4, 1));
        for (const Line& l : c.lines)
            saleLine(wz, QString::fromLatin1(l.indeks), QString::fromLatin1(l.ilosc), QString::fromLatin1(l.netto),
                     QString::fromLatin1(l.brutto), QString::fromLatin1(l.vat));
        const QString uid = QStringLiteral("{SUMA-%1}").arg(++n);
        choose(uid, QString::fromLatin1(c.typ), 5, {wz});
        saveHeader(uid, QString::fromLatin1(c.typ), 5, day(4, 2));
        EXPECT_EQ(totals(uid), c.expected);
        Currency lineVat;
        for (const DbRow& r : DokSprzedazySzcz(db(), uid))
            lineVat += *r.money(QStringLiteral("WartoscVAT"));
        EXPECT_EQ(lineVat.toFixed(2), QString::fromLatin1(c.lineVatSum));

        // The stock document's own summary and the quick sale's document list show what the invoice states.
        const auto fa = DokSprzPodsumowanie(db(), uid);
        const auto dok = StockDb::Podsumowanie(db(), wz);
        ASSERT_TRUE(fa && dok);
        EXPECT_EQ(dok->netto.toFixed(2), fa->netto.toFixed(2));
        EXPECT_EQ(dok->vat.toFixed(2), fa->vat.toFixed(2));
        EXPECT_EQ(dok->brutto.toFixed(2), fa->brutto.toFixed(2));
        const QVariant lista =
            db().scalar(QStringLiteral("SELECT l.Suma FROM tblDokTrans t, tblOkresySpraw o, "
                                       "sp_SzFa_ListaDokSprzedazy(t.Nr_Mag, t.KodDok, ?, t.IDOdbiorcy, o.Symbol, -1) l "
                                       "WHERE t.UID = ? AND t.Data_wystawienia::date BETWEEN o.DataOd AND o.DataDo "
                                       "AND l.UID_DokTrans = t.UID::varchar"),
                        {QString::fromLatin1(c.typ), wz});
        ASSERT_FALSE(lista.isNull());
        EXPECT_EQ(Currency::parse(lista.toString()).toFixed(2), fa->brutto.toFixed(2));
    }
}

// Numbers: per warehouse, kind and period; prefix and suffix from the warehouse's masks; a typed number stepped over;
// a failed save gives its number back and binds nothing.
TEST_F(SalesTest, NumberingSeriesMasksAndFailedSaves) {
    db().exec(QStringLiteral("UPDATE tslMagazyn SET Prefix = '<DOK>/<MAG2>/', Suffix = '/<R4>' WHERE Nr_Mag = 1"));
    const auto ps = PodpowiedzPrefixSuffix(db(), 1, QDate::fromString(day(5, 1), Qt::ISODate), QStringLiteral("FaVat"));
    EXPECT_EQ(ps.prefix, QStringLiteral("FaVat/01/"));
    EXPECT_EQ(ps.suffix, QStringLiteral("/") + year());

    saveHeader(QStringLiteral("{N1}"), QStringLiteral("FaVat"), 5, day(5, 1));
    saveHeader(QStringLiteral("{N2}"), QStringLiteral("Paragon"), 5, day(5, 1));
    saveHeader(QStringLiteral("{N3}"), QStringLiteral("FaVat"), 5, day(5, 2));
    EXPECT_EQ(number(QStringLiteral("{N1}")), 1);
    EXPECT_EQ(number(QStringLiteral("{N2}")), 1) << "each kind has its own series";
    EXPECT_EQ(number(QStringLiteral("{N3}")), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Prefix || NrDokumentu || Suffix FROM tblDokSprzedazy WHERE UID = "
                                         "'{N3}'"))
                  .toString(),
              QStringLiteral("FaVat/01/2/") + year());
    EXPECT_EQ(NowyNumerDokumentu(db(), year(), 1, QStringLiteral("FaVat")), 3);

    // A typed number is kept and stepped over; the same number again is refused.
    db().exec(
        QStringLiteral("INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, NrDokumentu, DataWystawienia, DataSprzedazy, "
                       "IDOdbiorcy, SposobZaplaty, TerminZaplaty) VALUES ('{R}', 1, 'FaVat', 40, ?, ?, 5, 'x', ?)"),
        {day(5, 3), day(5, 3), day(5, 3)});
    refused([&] { db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET NrDokumentu = 40 WHERE UID = '{N1}'")); },
            QStringLiteral("KV009"));

    // A save that fails (its stock document was bound meanwhile) uses no number and binds nothing.
    const QString wz = issue(5, day(5, 4));
    saleLine(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1.23"),
             QStringLiteral("23"));
    choose(QStringLiteral("{F1}"), QStringLiteral("FaVat"), 5, {wz});
    choose(QStringLiteral("{F2}"), QStringLiteral("FaVat"), 5, {wz});
    // Each document being written has a list of its own: filling the second did not drop or unmark the first's.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(UID_DokSprzedazy || ':' || Selected, ',' ORDER BY "
                                         "UID_DokSprzedazy) FROM tblListaDokTrans WHERE UID_DokTrans = ?"),
                          {wz})
                  .toString(),
              QStringLiteral("{F1}:true,{F2}:true"));
    saveHeader(QStringLiteral("{F1}"), QStringLiteral("FaVat"), 5, day(5, 4));
    EXPECT_EQ(number(QStringLiteral("{F1}")), 41);
    refused([&] { saveHeader(QStringLiteral("{F2}"), QStringLiteral("FaVat"), 5, day(5, 4)); },
            QStringLiteral("KV020"));
    EXPECT_EQ(bound(db(), wz), QStringLiteral("{F1}"));
    saveHeader(QStringLiteral("{F3}"), QStringLiteral("FaVat"), 5, day(5, 5));
    EXPECT_EQ(number(QStringLiteral("{F3}")), 42) << "the failed save left no gap";
}

// A receipt becomes an invoice to the receipt in place: it leaves the receipt series (its number is not given again)
// and takes the next number of the "FaDoPar" series.
TEST_F(SalesTest, ReceiptConvertedToInvoiceForTheReceipt) {
    saveHeader(QStringLiteral("{P1}"), QStringLiteral("Paragon"), 5, day(6, 1));
    saveHeader(QStringLiteral("{P2}"), QStringLiteral("Paragon"), 5, day(6, 1));
    EXPECT_EQ(NowyNumerDokumentu(db(), year(), 1, QStringLiteral("FaDoPar")), 1);
    db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET ZmienNaTyp = 'FaDoPar', Typ = 'FaDoPar', NrDokumentu = 1 "
                             "WHERE UID = '{P2}'"));
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT Typ || NrDokumentu FROM tblDokSprzedazy WHERE UID = '{P2}'")).toString(),
        QStringLiteral("FaDoPar1"));
    saveHeader(QStringLiteral("{P3}"), QStringLiteral("Paragon"), 5, day(6, 2));
    EXPECT_EQ(number(QStringLiteral("{P3}")), 3) << "the converted receipt's number is not given again";
    // Saving the converted document again keeps its number.
    db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET Opis = 'x', ZmienNaTyp = 'FaDoPar' WHERE UID = '{P2}'"));
    EXPECT_EQ(number(QStringLiteral("{P2}")), 1);
}

// A correction of quantity and of price from a correcting stock document: "było" lines count negative, the totals are
// the differences; the correction kind must fit the corrected kind.
TEST_F(SalesTest, CorrectionOfQuantityAndPrice) {
    const QString fv = issue(5, day(6, 20));
    const QString l1 = saleLine(fv, QStringLiteral("V23"), QStringLiteral("10"), QStringLiteral("5.00"),
                                QStringLiteral("6.15"), QStringLiteral("23"));
    const QString l2 = saleLine(fv, QStringLiteral("V8"), QStringLiteral("4"), QStringLiteral("2.50"),
                                QStringLiteral("2.70"), QStringLiteral("8"));
    const QString kor = issue(5, day(7, 1));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET DokSprz_Typ = 'FaVat', DokSprz_NrDok = '1' WHERE UID = ?"), {kor});
    const QString z = QStringLiteral("0");
    {
        DbTransaction tx(db());
        // Quantity: było 10, winno być 8.
        saleLine(kor, QStringLiteral("V23"), QStringLiteral("10"), QStringLiteral("5.00"), QStringLiteral("6.15"),
                 QStringLiteral("23"), -1, z, l1);
        saleLine(kor, QStringLiteral("V23"), QStringLiteral("8"), QStringLiteral("5.00"), QStringLiteral("6.15"),
                 QStringLiteral("23"), 1, z, l1);
        // Price: było 2.50, winno być 2.25.
        saleLine(kor, QStringLiteral("V8"), QStringLiteral("4"), QStringLiteral("2.50"), QStringLiteral("2.70"),
                 QStringLiteral("8"), -1, z, l2);
        saleLine(kor, QStringLiteral("V8"), QStringLiteral("4"), QStringLiteral("2.25"), QStringLiteral("2.43"),
                 QStringLiteral("8"), 1, z, l2);
        tx.commit();
    }

    TAutoDokSprz a;
    a.nrMag = 1;
    a.uidDokTrans = kor;
    a.sposobZaplaty = QStringLiteral("przelew");
    a.terminDni = 14;
    a.dataWystawienia = QDate::fromString(day(7, 2), Qt::ISODate);
    a.przyczynaKorekty = QStringLiteral("Zwrot i rabat");
    a.typ = QStringLiteral("KorPar");
    refused([&] { AutoCreateDokSprz(db(), a); }, QStringLiteral("KV021")); // KorPar does not correct FaVat
    a.typ = QStringLiteral("FaKor");
    const QString uid = AutoCreateDokSprz(db(), a);
    EXPECT_EQ(bound(db(), kor), uid);
    EXPECT_EQ(number(uid), 1);
    QStringList marks;
    for (const DbRow& r : DokSprzedazySzcz(db(), uid))
        marks << ZnakZmiany(int(r.integer(QStringLiteral("WskaznikZmiany"))));
    EXPECT_EQ(marks, (QStringList{"B", "W", "B", "W"}));
    // 23%: 40.00 - 50.00 = -10.00, VAT -2.30; 8%: 9.00 - 10.00 = -1.00, VAT -0.08.
    EXPECT_EQ(totals(uid),
              (QStringList{QStringLiteral("23:-10.00/-2.30/-12.30"), QStringLiteral("8:-1.00/-0.08/-1.08")}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TerminZaplaty::date - DataWystawienia::date FROM tblDokSprzedazy "
                                         "WHERE UID = ?"),
                          {uid})
                  .toInt(),
              14);

    // A correction naming a receipt takes "KorPar", never "FaKor".
    const QString korPar = issue(5, day(7, 3));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET DokSprz_Typ = 'Paragon', DokSprz_NrDok = '3' WHERE UID = ?"),
              {korPar});
    a.uidDokTrans = korPar;
    a.typ = QStringLiteral("FaKor");
    refused([&] { AutoCreateDokSprz(db(), a); }, QStringLiteral("KV021"));
    a.typ = QStringLiteral("KorPar");
    EXPECT_FALSE(AutoCreateDokSprz(db(), a).isEmpty());
    // The corrected document shows the correction mark.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET DokSprz_UID = ? WHERE UID = ?"), {uid, korPar});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Fn_FakturaKorygowana(?)"), {uid}).toString(), QStringLiteral("K"));
}

// A sales document from a stock document: refused for a non-sale code, a bound document and a kind that does not fit.
TEST_F(SalesTest, SalesDocumentFromStockDocument) {
    const QString wz = issue(5, day(8, 1));
    saleLine(wz, QStringLiteral("V23"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    TAutoDokSprz a;
    a.nrMag = 1;
    a.uidDokTrans = wz;
    a.typ = QStringLiteral("FaVat");
    a.sposobZaplaty = QStringLiteral("przelew");
    a.terminDni = 7;
    a.faktureOdebral = QStringLiteral("Jan O'Brien"); // an apostrophe travels as it is
    const QString uid = AutoCreateDokSprz(db(), a);
    ASSERT_FALSE(uid.isEmpty());
    EXPECT_EQ(DokSprzedazyDokumentu(db(), wz), uid);
    const auto dane = DaneDokSprz(db(), uid);
    ASSERT_TRUE(dane);
    EXPECT_EQ(dane->typ, QStringLiteral("FaVat"));
    EXPECT_EQ(dane->nrDok, 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT FaktureOdebral FROM tblDokSprzedazy WHERE UID = ?"), {uid}).toString(),
              QStringLiteral("Jan O'Brien"));
    EXPECT_EQ(totals(uid), QStringList{QStringLiteral("23:20.00/4.60/24.60")});
    refused([&] { AutoCreateDokSprz(db(), a); }, QStringLiteral("KV020"));

    const QString rw = doc(1, 213, day(8, 2)); // an issue that is no sale
    a.uidDokTrans = rw;
    refused([&] { AutoCreateDokSprz(db(), a); }, QStringLiteral("KV021"));
    db().exec(QStringLiteral("UPDATE tslKodyDok SET Detal = true WHERE Nr_Mag = 1 AND KodDok = 201"));
    a.uidDokTrans = issue(5, day(8, 3));
    refused([&] { AutoCreateDokSprz(db(), a); }, QStringLiteral("KV021")); // a retail code gives no FaVat
    a.typ = QStringLiteral("Paragon");
    EXPECT_FALSE(AutoCreateDokSprz(db(), a).isEmpty());
}

// Repricing by the item's own code changes the lines of that item only; the discount goes to every line with "all".
TEST_F(SalesTest, RepricingLines) {
    const QString wz = issue(5, day(9, 1));
    saleLine(wz, QStringLiteral("V23"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    saleLine(wz, QStringLiteral("V8"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("5.40"),
             QStringLiteral("8"));
    choose(QStringLiteral("{RP}"), QStringLiteral("FaVat"), 5, {wz});
    saveHeader(QStringLiteral("{RP}"), QStringLiteral("FaVat"), 5, day(9, 1));
    TZmianaPozycji z;
    z.uid = QStringLiteral("{RP}");
    z.wk = 1;
    z.indeks = QStringLiteral("V23");
    z.oldCN = Currency::parse(QStringLiteral("10"));
    z.oldU = Currency();
    z.oldV = QStringLiteral("23");
    z.newCN = Currency::parse(QStringLiteral("12.5"));
    z.newV = QStringLiteral("8");
    EXPECT_EQ(ZmienPozycje(db(), z), 1);
    EXPECT_EQ(totals(QStringLiteral("{RP}")), QStringList{QStringLiteral("8:30.00/2.40/32.40")});
    TZmianaPozycji all;
    all.uid = QStringLiteral("{RP}");
    all.newU = Currency::parse(QStringLiteral("10"));
    all.allItems = true;
    EXPECT_EQ(ZmienPozycje(db(), all), 2);
    EXPECT_EQ(totals(QStringLiteral("{RP}")), QStringList{QStringLiteral("8:27.00/2.16/29.16")});
    all.newU = Currency::parse(QStringLiteral("1000000.01"));
    refused([&] { ZmienPozycje(db(), all); }, QStringLiteral("22003"));
}

// Status toggles run with their log row in one transaction; a read-only login is refused and nothing is logged.
TEST_F(SalesTest, StatusTogglesAreTracedAndRefusedForReadOnly) {
    const QString wz = issue(5, day(10, 1));
    saleLine(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1.23"),
             QStringLiteral("23"));
    choose(QStringLiteral("{ST}"), QStringLiteral("FaVat"), 5, {wz});
    saveHeader(QStringLiteral("{ST}"), QStringLiteral("FaVat"), 5, day(10, 1));
    for (const QChar s : {QChar('Z'), QChar('P'), QChar('D')}) {
        const TZmianaStatusu z = ZmianaStatusu(QStringLiteral("{ST}"), s, true);
        ExecuteTracedChange(
            db(), {QStringLiteral("tblDokSprzedazy"), QStringLiteral("powód"), QStringLiteral("opis"), z.sql, z.args});
    }
    const DbRow h = db().exec(ListaDokSprzedazy(false, 1, QStringLiteral("FaVat"), year(), QStringLiteral("{ST}")).sql,
                              {QStringLiteral("{ST}")})
                        .first();
    EXPECT_TRUE(StatusUstawiony(h.str(QStringLiteral("FaZatw"))));
    EXPECT_TRUE(StatusUstawiony(h.str(QStringLiteral("FaZaf"))));
    EXPECT_TRUE(h.boolean(QStringLiteral("Drukowano")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM toolTraceChanges")).toInt(), 3);
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("V23")), QStringLiteral("99999")) << "approval moves no stock";

    QString role;
    auto reader = login(&role);
    db().exec(
        QStringLiteral("INSERT INTO toolSysMenuUz (IDMod, Login, Name, Typ) VALUES (1, ?, 'miTB_DokSprzedazy', 2) "
                       "ON CONFLICT (IDMod, Login, Name) DO UPDATE SET Typ = 2"),
        {role});
    const TZmianaStatusu z = ZmianaStatusu(QStringLiteral("{ST}"), QChar('Z'), false);
    const QString msg = refused(
        [&] {
            ExecuteTracedChange(*reader, {QStringLiteral("tblDokSprzedazy"), QStringLiteral("powód"),
                                          QStringLiteral("opis"), z.sql, z.args});
        },
        QStringLiteral("42501"));
    EXPECT_TRUE(msg.contains(QStringLiteral("tylko do odczytu")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM toolTraceChanges")).toInt(), 3);
    EXPECT_TRUE(StatusUstawiony(db().scalar(QStringLiteral("SELECT Fn_FakturaZatwierdzonaStr('{ST}')")).toString()));
}

// Notes get consecutive numbers per year; the corrected document is described through its client's payer.
TEST_F(SalesTest, CorrectingNotes) {
    db().exec(
        QStringLiteral("INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, Prefix, NrDokumentu, Suffix, DataWystawienia, "
                       "DataSprzedazy, IDOdbiorcy, SposobZaplaty, TerminZaplaty) VALUES ('{NT}', 1, 'FaVat', 'A', "
                       "0, 'B', ?, ?, 7, 'przelew', ?)"),
        {day(11, 2), day(11, 2), day(11, 16)});
    const auto d = DokumentDoNoty(db(), QStringLiteral("{NT}"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->nazwaFirmy, QStringLiteral("Hurt Płatnik"));
    EXPECT_EQ(d->nrFa, QStringLiteral("FaVatA1B"));
    EXPECT_EQ(d->platnosc, QStringLiteral("przelew 16-11-%1tj. (14 dni)").arg(year()));
    const int id1 = DodajNote(db(), QDate::currentDate(), 7, QStringLiteral("{NT}"), QStringLiteral("Zła nazwa"),
                              QStringLiteral("Dobra nazwa"));
    const int id2 =
        DodajNote(db(), QDate::currentDate(), 7, QStringLiteral("{NT}"), QStringLiteral("a'b"), QStringLiteral("c"));
    EXPECT_NE(id1, id2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(NrKolejny, ',' ORDER BY ID) FROM tblNoty")).toString(),
              QStringLiteral("1/%1,2/%1").arg(year()));
    refused(
        [&] {
            DodajNote(db(), QDate::currentDate(), 999, QStringLiteral("{NT}"), QStringLiteral("a"),
                      QStringLiteral("b"));
        },
        QStringLiteral("KV008"));
}
