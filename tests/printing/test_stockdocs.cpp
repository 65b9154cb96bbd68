/*
 * Prints warehouse documents through their report forms against a test database and checks the
 * wording, columns, sums, VAT and page breaks of the result. A test stores a document and its
 * lines with SQL or the base fixture's helpers, looks up the document's number, builds the form's
 * parameters and calls print(). The check then reads either the text print() returns or the
 * laid-out pages kept in m_prepared, with warnings collected in m_messages. A print has to come
 * before laidOut() or keep(), since both work on what it leaves behind. The last test stands
 * apart: it needs no document and checks that the form classes are registered by name.
 */
#include "DocPrintFixture.h"
#include "RU_DokMag.h"
#include "RU_Faktura.h"
#include "RU_PR_Dokument.h"

#include <QFile>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace kalvero;
using kalvero::test::DocPrintTest;
using kalvero::test::Squeeze;

namespace {

// Adds to the printing fixture what these tests share: a default parameter map, the number of a
// stored document, the laid-out text in one string and a sample issue whose sums are easy to work
// out by hand.
class StockDocTest : public DocPrintTest {
protected:
    // Builds the parameters in the form the reports take them, as text. The document code goes in
    // under both KodDokR and KodDokP, so one helper serves the forms for issues and those for
    // receipts. The warehouse is 1 unless the caller replaces it.
    QVariantMap params(int kod, int nr, const QVariantMap& more = {}) {
        QVariantMap p{{QStringLiteral("NrMag"), QStringLiteral("1")},
                      {QStringLiteral("KodDokR"), QString::number(kod)},
                      {QStringLiteral("KodDokP"), QString::number(kod)},
                      {QStringLiteral("NrDok"), QString::number(nr)},
                      {QStringLiteral("DokSprz1_RodzWydruku"), QStringLiteral("1")}};
        // Entries of more are written last, so they win over a default with the same key: passing
        // DokSprz1_RodzWydruku as "0" replaces the "1" set above.
        for (auto it = more.begin(); it != more.end(); ++it)
            p[it.key()] = it.value();
        return p;
    }
    // The forms find a document by its number, while the helpers that create one hand back its
    // UID; this bridges the two. A value that does not convert becomes 0, and the print would then
    // ask for document 0.
    int number(const QString& uid) {
        return db().scalar(QStringLiteral("SELECT Nr_dokum FROM tblDokTrans WHERE UID = ?"), {uid}).toInt();
    }
    // The pages as laid out, line by line, blanks collapsed.
    QString laidOut() const { return Squeeze(m_prepared.join(QLatin1Char('\n'))); }
    // Copies the PDF out of the test's temporary directory when KALVERO_KEEP_PDF names a
    // directory, for looking at by eye; without the variable it does nothing. Call it right after
    // printing the form, because the source file is named after the form class alone. QFile::copy
    // does not overwrite, so a file of that name from an earlier run stays as it was.
    void keep(const QString& formClass, const QString& name) {
        const QString dir = QProcessEnvironment::systemEnvironment().value(QStringLiteral("KALVERO_KEEP_PDF"));
        if (!dir.isEmpty())
            QFile::copy(m_dir.filePath(formClass + QStringLiteral(".pdf")), dir + QLatin1Char('/') + name);
    }

    // An issue of item K taken from three deliveries of different prices, and one line of B.
    QString threeDeliveries() {
        // Three receipts of 5 at 10, 11 and 12 give the issue three different purchase costs for
        // one item, which the purchase-price printout must keep apart.
        QStringList deliveries;
        for (const char* price : {"10", "11", "12"})
            deliveries << receipt(1, QStringLiteral("2024-02-01"), QStringLiteral("5"), QString::fromLatin1(price),
                                  QStringLiteral("K"));
        const QString wz = doc(1, 201, QStringLiteral("2024-03-05"));
        db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 7 WHERE UID = ?"), {wz});
        // Each K line names the delivery it draws from. All three sell 1.5 at 40 net with 8 % VAT,
        // so at sale prices they look alike: 60.00 net and 64.80 gross each, 180.00 and 194.40
        // together. At cost they differ: 15.00, 16.50 and 18.00.
        for (const QString& d : deliveries)
            saleLine(wz, QStringLiteral("K"), QStringLiteral("1.5"), QStringLiteral("40"), QStringLiteral("8"),
                     QStringLiteral("0"), 1, d);
        // The price is picked to leave a rounding difference: 3.50 net is 4.305 gross, printed as
        // 4.31, and 2 x 4.31 = 8.62, while 7.00 net plus 1.61 VAT is 8.61.
        const QString b =
            saleLine(wz, QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("3.5"), QStringLiteral("23"));
        // The colour symbol is set on the B line alone, so "CZ" in the printout can be traced to
        // that line's extra details.
        db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET Kolor = 'CZ' WHERE UID = ?"), {b});
        return wz;
    }
};

} // namespace

