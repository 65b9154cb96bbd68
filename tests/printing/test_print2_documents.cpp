// Printouts of documents over a real database: the correcting note, the text-mode quantity sheet, the RR
// invoice with the farmer's identity, the warranty card with serial numbers, and a payment printed through a user's
// text template that calls a function.

#include "DocPrintFixture.h"
#include "RU_FakturaRR.h"
#include "RU_Gwarancja.h"
#include "RU_Nota.h"
#include "RU_PR_SpecIlosc.h"
#include "U_PrintEntry.h"
#include "U_PrintTemplates.h"
#include "U_ReportHelpers.h"
#include "U_TemplateFormat.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kalvero;
using kalvero::test::DocPrintTest;
using kalvero::test::Squeeze;

namespace {

// The helpers write rows straight into the fixture's database and hand back the key or number that
// a test then passes to a printout as a parameter.
class DocPrint2Test : public DocPrintTest {
protected:
    // A note on invoice FV/12/2024 of client 7 (whose payer is client 8) to client 7, stored by the note writer.
    int note(const QString& przed, const QString& po) {
        // The invoice row comes first, since its UID is the first bound value. A result that is
        // not a number turns into 0 through toInt, so a caller can tell a stored note by an id
        // above 0.
        return db()
            .scalar(QStringLiteral("SELECT sp_DodajNote('2024-03-10'::timestamp, 7, ?, ?, ?)"),
                    {sale(QStringLiteral("FaVat"), 12), przed, po})
            .toInt();
    }
    // A line of an item of any card file, written as any writer would.
    QString lineOf(const QString& docUid, int wk, const QString& indeks, const QString& ilosc,
                   const QString& dostawa = {}) {
        // The UID is drawn before the insert because the same value may be needed twice in the
        // row: as its key and as its WybranaDostawaUID.
        const QString uid =
            db().scalar(QStringLiteral("SELECT '{' || upper(gen_random_uuid()::text) || '}'")).toString();
        // With no dostawa given, the line points at itself as its delivery. The quantity travels
        // as text and is cast to numeric, so '1.255' is stored exactly. Price and tax are fixed at
        // 1 net, 23 percent and 1.23 gross, so a test that cares about amounts needs other lines.
        db().exec(
            QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, "
                           "CenaBrutto, VAT, WybranaDostawaUID) VALUES (?, ?, ?, ?, ?::numeric, 1, 1.23, '23', ?)"),
            {uid, docUid, wk, indeks, ilosc, dostawa.isEmpty() ? uid : dostawa});
        return uid;
    }
    // The tests do not choose the document number themselves, so they read it back here, for the
    // expected title of the quantity sheet and for the NrDok parameter of the warranty card.
    int nrDok(const QString& uid) {
        return db().scalar(QStringLiteral("SELECT Nr_dokum FROM tblDokTrans WHERE UID = ?"), {uid}).toInt();
    }
};

