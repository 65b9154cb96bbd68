/*
 * Builds three printed sales statements: by sales centre with assortment lines, by sales centre
 * with customers and their invoices, and by payment method. A table of specs picks the title, the
 * page orientation and the kind, and one class serves all three. Its constructor reads the
 * parameters, runs a database routine into a row table and then lays out the bands. Sums are not
 * computed up front: closures hung on the bands add up each detail line as it prints, and the
 * footers read the totals afterwards. Those closures share their counters through shared pointers,
 * because they run after the layout methods have returned.
 */
#include "RU_SprzGrupy.h"

#include "RU_Naleznosci.h"
#include "U_Globals.h"
#include "U_SalesFilter.h"
#include "U_StatementBands.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"

namespace kalvero::statements {

using namespace report;

namespace {

// A null or unconvertible field counts as zero, so the subtractions built on it need no checks of
// their own.
Currency amountOf(const TReportContext& c, const char* column) {
    return Currency::fromVariant(c.field(QLatin1String(column))).value_or(Currency());
}
// The closure keeps the pointer, not a copy of the text, so pass a string literal or another
// string that outlives the report.
TValueFn fieldOf(const char* name) {
    return [name](const TReportContext& c) { return c.field(QLatin1String(name)); };
}

// Average price of a group: its net value over its quantity, nothing without a quantity.
TPrintedNumber AveragePrice(Currency net, Currency qty) {
    // Negative quantities print nothing as well, for instance when returns exceed sales; the test
    // also keeps the division away from zero.
    if (qty <= Currency())
        return {};
    // Taken from sums, this is a weighted average: 2 pieces for 20 and 8 pieces for 40 give 60 /
    // 10 = 6, not the 7.50 that averaging the prices 10 and 5 would give.
    return MoneyText((net / qty).toString());
}

// The kind selects the parameters read, the routine run and the bands laid out. The two centre
// kinds share one path and differ in the routine and in the columns and groups before the
// quantity.
enum class TGroupedKind { Centres, CentresClients, PaymentMethods };

// One row of the statement table. A statement keeps a reference to its row, so rows must live at
// least as long as the statements made from them.
struct TGroupedSpec {
    QString formClass, title;
    TGroupedKind kind;
    bool landscape;
};

// Everything happens in the constructor, in a fixed order: the prepare step fills the rows, the
// caption texts and the total, and lay() reads them. Calling lay() earlier would lose the card
// file label and give the share column a zero total.
class TGroupedSales : public TStatement {
public:
    TGroupedSales(TMyReport& r, const TGroupedSpec& spec) : TStatement(r), m_spec(spec) {
        if (spec.kind == TGroupedKind::PaymentMethods)
            preparePayments();
        else
            prepareCentres();
        if (!Failed())
            lay();
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_l}; }

private:
    // Dates default to today here, while the payment statement defaults to FarDate. A centre
    // number of zero or less means no single centre was chosen.
    void prepareCentres() {
        QDate od, do_;
        QString mag, wk;
        int centre = 0;
        readParams([&](TStatementParams& p) {
            od = p.date(QStringLiteral("DataOd"), Clock::today());
            do_ = p.date(QStringLiteral("DataDo"), Clock::today());
            mag = p.text(QStringLiteral("NrMag"));
            wk = p.text(QStringLiteral("SprzInd_WK"));
            centre = p.integer(QStringLiteral("CentrumSprzedazy"), 0);
        });
        m_period = PeriodCaption(od, do_);
        m_oneCentre = centre > 0;
        QVariant nrMag, nrWk;
        QString error;
        // The second text is parsed only if the first succeeded, so the message names the first
        // bad value, and the database is not queried after a failure.
        if (!ParseOptionalWhole(mag, QStringLiteral("Numer magazynu"), nrMag, &error) ||
            !ParseOptionalWhole(wk, QStringLiteral("Wyróżnik kartoteki"), nrWk, &error))
            return refuse(QStringLiteral("\r\n") + error);
        run([&] {
            // Without a warehouse number the heading carries the own firm's name; with one, it
            // carries the name of the firm that the warehouse record gives, plus the warehouse
            // line.
            if (nrMag.isNull()) {
                m_firm = OwnFirmName(conn()).value_or(QString());
            } else if (const auto w = Warehouse(conn(), nrMag.toInt())) {
                m_firm = w->nazwaFirmy;
                m_warehouse = WarehouseLine(w->nrMag, w->nazwa);
            }
            // The card file label needs both a number and a name found for it; otherwise
            // m_cardFile stays empty and lay() adds no label.
            if (!nrWk.isNull())
                if (const auto n = CardFileName(conn(), nrWk.toInt()))
                    m_cardFile = QLatin1Char('(') + wk + QLatin1Char(')') + *n;
            // With no centre chosen the argument is a null that still has the type int, not a
            // zero, which would read as a centre number.
            const QVariant id = m_oneCentre ? QVariant(centre) : QVariant(QMetaType(QMetaType::Int));
            // Both routines take the same five arguments in this order, so a change to the list
            // affects both statements.
            m_rows = RunRoutine(conn(),
                                m_spec.kind == TGroupedKind::Centres ? QStringLiteral("rp_Sprz_CentraSprz")
                                                                     : QStringLiteral("rp_Sprz_CentraSprzF"),
                                {od, do_, nrMag, nrWk, id});
            // The overall total comes with the rows, in the first one, and is needed before
            // printing: a centre's footer shows its share while later centres have not been summed
            // yet. No rows give zero.
            m_total = m_rows.rowCount()
                          ? Currency::fromVariant(m_rows.value(0, QStringLiteral("Wszystko"))).value_or(Currency())
                          : Currency();
        });
    }

