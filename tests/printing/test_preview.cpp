/*
 * Puts a receipt laid out from database rows into the preview window and works it as a user would:
 * paging, zooming, saving, reopening and printing. SetUp writes the sale and gives its key to the
 * dispatcher, prepared() turns it into pages, and TF_Preview shows them. Exported files are read
 * back by small parsers into rows of cells and compared with the rows the prepared report itself
 * gives. Questions, file choices and printing are answered by hooks set outside the fixture, and
 * these have to be cleared again because they refer to the test's own variables. Keys and clicks
 * are sent only after the window has been exposed.
 */
#include "../stock/StockFixture.h"
#include "FU_Dialog.h"
#include "FU_Preview.h"
#include "FU_RepData.h"
#include "PdfText.h"
#include "ProgramHarness.h"
#include "RU_Paragon.h"
#include "U_Common.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_PrintEntry.h"
#include "U_ReportExport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinterInfo>
#include <QProcess>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QXmlStreamReader>
#include <cctype>
#include <gtest/gtest.h>
#include <quazip.h>
#include <quazipfile.h>

using namespace kalvero;
using namespace kalvero::report;

namespace {

// A receipt of two stock documents, laid out by its form, in the preview window.
class PreviewTest : public test::StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QSettings().clear();
        SetProgramDir(m_dir.path());
        db().execScript(QStringLiteral(R"(
            UPDATE tslMagazyn SET NazwaFirmy = 'Hurtownia Łąka sp. z o.o.', Ulica = 'Polna 5', Kod_Pocztowy = '90-001'
                WHERE Nr_Mag = 1;
            INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, Ulica, Kod_Pocztowy, Miasto)
                VALUES (7, 'Jan Kowalski', 'Krótka 2', '30-002', 'Kraków');
        )"));
        // Both items are received in January, ahead of the sale in March that issues them.
        for (const char* item : {"A", "B"})
            receipt(1, QStringLiteral("2024-01-02"), QStringLiteral("100"), QStringLiteral("1"),
                    QString::fromLatin1(item));
        m_sale =
            db().scalar(QStringLiteral("INSERT INTO tblDokSprzedazy (NrMag, Typ, Prefix, NrDokumentu, DataWystawienia, "
                                       "DataSprzedazy, IDOdbiorcy, SposobZaplaty, TerminZaplaty, Uzytkownik) VALUES "
                                       "(1, 'Paragon', 'PA', 7, '2024-03-05', '2024-03-05', 7, 'gotówka', "
                                       "'2024-03-05', 'kasjer1') RETURNING UID"))
                .toString();
        const QString d = doc(1, 201, QStringLiteral("2024-03-05"));
        // The sale itself has no lines; it reaches them through the stock document that names it
        // here.
        db().exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = ? WHERE UID = ?"), {m_sale, d});
        // Item A stands on two lines with B between them, and B's 0.99 gives an amount below one.
        line(d, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("12.30"));
        line(d, QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("0.99"));
        line(d, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("12.30"));
        RegisterReceiptPrintouts();
        rep.Conn = &db();
        // The form finds its document by these two parameters, so they have to be set before any
        // Load.
        rep.Params.SetValue(QStringLiteral("DokSprz_NrMag"), 1);
        rep.Params.SetValue(QStringLiteral("DokSprz_UID"), m_sale);
        // Keeps the text of each dialog and answers it at once with 2. Without this a modal
        // question would wait for a user and the test would hang.
        SetDialogAnswerHook([this](int, const QString& t, int) {
            m_dialogs << t;
            return 2;
        });
    }
    void TearDown() override {
        // The hooks hold pointers to this fixture and to locals of the test, so they are dropped
        // before either can be called again.
        SetDialogAnswerHook({});
        SetPreviewPrintHook({});
        SetProgramDir(QString());
        StockTest::TearDown();
    }

    // Loads one of the two receipt forms for a single copy and lays it out. The result is returned
    // by value, so a test can keep one report while it prepares another.
    TPreparedReport prepared(bool named) {
        rep.QR->Load(named ? QStringLiteral("TR_Paragon_2") : QStringLiteral("TR_Paragon_1"), QStringLiteral("Paragon"),
                     1);
        return rep.QR->Prepare();
    }

    // Empty when the variable is not set, and the Screenshots test is then skipped.
    QString shotDir() const { return qEnvironmentVariable("KALVERO_SCREENSHOT_DIR"); }

    QTemporaryDir m_dir;
    TMyReport rep;
    QString m_sale;
    QStringList m_dialogs;
};

} // namespace

