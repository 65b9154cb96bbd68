/*
 * Builds small report layouts in code, renders them with TReportRenderer and inspects the
 * resulting TPreparedReport: page count, page texts, item rectangles, fonts and shape lists. Two
 * tests also write a PDF and read its text back, and one saves a page file and loads it again. A
 * layout is filled first and rendered second; the prepared report is a value of its own, so it can
 * be examined after a temporary renderer is gone. The sample amounts are regular enough for the
 * expected totals to be worked out by hand. One test leaves reports aside and compares FormatValue
 * with a table of masks.
 */
#include "PdfText.h"
#include "U_DisplayMask.h"
#include "U_ReportEngine.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::report;
using kalvero::test::PdfPages;
using kalvero::test::PdfText;
using kalvero::test::Squeeze;

namespace {

// Invoices in two regions, each with three lines: enough for several pages.
TReportTable invoices() {
    TReportTable t({QStringLiteral("Region"), QStringLiteral("Nr")});
    // Rows of one region must stay together, because a group ends when its key changes: 1..10 are
    // North and 11..24 South, so exactly two groups arise. Mixing them would give more headers and
    // split the totals.
    for (int i = 1; i <= 24; ++i)
        t.addRow({i <= 10 ? QStringLiteral("Północ") : QStringLiteral("Południe"), i});
    return t;
}

// The amounts are text with a decimal point, built from the invoice and line numbers: invoice 1
// gives 11.25, 12.25 and 13.25, invoice 24 gives 241.25 to 243.25. Three lines of invoice i
// therefore add up to 30*i + 6.75.
TReportTable linesOf(int invoice) {
    TReportTable t({QStringLiteral("Towar"), QStringLiteral("Kwota")});
    for (int j = 1; j <= 3; ++j)
        t.addRow({QStringLiteral("Towar %1-%2").arg(invoice).arg(j), QStringLiteral("%1.25").arg(invoice * 10 + j)});
    return t;
}

// A report with a page header and footer, a title, groups with footers, sub-details with their own
// header and footer, a child band, aggregates reset per group and per invoice, and a summary.
struct SampleReport {
    TReportLayout l;
    SampleReport() {
        // The title set here reaches the page through the ReportTitle item of the title band; no
        // label repeats it.
        l.titled(QStringLiteral("Próba")).page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        l.PageHeader().height(20).add(Label(QStringLiteral("Nagłówek strony")).at(0, 0, 300, 14));
        l.PageFooter().height(16).add(Sys(SysData::PageOfPages).at(0, 0, 300, 14));
        l.Title().height(24).add(Sys(SysData::ReportTitle).at(0, 0, 300, 18).font(Bold, 12));
        // The name "fv" is how the sub-detail's data function below finds the current invoice, so
        // both places must change together.
        TDataLevel& m = l.Master(QStringLiteral("fv"), invoices());
        TGroup& g = m.Group(QStringLiteral("region"),
                            [](const TReportContext& c) { return c.field(QStringLiteral("Region")); });
        g.Header().height(18).add(
            Expr([](const TReportContext& c) { return QStringLiteral("Region: ") + c.text(QStringLiteral("Region")); })
                .at(0, 0, 300, 16)
                .font(Bold));
        // The footer prints when its region is over, yet Region must still be read from the region
        // just closed, not from the next row. The test notices a slip here, since each sum is
        // looked up together with its region's name.
        g.Footer()
            .height(18)
            .add(Expr([](const TReportContext& c) {
                     return QStringLiteral("Suma regionu ") + c.text(QStringLiteral("Region"));
                 }).at(0, 0, 300, 16))
            .add(Agg(QStringLiteral("region")).mask(QStringLiteral("#,##0.00")).at(300, 0, 120, 16).right());
        m.Detail(QStringLiteral("faktura")).height(16).add(Expr([](const TReportContext& c) {
                                                               return QStringLiteral("Faktura nr ") +
                                                                      c.text(QStringLiteral("Nr"));
                                                           }).at(0, 0, 300, 14));
        // Called for an invoice to fetch its lines. The field is asked for with the level name
        // "fv" because Nr belongs to the master level, not to the lines being produced.
        TDataLevel& s = m.SubDetail(QStringLiteral("poz"), [](const TReportContext& c) {
            return linesOf(c.field(QStringLiteral("fv"), QStringLiteral("Nr")).toInt());
        });
        s.Header()
            .height(14)
            .add(Label(QStringLiteral("Towar")).at(20, 0, 200, 13))
            .add(Label(QStringLiteral("Kwota")).at(300, 0, 120, 13).right());
        // The band is much taller than its 13-unit texts on purpose: 24 invoices with 3 lines make
        // 72 bands, 2880 units in all, which pushes the report over more than two pages.
        s.Detail()
            .height(40)
            .add(Field(QStringLiteral("Towar")).at(20, 0, 200, 13))
            .add(Field(QStringLiteral("Kwota")).mask(QStringLiteral("#,##0.00")).at(300, 0, 120, 13).right());
        s.Footer()
            .height(16)
            .add(Label(QStringLiteral("Razem faktura")).at(20, 0, 200, 13))
            .add(Agg(QStringLiteral("faktura")).mask(QStringLiteral("#,##0.00")).at(300, 0, 120, 13).right());
        // The child band hangs on the invoice footer, so the footer must have been created by the
        // Footer() call above before it is reached through the pointer.
        s.footer->child().height(10).add(HLine().at(0, 5, 420, 1));
        l.Summary()
            .height(20)
            .add(Label(QStringLiteral("Razem raport")).at(0, 0, 200, 16))
            .add(Agg(QStringLiteral("raport")).mask(QStringLiteral("#,##0.00")).at(300, 0, 120, 16).right());
        // All three aggregates add the same field of the same detail band; they differ only in
        // when they start again from zero.
        auto kwota = [](const TReportContext& c) { return c.field(QStringLiteral("Kwota")); };
        // The reset comes after the region's footer, not before it, so the footer still prints the
        // full sum and the next region starts from nothing. Footer() has to run first, as its
        // band's address is taken here.
        l.Aggregate(QStringLiteral("region"), AggKind::Sum, kwota, s.detail).resetAfter = {g.footer.get()};
        l.Aggregate(QStringLiteral("faktura"), AggKind::Sum, kwota, s.detail).resetAfter = {s.footer.get()};
        // With no reset band the sum runs through the whole report, which is what the summary
        // needs.
        l.Aggregate(QStringLiteral("raport"), AggKind::Sum, kwota, s.detail);
    }
};

} // namespace