// Runs the same checks with short and with very long texts, because the long ones are what could
// push the second copy onto another page.
TEST_F(DocPrint2Test, ANotePrintsTwoCopiesOnOnePageWithACutLine) {
    RegisterNotePrintouts();
    // The prefix has 24 characters, so the text is 494 long and left(500) keeps it whole; the
    // other one comes to 493. A run of 470 letters without a space has to be broken inside the
    // word when it is printed.
    const QString longText = QStringLiteral("Adres odbiorcy faktury: ") + QString(470, QLatin1Char('x'));
    const QString longOther = QStringLiteral("Adres odbiorcy towaru: ") + QString(470, QLatin1Char('y'));
    const struct {
        const char* what;
        QString przed, po;
    } cases[] = {
        {"short texts", QStringLiteral("Sklep Pod Świerkiem, Leśna 3"), QStringLiteral("Sklep Pod Świerkiem, Leśna 5")},
        {"the longest texts the note keeps", longText.left(500), longOther.left(500)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int id = note(c.przed, c.po);
        ASSERT_GT(id, 0);
        // The number is given when the note is stored, so the expected value is read from the
        // table.
        const QString nr = db().scalar(QStringLiteral("SELECT NrKolejny FROM tblNoty WHERE ID = ?"), {id}).toString();
        const QString t = Squeeze(print(QStringLiteral("TR_Nota"), {{QStringLiteral("IDNoty"), id}}));
        EXPECT_TRUE(m_messages.isEmpty());
        EXPECT_EQ(m_pages, 1) << t.toStdString();
        EXPECT_EQ(t.count(QStringLiteral("NOTA KORYGUJĄCA")), 2);
        EXPECT_EQ(t.count(QStringLiteral("Nr ") + nr), 2);
        EXPECT_EQ(t.count(QStringLiteral("linia cięcia")), 1);
        // The cut line lies between the two copies.
        const int first = t.indexOf(QStringLiteral("NOTA KORYGUJĄCA"));
        EXPECT_LT(first, t.indexOf(QStringLiteral("linia cięcia")));
        // Together with the counts above, two titles and one cut line, a title before the line and
        // a title after it prove one copy on each side.
        EXPECT_GT(t.lastIndexOf(QStringLiteral("NOTA KORYGUJĄCA")), t.indexOf(QStringLiteral("linia cięcia")));
        // A count of exactly 2 means one occurrence per copy: a text missing from one copy fails
        // just as one printed too often does. The invoice is made out to the payer, client 8,
        // while the note goes to client 7, so both addresses have to appear.
        for (const char* expected :
             {"Łódź, 10-03-2024", "WYSTAWCA NOTY", "ODBIORCA NOTY", "NIP: 725-10-20-304", "30-002 Kraków",
              "NIP: 677-00-11-222", "Nota dotyczy: Faktura Vat numer FV/12/2024 z dnia 05-03-2024",
              "wystawionej dla:", "Zakłady Żółć GmbH", "Hauptstraße 1, 10115 Berlin, NIP: DE123456789",
              "Treść korygowana:", "Treść prawidłowa:", "Podpis wystawcy noty korygującej",
              "podpis osoby uprawnionej do wystawienia faktury / faktury korygującej",
              "POTWIERDZONY EGZEMPLARZ ODESŁAĆ"})
            EXPECT_EQ(t.count(QString::fromUtf8(expected)), 2) << expected << "\n" << t.toStdString();
        // The issuer is the own firm, the recipient client 7.
        const int issuer = t.indexOf(QStringLiteral("Hurtownia Łąka Sklep Pod Świerkiem"));
        // In the squeezed text the two names follow each other directly, issuer first. Swapped
        // parties would not match and would give -1.
        EXPECT_GE(issuer, 0);
        // Wrapping puts line breaks into the long text, even inside a word. Line breaks and spaces
        // are therefore removed from the printout, and spaces from the expected text, so 'Leśna 5'
        // is compared as 'Leśna5'.
        const QString raw = m_prepared.join(QLatin1Char(' ')).remove(QLatin1Char('\n'));
        EXPECT_EQ(Squeeze(raw).remove(QLatin1Char(' ')).count(QString(c.po).remove(QLatin1Char(' '))), 2)
            << "the whole corrected text on both copies";
    }
    // An id that is not a number must end in the parameter message. Comparing the whole list also
    // proves that the message came once and that nothing else was reported.
    print(QStringLiteral("TR_Nota"), {{QStringLiteral("IDNoty"), QStringLiteral("brak")}});
    EXPECT_EQ(m_messages, QStringList{ParamsErrorText});
}

// Goes through DoPreviewForm, which works on the global MyReport instead of a report passed to it,
// so the test has to put its own there first.
TEST_F(DocPrint2Test, AnIssuedNoteIsPreviewedAtOnce) {
    RegisterNotePrintouts();
    TMyReport rep;
    rep.Conn = &db();
    MyReport = &rep;
    QStringList previews;
    // The hook stands in for the preview window and keeps the text of the first page, so the size
    // of the list is the number of previews shown.
    rep.Hooks.previewGraphic = [&previews](const report::TPreparedReport& p) { previews << p.pageText(0); };
    const int id = note(QStringLiteral("Leśna 3"), QStringLiteral("Leśna 5"));
    TReportRequest request;
    request.Params.SetValue(QStringLiteral("IDNoty"), id);
    DoPreviewForm(QStringLiteral("TR_Nota"), request);
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews.first().count(QStringLiteral("NOTA KORYGUJĄCA")), 2);
    EXPECT_FALSE(rep.QR->IsLoaded()) << "the form is freed after its preview";
    // The flag is shared by all prints, so it has to be down again once the preview has returned.
    EXPECT_FALSE(PrintFlags().PreviewRunning);
    // Not while another print runs.
    PrintFlags().PrintRunning = true;
    // The request is the same as before and only the flag differs, so a list still holding one
    // entry shows that the call stopped before reaching the preview hook.
    DoPreviewForm(QStringLiteral("TR_Nota"), request);
    PrintFlags().PrintRunning = false;
    EXPECT_EQ(previews.size(), 1);
    // The global points at a local object, so it is cleared before that object is destroyed.
    MyReport = nullptr;
}

