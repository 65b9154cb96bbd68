// What each printable window hands the printout: opened on a small fixture and moved to its second document, it
// names that document to the report forms and the template window, hands a sales document to the fiscal printer,
// and refuses while its document is being edited; and every report a window owns, printed from it, shows its row.
#include "../printing/PdfText.h"
#include "DokListSteps.h"
#include "FU_DokList.h"
#include "FU_Inw.h"
#include "FU_KlientLista.h"
#include "FU_MDI.h"
#include "FU_Nota.h"
#include "FU_PodgladFaktury.h"
#include "FU_PrzegladDupl.h"
#include "FU_RepData.h"
#include "FU_SelectStanyMag.h"
#include "FU_SzybkaFaktura.h"
#include "FU_TworzDokumentRozch.h"
#include "FU_WystawDokSprzedazy.h"
#include "FU_ZamowieniaWlasne.h"
#include "FU_tbl_DokSprzedazy.h"
#include "FU_tbl_KartOp.h"
#include "FU_tbl_Klienci.h"
#include "FU_tbl_RecepturySzcz.h"
#include "FU_tbl_Wplaty.h"
#include "FU_tbl_Zamowienia.h"
#include "FU_tsl_NryZlecen.h"
#include "FakePrintService.h"
#include "SalesWindowFixture.h"
#include "U_Common.h"
#include "U_DateField.h"
#include "U_MyReport.h"
#include "U_OrdersWindows.h"
#include "U_PreparedReport.h"
#include "U_PrintEntry.h"
#include "U_ProductionWindows.h"
#include "U_Program.h"
#include "U_ReportRegistry.h"
#include "U_SalesDb.h"
#include "U_StockWindows.h"
#include "U_SysVars.h"
#include "U_TextReport.h"
#include "U_WinManager.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// Texts shown as texts when a case fails.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using namespace kalvero;
using kalvero::test::FilledRequest;
using kalvero::test::OpenDocumentsOfCode;
using kalvero::test::PdfText;
using kalvero::test::SalesWindowTest;
using kalvero::test::Squeeze;

namespace {

// Builds two of each printable document in a test database and holds the UIDs of the issues,
// invoices and payments as pairs, so index 0 is the row to avoid and index 1 the row a window is
// moved to. The first test opens each window directly on row 1 and reads the request it fills,
// once at rest and once with its dataset in edit. The derived fixture adds the installed program
// and captures what is printed; its test runs each window's reports through the main window and
// compares the text with both rows. The documents have to exist before any window opens, since
// windows find them by key.
class PrintRequests : public SalesWindowTest {
protected:
    // Two of each document; the windows are moved to the second.
    void SetUp() override {
        // The base set-up comes first because everything below writes through the db() and the
        // helpers it provides.
        SalesWindowTest::SetUp();
        // The stock list shows the last days' documents.
        Clock::setFixedNow(QDateTime(QDate::fromString(day(3, 12), Qt::ISODate), QTime(12, 0)));
        // The fixture installs the stock, orders and production windows by itself, as this class
        // does not install the whole program; the derived class does that later with
        // InstallProgram.
        InstallStanyMagIInw();
        InstallOrdersWindows();
        InstallProductionWindows();
        // Matches the warehouse number 1 written into the orders, stocktakings, production orders
        // and payments below.
        G().CurrentMag = 1;
        // The pairs differ by one day: index 0 falls on day(3, 10) and index 1 on day(3, 11), both
        // before the fixed clock of day(3, 12). The printout test tells the two rows apart by
        // these dates, so they must not become equal.
        for (int i = 0; i < 2; ++i) {
            wz[i] = issue(5, day(3, 10 + i));
            // One piece of V23 at 10.00 net and 12.30 gross with 23 percent tax, so both invoices
            // come to 12.30. The amount therefore cannot tell one invoice from the other; number
            // and date do.
            saleLine(wz[i], QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10.00"),
                     QStringLiteral("12.30"), QStringLiteral("23"));
            // Each invoice is made from its own issue, so wz[1] leads to fa[1]. The windows that
            // start from an issue but hand over an invoice are checked on this pairing.
            fa[i] = invoiceOf(wz[i], day(3, 10 + i));
            ASSERT_FALSE(fa[i].isEmpty());
        }
        // Without SysVars the period symbol is an empty string. It goes into both stocktakings as
        // %3.
        const QString okres = SysVars ? SysVars->OkresSpraw.Symbol : QString();
        // The three-argument arg() fills %1, %2 and %3 in a single pass, so text inside an
        // inserted UID is not replaced again. Fixed UIDs such as {ZAM-2} let the cases name the
        // second row directly, while the stocktakings and notes get their IDs from the database
        // and are looked up by number. Clients 5 and 6 have different discounts, 7.5 and 3.25, so
        // a page can be told to belong to client 6.
        db().execScript(QStringLiteral(R"(
            UPDATE tslKodyDok SET SzybkaFaktura = true WHERE KodDok = 201;
            INSERT INTO tblZamowienia (UID, Nr, IDOdbiorcy, Data, TerminRealizacji, Dok_NrMag, Waluta) VALUES
                ('{ZAM-1}', 1, 5, current_date, 14, 1, 'ZŁ'), ('{ZAM-2}', 2, 5, current_date, 14, 1, 'ZŁ');
            INSERT INTO tblZamowieniaWlasne (UID, Nr, IDDostawcy, NrMagDostawy, DataZam, SposobZaplaty, TerminZaplaty)
                VALUES ('{ZW-1}', 1, 5, 1, current_date, 'przelew', current_date + 14),
                       ('{ZW-2}', 2, 5, 1, current_date, 'przelew', current_date + 14);
            INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta) VALUES
                ('{ZL-1}', 1, 'ZP/1', 'Chleb', current_date, 5, 'ZŁ'),
                ('{ZL-2}', 1, 'ZP/2', 'Bułki', current_date, 5, 'ZŁ');
            INSERT INTO tblNoty (NrKolejny, DataWystawienia, IDODbiorcy, UIDFa, TrescPrzed, TrescPo) VALUES
                ('1/N', current_date, 5, '%1', 'było', 'jest'), ('2/N', current_date, 5, '%2', 'było', 'jest');
            INSERT INTO tblInwWykaz (NrInw, NrMag, Symbol, DataInw) VALUES (1, 1, '%3', current_date),
                                                                          (2, 1, '%3', current_date);
            INSERT INTO tblUpustyKlienta (IDOdbiorcy, Asortyment, UpustProcent) VALUES (5, 1, 7.5), (6, 1, 3.25);
        )")
                            .arg(fa[0], fa[1], okres));
        // The database makes the UIDs, so they are read back with RETURNING. Both payments carry
        // the same date and type C; the report number, 1 or 2, is what sets them apart on a page.
        for (int i = 0; i < 2; ++i)
            wpl[i] = db().scalar(QStringLiteral("INSERT INTO tblWplaty (Typ, NrMag, Data, NrRap) VALUES ('C', 1, ?, ?) "
                                                "RETURNING UID"),
                                 {QDate::fromString(day(3, 1), Qt::ISODate), i + 1})
                         .toString();
    }
    // The fixed time is shared by the whole process and would otherwise reach the tests after this
    // one. It is cleared before the base takes the rest down.
    void TearDown() override {
        Clock::setFixedNow({});
        SalesWindowTest::TearDown();
    }
    // Shows a window outside the main window and gives it back with its own type, so a case can go
    // on calling its methods. The window gets no parent here; the test that asked for it deletes
    // it.
    template <class W> static W* show(W* w) {
        w->resize(1100, 700);
        w->show();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
        return w;
    }
    // The ASSERT ends this helper alone, not the test that calls it: the failure is recorded and
    // the caller goes on with its next line. Events are processed after the move so that whatever
    // the window queued for the new row is done before a request is read.
    static void locate(TDataSet* ds, const char* field, const QVariant& value) {
        ASSERT_TRUE(ds->locate({QString::fromLatin1(field)}, {value}))
            << field << " " << value.toString().toStdString();
        QApplication::processEvents();
    }

