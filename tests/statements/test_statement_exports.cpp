// Every statement of the report menu, run as the menu runs it over a small March 2024 of warehouse 1 and saved from
// its preview as CSV and as an Excel workbook: each printed field stands in a cell of its own, and every amount,
// quantity and rate goes to the spreadsheet as a number it can sum, in its number format.
#include "../printing/DocPrintFixture.h"
#include "U_ListStatements.h"
#include "U_MyReport.h"
#include "U_ReportExport.h"
#include "U_ReportRegistry.h"
#include "U_SalesStatements.h"
#include "U_StockStatements.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <optional>
#include <quazip.h>
#include <quazipfile.h>

using namespace kalvero;
using namespace kalvero::report;
using namespace kalvero::test;

namespace {

QByteArray zipPart(const QString& file, const QString& part) {
    QuaZip zip(file);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(part))
        return {};
    QuaZipFile f(&zip);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct TSheetCell {
    int row = 0;
    QString ref, text, numberFormat; // a number's format, empty for a text
    bool number = false;
};

// The cells of the first sheet as a spreadsheet program reads them, with the number format of each number.
QList<TSheetCell> readSheet(const QString& file) {
    QHash<QString, QString> codes;
    QStringList xfFormats;
    {
        QXmlStreamReader x(zipPart(file, QStringLiteral("xl/styles.xml")));
        bool inXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("numFmt"))
                codes.insert(x.attributes().value(QLatin1String("numFmtId")).toString(),
                             x.attributes().value(QLatin1String("formatCode")).toString());
            if (x.isStartElement() && x.name() == QLatin1String("cellXfs"))
                inXfs = true;
            if (inXfs && x.isStartElement() && x.name() == QLatin1String("xf"))
                xfFormats << codes.value(x.attributes().value(QLatin1String("numFmtId")).toString());
        }
    }
    QList<TSheetCell> cells;
    QXmlStreamReader x(zipPart(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    int row = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("row"))
            row = x.attributes().value(QLatin1String("r")).toInt();
        if (!x.isStartElement() || x.name() != QLatin1String("c"))
            continue;
        TSheetCell c;
        c.row = row;
        c.ref = x.attributes().value(QLatin1String("r")).toString();
        c.number = x.attributes().value(QLatin1String("t")).isEmpty();
        c.numberFormat = xfFormats.value(x.attributes().value(QLatin1String("s")).toInt());
        c.text = x.readElementText(QXmlStreamReader::IncludeChildElements);
        cells << c;
    }
    return cells;
}

// A printed number as the statements print one: digits with a decimal comma, grouped by blanks or dots or not.
bool looksLikeAmount(const QString& text) {
    static const QRegularExpression amount(QStringLiteral("^-?[0-9]{1,3}([ .]?[0-9]{3})*,[0-9]+$"));
    return amount.match(text.trimmed()).hasMatch();
}

// A CSV line's cells, fields in quotes read whole.
QStringList csvCells(const QString& line) {
    QStringList out;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar ch = line[i];
        if (quoted) {
            if (ch == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else if (ch == u'"') {
                quoted = false;
            } else {
                cell += ch;
            }
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u';') {
            out << cell;
            cell.clear();
        } else {
            cell += ch;
        }
    }
    out << cell;
    return out;
}

// The figures of the month's documents: everyday ones, or amounts of nine digits before the comma.
struct TMonthFigures {
    const char* received; // items A received at 91.00
    const char* sold;     // A sold at `price` on the first invoice
    const char* price;
    const char* corrected; // what the correction leaves of `sold`
    const char* soldB;     // B sold at 1040.00 less 5% on the third
};
constexpr TMonthFigures kEveryday{"50", "20", "133.33", "19", "2"};
// 1 200 000 received; 600 000 sold at 533.33 comes to 393 597 540.00 with its VAT, and every total of the month
// stays below a thousand million.
constexpr TMonthFigures kLarge{"1200000", "600000", "533.33", "599999", "90000"};
// The large month with the first invoice corrected to nothing: minus 319 998 000.00 net on the correction.
constexpr TMonthFigures kLargeCorrectedAway{"1200000", "600000", "533.33", "0", "90000"};