TEST_F(PreviewTest, PagingZoomSaveAndLoad) {
    TPreparedReport two = prepared(false);
    two.pages.append(two.pages.first()); // a second page to move to
    TF_Preview w(two);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    test::SaveScreenshot(&w, QStringLiteral("podglad_wydruku"));
    EXPECT_EQ(w.pageCount(), 2);
    auto* info = w.findChild<QLabel*>(QStringLiteral("labPageInfo"));
    EXPECT_EQ(info->text(), QStringLiteral("Strona 1 z 2"));
    QTest::keyClick(&w, Qt::Key_PageDown);
    // The window counts pages from 1, while the prepared report's own methods, such as pageRows
    // and pageText, count from 0.
    EXPECT_EQ(w.currentPage(), 2);
    EXPECT_EQ(info->text(), QStringLiteral("Strona 2 z 2"));
    // Back to the first page, so that the move made by the next key can be seen.
    QTest::keyClick(&w, Qt::Key_Home);
    EXPECT_EQ(w.currentPage(), 1);
    QTest::keyClick(&w, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(w.currentPage(), 2);
    w.setZoom(100);
    EXPECT_EQ(w.zoom(), 100);
    w.setZoom(400);
    // The zoom has a ceiling: 400 is asked for and 300 is set.
    EXPECT_EQ(w.zoom(), 300);

    const QString file = m_dir.filePath(QStringLiteral("paragon.QRP"));
    ASSERT_TRUE(w.saveTo(file, QStringLiteral("Zbiór raportu (*.QRP)")));
    // The second window opens on a different receipt, so the two pages it shows after loading come
    // from the file.
    TPreparedReport one = prepared(true);
    TF_Preview other(one);
    ASSERT_TRUE(other.loadFrom(file));
    EXPECT_EQ(other.pageCount(), 2);
    // Once a report has been loaded from a file, the printer setup can no longer be used.
    EXPECT_FALSE(other.findChild<QToolButton*>(QStringLiteral("btnPrinterSetup"))->isEnabled());
    // A missing file gives false and a dialog, whose text the hook has kept; whoever calls
    // loadFrom need not report it again.
    EXPECT_FALSE(other.loadFrom(m_dir.filePath(QStringLiteral("brak.QRP"))));
    EXPECT_TRUE(m_dialogs.last().contains(QStringLiteral("Zbiór nie istnieje")));
    ASSERT_TRUE(w.saveTo(m_dir.filePath(QStringLiteral("paragon.txt")), QStringLiteral("Plik tekstowy (*.txt)")));

    int printed = 0;
    // Takes the place of the print itself, so the click is counted and nothing is sent to a
    // printer.
    SetPreviewPrintHook([&] { ++printed; });
    QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("btnPrint")), Qt::LeftButton);
    EXPECT_EQ(printed, 1) << "the preview prints through the dispatcher";
}

// Every button and the zoom of the preview stand whole inside the window, at a narrow width as at a wide one.
TEST_F(PreviewTest, EveryCommandStaysReachableAtNarrowWidths) {
    TF_Preview w(prepared(false));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The same window is narrowed and then widened, so the commands must also come back into place
    // after the narrowest width.
    for (const int width : {900, 700, 1366}) {
        SCOPED_TRACE(width);
        w.resize(width, 700);
        // A window system may carry out a resize later, so this waits for the new width; handling
        // the pending events then lets the layout settle before positions are measured.
        QTRY_COMPARE(w.width(), width);
        QCoreApplication::processEvents();
        QList<QWidget*> commands;
        // Qt can add tool buttons of its own, such as the one that opens a toolbar's overflow. The
        // name prefix keeps only the window's own.
        for (QToolButton* b : w.findChildren<QToolButton*>())
            if (b->objectName().startsWith(QLatin1String("btn")))
                commands << b;
        commands << w.findChild<QSpinBox*>(QStringLiteral("edZoom"));
        // Eleven buttons and the zoom field. A new button has to be counted here, and none can
        // drop out of the loop below unnoticed.
        ASSERT_EQ(commands.size(), 12);
        for (QWidget* c : commands) {
            SCOPED_TRACE(c->objectName().toStdString());
            EXPECT_TRUE(c->isVisible());
            // A widget's own geometry is relative to its parent, so it is mapped to the window
            // first; otherwise a button inside a toolbar would be measured against the wrong
            // rectangle.
            const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
            EXPECT_TRUE(w.rect().contains(r)) << r.x() << "+" << r.width();
        }
        test::SaveScreenshot(&w, QStringLiteral("podglad_wydruku_%1").arg(width));
    }
}

