// The template print window over a real database: a stock document printed through the shipped graphic and text
// templates with their placeholders filled, copies marked, the invoice duplicate and printed mark, and a template
// edited in the designer, saved through the save dialog and printed.

#include "FU_Dialog.h"
#include "FU_EdytorWzorca.h"
#include "FU_Wydruk.h"
#include "FU_WydrukSaveDlg.h"
#include "ProgramHarness.h"
#include "StockFixture.h"
#include "U_Common.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_TemplateFormat.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;
using namespace kalvero::templates;

namespace {

// Prepares one stock receipt in a temporary program folder and catches whatever the print window
// sends out. Prints land in graphic or text and dialog texts in messages, so a test clicks the
// window's buttons and then reads these lists. The output, dialog and designer hooks are global,
// not owned by the fixture, which is why SetUp and TearDown must stay in step: a hook added in one
// has to be cleared in the other.
class WydrukTest : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        // Templates are looked up and saved under the program folder, so a temporary one keeps a
        // test's own templates away from the next test.
        SetProgramDir(m_program.path());
        // The conflict clause lets the insert work whether or not customer 1 is already there. In
        // that case only the name and street are replaced, so a test should rely on no other
        // column of this row.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, Ulica, Miasto, Kod_Pocztowy, NIP)
                VALUES (1, 'Hurtownia Żbik', 'Polna 1', 'Łódź', '90-001', '725-000-00-00')
                ON CONFLICT (IDOdbiorcy) DO UPDATE SET Nazwa_Firmy = EXCLUDED.Nazwa_Firmy, Ulica = EXCLUDED.Ulica;
            UPDATE tblKartOp SET Nazwa = 'Mąka żytnia' WHERE Indeks = 'A';
        )"));
        // receipt returns the UID of the line, not of the document, so the document is looked up
        // from it. 12 x 2.50 gives the 30,00 that the printed pages are searched for.
        m_line = receipt(1, QStringLiteral("2026-03-02"), QStringLiteral("12"), QStringLiteral("2.50"));
        m_doc =
            db().scalar(QStringLiteral("SELECT UID_MainTab FROM tblDokTransSzcz WHERE UID = ?"), {m_line}).toString();
        h.DataModule(params());
        G().CurrentMag = 1;
        G().UzyjDrukarkiFiskalnej = false;
        G().CurrentUser = QStringLiteral("tester");
        G().DataPracy = QDate(2026, 3, 5);
        // Each dialog text is recorded and answered with Yes, whatever buttons were offered, so no
        // dialog waits for a user.
        SetDialogAnswerHook([this](int, const QString& t, int) {
            messages << t;
            return int(mrYes);
        });
        // Nothing reaches a real printer: the prepared report is stored and the call answers true.
        // Each copy arrives as a report of its own, so two copies make two entries.
        WydrukOutputs().printGraphic = [this](const report::TPreparedReport& p) {
            graphic << p;
            return true;
        };
        WydrukOutputs().printText = [this](const report::TTextOutput& t) {
            text << t;
            return true;
        };
    }
    // The output hooks capture this fixture, so they must be gone before it is destroyed. The
    // designer hook is set by a single test but cleared here for all, because a failed ASSERT
    // leaves the test body early and would skip a cleanup written there.
    void TearDown() override {
        WydrukOutputs().printGraphic = {};
        WydrukOutputs().printText = {};
        TF_Wydruk::SetDesignerHook({});
        SetDialogAnswerHook({});
        SetProgramDir(QString());
        StockTest::TearDown();
    }
    // Builds the context that the document list would pass for the receipt. The warning is dropped
    // here; the test of refusals calls KontekstWydruku itself and checks the text.
    TPrintContext stockContext() {
        TReportRequest d;
        d.Template.Dokument = QStringLiteral("D");
        d.Template.UID = m_doc;
        d.Template.Typ = QStringLiteral("P");
        d.Template.KodDokCenZak = 101;
        QString warning;
        return KontekstWydruku(QStringLiteral("TF_DokList"), d, 1, {}, &warning);
    }
    // Pages are joined without a separator, so the result suits contains() checks but not checks
    // by line or page.
    static QString allText(const report::TPreparedReport& p) {
        QString t;
        for (int i = 0; i < p.pageCount(); ++i)
            t += p.pageText(i);
        return t;
    }
    QTemporaryDir m_program;
    ProgramHarness h;
    QString m_line, m_doc;
    QList<report::TPreparedReport> graphic;
    QList<report::TTextOutput> text;
    QStringList messages;
};