TEST_F(DocPrint2Test, TheQuantitySpecificationListsGoodsAndReturnablePackaging) {
    RegisterQuantitySpecPrintouts();
    // SKR lives in card file 3, of type 3, while the goods of this test are in card file 1. The
    // sheet has to put the two kinds into separate tables.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslKartMag (WK, Nazwa, TypKartoteki) VALUES (3, 'Opakowania kaucjonowane', 3);
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
            VALUES (3, 'SKR', 'Skrzynka plastikowa', 1, 'Towary', 'szt', '23');
    )"));
    // A receipt of 100 crates, dated before the issue, gives the 4 crates below some stock to come
    // from.
    lineOf(doc(1, 101, QStringLiteral("2024-01-02")), 3, QStringLiteral("SKR"), QStringLiteral("100"));
    const QString wz = doc(1, 201, QStringLiteral("2024-03-05"));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 7, DataZaladunku = '2024-03-05 06:30', "
                             "TempZaladunku = 4, Kierowca = 'Jan Kierowca', Pojazd = 'EL 12345' WHERE UID = ?"),
              {wz});
    const QString a = lineOf(wz, 1, QStringLiteral("A"), QStringLiteral("5"));
    // This packing must show twice: beside the goods as '2|opak. 3' and again in the packaging
    // table as 2 given out.
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET TerminPrzydDoSpoz = '2024-12-31', ID_OpakDef = 3, "
                             "OpakDef_ilosc = 2 WHERE UID = ?"),
              {a});
    // Has neither an expiry date nor a packing, so its last three columns must stay empty, and the
    // three decimals must survive as '1,255'.
    lineOf(wz, 1, QStringLiteral("K"), QStringLiteral("1.255"));
    lineOf(wz, 3, QStringLiteral("SKR"), QStringLiteral("4"));

    // The text-mode form is loaded directly here. Connection, message hook and parameters are set
    // before Load, because Load itself checks the parameters and reports through the hook, as the
    // second report below shows.
    TMyReport rep;
    rep.Conn = &db();
    rep.Hooks.message = [this](int, const QString& t, const QString&) { m_messages << t; };
    rep.Params.SetValue(QStringLiteral("DokTrans_UID"), wz);
    rep.PR->Load(QStringLiteral("TR_PR_SpecIlosc"), QStringLiteral("Specyfikacja"), 1);
    // Must stop the test on failure, since Form is dereferenced on the next line.
    ASSERT_TRUE(rep.PR->IsLoaded());
    const report::TTextOutput out = report::RenderText(rep.PR->Form->Layout());
    EXPECT_TRUE(m_messages.isEmpty());
    ASSERT_EQ(out.pageCount(), 1);
    const QString t = Squeeze(out.pages.first());
    // Runs of spaces are already collapsed, so these rows fix the order and content of the columns
    // but not their widths.
    for (const QString& expected :
         {QStringLiteral("Hurtownia Łąka"), QStringLiteral("Sprzedaż"),
          QStringLiteral("WZ (201) nr: %1 z dnia 05-03-2024").arg(nrDok(wz)), QStringLiteral("ODBIORCA:"),
          QStringLiteral("(7) Sklep Pod Świerkiem"), QStringLiteral("Data załadunku: 05-03-2024 06:30"),
          QStringLiteral("Temperatura załadunku (st.C): 4"),
          QStringLiteral("|Nazwa towaru |JM | Ilość|Data przyd |Opakowania zwrotne |"),
          QStringLiteral("| | | | | Ilość|Rodzaj |"), QStringLiteral("|Towar A |szt | 5|31-12-2024 | 2|opak. 3 |"),
          QStringLiteral("|Kawa ziarnista palona |kg | 1,255| | | |"),
          QStringLiteral("|Opakowanie zwrotne |JM | Wydano| Zwrócono|"),
          QStringLiteral("|Skrzynka plastikowa | | 4| |"), QStringLiteral("|opak. 3 | | 2| |"),
          QStringLiteral("Jan Kierowca EL 12345"), QStringLiteral("Wystawił"), QStringLiteral("Odebrał"),
          QStringLiteral("Strona 1 z 1"), QStringLiteral(".: Drukowano dnia:")})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString() << "\n" << out.pages.first().toStdString();
    // Packaging lines are not goods; one page continues nothing.
    EXPECT_FALSE(t.contains(QStringLiteral("|Skrzynka plastikowa |szt")));
    EXPECT_FALSE(t.contains(QStringLiteral("Kontynuacja dokumentu")));
    EXPECT_FALSE(t.contains(QStringLiteral("Dokończenie na następnej stronie")));

    // No DokTrans_UID is set on this report, so Load must answer with the parameter message. The
    // list was empty until now, so it must hold exactly that one.
    TMyReport bad;
    bad.Hooks.message = [this](int, const QString& t, const QString&) { m_messages << t; };
    bad.PR->Load(QStringLiteral("TR_PR_SpecIlosc"), QStringLiteral("Specyfikacja"), 1);
    EXPECT_EQ(m_messages, QStringList{ParamsErrorText});
}