namespace {

// Readers of the exported files, each giving back the printed lines as cells.
using Rows = QList<QStringList>;

// A file that cannot be opened reads as empty, so the comparison that follows fails instead of the
// reader.
QByteArray readAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads cells parted by semicolons, with quotes around those that need them, and rows ended by CR
// LF. For example, "a;b";"c""d" gives the two cells a;b and c"d. A last row without its CR LF
// would not be returned, so the exporter has to end every row.
Rows readCsv(const QString& file) {
    Rows rows;
    const QString text = QString::fromUtf8(readAll(file));
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // The doubled quote has to be tried before the single one, which would otherwise end
            // the cell in the middle of its text.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                cell += text[++i];
            else if (c == u'"')
                quoted = false;
            else
                cell += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u';') {
            cells << cell;
            cell.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            // Only the pair CR LF outside quotes ends a row; inside quotes, or standing alone,
            // either character is part of the text.
            cells << cell;
            rows << cells;
            cells.clear();
            cell.clear();
            ++i;
        } else {
            cell += c;
        }
    }
    return rows;
}

// Rows of the cells named `cellTag` inside `rowTag`, text of every element within a cell.
Rows readXmlRows(QXmlStreamReader& x, const QString& rowTag, const QString& cellTag, bool* numbers = nullptr) {
    Rows rows;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == rowTag) {
            rows << QStringList();
        } else if (x.isStartElement() && x.name() == cellTag) {
            QString text;
            // Counts the open elements, starting with the cell itself, so the loop ends at the
            // cell's own end tag and gathers the text of anything nested in it. The atEnd test
            // stops it on a broken file.
            int depth = 1;
            while (depth > 0 && !x.atEnd()) {
                x.readNext();
                if (x.isStartElement()) {
                    ++depth;
                    // In a worksheet the v element holds a cell's stored value, and here it marks
                    // a number. The flag is only ever set, so one such cell in the sheet is
                    // enough.
                    if (numbers && x.name() == QLatin1String("v"))
                        *numbers = true;
                } else if (x.isEndElement()) {
                    --depth;
                } else if (x.isCharacters()) {
                    text += x.text();
                }
            }
            // Relies on a cell always standing inside a row; before the first row there would be
            // no last list to add to.
            rows.last() << text;
        }
    }
    return rows;
}

// An xlsx file is a zip of XML parts. This looks for the parts that tie the workbook together,
// then reads the first sheet; a missing sheet or unreadable archive gives no rows.
Rows readXlsx(const QString& file, bool* numbers) {
    QuaZip zip(file);
    if (!zip.open(QuaZip::mdUnzip))
        return {};
    QStringList parts = zip.getFileNameList();
    EXPECT_TRUE(parts.contains(QStringLiteral("[Content_Types].xml")) &&
                parts.contains(QStringLiteral("_rels/.rels")) && parts.contains(QStringLiteral("xl/workbook.xml")) &&
                parts.contains(QStringLiteral("xl/_rels/workbook.xml.rels")))
        << parts.join(QLatin1Char(' ')).toStdString();
    if (!zip.setCurrentFile(QStringLiteral("xl/worksheets/sheet1.xml")))
        return {};
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader x(f.readAll());
    Rows rows = readXmlRows(x, QStringLiteral("row"), QStringLiteral("c"), numbers);
    // The XML reader also counts as finished when it meets an error, so without this a damaged
    // sheet would look like a short one.
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return rows;
}