    // Takes the wider sales filter instead of a centre and card file, and leaves m_total,
    // m_oneCentre and m_cardFile at their defaults, since layPayments() uses none of them.
    void preparePayments() {
        QDate od, do_;
        TSalesFilterInput in;
        readParams([&](TStatementParams& p) {
            in.nrMag = p.fallingBack() ? QStringLiteral("0") : p.text(QStringLiteral("NrMag"));
            od = p.date(QStringLiteral("DataOd"), FarDate);
            do_ = p.date(QStringLiteral("DataDo"), FarDate);
            in.odbiorcy = p.text(QStringLiteral("SprzAsort_Odbiorcy"));
            in.platnicy = p.text(QStringLiteral("Platnicy"));
            in.nip = p.text(QStringLiteral("SprzAsort_NIP"));
            in.segment = p.text(QStringLiteral("SprzAsort_SymbolRynku"));
            in.status = p.text(QStringLiteral("SprzAsort_StatusKlienta"));
            in.dostawca = p.text(QStringLiteral("SprzAsort_IDDostawcy"));
            in.akwizytorzy = p.text(QStringLiteral("SprzAsort_Akwizytorzy"));
            in.kodyDok = p.text(QStringLiteral("KodyDok"));
            in.region = p.text(QStringLiteral("Region"));
            in.grupy = p.mask(QStringLiteral("Grupy_tblKartOp"));
            in.trasa = p.text(QStringLiteral("Trasa"));
            in.maska = p.textOr(QStringLiteral("FiltrIndeksu"), QString());
        });
        m_period = PeriodCaption(od, do_);
        run([&] {
            TSalesFilter filter;
            // A non-empty text means the filter could not be built; the routine is then not run.
            // m_memo is handed over here and must be ready before lay() adds the memo band.
            const QString error = BuildSalesFilter(in, &conn(), filter, m_memo);
            if (!error.isEmpty())
                return refuse(error);
            firmAndWarehouse(in.nrMag);
            // The two dates go first and the filter appends its own arguments behind them, so the
            // order here has to match the routine's parameters.
            QVariantList a{od, do_};
            filter.appendArgs(a);
            m_rows = RunRoutine(conn(), QStringLiteral("rp_SprzSposobZaplaty"), a);
        });
    }

