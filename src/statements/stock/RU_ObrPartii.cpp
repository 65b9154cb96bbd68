/*
 * Registers and builds one printed form that traces a batch: the constructor reads the batch
 * number and two dates, fetches the rows through rp_ObrPartii inside run, and calls layout only
 * when Failed() is false. The parameters must be read before run, since both the caption and the
 * routine's arguments use them. layout then turns m_rows into plain document lines with a heading
 * for each item and no totals.
 */
#include "RU_ObrPartii.h"

#include "U_StatementBands.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"
#include "U_StockForm.h"

namespace kalvero::statements {

using namespace report;

namespace {

// "Obroty partii": the document lines that took goods from one batch, in date order, under a heading at each change
// of item.
class TR_ObrPartii : public TStockForm {
public:
    explicit TR_ObrPartii(TMyReport& r) : TStockForm(r) {
        // Each parameter is read on its own: one that cannot be read falls back alone.
        readParams([&](TStatementParams& p) { m_partia = p.textOr(QStringLiteral("SQL_NrPartii"), QString()); });
        readParams([&](TStatementParams& p) { m_od = p.date(QStringLiteral("DataOd"), FarDate); });
        readParams([&](TStatementParams& p) { m_do = p.date(QStringLiteral("DataDo"), FarDate); });
        m_period = QStringLiteral("Analizowana partia: ") + m_partia + QStringLiteral(" w okresie: ") + DateText(m_od) +
                   QStringLiteral(" - ") + DateText(m_do);
        // The arguments go to the routine by position: batch, first date, last date. When no firm
        // name is found, m_firm becomes an empty text and the report still runs.
        run([&] {
            m_firm = OwnFirmName(conn()).value_or(QString());
            m_rows = RunRoutine(conn(), QStringLiteral("rp_ObrPartii"), {m_partia, m_od, m_do});
        });
        if (!Failed())
            layout();
    }

private:
    // Takes the rows in the order the routine returned them. Nothing is sorted here, so one
    // heading per item depends on the rows of an item standing together.
    void layout() {
        TReportLayout& l = m_l;
        const double w =
            startLayout(l, QStringLiteral("Zestawienie dokumentów na których występowała określona  partia"), false);
        TColumns k;
        k.col(QStringLiteral("Mag"), 30)
            .col(QStringLiteral("Kierunek"), 60)
            .col(QStringLiteral("Kod dok"), 56)
            .col(QStringLiteral("Nr dok"), 50)
            .col(QStringLiteral("Data wystawienia"), 114)
            .col(QStringLiteral("Ilość"), 60, Qt::AlignRight, 8)
            .col(QStringLiteral("Odbiorca"), 180);
        SimpleColumnHead(l, k, w);
        TDataLevel& m = l.Master(QStringLiteral("dsPartia"), m_rows);
        TGroup& g = m.Group(QStringLiteral("qrqWKIndeks"),
                            [](const TReportContext& c) { return c.field(QStringLiteral("Indeks")); });
        TReportBand& gh = g.Header(QStringLiteral("qrqWKIndeks"));
        gh.height(14).font(Bold, 8);
        gh.add(Expr([](const TReportContext& c) {
                   return QStringLiteral("Dotyczy indeksu: ") + c.text(QStringLiteral("Indeks")) +
                          QStringLiteral("   Kartoteka (WK): ") + c.text(QStringLiteral("WK")) + QStringLiteral("   ") +
                          c.text(QStringLiteral("Nazwa"));
               }).at(0, 1, w, 12));
        TReportBand& d = m.Detail();
        d.height(13).font(Regular, 8);
        // Cells meet the columns of k by position, seven of each, so a column added above needs
        // its cell at the same place here. The quantity is printed with three decimals.
        d.row(k,
              {Field(QStringLiteral("Nr_Mag")), Field(QStringLiteral("Kierunek")), Field(QStringLiteral("KodDok")),
               Field(QStringLiteral("Nr_Dokum")), Expr([](const TReportContext& c) {
                   return DateText(c.field(QStringLiteral("Data_Wystawienia")).toDate());
               }),
               Expr([](const TReportContext& c) { return MoneyText(c.field(QStringLiteral("Ilosc")), QString(), 3); }),
               Field(QStringLiteral("Nazwa_Firmy"))},
              0, 12);
    }

    QString m_partia;
    QDate m_od, m_do;
    TReportTable m_rows;
};

} // namespace

void RegisterBatchTurnover() {
    // The factory makes a new form on each call, so rows and parameters of one form are not shared
    // with another.
    RegisterReportForm(QStringLiteral("TR_ObrPartii"), [](TMyReport& r) { return std::make_unique<TR_ObrPartii>(r); });
}

} // namespace kalvero::statements