TEST(ReportEngine, MultiBandReportToPdf) {
    QTemporaryDir dir;
    SampleReport r;
    TReportRenderer renderer;
    const TPreparedReport p = renderer.Render(r.l);
    // Fatal on purpose: the checks below index the second page.
    ASSERT_GT(p.pageCount(), 2);
    const QString file = dir.filePath(QStringLiteral("proba.pdf"));
    ASSERT_TRUE(WritePdf(p, file));
    EXPECT_EQ(PdfPages(file), p.pageCount());

    // The PDF text has its pages parted by form feeds. A feed after the last page would leave an
    // empty string at the end of the list, which is why the summary is looked for in the last two
    // entries.
    const QStringList pages = PdfText(file).split(QLatin1Char('\f'));
    // Totals are searched in the squeezed text because a caption and its amount are separate items
    // set far apart on the line, while the expected strings have a single space between them.
    const QString all = Squeeze(pages.join(QLatin1Char('\n')));
    const QString n = QString::number(p.pageCount());
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Próba")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("Próba"))) << "the title prints on the first page only";
    for (int i = 0; i < p.pageCount(); ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Nagłówek strony"))) << i;
        // The first page already has to name the final page count, which is known only once the
        // whole report has been laid out.
        EXPECT_TRUE(Squeeze(pages[i]).contains(QStringLiteral("Strona %1 z %2").arg(i + 1).arg(n))) << i;
    }
    // Invoice 1: 11.25 + 12.25 + 13.25; region North: invoices 1..10, 30 lines: 10*(sum of 10i+j)+0.75 each.
    EXPECT_TRUE(all.contains(QStringLiteral("Razem faktura 36,75")));
    EXPECT_TRUE(all.contains(QStringLiteral("Suma regionu Północ 1.717,50")));
    // Invoice numbers 11..24 add up to 245, so the region is 30*245 + 14*6.75 = 7350 + 94.50 =
    // 7444.50. With North's 1717.50 the report comes to 9162.00.
    EXPECT_TRUE(all.contains(QStringLiteral("Suma regionu Południe 7.444,50")));
    EXPECT_TRUE(all.contains(QStringLiteral("Razem raport 9.162,00")));
    // One header for each region, though the regions run over several pages: a page break must not
    // print the header again.
    EXPECT_EQ(all.count(QStringLiteral("Region: ")), 2);
    EXPECT_TRUE(all.indexOf(QStringLiteral("Suma regionu Północ")) < all.indexOf(QStringLiteral("Region: Południe")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Razem raport")) ||
                pages[pages.size() - 2].contains(QStringLiteral("Razem raport")));
}

TEST(ReportEngine, PageRulesAndForcedPages) {
    struct Case {
        bool firstHeader, lastFooter;
    };
    // Both switches are turned on together and off together. The middle page is neither first nor
    // last, so it must carry header and footer in both cases.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        TReportLayout l;
        l.firstPageHeader(c.firstHeader).lastPageFooter(c.lastFooter);
        l.PageHeader().height(14).add(Label(QStringLiteral("NAGŁÓWEK")).at(0, 0, 200, 13));
        l.PageFooter().height(14).add(Label(QStringLiteral("STOPKA")).at(0, 0, 200, 13));
        TReportTable t({QStringLiteral("n")});
        for (int i = 0; i < 3; ++i)
            t.addRow({i});
        TDataLevel& m = l.Master(QStringLiteral("t"), t);
        // Three rows must give three pages, not four: a forced page before the very first row
        // would leave an empty page in front.
        m.Detail().height(20).forceNewPage().add(Field(QStringLiteral("n")).at(0, 0, 50, 13));
        const TPreparedReport p = TReportRenderer().Render(l);
        ASSERT_EQ(p.pageCount(), 3) << "each row on a page of its own, the first on the first page";
        EXPECT_EQ(p.pageText(0).contains(QStringLiteral("NAGŁÓWEK")), c.firstHeader);
        EXPECT_TRUE(p.pageText(1).contains(QStringLiteral("NAGŁÓWEK")));
        EXPECT_TRUE(p.pageText(1).contains(QStringLiteral("STOPKA")));
        EXPECT_EQ(p.pageText(2).contains(QStringLiteral("STOPKA")), c.lastFooter);
    }
}