    void lay() {
        // Usable width of an A4 sheet less the two 10 mm margins: 297 - 20 = 277 landscape, 210 -
        // 20 = 190 portrait. Change it together with the margins below.
        const double w = m_spec.landscape ? Mm(277) : Mm(190);
        m_l.page(QPageSize::A4, m_spec.landscape).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        m_l.printIfEmpty(true);
        pageHeader(m_l, w, m_spec.title);
        if (!m_cardFile.isEmpty())
            m_l.PageHeader().add(
                Label(m_cardFile).named(QStringLiteral("LNazwaWK")).at(w * 0.6, 13, w * 0.4, 12).right());
        pageFooter(m_l, w);
        memoBand(m_l, w);
        if (m_spec.kind == TGroupedKind::PaymentMethods)
            layPayments(w);
        else
            layCentres(w);
    }

    // A line of sums: a caption, then texts under their columns.
    static void line(TReportBand& b, const TColumns& k, int captionCol, const QString& caption,
                     std::vector<std::pair<int, std::function<QVariant()>>> cells) {
        // The caption stretches from its own column to the first sum, so the cell list must not be
        // empty and its first entry must be the leftmost sum.
        b.add(Label(caption).at(k.left(captionCol), 2, k.left(cells.front().first) - k.left(captionCol), 12));
        // Each text is a function called at print time; a value taken here would be the sum before
        // any line was added.
        for (auto& [col, text] : cells)
            b.add(Expr([text](const TReportContext&) { return text(); }).at(k.left(col), 2, k.width(col), 12).right());
    }

