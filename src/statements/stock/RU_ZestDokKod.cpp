/*
 * Prints the value of a period's documents by document code, in two variants served by one class
 * and told apart by TByCodeSpec. One splits each code by department; the other sets sales figures
 * and a difference beside each row. The constructor runs two routines, one for the rows and one
 * for the stock balance, and layout() then builds the columns, the groups with their sums, and the
 * balance in the summary. The column indexes and the order of the value getters must stay in step
 * throughout.
 */
#include "RU_ZestDokKod.h"

#include "U_Globals.h"
#include "U_StatementBands.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"
#include "U_StockForm.h"
#include "U_StockMechanisms.h"

namespace kalvero::statements {

using namespace report;

namespace {

// What the two value statements by document code differ in: the routine, the paper, the department split (with
// the number of characters of the account) or the sales columns beside each row.
struct TByCodeSpec {
    // The routine named here returns the rows; the balance comes from one routine common to both
    // variants.
    QString formClass, title, routine;
    bool landscape;
    bool sales; // one group per code, the sales documents beside each row; otherwise split by department
};

// "Zestawienie wartościowe dokumentami" and its variant with the sales documents: the documents of a period by
// code (and department), with the stock balance of the period under them.
class TR_ZestDokKod : public TStockForm {
public:
    TR_ZestDokKod(TMyReport& r, const TByCodeSpec& spec) : TStockForm(r), m_spec(spec) {
        const QString current = QString::number(G().CurrentMag);
        QString nrMag, wk;
        readParams([&](TStatementParams& p) {
            m_od = p.date(QStringLiteral("DataOd"), FarDate);
            m_do = p.date(QStringLiteral("DataDo"), FarDate);
            // The fallback uses "0"; otherwise the current warehouse stands in when no warehouse
            // is given.
            nrMag = p.fallingBack() ? QStringLiteral("0") : p.textOr(QStringLiteral("NrMag"), current);
            m_ceny = p.integer(QStringLiteral("ZestDokKod_Uklad"), 0);
            // Chooses the heading of column 5: 0 gives "Konto", 1 gives "Zlecenie" and other
            // values "WK". It also goes to the main routine.
            m_konto = p.fallingBack() ? 0 : p.integer(QStringLiteral("ZestDokKod_KontoZlec"), 2);
            wk = p.text(QStringLiteral("SprzInd_WK"));
            // The sales variant has no department split, so the number of characters stays 0 and
            // is not passed on below.
            m_znaki = spec.sales ? 0 : p.integer(QStringLiteral("IleZnakow"), 0);
        });
        m_period = PeriodCaption(m_od, m_do);
        m_memo << (m_ceny != 0 ? QStringLiteral("wg cen z dokumentów") : QStringLiteral("wg cen ewidencyjnych"));
        run([&] {
            const QVariant mag = FilterNumber(nrMag, QStringLiteral("Magazyn"));
            firmAndWarehouse(nrMag);
            const QVariant wkId = FilterNumber(wk, QStringLiteral("Kartoteka"));
            // The name is looked up only when there is an id to look up.
            const auto card = wkId.isNull() ? std::nullopt : CardFileName(conn(), wkId.toInt());
            m_memo << (card ? QStringLiteral("(") + wk + QLatin1Char(')') + *card
                            : QStringLiteral("Wszystkie kartoteki"));
            // Six arguments are common to both routines. The department variant takes the number
            // of characters as a seventh, so it has to be appended last.
            QVariantList args{m_od, m_do, mag, m_ceny, m_konto, wkId};
            if (!spec.sales)
                args << m_znaki;
            m_rows = RunRoutine(conn(), spec.routine, args);
            // The balance takes the same period, warehouse, price choice and card file as the
            // rows, or the two parts of the page would not belong together. The account choice has
            // no part in it.
            m_sum = RunRoutine(conn(), QStringLiteral("rp_ZestDokKodSum"), {m_od, m_do, mag, m_ceny, wkId});
        });
        if (!Failed())
            layout();
    }

private:
    // Reads one figure from the first row of the balance. With no row, or a value that does not
    // convert, it returns a default Currency, so the balance lines can still be worked out.
    Currency sum(const char* column) const {
        return m_sum.rowCount() ? Currency::fromVariant(m_sum.value(0, QLatin1String(column))).value_or(Currency())
                                : Currency();
    }