    QString wz[2], fa[2], wpl[2];
};

// One window on its second document: what it must hand over, and the dataset whose editing makes it refuse.
struct Case {
    // Used in the trace of a failure, not to open the window; open makes it.
    const char* window;
    // Makes the window, moves it to its second document and returns it undestroyed; the loop of
    // the test owns it from then on.
    std::function<TDataWindow*()> open;
    const char* dokument; // the template window's document kind; empty: the window offers none
    const char* param;    // the report forms' key of the document
    // Compared as text, so a numeric key such as a stocktaking's ID is written here with
    // QString::number.
    QString key;
    QString templateKey;        // the template window's UID or ID
    // Null and empty mean different things. Null expects no sales document at all; an empty string
    // expects the document's UID with no kind, as for TF_PodgladFaktury; "FaVat" expects both.
    const char* sale = nullptr; // the document goes to the fiscal printer, as a sale of that kind
    // Left empty for a window with no dataset to put into edit here; the second half of the check
    // is then skipped.
    std::function<TDataSet*(TDataWindow*)> edited = {};
    // False for TF_tbl_KartOp alone: while its row is edited the request comes without a key and
    // without a message.
    bool refuses = true; // while edited, the window says why instead of leaving the request empty
};

// The keys are worked out while the table of cases is built, before the first window opens. A case
// that writes to the database must therefore allow for this, as the one for TF_Nota does.
TEST_F(PrintRequests, EachWindowHandsOverItsCurrentDocument) {
    // Looked up by the index V8, since this UID is not one the fixture chose.
    const QString kartOp = db().scalar(QStringLiteral("SELECT UID FROM tblKartOp WHERE Indeks = 'V8'")).toString();
    const int inw = db().scalar(QStringLiteral("SELECT ID FROM tblInwWykaz WHERE NrInw = 2")).toInt();
    // The ID of the second note in the fixture. The case that issues a new note expects the next
    // number after it.
    const int nota = db().scalar(QStringLiteral("SELECT ID FROM tblNoty WHERE NrKolejny = '2/N'")).toInt();
    const QString nrWz =
        db().scalar(QStringLiteral("SELECT Nr_dokum FROM tblDokTrans WHERE UID = ?"), {wz[1]}).toString();
    ASSERT_FALSE(kartOp.isEmpty());
    ASSERT_GT(inw, 0);
    ASSERT_GT(nota, 0);

    const Case cases[] = {
        {"TF_DokList",
         [&]() -> TDataWindow* {
             // This window lists documents of one code, so the issues' code 201 is opened before
             // the row is looked for. Level 2 is checked as well, because the request is to name a
             // document and not a row of a higher level.
             auto* w = show(new TF_DokList);
             OpenDocumentsOfCode(w, true, 201);
             locate(w->DokDataSet(), "UID", wz[1]);
             EXPECT_EQ(w->GetListLevel(), 2);
             return w;
         },
         "D", "DokTrans_UID", wz[1], wz[1]},
        {"TF_tbl_KartOp",
         [&]() -> TDataWindow* {
             // The records are fetched before the search, so that the row V8 is looked for in the
             // full list.
             auto* w = show(new TF_tbl_KartOp);
             w->GetAllRecords();
             locate(w->KartOpDataSet(), "Indeks", QStringLiteral("V8"));
             return w;
         },
         "", "KartOp_UID", kartOp, QString(), nullptr,
         [](TDataWindow* w) { return static_cast<TF_tbl_KartOp*>(w)->KartOpDataSet(); }, false},
        {"TF_Inw",
         [&]() -> TDataWindow* {
             auto* w = show(new TF_Inw);
             locate(w->InwDataSet(), "ID", inw);
             return w;
         },
         "I", "Inw_ID", QString::number(inw), QString::number(inw), nullptr,
         [](TDataWindow* w) { return static_cast<TF_Inw*>(w)->InwDataSet(); }},
        {"TF_tbl_DokSprzedazy",
         [&]() -> TDataWindow* {
             // The window is set by the kind's caption, "Faktura VAT", while the request is
             // expected to carry its symbol, "FaVat".
             auto* w = show(new TF_tbl_DokSprzedazy);
             w->SetTypDok(QStringLiteral("Faktura VAT"));
             locate(w->DokDataSet(), "UID", fa[1]);
             return w;
         },
         "F", "DokSprz_UID", fa[1], fa[1], "FaVat",
         [](TDataWindow* w) { return static_cast<TF_tbl_DokSprzedazy*>(w)->DokDataSet(); }},
        {"TF_PodgladFaktury",
         [&]() -> TDataWindow* {
             // The invoice is given by its UID and not found in a list, so there is no row to
             // locate and no editing to test.
             auto* w = show(new TF_PodgladFaktury);
             w->PokazFakture(fa[1]);
             return w;
         },
         "F", "DokSprz_UID", fa[1], fa[1], ""},
        {"TF_WystawDokSprzedazy",
         [&]() -> TDataWindow* {
             // The window is given the issue wz[1] but must hand over fa[1], the invoice already
             // made from it.
             auto* w = show(new TF_WystawDokSprzedazy);
             EXPECT_TRUE(w->UstawDokument(wz[1]));
             return w;
         },
         "F", "DokSprz_UID", fa[1], fa[1], ""},
        {"TF_SzybkaFaktura",
         [&]() -> TDataWindow* {
             // The kind, the code and the client are set in the order a user fills them in, and
             // each handler is called by hand after its field is set. The code 201 can be chosen
             // because the fixture sets SzybkaFaktura on it. The row is then found by the issue's
             // UID, though the key handed over is that of its invoice; this is also why the
             // dataset put into edit is FaDataSet and not the list.
             auto* w = show(new TF_SzybkaFaktura);
             auto* typ = w->findChild<QComboBox*>(QStringLiteral("cbTypDok"));
             typ->setCurrentIndex(typ->findData(QStringLiteral("FaVat")));
             w->cbTypDokChange();
             auto* kod = w->findChild<QComboBox*>(QStringLiteral("listKodDok"));
             kod->setCurrentIndex(kod->findData(201));
             w->listKodDokClick();
             auto* id = w->findChild<QLineEdit*>(QStringLiteral("edIDOdbiorcy"));
             id->setText(QStringLiteral("5"));
             w->edIDOdbiorcyExit();
             locate(w->ListaDataSet(), "UID_DokTrans", wz[1]);
             return w;
         },
         "F", "DokSprz_UID", fa[1], fa[1], "FaVat",
         [](TDataWindow* w) { return static_cast<TF_SzybkaFaktura*>(w)->FaDataSet(); }},
        {"TF_tbl_Wplaty",
         [&]() -> TDataWindow* {
             // The fixture's payments wpl are of type C, so the window is switched to that type
             // before the row is looked for.
             auto* w = show(new TF_tbl_Wplaty);
             w->UstawTyp(QStringLiteral("C"));
             locate(w->WplDataSet(), "UID", wpl[1]);
             return w;
         },
         "W", "Wplaty_UID", wpl[1], wpl[1], nullptr,
         [](TDataWindow* w) { return static_cast<TF_tbl_Wplaty*>(w)->WplDataSet(); }},
        {"TF_Nota",
         [&]() -> TDataWindow* {
             // This case issues a note instead of finding one: the invoice, both texts and the
             // client check come before Wystaw. The fixture's second note was the last one
             // inserted, so the new one takes the next ID, hence nota + 1 as the key.
             auto* w = show(new TF_Nota);
             w->UstawFakture(fa[1], 5);
             w->EdTrescPrzed()->setPlainText(QStringLiteral("było"));
             w->EdTrescPo()->setPlainText(QStringLiteral("jest"));
             w->SprawdzOdbiorce();
             EXPECT_GT(w->Wystaw(), 0) << harness->dialogs.join(u'|').toStdString();
             return w;
         },
         "", "IDNoty", QString::number(nota + 1), QString()},
        {"TF_PrzegladWystawionych",
         [&]() -> TDataWindow* {
             // The list is a plain table without a dataset, so the note is found by the text "2/N"
             // in whichever column holds it. Cells may have no item, which is why each is tested
             // before its text is read.
             auto* w = show(new TF_PrzegladWystawionych(TF_PrzegladWystawionych::Rodzaj::Noty));
             EXPECT_TRUE(w->Wczytaj());
             for (int r = 0; r < w->DbgList()->rowCount(); ++r)
                 for (int c = 0; c < w->DbgList()->columnCount(); ++c)
                     if (w->DbgList()->item(r, c) && w->DbgList()->item(r, c)->text() == QLatin1String("2/N"))
                         w->DbgList()->setCurrentCell(r, c);
             return w;
         },
         "", "IDNoty", QString::number(nota), QString()},
        {"TF_tbl_Zamowienia",
         [&]() -> TDataWindow* {
             auto* w = show(new TF_tbl_Zamowienia);
             locate(w->ZamDataSet(), "UID", QStringLiteral("{ZAM-2}"));
             return w;
         },
         "Z", "UID", QStringLiteral("{ZAM-2}"), QStringLiteral("{ZAM-2}"), nullptr,
         [](TDataWindow* w) { return static_cast<TF_tbl_Zamowienia*>(w)->ZamDataSet(); }},
        {"Tf_ZamowieniaWlasne",
         [&]() -> TDataWindow* {
             auto* w = show(new Tf_ZamowieniaWlasne);
             locate(w->ZamWlDataSet(), "UID", QStringLiteral("{ZW-2}"));
             return w;
         },
         "M", "ZamWlasneUID", QStringLiteral("{ZW-2}"), QStringLiteral("{ZW-2}"), nullptr,
         [](TDataWindow* w) { return static_cast<Tf_ZamowieniaWlasne*>(w)->ZamWlDataSet(); }},
        {"TF_tbl_UpustyKlienta",
         [&]() -> TDataWindow* {
             // The window's key is the client, not a row of the list, so choosing client 6 is
             // enough. That client's single discount gives the list a row to put into edit.
             auto* w = show(new TF_KlientLista(*KlientListaKlasy(QStringLiteral("TF_tbl_UpustyKlienta"))));
             w->UstawKlienta(6);
             return w;
         },
         "", "AnUpusty_Odbiorca", QStringLiteral("6"), QString(), nullptr,
         [](TDataWindow* w) { return static_cast<TF_KlientLista*>(w)->Lista(); }},
        {"TF_tsl_NryZlecen",
         [&]() -> TDataWindow* {
             auto* w = show(new TF_tsl_NryZlecen);
             locate(w->ZlecDataSet(), "UID", QStringLiteral("{ZL-2}"));
             return w;
         },
         "L", "ZlecenieUID", QStringLiteral("{ZL-2}"), QStringLiteral("{ZL-2}"), nullptr,
         [](TDataWindow* w) { return static_cast<TF_tsl_NryZlecen*>(w)->ZlecDataSet(); }},
    };
    // Each window is opened, checked and deleted before the next one, so a single window of the
    // table stands at a time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // A QPointer turns null if the window is destroyed on the way, so the later steps can test
        // it and the final delete does no harm.
        QPointer<TDataWindow> w = c.open();
        ASSERT_TRUE(w);
        const TReportRequest r = FilledRequest(*w);
        EXPECT_TRUE(r.Refusal.isEmpty()) << r.Refusal.toStdString();
        EXPECT_EQ(r.Params.GetValue(QString::fromLatin1(c.param)).toString(), c.key);
        EXPECT_EQ(r.Template.Dokument, QString::fromLatin1(c.dokument));
        // A template is named by a UID or by a numeric ID. The UID is taken if there is one, else
        // the ID as text, else an empty string, which equals the empty key of the windows that
        // offer no template.
        EXPECT_EQ(r.Template.UID.value_or(r.Template.ID ? QString::number(*r.Template.ID) : QString()), c.templateKey);
        // A null and an empty QString compare as equal, so a window with no sale passes whichever
        // of the two it leaves.
        EXPECT_EQ(r.SalesUid, c.sale ? c.key : QString()) << "the fiscal printer's document";
        EXPECT_EQ(r.SalesType, QString::fromLatin1(c.sale ? c.sale : ""));
        if (c.edited && w) {
            TDataSet* ds = c.edited(w);
            // The same window is asked again with its row in edit. Whatever was handed over a
            // moment ago must now be gone, or a printout would show the saved row while the user
            // sees a changed one.
            ds->edit();
            ASSERT_TRUE(ds->isEditing());
            const TReportRequest e = FilledRequest(*w);
            // Both directions are checked: a window that refuses must give a message, and one that
            // does not must leave it empty.
            EXPECT_EQ(e.Refusal.isEmpty(), !c.refuses);
            EXPECT_TRUE(e.Params.GetValue(QString::fromLatin1(c.param)).isNull()) << "no key while edited";
            EXPECT_TRUE(e.SalesUid.isEmpty());
            EXPECT_FALSE(e.Template.UID || e.Template.ID);
            // Leaves edit mode before the window is deleted, so that closing does not meet an
            // unsaved row.
            ds->cancel();
        }
        delete w.data();
        QApplication::processEvents();
    }
}

} // namespace