    // Lays out both centre statements. Columns before the quantity depend on the kind; the four
    // figures after it are the same, so the code addresses them relative to q.
    void layCentres(double w) {
        const bool clients = m_spec.kind == TGroupedKind::CentresClients;
        TColumns k;
        if (clients)
            k.col(QStringLiteral("Kontrahent"), 74)
                .col(QStringLiteral("Lp"), 22, Qt::AlignRight, 6)
                .col(QStringLiteral("Data wystawienia"), 114)
                .col(QStringLiteral("Faktura"), 90);
        else
            k.col(QStringLiteral("Lp"), 22, Qt::AlignRight, 6).col(QStringLiteral("Asortyment"), 200);
        // Index of the quantity column: 4 with clients, 2 without. Average price, net value and
        // share follow at q + 1 to q + 3, and adding a column in front needs no other change to
        // the sums.
        const int q = k.count();
        k.col(QStringLiteral("ilość"), 76, Qt::AlignRight)
            .col(QStringLiteral("średnia cena"), 84, Qt::AlignRight)
            .col(QStringLiteral("netto"), 84, Qt::AlignRight)
            .col(QStringLiteral("Udział %"), 58, Qt::AlignRight);
        TReportBand& ch = m_l.ColumnHeader();
        ch.height(28).font(Bold, 8);
        // Centred over quantity, average price and net value; the share column stays outside the
        // heading.
        ch.add(Label(QStringLiteral("S   p   r    z    e    d    a    ż"))
                   .at(k.left(q), 2, k.left(q + 2) + k.width(q + 2) - k.left(q), 12)
                   .center());
        ch.row(k, k.titles(), 14, 12);
        ch.add(HLine().at(0, 27, w, 0.5).pen(0.5));

        TDataLevel& m = m_l.Master(QStringLiteral("SP_Zest"), m_rows);
        TGroup& cg = m.Group(QStringLiteral("QRGroupCentrum"), fieldOf("ID_CentraSprz"));
        TReportBand& cgh = cg.Header();
        cgh.height(15).font(Bold, 8).add(
            Expr([clients](const TReportContext& c) {
                return c.text(clients ? QStringLiteral("NazwaC") : QStringLiteral("Nazwa")) + QStringLiteral(" (") +
                       c.text(QStringLiteral("ID_CentraSprz")) + QLatin1Char(')');
            }).at(0, 2, w, 12));
        TReportBand& cgf = cg.Footer();
        TGroup* kg = nullptr;
        TReportBand* kgh = nullptr;
        if (clients) {
            // The key joins centre and customer, so a customer who ends one centre and opens the
            // next still starts a new group: 1/7 is followed by 2/7. With the customer alone, both
            // would merge into one.
            kg = &m.Group(QStringLiteral("QRGroupKlient"), [](const TReportContext& c) {
                return QVariant(c.text(QStringLiteral("ID_CentraSprz")) + QLatin1Char('/') +
                                c.text(QStringLiteral("IDOdbiorcy")));
            });
            kgh = &kg->Header();
            kgh->height(14).font(Bold, 8).add(Expr([](const TReportContext& c) {
                                                  return c.text(QStringLiteral("Kontrahent")) + QStringLiteral(" (") +
                                                         c.text(QStringLiteral("IDOdbiorcy")) + QLatin1Char(')');
                                              }).at(0, 1, w, 12));
            // Asked for here because the totals below are written through kg->footer, which must
            // not be null by then.
            kg->Footer();
        }
        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        d.height(13).font(Regular, 8);
        // Line number shared by the cell that prints it and the handler that raises it. It is not
        // reset at a group, so numbering runs on across centres and customers.
        auto lp = std::make_shared<int>(0);
        std::vector<TReportControl> cells;
        // The cells must follow the column order. The first one is blank because the customer's
        // name already stands in the group header above.
        if (clients)
            cells = {Label(QString()), Expr([lp](const TReportContext&) { return QString::number(*lp); }),
                     Expr([](const TReportContext& c) { return DateText(c.field(QLatin1String("DataWystawienia"))); }),
                     Field(QStringLiteral("NrFaktury"))};
        else
            cells = {Expr([lp](const TReportContext&) { return QString::number(*lp); }),
                     Expr([](const TReportContext& c) {
                         return c.text(QStringLiteral("AsortNamePath")) + c.text(QStringLiteral("AsortymentNazwa")) +
                                QStringLiteral("( ") + c.text(QStringLiteral("Asortyment")) + QLatin1Char(')');
                     })};
        cells.push_back(
            Expr([](const TReportContext& c) { return MoneyText(c.field(QStringLiteral("Ilosc")), {}, 3); }));
        cells.push_back(Expr([](const TReportContext& c) { return MoneyText(c.field(QStringLiteral("CenaS"))); }));
        cells.push_back(Expr([](const TReportContext& c) { return MoneyText(c.field(QStringLiteral("WartNetto"))); }));
        cells.push_back(Expr([](const TReportContext& c) { return MoneyText(c.field(QStringLiteral("Udzial"))); }));
        d.row(k, std::move(cells), 0, 12);
        // Raised before the band prints, so the first line shows 1 and not 0.
        d.beforePrint([lp](TBandEvent&) { ++*lp; });

        // The positions matter to sumCells: 0 is the quantity, 1 the net value.
        const std::vector<TValueFn> values{fieldOf("Ilosc"), fieldOf("WartNetto")};
        const Currency total = m_total;
        // Builds the four figures for whichever accumulator it is given, so customer, centre and
        // grand total share one set of rules. The average is recomputed from the sums and the
        // share is measured against the total of the whole statement.
        auto sumCells = [q, total](TBandSumsPtr s) {
            return std::vector<std::pair<int, std::function<QVariant()>>>{
                {q, [s] { return MoneyText(s->value(0), {}, 3); }},
                {q + 1, [s] { return AveragePrice(s->at(1), s->at(0)); }},
                {q + 2, [s] { return MoneyText(s->value(1)); }},
                {q + 3, [s, total] { return SharePercentText(s->at(1), total); }}};
        };
        // The centre's footer counts its lines (or its clients); a client's footer its invoices.
        auto centreSums = std::make_shared<TBandSums>(values);
        auto centreMembers = std::make_shared<int>(0);
        // Sum and count restart together. This has to happen before the centre's first customer
        // header or line is counted, or that member would be lost.
        cg.onStart([centreSums, centreMembers](const TReportContext&) {
            centreSums->reset();
            *centreMembers = 0;
        });
        d.afterPrint([centreSums](TBandEvent& e) { centreSums->add(e.ctx); });
        if (clients) {
            auto clientSums = GroupSums(*kg, {&d}, values);
            // With customers, members are counted by their headers; counting detail lines would
            // make one customer with two invoices look like two members.
            kgh->beforePrint([centreMembers](TBandEvent&) { ++*centreMembers; });
            TReportBand& kf = *kg->footer;
            kf.height(16).font(Bold, 8);
            line(kf, k, 1, QStringLiteral("Razem kontrahent"), sumCells(clientSums));
        } else {
            d.afterPrint([centreMembers](TBandEvent&) { ++*centreMembers; });
        }
        cgf.height(18).font(Bold, 8);
        cgf.add(HLine().at(k.left(q), 0, w - k.left(q), 0.5).pen(0.5));
        // The caption is left empty since line() takes only fixed text; the one with the centre's
        // number is added separately below.
        line(cgf, k, 0, QString(), sumCells(centreSums));
        cgf.add(Expr([](const TReportContext& c) {
                    return QStringLiteral("Razem ") + c.text(QStringLiteral("ID_CentraSprz"));
                })
                    .named(QStringLiteral("L_ID"))
                    .at(0, 2, k.left(q), 12));
        // With a single member the footer would only repeat the figures just above it, so it is
        // left out.
        cgf.beforePrint([centreMembers](TBandEvent& e) { e.print = *centreMembers >= 2; });

        auto all = std::make_shared<TBandSums>(values);
        d.afterPrint([all](TBandEvent& e) { all->add(e.ctx); });
        TReportBand& s = m_l.Summary();
        s.height(18).font(Bold, 8);
        s.add(HLine().at(0, 0, w, 0.5).pen(0.5));
        auto summary = sumCells(all);
        // Replaces the share, which must therefore stay the last cell in sumCells: the grand total
        // is the whole, so its share is a fixed 100.
        summary.back().second = [] { return MoneyText(QStringLiteral("100")); };
        line(s, k, 0, QStringLiteral("OGÓŁEM"), summary);
        // For one chosen centre the grand total would equal that centre's own, so the band is not
        // printed.
        s.beforePrint([one = m_oneCentre](TBandEvent& e) { e.print = !one; });
    }

