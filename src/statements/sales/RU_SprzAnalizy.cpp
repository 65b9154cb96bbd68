/*
 * Builds four sales analyses from one statement class, each described by a row of a static spec
 * table. The constructor does the work in a fixed order: it reads the parameters, turns them into
 * a filter, runs the database routines and then lays out the result tables. The spec's row kind
 * picks the columns, and its flags pick which parameters are read and which extra sections follow
 * the main list. Row cells are read straight from the table, while group and summary lines read
 * running sums that are filled as the detail band is processed.
 */
#include "RU_SprzAnalizy.h"

#include "U_DisplayMask.h"
#include "U_Languages.h"
#include "U_RegPrefs.h"
#include "U_SalesFilter.h"
#include "U_StatementBands.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"

namespace kalvero::statements {

using namespace report;

namespace {

// A field that does not convert to Currency counts as zero, so one such value neither stops a sum
// nor breaks a row.
Currency money(const TReportContext& c, const char* column) {
    return Currency::fromVariant(c.field(QLatin1String(column))).value_or(Currency());
}

// The percentage of a value over its base; a base of 0 prints `zeroBase`.
QVariant percent(Currency value, Currency base, int zeroBase) {
    // This test comes before the division, so 0 over 0 also prints `zeroBase` rather than a plain
    // 0.
    if (base == Currency())
        return QString::number(zeroBase);
    // Scales to percent before dividing: a value of 25 over a base of 200 is 2500 / 200, that is
    // 12.5.
    return (value * Currency::fromUnits(100) / base).toString();
}

// The sums a sales analysis keeps per row: the value columns of its routine.
enum Sum { Brutto, Netto, Vat, Zakup, Marza, Upust, Ilosc, Kg, Szt, IloscE, SumCount };

// The entries must stay in the order of enum Sum, because both the totals and the computed cells
// pick them by that index. VAT and margin are derived here rather than read: gross 123 and net 100
// give a VAT of 23, and net 100 with a cost of 80 gives a margin of 20.
std::vector<TValueFn> sumValues() {
    // The inner function keeps only the pointer to the column name and runs later, so `m` must be
    // given string literals or other text that lives as long.
    auto m = [](const char* c) { return [c](const TReportContext& x) { return QVariant(money(x, c).toString()); }; };
    return {
        m("WartBrutto"),
        m("WartNetto"),
        [](const TReportContext& x) { return QVariant((money(x, "WartBrutto") - money(x, "WartNetto")).toString()); },
        m("WartZakupu"),
        [](const TReportContext& x) { return QVariant((money(x, "WartNetto") - money(x, "WartZakupu")).toString()); },
        m("WartUpustu"),
        m("Ilosc"),
        m("IloscKg"),
        m("IloscSzt"),
        m("IloscE")};
}

// One column of an analysis: its title, width, what a row shows and what the group and summary lines show from the
// sums (nothing for a text column). `cost` columns are emptied under "UkryjCenyEwid".
struct TColumnSpec {
    // Left empty by the column helpers and filled in afterwards by `titled`.
    QString title;
    double width;
    TValueFn cell;
    // An empty function marks a text column: main() aligns it left and leaves its place in the
    // total lines free.
    std::function<QVariant(const TBandSums&)> total;
    bool cost = false;
    bool stretch = false;
};

// Pieces print as they are, with the decimal comma: "19,5".
TPrintedNumber sztuki(Currency c) {
    // The text and the number are both made from the same value with the same mask, so the two
    // cannot drift apart.
    return {report::FormatNumberText(c.toString(), QStringLiteral("0.####")),
            report::MaskedNumber(c.toString(), QStringLiteral("0.####"))};
}

// Quantities: in the items' units, kilograms and pieces beside the cost; StockQuantities: kilograms and stock units
// in place of the cost.
enum class TRowKind { Assortment, Quantities, StockQuantities, Documents };

// What makes one analysis differ from another.
struct TAnalysisSpec {
    // `routine` supplies the rows of the main list only; the VAT and payment sections have routine
    // names of their own in the constructor.
    QString formClass, title, routine;
    // Decides the columns, the captions above them, the index of the first value column and which
    // VAT routine is run.
    TRowKind rows;
    bool dateKind;        // reads DrukujWGDaty and passes it first
    bool kindParam;       // reads SprzAsort_Typ; otherwise documents of every invoice kind (1)
    bool cardFile;        // reads SprzInd_WK
    bool excludedMags;    // reads BezMagazynow
    bool valueView;       // reads WidokWartosci (mark-up or margin)
    bool costSetting;     // honours UkryjCenyEwid
    // Has an effect only when the rows are grouped; the constructor drops the choice for an
    // ungrouped layout.
    bool totalsOnlyParam; // reads SprzFakt_Jak
    bool msg65;           // the failure text of message MSGDLG_65
    // Each flag controls loading the data, building the layout and returning it from Layouts(), so
    // those three places must test the same flag.
    bool vatSection, paymentSections;
};

// `i` must be an enum Sum index into sums that were built from sumValues().
TPrintedNumber moneyCell(const TBandSums& s, Sum i, const QString& zero = QString()) {
    return MoneyText(s.value(size_t(i)), zero);
}

// One statement, complete once its constructor returns: the data is loaded, the layouts are built
// and Layouts() hands them out. Callbacks stored in the layouts run later, at printing, and some
// of them use this object, so it must outlive the printing.
class TSalesAnalysis : public TStatement {
public:
    TSalesAnalysis(TMyReport& r, const TAnalysisSpec& spec) : TStatement(r), m_spec(spec) {
        // Only the value "1", with blanks around it ignored, hides the costs; an empty setting
        // leaves them visible.
        if (spec.costSetting)
            m_hideCost =
                ReadRegValue(QStringLiteral("Config"), QStringLiteral("UkryjCenyEwid")).trimmed() == QLatin1String("1");
        TSalesFilterInput in;
        readParams(
            [&](TStatementParams& p) {
                // Stays 0 for a spec without the date kind, yet it is still sent to the VAT and
                // payment routines, which take it as their first argument in each report.
                m_typD = spec.dateKind ? p.integer(QStringLiteral("DrukujWGDaty"), 0) : 0;
                m_od = p.date(QStringLiteral("DataOd"), FarDate);
                m_do = p.date(QStringLiteral("DataDo"), FarDate);
                in.uklad = p.integer(QStringLiteral("SprzAsort_Uklad"), 0);
                in.typ = spec.kindParam ? p.integer(QStringLiteral("SprzAsort_Typ"), 0) : 0;
                // While the parameters are falling back, warehouse "0" is used and NrMag is not
                // read.
                in.nrMag = p.fallingBack() ? QStringLiteral("0") : p.text(QStringLiteral("NrMag"));
                in.odbiorcy = p.text(QStringLiteral("SprzAsort_Odbiorcy"));
                in.platnicy = p.text(QStringLiteral("Platnicy"));
                in.nip = p.text(QStringLiteral("SprzAsort_NIP"));
                in.segment = p.text(QStringLiteral("SprzAsort_SymbolRynku"));
                in.status = p.text(QStringLiteral("SprzAsort_StatusKlienta"));
                in.dostawca = p.text(QStringLiteral("SprzAsort_IDDostawcy"));
                in.akwizytorzy = p.text(QStringLiteral("SprzAsort_Akwizytorzy"));
                in.region = p.text(QStringLiteral("Region"));
                in.kodyDok = p.text(QStringLiteral("KodyDok"));
                if (spec.cardFile)
                    in.wk = p.text(QStringLiteral("SprzInd_WK"));
                in.trasa = p.text(QStringLiteral("Trasa"));
                in.grupy = p.mask(QStringLiteral("Grupy_tblKartOp"));
                in.maska = p.textOr(QStringLiteral("FiltrIndeksu"), QString());
                if (spec.excludedMags)
                    in.bezMag = p.textOr(QStringLiteral("BezMagazynow"), QString());
                // 0 selects the margin on the net value, and any other number the mark-up on cost.
                // Specs without the setting get the mark-up.
                m_widok = spec.valueView ? p.integer(QStringLiteral("WidokWartosci"), 1) : 1;
                m_jak = spec.totalsOnlyParam ? p.integer(QStringLiteral("SprzFakt_Jak"), 0) : 0;
            },
            spec.msg65 ? QStringLiteral("\r\n") + GetMsg(QStringLiteral("MSGDLG_65")) : ParamsErrorText);
        m_period = PeriodCaption(m_od, m_do) + (spec.dateKind ? DateKindSuffix(m_typD) : QString());
        run([&] {
            // A non-empty text is a refusal: it is passed on and no routine is run. This also has
            // to come first because the calls below take their arguments from m_filter.
            const QString error = BuildSalesFilter(in, &conn(), m_filter, m_memo);
            if (!error.isEmpty()) {
                refuse(error);
                return;
            }
            // Without grouping there are no group totals, so a totals-only print would shrink to
            // the summary line. The rows are therefore printed after all.
            if (m_filter.uklad == 0)
                m_jak = 0;
            firmAndWarehouse(in.nrMag);
            const int co = spec.kindParam ? m_filter.typ : 1;
            // The main routine gets the date kind only if the spec has one, but it always gets the
            // layout number.
            m_rows = RunRoutine(conn(), spec.routine, args(spec.dateKind, true, co));
            // The VAT routines take the date kind and no layout number, whatever the main routine
            // takes.
            if (spec.vatSection)
                m_vat = RunRoutine(conn(),
                                   spec.rows == TRowKind::Documents ? QStringLiteral("rp_SprzFaktVAT")
                                                                    : QStringLiteral("rp_SprzVAT"),
                                   args(true, false, co));
            if (spec.paymentSections) {
                m_payments = RunRoutine(conn(), QStringLiteral("rp_SprzSposobZaplaty1"), args(true, false, co));
                // The retail row is requested with a fixed kind of 3, independent of the kind used
                // for the other sections.
                m_retail = RunRoutine(conn(), QStringLiteral("rp_SprzTypFakt"), args(true, false, 3));
            }
        });
        // After a refusal or failure the layouts stay unbuilt; nothing below may assume that the
        // tables were loaded.
        if (Failed())
            return;
        // Must follow the loading, since main() uses m_rows and takes the grouping and the
        // totals-only choice in their final form.
        main();
        if (spec.vatSection)
            vatSection();
        if (spec.paymentSections) {
            paymentSection(m_lPay, m_payments, true);
            paymentSection(m_lRetail, m_retail, false);
        }
    }