namespace {

// The program as installed, on the documents above: a print of a window's report goes the user's whole way (the
// main window's print command, the window's request, the report chosen in the parameter window, the report form)
// and is written to a file.
class WindowPrintouts : public PrintRequests {
protected:
    // Set in the constructor because the base reads it in SetUp; F_MDI and its print command are
    // needed by the test.
    WindowPrintouts() { withMainWindow = true; }
    void SetUp() override {
        // The order matters: the program is installed on the data module the base made, and the
        // program directory is moved to the temporary one before the templates are written below.
        PrintRequests::SetUp();
        InstallProgram();
        SetProgramDir(m_dir.path());
        // The second production order needs a material amount that can be worked out: recipe
        // {REC-2} takes 2 of V8 for 1 of V23, and {ZL-2} orders 3, so its page must show 6,00 of
        // V8. The first order uses V5 instead, so "Towar 5" on that page would mean the wrong
        // recipe. The cash desk may already exist, hence ON CONFLICT DO NOTHING.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tblReceptury (UID, WK, Indeks, Nr, Nazwa, DataZalozenia, NaIlosc, TypJM)
                VALUES ('{REC-1}', 1, 'V23', 1, 'Receptura pierwsza', current_date, 1, 0),
                       ('{REC-2}', 1, 'V23', 2, 'Receptura druga', current_date, 1, 0);
            INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc, Wydajnosc)
                VALUES ('{REC-1}', 0, 1, 'V5', 1, 100), ('{REC-2}', 0, 1, 'V8', 2, 100);
            INSERT INTO tslNryZlecenSzcz (UID_MainTab, WK, Indeks, Cena, Ilosc, UID_Receptura)
                VALUES ('{ZL-1}', 1, 'V23', 5, 4, '{REC-1}'), ('{ZL-2}', 1, 'V23', 5, 3, '{REC-2}');
            INSERT INTO tslKasa (NrKasy, Nazwa, StanPoczatkowy) VALUES (1, 'Kasa główna', 0) ON CONFLICT DO NOTHING;
        )"));
        // Receipts from a supplier, receipts of the retail kind and cash payments of the invoices, two of each.
        for (int i = 0; i < 2; ++i) {
            // The receipts take code 101 and hold V8 in quantities 3 and 4. The client is set
            // afterwards by the UPDATE.
            pz[i] = doc(1, 101, day(3, 10 + i));
            line(pz[i], QStringLiteral("V8"), QString::number(3 + i), QStringLiteral("4.00"));
            db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 5 WHERE UID = ?"), {pz[i]});
            const QString wzPar = issue(5, day(3, 10 + i));
            // The retail receipts need issues of their own, since wz is already invoiced. Their
            // quantities are 2 and 3 of V5, so "Towar 5 3" marks the second receipt and "Towar 5
            // 2" the first.
            saleLine(wzPar, QStringLiteral("V5"), QString::number(2 + i), QStringLiteral("10.00"),
                     QStringLiteral("10.50"), QStringLiteral("5"));
            // Starts from the request for an ordinary invoice and changes what makes it a retail
            // receipt paid at once: the kind, cash and a term of 0 days.
            TAutoDokSprz a = invoiceRequest(wzPar, day(3, 10 + i));
            a.typ = QStringLiteral("Paragon");
            a.sposobZaplaty = QStringLiteral("gotówka");
            a.terminDni = 0;
            par[i] = AutoCreateDokSprz(db(), a);
            ASSERT_FALSE(par[i].isEmpty());
            // The numbers are chosen to be readable on a page: KP/1 with report 7 and KP/2 with
            // report 8.
            kp[i] =
                db().scalar(QStringLiteral("INSERT INTO tblWplaty (Typ, NrMag, ID, Data, NrRap, NR) "
                                           "VALUES ('K', 1, 1, ?, ?, ?) RETURNING UID"),
                            {QDate::fromString(day(3, 10 + i), Qt::ISODate), 7 + i, QStringLiteral("KP/%1").arg(i + 1)})
                    .toString();
            // Each payment, cash and type C alike, gets one line that pays 6.15 of its invoice,
            // half of the 12.30. Through this line the payment's page can name the client.
            for (const QString& wplata : {kp[i], wpl[i]})
                db().exec(QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono) "
                                         "VALUES (?, ?, 6.15)"),
                          {wplata, fa[i]});
        }
        // The definable invoices take their header from the firm's template.
        QDir().mkpath(GetTemplatesDir());
        // The header fills in the number and the firm, which gives a line such as "Faktura VAT nr
        // ... dla Piekarnia Kłos" for the test to look for. The file is closed before any report
        // reads it, so that the text is written out and not left in a buffer.
        QFile naglowek(GetTemplatesDir() + QStringLiteral("FaVat_H_.rtf"));
        ASSERT_TRUE(naglowek.open(QIODevice::WriteOnly));
        naglowek.write("{\\rtf1\\ansi\\ansicpg1250\\pard Faktura VAT nr <NrDokumentu> dla <Nazwa_Firmy>\\par}");
        naglowek.close();
        QFile stopka(GetTemplatesDir() + QStringLiteral("FaVat_F_.rtf"));
        ASSERT_TRUE(stopka.open(QIODevice::WriteOnly));
        // The two escapes are the Windows-1250 codes of the Polish letters in "płatności",
        // matching the code page the RTF declares.
        stopka.write("{\\rtf1\\ansi\\ansicpg1250\\pard Termin p\\'b3atno\\'9cci: <TerminZaplaty>\\par}");
        stopka.close();
        ASSERT_NE(MyReport, nullptr);
        // Answers the checks made before printing with yes, so that a case depends on its window
        // and report alone.
        PrintingSeams().checks = [] { return true; };
        // The report forms are under test here, not the template print window.
        PrintingSeams().templateWindow = [](bool, const TReportRequest&) { return false; };
        // The parameter window opens as the user sees it; the user chooses the report, types what the case asks
        // and confirms; the window then goes as the user's OK takes it away.
        MyReport->Hooks.runParamWindow = [this](const QString& caption) {
            // RunRepData holds this hook until the window is done, so the user's part is played by
            // a timer that fires while it waits. The timer and the flag are local: both end with
            // the hook, and no tick can come after that.
            QTimer confirm;
            bool confirmed = false;
            QObject::connect(&confirm, &QTimer::timeout, [this, &confirmed] {
                auto* w = qobject_cast<TF_RepData*>(FindOpenForm(QStringLiteral("TF_RepData")));
                // The first ticks may come before the window is open; they do nothing and the next
                // one looks again.
                if (!w)
                    return;
                // A tick after the choice was made finds the window still there and removes it, so
                // that the next report gets a new one.
                if (confirmed) {
                    w->deleteLater();
                    return;
                }
                // Set before anything is chosen, so that the choice is made once even if more
                // ticks come.
                confirmed = true;
                // MatchFixedString compares the whole text without regard to case.
                const int i = w->reportList()->findText(m_report, Qt::MatchFixedString);
                if (i < 0) {
                    // The report is not on the list: the flag carries this to the test, and
                    // cancelling lets RunRepData return instead of waiting on.
                    m_offered = false;
                    w->cancel();
                    return;
                }
                w->reportList()->setCurrentIndex(i);
                // Typing comes after the report is chosen, because a value may go only into a
                // panel shown for it. A parameter with no shown panel fails here, under its own
                // name.
                for (const auto& [name, value] : m_typed) {
                    TParamPanel* p = w->panel(ReportParamIndex(name));
                    EXPECT_TRUE(p && w->shownPanels().contains(p)) << name.toStdString();
                    if (p)
                        p->setValue(value);
                }
                w->ok();
            });
            // Started before the call that waits; after it there would be nobody to confirm the
            // window.
            confirm.start(20);
            RunRepData(caption);
        };
        // Stands in the place of the printer for graphic reports: the page is written as a PDF and
        // its text read back, so the test sees what reached the page. If the file cannot be
        // written, m_page stays empty and the test reports that nothing was printed.
        MyReport->Hooks.printGraphic = [this](const report::TPreparedReport& p, int) {
            const QString file = m_dir.filePath(QStringLiteral("wydruk.pdf"));
            if (!report::WritePdf(p, file))
                return false;
            m_page = Squeeze(PdfText(file));
            return true;
        };
        // Text reports skip the PDF. Their pages are joined with a form feed and squeezed the same
        // way, so the checks treat both kinds of report alike.
        MyReport->Hooks.printText = [this](const report::TTextOutput& out, int) {
            m_page = Squeeze(out.pages.join(QLatin1Char('\f')));
            return true;
        };
    }
    // Undoes SetUp in reverse: the program goes first, while the data module it was installed on
    // still exists.
    void TearDown() override {
        UninstallProgram();
        SetProgramDir(QString());
        PrintRequests::TearDown();
    }
    // Supplier receipts, retail receipts and cash payments; as with the base's pairs, index 1 is
    // the row to be printed.
    QString pz[2], par[2], kp[2];
    QString m_report;                   // the report the user chooses in the parameter window
    std::map<QString, QString> m_typed; // what the user types into its panels, by parameter name
    // Cleared when the parameter window does not list m_report; set back to true before each
    // report.
    bool m_offered = true;
    // The squeezed text of the last printout, filled by either print hook. Empty means that
    // nothing was printed.
    QString m_page;
    QTemporaryDir m_dir;
};

