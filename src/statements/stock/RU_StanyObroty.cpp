/*
 * Builds a landscape stock statement with one line per delivery, optionally followed by the
 * documents that moved it, with subtotals by item and assortment and a grand total. The
 * constructor reads the parameters, fetches the rows through one database routine inside run(),
 * and calls layout() only if nothing failed. The Figures table drives headings, cells and sums
 * alike, so one index serves them all. The running number and the sums sit in shared pointers held
 * by the band callbacks, since those are still needed after layout() has returned.
 */
#include "RU_StanyObroty.h"
#include "U_Globals.h"

#include "U_StatementBands.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"
#include "U_StockForm.h"
#include "U_StockMechanisms.h"

namespace kalvero::statements {

using namespace report;

namespace {

// The delivery figures and how they print: a zero of a month or cumulated figure as a hyphen.
struct TFigure {
    const char* field;
    const char* title;
    QString zero;
    int decimals;
    double width; // room for the title whole and amounts to a hundred million
};

// The order here is the order in print: figure i stands in column 5 + i, after Lp, WK, Indeks,
// Nazwa and Jm, and is sum i of the totals. Moving an entry also means changing PriceFigure and
// the fixed columns 6, 8 and 10 used by the document lines.
const TFigure Figures[] = {{"IloscPocz", "Stan (ilość)/pocz. m-ca", QString(), 3, 80},
                           {"PrzMies", "Przychody (ilość)/miesiąc", QStringLiteral("-    "), 3, 90},
                           {"PrzNar", "/narastająco", QStringLiteral("-    "), 3, 80},
                           {"RozMies", "Rozchody (ilość)/miesiąc", QStringLiteral("-    "), 3, 90},
                           {"RozNar", "/narastająco", QStringLiteral("-    "), 3, 80},
                           {"CenaZak", "Cena/ewidencyjna", QString(), 2, 68},
                           {"IloscKoniec", "Stan końcowy/ilość", QString(), 3, 80},
                           {"WartZakK", "/wartość", QString(), 2, 80}};
// Index of CenaZak in Figures. The totals skip it, because unit prices added together mean
// nothing.
constexpr int PriceFigure = 5;

// "Stany i obroty magazynu": each delivery of an item with its month and cumulated turnover, optionally the
// documents that moved it, item and assortment subtotals.
class TR_StanyObroty : public TStockForm {
public:
    explicit TR_StanyObroty(TMyReport& r) : TStockForm(r) {
        QString nrMag, wk, as;
        readParams([&](TStatementParams& p) {
            m_date = p.date(QStringLiteral("StanWart_Data"), Clock::today());
            // In the fallback reading the warehouse and the card file become "0" and the group
            // mask 0, while the other parameters are read the same way in both cases.
            nrMag = p.fallingBack() ? QStringLiteral("0") : p.text(QStringLiteral("NrMag"));
            wk = p.fallingBack() ? QStringLiteral("0") : p.text(QStringLiteral("SprzInd_WK"));
            as = p.text(QStringLiteral("StanWart_Asort"));
            m_grupownie = p.integer(QStringLiteral("StanWartIGrupownie"), 1);
            m_grupy = p.fallingBack() ? 0 : StockGroupMask(p.textOr(QStringLiteral("Grupy_tblKartOp"), QString()));
            m_zerowe = p.integer(QStringLiteral("Cennik_Pokaz"), 1);
            // Any value but 1 becomes 0, so the routine and the test in layout() see the same two
            // states.
            m_dok = p.integer(QStringLiteral("PokazacDokument"), 0) == 1 ? 1 : 0;
        });
        m_period = QStringLiteral("na dzień: ") + DateText(m_date);
        run([&] {
            firmAndWarehouse(nrMag);
            const QVariant asId = FilterNumber(as, QStringLiteral("Asortyment"));
            // A null id means that no assortment was given: no memo line is added, and the same
            // null goes on to the routine.
            if (!asId.isNull()) {
                // With a name found for 12 the line reads "Asortyment: (12)" and then the name;
                // without one it is just "Asortyment: 12".
                const auto name = AssortmentPathName(conn(), asId.toInt());
                m_memo << (name ? QStringLiteral("Asortyment: (") + as + QLatin1Char(')') + *name
                                : QStringLiteral("Asortyment: ") + as);
            }
            m_memo << StockGroupLines(ItemGroups(conn()), m_grupy, 150);
            // The arguments are positional and must keep this order. An empty warehouse goes as an
            // integer null and a zero group mask as a 64-bit null, not as the number 0.
            m_rows = RunRoutine(
                conn(), QStringLiteral("rp_ObrotyMag_i"),
                {m_date,
                 nrMag.isEmpty() ? QVariant(QMetaType(QMetaType::Int)) : FilterNumber(nrMag, QStringLiteral("NrMag")),
                 FilterNumber(wk, QStringLiteral("Kartoteka")), asId, m_grupownie,
                 m_grupy != 0 ? QVariant(m_grupy) : QVariant(QMetaType(QMetaType::LongLong)), m_zerowe, m_dok});
        });
        if (!Failed())
            layout();
    }

private:
    // Nests three groups, assortment, item and delivery, over the fetched rows. Nothing here
    // sorts, so the grouping relies on the order in which the routine returns them.
    void layout() {
        TReportLayout& l = m_l;
        const double w = startLayout(l, QStringLiteral("Stany i obroty magazynowe"), true);
        memoBand(l, w);
        TColumns k;
        const bool docs = m_dok == 1;
        k.col(QStringLiteral("Lp"), 24, Qt::AlignRight, 8)
            .col(QStringLiteral("WK"), 20)
            .col(QStringLiteral("Indeks"), CodeWidth)
            .col(QStringLiteral("Nazwa"), 142)
            .col(QStringLiteral("Jm"), 28);
        for (const TFigure& f : Figures)
            k.col(QString::fromUtf8(f.title), f.width, Qt::AlignRight, 2);
        // A document line leaves the name, unit and opening stock columns empty: its fields take that room in
        // columns of their own after the document's kind, each under its heading on a third line of the head.
        TColumns dk(k.left(3) + 6);
        // This column holds PR and has no heading, which is why the loop over the headings below
        // starts at 1.
        dk.col(QString(), 20, Qt::AlignLeft, 4)
            .col(QStringLiteral("Kod dok."), 48, Qt::AlignLeft, 4)
            .col(QStringLiteral("Nr mag."), 44, Qt::AlignLeft, 4)
            .col(QStringLiteral("Data dok."), 56, Qt::AlignLeft, 6);
        // The document number takes the room that is left: it begins 6 after the end of the date
        // column and stops 4 short of column 6, the first receipts column.
        dk.col(QStringLiteral("Nr dokumentu"), k.left(6) - 4 - (dk.left(3) + dk.width(3) + 6));
        // The additional 12 of height makes room for the document headings, which are placed at
        // 26.
        TReportBand& ch = twoLineHead(l, k, w, docs ? 12 : 0);
        if (docs)
            for (int i = 1; i < dk.count(); ++i)
                ch.add(Label(dk.titles()[size_t(i)].text).at(dk.left(i), 26, dk.width(i), 11));

        // One getter per figure, the price included: it is summed but not printed, which keeps the
        // sum index equal to the Figures index.
        std::vector<TValueFn> values;
        for (const TFigure& f : Figures) {
            const QString field = QString::fromLatin1(f.field);
            values.push_back([field](const TReportContext& c) { return c.field(field); });
        }
        TDataLevel& m = l.Master(QStringLiteral("SP_StanWartI"), m_rows);
        // Any value but 1 turns on the assortment header and subtotal. Otherwise both bands get
        // height 0 and are disabled, while the group itself stays.
        const bool grouped = m_grupownie != 1;
        TGroup& gs = m.Group(QStringLiteral("P_Symbol"),
                             [](const TReportContext& c) { return c.field(QStringLiteral("NazwaAS")); });
        TReportBand& gsh = gs.Header(QStringLiteral("P_Symbol"));
        gsh.height(grouped ? 14 : 0).font(Bold, 8);
        gsh.enabled = grouped;
        if (grouped)
            gsh.add(Field(QStringLiteral("NazwaAS")).at(0, 1, w, 12));
        TReportBand& gsf = gs.Footer(QStringLiteral("K_Symbol"));
        gsf.height(grouped ? 17 : 0).font(Bold, 8);
        gsf.enabled = grouped;
        // The separator keeps the two parts of the key apart: without it "1" with "23" and "12"
        // with "3" would both give "123" and merge into one item.
        TGroup& gi = m.Group(QStringLiteral("P_ind"), [](const TReportContext& c) {
            return QVariant(c.text(QStringLiteral("WK")) + QLatin1Char('\x1f') + c.text(QStringLiteral("Indeks")));
        });
        TReportBand& gih = gi.Header(QStringLiteral("P_ind"));
        // Takes no room on paper; the band is there so that its beforePrint can number the item.
        gih.height(0);
        TReportBand& gif = gi.Footer(QStringLiteral("K_Ind"));
        gif.height(17).font(Bold, 8);
        TGroup& gd = m.Group(QStringLiteral("P_dost"),
                             [](const TReportContext& c) { return c.field(QStringLiteral("WybranaDostawaUID")); });
        // The delivery line is a group header, not a detail, because a delivery can have several
        // document rows. The sums hang on this band, so a delivery with three documents is counted
        // once.
        TReportBand& dost = gd.Header(QStringLiteral("P_dost"));
        dost.height(13).font(Regular, 8);
        auto lp = std::make_shared<std::pair<int, int>>(0, 0); // item number, deliveries of the item
        // For the third item the pair becomes (3, 0). Its first delivery prints 3, the afterPrint
        // below makes the pair (3, 1), and the second delivery leaves Lp blank. Counting before
        // printing would blank the number on the first line too.
        gih.beforePrint([lp](TBandEvent&) {
            ++lp->first;
            lp->second = 0;
        });
        dost.afterPrint([lp](TBandEvent&) { ++lp->second; });
        dost.add(Expr([lp](const TReportContext&) {
                     return lp->second == 0 ? QStringLiteral("%1").arg(lp->first, 4) : QString();
                 })
                     .named(QStringLiteral("LLp"))
                     .at(k.left(0), 0, k.width(0), 12)
                     .right());
        dost.add(Field(QStringLiteral("WK")).at(k.left(1), 0, k.width(1), 12));
        dost.add(Field(QStringLiteral("Indeks")).at(k.left(2), 0, k.width(2), 12));
        dost.add(Field(QStringLiteral("Nazwa")).at(k.left(3), 0, k.width(3), 12).stretch());
        dost.add(Field(QStringLiteral("Jm")).at(k.left(4), 0, k.width(4), 12));
        for (size_t i = 0; i < std::size(Figures); ++i) {
            const TFigure f = Figures[i];
            const QString field = QString::fromLatin1(f.field);
            dost.add(Expr([f, field](const TReportContext& c) { return MoneyText(c.field(field), f.zero, f.decimals); })
                         .at(k.left(5 + int(i)), 0, k.width(5 + int(i)), 12)
                         .right());
        }
        // The document lines under the delivery; rows without a document print nothing.
        TReportBand& d = m.Detail(QStringLiteral("B_det"));
        d.font(Regular, 7).height(docs ? 10 : 0);
        d.enabled = docs;
        // A null KodDok converts to 0, so such a row is held back here.
        d.beforePrint([](TBandEvent& e) { e.print = e.ctx.field(QStringLiteral("KodDok")).toInt() > 0; });
        const QString docFields[] = {QStringLiteral("PR"), QStringLiteral("KodDok"), QStringLiteral("NrMag")};
        for (int i = 0; i < 3; ++i)
            d.add(Field(docFields[i]).at(dk.left(i), 0, dk.width(i), 10));
        d.add(Expr([](const TReportContext& c) {
                  return DateText(c.field(QStringLiteral("DataDok")).toDate());
              }).at(dk.left(3), 0, dk.width(3), 10));
        d.add(Field(QStringLiteral("NrDok")).at(dk.left(4), 0, dk.width(4), 10));
        // A document's receipt stands under the month's receipts (column 6), its issue under the
        // month's issues (column 8) and its price under column 10. The cumulated columns stay
        // empty.
        d.add(Expr([](const TReportContext& c) {
                  return MoneyText(c.field(QStringLiteral("IloscP")), QStringLiteral(" "), 3);
              })
                  .at(k.left(6), 0, k.width(6), 10)
                  .right());
        d.add(Expr([](const TReportContext& c) {
                  return MoneyText(c.field(QStringLiteral("IloscR")), QStringLiteral(" "), 3);
              })
                  .at(k.left(8), 0, k.width(8), 10)
                  .right());
        d.add(Expr([](const TReportContext& c) { return MoneyText(c.field(QStringLiteral("CenaZak"))); })
                  .at(k.left(10), 0, k.width(10), 10)
                  .right());

        // Shared by the item, assortment and grand totals. The sums pointer is captured by value,
        // so the expressions keep the sums alive.
        auto totals = [&](TReportBand& b, const TBandSumsPtr& s, TValueFn cap) {
            b.add(HLine().at(k.left(5), 1, w - k.left(5), 0.5).pen(0.5));
            b.add(Expr([cap](const TReportContext& c) { return cap(c); }).at(0, 3, k.left(5), 12));
            for (size_t i = 0; i < std::size(Figures); ++i) {
                if (int(i) == PriceFigure)
                    continue;
                const int dec = Figures[i].decimals;
                b.add(Expr([s, i, dec](const TReportContext&) { return MoneyText(s->value(i), QString(), dec); })
                          .at(k.left(5 + int(i)), 3, k.width(5 + int(i)), 12)
                          .right());
            }
        };
        auto itemSums = GroupSums(gi, {&dost}, values);
        totals(gif, itemSums, [](const TReportContext&) { return QString(); });
        // These sums are wired by hand: cleared when an assortment starts and increased after each
        // delivery line.
        auto assortSums = std::make_shared<TBandSums>(values);
        gs.onStart([assortSums](const TReportContext&) { assortSums->reset(); });
        dost.afterPrint([assortSums](TBandEvent& e) { assortSums->add(e.ctx); });
        totals(gsf, assortSums,
               [](const TReportContext& c) { return QStringLiteral("Razem: ") + c.text(QStringLiteral("NazwaAS")); });
        auto all = std::make_shared<TBandSums>(values);
        dost.afterPrint([all](TBandEvent& e) { all->add(e.ctx); });
        TReportBand& s = l.Summary();
        s.height(18).font(Bold, 8);
        totals(s, all, [](const TReportContext&) { return QStringLiteral("Razem"); });
        // The summary is the last reader of the number and the grand total, so they are cleared
        // after it. Without this a second rendering would continue the numbering and add to the
        // old total.
        s.afterPrint([lp, all](TBandEvent&) {
            *lp = {0, 0};
            all->reset();
        });
    }

    QDate m_date;
    // m_zerowe is just handed to the routine; the other two also shape the layout.
    int m_grupownie = 1, m_zerowe = 1, m_dok = 0;
    qint64 m_grupy = 0;
    TReportTable m_rows;
};

} // namespace

// Registers the client statement as well, so a caller needs no separate call for it.
void RegisterStockTurnover() {
    RegisterClientTurnover();
    RegisterReportForm(QStringLiteral("TR_StanyObroty"),
                       [](TMyReport& r) { return std::make_unique<TR_StanyObroty>(r); });
}

} // namespace kalvero::statements