// Prints the receipt first through the graphic template, type 1, then through the text one, type
// 0. Both templates are called "Dokument", so the type chosen before SelectTemplate decides which
// of them is used.
TEST_F(WydrukTest, StockDocumentThroughTheGraphicAndTheTextTemplate) {
    TF_Wydruk w(stockContext(), false);
    w.FirstShow();
    auto* kinds = w.findChild<QListWidget*>(QStringLiteral("listRodzaj"));
    ASSERT_EQ(kinds->count(), 3); // Dokumenty, Specyfikacje, Gwarancje
    w.SelectKind(QStringLiteral("Dokumenty"));
    // These two are fatal checks because the controls are dereferenced further down.
    ASSERT_TRUE(w.ParamControl(QStringLiteral("pmWaluta")));
    ASSERT_TRUE(w.ParamControl(QStringLiteral("pmWgCenEw")));

    w.SelectType(1);
    ASSERT_TRUE(w.SelectTemplate(QStringLiteral("Dokument"))); // shipped into the default folder
    w.SetCopies(2);
    w.btnPrintClick();
    ASSERT_EQ(graphic.size(), 2);
    // The copies differ in their mark: the first report carries the original's, the second the
    // copy's. The marks are printed with blanks between the letters, so the expected texts have
    // them too.
    const QString first = allText(graphic[0]);
    for (const QString& expected :
         {QStringLiteral("PZ"), QStringLiteral("Mąka żytnia"), QStringLiteral("Hurtownia Żbik"),
          QStringLiteral("O R Y G I N A Ł"), QStringLiteral("30,00"), QStringLiteral("12"),
          QStringLiteral("Wydruk według cen z dokumentu")})
        EXPECT_TRUE(first.contains(expected)) << expected.toStdString() << "\n" << first.toStdString();
    EXPECT_TRUE(allText(graphic[1]).contains(QStringLiteral("K O P I A")));

    // Register prices: the window ticks "Według cen ew." and leaves "W walucie" off and disabled.
    w.SetParam(QStringLiteral("pmWaluta"), true);
    // "pmWaluta" was ticked just before, so finding it unticked below shows that this tick cleared
    // it, not that it was never set.
    w.SetParam(QStringLiteral("pmWgCenEw"), true);
    EXPECT_FALSE(static_cast<QCheckBox*>(w.ParamControl(QStringLiteral("pmWaluta")))->isChecked());
    EXPECT_FALSE(w.ParamControl(QStringLiteral("pmWaluta"))->isEnabled());
    w.SetParam(QStringLiteral("pmWgCenEw"), false);
    EXPECT_TRUE(w.ParamControl(QStringLiteral("pmWaluta"))->isEnabled());

    // From here the output goes to text, not graphic, which still holds the two reports printed
    // above.
    w.SelectType(0);
    ASSERT_TRUE(w.SelectTemplate(QStringLiteral("Dokument")));
    w.SetCopies(1);
    w.btnPrintClick();
    ASSERT_EQ(text.size(), 1);
    const QString page = text[0].pages.join(QLatin1Char('\n'));
    for (const QString& expected :
         {QStringLiteral("PZ nr"), QStringLiteral("Mąka żytnia"), QStringLiteral("Hurtownia Żbik"),
          QStringLiteral("O R Y G I N A Ł"), QStringLiteral("30,00")})
        EXPECT_TRUE(page.contains(expected)) << expected.toStdString() << "\n" << page.toStdString();
    // The choices are remembered for the next print.
    TF_Wydruk again(stockContext(), false);
    // The first window is still open at this point, so its choices must have been stored by the
    // time it printed, not when it closes. The new window has to come up with the text type and
    // the same template without SelectType or SelectTemplate.
    again.FirstShow();
    again.SelectKind(QStringLiteral("Dokumenty"));
    EXPECT_FALSE(again.Graphic());
    EXPECT_EQ(QFileInfo(again.ChosenTemplatePath()).fileName(), QStringLiteral("Dokument.DTd"));
}