    // The order matters, because the last line of one section is the heading of the next: the main
    // summary announces the VAT rates, the VAT summary the payment methods, and the payment
    // summary the retail row. The pointers refer to members and are valid only as long as this
    // object.
    std::vector<TReportLayout*> Layouts() override {
        std::vector<TReportLayout*> out{&m_lMain};
        if (m_spec.vatSection)
            out.push_back(&m_lVat);
        if (m_spec.paymentSections) {
            out.push_back(&m_lPay);
            out.push_back(&m_lRetail);
        }
        return out;
    }

private:
    // Arguments are positional: optional date kind, from, to, optional layout number, document
    // kind, then the filter's own. For example, args(true, false, 3) with date kind 1 gives 1,
    // from, to, 3 and the filter values. A changed order here must be matched in the routines.
    QVariantList args(bool typD, bool uklad, int co) const {
        QVariantList a;
        if (typD)
            a << m_typD;
        a << m_od << m_do;
        if (uklad)
            a << m_filter.uklad;
        a << co;
        m_filter.appendArgs(a);
        return a;
    }

    // The mark-up (on cost) or, with the margin view, the margin (on the net value); a base of 0 prints 100.
    TPrintedNumber percentText(Currency net, Currency cost) const {
        // With net 120 and cost 100 the difference is 20, which is a mark-up of 20 percent or a
        // margin of about 16.7 percent.
        const Currency diff = net - cost;
        return MoneyText(m_widok == 0 ? percent(diff, net, 100) : percent(diff, cost, 100), QStringLiteral("-"), 1);
    }