TEST_F(StockDocTest, AnIssueWithItemSubtotalsBarcodesAndPurchasePrices) {
    const QString wz = threeDeliveries();
    // The number is looked up once and reused, since the same issue is printed three times below
    // with different parameters.
    const int nr = number(wz);
    const QString pdf = Squeeze(print(QStringLiteral("TR_DokSprzedazy_1"),
                                      params(201, nr,
                                             {{QStringLiteral("DokSprz1_DodatkoweSzcz"), QStringLiteral("Tak")},
                                              {QStringLiteral("DokSprz1_RodzKoduKresk"), QStringLiteral("1")},
                                              {QStringLiteral("NapisOrg"), QStringLiteral("Tak")}})));
    // Taken before any further print, so that t describes the pages of this variant while the
    // later ones are made.
    const QString t = laidOut();
    EXPECT_TRUE(pdf.contains(QStringLiteral("(7) Sklep Pod Świerkiem")));
    keep(QStringLiteral("TR_DokSprzedazy_1"), QStringLiteral("wz.pdf"));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    for (const char* s : {"Hurtownia Łąka",
                          "Magazyn nr: 0001. Magazyn 1",
                          "90-001 Łódź, ul. Polna 5",
                          "Oryginał / Kopia",
                          "Sprzedaż",
                          "WZ (201) nr:",
                          "z dnia: 05-03-2024",
                          "ODBIORCA:",
                          "(7) Sklep Pod Świerkiem",
                          "Ul. Leśna 3",
                          "30-002 Kraków",
                          "NIP: 677-00-11-222",
                          "Wydruk wg cen na dokumecie",
                          "Lp WK Indeks/PKWiU Nazwa Ilość JM Cena net. Wartość net. VAT Cena br. Wartość br.",
                          "Sym. koloru: Data wazn. Nr zlecenia Nr zezw. SANEPID Kod kreskowy Lokalizacja",
                          "1 1 B Towar B 2 szt 3,50 7,00 23 4,31 8,61",
                          "1,500 kg 40,00 60,00 8 43,20 64,80",
                          "CZ",
                          "R-M: 4,500 ZŁ 180,00 ZŁ 194,40",
                          "RAZEM: 6,500 ZŁ 187,00 ZŁ 203,01",
                          "ODCHYLENIE: ZŁ -0,01",
                          "RAZEM w stawkach VAT:",
                          "% Wartość netto VAT Wartość brutto",
                          "23 7,00 1,61 8,61",
                          "8 180,00 14,40 194,40",
                          "Wystawił",
                          "Wydał",
                          "Odebrał",
                          "Zatwierdził"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    // K's three lines share one subtotal of 4.500, 180.00 and 194.40; a second "R-M:" would mean
    // that a single line had been given one too.
    EXPECT_EQ(t.count(QStringLiteral("R-M:")), 1) << "B on one line has no subtotal";
    // The item's barcode is drawn by the engine with its digits under the bars, once per line of K.
    EXPECT_EQ(t.count(QStringLiteral("5901234123457")), 3);
    // The same count is taken from the text print() returned, so the digits must reach that output
    // as well as the prepared pages.
    EXPECT_EQ(pdf.count(QStringLiteral("5901234123457")), 3);
    EXPECT_TRUE(t.contains(QStringLiteral("10.83.11"))) << "the PKWiU under the index";

    // By name: no subtotals. Without the extra details: no details and no detail headings.
    const QString byName = Squeeze(print(QStringLiteral("TR_DokSprzedazy_1"),
                                         params(201, nr,
                                                {{QStringLiteral("DokSprz1_SposobSort"), QStringLiteral("1")},
                                                 {QStringLiteral("DokSprz1_RodzKoduKresk"), QStringLiteral("2")}})));
    EXPECT_FALSE(byName.contains(QStringLiteral("R-M:")));
    EXPECT_FALSE(byName.contains(QStringLiteral("Kod kreskowy")));
    EXPECT_FALSE(byName.contains(QStringLiteral("5901234123457")));
    // NapisOrg is left out of this parameter map, and the original/copy mark goes with it.
    EXPECT_FALSE(byName.contains(QStringLiteral("Oryginał")));
    // Sorting by name turns the default order round: there B came before K, here K's name, Kawa
    // ziarnista, comes before Towar B.
    EXPECT_LT(byName.indexOf(QStringLiteral("Kawa ziarnista")), byName.indexOf(QStringLiteral("Towar B")));

    // Purchase prices: the cost of the deliveries the lines took, at 10, 11 and 12.
    const QString book =
        Squeeze(print(QStringLiteral("TR_DokSprzedazy_1"),
                      params(201, nr, {{QStringLiteral("DokSprz1_RodzWydruku"), QStringLiteral("0")}})));
    // The heading must name the price basis, as the same form printed "Wydruk wg cen na dokumecie"
    // for the sale prices above.
    EXPECT_TRUE(book.contains(QStringLiteral("Wydruk wg cen zakupu")));
    EXPECT_TRUE(book.contains(QStringLiteral("1,500 kg 10,00 15,00 8 10,80 16,20")));
    EXPECT_TRUE(book.contains(QStringLiteral("1,500 kg 12,00 18,00 8 12,96 19,44")));
    // The subtotal at cost: 1.5 x (10 + 11 + 12) = 49.50 net. Gross is the sum of the lines, 16.20
    // + 17.82 + 19.44 = 53.46. The sale price of 40 must not enter into it.
    EXPECT_TRUE(book.contains(QStringLiteral("R-M: 4,500 49,50 53,46"))) << book.toStdString();
    // A warehouse at standard prices names them so.
    const QString ew = doc(4, 201, QStringLiteral("2024-03-05"));
    saleLine(ew, QStringLiteral("USL"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("23"));
    // params() fills in warehouse 1, so the map has to be pointed at warehouse 4 afterwards; the
    // document number alone would be looked for in the wrong warehouse.
    QVariantMap p4 = params(201, number(ew), {{QStringLiteral("DokSprz1_RodzWydruku"), QStringLiteral("0")}});
    p4[QStringLiteral("NrMag")] = QStringLiteral("4");
    print(QStringLiteral("TR_DokSprzedazy_1"), p4);
    EXPECT_TRUE(laidOut().contains(QStringLiteral("Wydruk wg cen ewidencyjnych")));
}

// The issue of a receipt states the receipt's values: each rate's VAT taken out of its gross sum, the lines' net
// values out of their gross ones, and no deviation. 7 A at 2.44 net, 3.00 gross (23 %) is 21.00 gross, of which 3.93
// VAT, 17.07 net (from net it would be 17.08 and 21.01, 0.01 off); 3 K at 4.63 net, 5.00 gross (8 %) is 15.00, 1.11
// VAT, 13.89 net. The same issue bound to a VAT invoice is reckoned from net, with its deviation.
TEST_F(StockDocTest, AReceiptsIssueStatesTheReceiptsVatOutOfItsGross) {
    // The receipt comes first because the issue is created bound to it, and that binding decides
    // how the issue's values are reckoned.
    const QString par = sale(QStringLiteral("Paragon"), 31);
    const QString wz = boundIssue(par);
    saleLine(wz, QStringLiteral("A"), QStringLiteral("7"), QStringLiteral("2.44"), QStringLiteral("23"));
    saleLine(wz, QStringLiteral("K"), QStringLiteral("3"), QStringLiteral("4.63"), QStringLiteral("8"));
    // Runs a query about this issue and returns one string per row. The query must have a single
    // placeholder, which receives the issue's UID, and must name its result column r.
    const auto rows = [this, &wz](const QString& sql) {
        QStringList out;
        for (const DbRow& r : db().exec(sql, {wz}))
            out << r.str(QStringLiteral("r"));
        return out;
    };
    // ORDER BY 1 sorts the joined text, not the rate as a number, which is why "23 ..." comes
    // before "8 ..." in the expected lists.
    const QString vat = QStringLiteral("SELECT trim(VAT) || ' ' || SumaTowaruNetto || ' ' || SumaTowaruBrutto AS r "
                                       "FROM vDokumentSprzedazy_VAT WHERE UID_MainTab = ? ORDER BY 1");
    // The function behind the second query also gives the VAT amount, so its rows have four
    // figures where the view's have three.
    const QString templ = QStringLiteral("SELECT trim(VAT) || ' ' || WartoscNetto || ' ' || KwotaVAT || ' ' || "
                                         "WartoscBrutto AS r FROM sp_DokMag_vat(?, false, false) ORDER BY 1");
    // The view and the function must agree: 21.00 gross holds 21.00 x 23 / 123 = 3.93 VAT, leaving
    // 17.07 net; 15.00 holds 15.00 x 8 / 108 = 1.11, leaving 13.89.
    EXPECT_EQ(rows(vat), QStringList({"23 17.07 21.00", "8 13.89 15.00"}));
    EXPECT_EQ(rows(templ), QStringList({"23 17.07 3.93 21.00", "8 13.89 1.11 15.00"}));
    // The receipt's own totals are the same.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(trim(VAT) || ' ' || WartoscNetto || ' ' || WartoscVAT || "
                                         "' ' || WartoscBrutto, ', ' ORDER BY 1) FROM sp_DokSprzedazySuma(?)"),
                          {par})
                  .toString(),
              QStringLiteral("23 17.07 3.93 21.00, 8 13.89 1.11 15.00"));
    print(QStringLiteral("TR_DokSprzedazy_1"), params(201, number(wz)));
    QString t = laidOut();
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    // The printed total is the sum of the two rates, 17.07 + 13.89 = 30.96 net and 21.00 + 15.00 =
    // 36.00 gross. Line A shows 17.07 too, not the 17.08 that 7 x 2.44 would give.
    for (const char* s :
         {"Towar A 7 szt 2,44 17,07 23 3,00 21,00", "ZŁ 30,96 ZŁ 36,00", "23 17,07 3,93 21,00", "8 13,89 1,11 15,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("ODCHYLENIE"))) << t.toStdString();

    // Bound to a net-priced invoice instead: from net, and the deviation of the gross prices.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = ? WHERE UID = ?"),
              {sale(QStringLiteral("FaVat"), 32), wz});
    // The lines have not been touched; the change of bound document alone moves the 23 % row. 7 x
    // 2.44 = 17.08 net, and 17.08 x 1.23 = 21.0084 gives 21.01 gross. The 8 % row comes out the
    // same either way.
    EXPECT_EQ(rows(vat), QStringList({"23 17.08 21.01", "8 13.89 15.00"}));
    EXPECT_EQ(rows(templ), QStringList({"23 17.08 3.93 21.01", "8 13.89 1.11 15.00"}));
    print(QStringLiteral("TR_DokSprzedazy_1"), params(201, number(wz)));
    t = laidOut();
    EXPECT_TRUE(t.contains(QStringLiteral("ZŁ 30,97 ZŁ 36,01"))) << t.toStdString();
    // The deviation is the document's gross less quantity times rounded gross price: 36.01 - (7 x
    // 3.00 + 3 x 5.00) = 0.01.
    EXPECT_TRUE(t.contains(QStringLiteral("ODCHYLENIE: ZŁ 0,01"))) << t.toStdString();
}

// One table drives the forms through the same steps. Each case lists text its form must show and
// text that belongs to other forms, so a form that picked up another's party or columns fails on
// the second list.
TEST_F(StockDocTest, EveryMemberPrintsItsPartiesAndColumns) {
    // The client code is given for item A alone. The quantity form then has one line with the
    // client's symbols and one, item B, where it must print a dash and our own name.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslOdbWew (IDOdbWew, Nazwa) VALUES (4, 'Dział produkcji');
        INSERT INTO tslObceIndeksy (IDOdbiorcy, WK, NaszIndeks, ObcyIndeks, ObcyIndeksNazwa, ObcyIndeksJM)
            VALUES (7, 1, 'A', 'X-100', 'Artykuł A sieci', 'op');
        INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('op', 'opakowanie', 0);
    )"));
    // Every document gets both a client and an internal unit, so a form finds its party whichever
    // of the two it prints. The two lines are worth 2 x 10 + 1 x 10 = 30.00 net, with 6.90 VAT.
    auto make = [&](int kod) {
        const QString d = doc(1, kod, QStringLiteral("2024-03-05"));
        db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 7, IDOdbWew = 4 WHERE UID = ?"), {d});
        saleLine(d, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("23"));
        saleLine(d, QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("23"));
        return number(d);
    };
    // One document per code is enough, as several forms print the same one: the MM form reuses the
    // 213 document and the PMM form the 101 one.
    const int wz = make(201), rw = make(213), pz = make(101), pw = make(114);
    const struct {
        const char* form;
        int kod, nr;
        std::vector<const char*> has, hasNot;
    } cases[] = {
        {"TR_DokSprzedazy_1", 201, wz, {"ODBIORCA:", "Cena br.", "ODCHYLENIE:"}, {"Up %"}},
        {"TR_DokSprzedazy_3",
         201,
         wz,
         {"ODBIORCA:", "Up % VAT Cena net. Wartość net.", "% Wartość VAT Wartość netto", "23 6,90 30,00"},
         {"Cena br.", "ODCHYLENIE:"}},
        {"TR_DokumentRW_1",
         213,
         rw,
         {"JEDNOSTKA:", "(4) Dział produkcji", "Ilość JM Cena net. VAT Wartość net."},
         {"RAZEM w stawkach VAT:", "Cena br."}},
        {"TR_DokumentMM_1", 213, rw, {"SKĄD:", "DOKĄD:", "RAZEM w stawkach VAT:"}, {"ODCHYLENIE:", "Wydał"}},
        {"TR_DokZakupu_1",
         101,
         pz,
         {"DOSTAWCA:", "Indeks/KWiU", "Cena ne.", "Liczono wg kursu: ZŁ", "Przyjął", "Wartość VAT Wartość br."},
         {"Kontynuacja", "ODBIORCA:"}},
        {"TR_DokZakupu_2",
         101,
         pz,
         {"DOSTAWCA:", "VAT Cena ne. Wartość net.", "% Wartość netto", "Przyjął"},
         {"Cena br.", "Polska"}},
        {"TR_DokumentPMM_1", 101, pz, {"DOSTAWCA:", "Przyjął", "RAZEM w stawkach VAT:"}, {"Wydruk wg cen zakupu"}},
        {"TR_DokumentPW_1", 114, pw, {"JEDNOSTKA:", "Przyjął", "Wystawił"}, {"RAZEM w stawkach VAT:"}},
        {"TR_DokSprzedazy_2",
         201,
         wz,
         {"Symbolika odbiorcy", "Symbolika dostawcy", "PŁATNIK:", "(8) Zakłady Żółć GmbH", "Nasz ID: SW-7",
          "1 X-100 Artykuł A sieci op 2 1 A szt 2", "2 - Towar B szt 1 1 B szt 1", "Zatwierdził"},
         {"Cena", "RAZEM w stawkach VAT:"}},
        {"TR_DokSprzedazy_4", 201, wz, {"PŁATNIK:", "X-100", "Artykuł A sieci"}, {"Symbolika", "WK", "Cena"}},
    };
    // The trace names the form, without which a failure inside the loop would not tell which case
    // it came from.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        print(QString::fromLatin1(c.form), params(c.kod, c.nr));
        const QString t = laidOut();
        EXPECT_TRUE(m_messages.isEmpty());
        // Checks the number and date together, so a form that printed some other document would
        // not pass on headings alone.
        EXPECT_TRUE(t.contains(QStringLiteral("nr: %1 z dnia: 05-03-2024").arg(c.nr))) << t.toStdString();
        for (const char* s : c.has)
            EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
        for (const char* s : c.hasNot)
            EXPECT_FALSE(t.contains(QString::fromUtf8(s))) << s;
    }
}

