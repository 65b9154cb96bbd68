/*
 * Prints the chosen stock lines with their current quantity and ends with a count of them. The
 * window's parameters serve only the headings here: the routine is called without arguments, so
 * the choice of rows is made on the database side. The constructor gathers the captions and the
 * rows, and layout() joins them into a portrait page.
 */
#include "RU_WybraneStany.h"

#include "U_Globals.h"
#include "U_StatementBands.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"
#include "U_StockForm.h"
#include "U_WybraneStany.h"

namespace kalvero::statements {

using namespace report;

namespace {

// "Wybrane stany indeksów": the lines ticked in the selection window, under the window's filters.
class TR_WybraneStany : public TStockForm {
public:
    explicit TR_WybraneStany(TMyReport& r) : TStockForm(r) {
        const TMyVarItems& p = r.Params;
        // Trimming makes a parameter of blanks count as not given, so it adds no memo line below.
        auto text = [&p](const char* name) { return p.GetString(QString::fromLatin1(name), QString()).trimmed(); };
        m_period = QStringLiteral("na dzień: ") + DateText(Clock::today());
        run([&] {
            const QVariant nrMag = p.GetValue(QStringLiteral("WybraneStany_NrMag"));
            const QVariant wk = p.GetValue(QStringLiteral("WybraneStany_WK"));
            // A null warehouse is passed on as an empty text; converting it directly would give
            // "0", which is a number like any other.
            firmAndWarehouse(nrMag.isNull() ? QString() : QString::number(nrMag.toInt()));
            // Card file 5 is shown as "(5)" followed directly by its name.
            m_wk = wk.isNull() ? QStringLiteral("Wszystkie kartoteki")
                               : QStringLiteral("(%1)").arg(wk.toInt()) +
                                     p.GetString(QStringLiteral("WybraneStany_WKNazwa"), QString());
            if (!text("WybraneStany_AsortNazwa").isEmpty())
                m_memo << QStringLiteral("Asortyment: ") + text("WybraneStany_AsortNazwa");
            if (!text("WybraneStany_Nazwa").isEmpty())
                m_memo << QStringLiteral("Nazwa zawiera: ") + text("WybraneStany_Nazwa");
            m_rows = RunRoutine(conn(), QStringLiteral("rp_WybraneStany"), {});
        });
        if (!Failed())
            layout();
    }

private:
    void layout() {
        TReportLayout& l = m_l;
        const double w = startLayout(l, QStringLiteral("Wybrane stany indeksów"), false);
        // The card file goes above the filter lines that the constructor has already added. This
        // must happen before memoBand(), which takes the memo as it stands.
        m_memo.prepend(m_wk);
        memoBand(l, w);
        TColumns k;
        k.col(QStringLiteral("WK"), 30)
            .col(QStringLiteral("Indeks"), CodeWidth)
            .col(QStringLiteral("Nazwa"), 220)
            .col(QStringLiteral("Stan bieżący"), 90, Qt::AlignRight, 8);
        SimpleColumnHead(l, k, w);
        TReportBand& d = l.Master(QStringLiteral("qStany"), m_rows).Detail(QStringLiteral("Detal"));
        d.height(13).font(Regular, 8);
        // Four cells for four columns, matched by position.
        d.row(k,
              {Field(QStringLiteral("WK")), Field(QStringLiteral("Indeks")), Field(QStringLiteral("Nazwa")),
               Expr([](const TReportContext& c) { return MoneyText(c.field(QStringLiteral("Ilosc"))); })},
              0, 12);
        auto count = std::make_shared<int>(0);
        // Counts lines as they are printed, so the summary, coming after them, shows the full
        // number: three rows give "Razem pozycji: 3" and an empty result gives 0.
        d.afterPrint([count](TBandEvent&) { ++*count; });
        TReportBand& s = l.Summary();
        s.height(18).font(Bold, 8);
        s.add(HLine().at(0, 1, w, 0.5).pen(0.5));
        s.add(Expr([count](const TReportContext&) { return QStringLiteral("Razem pozycji: %1").arg(*count); })
                  .named(QStringLiteral("qrlLiczbaPozycji"))
                  .at(0, 3, 200, 12));
        // A second rendering counts afresh.
        s.afterPrint([count](TBandEvent&) { *count = 0; });
    }

    // Kept apart from m_memo until layout() so that it can be put first.
    QString m_wk;
    TReportTable m_rows;
};

} // namespace

// Makes the statement available under its form name; a new form is created for each request.
void RegisterSelectedStock() {
    RegisterReportForm(QStringLiteral("TR_WybraneStany"),
                       [](TMyReport& r) { return std::make_unique<TR_WybraneStany>(r); });
}

} // namespace kalvero::statements