    void layout() {
        TReportLayout& l = m_l;
        const double w = startLayout(l, m_spec.title, m_spec.landscape);
        memoBand(l, w);
        const bool sales = m_spec.sales;
        TColumns k;
        // In the sales variant the department column remains, but without title, width or gap.
        // That keeps column 5 and those after it at the same index in both variants.
        k.col(QString(), 14)
            .col(QStringLiteral("Kod dokumentów"), 200)
            .col(QStringLiteral("Ilość"), 70, Qt::AlignRight)
            .col(QStringLiteral("Wartość"), 90, Qt::AlignRight, 8)
            .col(sales ? QString() : QStringLiteral("Dział"), sales ? 0 : 40, Qt::AlignLeft, sales ? 0 : 8)
            .col(m_konto == 0   ? QStringLiteral("Konto")
                 : m_konto == 1 ? QStringLiteral("Zlecenie")
                                : QStringLiteral("WK"),
                 110);
        if (sales)
            k.col(QStringLiteral("/Ilość"), 70, Qt::AlignRight)
                .col(QStringLiteral("/Wartość"), 90, Qt::AlignRight)
                .col(QStringLiteral("Różnica/wartości"), 90, Qt::AlignRight);
        // The heading covers columns 6 and 7, the sales quantity and value; the difference in
        // column 8 stays outside it.
        if (sales)
            twoLineHead(l, k, w).add(Label(QStringLiteral("Dokumenty dotyczące sprzedaży w okresie"))
                                         .at(k.left(6), 2, k.left(7) + k.width(7) - k.left(6), 11)
                                         .center());
        else
            SimpleColumnHead(l, k, w);
        // The difference of a sale's row: its value less the sales documents' value; none for other functions.
        const TValueFn diff = [](const TReportContext& c) -> QVariant {
            // The text "0" adds nothing to the sums and prints as "_" in the row.
            if (c.field(QStringLiteral("FnDok")).toInt() != 2)
                return QStringLiteral("0");
            const auto v = Currency::fromVariant(c.field(QStringLiteral("Wartosc")));
            const auto s = Currency::fromVariant(c.field(QStringLiteral("WartoscS")));
            // A value of 120 against sales documents of 100 gives 20. A missing side counts as a
            // default Currency, so the row still gets a result.
            return (v.value_or(Currency()) - s.value_or(Currency())).toString();
        };
        // The totals read these by index: 0 quantity, 1 value, then for the sales variant 2 sales
        // quantity, 3 sales value and 4 difference.
        std::vector<TValueFn> values{[](const TReportContext& c) { return c.field(QStringLiteral("Ilosc")); },
                                     [](const TReportContext& c) { return c.field(QStringLiteral("Wartosc")); }};
        if (sales)
            values.insert(values.end(),
                          {[](const TReportContext& c) { return c.field(QStringLiteral("IloscS")); },
                           [](const TReportContext& c) { return c.field(QStringLiteral("WartoscS")); }, diff});
        TDataLevel& m = l.Master(QStringLiteral("SP_ZestDokKod"), m_rows);
        // The outer group of both variants. Its header takes no room but marks the start of a code
        // for the first-line rule further down.
        TGroup& gk = m.Group(QStringLiteral("QRGroup1"),
                             [](const TReportContext& c) { return c.field(QStringLiteral("KodDok")); });
        gk.Header().height(0);
        TGroup* gd = nullptr;
        if (!sales) {
            // The code is part of the key, so department 3 at the end of one code and department 3
            // at the start of the next remain two groups. In the sales variant gd stays null, and
            // the later steps test for that.
            gd = &m.Group(QStringLiteral("QRGroup2"), [](const TReportContext& c) {
                return QVariant(c.text(QStringLiteral("KodDok")) + QLatin1Char('\x1f') +
                                c.text(QStringLiteral("IDOdbWew")));
            });
            gd->Header().height(0);
        }
        TReportBand& d = m.Detail();
        d.height(13).font(Regular, 8);
        // The cells follow the columns by position. The empty label of the sales variant fills the
        // zero-width department column; without it the cells after it would move one column to the
        // left.
        std::vector<TReportControl> cells{
            Field(QStringLiteral("PR")),
            Expr([](const TReportContext& c) {
                return c.text(QStringLiteral("KodDok")) + QStringLiteral("  ") + c.text(QStringLiteral("Nazwa"));
            }).named(QStringLiteral("TKod")),
            Expr([](const TReportContext& c) { return MoneyText(c.field(QStringLiteral("Ilosc")), QString(), 3); }),
            Expr([](const TReportContext& c) { return MoneyText(c.field(QStringLiteral("Wartosc"))); }),
            sales ? Label(QString()) : Field(QStringLiteral("IDOdbWew")),
            Field(QStringLiteral("Napis"))};
        if (sales) {
            // A zero of the sales figures and of the difference prints as "_".
            cells.push_back(Expr([](const TReportContext& c) {
                return MoneyText(c.field(QStringLiteral("IloscS")), QStringLiteral("_"), 3);
            }));
            cells.push_back(Expr([](const TReportContext& c) {
                return MoneyText(c.field(QStringLiteral("WartoscS")), QStringLiteral("_"));
            }));
            cells.push_back(Expr([diff](const TReportContext& c) { return MoneyText(diff(c), QStringLiteral("_")); }));
        }
        d.row(k, std::move(cells), 0, 12);
        // The code and its name on the code's first line only.
        FirstLineOnly(d, {QStringLiteral("TKod")}, {gk.header.get(), &l.ColumnHeader()});
        // Lays out a footer for a department or a code: a line over the figures, the caption and
        // the sums.
        auto totals = [&](TReportBand& b, const TBandSumsPtr& s, TValueFn cap) {
            b.height(16).font(Bold, 8);
            b.add(HLine().at(k.left(2), 1, k.left(3) + k.width(3) - k.left(2), 0.5).pen(0.5));
            b.add(Expr([cap](const TReportContext& c) { return cap(c); }).at(k.left(1), 3, k.width(1), 12));
            b.add(Expr([s](const TReportContext&) { return MoneyText(s->value(0), QString(), 3); })
                      .at(k.left(2), 3, k.width(2), 12)
                      .right());
            b.add(Expr([s](const TReportContext&) { return MoneyText(s->value(1)); })
                      .at(k.left(3), 3, k.width(3), 12)
                      .right());
            // Without the sales columns there is no column 6 or beyond to place anything in.
            if (!sales)
                return;
            b.add(HLine().at(k.left(6), 1, k.left(8) + k.width(8) - k.left(6), 0.5).pen(0.5));
            b.add(Expr([s](const TReportContext&) { return MoneyText(s->value(2), QStringLiteral("_"), 3); })
                      .at(k.left(6), 3, k.width(6), 12)
                      .right());
            // Column i shows sum i - 4: the sales value in column 7 is sum 3 and the difference in
            // column 8 is sum 4.
            for (int i : {7, 8})
                b.add(Expr([s, i](const TReportContext&) {
                          return MoneyText(s->value(size_t(i - 4)), QStringLiteral("_"));
                      })
                          .at(k.left(i), 3, k.width(i), 12)
                          .right());
        };
        // The footers first: the sums hang on them.
        if (gd) {
            TReportBand& rDzial = gd->Footer(QStringLiteral("R_Dzial"));
            totals(rDzial, GroupSums(*gd, {&d}, values),
                   [](const TReportContext& c) { return c.text(QStringLiteral("NazwaW")); });
        }
        TReportBand& rKod = gk.Footer(QStringLiteral("R_Kod"));
        totals(rKod, GroupSums(gk, {&d}, values),
               [](const TReportContext& c) { return QStringLiteral("Razem kod ") + c.text(QStringLiteral("KodDok")); });
        if (gd) {
            // A code of a single department prints no footer of its own: the department's carries the same sums.
            auto departments = std::make_shared<int>(0);
            // The count goes back to 0 when a code starts and rises with each of its departments.
            // This relies on the outer group starting before the inner one; the other way round
            // the first department would be lost. A code with departments 3 and 5 reaches 2 and
            // prints its footer.
            gk.onStart([departments](const TReportContext&) { *departments = 0; });
            gd->onStart([departments](const TReportContext&) { ++*departments; });
            rKod.beforePrint([departments](TBandEvent& e) { e.print = *departments >= 2; });
        }

        // The period's balance at stock prices.
        TReportBand& s = l.Summary();
        s.height(62).font(Bold, 8);
        s.add(HLine().at(0, 1, w, 0.5).pen(0.5));
        // The balance is read once, while the layout is built, and goes into fixed labels. Unlike
        // the sums above it needs no reset between renderings.
        const Currency ip = sum("IloscPoczatek"), p = sum("Poczatek"), iprz = sum("IloscPrzychod"),
                       prz = sum("Przychod"), ir = sum("IloscRozchod"), r = sum("Rozchod");
        // The closing line is worked out here, not fetched: opening plus receipts less issues, for
        // quantity and value separately. An opening 100 with receipts of 30 and issues of 50
        // closes at 80.
        const std::pair<QString, std::pair<Currency, Currency>> lines[] = {
            {QStringLiteral("Na początek okresu"), {ip, p}},
            {QStringLiteral("Razem przychody(+)"), {iprz, prz}},
            {QStringLiteral("Razem rozchody(-)"), {ir, r}},
            {QStringLiteral("Podsumowanie"), {ip + iprz - ir, p + prz - r}}};
        double y = 4;
        for (const auto& [caption, figures] : lines) {
            s.add(Label(caption).at(k.left(1), y, k.width(1), 12));
            s.add(Label(MoneyText(figures.first.toString(), QString(), 3)).at(k.left(2), y, k.width(2), 12).right());
            s.add(Label(MoneyText(figures.second.toString())).at(k.left(3), y, k.width(3), 12).right());
            y += 14;
        }
    }

    // A reference, not a copy: the spec must live as long as the form does.
    const TByCodeSpec& m_spec;
    QDate m_od, m_do;
    int m_ceny = 0, m_konto = 2, m_znaki = 0;
    // m_rows feeds the detail lines, m_sum only the balance under them.
    TReportTable m_rows, m_sum;
};

} // namespace

void RegisterValueByCode() {
    RegisterDocumentCodes();
    // Static because the forms keep a reference to their entry; a local table would be gone by the
    // time a form is opened.
    static const TByCodeSpec specs[] = {
        {QStringLiteral("TR_ZestDokKod"), QStringLiteral("Zestawienie wartościowe dokumentami"),
         QStringLiteral("rp_ZestDokKod"), false, false},
        {QStringLiteral("TR_ZestDokKodF"),
         QStringLiteral("Zestawienie wartościowe dokumentami z uwzględnieniem sprzedaży"),
         QStringLiteral("rp_ZestDokKodF"), true, true}};
    RegisterStatementTable<TR_ZestDokKod>(specs);
}

} // namespace kalvero::statements