// The RTF as the exporter writes it: a header group, then lines ending in \par, cells parted by \tab, pages by
// \page; escaped braces and backslashes, other characters as \uN?.
Rows readRtf(const QString& file) {
    const QByteArray rtf = readAll(file);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.left(20).toStdString();
    Rows rows;
    QStringList cells;
    QString cell;
    // The text begins right after this control word, the last one of the header; the 5 added below
    // is its length.
    const int start = rtf.indexOf("\\fs18");
    for (int i = start + 5; i < rtf.size(); ++i) {
        const char c = rtf[i];
        // Line breaks in the file are not part of an RTF text; only \par ends a line.
        if (c == '\r' || c == '\n')
            continue;
        // The brace that closes the document. Braces belonging to the text are escaped and are
        // taken by the branch further down.
        if (c == '}')
            break;
        if (c != '\\') {
            cell += QLatin1Char(c);
            continue;
        }
        const char n = rtf[i + 1];
        if (n == '\\' || n == '{' || n == '}') {
            cell += QLatin1Char(n);
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < rtf.size() && std::isalpha(uchar(rtf[j])))
            ++j;
        const QByteArray word = rtf.mid(i + 1, j - i - 1);
        int k = j;
        while (k < rtf.size() && (std::isdigit(uchar(rtf[k])) || rtf[k] == '-'))
            ++k;
        const int arg = rtf.mid(j, k - j).toInt();
        if (k < rtf.size() && rtf[k] == ' ')
            ++k;
        if (word == "u") {
            // RTF writes codes above 32767 as negative numbers. The cast brings them back: -3
            // becomes 65533.
            cell += QChar(char16_t(arg));
            if (k < rtf.size() && rtf[k] == '?')
                ++k;
        } else if (word == "tab") {
            cells << cell;
            cell.clear();
        } else if (word == "par") {
            cells << cell;
            rows << cells;
            cells.clear();
            cell.clear();
        }
        // The loop adds one itself, so this resumes exactly at k. Words with no branch above,
        // \page among them, are stepped over, and the pages run together into one list of rows.
        i = k - 1;
    }
    return rows;
}

} // namespace

