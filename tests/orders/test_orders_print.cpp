// The order printouts laid out through the dispatcher's engines, written to PDF (or text) and read back: the seller
// block with and without a default own bank, the client and payer, the lines, sums, weights and pallets, the VAT
// summary, subtotals of items on several lines, and the text forms of customer and own orders.
#include "../printing/PdfText.h"
#include "OrdersFixture.h"
#include "RU_Zamowienia.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_PrintTemplates.h"
#include "U_TextReport.h"

#include <QFile>
#include <QTemporaryDir>

using namespace kalvero;
using namespace kalvero::test;

// Prints customer and own orders from a test database and checks the text that comes back against
// expected names and figures. SetUp gives the warehouse its firm data and registers the printouts.
// pdf() loads a form, prepares it, writes a PDF and extracts its text; text() loads a text form
// and joins its rendered pages. Tests change rows with SQL first and print afterwards, since a
// printout reflects the data of that moment. Engine messages gather in m_messages across a test's
// printouts. The valuation test also compares the order's SQL functions with an invoice, and the
// last test runs the template queries without printing.
class OrdersPrint : public OrdersTest {
protected:
    // The base SetUp comes first because the UPDATE needs the fixture's database and its warehouse
    // 1. The firm name written here is the seller that the PDF tests look for.
    void SetUp() override {
        OrdersTest::SetUp();
        G().CurrentMag = 1;
        RegisterOrdersPrintouts();
        db().exec(QStringLiteral("UPDATE tslMagazyn SET NazwaFirmy = 'Hurtownia Zboże', Ulica = 'Długa 1', "
                                 "Kod_Pocztowy = '60-001', NIP = '999-999-99-99' WHERE Nr_Mag = 1"));
    }
    // Prints one form for the fixture's order in warehouse 1 and returns its squeezed text, or an
    // empty string when the form does not load. Both NrMag and UID are set on every call, so a
    // test of missing parameters has to build its own TMyReport.
    QString pdf(const QString& form, const QVariantMap& params = {}) {
        TMyReport rep;
        rep.Conn = &db();
        rep.Hooks.message = [this](int, const QString& t, const QString&) { m_messages << t; };
        rep.Params.SetValue(QStringLiteral("NrMag"), 1);
        rep.Params.SetValue(QStringLiteral("UID"), zamowienieUID());
        // The caller's values go in after the defaults, so an entry named NrMag or UID would
        // replace the one set above.
        for (auto it = params.begin(); it != params.end(); ++it)
            rep.Params.SetValue(it.key(), it.value());
        rep.QR->Load(form, form, 1);
        EXPECT_TRUE(rep.QR->IsLoaded());
        // EXPECT_TRUE records a failure but carries on, and the ASSERT macros cannot be used in a
        // function that returns a value. This return is what keeps Prepare from running on a form
        // that did not load.
        if (!rep.QR->IsLoaded())
            return {};
        // The file name is the same for every form, so a second call in a test overwrites the
        // first PDF. That does no harm because the text is extracted before pdf() returns.
        const QString file = m_dir.filePath(QStringLiteral("zam.pdf"));
        EXPECT_TRUE(report::WritePdf(rep.QR->Prepare(), file));
        const QString keep = qEnvironmentVariable("KALVERO_KEEP_PDF");
        if (!keep.isEmpty()) {
            // QFile::copy refuses to overwrite an existing file, so a copy kept from an earlier
            // run has to go first. Copies are named after the form, so when a test prints the same
            // form twice the last printout remains.
            QFile::remove(keep + QLatin1Char('/') + form + QStringLiteral(".pdf"));
            QFile::copy(file, keep + QLatin1Char('/') + form + QStringLiteral(".pdf"));
        }
        return Squeeze(PdfText(file));
    }
    // The counterpart of pdf() for text forms, using the PR engine. The forms read their order
    // from differently named parameters, so the caller passes the name as well as the value. An
    // empty uid leaves the parameter unset, which is how the missing-parameter case is produced.
    QString text(const QString& form, const QString& param, const QString& uid) {
        TMyReport rep;
        rep.Conn = &db();
        rep.Hooks.message = [this](int, const QString& t, const QString&) { m_messages << t; };
        if (!uid.isEmpty())
            rep.Params.SetValue(param, uid);
        rep.PR->Load(form, form, 1);
        EXPECT_TRUE(rep.PR->IsLoaded());
        // Pages are joined with a form feed before squeezing, so the checks search the whole
        // document as one string.
        return rep.PR->IsLoaded() ? Squeeze(report::RenderText(rep.PR->Form->Layout()).pages.join(QLatin1Char('\f')))
                                  : QString();
    }
    QTemporaryDir m_dir;
    // Texts passed to the message hook, in order of arrival. They are not cleared between
    // printouts, so a check for an empty list covers everything printed so far in the test.
    QStringList m_messages;
};

