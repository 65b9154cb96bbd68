/*
 * Prints an analysis of deliveries with their sales and margin. The constructor runs prepare,
 * which checks the parameters, builds the heading texts and fetches the rows, and then, unless
 * that failed, lay, which needs those results. The rows pass through two nested groups: the
 * supplier, and in it the delivery, whose header carries the delivery's figures, while the detail
 * band holds an invoice line. Totals are gathered by band events: a delivery header adds to the
 * supplier's totals, the supplier's footer adds those to the statement's, and the summary prints
 * and clears them.
 */
#include "RU_AnalizaDostaw.h"

#include "RU_Naleznosci.h"
#include "U_Globals.h"
#include "U_StatementBands.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"

namespace kalvero::statements {

using namespace report;

namespace {

// A field without a readable amount counts as 0, so the totals never have to deal with a missing
// value.
Currency amountOf(const TReportContext& c, const char* column) {
    return Currency::fromVariant(c.field(QLatin1String(column))).value_or(Currency());
}

// The six running totals of a supplier or of the whole statement.
struct TDeliveryTotals {
    // Only plain sums are stored; averages and the percentage are worked out from them when a
    // totals line prints, so add can merge two sets without weighting.
    Currency delivered, sold, deliveredValue, salesValue, margin, soldCost;
    void add(const TDeliveryTotals& o) {
        delivered += o.delivered;
        sold += o.sold;
        deliveredValue += o.deliveredValue;
        salesValue += o.salesValue;
        margin += o.margin;
        soldCost += o.soldCost;
    }
    // A quotient of two totals; 0 when the divisor is 0.
    static Currency ratio(Currency a, Currency b) { return b == Currency() ? Currency() : a / b; }
    // Deliveries of 10 for 100 and of 30 for 600 average 700 / 40 = 17.50, not the 15 that the
    // mean of the two prices would give.
    Currency avgPurchase() const { return ratio(deliveredValue, delivered); }
    Currency avgSale() const { return ratio(salesValue, sold); }
    // The margin is taken against the cost of what was sold, not against the sales: a margin of 20
    // on a cost of 80 is 25%. Multiplying by 100 before the division keeps rounding in the
    // quotient from growing a hundredfold.
    Currency marginPercent() const { return ratio(margin * int64_t(100), soldCost); }
};

TPrintedNumber qty(Currency c) {
    return MoneyText(c.toString(), {}, 3);
}
TPrintedNumber amt(Currency c) {
    return MoneyText(c.toString());
}

class TAnalizaDostaw : public TStatement {
public:
    explicit TAnalizaDostaw(TMyReport& r) : TStatement(r) {
        prepare();
        if (!Failed())
            lay();
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_l}; }

private:
    void prepare() {
        int mag = G().CurrentMag;
        QString wk, supplier, od, do_, as, indeks;
        // This statement reads its parameters without a message: a failed read runs it for the current warehouse.
        readParams(
            [&](TStatementParams& p) {
                mag = p.integer(QStringLiteral("NrMag"), G().CurrentMag);
                wk = p.text(QStringLiteral("SprzInd_WK"));
                supplier = p.text(QStringLiteral("SprzAsort_IDDostawcy"));
                od = p.textOr(QStringLiteral("DataOd1"), QString());
                do_ = p.textOr(QStringLiteral("DataDo1"), QString());
                as = p.text(QStringLiteral("StanWart_Asort"));
                indeks = p.text(QStringLiteral("SprzInd_Indeks"));
                // 0 gives the short form with deliveries only; any other number adds the invoice
                // lines.
                m_detailed = p.integer(QStringLiteral("ProdMozl_Uklad"), 1) != 0;
            },
            QString(), true);
        m_title = QStringLiteral("Analiza dostaw");
        // The dates are compared as typed text, before they are parsed: equal texts give the
        // single day "z dnia", two different ones the period, one alone an open start or end. With
        // both empty the title stays bare.
        if (!od.isEmpty() && od == do_)
            m_title += QStringLiteral("  z dnia: ") + od;
        else if (!od.isEmpty() && !do_.isEmpty())
            m_title += QStringLiteral("  z okresu: ") + od + QStringLiteral("  -  ") + do_;
        else if (!od.isEmpty())
            m_title += QStringLiteral("  od dnia: ") + od;
        else if (!do_.isEmpty())
            m_title += QStringLiteral("  do dnia: ") + do_;
        auto day = [this](const QString& t) {
            // An empty date goes to the routine as a null of type QDate, not as an invalid date.
            if (t.isEmpty())
                return QVariant(QMetaType(QMetaType::QDate));
            const QDate d = DateFromText(t);
            if (!d.isValid())
                refuse(QStringLiteral("\r\nNieprawidłowa data: ") + t);
            return QVariant(d);
        };
        const QVariant dOd = day(od), dDo = day(do_);
        QVariant nrWk, dostawca, asort;
        QString error;
        // Parsing stops at the first bad number, so error holds the message for that one field and
        // the database is not asked. A variant left null means below that there is no such filter.
        if (!ParseOptionalWhole(wk, QStringLiteral("Wyróżnik kartoteki"), nrWk, &error) ||
            !ParseOptionalWhole(supplier, QStringLiteral("Numer dostawcy"), dostawca, &error) ||
            !ParseOptionalWhole(as, QStringLiteral("Numer asortymentu"), asort, &error))
            return refuse(QStringLiteral("\r\n") + error);
        run([&] {
            if (const auto w = Warehouse(conn(), mag)) {
                m_firm = w->nazwaFirmy;
                m_warehouse = WarehouseLine(w->nrMag, w->nazwa);
            }
            if (nrWk.isNull())
                m_cardFile = QStringLiteral("Wszystkie kartoteki");
            else if (const auto n = CardFileName(conn(), nrWk.toInt()))
                m_cardFile = QLatin1Char('(') + wk + QLatin1Char(')') + *n;
            if (!asort.isNull()) {
                // With a name found, number 7 prints as "(7)Name", otherwise as the bare 7, so
                // that the filter still shows on paper.
                const auto n = AssortmentPathName(conn(), asort.toInt());
                m_memo << (n ? QStringLiteral("Asortyment: (") + as + QLatin1Char(')') + *n
                             : QStringLiteral("Asortyment: ") + as);
            }
            if (!dostawca.isNull())
                m_memo << QStringLiteral("Dostawca: ") + supplier;
            if (!indeks.isEmpty())
                m_memo << QStringLiteral("Indeks: ") + indeks;
            // Arguments go by position, so their order must match the routine's. Numbers and dates
            // not given go as null. lay hands m_rows to the master level, so the rows have to be
            // here first.
            m_rows = RunRoutine(conn(), QStringLiteral("rp_AnalizaDostaw"),
                                {m_detailed ? 1 : 0, mag, nrWk, dostawca, dOd, dDo, asort, indeks, QString()});
        });
    }