// Client 7 knows A under three codes of their own units: K-BOX4 (4 of ours a carton), K-3/2 (3 of ours for 2 pairs)
// and K-1/3 (1 of ours for 3 thirds). Each code in turn is the client's current one; it keeps its own unit and name
// from the order line through the issue from the order, an issue line added from it with the code and one added
// without a code of its own, to the printed issue by the client's codes; the invoice of the issue counts ours. A
// printed code always comes with the quantity in that code's unit. A ratio below zero is refused.
TEST_F(StockDocTest, ClientCodesKeepTheirOwnUnitFromTheOrderToThePrintedIssue) {
    // The codes get fixed IDs because the refusal checks at the end address 101 and 102 directly.
    // The new units have precision 3, which is why the printed quantities read 2,000 or 18,000.
    db().execScript(QStringLiteral(R"(
        UPDATE tslKodyDok SET AutoNum = true;
        INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('kart', 'karton', 3), ('par', 'para', 3),
                                                                   ('trz', 'trzecia', 3);
        INSERT INTO tslObceIndeksy (ID, IDOdbiorcy, WK, NaszIndeks, ObcyIndeks, ObcyIndeksNazwa, ObcyIndeksJM,
                                    ObcyPrzelicznikJM, ObcyMianownikJM) VALUES
            (101, 7, 1, 'A', 'K-BOX4', 'Karton 4', 'kart', 4, 1),
            (102, 7, 1, 'A', 'K-3/2', 'Para', 'par', 3, 2),
            (103, 7, 1, 'A', 'K-1/3', 'Trójka', 'trz', 1, 3);
    )"));
    // A quantity in the code's unit is ours x ObcyMianownikJM / ObcyPrzelicznikJM. For 12 ordered
    // that is 12 x 1 / 4 = 3, 12 x 2 / 3 = 8 and 12 x 3 / 1 = 36. For the issued amounts it is 8 /
    // 4 = 2, 6 x 2 / 3 = 4 and 6 x 3 = 18.
    const struct {
        const char* kod;
        const char* wydano;
        const char* zamowione; // 12 of ours in the code's unit
        const char* wydane;    // the issued quantity in the code's unit
        const char* wydruk;
        const char* obcy; // another code's name, which the line must not print
    } cases[] = {
        {"K-BOX4", "8", "3", "2", "1 K-BOX4 Karton 4 kart 2,000 1 A szt 8", "Para"},
        {"K-3/2", "6", "8", "4", "1 K-3/2 Para par 4,000 1 A szt 6", "Karton"},
        {"K-1/3", "6", "36", "18", "1 K-1/3 Trójka trz 18,000 1 A szt 6", "Para"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kod);
        const QString kod = QString::fromLatin1(c.kod);
        // n keeps the rounds apart in one database: the first uses order {ZAM-1} with number 41
        // and invoice 61, the next {ZAM-2}, 42 and 62.
        ++n;
        // With no WHERE clause, one statement marks this code as current and clears the mark on
        // the rest, so the previous round's code does not stay current.
        db().exec(QStringLiteral("UPDATE tslObceIndeksy SET Aktualny = (ObcyIndeks = ?)"), {kod});
        // The order line: the client's quantity as the order window reads it for the code.
        const QVariant zamowione =
            db().scalar(QStringLiteral("SELECT trim_scale(IloscKlienta)::text FROM "
                                       "sp_ListaIndeksyKlientaSzcz(1, 7, 1, 'A', 12, 0) WHERE IndeksKlienta = ?"),
                        {kod});
        // The quantity is compared as text after trim_scale, so 3.000 from the database reads as
        // "3".
        EXPECT_EQ(zamowione.toString(), QString::fromLatin1(c.zamowione));
        const QString zam = QStringLiteral("{ZAM-%1}").arg(n);
        db().exec(QStringLiteral("INSERT INTO tblZamowienia (UID, Nr, IDOdbiorcy, Data, TerminRealizacji, Dok_NrMag, "
                                 "Waluta) VALUES (?, ?, 7, '2024-03-01', 14, 1, 'ZŁ')"),
                  {zam, 40 + n});
        // The line stores both quantities, 12 of ours and the client's figure just read, plus the
        // code. The returned UID is what the issue refers to next.
        const QString poz = db().scalar(QStringLiteral("INSERT INTO tblZamowieniaSzcz (MainUID, PozZam, NrMag, WK, "
                                                       "Indeks, IloscZamawiana, IloscKlienta, CenaZbytuNetto, "
                                                       "CenaZbytuBrutto, IndeksKlienta) VALUES (?, '1', 1, 1, 'A', 12, "
                                                       "?::numeric, 10, 12.30, ?) RETURNING UID"),
                                        {zam, zamowione.toString(), kod})
                                .toString();
        // The issue from the order.
        const QString wz = QStringLiteral("{WZ-%1}").arg(n);
        // Issues part of the order: the lines go in as a JSON array naming the order line, the
        // quantity in our units, the price and the position. The test picks the issue's UID itself
        // and gets the document number back.
        const int nr =
            db().scalar(QStringLiteral("SELECT sp_WydanieZZamowienia(?, ?, 201, '2024-03-05', "
                                       "jsonb_build_array(jsonb_build_object('UID', ?::text, 'Ilosc', ?::text, "
                                       "'Cena', '10', 'Pozycja', '1')))"),
                        {zam, wz, poz, QString::fromLatin1(c.wydano)})
                .toInt();
        // Reads the code and client quantity of a document's line. It expects a document with a
        // single line, since it fetches one value and does not say which line is meant.
        auto linia = [&](const QString& dok) {
            return db()
                .scalar(QStringLiteral("SELECT IndeksKlienta || ' ' || trim_scale(IloscKlienta) FROM tblDokTransSzcz "
                                       "WHERE UID_MainTab = ?"),
                        {dok})
                .toString();
        };
        // The issued quantity must be converted afresh and not copied from the order: for K-BOX4
        // the order says 3 cartons, but 8 issued pieces are 2.
        EXPECT_EQ(linia(wz), kod + QLatin1Char(' ') + QString::fromLatin1(c.wydane));
        // Issue lines added from the order's line into documents of the client: with the code, and without one.
        for (const bool zKodem : {true, false}) {
            SCOPED_TRACE(zKodem ? "with the line's code" : "without a code of the line");
            const QString dok = doc(1, 201, QStringLiteral("2024-03-05"));
            db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 7 WHERE UID = ?"), {dok});
            // The last argument is the code carried by the order line, or a null string when the
            // line has none. The quantity is passed in our units in both cases.
            db().exec(QStringLiteral("SELECT sp_DodajTowarZeZlecenia(?, 1, 'A', ?::numeric, 10, '', '1', ?)"),
                      {dok, QString::fromLatin1(c.wydano), zKodem ? kod : QString()});
            // What is stored is checked just for the line that brought its code; for the other,
            // the check is the printout, which must still show the current code with its own unit.
            if (zKodem) {
                EXPECT_EQ(linia(dok), kod + QLatin1Char(' ') + QString::fromLatin1(c.wydane));
            }
            print(QStringLiteral("TR_DokSprzedazy_2"), params(201, number(dok)));
            keep(QStringLiteral("TR_DokSprzedazy_2"),
                 QStringLiteral("wz_kody_klienta_%1_%2.pdf").arg(n).arg(zKodem ? "z_kodem" : "bez_kodu"));
            const QString t = laidOut();
            EXPECT_TRUE(t.contains(QString::fromUtf8(c.wydruk))) << t.toStdString();
            // Guards against mixing the three codes of the same item: a K-BOX4 line must not carry
            // the name of K-3/2.
            EXPECT_FALSE(t.contains(QString::fromUtf8(c.obcy))) << t.toStdString();
        }
        // The issue from the order printed by the client's codes.
        print(QStringLiteral("TR_DokSprzedazy_2"), params(201, nr));
        const QString t = laidOut();
        EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.wydruk))) << t.toStdString();
        EXPECT_FALSE(t.contains(QString::fromUtf8(c.obcy))) << t.toStdString();
        // Its invoice counts our pieces.
        const QString fa = sale(QStringLiteral("FaVat"), 60 + n);
        // Binds the issue to the new invoice, which is how the invoice gets its lines here, as
        // none are added to it directly.
        db().exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = ? WHERE UID = ?"), {fa, wz});
        const QString faktura =
            Squeeze(print(QStringLiteral("TR_Faktura_1"), {{QStringLiteral("NrMag"), QStringLiteral("1")},
                                                           {QStringLiteral("Faktura1_TypDok"), QStringLiteral("FaVat")},
                                                           {QStringLiteral("NrDok"), QString::number(60 + n)},
                                                           {QStringLiteral("DokSprz_UID"), fa},
                                                           {QStringLiteral("Duplikat"), QStringLiteral("0")}}));
        // The invoice must show our pieces: for K-BOX4 that is 8 szt at 10,00, although the same
        // goods were 2 kart on the issue.
        EXPECT_TRUE(faktura.contains(QStringLiteral(" A %1 szt 10,00").arg(QString::fromLatin1(c.wydano))))
            << faktura.toStdString();
    }
    // A ratio is above zero, or 0 for a code kept without its units; below zero it is refused naming the column.
    for (const char* zle : {"UPDATE tslObceIndeksy SET ObcyPrzelicznikJM = -4 WHERE ID = 101",
                            "UPDATE tslObceIndeksy SET ObcyMianownikJM = -1 WHERE ID = 102",
                            "INSERT INTO tslObceIndeksy (IDOdbiorcy, WK, NaszIndeks, ObcyIndeks, ObcyIndeksNazwa, "
                            "ObcyIndeksJM, ObcyPrzelicznikJM, ObcyMianownikJM) VALUES (7, 1, 'A', 'K-NEG', 'x', 'szt', "
                            "-4, 1)"}) {
        SCOPED_TRACE(zle);
        // The statement has to fail with KV054, and the message must quote a number starting with
        // a minus, so a refusal for another reason does not pass.
        EXPECT_TRUE(refused([&] { db().exec(QString::fromLatin1(zle)); }, QStringLiteral("KV054"))
                        .contains(QStringLiteral(": nieprawidłowa liczba -")));
    }
    EXPECT_NO_THROW(db().exec(QStringLiteral("UPDATE tslObceIndeksy SET ObcyPrzelicznikJM = 0 WHERE ID = 101")));
}