// Options that switch a statement to a layout with columns or titles of its own: every statement that asks for the
// parameter is run with it besides the menu's defaults.
struct TLayoutOption {
    const char* param;
    const char* value;
};
const TLayoutOption LayoutOptions[] = {{"PokazacDokument", "1"}};

// Every statement of the report menu over a March 2024 of warehouse 1.
class StatementMonthTest : public DocPrintTest {
protected:
    void SetUpMonth(const TMonthFigures& f) {
        DocPrintTest::SetUp();
        InstallSalesStatements();
        InstallListStatements();
        InstallStockStatements();
        const QString received = QString::fromLatin1(f.received), sold = QString::fromLatin1(f.sold),
                      price = QString::fromLatin1(f.price);
        // A receipt of A at 91.00 from supplier 8, thousands to group.
        const QString delivery = receipt(1, QStringLiteral("2024-03-01"), received, QStringLiteral("91"));
        db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 8 WHERE UID = (SELECT UID_MainTab FROM "
                                 "tblDokTransSzcz WHERE UID = ?)"),
                  {delivery});
        const QString first = issueOf(QStringLiteral("FaVat"), 1, QStringLiteral("2024-03-05"));
        const QString line1 =
            saleLine(first, QStringLiteral("A"), sold, price, QStringLiteral("23"), QStringLiteral("0"), 1, delivery);
        // A correction of the first invoice, one item down, naming it.
        {
            DbTransaction tx(db());
            const QString kor = issueOf(QStringLiteral("FaKor"), 2, QStringLiteral("2024-03-07"));
            db().exec(
                QStringLiteral("UPDATE tblDokTrans SET DokSprz_UID = (SELECT UID_DokSprzedazy FROM tblDokTrans "
                               "WHERE UID = ?), DokSprz_Typ = 'FaVat', DokSprz_NrDok = 'FV/1/2024' WHERE UID = ?"),
                {first, kor});
            saleLine(kor, QStringLiteral("A"), sold, price, QStringLiteral("23"), QStringLiteral("0"), -1, line1);
            saleLine(kor, QStringLiteral("A"), QString::fromLatin1(f.corrected), price, QStringLiteral("23"),
                     QStringLiteral("0"), 1, delivery);
            tx.commit();
        }
        // An item whose code fills its 18 characters, sold by a unit of four, "1 kg", beside pieces.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('1 kg', 'kilogram', 3), ('szt', 'sztuka', 0)
                ON CONFLICT DO NOTHING;
            INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
                VALUES (1, 'KAWA-ZIARNISTA-1KG', 'Kawa ziarnista palona w opakowaniu 1 kg', 1, 'Towary',
                        '1 kg', '23');
            UPDATE tblKartOp SET JM = 'szt' WHERE Indeks = 'B';
        )"));
        receipt(1, QStringLiteral("2024-03-01"), QStringLiteral("10"), QStringLiteral("40"),
                QStringLiteral("KAWA-ZIARNISTA-1KG"));
        // Two rates and discounts on one invoice, a quantity in kilograms.
        const QString mixed = issueOf(QStringLiteral("FaVat"), 3, QStringLiteral("2024-03-08"));
        saleLine(mixed, QStringLiteral("K"), QStringLiteral("3.5"), QStringLiteral("12.50"), QStringLiteral("8"),
                 QStringLiteral("10"));
        saleLine(mixed, QStringLiteral("B"), QString::fromLatin1(f.soldB), QStringLiteral("1040"), QStringLiteral("23"),
                 QStringLiteral("5"));
        saleLine(mixed, QStringLiteral("KAWA-ZIARNISTA-1KG"), QStringLiteral("1"), QStringLiteral("55"),
                 QStringLiteral("23"));
        // An internal issue: no sale.
        line(doc(1, 213, QStringLiteral("2024-03-12")), QStringLiteral("B"), QStringLiteral("4"), QStringLiteral("1"));
    }

    QString issueOf(const QString& typ, int nr, const QString& date) { return boundIssue(sale(typ, nr, date), date); }

    // The parameters as the parameter window hands them over when the user gives the month and leaves the rest.
    static QVariantMap params(const TReportItem& row) {
        QVariantMap p;
        for (const int i : row.parameterIndices()) {
            const QString name = ReportParamName(i);
            if (name == QLatin1String("DataOd"))
                p.insert(name, QStringLiteral("01-03-2024"));
            else if (name == QLatin1String("DataDo") || name == QLatin1String("StanWart_Data") ||
                     name == QLatin1String("Data"))
                p.insert(name, QStringLiteral("31-03-2024"));
            else if (name == QLatin1String("NrMag"))
                p.insert(name, QStringLiteral("1"));
            else if (name == QLatin1String("Data_M"))
                p.insert(name, QStringLiteral("3"));
            else if (name == QLatin1String("Data_R"))
                p.insert(name, QStringLiteral("2024"));
            else
                p.insert(name, QString());
        }
        return p;
    }

    // Runs a statement as the menu runs it with params() and `options` over them; empty when it refuses them.
    // `asLaidOut` gets the same pages with every text at the size its layout gives it.
    std::optional<TPreparedReport> runStatement(const TReportItem& row, TPreparedReport* asLaidOut = nullptr,
                                                const QVariantMap& options = {}) {
        TMyReport rep;
        rep.Conn = &db();
        rep.Hooks.message = [](int, const QString&, const QString&) {};
        QVariantMap p = params(row);
        p.insert(options);
        for (auto it = p.begin(); it != p.end(); ++it)
            rep.Params.SetValue(it.key(), it.value());
        rep.PrintReport(row.Nazwa, 1);
        if (!rep.QR->IsLoaded())
            return std::nullopt;
        TPreparedReport out = rep.QR->Prepare();
        if (asLaidOut) {
            TReportRenderer plain;
            *asLaidOut = plain.Render(rep.QR->Form->Layouts());
        }
        rep.UnloadCurrent();
        return out;
    }

    // The faults `check` finds in every statement of the menu, each run once with the menu's parameters and once more
    // with each layout option it asks for. `check` gets the pages as printed and as laid out (every text at the size
    // its layout gives it). Pages are kept in KALVERO_KEEP_PDF as PDF for a look.
    using TPageCheck =
        std::function<QStringList(const QString& name, const TPreparedReport& run, const TPreparedReport& plain)>;
    QStringList everyStatement(const QString& suffix, int* statements, const TPageCheck& check) {
        QStringList faults;
        for (const TReportItem& row : ReportRegistry()) {
            if (!row.isStatement() || row.QRClass.compare(NoFormClass, Qt::CaseInsensitive) == 0)
                continue;
            faults << everyStatement(row, suffix, {}, statements, check);
            const QVariantMap menu = params(row);
            for (const TLayoutOption& o : LayoutOptions)
                if (menu.contains(QLatin1String(o.param)))
                    faults << everyStatement(
                        row, suffix + QLatin1Char('_') + QLatin1String(o.param) + QLatin1String(o.value),
                        {{QLatin1String(o.param), QLatin1String(o.value)}}, statements, check);
        }
        return faults;
    }

    QStringList everyStatement(const TReportItem& row, const QString& suffix, const QVariantMap& options,
                               int* statements, const TPageCheck& check) {
        TPreparedReport plain;
        const std::optional<TPreparedReport> run = runStatement(row, &plain, options);
        if (!run)
            return {};
        ++*statements;
        if (const QString keep = qEnvironmentVariable("KALVERO_KEEP_PDF"); !keep.isEmpty())
            WritePdf(*run, keep + QLatin1Char('/') + row.QRClass + suffix + QStringLiteral(".pdf"));
        QString name = row.Nazwa;
        for (auto it = options.begin(); it != options.end(); ++it)
            name += QStringLiteral(" (%1 = %2)").arg(it.key(), it.value().toString());
        return check(name, *run, plain);
    }

    // Two texts of a line of the page whose letters come closer than a millimetre (4 units; a thousands blank is about
    // 2, so two amounts nearer than that read as one).
    static QStringList meetings(const QString& name, const TPreparedReport& run, int pg) {
        QStringList faults;
        const QVector<TPageItem>& items = run.pages[pg].items;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QRectF a = run.textInk(items[i], pg).adjusted(-2, 0.25, 2, -0.25);
            if (a.isEmpty())
                continue;
            for (qsizetype j = i + 1; j < items.size(); ++j)
                if (a.intersects(run.textInk(items[j], pg).adjusted(-2, 0.25, 2, -0.25)))
                    faults << name + QStringLiteral(" p. %1: \"%2\" meets \"%3\"")
                                         .arg(pg + 1)
                                         .arg(run.itemText(items[i], pg), run.itemText(items[j], pg));
        }
        return faults;
    }

    // What keeps a statement's page from being read: two texts of a line that meet, a text printed smaller than
    // its layout gives it (only an amount may be, and only where `amountsShrink`), or a text cut short.
    QStringList unreadable(const QString& suffix, bool amountsShrink, int* statements) {
        return everyStatement(
            suffix, statements,
            [amountsShrink](const QString& name, const TPreparedReport& run, const TPreparedReport& plain) {
                QStringList faults;
                if (plain.pageCount() != run.pageCount())
                    return QStringList{name + QStringLiteral(": fitting changed the pages")};
                for (int pg = 0; pg < run.pageCount(); ++pg) {
                    const QVector<TPageItem>& items = run.pages[pg].items;
                    const QVector<TPageItem>& laidOut = plain.pages[pg].items;
                    for (qsizetype i = 0; i < items.size(); ++i) {
                        const TPageItem& it = items[i];
                        if (it.kind != TPageItem::Text)
                            continue;
                        const QString text = run.itemText(it, pg);
                        const bool amount = !it.liczba.isEmpty() || looksLikeAmount(text);
                        const bool shrunk =
                            i < laidOut.size() && run.fonts[it.font].pointSize < plain.fonts[laidOut[i].font].pointSize;
                        if (shrunk && !(amount && amountsShrink))
                            faults << name + QStringLiteral(" p. %1: \"%2\" printed smaller (%3 wide, needs %4)")
                                                 .arg(pg + 1)
                                                 .arg(text)
                                                 .arg(it.rect.width())
                                                 .arg(plain.textInk(laidOut[i], pg).width() + 2);
                        if (text.endsWith(QChar(0x2026)))
                            faults << name + QStringLiteral(" p. %1: \"%2\" cut").arg(pg + 1).arg(text);
                    }
                    faults << meetings(name, run, pg);
                }
                return faults;
            });
    }
};