// The preview's save offers the page file, PDF and five exports; each export, chosen by its kind, gets its ending and
// reads back as the lines and texts the report prints (the spreadsheet with number fields as numbers).
TEST_F(PreviewTest, SavesTheFiveExportKindsAndEachReadsBack) {
    TPreparedReport two = prepared(false);
    two.pages.append(two.pages.first());
    // Braces have a meaning in RTF and must be escaped there, while the HTML title has to keep
    // them as they are.
    two.title = QStringLiteral("Paragon {1}");
    // The expected rows come from the report itself, page after page, so the test holds whatever
    // the receipt's layout may be.
    Rows printed;
    for (int p = 0; p < two.pageCount(); ++p)
        printed << two.pageRows(p);
    // Guards against comparing two nearly empty lists and calling them equal.
    ASSERT_GT(printed.size(), 5);
    TF_Preview w(two);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QStringList offered;
    // Clicks the save button and answers its file question: the filters offered are noted, the
    // kind is picked through selected, and the name goes back without an ending, so the window has
    // to add it. The hook is removed at once, as it refers to locals.
    auto saveAs = [&](const QString& kind) {
        DesktopAnswerHooks().chooseFile = [&](const FileQuestion& q, QString* selected) {
            offered = q.filter.split(QStringLiteral(";;"));
            *selected = kind;
            return m_dir.filePath(QStringLiteral("raport"));
        };
        QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
        DesktopAnswerHooks().chooseFile = {};
    };
    struct Case {
        QString kind, suffix;
    } cases[] = {{QStringLiteral("Plik tekstowy (*.txt)"), QStringLiteral("txt")},
                 {QStringLiteral("Plik CSV (*.csv)"), QStringLiteral("csv")},
                 {QStringLiteral("Strona HTML (*.html *.htm)"), QStringLiteral("html")},
                 {QStringLiteral("Skoroszyt programu Excel (*.xlsx)"), QStringLiteral("xlsx")},
                 {QStringLiteral("Dokument RTF (*.rtf)"), QStringLiteral("rtf")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix.toStdString());
        saveAs(c.kind);
        EXPECT_EQ(offered.mid(0, 2),
                  QStringList({QStringLiteral("Zbiór raportu (*.QRP)"), QStringLiteral("Dokument PDF (*.pdf)")}));
        EXPECT_TRUE(offered.contains(c.kind));
        const QString file = m_dir.filePath(QStringLiteral("raport.") + c.suffix);
        ASSERT_TRUE(QFile::exists(file));
        EXPECT_EQ(w.savedFile(), file);
        Rows back;
        Rows expected = printed;
        if (c.suffix == QLatin1String("txt")) {
            // Pages of the text file are parted by a form feed on a line of its own. The columns
            // are padded with blanks, so both sides are reduced to single blanks before they are
            // compared.
            const QStringList pages = QString::fromUtf8(readAll(file)).split(QStringLiteral("\n\f\n"));
            EXPECT_EQ(pages.size(), 2);
            QStringList expectedLines, backLines;
            for (const QStringList& r : printed)
                expectedLines << r.join(QLatin1Char(' ')).simplified();
            for (const QString& l : pages.join(QLatin1Char('\n')).trimmed().split(QLatin1Char('\n')))
                backLines << l.simplified();
            EXPECT_EQ(backLines, expectedLines);
            continue;
        }
        if (c.suffix == QLatin1String("csv"))
            back = readCsv(file);
        if (c.suffix == QLatin1String("html")) {
            // The page is read as XML, so the exporter has to close every tag and escape its text,
            // which is stricter than a browser would ask.
            QXmlStreamReader x(readAll(file));
            back = readXmlRows(x, QStringLiteral("tr"), QStringLiteral("td"));
            EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
            EXPECT_TRUE(readAll(file).contains("<title>Paragon {1}</title>"));
        }
        if (c.suffix == QLatin1String("xlsx")) {
            bool numbers = false;
            back = readXlsx(file, &numbers);
            EXPECT_TRUE(numbers);
            // Number fields arrive as their numbers, everything else as printed.
            expected.clear();
            // The spreadsheet has its own expected rows: where an item has a number in liczba,
            // that is what the cell must hold, and otherwise the text as printed.
            for (int p = 0; p < two.pageCount(); ++p)
                for (const QList<const TPageItem*>& line : two.pageLines(p)) {
                    QStringList cells;
                    for (const TPageItem* it : line)
                        cells << (it->liczba.isEmpty() ? two.itemText(*it, p) : it->liczba);
                    expected << cells;
                }
        }
        if (c.suffix == QLatin1String("rtf"))
            back = readRtf(file);
        // Each field in its column: the cells between are empty.
        for (QStringList& r : back)
            r.removeAll(QString());
        // Empty cells were taken out of what was read but not out of what is expected, so this
        // relies on the report having no empty texts in its lines.
        EXPECT_EQ(back, expected);
    }
}

// Pictures of the preview with a receipt, the parameter window and a PDF page, when asked for.
TEST_F(PreviewTest, Screenshots) {
    const QString dir = shotDir();
    if (dir.isEmpty())
        GTEST_SKIP() << "KALVERO_SCREENSHOT_DIR not set";
    QDir().mkpath(dir);
    {
        TF_Preview w(prepared(true));
        w.resize(1100, 850);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QDir(dir).filePath(QStringLiteral("preview_receipt.png"))));
    }
    const QString pdf = QDir(dir).filePath(QStringLiteral("paragon.pdf"));
    // The PDF is written directly from the prepared report, with no preview window between.
    ASSERT_TRUE(WritePdf(prepared(false), pdf));
    // Turns the first page into a picture at 80 dots per inch. The test needs the pdftoppm tool on
    // the machine and gives it a minute at most.
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), pdf, QDir(dir).filePath(QStringLiteral("paragon_pdf"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    {
        // The parameter window is built without arguments, so its dispatcher is supplied through
        // this global. It is set before the window exists and put back to null before the
        // fixture's dispatcher goes.
        MyReport = &rep;
        rep.Params.Clear();
        rep.ActiveClass.clear();
        rep.Title = QStringLiteral("Zestawienie");
        rep.ReportName = QStringLiteral("Sprzedaż asortymentowa");
        // Fills the list from the title, name and cleared window class above, so it has to come
        // before the window is built.
        rep.BuildReportList();
        G().CurrentMag = 1;
        auto* w = new TF_RepData;
        w->resize(700, 620);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->grab().save(QDir(dir).filePath(QStringLiteral("repdata.png"))));
        w->cancel();
        MyReport = nullptr;
    }
}