TEST(ReportEngine, MemoStretchesItsBandAndEventsSteerBands) {
    TReportLayout l;
    TReportTable t({QStringLiteral("opis"), QStringLiteral("pokaz")});
    // Sixty words of six characters with the blank, 359 characters after trimming, far too many
    // for one line of a 150-unit memo.
    const QString longText = QStringLiteral("słowo ").repeated(60).trimmed();
    t.addRow({longText, true});
    t.addRow({QStringLiteral("krótki"), false});
    t.addRow({QStringLiteral("ostatni"), true});
    TDataLevel& m = l.Master(QStringLiteral("t"), t);
    // The band is declared only one line high, so it has to grow for the first row. The handler
    // reads the row's own flag and switches the band off for the second row, whose text must then
    // be absent and must take up no page of its own.
    m.Detail()
        .height(13)
        .add(Memo([](const TReportContext& c) { return c.field(QStringLiteral("opis")); }).at(0, 0, 150, 13))
        .beforePrint([](TBandEvent& e) { e.print = e.ctx.field(QStringLiteral("pokaz")).toBool(); });
    const TPreparedReport p = TReportRenderer().Render(l);
    ASSERT_EQ(p.pageCount(), 1);
    const QString text = p.pageText(0);
    EXPECT_GT(text.count(QLatin1Char('\n')), 5) << "the long memo wraps onto several lines";
    // Line breaks are taken out before counting, so the count of 60 holds wherever the memo
    // wrapped, and a lost or doubled word would change it.
    EXPECT_EQ(QString(text).remove(QLatin1Char('\n')).count(QStringLiteral("słowo")), 60);
    EXPECT_FALSE(text.contains(QStringLiteral("krótki")));
    // The band after the memo starts below all of its lines.
    double memoBottom = 0, lastTop = 0;
    // Everything other than the last row's text is a line of the memo, as the middle row is not
    // printed. If "ostatni" were missing, lastTop would stay 0 and the comparison below would
    // fail.
    for (const TPageItem& it : p.pages[0].items) {
        if (it.text == QLatin1String("ostatni"))
            lastTop = it.rect.top();
        else
            memoBottom = std::max(memoBottom, it.rect.bottom());
    }
    EXPECT_GE(lastTop + 0.01, memoBottom);
}