    // main() addresses these columns by position, so the text columns must come first (five for
    // documents, otherwise one) and the value columns must keep the order that its captions
    // expect.
    std::vector<TColumnSpec> columns() const {
        std::vector<TColumnSpec> c;
        // `col` and `s` must name the same quantity: the row shows the field, the total lines show
        // the sum, and nothing checks that they agree.
        auto value = [](const char* col, Sum s, bool cost = false, const QString& zero = QString()) {
            return TColumnSpec{
                QString(), 74,
                [col, zero](const TReportContext& x) { return MoneyText(x.field(QLatin1String(col)), zero); },
                [s, zero](const TBandSums& t) { return moneyCell(t, s, zero); }, cost};
        };
        // For values with no field of their own. The row cell uses the same function that feeds
        // the sums, so rows and totals follow one formula.
        auto computed = [](Sum s, bool cost) {
            return TColumnSpec{QString(), 74,
                               [s](const TReportContext& x) { return MoneyText(sumValues()[size_t(s)](x)); },
                               [s](const TBandSums& t) { return moneyCell(t, s); }, cost};
        };
        auto titled = [](TColumnSpec s, const QString& t, double w = 74) {
            s.title = t;
            s.width = w;
            return s;
        };
        if (m_spec.rows == TRowKind::Documents) {
            c.push_back({QStringLiteral("Nr klienta"),
                         50,
                         [](const TReportContext& x) { return x.text(QStringLiteral("IDOdbiorcy")); },
                         {}});
            c.push_back({QStringLiteral("Numer faktury"),
                         110,
                         [](const TReportContext& x) { return x.text(QStringLiteral("NrFaktury")); },
                         {}});
            c.push_back(
                {QStringLiteral("Data dostawy"),
                 74,
                 [](const TReportContext& x) { return DateText(x.field(QStringLiteral("DataSprzedazy")).toDate()); },
                 {}});
            c.push_back(
                {QStringLiteral("Termin zapłaty"),
                 80,
                 [](const TReportContext& x) { return DateText(x.field(QStringLiteral("TerminZaplaty")).toDate()); },
                 {}});
            c.push_back(
                {QStringLiteral("Dni"), 30, [](const TReportContext& x) { return x.text(QStringLiteral("Dni")); }, {}});
        } else {
            c.push_back({QStringLiteral("Asortyment"),
                         m_spec.rows == TRowKind::Quantities ? 300.0 : 290.0,
                         [](const TReportContext& x) {
                             // Joins path, name and code: a path "A/", a name "B" and a code "7"
                             // print as " A/B (7)".
                             return QLatin1Char(' ') + x.text(QStringLiteral("AsortNamePath")) +
                                    x.text(QStringLiteral("AsortymentNazwa")) + QStringLiteral(" (") +
                                    x.text(QStringLiteral("Asortyment")) + QLatin1Char(')');
                         },
                         {},
                         false,
                         true});
        }
        c.push_back(titled(value("WartBrutto", Brutto), QStringLiteral("brutto")));
        c.push_back(titled(value("WartNetto", Netto), QStringLiteral("netto")));
        c.push_back(titled(computed(Vat, false), QStringLiteral("VAT")));
        // This kind ends here with its two quantity columns, so it has no cost, margin or discount
        // column to hide.
        if (m_spec.rows == TRowKind::StockQuantities) {
            auto qty = [](const char* col, Sum s, const QString& t) {
                return TColumnSpec{
                    t, 74, [col](const TReportContext& x) { return MoneyText(x.field(QLatin1String(col)), {}, 3); },
                    [s](const TBandSums& b) { return MoneyText(b.value(size_t(s)), {}, 3); }};
            };
            c.push_back(qty("IloscKg", Kg, QStringLiteral("kg")));
            c.push_back(qty("IloscE", IloscE, QStringLiteral("ewidencyjna")));
            return c;
        }
        c.push_back(titled(value("WartZakupu", Zakup, true), QStringLiteral("cen ewid.")));
        if (m_spec.rows == TRowKind::Quantities) {
            c.push_back(titled(value("Ilosc", Ilosc), QStringLiteral("jm")));
            c.push_back(titled(value("IloscKg", Kg), QStringLiteral("kg")));
            c.push_back({QStringLiteral("sztuki"), 60,
                         [](const TReportContext& x) {
                             return sztuki(
                                 Currency::fromVariant(x.field(QStringLiteral("IloscSzt"))).value_or(Currency()));
                         },
                         [](const TBandSums& t) { return sztuki(t.at(Szt)); }});
            return c;
        }
        // Marked as cost because the net value stands beside it: net minus margin would give the
        // hidden cost away.
        c.push_back(titled(computed(Marza, true), QStringLiteral("wartość")));
        // The total is worked out from the summed net and cost, not from the row percentages. Rows
        // of net 110 on cost 100 and net 300 on cost 200 show mark-ups of 10 and 50, while their
        // total shows 110 over 300, about 36.7.
        c.push_back(
            {QStringLiteral("%"), 44,
             [this](const TReportContext& x) { return percentText(money(x, "WartNetto"), money(x, "WartZakupu")); },
             [this](const TBandSums& t) { return percentText(t.at(Netto), t.at(Zakup)); }, true});
        // The discount is hidden together with the costs in the document list, but stays visible
        // in the assortment analysis.
        c.push_back(titled(value("WartUpustu", Upust, m_spec.rows == TRowKind::Documents, QStringLiteral(" ")),
                           QStringLiteral("fakturowany")));
        return c;
    }