class StatementExportTest : public StatementMonthTest {
protected:
    void SetUp() override { SetUpMonth(kEveryday); }
};

class LargeAmountsTest : public StatementMonthTest {
protected:
    void SetUp() override { SetUpMonth(kLarge); }
};

// Names as firms really have them. The client and its payer (who supplied the month's receipt) are named in 100
// characters, the client at a long street under a tax number of 13; every item is named in 50; an item whose code
// fills its 18 characters with wide letters is received and sold; the first invoice is corrected to nothing (minus
// 319 998 000.00 net, nine digits); and a receipt ("Paragon") of 3 000 000.00 is left to pay.
struct TLongName {
    const char* first; // its first word and its last, which the page prints whenever it prints the first
    const char* last;
};
const TLongName LongNames[] = {{"Przedsiębiorstwo", "Kielce"}, {"Okręgowa", "Opolu"}, {"Mąka", "Lubela"},
                               {"Cukier", "Diamant"},          {"Ziarna", "Tchibo"},  {"Herbata", "Sira"},
                               {"Regał", "Stalmety"}};
// What prints whole or not at all: codes and tax numbers.
const char* const WholeTexts[] = {"DUZY-TOWAR-0000003", "KAWA-ZIARNISTA-1KG", "922-000-11-22", "DE123456789"};