TEST_F(StockDocTest, NetQuantitiesAndAMultiPageInternalReceipt) {
    // Switches the receipts of code 114 to showing net quantities, which the "Il. b/n" heading and
    // the 1,500 below depend on.
    db().exec(QStringLiteral("UPDATE tslKodyDok SET DefDokFoot = 'IloscNetto' WHERE KodDok = 114"));
    const QString pw = doc(1, 114, QStringLiteral("2024-03-05"));
    // Seventy lines are there to fill more than one page. Gross 2 and net 1.5 differ so that the
    // two quantities can be told apart in the print.
    for (int i = 0; i < 70; ++i) {
        const QString l =
            saleLine(pw, QStringLiteral("K"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("23"));
        db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET IloscNetto = 1.5 WHERE UID = ?"), {l});
    }
    print(QStringLiteral("TR_DokumentPW_1"), params(114, number(pw)));
    keep(QStringLiteral("TR_DokumentPW_1"), QStringLiteral("pw.pdf"));
    // An assertion that stops the test, because page index 1 is read further down and would not
    // exist in a one-page print.
    ASSERT_GE(m_pages, 2);
    for (int p = 0; p < m_pages; ++p) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(m_prepared[p].contains(QStringLiteral("Il. b/n")));
        EXPECT_FALSE(m_prepared[p].contains(QStringLiteral("Kontynuacja dokumentu")));
        // Compares two truth values, so it checks both directions: with two pages the notice must
        // be on the first and must be missing from the last.
        EXPECT_EQ(m_prepared[p].contains(QStringLiteral("Dokończenie dokumentu na następnej stronie...")),
                  p + 1 < m_pages);
    }
    // The document's title must be repeated on the second page, while the signatures checked next
    // need to be on the last one.
    EXPECT_TRUE(m_prepared[1].contains(QStringLiteral("PW (114) nr:")));
    EXPECT_TRUE(m_prepared.last().contains(QStringLiteral("Przyjął")));
    EXPECT_TRUE(Squeeze(m_prepared[0]).contains(QStringLiteral("2,000 kg")));
    EXPECT_TRUE(Squeeze(m_prepared[0]).contains(QStringLiteral("1,500")));
}