    // The width passed as `w` is 277 mm in this class: the 297 mm long side of A4 less two margins
    // of 10 mm. Changing a margin means changing that width too.
    void header(TReportLayout& l, double w, const QString& title = QString()) {
        l.page(QPageSize::A4, true).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        // A selection without rows still gives a page with its headings.
        l.printIfEmpty(true);
        pageHeader(l, w, title.isEmpty() ? m_spec.title : title);
        pageFooter(l, w);
    }

    void main() {
        TReportLayout& l = m_lMain;
        const double w = Mm(277);
        header(l, w);
        memoBand(l, w);
        const std::vector<TColumnSpec> cols = columns();
        TColumns k;
        // Adds the columns in the order of `cols`, so one index serves both lists in the rest of
        // this method.
        for (const TColumnSpec& c : cols)
            k.col(c.title, c.width, c.total ? Qt::AlignRight : Qt::AlignLeft, 6);
        // Equals the number of text columns that columns() puts in front; the captions and total
        // lines are placed from it.
        const int firstValue = m_spec.rows == TRowKind::Documents ? 5 : 1;
        TReportBand& ch = l.ColumnHeader();
        ch.height(30).font(Bold, 7);
        // Centres a caption over the columns `from` to `to` inclusive, from the left edge of the
        // first to the right edge of the last.
        auto over = [&](const QString& t, int from, int to) {
            ch.add(Label(t).at(k.left(from), 1, k.left(to) + k.width(to) - k.left(from), 11).center());
        };
        over(QStringLiteral("Wartość wg cen sprzedaży"), firstValue, firstValue + 2);
        if (m_spec.rows == TRowKind::StockQuantities) {
            over(QStringLiteral("I   l   o   ś  ć"), firstValue + 3, firstValue + 4);
        } else if (m_spec.rows == TRowKind::Quantities) {
            over(QStringLiteral("Wartość wg"), firstValue + 3, firstValue + 3);
            over(QStringLiteral("I  l  o  ś  ć"), firstValue + 4, firstValue + 6);
        } else {
            over(QStringLiteral("Wartość wg"), firstValue + 3, firstValue + 3);
            // The caption follows the same test of m_widok as percentText(), so that the heading
            // names the percentage actually shown.
            ch.add(Label(m_widok == 0 ? QStringLiteral("Marża") : QStringLiteral("Narzut"))
                       .named(QStringLiteral("lMarza"))
                       .at(k.left(firstValue + 4), 1,
                           k.left(firstValue + 5) + k.width(firstValue + 5) - k.left(firstValue + 4), 11)
                       .center());
            over(QStringLiteral("Upust"), firstValue + 6, firstValue + 6);
        }
        ch.row(k, k.titles(), 13, 12);
        ch.add(HLine().at(0, 28, w, 0.5).pen(0.5));

        TDataLevel& m = l.Master(QStringLiteral("SP_Sprz"), m_rows);
        const bool grouped = m_filter.uklad != 0;
        TGroup& g = ClientGroup(m, grouped, w);
        TReportBand& d = m.Detail(QStringLiteral("D_Symbol"));
        // With totals only, the band takes no height; it is enabled again further down because its
        // events still do the summing.
        d.height(m_jak == 1 ? 0 : 13).font(Regular, 8);
        d.enabled = m_jak != 1;
        std::vector<TReportControl> cells;
        for (const TColumnSpec& c : cols) {
            // Copied into the callback, since `cols` is local and gone by the time the report
            // prints.
            auto cell = c.cell;
            const bool hidden = c.cost && m_hideCost;
            TReportControl ctl = Expr([cell, hidden](const TReportContext& x) { return hidden ? QString() : cell(x); });
            if (c.stretch)
                ctl.stretch();
            cells.push_back(std::move(ctl));
        }
        d.row(k, std::move(cells), 0, 12);
        const std::vector<TValueFn> values = sumValues();
        // The outer function uses locals by reference and may be called only inside main(). The
        // inner callbacks run at printing, so they hold copies and share ownership of the sums.
        auto totals = [&](TReportBand& b, const std::shared_ptr<TBandSums>& s, const QString& caption) {
            b.add(HLine().at(k.left(firstValue), 1, w - k.left(firstValue), 0.5).pen(0.5));
            b.add(Label(caption).at(0, 3, k.left(firstValue) - 6, 12).font(Bold, 8));
            for (size_t i = 0; i < cols.size(); ++i) {
                // Text columns have no total; the caption takes up their space at the left.
                if (!cols[i].total)
                    continue;
                auto total = cols[i].total;
                const bool hidden = cols[i].cost && m_hideCost;
                b.add(Expr([s, total, hidden](const TReportContext&) { return hidden ? QString() : total(*s); })
                          .at(k.left(int(i)), 3, k.width(int(i)), 12)
                          .right()
                          .font(Bold, 8));
            }
        };
        TReportBand& gf = g.Footer(QStringLiteral("K_Symbol"));
        gf.height(grouped ? 17 : 0).font(Bold, 8);
        // The group exists even for an ungrouped layout, where its footer is switched off and has
        // no height.
        gf.enabled = grouped;
        auto groupSums = std::make_shared<TBandSums>(values);
        // Each group starts from zero; without the reset a footer would include the groups before
        // it.
        g.onStart([groupSums](const TReportContext&) { groupSums->reset(); });
        m.detail.afterPrint([groupSums](TBandEvent& e) { groupSums->add(e.ctx); });
        totals(gf, groupSums, QStringLiteral("Razem"));
        // With the totals only, the rows are still summed though not printed.
        auto all = std::make_shared<TBandSums>(values);
        // A second handler on the same band, next to the one for the group sums. These sums are
        // never reset, so they cover the whole report.
        m.detail.afterPrint([all](TBandEvent& e) { all->add(e.ctx); });
        if (m_jak == 1) {
            d.enabled = true;
            // The row is counted here and its printing then cancelled. The two afterPrint handlers
            // above add to the same sums, so a row must reach either this handler or those, not
            // both, or it would count twice.
            d.beforePrint([groupSums, all](TBandEvent& e) {
                groupSums->add(e.ctx);
                all->add(e.ctx);
                e.print = false;
            });
        }
        TReportBand& s = l.Summary();
        // The taller band leaves room for the VAT heading, which starts at 18 and is 12 high.
        s.height(m_spec.vatSection ? 32 : 18).font(Bold, 8);
        totals(s, all, QStringLiteral("Razem zestawienie"));
        if (m_spec.vatSection)
            s.add(Label(QStringLiteral("w tym wg stawek VAT:")).at(0, 18, 300, 12).font(Bold, 8));
    }