// The development-fund charges under a stock document: each line pays into its assortment node's fund or the nearest
// ancestor's, per fund its lines' net value times the fund's percentage, printed by both shipped templates.
TEST_F(WydrukTest, FundChargesUnderAStockDocument) {
    // Node 1 has fund 1. Its child 2 has no fund and names node 1 in AsortRecPath, so it falls
    // back on fund 1, while child 3 has fund 2 of its own. The raw string keeps the backslash that
    // ends the path as it is.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslFunduszeRozwoju (ID, NazwaFunduszu, Procent) VALUES (1, 'Fundusz promocji', 2.5),
            (2, 'Fundusz jakości', 1.25);
        INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa, IDFunduszuRozwoju) VALUES (1, 'GŁÓWNY', 'Towary', 1);
        INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa, AsortRecPath) VALUES (2, 'PODRZĘDNY', 'Mąki', '00000001\');
        INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa, AsortRecPath, IDFunduszuRozwoju)
            VALUES (3, 'PODRZĘDNY', 'Kasze', '00000001\', 2);
        UPDATE tblKartOp SET Asortyment = 2 WHERE Indeks = 'A';
        UPDATE tblKartOp SET Asortyment = 3 WHERE Indeks = 'B';
    )"));
    line(m_doc, QStringLiteral("B"), QStringLiteral("4"), QStringLiteral("10.10"));
    // The charges are first read straight from the database function, so a wrong amount shows up
    // here and not only as a text absent from a page. The function gives 30.00 x 2.5% = 0.75 and
    // 40.40 x 1.25% = 0.505, rounded to 0.51.
    QStringList rows;
    for (const DbRow& r : db().exec(QStringLiteral("SELECT * FROM sp_DokMag_Fundusz(?)"), {m_doc}))
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(r.str(QStringLiteral("NazwaFunduszu")), r.str(QStringLiteral("Procent")),
                         r.str(QStringLiteral("Wartosc")), r.str(QStringLiteral("Kwota")));
    // A (12 x 2,50) under "Mąki" pays into its parent's fund; B (4 x 10,10) into its own node's.
    EXPECT_EQ(rows, QStringList({QStringLiteral("Fundusz promocji 2.50 30.00 0.75"),
                                 QStringLiteral("Fundusz jakości 1.25 40.40 0.51")}));

    TF_Wydruk w(stockContext(), false);
    w.FirstShow();
    w.SelectKind(QStringLiteral("Dokumenty"));
    // One window prints both types in turn, so each list must end up with exactly one entry. The
    // pages show the amounts with a decimal comma, unlike the rows read above.
    for (int type : {1, 0}) {
        w.SelectType(type);
        ASSERT_TRUE(w.SelectTemplate(QStringLiteral("Dokument")));
        w.SetCopies(1);
        w.btnPrintClick();
    }
    ASSERT_EQ(graphic.size(), 1);
    ASSERT_EQ(text.size(), 1);
    for (const QString& page : {allText(graphic[0]), text[0].pages.join(QLatin1Char('\n'))})
        for (const QString& expected :
             {QStringLiteral("Fundusz promocji"), QStringLiteral("0,75"), QStringLiteral("Fundusz jakości"),
              QStringLiteral("40,40"), QStringLiteral("0,51")})
            EXPECT_TRUE(page.contains(expected)) << expected.toStdString() << "\n" << page.toStdString();

    // A correction's "było" line takes its value off its fund, as the correction takes it off the document: B's 4,
    // less the 1 that was (40,40 − 10,10).
    line(m_doc, QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("10.10"));
    // The line is added as an ordinary one and only then marked as the "było" line. The quantity 1
    // tells it apart from the line of 4, which must keep its sign.
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET WskaznikZmiany = -1 WHERE UID_MainTab = ? AND Indeks = 'B' "
                             "AND IloscBrutto = 1"),
              {m_doc});
    rows.clear();
    for (const DbRow& r : db().exec(QStringLiteral("SELECT * FROM sp_DokMag_Fundusz(?)"), {m_doc}))
        rows << QStringLiteral("%1 %2 %3")
                    .arg(r.str(QStringLiteral("NazwaFunduszu")), r.str(QStringLiteral("Wartosc")),
                         r.str(QStringLiteral("Kwota")));
    // Fund 2 now rests on 40.40 - 10.10 = 30.30, and 1.25% of that is 0.37875, rounded to 0.38.
    // Fund 1 has no corrected line and stays as it was.
    EXPECT_EQ(rows, QStringList(
                        {QStringLiteral("Fundusz promocji 30.00 0.75"), QStringLiteral("Fundusz jakości 30.30 0.38")}));
}

