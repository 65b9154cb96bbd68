// The preview's exports read back as a spreadsheet user opens them: every printed field under the column of the
// fields above it, amounts as numbers with their decimals, codes of digits as text.
#include "U_ReportEngine.h"
#include "U_ReportExport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <quazip.h>
#include <quazipfile.h>

using namespace kalvero;
using namespace kalvero::report;

namespace {

// A sales list: codes (an EAN, a bank account, a client number), amounts, a second heading line, the total and the
// VAT summary. The totals are wider than the amounts above them and start further left, as printouts have them.
TPreparedReport zestawienie() {
    // Codes and amounts alike are text in the table. What tells them apart is the layout, where
    // the amounts carry a number mask and the codes none.
    TReportTable t({QStringLiteral("EAN"), QStringLiteral("Konto"), QStringLiteral("Klient"), QStringLiteral("Netto"),
                    QStringLiteral("Brutto")});
    t.addRow({QStringLiteral("5901234123457"), QStringLiteral("61109010140000071219812874"), QStringLiteral("0042"),
              QStringLiteral("1234.5000"), QStringLiteral("1518.4400")});
    t.addRow({QStringLiteral("5900000000017"), QStringLiteral("02102055581111123456789012"), QStringLiteral("7"),
              QStringLiteral("10.0000"), QStringLiteral("12.3000")});
    TReportLayout l;
    l.titled(QStringLiteral("Sprzedaż")).page(QPageSize::A4);
    l.Title().height(20).add(Label(QStringLiteral("Zestawienie sprzedaży")).at(0, 0, 640, 16).center());
    // The headings take two lines in one band, captions at 0 and units at 15, which the exports
    // have to turn into two rows.
    l.ColumnHeader()
        .height(30)
        .add(Label(QStringLiteral("Kod EAN")).at(0, 0, 100, 13))
        .add(Label(QStringLiteral("Konto")).at(105, 0, 200, 13))
        .add(Label(QStringLiteral("Klient")).at(310, 0, 60, 13))
        .add(Label(QStringLiteral("Netto")).at(440, 0, 90, 13).right())
        .add(Label(QStringLiteral("Brutto")).at(540, 0, 90, 13).right())
        .add(Label(QStringLiteral("[zł]")).at(440, 15, 90, 13).right())
        .add(Label(QStringLiteral("[zł]")).at(540, 15, 90, 13).right());
    TDataLevel& m = l.Master(QStringLiteral("s"), t);
    m.Detail()
        .height(16)
        .add(Field(QStringLiteral("EAN")).at(0, 0, 100, 13))
        .add(Field(QStringLiteral("Konto")).at(105, 0, 200, 13))
        .add(Field(QStringLiteral("Klient")).at(310, 0, 60, 13))
        .add(Field(QStringLiteral("Netto")).mask(QStringLiteral("#,##0.00")).at(440, 0, 90, 13).right())
        .add(Field(QStringLiteral("Brutto")).mask(QStringLiteral("#,##0.00")).at(540, 0, 90, 13).right());
    // The totals share their right edges with the amounts, 400 + 130 = 530 and 500 + 130 = 630,
    // but not their left edges. The Brutto total starts at 500, inside the Netto column that runs
    // from 440 to 530, so matching columns by left edge would misplace it. The second line's
    // total, 420 + 110, ends at 530 too.
    l.Summary()
        .height(40)
        .add(Label(QStringLiteral("RAZEM")).at(0, 0, 300, 13))
        .add(Agg(QStringLiteral("netto")).mask(QStringLiteral("#,##0.00")).at(400, 0, 130, 13).right())
        .add(Agg(QStringLiteral("brutto")).mask(QStringLiteral("#,##0.00")).at(500, 0, 130, 13).right())
        .add(Label(QStringLiteral("w tym VAT 23%")).at(310, 20, 100, 13))
        .add(Agg(QStringLiteral("netto")).mask(QStringLiteral("#,##0.00")).at(420, 20, 110, 13).right());
    // Registered under the names the Agg items above ask for, and tied to the detail rows by
    // m.detail. The sums are 1234.50 + 10.00 = 1244.50 and 1518.44 + 12.30 = 1530.74.
    l.Aggregate(
        QStringLiteral("netto"), AggKind::Sum, [](const TReportContext& c) { return c.field(QStringLiteral("Netto")); },
        m.detail);
    l.Aggregate(
        QStringLiteral("brutto"), AggKind::Sum,
        [](const TReportContext& c) { return c.field(QStringLiteral("Brutto")); }, m.detail);
    // The table and the layout end with this function, so the prepared report has to stand on its
    // own afterwards.
    return TReportRenderer().Render(l);
}

QByteArray readAll(const QString& file) {
    QFile f(file);
    // A file that cannot be opened reads as empty, so the caller's check of the contents fails
    // instead.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray zipPart(const QString& file, const QString& part) {
    QuaZip zip(file);
    // setCurrentFile selects the entry that the QuaZipFile below reads, so it has to come first. A
    // missing archive or part gives empty bytes.
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(part))
        return {};
    QuaZipFile f(&zip);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A cell of the sheet as a spreadsheet program reads it: "n:1234.50 #,##0.00" for a number in its format, "t:..."
// for a text; rows and columns by the cells' own references.
QList<QStringList> readXlsx(const QString& file) {
    QHash<QString, QString> formats; // style index -> number format
    {
        QXmlStreamReader x(zipPart(file, QStringLiteral("xl/styles.xml")));
        // Format codes by numFmtId. One pass is enough because numFmts stands before cellXfs in a
        // stylesheet.
        QHash<QString, QString> codes;
        bool inXfs = false;
        int xf = 0;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("numFmt"))
                codes.insert(x.attributes().value(QLatin1String("numFmtId")).toString(),
                             x.attributes().value(QLatin1String("formatCode")).toString());
            // Cells refer to the xf entries inside cellXfs. Those in cellStyleXfs stand ahead of
            // them, and counting them too would shift the indexes.
            if (x.isStartElement() && x.name() == QLatin1String("cellXfs"))
                inXfs = true;
            // The index is raised after use, so the first xf is style 0. An id without a numFmt
            // entry, such as a built-in format, gets an empty code.
            if (inXfs && x.isStartElement() && x.name() == QLatin1String("xf"))
                formats.insert(QString::number(xf++),
                               codes.value(x.attributes().value(QLatin1String("numFmtId")).toString()));
        }
    }
    QList<QStringList> rows;
    QXmlStreamReader x(zipPart(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    static const QRegularExpression ref(QStringLiteral("^([A-Z]+)([0-9]+)$"));
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || x.name() != QLatin1String("c"))
            continue;
        const QRegularExpressionMatch m = ref.match(x.attributes().value(QLatin1String("r")).toString());
        // Cells other than inline strings are taken as numbers, so a code of digits written as a
        // number would show up with "n:".
        const bool text = x.attributes().value(QLatin1String("t")) == QLatin1String("inlineStr");
        const QString style = x.attributes().value(QLatin1String("s")).toString();
        // This moves the reader on to the cell's end tag, so the attributes have to be taken
        // before it. The value sits in a child element, hence the flag.
        const QString value = x.readElementText(QXmlStreamReader::IncludeChildElements);
        // Column letters count in base 26 with A as 1: Z gives 26 and AA gives 1 * 26 + 1 = 27.
        int col = 0;
        for (const QChar ch : m.captured(1))
            col = col * 26 + (ch.unicode() - 'A' + 1);
        const int row = m.captured(2).toInt();
        // A sheet may leave out empty rows and cells, so the lists are padded up to the cell's own
        // place. D3 needs three rows and four cells in the third, and its value goes to [2][3].
        while (rows.size() < row)
            rows << QStringList();
        while (rows[row - 1].size() < col)
            rows[row - 1] << QString();
        rows[row - 1][col - 1] =
            text ? QStringLiteral("t:") + value : QStringLiteral("n:%1 %2").arg(value, formats.value(style));
    }
    return rows;
}