    void vatSection() {
        TReportLayout& l = m_lVat;
        const double w = Mm(277);
        header(l, w,
               m_spec.rows == TRowKind::StockQuantities ? QStringLiteral("Informacja o sprzedaży asortymentowej")
                                                        : QString());
        // The table starts 60 mm in from the left, as its four columns do not need the full width.
        TColumns k(Mm(60));
        k.col(QStringLiteral("%"), 60, Qt::AlignRight, 10)
            .col(QStringLiteral("brutto"), 90, Qt::AlignRight, 8)
            .col(QStringLiteral("netto"), 90, Qt::AlignRight, 8)
            .col(QStringLiteral("VAT"), 90, Qt::AlignRight, 8);
        TReportBand& ch = l.ColumnHeader();
        ch.height(28).font(Bold, 7);
        ch.add(Label(QStringLiteral("Stawka VAT")).at(k.left(0), 1, k.width(0), 11).right());
        ch.add(Label(QStringLiteral("Wartość wg cen sprzedaży"))
                   .at(k.left(1), 1, k.left(3) + k.width(3) - k.left(1), 11)
                   .center());
        ch.row(k, k.titles(), 13, 12);
        TReportBand& d = l.Master(QStringLiteral("SP_SprzVAT"), m_vat).Detail();
        d.height(13).font(Regular, 8);
        d.row(k,
              {RateField(QStringLiteral("VAT")),
               Expr([](const TReportContext& c) { return MoneyText(c.field(QStringLiteral("WartBrutto"))); }),
               Expr([](const TReportContext& c) { return MoneyText(c.field(QStringLiteral("WartNetto"))); }),
               Expr([](const TReportContext& c) {
                   return MoneyText((money(c, "WartBrutto") - money(c, "WartNetto")).toString());
               })},
              0, 12);
        // This heading belongs to the payment section that follows, so it appears only when there
        // is one.
        if (m_spec.paymentSections) {
            TReportBand& s = l.Summary();
            s.height(16).font(Bold, 8);
            s.add(Label(QStringLiteral("Razem wg sposobu zapłaty:")).at(0, 3, 300, 12));
        }
    }