// Covers the steps before a print: whether a request gives a context at all, which template files
// fit which kind of document, and which folder's templates are offered.
TEST_F(WydrukTest, ContextKindsAndFittingTemplates) {
    QString warning;
    TReportRequest codes;
    codes.Template.Dokument = QStringLiteral("D");
    // With this refusal set and no document chosen, the context comes back empty and the user is
    // told why. The payment request below also gives an empty context, but without any text.
    codes.Template.Refusal = TemplateRefusalPick;
    EXPECT_TRUE(KontekstWydruku(QStringLiteral("TF_DokList"), codes, 1, {}, &warning).IsEmpty());
    EXPECT_EQ(warning, QStringLiteral("Wybierz dokument do wydruku"));
    TReportRequest noPayment;
    // The text of the first call must go, or the check below could not tell that the second call
    // wrote none.
    warning.clear();
    EXPECT_TRUE(KontekstWydruku(QStringLiteral("TF_tbl_Wplaty"), noPayment, 1, {}, &warning).IsEmpty());
    EXPECT_TRUE(warning.isEmpty());
    const TPrintContext c = stockContext();
    EXPECT_EQ(c.Value(QStringLiteral("UID")), AddQuotes(m_doc));
    EXPECT_EQ(c.Value(QStringLiteral("Typ")), QStringLiteral("P"));

    struct Case {
        const char* file;
        const char* kind;
        bool graphic;
        bool fits;
    };
    // The table pins the rules of the extension. "DT" alone fits all three stock kinds, while a
    // trailing "d" narrows it to Dokumenty. A graphic "DG" is refused when a text template is
    // asked for, and "fg" in small letters fits like "FG". Wpłaty takes a graphic template with no
    // extension at all.
    const Case cases[] = {{"A.DT", "Dokumenty", false, true},
                          {"A.DT", "Specyfikacje", false, true},
                          {"A.DT", "Gwarancje", false, true},
                          {"A.DTd", "Dokumenty", false, true},
                          {"A.DTd", "Specyfikacje", false, false},
                          {"A.FTX", "Faktury", false, false},
                          {"A", "Wpłaty", true, true},
                          {"A.DG", "Dokumenty", false, false},
                          {"A.fg", "Faktury", true, true}};
    for (const Case& k : cases)
        EXPECT_EQ(PasujeWzorzec(QString::fromLatin1(k.file), *FindKind(QString::fromUtf8(k.kind)), k.graphic), k.fits)
            << k.file << " " << k.kind;
    // Only the warehouse folder's templates are offered once it has a fitting one.
    const TWydrukItem& faktury = *FindKind(QStringLiteral("Faktury"));
    EXPECT_EQ(ListTemplates(faktury, true, 1).size(), 1); // the shipped Faktura.FG
    // The file stays empty, since the list goes by names and not by content. QFile creates no
    // folders, so the check on open also shows that the warehouse folder exists by now.
    QFile own(KatalogWzorcowPR(false, 1) + QStringLiteral("Moja.FG"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();
    const auto listed = ListTemplates(faktury, true, 1);
    // Still one entry, but a different one: the warehouse's own template has replaced the shipped
    // one instead of joining it.
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].first, QStringLiteral("Moja"));
}