// Opens a window by its class name, as the program does, and gives it back with its own type. A
// missing window and one of another type both come back as null. EXPECT is used because ASSERT
// cannot stand in a function that returns a value.
template <class W> W* opened(const char* cls) {
    auto* w = qobject_cast<W*>(ShowMyForm(QString::fromLatin1(cls)));
    EXPECT_NE(w, nullptr) << cls;
    QApplication::processEvents();
    return w;
}

// Every report a window owns, printed from that window on its second row: the page shows that row, which a
// printout of the first row would not, and nothing of the first row, which a printout of every row would.
TEST_F(WindowPrintouts, EveryWindowsReportPrintsItsCurrentRow) {
    // The number is trimmed because it is joined into phrases that must match the page exactly.
    auto nrDok = [this](const QString& uid) {
        return db()
            .scalar(QStringLiteral("SELECT Nr_dokum FROM tblDokTrans WHERE UID = ?"), {uid})
            .toString()
            .trimmed();
    };
    // The day of the second documents, 11, and on the next line that of the first, 10, in the form
    // the pages print.
    const QString dzien = QDate::fromString(day(3, 11), Qt::ISODate).toString(QStringLiteral("dd-MM-yyyy"));
    const QString dzien0 = QDate::fromString(day(3, 10), Qt::ISODate).toString(QStringLiteral("dd-MM-yyyy"));
    const QString nrFa = QString::number(number(fa[1])), nrPar = QString::number(number(par[1]));
    const QString nrFa0 = QString::number(number(fa[0])), nrPar0 = QString::number(number(par[0]));
    const int inw = db().scalar(QStringLiteral("SELECT ID FROM tblInwWykaz WHERE NrInw = 2")).toInt();
    // The words after the number close the phrase, so that 2 cannot match the start of a longer
    // number.
    const QString nrInw = QStringLiteral("Inwentaryzacja nr: 2 z dnia");
    // A stock document's page: its code, number and date.
    const QStringList issueShows{QStringLiteral("nr: ") + nrDok(wz[1]), dzien};
    const QStringList receiptShows{QStringLiteral("nr: ") + nrDok(pz[1]), dzien};
    const QStringList issueHides{QStringLiteral("nr: ") + nrDok(wz[0]), dzien0};
    const QStringList receiptHides{QStringLiteral("nr: ") + nrDok(pz[0]), dzien0};
    // How to test the reports of one window. All three take the registry row, because one window
    // may own reports that print different documents.
    struct Owner {
        std::function<QWidget*(const TReportItem&)> open;
        std::function<QStringList(const TReportItem&)> shows; // what of the current row the page shows
        std::function<QStringList(const TReportItem&)> hides; // what of the first row it must not show
    };
    // For windows whose reports all show the same thing: keeps the list by value and ignores the
    // row.
    auto always = [](QStringList s) { return [s](const TReportItem&) { return s; }; };
    // Keyed by the owner's class name as the registry gives it. A window that gets its first
    // report needs an entry here, or the loop below stops at it.
    const std::map<QString, Owner> owners = {
        {"TF_DokList",
         {[&](const TReportItem& row) -> QWidget* {
              // The receipts' reports on a receipt, the issues' on an issue.
              const bool receipt = row.Rodzaj == 1;
              auto* w = opened<TF_DokList>("TF_DokList");
              OpenDocumentsOfCode(w, !receipt, receipt ? 101 : 201);
              locate(w->DokDataSet(), "UID", receipt ? pz[1] : wz[1]);
              return w;
          },
          [&](const TReportItem& row) {
              // This layout heads the receipt with a phrase of its own, so it is picked out before
              // the choice by Rodzaj.
              if (row.QRClass == QLatin1String("TR_FakturaRR"))
                  return QStringList{QStringLiteral("Faktura VAT RR nr ") + nrDok(pz[1]), dzien};
              return row.Rodzaj == 1 ? receiptShows : issueShows;
          },
          [&](const TReportItem& row) {
              if (row.QRClass == QLatin1String("TR_FakturaRR"))
                  return QStringList{QStringLiteral("Faktura VAT RR nr ") + nrDok(pz[0]), dzien0};
              return row.Rodzaj == 1 ? receiptHides : issueHides;
          }}},
        {"TF_tbl_DokSprzedazy",
         {[&](const TReportItem& row) -> QWidget* {
              // The receipt layouts print the retail receipts, the others the invoices.
              const bool paragon = row.QRClass.startsWith(QLatin1String("TR_Paragon"));
              auto* w = opened<TF_tbl_DokSprzedazy>("TF_tbl_DokSprzedazy");
              // The caption of the kind is looked up from its symbol, and the list is set to it
              // before the row is searched: the retail receipts and the invoices are separate
              // kinds.
              w->SetTypDok(SysVars->GetValueT(QStringLiteral("DokSp"),
                                              paragon ? QStringLiteral("Paragon") : QStringLiteral("FaVat")));
              locate(w->DokDataSet(), "UID", paragon ? par[1] : fa[1]);
              return w;
          },
          [&](const TReportItem& row) -> QStringList {
              if (row.QRClass.startsWith(QLatin1String("TR_Paragon")))
                  return {QStringLiteral("Paragon nr %1 z dnia %2").arg(nrPar, dzien), QStringLiteral("Towar 5 3")};
              if (row.QRClass == QLatin1String("TR_Faktura_KorOkr"))
                  return {QStringLiteral("do faktury numer %1 z dnia %2").arg(nrFa, dzien)};
              // The definable layouts are recognised by the text of the header template written in
              // SetUp. The amount 12,30 is the same on both invoices and shows only that the body
              // was printed.
              if (row.QRClass.startsWith(QLatin1String("TR_FakturaD")))
                  return {QStringLiteral("Faktura VAT nr %1 dla Piekarnia Kłos").arg(nrFa),
                          QStringLiteral("Do zapłaty: 12,30")};
              return {nrFa, dzien, QStringLiteral("Piekarnia Kłos")};
          },
          [&](const TReportItem& row) -> QStringList {
              if (row.QRClass.startsWith(QLatin1String("TR_Paragon")))
                  return {QStringLiteral("Paragon nr %1 z dnia").arg(nrPar0), QStringLiteral("Towar 5 2")};
              if (row.QRClass.startsWith(QLatin1String("TR_FakturaD")))
                  return {QStringLiteral("Faktura VAT nr %1 dla").arg(nrFa0), dzien0};
              // The first invoice is kept off by its date. Its bare number is not used, since a
              // short number could also turn up in an amount or a quantity.
              return {dzien0};
          }}},
        {"TF_tbl_KartOp",
         {[&](const TReportItem&) -> QWidget* {
              auto* w = opened<TF_tbl_KartOp>("TF_tbl_KartOp");
              w->GetAllRecords();
              locate(w->KartOpDataSet(), "Indeks", QStringLiteral("V8"));
              return w;
          },
          always({QStringLiteral("Towar 8")}), always({QStringLiteral("Towar 5")})}},
        {"TF_tbl_Klienci",
         {[&](const TReportItem&) -> QWidget* {
              auto* w = opened<TF_tbl_Klienci>("TF_tbl_Klienci");
              w->GetAllRecords();
              locate(w->KlienciDataSet(), "IDOdbiorcy", 6);
              return w;
          },
          always({QStringLiteral("Hurt Płatnik")}),
          // The list of clients prints every client by its nature; a client's own page keeps the others off.
          [](const TReportItem& r) {
              return r.Nazwa == QLatin1String("Klienci") ? QStringList()
                                                         : QStringList{QStringLiteral("Piekarnia Kłos")};
          }}},
        {"TF_tbl_UpustyKlienta",
         {[&](const TReportItem&) -> QWidget* {
              auto* w = opened<TF_KlientLista>("TF_tbl_UpustyKlienta");
              // The page must name client 6 with 3,25 and hold neither client 5 nor 7,50; the
              // amounts print with a comma and two decimals.
              w->UstawKlienta(6);
              return w;
          },
          always({QStringLiteral("Hurt Płatnik"), QStringLiteral("3,25")}),
          always({QStringLiteral("Piekarnia Kłos"), QStringLiteral("7,50")})}},
        {"TF_tbl_RecepturySzcz",
         {[&](const TReportItem&) -> QWidget* {
              auto* w = opened<TF_tbl_RecepturySzcz>("TF_tbl_RecepturySzcz");
              w->UstawRecepture(QStringLiteral("{REC-2}"), QStringLiteral("Receptura druga"));
              return w;
          },
          always({QStringLiteral("Receptura druga"), QStringLiteral("Towar 8")}),
          always({QStringLiteral("Receptura pierwsza"), QStringLiteral("Towar 5")})}},
        {"TF_TworzDokumentRozch",
         {[&](const TReportItem&) -> QWidget* {
              // As the production orders' window opens it for its second order: the materials of 3 loaves.
              PokazRozchodDlaZlecenia(QStringLiteral("{ZL-2}"), 1, QStringLiteral("V23"), true);
              // The call above opens the window itself, so it is looked up among the open forms.
              // One item is expected at the top level: the recipe has a single material, V8.
              auto* w = qobject_cast<TF_TworzDokumentRozch*>(FindOpenForm(QStringLiteral("TF_TworzDokumentRozch")));
              EXPECT_TRUE(w && w->ListView()->topLevelItemCount() == 1);
              return w;
          },
          always({QStringLiteral("V8 Towar 8 6,00")}), always({QStringLiteral("Towar 5")})}},
        {"TF_SelectStanyMag",
         {[&](const TReportItem&) -> QWidget* {
              auto* w = opened<TF_SelectStanyMag>("TF_SelectStanyMag");
              // This report prints a search, not a current row: the name typed here must appear
              // both as the condition and as the row found, and V8 must stay out.
              w->Nazwa()->setText(QStringLiteral("Towar 5"));
              EXPECT_TRUE(w->LoadPositions());
              return w;
          },
          always({QStringLiteral("Nazwa zawiera: Towar 5"), QStringLiteral("V5 Towar 5")}),
          always({QStringLiteral("Towar 8")})}},
        {"TF_PrzegladNot",
         {[&](const TReportItem&) -> QWidget* {
              auto* w = opened<TF_PrzegladWystawionych>("TF_PrzegladNot");
              EXPECT_TRUE(w->Wczytaj());
              for (int r = 0; r < w->DbgList()->rowCount(); ++r)
                  for (int c = 0; c < w->DbgList()->columnCount(); ++c)
                      if (w->DbgList()->item(r, c) && w->DbgList()->item(r, c)->text() == QLatin1String("2/N"))
                          w->DbgList()->setCurrentCell(r, c);
              return w;
          },
          always({QStringLiteral("2/N")}), always({QStringLiteral("1/N")})}},
        {"TF_tbl_Wplaty",
         {[&](const TReportItem& row) -> QWidget* {
              // The cash receipt prints a cash payment, the list a bank statement.
              const bool kasa = row.Rodzaj == 100;
              // The cash desk is chosen before the window opens, and is the one SetUp adds. Type K
              // then shows the cash payments and C the others.
              SysVars->NrKasy = 1;
              auto* w = opened<TF_tbl_Wplaty>("TF_tbl_Wplaty");
              w->UstawTyp(kasa ? QStringLiteral("K") : QStringLiteral("C"));
              locate(w->WplDataSet(), "UID", kasa ? kp[1] : wpl[1]);
              return w;
          },
          [&](const TReportItem& row) -> QStringList {
              // "Nr 8" is the report number given to the second cash payment, 7 + 1; the first one
              // would print "Nr 7".
              if (row.Rodzaj == 100)
                  return {QStringLiteral("KP nr KP/2 z dnia ") + dzien, QStringLiteral("Wpłacający: Piekarnia Kłos"),
                          QStringLiteral("Nr 8")};
              return {QStringLiteral("Zestawienie kompensat nr 2"), QStringLiteral("5-Piekarnia Kłos")};
          },
          [&](const TReportItem& row) -> QStringList {
              if (row.Rodzaj == 100)
                  return {QStringLiteral("KP/1"), QStringLiteral("Nr 7")};
              return {QStringLiteral("Zestawienie kompensat nr 1")};
          }}},
        {"TF_Inw",
         {[&](const TReportItem&) -> QWidget* {
              auto* w = opened<TF_Inw>("TF_Inw");
              locate(w->InwDataSet(), "ID", inw);
              return w;
          },
          [&](const TReportItem& row) -> QStringList {
              // The blank sheets belong to no stocktaking: they head the window's warehouse.
              if (row.QRClass.startsWith(QLatin1String("TR_ArkuszPu")))
                  return {QStringLiteral("Magazyn nr: 0001. Magazyn 1")};
              // The test above matches by prefix, so both TR_ArkuszPu and TR_ArkuszPusty are taken
              // as blank sheets, and just the other layouts must name stocktaking 2.
              return {nrInw};
          },
          always({QStringLiteral("Inwentaryzacja nr: 1 z dnia")})}},
        {"TF_tbl_Zamowienia",
         {[&](const TReportItem&) -> QWidget* {
              auto* w = opened<TF_tbl_Zamowienia>("TF_tbl_Zamowienia");
              locate(w->ZamDataSet(), "UID", QStringLiteral("{ZAM-2}"));
              return w;
          },
          always({QStringLiteral("Nr 2 z dnia"), QStringLiteral("ODBIORCA: (5) Piekarnia Kłos")}),
          always({QStringLiteral("Nr 1 z dnia")})}},
        {"Tf_ZamowieniaWlasne",
         {[&](const TReportItem&) -> QWidget* {
              auto* w = opened<Tf_ZamowieniaWlasne>("Tf_ZamowieniaWlasne");
              locate(w->ZamWlDataSet(), "UID", QStringLiteral("{ZW-2}"));
              return w;
          },
          always({QStringLiteral("Zamówienie nr 2 z dnia"), QStringLiteral("Dostawca: (5) Piekarnia Kłos")}),
          always({QStringLiteral("Zamówienie nr 1 z dnia")})}},
        {"TF_tsl_NryZlecen",
         {[&](const TReportItem&) -> QWidget* {
              auto* w = opened<TF_tsl_NryZlecen>("TF_tsl_NryZlecen");
              locate(w->ZlecDataSet(), "UID", QStringLiteral("{ZL-2}"));
              return w;
          },
          always({QStringLiteral("ZP/2"), QStringLiteral("Bułki")}),
          always({QStringLiteral("ZP/1"), QStringLiteral("Chleb")})}},
    };
    // What the user types into the parameter window for a report that asks it.
    const std::map<QString, std::map<QString, QString>> typed = {
        {"TR_ArkuszPu", {{QStringLiteral("Inw_Ilosc"), QStringLiteral("7")}}}};
    // The blank sheets' rows of dots: the number asked, or the one sheet's fifteen.
    const std::map<QString, int> blankRows = {{"TR_ArkuszPu", 7}, {"TR_ArkuszPusty", 15}};
    // Counts the lines made of nothing but dots, 40 or more. The multiline option lets the anchors
    // match at each line, so a short dotted leader or dots beside a text are not counted.
    auto rowsOfDots = [](const QString& page) {
        static const QRegularExpression dots(QStringLiteral("^\\.{40,}$"), QRegularExpression::MultilineOption);
        int n = 0;
        for (auto it = dots.globalMatch(page); it.hasNext(); it.next())
            ++n;
        return n;
    };
    // A window that asks something in a dialog of its own is answered by closing the dialog.
    QTimer closer;
    // Runs inside the dialog's own event loop, which is what lets it close a dialog the test is
    // waiting on.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
    closer.start(50);
    // Found by object name in the main window, so the printing starts from the command a user
    // would choose.
    QAction* print = F_MDI->findChild<QAction*>(QStringLiteral("miPRINT"));
    ASSERT_TRUE(print);
    for (const TReportItem& row : ReportRegistry()) {
        if (row.isStatement())
            continue;
        SCOPED_TRACE((row.OwnerClass + QStringLiteral(": ") + row.Nazwa).toStdString());
        const auto owner = owners.find(row.OwnerClass);
        // Makes the table above complete by force: a report whose owner has no entry fails here
        // instead of being passed over.
        ASSERT_NE(owner, owners.end()) << "a window's report with no case here";
        // The window is opened anew for each report, even when one owner has several, so that no
        // report meets the state left by another.
        QPointer<QWidget> w = owner->second.open(row);
        ASSERT_TRUE(w);
        // The print command serves the active window of the main window, so the opened one is made
        // active first.
        F_MDI->mdiArea()->setActiveSubWindow(SubWindowOf(w));
        QApplication::processEvents();
        // Everything the last report left is cleared here. An old m_page could satisfy the checks
        // of a report that printed nothing.
        harness->dialogs.clear();
        m_page.clear();
        m_report = row.Nazwa;
        // Looked up by layout class; a report with no entry is confirmed with the values the
        // window offers.
        const auto t = typed.find(row.QRClass);
        m_typed = t == typed.end() ? std::map<QString, QString>() : t->second;
        m_offered = true;
        // A disabled action ignores trigger(), so this tells a disabled command from a report that
        // failed to print.
        ASSERT_TRUE(print->isEnabled());
        // The call returns after the hooks have run: the report is chosen and m_page is filled, so
        // the results can be read on the next line.
        print->trigger();
        EXPECT_TRUE(m_offered) << "the window does not offer the report";
        EXPECT_FALSE(m_page.isEmpty()) << "nothing printed: " << harness->dialogs.join(u'|').toStdString();
        // A message means something went wrong on the way, even if a page came out.
        EXPECT_TRUE(harness->dialogs.isEmpty()) << harness->dialogs.join(u'|').toStdString();
        for (const QString& shown : owner->second.shows(row))
            EXPECT_TRUE(m_page.contains(shown)) << shown.toStdString() << "\n" << m_page.toStdString();
        const QStringList hides = owner->second.hides(row);
        // Guards the table itself: an empty list of hidden texts would make the check below pass
        // without checking. The list of clients is the one exception.
        EXPECT_TRUE(!hides.isEmpty() || row.Nazwa == QLatin1String("Klienci"))
            << "a report with nothing of another row to keep off its page";
        for (const QString& hidden : hides)
            EXPECT_FALSE(m_page.contains(hidden)) << hidden.toStdString() << "\n" << m_page.toStdString();
        // For TR_ArkuszPu this proves that the 7 typed into the parameter window reached the page;
        // TR_ArkuszPusty asks nothing and has its fixed 15.
        if (const auto b = blankRows.find(row.QRClass); b != blankRows.end()) {
            EXPECT_EQ(rowsOfDots(m_page), b->second) << m_page.toStdString();
        }
        // Closed through the window manager, then the events are run, so that the window is gone
        // before the next report opens one of the same class.
        CloseMyForm(w);
        QApplication::processEvents();
    }
}

} // namespace