    // The totals by payment method, or the retail receipts' one row; the percentage is always on the cost there
    // and a cost of 0 prints 0.
    void paymentSection(TReportLayout& l, const TReportTable& rows, bool payments) {
        const double w = Mm(277);
        l.page(QPageSize::A4, true).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        l.printIfEmpty(true);
        pageHeader(l, w, payments ? m_spec.title : QStringLiteral("Informacja o sprzedaży fakturowanej"));
        pageFooter(l, w);
        TColumns k;
        // The two uses share one table shape and differ in the title of the first column and the
        // content of its cell.
        k.col(payments ? QString() : QStringLiteral("Detal"), 240, Qt::AlignLeft, 8);
        // The titles contain Polish letters, hence the conversion from UTF-8; the percent column
        // is recognised by its first character and made narrower.
        for (const char* t : {"brutto", "netto", "VAT", "cen ewid.", "wartość", "%", "fakturowany"})
            k.col(QString::fromUtf8(t), t[0] == '%' ? 44 : 80, Qt::AlignRight, 6);
        TReportBand& ch = l.ColumnHeader();
        ch.height(28).font(Bold, 7);
        ch.add(Label(QStringLiteral("Wartość wg cen sprzedaży"))
                   .at(k.left(1), 1, k.left(3) + k.width(3) - k.left(1), 11)
                   .center());
        ch.add(Label(QStringLiteral("Wartość wg")).at(k.left(4), 1, k.width(4), 11).center());
        ch.add(Label(QStringLiteral("Marża")).at(k.left(5), 1, k.left(6) + k.width(6) - k.left(5), 11).center());
        ch.add(Label(QStringLiteral("Upust")).at(k.left(7), 1, k.width(7), 11).center());
        ch.row(k, k.titles(), 13, 12);
        TReportBand& d =
            l.Master(payments ? QStringLiteral("SP_SprzSposobZaplaty") : QStringLiteral("SP_SprzTypFakt"), rows)
                .Detail();
        d.height(13).font(Regular, 8);
        const bool hide = m_hideCost;
        // Wraps a cell so that it prints empty when costs are hidden. It holds a copy of the flag
        // and needs nothing from this object at printing.
        auto cost = [hide](TValueFn f) {
            return Expr([f, hide](const TReportContext& c) { return hide ? QString() : f(c); });
        };
        // The eight cells must match the column order set above. The last four, including the
        // discount, are emptied together with the costs.
        d.row(k,
              {payments ? Field(QStringLiteral("SposobZaplaty"))
                        : Label(QStringLiteral("(wszystkie paragony bez faktur )")),
               Expr([](const TReportContext& c) { return MoneyText(c.field(QStringLiteral("WartBrutto"))); }),
               Expr([](const TReportContext& c) { return MoneyText(c.field(QStringLiteral("WartNetto"))); }),
               Expr([](const TReportContext& c) {
                   return MoneyText((money(c, "WartBrutto") - money(c, "WartNetto")).toString());
               }),
               cost([](const TReportContext& c) { return MoneyText(c.field(QStringLiteral("WartZakupu"))); }),
               cost([](const TReportContext& c) {
                   return MoneyText((money(c, "WartNetto") - money(c, "WartZakupu")).toString());
               }),
               cost([](const TReportContext& c) {
                   // Net 50 on a cost of 0 prints 0 here, while the main list prints 100 for the
                   // same figures.
                   return MoneyText(percent(money(c, "WartNetto") - money(c, "WartZakupu"), money(c, "WartZakupu"), 0),
                                    {}, 1);
               }),
               cost([](const TReportContext& c) { return MoneyText(c.field(QStringLiteral("WartUpustu"))); })},
              0, 12);
        if (payments) {
            TReportBand& s = l.Summary();
            s.height(16).font(Bold, 8);
            s.add(Label(QStringLiteral("Detal")).at(0, 3, 200, 12));
        }
    }