namespace {

// A document form with the copy mark in its page header, as the invoices have it.
class TR_ZnakKopii : public TGraphicReportForm {
public:
    explicit TR_ZnakKopii(TMyReport& r) {
        // As the caption is read on laying out, one registered form can show a different mark each
        // time it is prepared.
        l.PageHeader().height(14).add(Expr([&r](const TReportContext&) { return r.CopyCaption; }).at(0, 0, 300, 13));
        l.Summary().height(14).add(Label(QStringLiteral("Faktura próbna")).at(0, 0, 100, 13));
    }
    std::vector<TReportLayout*> Layouts() override { return {&l}; }
    TReportLayout l;
};

} // namespace

// The preview shows the mark the printed copy would carry, "Dokument PDF" writes a .pdf with it, and with no
// printer on the computer printing writes a PDF instead of failing.
TEST_F(PreviewTest, CopyMarkInPreviewAndPdfAndNoPrinterNeeded) {
    RegisterReportForm(QStringLiteral("TR_ZnakKopii"), [](TMyReport& r) { return std::make_unique<TR_ZnakKopii>(r); });
    TPreparedReport shown;
    // Takes the pages that would have gone to a preview window and keeps a copy for the steps
    // below.
    rep.Hooks.previewGraphic = [&shown](const TPreparedReport& p) { shown = p; };
    // The order matters: the single copy comes last, so shown is left with the joint mark, and
    // that is the one the PDF is searched for. With two copies the preview shows the original's
    // page.
    for (const auto& [copies, mark] : {std::pair{2, "O R Y G I N A Ł"}, {1, "O R Y G I N A Ł  -  K O P I A"}}) {
        rep.QR->Load(QStringLiteral("TR_ZnakKopii"), QStringLiteral("Faktura"), copies);
        rep.QR->Preview();
        EXPECT_TRUE(shown.pageText(0).startsWith(QString::fromUtf8(mark))) << shown.pageText(0).toStdString();
    }

    TF_Preview w(shown);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    DesktopAnswerHooks().chooseFile = [this](const FileQuestion&, QString* selected) {
        *selected = QStringLiteral("Dokument PDF (*.pdf)");
        return m_dir.filePath(QStringLiteral("faktura"));
    };
    QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
    DesktopAnswerHooks().chooseFile = {};
    const QString pdf = m_dir.filePath(QStringLiteral("faktura.pdf"));
    ASSERT_TRUE(QFile::exists(pdf)) << "the PDF kind gives the file its ending";
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Every PDF begins with these characters, so a file that only has the right ending would fail
    // here.
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    // The mark is printed with its letters spaced out, and extracted text may space them
    // differently, so all blanks are removed before the search.
    EXPECT_TRUE(test::PdfText(pdf).remove(QLatin1Char(' ')).contains(QStringLiteral("ORYGINAŁ-KOPIA")))
        << test::PdfText(pdf).toStdString();

    // From here on the test needs a computer without printers; everything above has already run by
    // this point.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this computer has a printer";
    // Only the dialog raised by the printing itself should be counted below.
    m_dialogs.clear();
    // Writing the PDF counts as a successful print, so the caller sees true just as it would with
    // a printer.
    EXPECT_TRUE(PrintGraphic(shown, 1));
    const QStringList written =
        QDir(WritableProgramSubDir(QStringLiteral("Wydruki"))).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    // The earlier faktura.pdf lies one directory higher, so the single file found here is the one
    // this print made.
    EXPECT_EQ(written.size(), 1);
    ASSERT_EQ(m_dialogs.size(), 1);
    EXPECT_TRUE(m_dialogs[0].contains(QStringLiteral("Brak drukarki"))) << m_dialogs[0].toStdString();
}