TEST_F(StockDocTest, UnreadableParametersPrintNothing) {
    const QString wz = threeDeliveries();
    QVariantMap bad = params(201, number(wz));
    // One missing key is enough: KodDokP still holds the code, yet the form must not fall back on
    // it.
    bad.remove(QStringLiteral("KodDokR"));
    EXPECT_FALSE(print(QStringLiteral("TR_DokSprzedazy_1"), bad).contains(QStringLiteral("WZ (201)")));
    // Compares the whole list, so the error must be reported once and with nothing else beside it.
    EXPECT_EQ(m_messages, QStringList{ParamsErrorText});
}

TEST_F(StockDocTest, QuantitySpecificationsInTheClientsUnits) {
    // Here the code belongs to client 8, the recipient of this issue, and covers item A alone; K
    // must therefore appear under our own name and unit.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslOdbWew (IDOdbWew, Nazwa) VALUES (4, 'Dział produkcji');
        INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('op', 'opakowanie', 0);
        INSERT INTO tslObceIndeksy (IDOdbiorcy, WK, NaszIndeks, ObcyIndeks, ObcyIndeksNazwa, ObcyIndeksJM)
            VALUES (8, 1, 'A', 'X-100', 'Artykuł A sieci', 'op');
    )"));
    const QString wz = doc(1, 201, QStringLiteral("2024-03-05"));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 8, IDOdbWew = 4 WHERE UID = ?"), {wz});
    // No ratio is given for the client's unit, and the 2 stays 2 when printed as op.
    saleLine(wz, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("23"));
    const QString k =
        saleLine(wz, QStringLiteral("K"), QStringLiteral("1.255"), QStringLiteral("10"), QStringLiteral("8"));
    // The expiry date is set on K alone, so line A must print without one and go straight from
    // name to unit.
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET TerminPrzydDoSpoz = '2024-09-30' WHERE UID = ?"), {k});
    const int nr = number(wz);
    print(QStringLiteral("TR_SpecRozchodWZ_1"), params(201, nr));
    keep(QStringLiteral("TR_SpecRozchodWZ_1"), QStringLiteral("spec.pdf"));
    const QString t = laidOut();
    // The total adds quantities across units, 2 op + 1.255 kg = 3,255. Each line keeps its unit's
    // decimals: "op 2", but "kg 1,255".
    for (const char* s : {"Lp Indeks Nazwa Data ważności JM Ilość", "1 A Artykuł A sieci op 2",
                          "2 K Kawa ziarnista palona 30-09-2024 kg 1,255", "RAZEM: 3,255", "ODBIORCA:",
                          "(8) Zakłady Żółć GmbH", "10115 Berlin, ul. Hauptstraße 1", "Osoba upoważniona do odbioru"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    // One page, no continuation texts; a client without our id for it shows no "Nasz ID".
    EXPECT_EQ(m_pages, 1);
    EXPECT_FALSE(t.contains(QStringLiteral("Kontynuacja")) || t.contains(QStringLiteral("Dokończenie")));
    EXPECT_FALSE(t.contains(QStringLiteral("Nasz ID")));
    EXPECT_FALSE(t.contains(QStringLiteral("PŁATNIK:")));

    // The same document is printed again with the other form, which shows the internal unit as the
    // party instead of the client; this is why the issue was given IDOdbWew = 4.
    print(QStringLiteral("TR_SpecRozchodRW_1"), params(201, nr));
    const QString rw = laidOut();
    EXPECT_TRUE(rw.contains(QStringLiteral("JEDNOSTKA:")) && rw.contains(QStringLiteral("(4) Dział produkcji")));
    EXPECT_TRUE(rw.contains(QStringLiteral("RAZEM: 3,255")));
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST(DocumentPrintouts, EveryFormIsRegisteredUnderItsClass) {
    // Registration is explicit, so the three calls must come before the lookups. The names checked
    // below span the invoices, the stock documents and the text printouts, and a form left out of
    // its function shows up here by name.
    RegisterInvoicePrintouts();
    RegisterStockDocumentPrintouts();
    RegisterTextDocumentPrintouts();
    for (const char* form :
         {"TR_Faktura_1",         "TR_Faktura_2",      "TR_Faktura_3",         "TR_Faktura_1_do_2013",
          "TR_Faktura_2_do_2013", "TR_DokSprzedazy_1", "TR_DokSprzedazy_2",    "TR_DokSprzedazy_3",
          "TR_DokSprzedazy_4",    "TR_DokumentRW_1",   "TR_DokumentMM_1",      "TR_DokZakupu_1",
          "TR_DokZakupu_2",       "TR_DokumentPMM_1",  "TR_DokumentPW_1",      "TR_SpecRozchodWZ_1",
          "TR_SpecRozchodRW_1",   "TR_PR_Faktura_1",   "TR_PR_DokSprzedazy_1", "TR_PR_DokZakupu_1",
          "TR_PR_RozchObce_1",    "TR_PR_DokumentPW_1"})
        EXPECT_TRUE(IsReportFormRegistered(QString::fromLatin1(form))) << form;
}