    // Held by reference, so the spec must outlive the statement; analyses() keeps its rows in a
    // static list.
    const TAnalysisSpec& m_spec;
    bool m_hideCost = false;
    int m_typD = 0, m_widok = 1, m_jak = 0;
    QDate m_od, m_do;
    // Filled by BuildSalesFilter; its arguments are appended to each routine call, so the sections
    // cover the same selection.
    TSalesFilter m_filter;
    // Tables of sections that the spec does not ask for stay empty and are not used.
    TReportTable m_rows, m_vat, m_payments, m_retail;
    TReportLayout m_lMain, m_lVat, m_lPay, m_lRetail;
};

// The rows are filled by position, and ten of the values are plain flags, so two swapped ones
// still compile. A new field in TAnalysisSpec needs its value at the same place in each row.
const QList<TAnalysisSpec>& analyses() {
    //                 rows                   dateKind kindParam cardFile bezMag widok  cost   jak    msg65  vat    pay
    static const QList<TAnalysisSpec> specs{
        {QStringLiteral("TR_SprzAsort"), QStringLiteral("Informacja o sprzedaży asortymentowej"),
         QStringLiteral("rp_SprzAsort"), TRowKind::Assortment, true, true, true, true, true, true, false, true, true,
         false},
        {QStringLiteral("TR_SprzAsort1"), QStringLiteral("Informacja o sprzedaży asortymentowej (z ilościami)"),
         QStringLiteral("rp_SprzAsort1"), TRowKind::Quantities, false, true, true, false, false, false, false, true,
         false, false},
        {QStringLiteral("TR_SprzAsortI"), QStringLiteral("Zestawienie sprzedaży"), QStringLiteral("rp_SprzAsortI"),
         TRowKind::StockQuantities, false, true, true, false, false, false, false, true, true, false},
        {QStringLiteral("TR_SprzFakt"), QStringLiteral("Lista dokumentów w sprzedaży"), QStringLiteral("rp_SprzFakt"),
         TRowKind::Documents, true, false, false, false, true, true, true, false, true, true},
    };
    return specs;
}

} // namespace

// A further analysis that fits the existing row kinds needs only a new row in analyses(), as the
// whole list is registered here.
void RegisterSalesAnalyses() {
    RegisterStatementTable<TSalesAnalysis>(analyses());
}

} // namespace kalvero::statements