TEST_F(DocPrint2Test, TheRRInvoiceNamesTheFarmersIdentityAndAccount) {
    RegisterRRPrintouts();
    // The farmer gets two accounts and the default one is inserted second, so a printout that
    // merely took the first row would show the wrong bank. DokToz_rodzaj 1 has to come out as
    // 'dowód osobisty'.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslVAT (VAT) VALUES ('7');
        INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, Ulica, Miasto, Kod_Pocztowy, DokToz_rodzaj, DokToz_nr,
                                DokToz_datawydania, DokToz_wydanyprzez)
            VALUES (9, 'Jan Kowalski', 'Wiejska 3', 'Żółkiewka', '22-335', 1, 'ABC123456', '2020-02-01',
                    'Wójt Gminy Żółkiewka');
        INSERT INTO tslBanki (UID_MainTab, Konto, Nazwa, Domyslny)
            SELECT UID, '11 2222 3333 4444 5555 6666 7777', 'Bank Pocztowy', false FROM tblKlienci WHERE IDOdbiorcy = 9;
        INSERT INTO tslBanki (UID_MainTab, Konto, Nazwa, Domyslny)
            SELECT UID, '22 8888 9999 0000 1111 2222 3333', 'Bank Spółdzielczy w Krasnymstawie', true
            FROM tblKlienci WHERE IDOdbiorcy = 9;
    )"));
    const QString pz = doc(1, 101, QStringLiteral("2024-03-02"));
    // The row starts as an ordinary receipt; the farmer, the invoice number and the payment date
    // set here are what the RR printout shows.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 9, Nr_Faktury = 'RR/3/2024', "
                             "Termin_Zaplaty = '2024-03-16' WHERE UID = ?"),
              {pz});
    saleLine(pz, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("100.00"), QStringLiteral("7"));
    // Net value is 100.00 + 2 × 17.28 = 134.56. Tax at 7 percent is 7.00 + 2.42 = 9.42, which
    // gives the 143,98 expected below.
    saleLine(pz, QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("17.28"), QStringLiteral("7"));
    const QString t = Squeeze(print(QStringLiteral("TR_FakturaRR"), {{QStringLiteral("NrMag"), QStringLiteral("0001")},
                                                                     {QStringLiteral("DokTrans_UID"), pz}}));
    // The bank name is split over two expected strings because the printed sentence wraps after
    // 'Bank Spółdzielczy w'. A change of font or field width moves that break and fails the test
    // even if the data is right.
    for (const QString& expected :
         {QStringLiteral("Faktura VAT RR nr RR/3/2024"), QStringLiteral("(9) Jan Kowalski"),
          QStringLiteral("Dokument stwierdzający tożsamość:"),
          QStringLiteral("dowód osobisty nr ABC123456 wydany przez Wójt Gminy Żółkiewka dnia 01-02-2020"),
          QStringLiteral("Należność należy przelać w terminie do 16-03-2024 na rachunek rolnika zryczałtowanego w "
                         "banku: Bank Spółdzielczy w"),
          QStringLiteral("Krasnymstawie, konto: 22 8888 9999 0000 1111 2222 3333"),
          QStringLiteral("Imię i nazwisko: Jan Kowalski"), QStringLiteral("143,98"),
          QStringLiteral("towarów i usług oraz podatku akcyzowym")})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString() << "\n" << t.toStdString();
}