TEST(ReportEngine, PageFileRoundTripAndBarcodes) {
    QTemporaryDir dir;
    TReportLayout l;
    // Only 12 digits are given, so the engine has to work out the thirteenth. Digits in odd places
    // add up to 17, those in even places to 22; 17 + 3*22 = 83, and 7 is missing to 90.
    l.Title()
        .height(80)
        .add(Label(QStringLiteral("Kod")).at(0, 0, 100, 13))
        .add(BarcodeOf(BarcodeKind::Ean13, [](const TReportContext&) {
                 return QStringLiteral("590123412345");
             }).at(0, 20, 150, 50));
    l.Summary().height(20).add(Sys(SysData::PageOfPages).at(0, 0, 200, 13));
    const TPreparedReport p = TReportRenderer().Render(l);
    ASSERT_EQ(p.shapeLists.size(), 1);
    // Three guards with two bars each and twelve drawn digits with two bars each make the 30; the
    // limit is looser than that on purpose.
    EXPECT_GT(p.shapeLists[0].size(), 20) << "EAN-13 has 30 bars";
    EXPECT_TRUE(p.pageText(0).contains(QStringLiteral("5901234123457"))) << "the check digit is added";
    const QString file = dir.filePath(QStringLiteral("r.QRP"));
    ASSERT_TRUE(p.save(file));
    // Loading goes into a fresh object, so whatever matches afterwards came from the file. Shapes
    // are compared as well as texts, because the bars are kept apart from the page's text.
    TPreparedReport back;
    ASSERT_TRUE(back.load(file));
    EXPECT_EQ(back.pageCount(), p.pageCount());
    EXPECT_EQ(back.pageText(0), p.pageText(0));
    EXPECT_EQ(back.shapeLists, p.shapeLists);
    EXPECT_TRUE(back.pageText(0).contains(QStringLiteral("Strona 1 z 1")));
    // A file that does not exist must be reported by the return value.
    TPreparedReport bad;
    EXPECT_FALSE(bad.load(dir.filePath(QStringLiteral("brak.QRP"))));
}

TEST(DisplayMask, NumbersWithTheProgramsFormats) {
    struct Case {
        QVariant value;
        const char* mask;
        const char* text;
    };
    // Masks use a comma for thousands and a point for decimals, while the output has them the
    // other way round. Halves round away from zero: 12.5 gives 13 and -1234567.125 ends in ,13. A
    // negative value that rounds to zero loses its minus. An optional # decimal is dropped when it
    // is zero, so 2.5 gives 2,5. Text that is no number passes unchanged, an invalid variant gives
    // an empty string, and an empty mask still formats a date. In a date mask, mm means the month,
    // unlike in Qt's own formats, where it means minutes.
    const Case cases[] = {
        {QStringLiteral("1234.5"), "#,##0.00", "1.234,50"},
        {QStringLiteral("-1234567.125"), "#,##0.00", "-1.234.567,13"},
        {QStringLiteral("0.004"), "#,##0.00", "0,00"},
        {QStringLiteral("-0.004"), "#,##0.00", "0,00"},
        {QStringLiteral("12.5"), "###,###,##0", "13"},
        {QStringLiteral("1234.5"), "###,###,##0.000", "1.234,500"},
        {QStringLiteral("7"), "0000", "0007"},
        {QStringLiteral("2.5"), "#,##0.## zł", "2,5 zł"},
        {qlonglong(1500), "#,##0.00", "1.500,00"},
        {QStringLiteral("abc"), "#,##0.00", "abc"},
        {QDate(2024, 3, 7), "", "07-03-2024"},
        {QDate(2024, 3, 7), "yyyy.mm.dd", "2024.03.07"},
        {QVariant(), "#,##0.00", ""},
    };
    // The mask is decoded as UTF-8 because one of them holds a Polish letter.
    for (const Case& c : cases)
        EXPECT_EQ(FormatValue(c.value, QString::fromUtf8(c.mask)).toStdString(), c.text) << c.mask;
}