    // Lays out nine columns: two descriptive ones, then gross, net, VAT, purchase value, margin,
    // margin percent and discount. The percentage is not among the summed values, which shifts the
    // discount by one column.
    void layPayments(double w) {
        TColumns k;
        k.col(QStringLiteral("Sposób zapłaty"), 110)
            .col(QStringLiteral("Typ dokumentu"), 70)
            .col(QStringLiteral("brutto"), 80, Qt::AlignRight)
            .col(QStringLiteral("netto"), 80, Qt::AlignRight)
            .col(QStringLiteral("VAT"), 76, Qt::AlignRight)
            .col(QStringLiteral("cen ewid."), 80, Qt::AlignRight)
            .col(QStringLiteral("wartość"), 76, Qt::AlignRight)
            .col(QStringLiteral("%"), 64, Qt::AlignRight)
            .col(QStringLiteral("fakturowany"), 86, Qt::AlignRight);
        TReportBand& ch = m_l.ColumnHeader();
        ch.height(28).font(Bold, 8);
        // Centres an upper heading over the columns from the first to the last index, both
        // included; equal indexes cover one column.
        auto over = [&](const QString& t, int from, int to) {
            ch.add(Label(t).at(k.left(from), 2, k.left(to) + k.width(to) - k.left(from), 12).center());
        };
        over(QStringLiteral("Wartość wg cen sprzedaży"), 2, 4);
        over(QStringLiteral("Wartość wg"), 5, 5);
        over(QStringLiteral("Marża"), 6, 7);
        over(QStringLiteral("Upust"), 8, 8);
        ch.row(k, k.titles(), 14, 12);
        ch.add(HLine().at(0, 27, w, 0.5).pen(0.5));

        auto m_ = [](const TReportContext& c, const char* f) { return amountOf(c, f); };
        // Order used by the cells and sums below: gross, net, VAT, purchase value, margin,
        // discount. VAT and margin are differences: gross 123, net 100 and purchase 80 give VAT 23
        // and margin 20.
        const std::vector<TValueFn> values{
            fieldOf("WartBrutto"),
            fieldOf("WartNetto"),
            [m_](const TReportContext& c) { return QVariant((m_(c, "WartBrutto") - m_(c, "WartNetto")).toString()); },
            fieldOf("WartZakupu"),
            [m_](const TReportContext& c) { return QVariant((m_(c, "WartNetto") - m_(c, "WartZakupu")).toString()); },
            fieldOf("WartUpustu")};
        // The margin is a percentage of the purchase value, not of the sale: net 100 and cost 80
        // give 20 * 100 / 80 = 25. A zero cost prints as 0 instead of dividing by it.
        auto percent = [](Currency net, Currency cost) {
            if (cost == Currency())
                return MoneyText(QStringLiteral("0"), {}, 1);
            return MoneyText(((net - cost) * int64_t(100) / cost).toString(), {}, 1);
        };
        TDataLevel& m = m_l.Master(QStringLiteral("SP_SprzSposobZaplaty"), m_rows);
        TGroup& g = m.Group(QStringLiteral("QRGroupSposob"), fieldOf("SposobZaplaty"));
        TReportBand& gh = g.Header();
        // The header takes no space, but it must exist: FirstLineOnly below gets it as one of the
        // bands after which the payment method's name shows again.
        gh.height(0);
        TReportBand& gf = g.Footer();
        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        d.height(13).font(Regular, 8);
        std::vector<TReportControl> cells{Field(QStringLiteral("SposobZaplaty")).named(QStringLiteral("Sp")),
                                          Field(QStringLiteral("Typ"))};
        for (size_t i = 0; i < values.size(); ++i) {
            // The percentage goes in just before the discount, giving 2 + 7 = 9 cells for the nine
            // columns.
            if (i == 5)
                cells.push_back(Expr([m_, percent](const TReportContext& c) {
                    return percent(m_(c, "WartNetto"), m_(c, "WartZakupu"));
                }));
            auto v = values[i];
            cells.push_back(Expr([v](const TReportContext& c) { return MoneyText(v(c)); }));
        }
        d.row(k, std::move(cells), 0, 12);
        // The method's name on its first line, and again on the first line of a page.
        FirstLineOnly(d, {QStringLiteral("Sp")}, {&m_l.ColumnHeader(), &gh});
        auto groupSums = GroupSums(g, {&d}, values);
        auto all = std::make_shared<TBandSums>(values);
        d.afterPrint([all](TBandEvent& e) { all->add(e.ctx); });
        auto sumCells = [percent](TBandSumsPtr s) {
            std::vector<std::pair<int, std::function<QVariant()>>> out;
            // Values 0 to 4 fall under columns 2 to 6. Column 7 is worked out from the summed net
            // and purchase values, because line percentages cannot be added, and value 5 moves to
            // column 8.
            for (int i = 0; i < 5; ++i)
                out.push_back({2 + i, [s, i] { return MoneyText(s->value(size_t(i))); }});
            out.push_back({7, [s, percent] { return percent(s->at(1), s->at(3)); }});
            out.push_back({8, [s] { return MoneyText(s->value(5)); }});
            return out;
        };
        gf.height(18).font(Bold, 8);
        gf.add(HLine().at(k.left(2), 0, w - k.left(2), 0.5).pen(0.5));
        line(gf, k, 0, QString(), sumCells(groupSums));
        TReportBand& s = m_l.Summary();
        s.height(18).font(Bold, 8);
        s.add(HLine().at(0, 0, w, 0.5).pen(0.5));
        line(s, k, 0, QStringLiteral("Razem"), sumCells(all));
    }

    const TGroupedSpec& m_spec;
    TReportLayout m_l;
    TReportTable m_rows;
    Currency m_total;
    bool m_oneCentre = false;
    QString m_cardFile;
};

// The list is static and const, which keeps its rows in place for the references held by the
// statements. A further statement of an existing kind needs only another row here.
const QList<TGroupedSpec>& specs() {
    static const QList<TGroupedSpec> s{
        {QStringLiteral("TR_CentraSprz"), QStringLiteral("Sprzedaż wg ośrodków sprzedaży asortymentami"),
         TGroupedKind::Centres, false},
        {QStringLiteral("TR_CentraSprzF"), QStringLiteral("Sprzedaż wg ośrodków sprzedaży kontrahentami i fakturami"),
         TGroupedKind::CentresClients, false},
        {QStringLiteral("TR_SprzSpZapl"), QStringLiteral("Sprzedaż wg sposobów zapłaty"), TGroupedKind::PaymentMethods,
         true},
    };
    return s;
}

} // namespace

void RegisterGroupedSales() {
    RegisterStatementTable<TGroupedSales>(specs());
}

} // namespace kalvero::statements
