/*
 * Prints the documents of a period grouped by document code and, within a code, by internal
 * recipient, with three figures per line. The constructor turns the typed filters into numbers,
 * ranges or NULL, runs rp_ZestDokOdbW with them and builds the layout only when nothing failed.
 * Two sets of sums grow while the detail band prints: group sums for the recipient and code
 * footers, and six sums split by kind of movement for the closing summary. Columns, footers and
 * summary share one order of the three figures.
 */
#include "RU_ZestDokKod.h"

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

// The position matters: index 0 is the quantity with three decimals, 1 and 2 are values with two,
// and index i prints in column 2 + i.
const char* const Figures[] = {"Ilosc", "WartoscDok", "WartoscZak"};

// "Zestawienie kodów dokumentów": the documents of a period by code and internal recipient, with the quantity, the
// value at the documents' prices and at stock prices, and the receipts, issues and their difference at the end.
class TR_ZestOdbW : public TStockForm {
public:
    explicit TR_ZestOdbW(TMyReport& r) : TStockForm(r) {
        const QString current = QString::number(G().CurrentMag);
        QString nrMag, wk, kody, as;
        qint64 grupy = 0;
        readParams([&](TStatementParams& p) {
            nrMag = p.fallingBack() ? QStringLiteral("0") : p.textOr(QStringLiteral("NrMag"), current);
            m_od = p.date(QStringLiteral("DataOd"), QDate(2001, 1, 2));
            m_do = p.date(QStringLiteral("DataDo"), Clock::today());
            wk = p.text(QStringLiteral("SprzInd_WK"));
            kody = p.text(QStringLiteral("KodyDok"));
            as = p.text(QStringLiteral("StanWart_Asort"));
            // 0 means no group filter: it is sent to the routine as NULL, and text that is no
            // number ends up here as well.
            grupy = p.fallingBack() ? 0 : StockGroupMask(p.textOr(QStringLiteral("Grupy_tblKartOp"), QString()));
        });
        m_period = QStringLiteral("wystawionych ") + PeriodCaption(m_od, m_do);
        run([&] {
            // FilterNumber throws on text that is no number, before the routine is run. An empty
            // text gives NULL, while "0" is passed as the number 0.
            const QVariant mag = FilterNumber(nrMag, QStringLiteral("Magazyn"));
            firmAndWarehouse(nrMag);
            const QVariant wkId = FilterNumber(wk, QStringLiteral("Kartoteka"));
            const auto card = wkId.isNull() ? std::nullopt : CardFileName(conn(), wkId.toInt());
            m_card = card ? QStringLiteral("(") + wk + QLatin1Char(')') + *card : QStringLiteral("Wszystkie kartoteki");
            // The codes as typed ranges of numbers, never as SQL text.
            QString error;
            // A null result is a syntax error described in error; an empty list is valid and means
            // no filter by code.
            const auto codes = ParseRangeList(kody, &error);
            if (!codes)
                throw std::runtime_error((QStringLiteral("Kody dokumentów: ") + error).toStdString());
            if (!codes->isEmpty())
                m_memo << QStringLiteral(" - kody dokumentów: ") + kody;
            const QVariant asId = FilterNumber(as, QStringLiteral("Asortyment"));
            if (!asId.isNull()) {
                const auto name = AssortmentPathName(conn(), asId.toInt());
                m_memo << QStringLiteral(" - asortyment: ") + (name ? *name : as);
            }
            m_memo << StockGroupLines(ItemGroups(conn()), grupy, 150, QStringLiteral(" - grupy: "));
            SetDataSetTimeOut(conn());
            // The code ranges go as two parallel arrays, so 3 to 5 and 8 to 8 become {3,8} for the
            // lower ends and {5,8} for the upper. Both come from the same list, which keeps the
            // ends of a range at the same position.
            m_rows = RunRoutine(conn(), QStringLiteral("rp_ZestDokOdbW"),
                                {m_od, m_do, mag, wkId, RangeEnds(*codes, true), RangeEnds(*codes, false),
                                 grupy != 0 ? QVariant(grupy) : QVariant(QMetaType(QMetaType::LongLong)), asId});
        });
        if (!Failed())
            layout();
    }

private:
    void layout() {
        TReportLayout& l = m_l;
        const double w = startLayout(l, QStringLiteral("Zestawienie kodów dokumentów transakcyjnych"), false);
        l.PageHeader().add(Label(m_card).named(QStringLiteral("LNazwaWK")).at(w * 0.6, 13, w * 0.4, 12).right());
        memoBand(l, w);
        TColumns k;
        k.col(QStringLiteral("Odbiorca wewnętrzny (dział)"), 190)
            .col(QStringLiteral("Konto"), 90)
            .col(QStringLiteral("Ilość"), 80, Qt::AlignRight)
            .col(QStringLiteral("/realizacji"), 90, Qt::AlignRight)
            .col(QStringLiteral("/ewidencyjnej"), 90, Qt::AlignRight);
        // The titles with a leading slash leave the upper line empty over the last two columns;
        // this heading fills it, from the left edge of column 3 to the right edge of column 4.
        twoLineHead(l, k, w).add(
            Label(QStringLiteral("Wartość wg ceny")).at(k.left(3), 2, k.left(4) + k.width(4) - k.left(3), 11).center());

        std::vector<TValueFn> values;
        for (const char* f : Figures) {
            const QString field = QLatin1String(f);
            values.push_back([field](const TReportContext& c) { return c.field(field); });
        }
        auto figure = [](int i, const QVariant& v) { return MoneyText(v, QString(), i == 0 ? 3 : 2); };

        TDataLevel& m = l.Master(QStringLiteral("SP_Zest"), m_rows);
        TGroup& gk = m.Group(QStringLiteral("QRGroupKod"),
                             [](const TReportContext& c) { return c.field(QStringLiteral("KodDok")); });
        TReportBand& kh = gk.Header(QStringLiteral("QRGroupKod"));
        kh.height(15).font(Bold, 8);
        kh.add(Expr([](const TReportContext& c) {
                   return c.text(QStringLiteral("KodDok")) + QStringLiteral(" - ") + c.text(QStringLiteral("NazwaK"));
               }).at(0, 2, w, 12));
        // The key repeats the code so that the same recipient under the next code opens a new
        // group. The separator keeps pairs such as 1 with 23 and 12 with 3 apart, which would both
        // read 123 without it.
        TGroup& gr = m.Group(QStringLiteral("QRGroupDok"), [](const TReportContext& c) {
            return QVariant(c.text(QStringLiteral("KodDok")) + QLatin1Char('\x1f') +
                            c.text(QStringLiteral("IDOdbWew")));
        });
        // Takes no room on the page, but the first-line rule for the recipient needs this band as
        // one of its two reset points.
        gr.Header(QStringLiteral("QRGroupDok")).height(0);
        TReportBand& d = m.Detail();
        d.height(13).font(Regular, 8);
        std::vector<TReportControl> cells{Expr([](const TReportContext& c) {
                                              return c.text(QStringLiteral("IDOdbWew")) + QStringLiteral(" - ") +
                                                     c.text(QStringLiteral("Nazwa"));
                                          }).named(QStringLiteral("TOdb")),
                                          Field(QStringLiteral("Konto"))};
        for (int i = 0; i < 3; ++i) {
            const QString field = QLatin1String(Figures[i]);
            cells.push_back(Expr([field, i, figure](const TReportContext& c) { return figure(i, c.field(field)); }));
        }
        d.row(k, std::move(cells), 0, 12);
        // The recipient on the first line of its group and of every page.
        FirstLineOnly(d, {QStringLiteral("TOdb")}, {gr.header.get(), &l.ColumnHeader()});

        auto totals = [&](TReportBand& b, const TBandSumsPtr& s, TValueFn cap) {
            b.height(16).font(Bold, 8);
            b.add(HLine().at(k.left(2), 1, w - k.left(2), 0.5).pen(0.5));
            b.add(Expr([cap](const TReportContext& c) { return cap(c); }).at(0, 3, k.left(2), 12));
            for (int i = 0; i < 3; ++i)
                b.add(Expr([s, i, figure](const TReportContext&) { return figure(i, s->value(size_t(i))); })
                          .at(k.left(2 + i), 3, k.width(2 + i), 12)
                          .right());
        };
        TReportBand& qrDok = gr.Footer(QStringLiteral("QR_Dok"));
        TReportBand& qrKod = gk.Footer(QStringLiteral("QR_Kod"));
        totals(qrDok, GroupSums(gr, {&d}, values),
               [](const TReportContext& c) { return QStringLiteral("Razem  ") + c.text(QStringLiteral("IDOdbWew")); });
        totals(qrKod, GroupSums(gk, {&d}, values), [](const TReportContext& c) {
            return QStringLiteral("Razem kod: ") + c.text(QStringLiteral("KodDok"));
        });
        // A code of a single recipient prints no footer of its own: the recipient's carries the same sums.
        auto recipients = std::make_shared<int>(0);
        // Counts the recipients of the current code, which relies on the code group starting
        // before its first recipient group. Two recipients give 0, 1, 2 and the footer prints; one
        // stops at 1 and it does not.
        gk.onStart([recipients](const TReportContext&) { *recipients = 0; });
        gr.onStart([recipients](const TReportContext&) { ++*recipients; });
        qrKod.beforePrint([recipients](TBandEvent& e) { e.print = *recipients >= 2; });
        qrKod.child(QStringLiteral("ChildBand1")).height(6);

        // Receipts and issues apart; the difference is receipts less issues.
        std::vector<TValueFn> byKind;
        // Six sums result: 0 to 2 for kind 1 and 3 to 5 for kind 2, each in the order of Figures.
        for (int kind : {1, 2})
            for (const char* f : Figures) {
                const QString field = QLatin1String(f);
                // A row of the other kind adds 0 to this sum. One whose Rodzaj is neither 1 nor 2
                // counts in the footers but not in the summary.
                byKind.push_back([field, kind](const TReportContext& c) -> QVariant {
                    return c.field(QStringLiteral("Rodzaj")).toInt() == kind ? c.field(field) : QVariant(0);
                });
            }
        auto kinds = std::make_shared<TBandSums>(byKind);
        d.afterPrint([kinds](TBandEvent& e) { kinds->add(e.ctx); });
        TReportBand& s = l.Summary();
        s.height(48).font(Bold, 8);
        s.add(HLine().at(0, 1, w, 0.5).pen(0.5));
        const char* const captions[] = {"Przychód", "Rozchód", "Różnica"};
        for (int row = 0; row < 3; ++row) {
            const double y = 4 + row * 14;
            s.add(Label(QString::fromUtf8(captions[row])).at(k.left(1), y, k.width(1), 12));
            for (int i = 0; i < 3; ++i)
                s.add(Expr([kinds, row, i, figure](const TReportContext&) {
                          // Row 2 has no sums of its own: for the quantity it takes sum 0 less sum
                          // 3, so receipts of 12 and issues of 5 give 7. Rows 0 and 1 read from
                          // index 0 and 3 on.
                          const Currency v = row == 2 ? kinds->at(size_t(i)) - kinds->at(size_t(3 + i))
                                                      : kinds->at(size_t(row * 3 + i));
                          return figure(i, v.toString());
                      })
                          .at(k.left(2 + i), y, k.width(2 + i), 12)
                          .right());
        }
        // Without the reset a second rendering, such as printing after a preview, would add its
        // rows to the sums of the first.
        s.afterPrint([kinds](TBandEvent&) { kinds->reset(); });
    }

    QDate m_od, m_do;
    QString m_card;
    TReportTable m_rows;
};

} // namespace

void RegisterDocumentCodes() {
    RegisterReportForm(QStringLiteral("TR_ZestOdbW"), [](TMyReport& r) { return std::make_unique<TR_ZestOdbW>(r); });
}

} // namespace kalvero::statements