TEST(ReportEngine, CompositeReportsContinueTheirPagesAndRichTextStretches) {
    TReportLayout first, second;
    first.Title().height(20).add(Label(QStringLiteral("Pierwszy")).at(0, 0, 200, 13));
    first.PageFooter().height(14).add(Sys(SysData::PageOfPages).at(0, 0, 200, 13));
    second.Title().height(20).add(Label(QStringLiteral("Drugi")).at(0, 0, 200, 13));
    second.PageFooter().height(14).add(Sys(SysData::PageOfPages).at(0, 0, 200, 13));
    // One paragraph with mixed weight and eight plain ones make nine, to be set in an item
    // declared only 10 units high.
    const QString html = QStringLiteral("<p><b>Nagłówek</b> faktury</p>") + QStringLiteral("<p>wiersz</p>").repeated(8);
    second.Summary().height(10).add(RichText([html](const TReportContext&) { return html; }).at(0, 0, 300, 10));
    second.Summary().add(Label(QStringLiteral("koniec")).at(400, 0, 100, 10));
    // Both layouts end up in one prepared report: the second starts on a new page, and the footers
    // of both count the pages of the whole, 1 of 2 and 2 of 2, rather than starting again.
    const TPreparedReport p = TReportRenderer().Render(std::vector<TReportLayout*>{&first, &second});
    ASSERT_EQ(p.pageCount(), 2);
    EXPECT_TRUE(p.pageText(0).contains(QStringLiteral("Pierwszy")));
    EXPECT_TRUE(p.pageText(0).contains(QStringLiteral("Strona 1 z 2")));
    EXPECT_TRUE(p.pageText(1).contains(QStringLiteral("Drugi")));
    EXPECT_TRUE(p.pageText(1).contains(QStringLiteral("Strona 2 z 2")));
    const auto rich = std::find_if(p.pages[1].items.begin(), p.pages[1].items.end(),
                                   [](const TPageItem& it) { return it.kind == TPageItem::RichText; });
    ASSERT_NE(rich, p.pages[1].items.end());
    EXPECT_GT(rich->rect.height(), 100) << "nine paragraphs stretch the band";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("z.pdf"));
    ASSERT_TRUE(WritePdf(p, file));
    EXPECT_TRUE(PdfText(file).contains(QStringLiteral("Nagłówek faktury")));
}

