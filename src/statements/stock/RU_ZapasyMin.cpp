/*
 * Prints items with their open customer orders, stock and minimum stock, one numbered line per
 * row. The constructor turns the parameters into a restriction line for the heading and into
 * arguments for the routine, which does the selecting. layout() runs only when that has succeeded,
 * and puts three order columns under a common heading. The line counter is shared by callbacks and
 * cleared after the summary band.
 */
#include "RU_ZapasyMin.h"

#include "U_Globals.h"
#include "U_StatementBands.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"
#include "U_StockForm.h"
#include "U_StockMechanisms.h"

namespace kalvero::statements {

using namespace report;

namespace {

// The order matches columns 5 to 10 of the layout: the first three are the order figures under the
// common heading, then come stock, reserve and minimum.
const char* const Figures[] = {"IloscO", "IloscR", "IloscZ", "Stan", "Zapas", "Zapas_Min"};

// "Zapasy minimalne": every item with a minimum stock, its stock on the day and the open customer orders, optionally
// only those below the minimum. Items are numbered as in the other stock statements.
class TR_ZapasyMin : public TStockForm {
public:
    // The date, the warehouse and the other filters are read first; conversion to numbers waits
    // until run(), so that a text which is no number is handled there.
    explicit TR_ZapasyMin(TMyReport& r) : TStockForm(r) {
        QDate date;
        QString nrMag, wk, as;
        int tylko = 0;
        readParams([&](TStatementParams& p) {
            date = p.date(QStringLiteral("StanWart_Data"), Clock::today());
            nrMag = p.textOr(QStringLiteral("NrMag"), QString());
            wk = p.textOr(QStringLiteral("SprzInd_WK"), QString());
            tylko = p.integer(QStringLiteral("TylkoPonZap"), 0);
            as = p.text(QStringLiteral("StanWart_Asort"));
        });
        m_period = QStringLiteral("na dzień: ") + DateText(date);
        run([&] {
            firmAndWarehouse(nrMag);
            const QVariant asId = FilterNumber(as, QStringLiteral("Asortyment"));
            // The one restriction line: below the minimum only, and the assortment.
            QString ogr =
                tylko == 1 ? QStringLiteral(" - tylko pozycje z zapasem mniejszym od zapasu minimalnego") : QString();
            // Adds the assortment to the same line. With the minimum filter on, "  , " joins the
            // two parts; without it " - " opens the line. So assortment 12 alone gives " -
            // asortyment: (12)" and its name, or " - asortyment: 12" when no name is found.
            if (!asId.isNull()) {
                ogr = tylko == 1 ? ogr + QStringLiteral("  , ") : QStringLiteral(" - ");
                const auto name = AssortmentPathName(conn(), asId.toInt());
                ogr += name ? QStringLiteral("asortyment: (") + as + QLatin1Char(')') + *name
                            : QStringLiteral("asortyment: ") + as;
            }
            // Without either restriction the text is empty, and no blank memo line is added.
            if (!ogr.isEmpty())
                m_memo << ogr;
            // The arguments are positional, with the assortment last, after the flag. The
            // warehouse and card file are converted here, before the routine is entered.
            m_rows = RunRoutine(conn(), QStringLiteral("rp_ZapasyMin1"),
                                {date, FilterNumber(nrMag, QStringLiteral("Magazyn")),
                                 FilterNumber(wk, QStringLiteral("Kartoteka")), tylko, asId});
        });
        if (!Failed())
            layout();
    }

private:
    void layout() {
        TReportLayout& l = m_l;
        const double w = startLayout(l, QStringLiteral("Stan zapasów minimalnych"), true);
        memoBand(l, w);
        TColumns k;
        k.col(QStringLiteral("Lp"), 24, Qt::AlignRight, 6)
            .col(QStringLiteral("WK"), 22)
            .col(QStringLiteral("Indeks"), CodeWidth)
            .col(QStringLiteral("Nazwa"), 190)
            .col(QStringLiteral("Jm"), 24)
            .col(QStringLiteral("/oczekujące"), 70, Qt::AlignRight, 8)
            .col(QStringLiteral("/w trakcie realizacji"), 100, Qt::AlignRight, 8)
            .col(QStringLiteral("/Razem"), 64, Qt::AlignRight, 8)
            .col(QStringLiteral("Stan/magazynu"), 64, Qt::AlignRight)
            .col(QStringLiteral("Zapas"), 64, Qt::AlignRight)
            .col(QStringLiteral("Zapas min."), 64, Qt::AlignRight);
        // The titles of columns 5 to 7 have nothing before their slash, which leaves the upper
        // line free for this heading. Its width runs from the left edge of column 5 to the right
        // edge of column 7.
        twoLineHead(l, k, w).add(Label(QStringLiteral("Z a m ó w i e n i a"))
                                     .at(k.left(5), 2, k.left(7) + k.width(7) - k.left(5), 11)
                                     .center());

        TDataLevel& m = l.Master(QStringLiteral("SP_Zest"), m_rows);
        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        d.height(13).font(Regular, 8);
        auto lp = std::make_shared<int>(0);
        // Raised before printing, so the first line already shows 1.
        d.beforePrint([lp](TBandEvent&) { ++*lp; });
        // Without this reset a second rendering would number on from the last line of the first.
        l.Summary().afterPrint([lp](TBandEvent&) { *lp = 0; });
        // Five fixed cells for columns 0 to 4; the loop below appends the six figures, which makes
        // eleven cells for eleven columns.
        std::vector<TReportControl> cells{
            Expr([lp](const TReportContext&) { return QStringLiteral("%1").arg(*lp, 4); }).named(QStringLiteral("LLp")),
            Field(QStringLiteral("WK")), Field(QStringLiteral("Indeks")), Field(QStringLiteral("Nazwa")),
            Field(QStringLiteral("Jm"))};
        for (const char* f : Figures) {
            const QString field = QLatin1String(f);
            cells.push_back(Expr([field](const TReportContext& c) { return MoneyText(c.field(field), QString(), 3); }));
        }
        d.row(k, std::move(cells), 0, 12);
        // The summary has nothing to print and takes no room; it is there for the reset attached
        // to it above.
        l.Summary().height(0);
    }

    TReportTable m_rows;
};

} // namespace

void RegisterMinimumStock() {
    RegisterReportForm(QStringLiteral("TR_ZapasyMin"), [](TMyReport& r) { return std::make_unique<TR_ZapasyMin>(r); });
}

} // namespace kalvero::statements