TEST_F(OrdersPrint, TheOrderConfirmationPrintsSellerClientLinesWeightsAndSums) {
    // The second order line becomes 8 of C, and a pallet of C becomes 2 packages a layer by 5
    // layers, which is 10 packages.
    db().execScript(QStringLiteral(R"(
        UPDATE tblZamowieniaSzcz SET Indeks = 'C', IloscZamawiana = 8 WHERE PozZam = '0002';
        UPDATE tblKartOp SET OpZb_IloscNaWarstwie = 2, OpZb_IloscWarstwNaPal = 5 WHERE Indeks = 'C';
    )"));
    QString t = pdf(QStringLiteral("TR_Zamowienie"));
    EXPECT_TRUE(t.contains(QStringLiteral("Hurtownia Zboże"))) << "no default bank: the firm still prints\n"
                                                               << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("NIP: 999-999-99-99")));
    EXPECT_FALSE(t.contains(QStringLiteral("Bank:")));
    EXPECT_TRUE(t.contains(QStringLiteral("Zamówienie Nr 7 z dnia"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("ODBIORCA: (5) Sklep Kłos")));
    EXPECT_TRUE(t.contains(QStringLiteral("Towar A")));
    // 10 A at 12.50 (23%) and 8 C at 6.00 (8%): 173.00 net, 28.75 + 3.84 VAT; 8 C in packages of 4 at 2.5 kg, 10
    // packages to a pallet.
    EXPECT_TRUE(t.contains(QStringLiteral("RAZEM: netto 173,00 VAT 32,59 brutto 205,59"))) << t.toStdString();
    // 8 C in packages of 4 make 2 packages: 2 x 2.5 kg = 5,000 net, and 2 of 10 packages are 0,2
    // of a pallet. The totals equal C's own line below, so A adds nothing to them here.
    EXPECT_TRUE(t.contains(QStringLiteral("Waga netto: 5,000 Waga brutto: 5,500 Ilość palet: 0,2"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Towar C 8,000 szt 5,000 5,500 0,2"))) << t.toStdString();
    // NapisOrg is not among the parameters of this first printout. The second one passes it as Tak
    // and must carry the caption.
    EXPECT_FALSE(t.contains(QStringLiteral("Oryginał")));

    // Both accounts belong to warehouse 1, but just the first has Domyslny set. Adding them after
    // the first printout lets one test cover the seller block in both states.
    db().exec(QStringLiteral("INSERT INTO tslBankiWlasne (NrMag, Konto, Nazwa, Domyslny) VALUES "
                             "(1, '11 2222 3333', 'Bank Łódzki', true), (1, '99 0000', 'Inny', false)"));
    t = pdf(QStringLiteral("TR_Zamowienie"), {{QStringLiteral("NapisOrg"), QStringLiteral("Tak")}});
    EXPECT_TRUE(t.contains(QStringLiteral("Bank: Bank Łódzki, konto: 11 2222 3333"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Hurtownia Zboże")));
    EXPECT_TRUE(t.contains(QStringLiteral("Oryginał / Kopia")));
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(OrdersPrint, TheProFormaPrintsPayerVatByRateSubtotalsAndTheAmountInWords) {
    db().execScript(QStringLiteral(R"(
        UPDATE tblKlienci SET IDPlatnika = 1 WHERE IDOdbiorcy = 5;
        INSERT INTO tslKWIU (KWiU) VALUES ('10.71.11') ON CONFLICT DO NOTHING;
        UPDATE tblKartOp SET KWiU = '10.71.11' WHERE Indeks = 'C';
        UPDATE tblZamowieniaSzcz SET Indeks = 'C', IloscZamawiana = 8, UpustProcent = 10 WHERE PozZam = '0002';
        INSERT INTO tblZamowieniaSzcz (MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, CenaZbytuNetto,
                                       CenaZbytuBrutto) VALUES ('{ZAM-1}', '0003', 1, 1, 'A', 2, 12.50, 15.38);
    )"));
    QString t = pdf(QStringLiteral("TR_ProForma_1"));
    EXPECT_TRUE(t.contains(QStringLiteral("Faktura Pro-Forma Nr 7 z dnia"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Hurtownia Zboże"))) << "the seller without a default bank";
    EXPECT_TRUE(t.contains(QStringLiteral("ODBIORCA: (5) Sklep Kłos")));
    EXPECT_TRUE(t.contains(QStringLiteral("PŁATNIK: (1) Hurtownia Łąka")));
    EXPECT_TRUE(t.contains(QStringLiteral("NIP:111-111-11-11")));
    EXPECT_TRUE(t.contains(QStringLiteral("10.71.11"))) << "the KWiU code under the item";
    // A: 12 x 12.50 = 150.00 at 23% (two lines: one subtotal, each line's gross its net with its VAT, 153.75 and
    // 30.75); C: 8 x 6.00 less 10% = 43.20 at 8%.
    EXPECT_TRUE(t.contains(QStringLiteral("R-M: 12 150,00 184,50"))) << t.toStdString();
    // The subtotal above belongs to A, so a second R-M: would mean that a single-line item had
    // been given one too.
    EXPECT_EQ(t.count(QStringLiteral("R-M:")), 1) << "C is on one line";
    EXPECT_TRUE(t.contains(QStringLiteral("23 150,00 34,50 184,50"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("8 43,20 3,46 46,66"))) << t.toStdString();
    // 184,50 + 46,66 = 231,16. The words are checked as far as the whole zlotys, 231.
    EXPECT_TRUE(t.contains(QStringLiteral("Do zapłaty: 231,16 ZŁ (dwieście trzydzieści jeden"))) << t.toStdString();

    // A bag without the warehouse: the error text, warehouse 0 and no order.
    TMyReport rep;
    // The report is built by hand because pdf() would supply the parameters whose absence is being
    // tested.
    rep.Conn = &db();
    rep.Hooks.message = [this](int, const QString& m, const QString&) { m_messages << m; };
    rep.QR->Load(QStringLiteral("TR_ProForma_1"), QStringLiteral("TR_ProForma_1"), 1);
    // The list must hold exactly this one text, which also proves that the complete printout above
    // raised no message.
    EXPECT_EQ(m_messages, QStringList{ParamsErrorText});
}

// An order is valued as the invoice issued from it: each line at its net price after the discount to the grosz, each
// rate's VAT once from its sum. 12 C at 2.49 less 3 % is 12 × 2.42 = 29.04 (gross 31.36 at 8 %), 10 A at 9.99 less
// 5 % is 10 × 9.49 = 94.90 (116.73 at 23 %). The pro forma and the confirmation as printed, the order's lines, VAT
// summary and totals (which its window shows) and the client's open orders, each against the invoice's own figures.
TEST_F(OrdersPrint, TheOrderIsValuedAsTheInvoiceIssuedFromIt) {
    db().execScript(QStringLiteral(R"(
        UPDATE tblZamowieniaSzcz SET Indeks = 'C', IloscZamawiana = 12, CenaZbytuNetto = 2.49, CenaZbytuBrutto = 2.69,
                                     UpustProcent = 3 WHERE PozZam = '0002';
        UPDATE tblZamowieniaSzcz SET IloscZamawiana = 10, CenaZbytuNetto = 9.99, CenaZbytuBrutto = 12.29,
                                     UpustProcent = 5 WHERE PozZam = '0001';
    )"));
    receipt(1, day(1, 2).toString(Qt::ISODate), QStringLiteral("20"), QStringLiteral("1"), QStringLiteral("C"));
    // Runs a query and returns its column r, one string per row, so every query passed in must
    // name its result r. Joining the columns into one text lets a single comparison cover the
    // values, the number of rows and their order. In SQL a NULL in any joined part makes the whole
    // text NULL, so it cannot pass for a figure.
    const auto rows = [this](const QString& sql, const QVariantList& args = {}) {
        QStringList out;
        for (const DbRow& r : db().exec(sql, args))
            out << r.str(QStringLiteral("r"));
        return out;
    };
    // What is left to realise of the open order, before anything is issued.
    EXPECT_EQ(rows(QStringLiteral("SELECT SumaZamowien::text AS r FROM an_ZamowieniaOdbiorcy(1, 5)")),
              QStringList{QStringLiteral("123.94")});
    // The open lines the statements of orders list.
    EXPECT_EQ(rows(QStringLiteral("SELECT sum(WartNetto) || ' ' || sum(WartBrutto) AS r FROM Fn_Zest_LinieZamowien(1, "
                                  "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                                  "NULL, NULL, 0, 0)")),
              QStringList{QStringLiteral("123.94 148.09")});

    // The issue of the whole order at its prices and discounts, and the invoice of it.
    db().exec(QStringLiteral("SELECT sp_WydanieZZamowienia('{ZAM-1}', '{WZ-Z}', 201, current_date, (SELECT jsonb_agg("
                             "jsonb_build_object('UID', UID, 'Ilosc', IloscZamawiana::text, 'Cena', "
                             "CenaZbytuNetto::text)) FROM tblZamowieniaSzcz WHERE MainUID = '{ZAM-1}'))"));
    const QString fv = db().scalar(QStringLiteral("SELECT sp_AutoCreateDokSprz(1, 'FaVat', '{WZ-Z}', 0, current_date, "
                                                  "current_date, 'przelew', 14, NULL, NULL, NULL, NULL, NULL, NULL, "
                                                  "NULL, 0, NULL)"))
                           .toString();
    // The rest of the test queries by this identifier, so without an invoice there is nothing to
    // compare and the test stops.
    ASSERT_FALSE(fv.isEmpty());
    // The invoice's lines as its printout states them and its totals by rate.
    const QStringList linie = rows(QStringLiteral("SELECT Indeks || ' ' || CenaR || ' ' || WTN || ' ' || WTB AS r "
                                                  "FROM rp_DokSprzedazy_Szcz_sf(?, 0, 1) ORDER BY Indeks"),
                                   {fv});
    // Fixed figures pin the invoice down first. Without them the later comparisons could pass with
    // both sides equally wrong or both empty. C shows the effect of rounding the price: 12 x 2.42
    // = 29.04, where the unrounded 2.4153 would give 28.98.
    EXPECT_EQ(linie, QStringList({"A 9.49 94.90 116.73", "C 2.42 29.04 31.36"}));
    // ORDER BY 1 sorts the joined text, not the number, so 23 comes before 8. The order's VAT
    // query below sorts the same way, which the list comparison depends on.
    const QStringList stawki = rows(QStringLiteral("SELECT trim(VAT) || ' ' || WartoscNetto || ' ' || WartoscVAT || "
                                                   "' ' || WartoscBrutto AS r FROM sp_DokSprzedazySuma(?) ORDER BY 1"),
                                    {fv});
    EXPECT_EQ(stawki, QStringList({"23 94.90 21.83 116.73", "8 29.04 2.32 31.36"}));

    // The comparison is between texts, so the price is cast to two decimal places: 2.4200 would
    // not match the invoice's 2.42 although the values are equal.
    EXPECT_EQ(rows(QStringLiteral("SELECT Indeks || ' ' || CenaRealNetto::numeric(19, 2) || ' ' || WartoscNetto || ' ' "
                                  "|| WartoscBrutto AS r FROM rp_Zamowienia_Szcz('{ZAM-1}') ORDER BY Indeks")),
              linie);
    EXPECT_EQ(rows(QStringLiteral("SELECT trim(VAT) || ' ' || Netto || ' ' || WartoscVAT || ' ' || Brutto AS r "
                                  "FROM rp_Zamowienia_VAT('{ZAM-1}') ORDER BY 1")),
              stawki);
    // The order's totals must equal the sum of the invoice's rates: VAT 21.83 + 2.32 = 24.15 and
    // gross 116.73 + 31.36 = 148.09.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT WartoscNetto || ' ' || WartoscVat || ' ' || WartoscBrutto AS r "
                            "FROM sp_PodsumowanieZamowienia('{ZAM-1}')")),
        rows(QStringLiteral("SELECT sum(WartoscNetto) || ' ' || sum(WartoscVAT) || ' ' || sum(WartoscBrutto) AS r "
                            "FROM sp_DokSprzedazySuma(?)"),
             {fv}));

    // As printed: the lines' price after the discount and values, the VAT summary and the totals.
    const QString proForma = pdf(QStringLiteral("TR_ProForma_1"));
    // The first two strings are order lines: price after discount, net, rate, VAT, gross. The next
    // two are VAT summary rows, which start with the rate, and the last is the total to pay.
    for (const char* t : {"2,42 29,04 8 2,32 31,36", "9,49 94,90 23 21,83 116,73", "8 29,04 2,32 31,36",
                          "23 94,90 21,83 116,73", "Do zapłaty: 148,09 ZŁ"})
        EXPECT_TRUE(proForma.contains(QString::fromUtf8(t))) << t << "\n" << proForma.toStdString();
    const QString potwierdzenie = pdf(QStringLiteral("TR_Zamowienie"));
    EXPECT_TRUE(potwierdzenie.contains(QStringLiteral("RAZEM: netto 123,94 VAT 24,15 brutto 148,09")))
        << potwierdzenie.toStdString();
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
}

// Exempt and 0 % are two rows of the VAT summary, as on the invoice; the column titles stand apart; amounts group
// their thousands.
TEST_F(OrdersPrint, TheProFormaKeepsExemptApartFromZeroAndItsTitlesApart) {
    // D is exempt and E is taxed at 0 %, so both carry zero VAT and the rate label is what tells
    // them apart.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslVAT (VAT) VALUES ('zw'), ('0') ON CONFLICT DO NOTHING;
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) VALUES
            (1, 'D', 'Towar D', 1, 'Towary', 'szt', 'zw'), (1, 'E', 'Towar E', 1, 'Towary', 'szt', '0');
        INSERT INTO tblZamowieniaSzcz (MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, CenaZbytuNetto,
                                       CenaZbytuBrutto) VALUES
            ('{ZAM-1}', '0003', 1, 1, 'D', 1, 10, 10), ('{ZAM-1}', '0004', 1, 1, 'E', 1, 1234.50, 1234.50);
    )"));
    const QString t = pdf(QStringLiteral("TR_ProForma_1"));
    EXPECT_TRUE(t.contains(QStringLiteral("zw 10,00 0,00 10,00"))) << t.toStdString();
    // The leading space stops the 0 from matching the last digit of a longer number. Having the
    // rate before the net value marks this as a summary row, because an order line prints the net
    // value first.
    EXPECT_TRUE(t.contains(QStringLiteral(" 0 1234,50 0,00 1234,50"))) << t.toStdString();
    // Each string is the end of one column title run straight into the start of the next, so
    // finding one would mean the titles had no gap between them in the extracted text.
    for (const char* sklejone : {"Up%Cena", "VATWartość", "nettoWartość", "nettoUp%"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(sklejone))) << sklejone << "\n" << t.toStdString();
}

TEST_F(OrdersPrint, TheTextFormsReadTheirOrderFromTheParameters) {
    // The own order has one line, 10 of A at 4.00, which must print with the value 40,00.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblZamowieniaWlasne (UID, Nr, IDDostawcy, NrMagDostawy, DataZam, SposobZaplaty, TerminZaplaty)
            VALUES ('{ZW-1}', 3, 1, 1, current_date, 'przelew', current_date + 14);
        INSERT INTO tblZamowieniaWlasneSzcz (UIDMain, WK, Indeks, IlZam, VAT, CenaReal) VALUES
            ('{ZW-1}', 1, 'A', 10, '23', 4.00);
    )"));
    QString t = text(QStringLiteral("TR_PR_Zamowienia"), QStringLiteral("UID"), zamowienieUID());
    EXPECT_TRUE(t.contains(QStringLiteral("Zamówienie nr 7"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Odbiorca: (5) Sklep Kłos")));
    // This is not the name SetUp writes to the warehouse, Hurtownia Zboże, so the text form must
    // take the firm from elsewhere.
    EXPECT_TRUE(t.contains(QStringLiteral("Hurtownia Łąka"))) << "the firm's own data";
    t = text(QStringLiteral("TR_PR_ZamWlasne"), QStringLiteral("ZamWlasneUID"), QStringLiteral("{ZW-1}"));
    EXPECT_TRUE(t.contains(QStringLiteral("Zamówienie nr 3"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Dostawca: (1) Hurtownia Łąka")));
    EXPECT_TRUE(t.contains(QStringLiteral("1 A Towar A 10,000 szt 4,00 40,00"))) << t.toStdString();
    // This has to be checked before the next call, which adds a message on purpose.
    EXPECT_TRUE(m_messages.isEmpty());
    // With no order parameter the form must still load, since text() expects that, and report the
    // problem through the message hook. The returned text does not matter here.
    text(QStringLiteral("TR_PR_ZamWlasne"), QStringLiteral("ZamWlasneUID"), QString());
    EXPECT_EQ(m_messages, QStringList{ParamsErrorText});
}

// The template kinds of customer and own orders read their order through the context their windows give.
TEST_F(OrdersPrint, TheTemplateKindsReadCustomerAndOwnOrders) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblZamowieniaWlasne (UID, Nr, IDDostawcy, NrMagDostawy, DataZam, SposobZaplaty, TerminZaplaty)
            VALUES ('{ZW-1}', 3, 1, 1, current_date, 'przelew', current_date + 14);
        INSERT INTO tblZamowieniaWlasneSzcz (UIDMain, WK, Indeks, IlZam, VAT, CenaReal) VALUES
            ('{ZW-1}', 1, 'A', 10, '23', 4.00), ('{ZW-1}', 1, 'C', 3, '8', 1.25);
    )"));
    TTemplateDocument zamowienie;
    zamowienie.Dokument = QStringLiteral("Z");
    zamowienie.CurrentMag = true;
    zamowienie.UID = QStringLiteral("{ZAM-1}");
    TTemplateDocument wlasne;
    wlasne.Dokument = QStringLiteral("M");
    wlasne.UID = QStringLiteral("{ZW-1}");
    // Each case pairs a template kind with the window it is printed from, the document to print,
    // and the expected order number and line count. The customer order has the fixture's two
    // lines, the own order the two inserted above.
    const struct {
        const char* rodzaj;
        const char* okno;
        TTemplateDocument dok;
        const char* nagl;
        int linie;
    } cases[] = {
        {"Zamówienia klienta", "TF_tbl_Zamowienia", zamowienie, "7", 2},
        {"Zamówienia własne", "Tf_ZamowieniaWlasne", wlasne, "3", 2},
    };
    for (const auto& c : cases) {
        QString ostrzezenie;
        TReportRequest zadanie;
        zadanie.Template = c.dok;
        const templates::TPrintContext ctx =
            templates::KontekstWydruku(QString::fromLatin1(c.okno), zadanie, 1, {}, &ostrzezenie);
        // The context is what the queries are opened with, so an empty one ends the test and the
        // warning text explains why. A failed ASSERT leaves the whole test, so the remaining case
        // would not run.
        ASSERT_FALSE(ctx.IsEmpty()) << c.okno << ostrzezenie.toStdString();
        const templates::TWydrukItem* kind = templates::FindKind(QString::fromUtf8(c.rodzaj));
        // The pointer is dereferenced on the next line, so a kind that is not found must stop the
        // test here.
        ASSERT_TRUE(kind) << c.rodzaj;
        const templates::TQueryResults r = templates::OpenQueryList(db(), *kind, ctx);
        // Exactly one header row is required before row 0 is read. The item lines come from a
        // separate query, qDane1, and are checked by their count alone.
        ASSERT_EQ(r.value(QStringLiteral("qNaglowek")).rowCount(), 1) << c.rodzaj;
        EXPECT_EQ(r.value(QStringLiteral("qNaglowek")).value(0, QStringLiteral("Nr")).toString(),
                  QString::fromLatin1(c.nagl));
        EXPECT_EQ(r.value(QStringLiteral("qDane1")).rowCount(), c.linie) << c.rodzaj;
    }
}