TEST(ReportEngine, ColumnTextsStayInTheirColumnsAndABadBarcodeIsSaidSo) {
    TReportTable t({QStringLiteral("Indeks"), QStringLiteral("Nazwa"), QStringLiteral("Ilosc")});
    const QString dluga = QStringLiteral("Kawa ziarnista Arabica z Brazylii w opakowaniu zbiorczym po dwanaście sztuk");
    t.addRow({QStringLiteral("KAWA-0000000000000250"), dluga, QStringLiteral("12")});
    TReportLayout l;
    // Without margins an item's position on the page equals its position in the band, so the
    // column edges can be compared directly below.
    l.margins(0, 0, 0, 0);
    TColumns k;
    k.col(QStringLiteral("Indeks"), 50)
        .col(QStringLiteral("Nazwa"), 120)
        .col(QStringLiteral("Ilość"), 40, Qt::AlignRight);
    // Here the master takes a function that returns the table, not the table itself; the lambda
    // holds its own copy of t.
    TReportBand& d = l.Master(QStringLiteral("t"), [t](const TReportContext&) { return t; }).Detail();
    // The items are matched to the columns by their order, not by caption: the third column is
    // headed "Ilość" while its field is "Ilosc". The first item is cut at its edge, the second may
    // wrap.
    d.height(14).row(k, {Field(QStringLiteral("Indeks")).clipped(), Field(QStringLiteral("Nazwa")).stretch(),
                         Field(QStringLiteral("Ilosc"))});
    l.Summary().height(60).add(BarcodeOf(BarcodeKind::Ean13, [](const TReportContext&) {
                                   return QStringLiteral("5901234123450"); // the check digit should be 7
                               }).at(0, 0, 150, 50));
    const TPreparedReport p = TReportRenderer().Render(l);
    ASSERT_EQ(p.pageCount(), 1);
    int nameLines = 0;
    for (const TPageItem& it : p.pages[0].items) {
        if (it.kind != TPageItem::Text)
            continue;
        // Two kinds of text start this far left: the clipped code and the message printed in place
        // of the barcode, which stands at 0. The ellipsis is expected only of the code.
        if (it.rect.left() < 50) {
            // The code is cut at its column's edge, with a mark that it was.
            EXPECT_TRUE(it.text.startsWith(QStringLiteral("KAWA")) || it.text.startsWith(QStringLiteral("Błędny")))
                << it.text.toStdString();
            if (it.text.startsWith(QStringLiteral("KAWA"))) {
                EXPECT_TRUE(it.text.endsWith(QChar(0x2026))) << it.text.toStdString();
            }
        } else if (it.rect.left() < 172) {
            ++nameLines; // the name wraps in its column
        }
    }
    EXPECT_GE(nameLines, 2);
    const QString text = p.pageText(0);
    EXPECT_TRUE(text.contains(QStringLiteral("Brazylii"))) << "nothing of the name is lost";
    EXPECT_TRUE(text.contains(QStringLiteral("Błędny kod kreskowy: 5901234123450")));
    EXPECT_TRUE(p.shapeLists.isEmpty()) << "no bars for a code that cannot be";
}

// Fitted, an amount too wide for its column prints smaller on the line of the text it would run into and keeps a
// millimetre (4 units) from it; texts with room, and a text that runs past its column with nobody beside it, keep
// their size, and nothing is cut.
TEST(ReportEngine, CrowdedTextsShrinkOnTheirLineAMillimetreApart) {
    TReportLayout l;
    l.margins(0, 0, 0, 0);
    TColumns k;
    k.col(QStringLiteral("A"), 60).col(QStringLiteral("B"), 60, Qt::AlignRight);
    k.col(QStringLiteral("C"), 40, Qt::AlignRight, 60).col(QStringLiteral("D"), 40);
    l.Summary()
        .height(14)
        .font(Regular, 8)
        .row(k, {Label(QStringLiteral("Razem")), Label(QStringLiteral("999 999 999,99")),
                 Label(QStringLiteral("12,50")), Label(QStringLiteral("Uwagi do dostawy"))});
    // The same layout is rendered twice with only the fitting switched, so a difference between
    // the results comes from that alone.
    auto render = [&l](bool fit) {
        TReportRenderer r;
        r.fitTexts = fit;
        return r.Render(l);
    };
    const TPreparedReport plain = render(false), fitted = render(true);
    // Returns a copy of the item with exactly this text. A text that was cut or split is not found
    // and is recorded as a failure here.
    auto item = [](const TPreparedReport& p, const char* text) {
        for (const TPageItem& it : p.pages[0].items)
            if (it.text == QString::fromUtf8(text))
                return it;
        ADD_FAILURE() << text;
        return TPageItem();
    };
    // Measures the drawn letters rather than the item's rectangle, since a right-aligned text
    // wider than its column sticks out to the left of it.
    auto ink = [&](const TPreparedReport& p, const char* text) { return p.textInk(item(p, text), 0); };
    auto size = [&](const TPreparedReport& p, const char* text) { return p.fonts[item(p, text).font].pointSize; };
    // Makes sure the plain rendering really crowds the two texts; with other font metrics they
    // might fit, and the checks of the fitted one would prove nothing.
    ASSERT_GT(ink(plain, "Razem").right() + 4, ink(plain, "999 999 999,99").left()) << "the case is real";
    EXPECT_LT(size(fitted, "999 999 999,99"), 8);
    EXPECT_GE(ink(fitted, "999 999 999,99").left() - ink(fitted, "Razem").right(), 4);
    EXPECT_NEAR(ink(fitted, "999 999 999,99").bottom(), ink(fitted, "Razem").bottom(), 0.01) << "one baseline";
    for (const char* roomy : {"Razem", "12,50", "Uwagi do dostawy"})
        EXPECT_EQ(size(fitted, roomy), 8) << roomy;
    EXPECT_EQ(fitted.pageText(0), plain.pageText(0)) << "nothing is cut";
}

