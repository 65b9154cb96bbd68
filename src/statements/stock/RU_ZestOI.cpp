/*
 * Prints a turnover journal for one item as a report form: the constructor reads the parameters,
 * resolves the names for the title and memo lines, runs the routine rp_ObrotIndeksu and, unless
 * that failed, builds the bands. The stock column is not read from the rows but accumulated while
 * the bands print, starting from the opening stock in the first row. The band callbacks therefore
 * share a running balance, a pair of totals and a flag for the opening line, and they depend on
 * the opening line printing before the details and the summary after them.
 */
#include "RU_ZestOI.h"

#include "U_Globals.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"
#include "U_StockForm.h"
#include "U_StockMechanisms.h"
#include "U_StockStatementsDb.h"

namespace kalvero::statements {

using namespace report;

namespace {

// A quantity with three decimals, or empty for 0 (the journal's receipt and issue cells).
TPrintedNumber journalQty(const Currency& q, bool blankZero) {
    // Only a zero is blanked, and only where the caller asks; the balance and the totals pass
    // false and print a zero.
    if (blankZero && q == Currency())
        return {};
    return MoneyText(q.toString(), QString(), 3);
}

// "Dziennik obrotów": the documents that moved one item, with the stock after each from the opening line on.
class TR_ZestOI : public TStockForm {
public:
    explicit TR_ZestOI(TMyReport& r) : TStockForm(r) {
        const QString current = QString::number(G().CurrentMag);
        readParams([&](TStatementParams& p) {
            m_od = p.date(QStringLiteral("DataOd"), FarDate);
            m_do = p.date(QStringLiteral("DataDo"), FarDate);
            m_nrMag = p.fallingBack() ? QStringLiteral("0") : p.textOr(QStringLiteral("NrMag"), current);
            m_wk = p.textOr(QStringLiteral("SprzInd_WK"), QStringLiteral("0"));
            m_indeks = p.fallingBack() ? QStringLiteral("1") : p.textOr(QStringLiteral("SprzInd_Indeks"), QString());
            m_kod = p.integer(QStringLiteral("KodDok"), 0);
        });
        m_period = PeriodCaption(m_od, m_do);
        run([&] {
            bool okMag = false, okWk = false;
            const int mag = m_nrMag.toInt(&okMag), wk = m_wk.toInt(&okWk);
            // Both numbers are checked before any name is looked up, so a text such as "12a" ends
            // in this message instead of reaching the routine.
            if (!okMag || !okWk)
                throw std::runtime_error(
                    QStringLiteral("Magazyn i kartoteka muszą być liczbami: %1, %2").arg(m_nrMag, m_wk).toStdString());
            firmAndWarehouse(m_nrMag);
            m_title = QStringLiteral("Dziennik obrotów indeksu: ") + m_indeks;
            if (const auto name = ItemName(conn(), wk, m_indeks))
                m_title += QStringLiteral(" - ") + *name;
            if (const auto card = CardFileName(conn(), wk))
                m_memo << QStringLiteral("(") + m_wk + QLatin1Char(')') + *card;
            else
                m_memo << QStringLiteral("Kartoteka: ") + m_wk;
            if (m_kod > 0)
                m_memo << QStringLiteral(" tylko kod dokumentów: ") + QString::number(m_kod);
            // The values are passed by position, so their order has to match the routine's
            // parameters; m_kod goes along even when it is 0 and no code was chosen.
            m_rows =
                RunRoutine(conn(), QStringLiteral("rp_ObrotIndeksu"), {m_od, m_do, mag, wk, m_indeks, m_kod, G().ZSLP});
        });
        if (!Failed())
            layout();
    }

private:
    void layout() {
        TReportLayout& l = m_l;
        const double w = startLayout(l, m_title, false);
        memoBand(l, w);
        TColumns k;
        k.col(QStringLiteral("Kod"), 50)
            .col(QStringLiteral("Numer"), 44, Qt::AlignRight, 6)
            .col(QStringLiteral("Data"), 56, Qt::AlignLeft, 8)
            .col(QStringLiteral("Kontrahent"), 150)
            .col(QStringLiteral("Jm"), 24)
            .col(QStringLiteral("Przychód"), 84, Qt::AlignRight)
            .col(QStringLiteral("Rozchód"), 84, Qt::AlignRight)
            .col(QStringLiteral("Stan"), 84, Qt::AlignRight);
        TReportBand& ch = l.ColumnHeader();
        ch.height(28).font(Bold, 8);
        ch.add(Label(QStringLiteral("D o k u m e n t")).at(0, 1, k.left(3), 12).center());
        ch.row(k, k.titles(), 14, 12);
        ch.add(HLine().at(0, 27, w, 0.5).pen(0.5));

        // The opening stock comes with the first row, which carries no document.
        const Currency opening =
            m_rows.rowCount() ? Currency::fromVariant(m_rows.value(0, QStringLiteral("StanP"))).value_or(Currency())
                              : Currency();
        // Held by shared pointers because the callbacks run when the report is rendered, after
        // layout() has returned and its locals are gone.
        auto running = std::make_shared<Currency>(opening);
        auto totals = std::make_shared<std::pair<Currency, Currency>>();
        TReportBand& first = ch.child(QStringLiteral("ChildBand1"));
        first.height(14).font(Italic, 8);
        first.add(Label(QStringLiteral("stan początkowy ")).at(k.left(3), 1, 150, 12));
        first.add(
            Label(journalQty(opening, false)).named(QStringLiteral("L_pocz")).at(k.left(7), 1, k.width(7), 12).right());
        // The opening line hangs under the column header, so it can come up again with that
        // header; the flag lets it print once per rendering.
        auto pending = std::make_shared<bool>(true);
        // Printing the opening line also restores the balance and clears the totals, so values
        // left from an earlier rendering do not add up.
        first.beforePrint([pending, running, totals, opening](TBandEvent& e) {
            e.print = *pending;
            if (*pending) {
                *pending = false;
                *running = opening;
                *totals = {};
            }
        });

        TReportBand& d = l.Master(QStringLiteral("SP_ObrotIndeksu"), m_rows).Detail();
        d.height(13).font(Regular, 8);
        auto cell = [](const char* col) {
            return [col](const TReportContext& c) {
                return Currency::fromVariant(c.field(QLatin1String(col))).value_or(Currency());
            };
        };
        const auto prz = cell("Przychod"), roz = cell("Rozchod");
        // Runs before the cells of the line are evaluated, so the stock cell shows the balance
        // after the document. From an opening stock of 10, a receipt of 5 gives 15 and an issue of
        // 2 then gives 13, with totals of 5 and 2.
        d.beforePrint([running, totals, prz, roz](TBandEvent& e) {
            // The opening row is no document line.
            if (e.ctx.field(QStringLiteral("Nr_dokum")).isNull()) {
                e.print = false;
                return;
            }
            *running += prz(e.ctx) - roz(e.ctx);
            totals->first += prz(e.ctx);
            totals->second += roz(e.ctx);
        });
        d.row(k,
              {Field(QStringLiteral("SymbolKod")), Field(QStringLiteral("Nr_dokum")), Expr([](const TReportContext& c) {
                   return DateText(c.field(QStringLiteral("Data_wystawienia")).toDate());
               }),
               Field(QStringLiteral("Adres")), Field(QStringLiteral("Jm")),
               Expr([prz](const TReportContext& c) { return journalQty(prz(c), true); }),
               Expr([roz](const TReportContext& c) { return journalQty(roz(c), true); }),
               Expr([running, prz, roz](const TReportContext& c) {
                   // A document that neither received nor issued anything gets a blank instead of
                   // the unchanged balance.
                   return prz(c) == Currency() && roz(c) == Currency() ? TPrintedNumber{QStringLiteral(" "), QString()}
                                                                       : journalQty(*running, false);
               })},
              0, 12);
        TReportBand& s = l.Summary();
        s.height(18).font(Bold, 8);
        s.add(HLine().at(0, 1, w, 0.5).pen(0.5));
        s.add(Label(QStringLiteral("Razem")).at(0, 3, 100, 12));
        s.add(Expr([totals](const TReportContext&) { return journalQty(totals->first, false); })
                  .at(k.left(5), 3, k.width(5), 12)
                  .right());
        s.add(Expr([totals](const TReportContext&) { return journalQty(totals->second, false); })
                  .at(k.left(6), 3, k.width(6), 12)
                  .right());
        // The closing stock is whatever the last detail line left in the balance: 13 in the case
        // above, which is 10 + 5 - 2. With no rows the balance stays 0.
        s.add(Expr([running](const TReportContext&) { return journalQty(*running, false); })
                  .named(QStringLiteral("L_kon"))
                  .at(k.left(7), 3, k.width(7), 12)
                  .right());
        // A second rendering (print after preview) starts from the opening line again.
        s.afterPrint([pending](TBandEvent&) { *pending = true; });
    }

    QDate m_od, m_do;
    QString m_nrMag, m_wk, m_indeks, m_title;
    int m_kod = 0;
    TReportTable m_rows;
};

} // namespace

// Only stores a factory; reading the parameters, querying and building the layout all happen in
// the constructor when the factory is called.
void RegisterItemJournal() {
    RegisterReportForm(QStringLiteral("TR_ZestOI"), [](TMyReport& r) { return std::make_unique<TR_ZestOI>(r); });
}

} // namespace kalvero::statements