// Prints an invoice as a duplicate and checks that the print also leaves one row for that invoice
// in tslDuplikaty.
TEST_F(WydrukTest, InvoiceDuplicateAndPrintedMark) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, NrDokumentu, DataWystawienia, DataSprzedazy, IDOdbiorcy,
                                     SposobZaplaty, TerminZaplaty)
            VALUES ('{FA-1}', 1, 'FaVat', 7, '2026-03-05', '2026-03-05', 1, 'gotówka', '2026-03-19');
    )"));
    // The invoice row has no lines of its own here. Binding the receipt to it supplies the goods
    // and the 30,00 that the page must show.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = '{FA-1}' WHERE UID = ?"), {m_doc});
    TReportRequest d;
    d.Template.Dokument = QStringLiteral("F");
    d.Template.UID = QStringLiteral("{FA-1}");
    d.Template.TypFa = QString();
    // The request leaves the invoice type open and asks for it to be taken from the document; the
    // lookup below answers FaVat in place of a query.
    d.Template.TypFaFromDocument = true;
    TContextLookup lookup;
    lookup.salesType = [](const QString&) { return QStringLiteral("FaVat"); };
    TF_Wydruk w(KontekstWydruku(QStringLiteral("TF_tbl_DokSprzedazy"), d, 1, lookup, nullptr), false);
    w.FirstShow();
    // No SelectKind comes before this, so FirstShow must already have settled on a kind that
    // offers the duplicate option.
    ASSERT_TRUE(w.ParamControl(QStringLiteral("pmDuplikat")));
    w.SelectType(1);
    ASSERT_TRUE(w.SelectTemplate(QStringLiteral("Faktura")));
    w.SetParam(QStringLiteral("pmDuplikat"), true);
    w.btnPrintClick();
    ASSERT_EQ(graphic.size(), 1);
    EXPECT_TRUE(allText(graphic[0]).contains(QStringLiteral("Mąka żytnia")));
    EXPECT_TRUE(allText(graphic[0]).contains(QStringLiteral("30,00")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tslDuplikaty WHERE FaUID = '{FA-1}'")).toInt(), 1);
}

// Follows a template from the designer to paper: the hook plays the user who edits and saves it,
// then the window finds the new file and prints it. At the end the file is loaded again to check
// what was stored, not only what was printed.
TEST_F(WydrukTest, TemplateEditedInTheDesignerSavedAndPrinted) {
    TF_Wydruk w(stockContext(), false);
    w.FirstShow();
    w.SelectKind(QStringLiteral("Dokumenty"));
    w.SelectType(1);
    ASSERT_TRUE(w.SelectTemplate(QStringLiteral("Dokument")));
    // The hook is only stored here and runs when btnEdytorWzorcaClick opens the designer further
    // down, so it has to be set before that click.
    TF_Wydruk::SetDesignerHook([](TF_EdytorWzorca& d) {
        d.SelectBand(QStringLiteral("Naglowek"));
        d.AddControl(TTplControl::Label);
        d.edTekst->setText(QStringLiteral("Uwagi: dostawa paletowa"));
        // setText does not emit textEdited, which Qt keeps for typing by the user, so the signal
        // is sent by hand. Without it a designer that listens to that signal would not take the
        // new text over.
        d.edTekst->textEdited(d.edTekst->text());
        d.edX->setValue(100);
        d.edY->setValue(39);
        d.cbPogrubienie->setChecked(true);
        d.SelectBand(QStringLiteral("qDane1"));
        d.AddControl(TTplControl::Field);
        // The data set is chosen before the column, as a user would do it, since a column belongs
        // to a set.
        d.cbZbior->setCurrentText(QStringLiteral("qDane1"));
        d.cbKolumna->setCurrentText(QStringLiteral("VAT"));
        d.edX->setValue(150);
        // The save dialog: a new name in the warehouse folder.
        QTimer::singleShot(0, [] {
            // This is queued before Save() because Save() returns only after the dialog is done
            // with. The zero timer fires once an event loop runs, which is then the dialog's own,
            // so the dialog is already among the top-level widgets.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* dlg = qobject_cast<TF_WydrukSaveDlg*>(top)) {
                    // The slash cannot stand in a file name. The path checked after Save() shows
                    // it turned into an underscore, with the extension added.
                    dlg->findChild<QLineEdit*>(QStringLiteral("edNazwa"))->setText(QStringLiteral("Mój/dokument"));
                    // Unticked, the template goes to the warehouse folder and not to the default
                    // one, as the path checked below confirms.
                    dlg->findChild<QCheckBox*>(QStringLiteral("cbDefault"))->setChecked(false);
                    dlg->btnZapiszClick();
                }
        });
        EXPECT_TRUE(d.Save());
        EXPECT_EQ(d.FileName, KatalogWzorcowPR(false, 1) + QStringLiteral("Mój_dokument.dgd"));
        d.close();
    });
    w.btnEdytorWzorcaClick();
    // The window listed its templates before the new file existed, so the list is read again and
    // the kind and type are chosen anew before the template is looked for.
    w.btnRefreshClick();
    w.SelectKind(QStringLiteral("Dokumenty"));
    w.SelectType(1);
    ASSERT_TRUE(w.SelectTemplate(QStringLiteral("Mój_dokument")));
    w.btnPrintClick();
    ASSERT_EQ(graphic.size(), 1);
    const QString t = allText(graphic[0]);
    EXPECT_TRUE(t.contains(QStringLiteral("Uwagi: dostawa paletowa"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Mąka żytnia")));
    EXPECT_TRUE(t.contains(QStringLiteral("23")));
    TGraphicTemplate saved;
    ASSERT_TRUE(saved.load(w.ChosenTemplatePath()));
    // The label was the only control added to this band, as the field went to qDane1, so it is the
    // band's last one. The reference points into saved and is valid only as long as saved is.
    const TTplControl& label = saved.pages[0].band(QStringLiteral("Naglowek"))->controls.back();
    EXPECT_EQ(label.text, QStringLiteral("Uwagi: dostawa paletowa"));
    // Equality, not a bit test: bold must be the only style set.
    EXPECT_EQ(label.style, int(report::Bold));
    EXPECT_DOUBLE_EQ(label.x, 100);
}

} // namespace

namespace {

// Makes pictures of the window and the designer and a PDF of the document, and runs only when the
// variable names a folder for them. Otherwise the test is skipped, not passed.
TEST_F(WydrukTest, Screenshots) {
    const QString dir = qEnvironmentVariable("KALVERO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "KALVERO_SCREENSHOT_DIR not set";
    QDir().mkpath(dir);
    TF_Wydruk w(stockContext(), false);
    w.show();
    w.SelectKind(QStringLiteral("Dokumenty"));
    w.SelectType(1);
    w.SelectTemplate(QStringLiteral("Dokument"));
    // The picture is taken only once the window is really on screen; grabbed earlier, it could
    // miss the final layout.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.grab().save(QDir(dir).filePath(QStringLiteral("wydruk.png"))));
    TF_EdytorWzorca d(true);
    TGraphicTemplate t;
    ASSERT_TRUE(t.load(w.ChosenTemplatePath()));
    d.LoadGraphic(t);
    // Selecting a control makes the picture show the designer with a selection instead of an idle
    // page.
    d.SelectControl(4);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_TRUE(d.grab().save(QDir(dir).filePath(QStringLiteral("edytor.png"))));
    // The click fills graphic through the fixture's hook, and the PDF is written from that
    // captured report, so no printer is needed.
    w.btnPrintClick();
    ASSERT_FALSE(graphic.isEmpty());
    EXPECT_TRUE(report::WritePdf(graphic.last(), QDir(dir).filePath(QStringLiteral("dokument.pdf"))));
}

} // namespace