// Fitted, a text that cannot keep a millimetre from its neighbour or runs past the paper's printed width is kept whole
// and readable: words wrap within their column (what stands under them moves down), a code, a number or an amount
// prints smaller on its line but never below 6 points and never broken, bold letters that still do not fit print
// plain, and nothing passes the printed width.
TEST(ReportEngine, FittedTextsStayWholeReadableAndOnThePaper) {
    const QString name = QStringLiteral("Przedsiębiorstwo Produkcyjno-Handlowo-Usługowe Świętokrzyskie Zakłady "
                                        "Mięsne ŻUBR-POL Sp. j., Kielce");
    struct TItem {
        QString text;
        double size = 0;
        int style = Regular;
        QRectF ink;
    };
    // lay fills the summary band of an otherwise empty report; check receives the printed texts. A
    // fatal assertion inside check leaves only that function, so the remaining cases still run.
    struct TCase {
        const char* what;
        std::function<void(TReportBand&)> lay;
        std::function<void(const std::vector<TItem>&, double bandBottom)> check;
    };
    // Matches by prefix so that the first piece of a broken text is found too; its full text or
    // the number of items then shows whether it stayed whole.
    auto of = [](const std::vector<TItem>& items, const QString& start) {
        std::vector<TItem> out;
        for (const TItem& it : items)
            if (it.text.startsWith(start) || start.isEmpty())
                out.push_back(it);
        return out;
    };
    const TCase cases[] = {
        {"a name beside an amount wraps in its column, its caption moves down under it",
         [&](TReportBand& b) {
             b.height(26);
             b.add(Label(name).at(0, 0, 200, 12));
             b.add(Label(QStringLiteral("NIP: 922-000-11-22")).at(0, 13, 200, 12));
             b.add(Label(QStringLiteral("1 234,56")).at(204, 0, 80, 12).right());
         },
         [&](const std::vector<TItem>& items, double bandBottom) {
             std::vector<TItem> lines;
             // Lines of the name are told from the amount by their left edge, and the caption,
             // which starts there as well, is left out.
             for (const TItem& it : items)
                 if (it.ink.left() < 10 && !it.text.startsWith(QStringLiteral("NIP")))
                     lines.push_back(it);
             ASSERT_GE(lines.size(), 3u);
             QStringList words;
             for (const TItem& l : lines) {
                 // The name must give way by wrapping, not by shrinking, so its lines keep the 8
                 // points. They end at 196, a millimetre before their column's edge at 200.
                 EXPECT_EQ(l.size, 8) << l.text.toStdString();
                 EXPECT_LE(l.ink.right(), 200 - 4 + 0.01) << l.text.toStdString();
                 words << l.text;
             }
             // Joining with one blank restores the name only if lines were broken at blanks. A
             // break after a hyphen would give "Produkcyjno- Handlowo" and fail.
             EXPECT_EQ(words.join(QLatin1Char(' ')), name) << "every word, in order";
             const TItem nip = of(items, QStringLiteral("NIP"))[0];
             EXPECT_GT(nip.ink.top(), lines.back().ink.bottom()) << "the caption moved down under the name";
             EXPECT_GT(bandBottom, nip.ink.bottom());
             EXPECT_EQ(of(items, QStringLiteral("1 234,56"))[0].size, 8);
         }},
        {"a line running past the printed width wraps there, its tax number whole",
         [&](TReportBand& b) {
             b.height(14);
             // The width of 718 is A4's 210 mm less two margins of 10 mm: 190 mm at 96 units to
             // the inch.
             b.add(Label(QStringLiteral("7 - ") + name + QStringLiteral(" (NIP: 922-000-11-22)"))
                       .at(0, 0, 718, 12)
                       .font(Bold, 8));
         },
         [&](const std::vector<TItem>& items, double) {
             ASSERT_EQ(items.size(), 2u);
             for (const TItem& it : items)
                 EXPECT_LE(it.ink.right(), 718) << it.text.toStdString();
             EXPECT_TRUE(items[1].text.endsWith(QStringLiteral("(NIP: 922-000-11-22)"))) << items[1].text.toStdString();
         }},
        {"a code too wide for its column prints smaller, whole on its line",
         [&](TReportBand& b) {
             b.height(14);
             // The code may stretch, but it has no blank to break at, so it has to shrink. Its
             // neighbour starts only 2 units after the column, less than the 4 that must stay
             // free.
             b.add(Label(QStringLiteral("DUZY-TOWAR-0000003")).at(0, 0, 110, 12).stretch());
             b.add(Label(QStringLiteral("Regał magazynowy")).at(112, 0, 100, 12));
         },
         [&](const std::vector<TItem>& items, double) {
             const std::vector<TItem> code = of(items, QStringLiteral("DUZ"));
             ASSERT_EQ(code.size(), 1u);
             EXPECT_EQ(code[0].text, QStringLiteral("DUZY-TOWAR-0000003"));
             EXPECT_LT(code[0].size, 8);
             EXPECT_GE(code[0].size, 6);
             EXPECT_GE(of(items, QStringLiteral("Regał"))[0].ink.left() - code[0].ink.right(), 4);
         }},
        {"an amount beside a name shrinks and keeps its thousands together",
         [&](TReportBand& b) {
             b.height(14);
             b.add(Label(QStringLiteral("Razem")).at(0, 0, 60, 12));
             b.add(Label(QStringLiteral("-999 999 999,99")).at(62, 0, 70, 12).right());
         },
         [&](const std::vector<TItem>& items, double) {
             // The amount has blanks between its thousands, where ordinary text could wrap; two
             // items mean that it stayed in one piece.
             ASSERT_EQ(items.size(), 2u) << "nothing wrapped";
             const TItem amount = of(items, QStringLiteral("-999"))[0];
             EXPECT_LT(amount.size, 8);
             EXPECT_GE(amount.size, 6);
             EXPECT_GE(amount.ink.left() - of(items, QStringLiteral("Razem"))[0].ink.right(), 4);
         }},
        {"bold figures that do not fit at 6 points print plain",
         [&](TReportBand& b) {
             b.height(14).font(Bold, 7);
             b.add(Label(QStringLiteral("12 345,00")).at(0, 0, 68, 12).right());
             b.add(Label(QStringLiteral("-999 999 999,99")).at(70, 0, 72, 12).right());
         },
         [&](const std::vector<TItem>& items, double) {
             const TItem big = of(items, QStringLiteral("-999"))[0];
             // Size is given up before weight: the wide amount goes plain only because bold does
             // not fit even at 6 points, while its narrower neighbour in the same band stays bold.
             EXPECT_EQ(big.style & Bold, 0);
             EXPECT_GE(big.size, 6);
             EXPECT_GE(big.ink.left() - 70, 4) << "a millimetre inside its column";
             EXPECT_NE(of(items, QStringLiteral("12 345,00"))[0].style & Bold, 0) << "what fits stays bold";
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TReportLayout l;
        l.page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        c.lay(l.Summary());
        TReportRenderer r;
        // Has to be set before Render, as the fitting is part of the layout work.
        r.fitTexts = true;
        const TPreparedReport p = r.Render(l);
        ASSERT_EQ(p.pageCount(), 1);
        std::vector<TItem> items;
        double bottom = 0;
        for (const TPageItem& it : p.pages[0].items) {
            if (it.kind != TPageItem::Text)
                continue;
            QRectF ink = p.textInk(it, 0);
            // Ink is measured from the paper's edge. Taking off the left margin turns it into band
            // positions, which the checks compare with the numbers given to at(). Heights are
            // compared only with one another and need no shift.
            ink.translate(-Mm(10), 0);
            items.push_back({it.text, p.fonts[it.font].pointSize, p.fonts[it.font].style, ink});
            // The lowest text rectangle stands in for the band's bottom.
            bottom = std::max(bottom, it.rect.bottom());
        }
        c.check(items, bottom);
    }
}