// A serial number belongs on the card if its unit left on this issue, whichever document it was
// registered on.
TEST_F(DocPrint2Test, TheWarrantyCardListsTheSerialNumbersThatWentOut) {
    RegisterWarrantyPrintouts();
    // A unit registered on a receipt and later given out on the issue, and one registered on the issue itself.
    const QString pz = doc(1, 101, QStringLiteral("2024-01-03"));
    const QString pzLine = lineOf(pz, 1, QStringLiteral("A"), QStringLiteral("2"));
    const QString wz = doc(1, 201, QStringLiteral("2024-03-05"));
    const QString wzLine = lineOf(wz, 1, QStringLiteral("A"), QStringLiteral("2"));
    lineOf(wz, 1, QStringLiteral("B"), QStringLiteral("1"));
    // SN-001 hangs on the receipt's line and is tied to the issue only through UID_DokTrans_R, so
    // a search by the issue's own lines would miss it. SN-002 was registered on the issue and has
    // no UID_DokTrans_R. SN-999 has the receipt alone and must not print.
    db().exec(QStringLiteral("INSERT INTO tblKartSeria (UID_DokTrans_P, UID_DokTrans_R, UID_DokTransSzcz, "
                             "NrSeryjnyWlasny, NrSeryjnyDostawcy, IloscMiesGwarancji) VALUES "
                             "(?, ?, ?, 'SN-001', 'PROD-77', 24), (?, NULL, ?, 'SN-002', 'PROD-78', 12), "
                             "(?, NULL, ?, 'SN-999', 'PROD-99', 6)"),
              {pz, wz, pzLine, wz, wzLine, pz, pzLine});
    // This printout finds its document by warehouse, document code and number, not by UID as the
    // RR invoice does.
    const QString t = Squeeze(print(QStringLiteral("TR_Gwarancja"), {{QStringLiteral("NrMag"), QStringLiteral("1")},
                                                                     {QStringLiteral("KodDokR"), QStringLiteral("201")},
                                                                     {QStringLiteral("NrDok"), nrDok(wz)}}));
    EXPECT_TRUE(t.contains(QStringLiteral("Dokument gwarancyjny"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("SN-001 PROD-77 24"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("SN-002 PROD-78 12")));
    EXPECT_TRUE(t.contains(QStringLiteral("Towar B"))) << "a line without serial numbers prints once";
    EXPECT_FALSE(t.contains(QStringLiteral("SN-999"))) << "a unit still in stock";
}

// Follows a template all the way: the queries of the print kind are opened, the file is parsed
// into a layout, and the layout is rendered as text with functions called from its fields.
TEST_F(DocPrint2Test, ATextTemplateOfAPaymentCallsItsFunctions) {
    const QString uid = db().scalar(QStringLiteral("INSERT INTO tblWplaty (Typ, NrMag, Data, NrRap, NR) VALUES "
                                                   "('K', 1, '2024-03-20', 17, 'KP/5/2024') RETURNING UID"))
                            .toString();
    // Invoice 14 is inserted before 12 on purpose: the check at the end expects 12 first, so the
    // order must come from the query and not from insertion.
    for (const auto& [nr, kwota] : {std::pair{14, "100.50"}, std::pair{12, "1234.99"}})
        db().exec(QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono) "
                                 "VALUES (?, ?, ?::numeric)"),
                  {uid, sale(QStringLiteral("FaVat"), nr), QString::fromLatin1(kwota)});
    templates::TPrintContext ctx;
    // The value carries its own quotes, so it can stand as a text literal where a query takes it
    // in.
    ctx.Set(QStringLiteral("UID"), QLatin1Char('\'') + uid + QLatin1Char('\''));
    const templates::TWydrukItem* kind = templates::FindKind(QStringLiteral("Wpłaty"));
    ASSERT_TRUE(kind);
    const templates::TQueryResults results = templates::OpenQueryList(db(), *kind, ctx);
    // One row for each invoice the payment covers; the row section of the template is repeated
    // over them.
    ASSERT_EQ(results.value(QStringLiteral("qDane1")).rowCount(), 2);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("KP.WT"));
    {
        // The inner block closes the file, and so flushes it, before loadTemplate reads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Templates are kept in code page 1250.
        QStringEncoder cp1250("windows-1250");
        // The header section prints once, [qDane1] once per row, and the Stopka section closes the
        // rows with their total. The last line tries the edge cases: a rounding at the half, an
        // argument that is no number, and a function name that is not known.
        f.write(cp1250.encode(
            QStringLiteral("[Naglowek]\nKP {@qFirma.Nazwa_Firmy}\n"
                           "[qDane1]\n{NrDokumentu,-12}{Zaplacono,10:#,##0.00} {Digits2Words(Zaplacono)}\n"
                           "[qDane1.Stopka]\nRazem {Razem,10:#,##0.00} słownie: {Digits2Words(qDane1.Razem)}\n"
                           "WG: {MyRound(2.675)} EN: {Digits2WordsEN(=brak)}|{Nieznana(Razem)}|\n")));
    }
    templates::TTemplateData data;
    // The layout works from this pointer, so the results have to stay alive until the text has
    // been rendered.
    data.results = &results;
    data.function = templates::TemplateFunction;
    auto layout = templates::BuildTextLayout(data, {});
    ASSERT_TRUE(layout->loadTemplate(file));
    const QString t = Squeeze(report::RenderText(*layout).pages.join(QLatin1Char('\n')));
    // 1234.99 + 100.50 = 1335.49. The expected words come from the same function the template
    // calls, so the test checks that the right amount reaches it, not the wording.
    const QString words = Digits2Words(true, Currency::parse(QStringLiteral("1335.49")));
    // 'brak' is expected to read as zero, and the unknown function to leave nothing between the
    // two bars. MyRound prints 2.68 with a point, while the formatted amounts use a comma.
    for (const QString& expected :
         {QStringLiteral("KP Hurtownia Łąka"),
          QStringLiteral("FV/12/2024 1.234,99 ") +
              Squeeze(Digits2Words(true, Currency::parse(QStringLiteral("1234.99")))).trimmed(),
          QStringLiteral("FV/14/2024 100,50 ") +
              Squeeze(Digits2Words(true, Currency::parse(QStringLiteral("100.50")))).trimmed(),
          QStringLiteral("Razem 1.335,49 słownie: ") + Squeeze(words).trimmed(),
          QStringLiteral("WG: 2.68 EN: ") + Digits2WordsEN(true, Currency()) + QStringLiteral("||")})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString() << "\n" << t.toStdString();
    EXPECT_LT(t.indexOf(QStringLiteral("FV/12/2024")), t.indexOf(QStringLiteral("FV/14/2024")));
}

} // namespace
