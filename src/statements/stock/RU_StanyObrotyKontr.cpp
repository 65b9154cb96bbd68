/*
 * Builds a landscape list of a period's document lines under client headers, with receipts and
 * issues in separate columns and no totals. The constructor takes the filters as text and converts
 * them inside run(), where a bad value ends the work with an exception before the routine is
 * called. The rows then pass through m_rows to layout(), which binds them to the columns by
 * position. A registration function makes the form available by its class name.
 */
#include "RU_StanyObroty.h"

#include "U_Globals.h"
#include "U_SalesFilter.h"
#include "U_StatementBands.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"
#include "U_StockForm.h"
#include "U_StockMechanisms.h"

namespace kalvero::statements {

using namespace report;

namespace {

// "Analiza obrotu towarowego z klientami": the document lines of a period by client and item, receipts and issues
// apart.
class TR_StanyObrotyKontr : public TStockForm {
public:
    // Shows the document and item filters in the memo as typed, then converts the filters, fetches
    // the rows and lays them out if that succeeded.
    explicit TR_StanyObrotyKontr(TMyReport& r) : TStockForm(r) {
        QDate od, do_;
        QString nrMag, wk, jak, odbiorca, numery, indeks;
        readParams([&](TStatementParams& p) {
            od = p.date(QStringLiteral("DataOd"), Clock::today());
            do_ = p.date(QStringLiteral("DataDo"), Clock::today());
            nrMag = p.text(QStringLiteral("NrMag"));
            wk = p.text(QStringLiteral("SprzInd_WK"));
            // This choice defaults to "1" and goes to the routine alone; the columns built in
            // layout() are the same whatever its value.
            jak = p.textOr(QStringLiteral("ProdMozl_Uklad"), QStringLiteral("1"));
            odbiorca = p.text(QStringLiteral("AnUpusty_Odbiorca"));
            numery = p.text(QStringLiteral("NumeryDok"));
            indeks = p.text(QStringLiteral("SprzInd_Indeks"));
        });
        m_period = od == do_ ? QStringLiteral("okres: ") + DateText(od)
                             : QStringLiteral("okres od: ") + DateText(od) + QStringLiteral("  od: ") + DateText(do_);
        if (!numery.isEmpty())
            m_memo << QStringLiteral("Dokumenty nr: ") + numery;
        if (!indeks.isEmpty())
            m_memo << QStringLiteral("Indeks: ") + indeks;
        run([&] {
            // Typed values only: a text that is no number stops the statement before anything runs.
            const QVariant mag = FilterNumber(nrMag, QStringLiteral("Magazyn")),
                           wkId = FilterNumber(wk, QStringLiteral("Kartoteka")),
                           klient = FilterNumber(odbiorca, QStringLiteral("Kontrahent")),
                           uklad = FilterNumber(jak, QStringLiteral("Układ"));
            QString error;
            const auto docs = ParseRangeList(numery, &error);
            // A list that cannot be parsed comes back empty with the reason in error. Throwing
            // leaves the lambda before the firm heading is filled and before the routine runs, and
            // the message names the parameter at fault.
            if (!docs)
                throw std::runtime_error((QStringLiteral("Dokumenty nr: ") + error).toStdString());
            firmAndWarehouse(nrMag);
            // Has to come before RunRoutine, on the same connection, to have an effect on the
            // query below.
            SetDataSetTimeOut(conn());
            // The arguments are positional. The document ranges travel as two arguments, one for
            // each side of the ranges, and both must come from the same parsed list to match up.
            // An empty item code goes as a string null, not as an empty text.
            m_rows = RunRoutine(conn(), QStringLiteral("rs_RozPZ"),
                                {od, do_, uklad, klient, mag, RangeEnds(*docs, true), RangeEnds(*docs, false), wkId,
                                 indeks.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(indeks)});
        });
        if (!Failed())
            layout();
    }

private:
    // Puts a header over each client, a small gap before each item and one detail line per row.
    // The rows are not sorted here, so clients and items stay together only if the routine returns
    // them so.
    void layout() {
        TReportLayout& l = m_l;
        const double w =
            startLayout(l, QStringLiteral("Analiza obrotu towarowego z klientami z uwzględnieniem wydań"), true);
        memoBand(l, w);
        TColumns k;
        // An item code takes up to 18 characters and a unit up to 4: their columns are as wide; a long name wraps
        // within its column, and the amounts have room for nine digits.
        k.col(QStringLiteral("WK"), 20)
            .col(QStringLiteral("Indeks"), CodeWidth)
            .col(QStringLiteral("Nazwa"), 200)
            .col(QStringLiteral("Jm"), 30)
            .col(QStringLiteral("Symbol/dokum."), 40, Qt::AlignLeft, 4)
            .col(QStringLiteral("Kod/dokum."), 44, Qt::AlignHCenter, 4)
            .col(QStringLiteral("Kod/dokum."), 44, Qt::AlignRight, 4)
            .col(QStringLiteral("Nr/mag."), 30, Qt::AlignRight, 4)
            .col(QStringLiteral("Rok"), 30, Qt::AlignRight, 4)
            .col(QStringLiteral("Cena"), 60, Qt::AlignRight, 4)
            .col(QStringLiteral("Przychód/ilość"), 84, Qt::AlignRight, 4)
            .col(QStringLiteral("/wartość"), 92, Qt::AlignRight, 4)
            .col(QStringLiteral("Rozchód/ilość"), 84, Qt::AlignRight, 4)
            .col(QStringLiteral("/wartość"), 92, Qt::AlignRight);
        twoLineHead(l, k, w);

        TDataLevel& m = l.Master(QStringLiteral("SP_StanWartI"), m_rows);
        // The group breaks on Kontrahent but the header prints Nazwa_Firmy, so two neighbouring
        // clients with the same name still get a header each.
        TGroup& gc = m.Group(QStringLiteral("P_Symbol"),
                             [](const TReportContext& c) { return c.field(QStringLiteral("Kontrahent")); });
        TReportBand& gch = gc.Header(QStringLiteral("P_Symbol"));
        gch.height(15).font(Bold, 8);
        gch.add(Field(QStringLiteral("Nazwa_Firmy")).at(0, 2, w, 12));
        // The client is part of the key so that an item starts anew under the next client. If
        // client 7 ends with the same WK and Indeks with which client 8 begins, the keys still
        // differ.
        TGroup& gi = m.Group(QStringLiteral("QRGroup1"), [](const TReportContext& c) {
            return QVariant(c.text(QStringLiteral("IDOdbiorcy")) + QLatin1Char('\x1f') + c.text(QStringLiteral("WK")) +
                            QLatin1Char('\x1f') + c.text(QStringLiteral("Indeks")));
        });
        // This header has no content; its height of 3 is the gap between items.
        gi.Header(QStringLiteral("QRGroup1")).height(3);
        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        d.height(13).font(Regular, 8);
        // Makes a cell for a quantity with three decimals. The field name is turned into a QString
        // first, so the expression holds its own copy and not the pointer.
        auto qty = [](const char* f) {
            const QString field = QLatin1String(f);
            return Expr([field](const TReportContext& c) { return MoneyText(c.field(field), QString(), 3); });
        };
        // The same for amounts, leaving the zero text and the decimals to the defaults of
        // MoneyText.
        auto money = [](const char* f) {
            const QString field = QLatin1String(f);
            return Expr([field](const TReportContext& c) { return MoneyText(c.field(field)); });
        };
        // The fourteen cells match the fourteen columns of k by position, so adding or removing
        // one means the same change in the column list. The name may stretch, as a long one wraps.
        d.row(k,
              {Field(QStringLiteral("WK")), Field(QStringLiteral("Indeks")), Field(QStringLiteral("Nazwa")).stretch(),
               Field(QStringLiteral("Jm")), Field(QStringLiteral("SymbolDok")), Field(QStringLiteral("KodDok")),
               Field(QStringLiteral("KodDok")), Field(QStringLiteral("MagDok")), Field(QStringLiteral("Rok")),
               money("Cena"), qty("IloscP"), money("WartoscP"), qty("IloscR"), money("WartoscR")},
              0, 12);
    }

    // Filled inside run() and read by layout(), which is why layout() must not come first.
    TReportTable m_rows;
};

} // namespace

// RegisterStockTurnover calls this itself.
void RegisterClientTurnover() {
    RegisterReportForm(QStringLiteral("TR_StanyObrotyKontr"),
                       [](TMyReport& r) { return std::make_unique<TR_StanyObrotyKontr>(r); });
}

} // namespace kalvero::statements