    void lay() {
        const double w = Mm(277);
        m_l.page(QPageSize::A4, true).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        m_l.printIfEmpty(true);
        pageHeader(m_l, w, m_title);
        m_l.PageHeader().add(Label(m_cardFile).named(QStringLiteral("LNazwaWK")).at(w * 0.6, 13, w * 0.4, 12).right());
        pageFooter(m_l, w);
        memoBand(m_l, w);
        // Cells below are tied to these columns by number, from 0 for "Lp" to 14 for "Stan
        // magazynu". Inserting or moving a column means renumbering invoiceTitles, the invoice
        // cells, the totals and the k.left(6) where the totals begin.
        TColumns k;
        // Wide enough for an 18-character item code, the invoice dates under "Jm" and "Data dostawy", and values of
        // nine digits (quantities of seven) at no less than 6 points; a long name wraps within its column, a title
        // over two lines.
        k.col(QStringLiteral("Lp"), 20, Qt::AlignRight, 4)
            .col(QStringLiteral("WK"), 18, Qt::AlignLeft, 4)
            .col(QStringLiteral("Indeks"), CodeWidthAt(7), Qt::AlignLeft, 4)
            .col(QStringLiteral("Nazwa"), 122, Qt::AlignLeft, 4)
            .col(QStringLiteral("Jm"), 66, Qt::AlignLeft, 4)
            .col(QStringLiteral("Data dostawy"), 66, Qt::AlignLeft, 4)
            .col(QStringLiteral("Cena zakupu"), 56, Qt::AlignRight, 4)
            .col(QStringLiteral("Ilość dostawy"), 66, Qt::AlignRight, 4)
            .col(QStringLiteral("Wartość dostawy"), 72, Qt::AlignRight, 4)
            .col(QStringLiteral("Ilość sprzedana"), 66, Qt::AlignRight, 4)
            .col(QStringLiteral("Wartość sprzedaży"), 72, Qt::AlignRight, 4)
            .col(QStringLiteral("Cena sprzedaży"), 60, Qt::AlignRight, 4)
            .col(QStringLiteral("Wartość marży"), 72, Qt::AlignRight, 4)
            .col(QStringLiteral("% marży"), 56, Qt::AlignRight, 4)
            .col(QStringLiteral("Stan magazynu"), 60, Qt::AlignRight, 4);
        // The invoice columns under the delivery's: number, type, dates and client under the item columns; a title
        // wider than its column wraps there, as the delivery's do.
        const std::vector<std::pair<int, QString>> invoiceTitles{
            {2, QStringLiteral("Nr faktury")},         {3, QStringLiteral("Typ")},
            {4, QStringLiteral("Data wystawienia")},   {5, QStringLiteral("Data sprzedaży")},
            {6, QStringLiteral("Odbiorca")},           {9, QStringLiteral("Ilość sprzedana")},
            {10, QStringLiteral("Wartość sprzedaży")}, {11, QStringLiteral("Cena sprzedaży")},
            {12, QStringLiteral("Wartość marży")},     {13, QStringLiteral("% marży")}};
        TReportBand& ch = m_l.ColumnHeader();
        // The second title line takes 26 to 37 and pushes the rule from 27 to 39, hence the 12
        // extra units.
        ch.height(m_detailed ? 40 : 28).font(Bold, 6);
        for (int i = 0; i < k.count(); ++i)
            ch.add(Label(k.titles()[size_t(i)].text).at(k.left(i), 2, k.width(i), 22).center().stretch());
        if (m_detailed)
            for (const auto& [col, t] : invoiceTitles)
                ch.add(Label(t).at(k.left(col), 26, k.width(col), 11).center().font(Italic, 6).stretch());
        ch.add(HLine().at(0, m_detailed ? 39 : 27, w, 0.5).pen(0.5));

        auto zero = QStringLiteral("_");
        // Both helpers keep the bare pointer to the field name, so they are meant for literals. q3
        // prints three decimals for quantities, m2 the default of MoneyText for money, and a zero
        // shows as "_".
        auto q3 = [zero](const char* f) {
            return Expr([f, zero](const TReportContext& c) { return MoneyText(c.field(QLatin1String(f)), zero, 3); });
        };
        auto m2 = [zero](const char* f) {
            return Expr([f, zero](const TReportContext& c) { return MoneyText(c.field(QLatin1String(f)), zero); });
        };
        TDataLevel& m = m_l.Master(QStringLiteral("SP_Zest"), m_rows);
        // Declared before the delivery group, which makes the supplier the outer of the two.
        // Nothing here sorts: the grouping rests on the order in which the routine returns the
        // rows.
        TGroup& sg = m.Group(QStringLiteral("QRGroupDostawca"),
                             [](const TReportContext& c) { return QVariant(c.text(QStringLiteral("IDDostawcy"))); });
        TReportBand& sgh = sg.Header();
        sgh.height(15).font(Bold, 8).add(Expr([](const TReportContext& c) {
                                             return c.text(QStringLiteral("IDDostawcy")) + QStringLiteral(" - ") +
                                                    c.text(QStringLiteral("Nazwa_Firmy")) + QStringLiteral(", ") +
                                                    c.text(QStringLiteral("KodMiasto")) + QStringLiteral(", ") +
                                                    c.text(QStringLiteral("Ulica")) + QStringLiteral(" (NIP: ") +
                                                    c.text(QStringLiteral("NIP")) + QLatin1Char(')');
                                         }).at(0, 2, w, 12));
        TReportBand& sgf = sg.Footer();
        TGroup& dg = m.Group(QStringLiteral("QRGroupDostawa"),
                             [](const TReportContext& c) { return QVariant(c.text(QStringLiteral("UID_Dostawy"))); });
        TReportBand& dgh = dg.Header();
        // Numbers deliveries, not rows, and runs on through the statement without restarting at a
        // supplier.
        auto lp = std::make_shared<int>(0);
        dgh.height(13).font(Regular, 7);
        dgh.row(
            k,
            {Expr([lp](const TReportContext&) { return QString::number(*lp); }), Field(QStringLiteral("WK")),
             Field(QStringLiteral("Indeks")), Field(QStringLiteral("Nazwa")).stretch(), Field(QStringLiteral("Jm")),
             Expr([](const TReportContext& c) { return DateText(c.field(QStringLiteral("DataDostawy")).toDate()); }),
             m2("CenaZakupu"), q3("IloscZakupu"), m2("WartoscZakupu"), q3("IloscSprzedazy"), m2("WartoscSprzedazy"),
             m2("SrCenaSprzedazy"), m2("Marza"), m2("MarzaP"), q3("Stan")},
            0, 12);
        TReportBand& dgf = dg.Footer();
        dgf.height(m_detailed ? 4 : 0);
        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        d.height(m_detailed ? 12 : 0).font(Italic, 7);
        if (m_detailed) {
            std::vector<std::pair<int, TReportControl>> cells{
                {2, Field(QStringLiteral("NrFaktury"))},
                {3, Field(QStringLiteral("Typ"))},
                {4, Expr([](const TReportContext& c) {
                     return DateText(c.field(QStringLiteral("DataWystawienia")).toDate());
                 })},
                {5, Expr([](const TReportContext& c) {
                     return DateText(c.field(QStringLiteral("DataSprzedazy")).toDate());
                 })},
                {6, Field(QStringLiteral("IDOdbiorcy"))},
                {9, q3("ILoscSprz")},
                {10, m2("WartoscSprz")},
                {11, m2("CenaSprz")},
                {12, m2("MarzaSprz")},
                {13, m2("MarzaPSprz")}};
            for (auto& [col, ctl] : cells) {
                ctl.at(k.left(col), 0, k.width(col), 11);
                if (col >= 6)
                    ctl.right();
                d.add(ctl);
            }
            // A delivery never sold has no invoice line.
            d.beforePrint([](TBandEvent& e) { e.print = !e.ctx.field(QStringLiteral("DataWystawienia")).isNull(); });
        } else {
            // The short form still goes through the invoice rows, since the groups are formed from
            // them, but prints none.
            d.beforePrint([](TBandEvent& e) { e.print = false; });
        }

        // Each delivery counts once, from its first row, however many invoices it went to.
        auto supplier = std::make_shared<TDeliveryTotals>();
        auto all = std::make_shared<TDeliveryTotals>();
        // Cleared once the supplier's header has printed, ahead of its first delivery header.
        // Clearing later would drop that delivery from the sums.
        sgh.afterPrint([supplier](TBandEvent&) { *supplier = TDeliveryTotals(); });
        // Counted before printing: the header's first cell reads the counter, so the first
        // delivery shows 1.
        dgh.beforePrint([lp](TBandEvent&) { ++*lp; });
        dgh.afterPrint([supplier](TBandEvent& e) {
            const Currency sold = amountOf(e.ctx, "IloscSprzedazy");
            supplier->delivered += amountOf(e.ctx, "IloscZakupu");
            supplier->deliveredValue += amountOf(e.ctx, "WartoscZakupu");
            supplier->sold += sold;
            supplier->salesValue += amountOf(e.ctx, "WartoscSprzedazy");
            supplier->margin += amountOf(e.ctx, "Marza");
            // Cost of the sold part only: 4 sold at a purchase price of 12.50 add 50, however many
            // were delivered.
            supplier->soldCost += sold * amountOf(e.ctx, "CenaZakupu");
        });
        // k is used while laying only, so a reference is enough; the caption and the totals are
        // copied into the cells, which evaluate them at print time. The caption is a function
        // because the supplier's number changes from footer to footer.
        auto totalsLine = [&k](TReportBand& b, std::function<QVariant()> caption, std::shared_ptr<TDeliveryTotals> t) {
            b.add(Expr([caption](const TReportContext&) { return caption(); })
                      .named(QStringLiteral("l0"))
                      .at(0, 2, k.left(6), 12));
            const std::vector<std::pair<int, std::function<QVariant()>>> cells{
                {6, [t] { return amt(t->avgPurchase()); }},  {7, [t] { return qty(t->delivered); }},
                {8, [t] { return amt(t->deliveredValue); }}, {9, [t] { return qty(t->sold); }},
                {10, [t] { return amt(t->salesValue); }},    {11, [t] { return amt(t->avgSale()); }},
                {12, [t] { return amt(t->margin); }},        {13, [t] { return amt(t->marginPercent()); }}};
            for (const auto& [col, text] : cells)
                b.add(Expr([text](const TReportContext&) { return text(); })
                          .at(k.left(col), 2, k.width(col), 12)
                          .right());
        };
        // Taken from the header so that the footer's caption does not depend on which row is
        // current when the footer prints.
        auto supplierId = std::make_shared<QString>();
        sgh.afterPrint([supplierId](TBandEvent& e) { *supplierId = e.ctx.text(QStringLiteral("IDDostawcy")); });
        sgf.height(18).font(Bold, 7);
        sgf.add(HLine().at(k.left(6), 0, w - k.left(6), 0.5).pen(0.5));
        totalsLine(
            sgf, [supplierId] { return QStringLiteral("Razem dostawca: ") + *supplierId; }, supplier);
        // Must follow the supplier's last delivery header and precede the next supplier's reset;
        // the footer lies between the two.
        sgf.afterPrint([supplier, all](TBandEvent&) { all->add(*supplier); });
        TReportBand& s = m_l.Summary();
        s.height(18).font(Bold, 7);
        s.add(HLine().at(0, 0, w, 0.5).pen(0.5));
        totalsLine(
            s, [] { return QStringLiteral("OGÓŁEM"); }, all);
        // No header clears the statement's totals, so without this a further pass over the same
        // layout would start from the old sums.
        s.afterPrint([all](TBandEvent&) { *all = TDeliveryTotals(); });
    }

    TReportLayout m_l;
    TReportTable m_rows;
    QString m_title, m_cardFile;
    bool m_detailed = true;
};

} // namespace

void RegisterDeliveryAnalysis() {
    // The factory makes a fresh form for each call, and building it already runs the query, so
    // creating one is not cheap.
    RegisterReportForm(QStringLiteral("TR_AnalizaDostaw"),
                       [](TMyReport& r) { return std::make_unique<TAnalizaDostaw>(r); });
}

} // namespace kalvero::statements