// The row holding `text` in some cell, and that cell's column.
std::pair<int, int> find(const QList<QStringList>& rows, const QString& text) {
    // Compares whole cells and stops at the first hit from the top. A text that is not found gives
    // -1 for both numbers.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] == text)
                return {r, c};
    return {-1, -1};
}

} // namespace

// Writes one prepared report in five formats and checks that their columns agree. The places found
// in the CSV, such as header, netto and razem, are reused for the later formats, so the CSV part
// has to come first.
TEST(ReportExport, TotalsStandUnderTheirColumnsAndAmountsAreNumbers) {
    QTemporaryDir dir;
    const TPreparedReport r = zestawienie();
    ASSERT_EQ(r.pageCount(), 1);

    // CSV: the heading's columns hold their values, the second heading line, "RAZEM" and both totals lines.
    const QString csvFile = dir.filePath(QStringLiteral("z.csv"));
    ASSERT_TRUE(WriteEksport(r, csvFile, TEksport::Csv));
    QList<QStringList> csv;
    // Plain splitting is enough because no value in this report holds a semicolon or a line break.
    for (const QString& line : QString::fromUtf8(readAll(csvFile)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        csv << line.split(QLatin1Char(';'));
    const auto [header, netto] = find(csv, QStringLiteral("Netto"));
    const int brutto = find(csv, QStringLiteral("Brutto")).second;
    // Fatal, because the row is used as an index from here on and a caption not found would make
    // it -1.
    ASSERT_GE(header, 0);
    const int ean = find(csv, QStringLiteral("Kod EAN")).second;
    const int klient = find(csv, QStringLiteral("Klient")).second;
    // From the heading row, +1 is the second heading line, +2 the first sale and +3 the second.
    // value() gives an empty string past the end of a short line, so a missing cell fails the
    // check.
    EXPECT_EQ(csv[header + 1].value(netto), QStringLiteral("[zł]"));
    EXPECT_EQ(csv[header + 1].value(brutto), QStringLiteral("[zł]"));
    // Amounts as a spreadsheet reads a number: no thousands grouped.
    EXPECT_EQ(find(csv, QStringLiteral("1234,50")), std::make_pair(header + 2, netto));
    EXPECT_EQ(find(csv, QStringLiteral("5901234123457")), std::make_pair(header + 2, ean));
    const auto [razem, razemCol] = find(csv, QStringLiteral("RAZEM"));
    // The label is 300 wide and reaches over the Konto column too, yet it belongs to the column
    // where it starts.
    EXPECT_EQ(razemCol, ean);
    EXPECT_EQ(csv[razem].value(netto), QStringLiteral("1244,50"));
    EXPECT_EQ(csv[razem].value(brutto), QStringLiteral("1530,74"));
    EXPECT_EQ(csv[razem + 1].value(klient), QStringLiteral("w tym VAT 23%"));
    EXPECT_EQ(csv[razem + 1].value(netto), QStringLiteral("1244,50"));

    // Excel: the same places; amounts are numbers shown with two decimals, codes of digits stay text.
    const QString xlsx = dir.filePath(QStringLiteral("z.xlsx"));
    ASSERT_TRUE(WriteEksport(r, xlsx, TEksport::Excel));
    const QList<QStringList> sheet = readXlsx(xlsx);
    // Row numbers found in the CSV index the sheet below, so both need the same number of rows.
    ASSERT_EQ(sheet.size(), csv.size());
    // The text after %1 is the number format that readXlsx appends to the value.
    const QString kwota = QStringLiteral("n:%1 #,##0.00");
    EXPECT_EQ(sheet[header + 2].value(netto), kwota.arg(QStringLiteral("1234.50")));
    EXPECT_EQ(sheet[razem].value(netto), kwota.arg(QStringLiteral("1244.50")));
    EXPECT_EQ(sheet[razem].value(brutto), kwota.arg(QStringLiteral("1530.74")));
    EXPECT_EQ(sheet[razem + 1].value(netto), kwota.arg(QStringLiteral("1244.50")));
    EXPECT_EQ(sheet[header + 2].value(ean), QStringLiteral("t:5901234123457"));
    // The account has 26 digits, more than a spreadsheet number keeps, and as a number the client
    // 0042 would lose its zeros.
    EXPECT_EQ(sheet[header + 2].value(ean + 1), QStringLiteral("t:61109010140000071219812874"));
    EXPECT_EQ(sheet[header + 2].value(klient), QStringLiteral("t:0042"));
    EXPECT_EQ(sheet[header + 3].value(klient), QStringLiteral("t:7"));
    EXPECT_EQ(sheet[razem].value(ean), QStringLiteral("t:RAZEM"));

    // Text, HTML and RTF stand on the same columns: the total ends where the amounts above it end.
    const QString txt = dir.filePath(QStringLiteral("z.txt"));
    ASSERT_TRUE(WriteEksport(r, txt, TEksport::Tekst));
    const QStringList lines = QString::fromUtf8(readAll(txt)).split(QLatin1Char('\n'));
    // Gives the character position just past the text in the first line that holds it, or -1 if
    // none does. Right-aligned amounts agree in this position even where their lengths differ. The
    // cast keeps both return types the same, as the lambda's deduced type needs.
    const auto end = [&](const QString& text) {
        for (const QString& l : lines)
            if (l.contains(text))
                return l.indexOf(text) + text.size();
        return qsizetype(-1);
    };
    EXPECT_EQ(end(QStringLiteral("1.244,50")), end(QStringLiteral("1.234,50")));
    EXPECT_EQ(end(QStringLiteral("Netto")), end(QStringLiteral("1.234,50")));
    EXPECT_LT(end(QStringLiteral("RAZEM")), end(QStringLiteral("1.244,50")));
    // The comma runs the export before the file is read. Its result is dropped, and a failed
    // export shows up in the check below.
    const QString html = QString::fromUtf8(
        (WriteEksport(r, dir.filePath(QStringLiteral("z.html")), TEksport::Html), readAll(dir.filePath("z.html"))));
    // RAZEM fills column 0, so netto - 1 empty cells lie between it and the total: with netto at 3
    // these are columns 1 and 2.
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>RAZEM</td>") + QStringLiteral("<td></td>").repeated(netto - 1) +
                              QStringLiteral("<td class=\"n\">1.244,50</td>")))
        << html.toStdString();
    // The CSV and the text as a user opens them in a text viewer, pictured when asked for.
    if (const QString shots = qEnvironmentVariable("KALVERO_SCREENSHOTS"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        const QStringList pokaz = QString::fromUtf8(readAll(csvFile) + "\n" + readAll(txt)).split(QLatin1Char('\n'));
        // Line i has its baseline at 20 * (i + 1), so the extra 20 pixels leave room below the
        // last line.
        QImage img(1100, 20 * int(pokaz.size()) + 20, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        // A fixed-pitch font, since the text export lines its columns up by character count.
        p.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
        for (int i = 0; i < pokaz.size(); ++i)
            p.drawText(10, 20 * (i + 1), QString(pokaz[i]).remove(QLatin1Char('\r')));
        p.end();
        img.save(QDir(shots).filePath(QStringLiteral("eksport_csv.png")));
    }
    ASSERT_TRUE(WriteEksport(r, dir.filePath(QStringLiteral("z.rtf")), TEksport::Rtf));
    // Tabs separate the columns here, so it takes netto of them to get from the first column to
    // Netto, one more than the empty cells in the HTML. The space ends each control word and
    // prints nothing.
    EXPECT_TRUE(readAll(dir.filePath(QStringLiteral("z.rtf")))
                    .contains("RAZEM" + QByteArray("\\tab ").repeated(netto) + "1.244,50"));
}