class LongNamesTest : public StatementMonthTest {
protected:
    void SetUp() override {
        SetUpMonth(kLargeCorrectedAway);
        db().execScript(QStringLiteral(R"(
            UPDATE tblKlienci SET Nazwa_Firmy = 'Przedsiębiorstwo Produkcyjno-Handlowo-Usługowe Świętokrzyskie '
                                                'Zakłady Mięsne ŻUBR-POL Sp. j., Kielce',
                                  Ulica = 'Aleja Marszałka Józefa Piłsudskiego 118/120 lok.15',
                                  Miasto = 'Skarżysko-Kamienna', NIP = '922-000-11-22'
             WHERE IDOdbiorcy = 7;
            UPDATE tblKlienci SET Nazwa_Firmy = 'Okręgowa Spółdzielnia Mleczarska i Chłodnia Składowa Spółka z '
                                                'ograniczoną odpowiedzialnością w Opolu'
             WHERE IDOdbiorcy = 8;
            UPDATE tblKartOp SET Nazwa = CASE Indeks WHEN 'A' THEN 'Mąka pszenna typ 650 luksusowa w workach 25 Lubela'
                                                     WHEN 'B' THEN 'Cukier biały kryształ drobny, w workach 50 Diamant'
                                                     WHEN 'K' THEN 'Ziarna kawy palonej Arabica Santos po 1 kg, Tchibo'
                                                     ELSE 'Herbata czarna liściasta Assam w puszkach 250 Sira' END
             WHERE WK = 1;
            INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
                VALUES (1, 'DUZY-TOWAR-0000003', 'Regał magazynowy paletowy ocynkowany 5 m, Stalmety', 1, 'Towary',
                        'szt', '23');
        )"));
        const QString delivery = receipt(1, QStringLiteral("2024-03-01"), QStringLiteral("10"), QStringLiteral("700"),
                                         QStringLiteral("DUZY-TOWAR-0000003"));
        saleLine(issueOf(QStringLiteral("FaVat"), 5, QStringLiteral("2024-03-09")),
                 QStringLiteral("DUZY-TOWAR-0000003"), QStringLiteral("2"), QStringLiteral("999.99"),
                 QStringLiteral("23"), QStringLiteral("0"), 1, delivery);
        saleLine(issueOf(QStringLiteral("Paragon"), 4, QStringLiteral("2024-03-10")), QStringLiteral("B"),
                 QStringLiteral("3000"), QStringLiteral("1000"), QStringLiteral("23"));
        // Its opening balance, and the purchases the payer invoiced, one of them corrected down.
        line(doc(1, 112, QStringLiteral("2024-01-01")), QStringLiteral("DUZY-TOWAR-0000003"), QStringLiteral("5"),
             QStringLiteral("700"));
        db().execScript(QStringLiteral(R"(
            INSERT INTO tblRejZakupu (UID, NrMag, Typ, NrFaktury, DataWystawienia, DataWplywu, Podatek, SposobZaplaty,
                                      Kwota, IDOdbiorcy)
                VALUES ('{Z1}', 1, 'FaVat', 'FZ/2024/03/000123', '2024-03-02', '2024-03-04', 3, 'przelew',
                        134316000, 8),
                       ('{Z2}', 1, 'FaKor', 'FZK/2024/03/000007', '2024-03-20', '2024-03-22', 4, 'przelew',
                        -123000000, 8);
            INSERT INTO tblRejZakupuSzcz (MainUID, GrupaPod, VAT, Netto, PodatekVAT)
                VALUES ('{Z1}', 'T', '23', 109200000, 25116000), ('{Z2}', 'T', '23', -100000000, -23000000);
        )"));
    }
};

TEST_F(StatementExportTest, EveryStatementKeepsOneFieldACellAndItsAmountsNumbers) {
    QStringList faults;
    int statements = 0, numbers = 0;
    for (const TReportItem& row : ReportRegistry()) {
        if (!row.isStatement() || row.QRClass.compare(NoFormClass, Qt::CaseInsensitive) == 0)
            continue;
        const QString name = row.Nazwa;
        const std::optional<TPreparedReport> run = runStatement(row);
        if (!run)
            continue; // a statement that refuses these parameters has nothing to export
        ++statements;
        const TPreparedReport& prepared = *run;
        const QString csvFile = m_dir.filePath(row.QRClass + QStringLiteral(".csv"));
        const QString xlsxFile = m_dir.filePath(row.QRClass + QStringLiteral(".xlsx"));
        ASSERT_TRUE(WriteEksport(prepared, csvFile, TEksport::Csv, QLatin1Char(';'))) << name.toStdString();
        ASSERT_TRUE(WriteEksport(prepared, xlsxFile, TEksport::Excel)) << name.toStdString();
        // KALVERO_KEEP_PDF names a folder that keeps the files, and the pages as PDF, for a look.
        if (const QString keep = qEnvironmentVariable("KALVERO_KEEP_PDF"); !keep.isEmpty()) {
            for (const QString& file : {csvFile, xlsxFile}) {
                const QString copy = keep + QLatin1Char('/') + QFileInfo(file).fileName();
                QFile::remove(copy);
                QFile::copy(file, copy);
            }
            WritePdf(prepared, keep + QLatin1Char('/') + row.QRClass + QStringLiteral(".pdf"));
        }

        // The printed lines, page after page: as many filled cells in a line of the CSV as fields printed on it.
        QList<QList<const TPageItem*>> printed;
        for (int pg = 0; pg < prepared.pageCount(); ++pg)
            printed << prepared.pageLines(pg);
        QFile f(csvFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), printed.size()) << name.toStdString();
        // A register's sections each head their amounts "NETTO": on every page in one column, the first page's.
        QSet<qsizetype> netto;
        for (int i = 0; i < lines.size() && i < printed.size(); ++i) {
            const QStringList cells = csvCells(lines[i]);
            const auto filled =
                std::count_if(cells.begin(), cells.end(), [](const QString& c) { return !c.isEmpty(); });
            if (filled != printed[i].size())
                faults << name + QStringLiteral(": %1 fields in %2 cells: ").arg(printed[i].size()).arg(filled) +
                              lines[i];
            for (const QString& c : cells)
                if (looksLikeAmount(c) && c.contains(QRegularExpression(QStringLiteral("[ .]"))))
                    faults << name + QStringLiteral(": a CSV amount grouped: ") + c;
            if (cells.contains(QStringLiteral("NETTO")))
                netto.insert(cells.indexOf(QStringLiteral("NETTO")));
        }
        if (netto.size() > 1)
            faults << name + QStringLiteral(": \"NETTO\" in %1 columns").arg(netto.size());
        // In the workbook no amount is left as a text, and each number has its format.
        for (const TSheetCell& c : readSheet(xlsxFile)) {
            if (!c.number && looksLikeAmount(c.text))
                faults << name + QStringLiteral(": an amount as text in ") + c.ref + QStringLiteral(": ") + c.text;
            if (c.number) {
                ++numbers;
                if (!c.numberFormat.startsWith(QLatin1String("#,##0")))
                    faults << name + QStringLiteral(": a number without its format in ") + c.ref;
            }
        }
    }
    EXPECT_GT(statements, 80);
    EXPECT_GT(numbers, 1000);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults\n" << faults.join(u'\n').toStdString();
}

// Everyday figures print whole at the size their columns give them: no document number, date, name, title or amount
// of the month is printed smaller or cut, and no two texts of a line meet.
TEST_F(StatementExportTest, EveryStatementPrintsEverydayTextsWholeAndApart) {
    int statements = 0;
    const QStringList faults = unreadable(QString(), false, &statements);
    EXPECT_GT(statements, 80);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults\n" << faults.join(u'\n').toStdString();
}

// Large amounts print apart: amounts of up to nine digits before the comma shrink into their columns where they must,
// and nothing else is printed smaller or cut.
TEST_F(LargeAmountsTest, NoTwoPrintedTextsOfAnyStatementMeet) {
    int statements = 0;
    const QStringList faults = unreadable(QStringLiteral("_duze"), true, &statements);
    EXPECT_GT(statements, 80);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults\n" << faults.join(u'\n').toStdString();
}

// Long names wrap within their columns and nothing leaves the page: no text is cut, none prints within 5 mm of the
// paper's edge (where printers print nothing), none is printed below a readable 6 points unless laid out so, only an
// amount is printed smaller than laid out, codes and tax numbers print whole on one line, a name the page begins it
// also ends, and no two texts of a line come closer than a millimetre.
TEST_F(LongNamesTest, EveryStatementPrintsLongNamesWholeOnThePaperAndApart) {
    int statements = 0;
    const QStringList faults = everyStatement(
        QStringLiteral("_dlugie"), &statements,
        [](const QString& name, const TPreparedReport& run, const TPreparedReport& plain) {
            // The size each text is laid out at (the smallest, where a text is laid out twice); a line of a wrapped
            // name, at the size of the name it is part of. A text the plain pages do not hold (a counter runs on
            // from one laying out to the next) is taken at its size.
            QHash<QString, double> laidOut;
            for (int pg = 0; pg < plain.pageCount(); ++pg)
                for (const TPageItem& it : plain.pages[pg].items)
                    if (it.kind == TPageItem::Text) {
                        const QString text = plain.itemText(it, pg);
                        laidOut.insert(text, std::min(laidOut.value(text, 1000.0), plain.fonts[it.font].pointSize));
                    }
            auto sizeLaidOut = [&laidOut](const QString& text, double size) {
                if (const auto it = laidOut.constFind(text); it != laidOut.constEnd())
                    return *it;
                double least = 1000;
                for (auto it = laidOut.constBegin(); it != laidOut.constEnd(); ++it)
                    if (it.key().contains(text))
                        least = std::min(least, *it);
                return least < 1000 ? least : size;
            };
            QStringList faults;
            for (int pg = 0; pg < run.pageCount(); ++pg) {
                const QString page = QStringLiteral("%1 p. %2: ").arg(name).arg(pg + 1);
                QString pageText;
                for (const TPageItem& it : run.pages[pg].items) {
                    if (it.kind != TPageItem::Text)
                        continue;
                    const QString text = run.itemText(it, pg);
                    pageText += text + QLatin1Char('\n');
                    const double size = run.fonts[it.font].pointSize, asLaidOut = sizeLaidOut(text, size);
                    const QRectF ink = run.textInk(it, pg);
                    if (ink.left() < Mm(5) || ink.right() > run.pageSize.width() - Mm(5))
                        faults << page + QStringLiteral("\"%1\" off the paper (%2 to %3 of %4)")
                                             .arg(text)
                                             .arg(ink.left())
                                             .arg(ink.right())
                                             .arg(run.pageSize.width());
                    if (text.endsWith(QChar(0x2026)))
                        faults << page + QStringLiteral("\"%1\" cut").arg(text);
                    if (size < 6 && size < asLaidOut)
                        faults << page + QStringLiteral("\"%1\" printed at %2 pt").arg(text).arg(size);
                    else if (size < asLaidOut && it.liczba.isEmpty() && !looksLikeAmount(text))
                        faults << page + QStringLiteral("\"%1\" printed smaller (%2 pt)").arg(text).arg(size);
                    for (const char* whole : WholeTexts) {
                        const QString w = QString::fromLatin1(whole);
                        if (text.contains(w.left(5)) && !text.contains(w))
                            faults << page + QStringLiteral("\"%1\" broken: \"%2\"").arg(w, text);
                    }
                }
                for (const TLongName& n : LongNames)
                    if (pageText.contains(QString::fromUtf8(n.first)) && !pageText.contains(QString::fromUtf8(n.last)))
                        faults << page + QStringLiteral("a name beginning \"%1\" cut before \"%2\"")
                                             .arg(QString::fromUtf8(n.first), QString::fromUtf8(n.last));
                faults << meetings(name, run, pg);
            }
            return faults;
        });
    EXPECT_GT(statements, 80);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults\n" << faults.join(u'\n').toStdString();
}

} // namespace
