/*
 * Builds three item-level sales statements from one class, with the kind passed to its constructor
 * choosing parameters, database routine, columns and page shape. Construction does the whole job:
 * options are read, turned into a filter, memo lines and routine arguments, and the rows that come
 * back are bound to a banded layout. One column list drives the headings, the detail rows and the
 * totals, so its positions and the order of the summed values must stay in step. Any step may
 * refuse, and the steps after it are then skipped.
 */
#include "RU_SprzInd.h"

#include "U_RegPrefs.h"
#include "U_SalesFilter.h"
#include "U_StatementBands.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"

namespace kalvero::statements {

using namespace report;

namespace {

// The kind decides which parameters are read, which routine runs with which argument order, which
// columns are built, and whether the page is landscape.
enum class TItemKind { Invoiced, Deviations, Composite };

// A field that does not convert to Currency counts as zero, so differences and sums carry on
// without a null test at each use.
Currency amountOf(const TReportContext& c, const QString& column) {
    return Currency::fromVariant(c.field(column)).value_or(Currency());
}

// value * 100 / base, or nothing when the base is 0.
TPrintedNumber share(Currency value, Currency base, int decimals = 1) {
    // Without this test the division below would fail on a zero base; an empty number is returned
    // instead of a made-up percentage.
    if (base == Currency())
        return {};
    // Multiplying first makes the quotient a percentage already: 25 on a base of 200 gives 25 *
    // 100 / 200 = 12.5.
    return MoneyText((value * Currency::fromUnits(100) / base).toString(), {}, decimals);
}

// A column of an item analysis: a row's text (and an optional second line), and its total from the sums.
struct TItemColumn {
    QString title;
    double width;
    // Gives the text of the upper line in a detail row; it must be set, because lay() calls it
    // without testing it.
    TValueFn first;
    // Left empty when the column has no second line; lay() tests for that and adds no expression.
    TValueFn second;
    // Works on the band's running sums, not on a row. An empty function means no total is printed,
    // and it also affects how lay() aligns the column.
    std::function<QVariant(const TBandSums&)> total;
    // Marks a column whose row texts and totals are blanked when m_hideCost is set.
    bool cost = false;
};

// One statement, complete once constructed. Options sit in the fields as read, load() normalises
// the grouping and fills the rows, and lay() turns both into bands. Expressions created in lay()
// run later, while printing, and some of them use this object, so it has to outlive the printing
// of its layout.
class TItemAnalysis : public TStatement {
public:
    TItemAnalysis(TMyReport& r, TItemKind kind) : TStatement(r), m_kind(kind) {
        // The setting is read for this kind alone because the other two have no column flagged as
        // cost.
        if (kind == TItemKind::Invoiced)
            m_hideCost =
                ReadRegValue(QStringLiteral("Config"), QStringLiteral("UkryjCenyEwid")).trimmed() == QLatin1String("1");
        // The order matters: load() needs the options, and lay() needs the rows as well as the
        // grouping value that load() corrects.
        read();
        if (!Failed())
            run([&] { load(); });
        // Tested a second time because load() can itself refuse, and a layout must not be built on
        // rows that were not fetched.
        if (!Failed())
            lay();
    }
    // Hands out a pointer to a member, so the caller must not keep it longer than this object or
    // delete it.
    std::vector<TReportLayout*> Layouts() override { return {&m_l}; }

private:
    TItemKind m_kind;
    bool m_hideCost = false;
    // The defaults matter for kinds that do not read an option: m_detail stays 1 for Invoiced, so
    // its rows print. m_uklad is 0 for no grouping; m_widok equal to 0 puts the net value under
    // the percentage, anything else the cost.
    int m_typD = 0, m_uklad = 0, m_widok = 1, m_zamienniki = 0, m_detail = 1, m_bez = 0;
    QDate m_od, m_do;
    TSalesFilterInput m_in;
    TSalesFilter m_filter;
    // Numbers such as m_ilosc and m_asort are kept as typed, so that load() can tell an empty
    // entry from a wrong one and quote the wrong one in its refusal.
    QString m_ilosc, m_kryt, m_nazwa, m_indeksy, m_indeks, m_asort, m_prac, m_wk, m_wkSkl;
    TReportTable m_rows;
    TReportLayout m_l;

    // Common options come first, then each kind reads its own and returns. An option that a kind
    // does not read keeps its default, and load() relies on this: an empty text there means no
    // memo line and usually a null argument.
    void read() {
        const bool composite = m_kind == TItemKind::Composite;
        readParams([&](TStatementParams& p) {
            // Deviations has no choice of date kind: its routine receives none and its period
            // caption gets no suffix.
            m_typD = m_kind != TItemKind::Deviations ? p.integer(QStringLiteral("DrukujWGDaty"), 0) : 0;
            m_od = p.date(QStringLiteral("DataOd"), FarDate);
            m_do = p.date(QStringLiteral("DataDo"), FarDate);
            // Invoiced stores its grouping under a separate name because it has one more value, 3,
            // which load() turns to 0 for the other kinds.
            m_uklad = p.integer(m_kind == TItemKind::Invoiced ? QStringLiteral("SprzAsort_Uklad_1")
                                                              : QStringLiteral("SprzAsort_Uklad"),
                                0);
            m_in.typ = p.integer(QStringLiteral("SprzAsort_Typ"), 0);
            // When parameters are falling back, the stored warehouse is not read: Deviations
            // starts with an empty text and the other kinds with "0".
            m_in.nrMag = p.fallingBack() ? (m_kind == TItemKind::Deviations ? QString() : QStringLiteral("0"))
                                         : p.text(QStringLiteral("NrMag"));
            m_in.odbiorcy = p.text(QStringLiteral("SprzAsort_Odbiorcy"));
            m_in.platnicy = p.text(QStringLiteral("Platnicy"));
            m_in.nip = p.text(QStringLiteral("SprzAsort_NIP"));
            m_in.segment = p.text(QStringLiteral("SprzAsort_SymbolRynku"));
            m_in.status = p.text(QStringLiteral("SprzAsort_StatusKlienta"));
            m_in.dostawca = p.text(QStringLiteral("SprzAsort_IDDostawcy"));
            m_in.akwizytorzy = p.text(QStringLiteral("SprzAsort_Akwizytorzy"));
            m_in.region = p.text(QStringLiteral("Region"));
            m_in.kodyDok = p.text(QStringLiteral("KodyDok"));
            m_in.trasa = p.text(QStringLiteral("Trasa"));
            m_in.grupy = p.mask(QStringLiteral("Grupy_tblKartOp"));
            m_in.maska = p.textOr(QStringLiteral("FiltrIndeksu"), QString());
            m_ilosc = p.text(QStringLiteral("SprzInd_Ilosc"));
            // Composite leaves m_in.wk empty. Its card index selection goes into m_wk and m_wkSkl,
            // which load() resolves into ranges of their own.
            if (composite) {
                m_wk = p.text(QStringLiteral("WK"));
                m_indeksy = p.text(QStringLiteral("Indeksy"));
                // The codes differ between kinds: here 1 ranks by value and 0 by quantity, while
                // for the other kinds 1 is quantity and 2 is value.
                m_kryt = p.text(QStringLiteral("SprzInd_KrytKal"), QStringLiteral("1"));
                m_wkSkl = p.text(QStringLiteral("SprzIndKal_WK"));
                m_bez = p.integer(QStringLiteral("SprzIndKal_Bez"), 0);
                m_detail = p.integer(QStringLiteral("ProdMozl_Uklad"), 1);
                // Anything other than 1 becomes 0, so the routine sees just these two values.
                m_zamienniki = p.integer(QStringLiteral("Zamienniki"), 0) == 1 ? 1 : 0;
                // This leaves the lambda, not read(), so the period caption below is still built.
                return;
            }
            m_in.wk = p.text(QStringLiteral("SprzInd_WK"));
            m_nazwa = p.text(QStringLiteral("SprzInd_Nazwa"));
            m_kryt = p.text(QStringLiteral("SprzInd_Kryt"), QStringLiteral("1"));
            if (m_kind == TItemKind::Deviations) {
                m_indeks = p.text(QStringLiteral("SprzInd_Indeks"));
                m_detail = p.integer(QStringLiteral("ProdMozl_Uklad"), 1);
                return;
            }
            m_asort = p.text(QStringLiteral("StanWart_Asort"));
            m_prac = p.text(QStringLiteral("UIDPracownika"));
            m_indeksy = p.text(QStringLiteral("Indeksy"));
            m_zamienniki = p.integer(QStringLiteral("Zamienniki"), 0) == 1 ? 1 : 0;
            // Selects the base used by markup() and, with it, the heading over the percentage
            // column.
            m_widok = p.integer(QStringLiteral("WidokWartosci"), 1);
        });
        m_period = PeriodCaption(m_od, m_do) + (m_kind != TItemKind::Deviations ? DateKindSuffix(m_typD) : QString());
    }

    static QVariant nullOr(const QVariant& v, bool isNull) { return isNull ? QVariant(QMetaType(QMetaType::Int)) : v; }

    // Turns an optional number into a routine argument: empty text gives a null integer, digits
    // give the number. Text that is not a number refuses the report but still returns 0, so
    // callers must test Failed() before they send the value on.
    QVariant wholeOrNull(const QString& t, const QString& what) {
        if (t.isEmpty())
            return QVariant(QMetaType(QMetaType::Int));
        bool ok = false;
        const int v = t.toInt(&ok);
        if (!ok)
            refuse(QStringLiteral("\r\n%1 nie jest liczbą: %2").arg(what, t));
        return v;
    }

    // Writes a comma-separated list as an array literal, dropping blank entries. For example A1,
    // ,B"2 becomes {"A1","B\"2"}. Backslashes are doubled before quotes are escaped; the other way
    // round, the backslashes just added for the quotes would be doubled too.
    static QVariant textArray(const QString& list) {
        QStringList items;
        for (const QString& raw : list.split(QLatin1Char(','))) {
            QString t = raw.trimmed();
            if (t.isEmpty())
                continue;
            // Array elements are quoted, so an item's own commas, quotes and braces stay part of its text.
            t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
            items << QLatin1Char('"') + t + QLatin1Char('"');
        }
        // A list with nothing but blanks and commas ends up here as well, and gives null instead
        // of an empty array.
        if (items.isEmpty())
            return QVariant(QMetaType(QMetaType::QString));
        return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}');
    }

    // Ranges travel as two parallel arrays, so call this twice on the same unchanged list, once
    // per bound. The ranges 5 to 9 and 12 with no upper bound give {5,12} for the low side and
    // {9,NULL} for the high side.
    static QVariant rangeArray(const TRangeList& l, bool low) {
        if (l.isEmpty())
            return QVariant(QMetaType(QMetaType::QString));
        QStringList parts;
        for (const TRange& r : l) {
            const auto v = low ? r.lo : r.hi;
            // A missing bound must keep its place as NULL; leaving it out would pair the later
            // bounds with the wrong ranges.
            parts << (v ? QString::number(*v) : QStringLiteral("NULL"));
        }
        return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
    }

    // Normalises the grouping, builds the filter, collects the memo lines and then runs the
    // routine for the kind. Refusals from the helpers that return an error text leave at once,
    // while those from wholeOrNull() are caught by one test ahead of the call.
    void load() {
        const bool invoiced = m_kind == TItemKind::Invoiced;
        const bool composite = m_kind == TItemKind::Composite;
        // Grouping 3 exists for Invoiced only: there it stays 3, while a Composite report with 3
        // falls back to 0, as do values such as 7 or -1.
        const int uklad = m_uklad == 1 || m_uklad == 2 || (invoiced && m_uklad == 3) ? m_uklad : 0;
        // Written back because lay() decides on group bands from the member, which must agree with
        // what the routine was given.
        m_uklad = uklad;
        TSalesFilterInput in = m_in;
        // The filter builder is given 0 in place of 3; that grouping gets its own memo line
        // further down, while the routine still receives 3.
        in.uklad = uklad == 3 ? 0 : uklad;
        QStringList memo;
        const QString error = BuildSalesFilter(in, &conn(), m_filter, memo);
        if (!error.isEmpty()) {
            refuse(error);
            return;
        }
        firmAndWarehouse(m_in.nrMag);
        m_memo.clear();
        m_memo << QStringLiteral("Wybrane opcje:");
        if (!m_ilosc.isEmpty()) {
            const int k = m_kryt.toInt();
            // The two sets of codes are kept apart here. For Composite a code other than 0 or 1
            // yields no text and so no memo line; for the other kinds anything but 1 and 2 reads
            // as margin.
            const QString by = composite ? (k == 1 ? QStringLiteral(" najlepiej sprzedajacych się indeksów wg wartości")
                                            : k == 0 ? QStringLiteral(" najlepiej sprzedajacych się indeksów wg ilości")
                                                     : QString())
                               : k == 1 ? QStringLiteral(" najlepiej sprzedajacych się indeksów wg ilości")
                               : k == 2 ? QStringLiteral(" najlepiej sprzedajacych się indeksów wg wartości")
                                        : QStringLiteral(" najlepiej sprzedajacych się indeksów wg marży");
            if (!by.isEmpty())
                m_memo << QStringLiteral(" - ") + m_ilosc + by;
        }
        if (uklad == 3)
            m_memo << QStringLiteral(" - fakturami");
        // The filter lines follow in their canonical order.
        m_memo << memo.mid(1);
        if (!m_indeksy.isEmpty())
            m_memo << QStringLiteral(" - wybrane indeksy: ") + m_indeksy;
        if (!m_indeks.isEmpty())
            m_memo << QStringLiteral(" - wybrany indeks: ") + m_indeks;
        // Stays empty when no name was entered, which is sent as null. Otherwise % and _ in the
        // mask's result are escaped and the outer percent signs are not: a result of A_1 becomes
        // %A\_1%.
        QString pattern;
        if (!m_nazwa.isEmpty()) {
            pattern = QLatin1Char('%') +
                      ItemMaskPattern(m_nazwa)
                          .replace(QLatin1Char('%'), QStringLiteral("\\%"))
                          .replace(QLatin1Char('_'), QStringLiteral("\\_")) +
                      QLatin1Char('%');
            // The memo shows the name as the user typed it, without the escapes of the pattern.
            m_memo << QStringLiteral(" - filtr na nazwę: %") + m_nazwa + QLatin1Char('%');
        }
        // An unknown UID merely leaves out the memo line; the value is still passed to the
        // routine. The coalesce is needed because joining a NULL first name would make the whole
        // name NULL.
        if (!m_prac.isEmpty())
            if (const auto n = conn().exec(QStringLiteral("SELECT Nazwisko || ' ' || coalesce(Imie, '') AS n FROM "
                                                          "tblPracownicy WHERE UID = ?"),
                                           {m_prac});
                !n.isEmpty())
                m_memo << QStringLiteral(" - wybrany pracownik: ") + n.first().str(QStringLiteral("n")).trimmed();
        // Only Invoiced reads this option, so for the other kinds the text is empty, the value
        // null and the memo line absent.
        const QVariant asort = wholeOrNull(m_asort, QStringLiteral("Numer asortymentu"));
        if (!asort.isNull()) {
            const auto n = AssortmentPathName(conn(), asort.toInt());
            // If no path name is found, the number as entered stands alone in the memo.
            m_memo << (n ? QStringLiteral(" - asortyment: (") + m_asort + QStringLiteral(")") + *n
                         : QStringLiteral(" - asortyment: ") + m_asort);
        }
        TRangeList wk, skl;
        if (composite) {
            // Fills both range lists, for main items and for components, and is handed the memo to
            // extend. It has to run before the arguments are assembled, since the lists become
            // array arguments.
            const QString err = CompositeCardIndexes(conn(), m_wk, m_wkSkl, wk, skl, m_memo);
            if (!err.isEmpty()) {
                refuse(err);
                return;
            }
            if (m_bez == 1)
                m_memo << QStringLiteral(" - bez składowych z zerowym %ceny");
        }
        if (m_zamienniki == 1)
            m_memo << QStringLiteral(" - uwzględnione zamienniki do indeksów ");
        // One entry means that just the heading was added, and a heading with no options under it
        // is not worth printing.
        if (m_memo.size() == 1)
            m_memo.clear();
        // A ranking is shown in the memo but not applied within groups.
        const bool grouped = uklad != 0;
        // In a grouped report the limit is not parsed at all, so text that is not a number is
        // refused only when there is no grouping.
        const QVariant ilosc =
            grouped ? QVariant(QMetaType(QMetaType::Int)) : wholeOrNull(m_ilosc, QStringLiteral("Liczba indeksów"));
        const QVariant kryt = grouped ? QVariant(QMetaType(QMetaType::Int)) : QVariant(m_kryt.toInt());
        // wholeOrNull() refuses without leaving this method; this test keeps its substitute 0 from
        // reaching the routine.
        if (Failed())
            return;
        // Arguments are positional. Each branch must follow its routine's parameter order, with
        // the filter's own values placed straight after m_filter.typ by appendArgs().
        QVariantList a;
        switch (m_kind) {
        case TItemKind::Invoiced:
            a << m_od << m_do << m_typD << uklad << m_filter.typ;
            m_filter.appendArgs(a);
            a << ilosc << kryt << m_zamienniki
              << (m_prac.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(m_prac)) << asort
              << textArray(m_indeksy)
              << (pattern.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(pattern));
            m_rows = RunRoutine(conn(), QStringLiteral("rp_SprzInd"), a);
            break;
        case TItemKind::Deviations:
            // No date kind is sent here, unlike in the other two branches.
            a << m_od << m_do << uklad << m_filter.typ;
            m_filter.appendArgs(a);
            // The single index goes as plain text even when empty, whereas an empty name pattern
            // is sent as null.
            a << m_indeks << (pattern.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(pattern)) << ilosc
              << kryt;
            m_rows = RunRoutine(conn(), QStringLiteral("rp_SprzInd_Odch"), a);
            break;
        case TItemKind::Composite:
            // The date kind comes before the dates here but after them for Invoiced, so the
            // branches cannot share their opening arguments.
            a << m_typD << m_od << m_do << uklad << m_filter.typ;
            m_filter.appendArgs(a);
            // The main item ranges and the component ranges each take two arguments, low bounds
            // first.
            a << rangeArray(wk, true) << rangeArray(wk, false) << textArray(m_indeksy) << ilosc << kryt
              << rangeArray(skl, true) << rangeArray(skl, false) << m_bez << m_detail << m_zamienniki;
            m_rows = RunRoutine(conn(), QStringLiteral("rp_SprzIndKalk"), a);
            break;
        }
    }

    // The order of these lists is a contract: columns() and the group footer address the sums by
    // position. Inserting a value in the middle shifts every later index for that kind. The
    // lambdas keep bare char pointers, which is fine for string literals but not for temporary
    // text.
    std::vector<TValueFn> sumFns() const {
        auto m = [](const char* c) {
            return [c](const TReportContext& x) { return QVariant(amountOf(x, QLatin1String(c)).toString()); };
        };
        switch (m_kind) {
        case TItemKind::Invoiced:
            return {m("Il"), m("WartBrutto"), m("WartNetto"), m("WartZakupu"), m("WartUpustu")};
        case TItemKind::Deviations:
            return {m("Il"), m("WartNetto"), m("WartPrzed"), m("WartEwid"), m("WartCen")};
        case TItemKind::Composite: {
            // A component's row is a part of its main item's: only main items are summed.
            auto main = [](const char* c) {
                // With a main item of net 100 and components of 60 and 40, the rows add 100, 0 and
                // 0, so the total is 100 and not 200.
                return [c](const TReportContext& x) {
                    return x.text(QStringLiteral("RW")).isEmpty() ? QVariant(amountOf(x, QLatin1String(c)).toString())
                                                                  : QVariant(QStringLiteral("0"));
                };
            };
            return {main("Il"), main("Waga"), main("WartBrutto"), main("WartNetto")};
        }
        }
        return {};
    }

    // Gives the margin on net value when m_widok is 0, otherwise the markup on cost. For net 120
    // and cost 100 the difference is 20: on net that is 20 * 100 / 120, printed as 16.7, and on
    // cost it is 20.0.
    TPrintedNumber markup(Currency net, Currency cost) const {
        const Currency diff = net - cost;
        const Currency base = m_widok == 0 ? net : cost;
        // A zero base cannot be divided by, so the figure is set to 100, whatever the other amount
        // is.
        if (base == Currency())
            return MoneyText(QStringLiteral("100"), {}, 1);
        return MoneyText((diff * Currency::fromUnits(100) / base).toString(), QStringLiteral("-"), 1);
    }

    // Lists the columns from left to right for the current kind. lay() refers to them by number
    // for the upper headings, the item name and the footers, so adding or moving one means
    // adjusting those numbers too.
    std::vector<TItemColumn> columns() const {
        auto f = [](const char* c) { return [c](const TReportContext& x) { return x.text(QLatin1String(c)); }; };
        auto money = [](const char* c, int d = 2, const QString& zero = QString()) {
            return [c, d, zero](const TReportContext& x) { return MoneyText(x.field(QLatin1String(c)), zero, d); };
        };
        // The index is a position in the list that sumFns() returns for the same kind.
        auto sum = [](size_t i, int d = 2) {
            return [i, d](const TBandSums& s) { return MoneyText(s.value(i), {}, d); };
        };
        auto diff = [](const char* a, const char* b) {
            return [a, b](const TReportContext& x) {
                return MoneyText((amountOf(x, QLatin1String(a)) - amountOf(x, QLatin1String(b))).toString());
            };
        };
        // Takes the difference of two sums, so differences need no running sum of their own.
        auto sumDiff = [](size_t a, size_t b) {
            return [a, b](const TBandSums& s) { return MoneyText((s.at(a) - s.at(b)).toString()); };
        };
        std::vector<TItemColumn> c;
        // This extra first column moves all the others one place right, which is why lay() uses
        // number 2 for the item column here and 1 elsewhere.
        if (m_kind == TItemKind::Composite)
            c.push_back({QStringLiteral("Lp"),
                         26,
                         [](const TReportContext& x) { return QString::number(x.detailNo()); },
                         {},
                         {}});
        c.push_back({QStringLiteral("WK"), 24, f("WK"), {}, {}});
        // The item name is the second line under the code. For Composite the RW text, which is
        // empty on a main item, is put in front of the code.
        c.push_back({QStringLiteral("Indeks"),
                     m_kind == TItemKind::Deviations ? CodeWidth : 190.0,
                     m_kind == TItemKind::Composite ? TValueFn([](const TReportContext& x) {
                         return x.field(QStringLiteral("RW")).toString() + x.text(QStringLiteral("Indeks"));
                     })
                                                    : f("Indeks"),
                     f("NazwaInd"),
                     {}});
        if (m_kind == TItemKind::Deviations) {
            c.push_back({QStringLiteral("Ilość"), 64, money("Il", 3), {}, sum(0, 3)});
            c.push_back({QStringLiteral("zbytu"), 72, money("WartNetto"), {}, sum(1)});
            c.push_back({QStringLiteral("przed upustem"), 80, money("WartPrzed"), {}, sum(2)});
            c.push_back({QStringLiteral("ewidencyjnej"), 70, money("WartEwid"), {}, sum(3)});
            c.push_back({QStringLiteral("cennika centralnego"), 106, money("WartCen"), {}, sum(4)});
            const char* bases[] = {"WartPrzed", "WartEwid", "WartCen"};
            const QString titles[] = {QStringLiteral("przed upustem"), QStringLiteral("ewidecyjnej"),
                                      QStringLiteral("cennika centr.")};
            const double widths[] = {80, 70, 76};
            for (int i = 0; i < 3; ++i) {
                const char* b = bases[i];
                // Maps the three bases to their sums: i = 0, 1, 2 gives positions 2, 3, 4, which
                // are WartPrzed, WartEwid and WartCen. Both lists must keep the same order.
                const size_t bi = size_t(i + 2);
                // A net value of 90 against a base of 100 gives -10 here and -10.0 in the
                // percentage column that follows. The total percentage is worked out again from
                // the sums, because percentages of single rows cannot be added.
                c.push_back({titles[i], widths[i], diff("WartNetto", b), {}, sumDiff(1, bi)});
                c.push_back({QStringLiteral("%"),
                             52,
                             [b](const TReportContext& x) {
                                 return share(amountOf(x, QStringLiteral("WartNetto")) - amountOf(x, QLatin1String(b)),
                                              amountOf(x, QLatin1String(b)));
                             },
                             {},
                             [bi](const TBandSums& s) { return share(s.at(1) - s.at(bi), s.at(bi)); }});
            }
            c.push_back({QStringLiteral("sprzedaży"),
                         62,
                         [](const TReportContext& x) {
                             // A zero quantity prints as 0 instead of dividing by zero. The column
                             // has no total, as average prices do not add up.
                             const Currency il = amountOf(x, QStringLiteral("Il"));
                             return il == Currency()
                                        ? MoneyText(QStringLiteral("0"))
                                        : MoneyText((amountOf(x, QStringLiteral("WartNetto")) / il).toString());
                         },
                         {},
                         {}});
            return c;
        }
        c.push_back({QStringLiteral("Jm"), 28, f("Jm"), {}, {}});
        c.push_back({QStringLiteral("Ilość"), 70, money("Il", 3), {}, sum(0, 3)});
        if (m_kind == TItemKind::Composite) {
            c.push_back({QStringLiteral("Waga"), 70, money("Waga", 3), {}, sum(1, 3)});
            c.push_back({QStringLiteral("brutto"), 80, money("WartBrutto"), {}, sum(2)});
            c.push_back({QStringLiteral("netto"), 80, money("WartNetto"), {}, sum(3)});
            // The row shows the price supplied by the routine, but the total is net sum over
            // quantity sum: 300 / 40 gives 7.5. It is left blank when the quantities add up to
            // zero.
            c.push_back({QStringLiteral("cena"), 70, money("CenaSr"), {}, [](const TBandSums& s) {
                             return s.at(0) == Currency() ? TPrintedNumber()
                                                          : MoneyText((s.at(3) / s.at(0)).toString());
                         }});
            // No total is defined here; lay() places a share of its own in this column of the
            // group footer.
            c.push_back({QStringLiteral("%"), 50, money("ProcNetto"), {}, {}});
            return c;
        }
        // The second line of the value columns holds the matching price, with a single space
        // passed as the zero text.
        c.push_back(
            {QStringLiteral("brutto"), 72, money("WartBrutto"), money("CenaB", 2, QStringLiteral(" ")), sum(1)});
        c.push_back({QStringLiteral("netto"), 72, money("WartNetto"), money("CenaN", 2, QStringLiteral(" ")), sum(2)});
        // The tax is derived as gross minus net, in the rows and in the totals alike.
        c.push_back({QStringLiteral("VAT"), 66, diff("WartBrutto", "WartNetto"), {}, sumDiff(1, 2)});
        // From here to the end of the list the columns carry the cost flag, so the registry
        // setting blanks them together. A new column that reveals cost needs the flag as well.
        c.push_back({QStringLiteral("cen ewid."), 72, money("WartZakupu"), money("CenaE", 2, QStringLiteral(" ")),
                     sum(3), true});
        c.push_back({QStringLiteral("wartość"), 72, diff("WartNetto", "WartZakupu"), {}, sumDiff(2, 3), true});
        c.push_back({QStringLiteral("%"),
                     52,
                     [this](const TReportContext& x) {
                         return markup(amountOf(x, QStringLiteral("WartNetto")),
                                       amountOf(x, QStringLiteral("WartZakupu")));
                     },
                     {},
                     [this](const TBandSums& s) { return markup(s.at(2), s.at(3)); },
                     true});
        c.push_back({QStringLiteral("fakturowany"), 70, money("WartUpustu", 2, QStringLiteral(" ")), {}, sum(4), true});
        return c;
    }

    QString title() const {
        switch (m_kind) {
        case TItemKind::Invoiced:
            return QStringLiteral("Analiza sprzedaży fakturowanej");
        case TItemKind::Deviations:
            return QStringLiteral("Rozliczenie odchyleń w sprzedaży");
        case TItemKind::Composite:
            return QStringLiteral("Analiza sprzedaży złożonej");
        }
        return QString();
    }

    // Builds the page from top to bottom: headings, an optional client group, detail rows, and
    // group and report totals. Texts are given as functions evaluated while printing, so options
    // captured here must already be final.
    void lay() {
        const bool landscape = m_kind != TItemKind::Composite;
        // The width is that of an A4 page less two 10 mm margins: 297 - 20 = 277 in landscape and
        // 210 - 20 = 190 in portrait.
        const double w = landscape ? Mm(277) : Mm(190);
        m_l.page(QPageSize::A4, landscape).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        m_l.printIfEmpty(true);
        pageHeader(m_l, w, title());
        pageFooter(m_l, w);
        memoBand(m_l, w);
        const std::vector<TItemColumn> cols = columns();
        TColumns k;
        // Columns with a total are aligned right. The average price and the Composite percentage
        // have none, so they are picked out by title; changing those titles changes their
        // alignment.
        for (const TItemColumn& c : cols)
            k.col(c.title, c.width,
                  c.total || c.title == QStringLiteral("sprzedaży") || c.title == QLatin1String("%") ? Qt::AlignRight
                                                                                                     : Qt::AlignLeft,
                  4);
        TReportBand& ch = m_l.ColumnHeader();
        ch.height(30).font(Bold, 7);
        // Centres a heading over columns from..to, both included. If the first starts at 100 and
        // the last at 180 with width 72, the heading is 180 + 72 - 100 = 152 wide.
        auto over = [&](const QString& t, int from, int to) {
            ch.add(Label(t).at(k.left(from), 1, k.left(to) + k.width(to) - k.left(from), 11).center());
        };
        // The numbers below are positions in columns() for the kind at hand; for Invoiced, 4 to 6
        // are gross, net and VAT.
        if (m_kind == TItemKind::Invoiced) {
            over(QStringLiteral("Wartość/Cena wg cen sprzedaży"), 4, 6);
            over(QStringLiteral("Wartość/Cena wg"), 7, 7);
            // Must test m_widok the same way as markup(), or the heading would name a different
            // ratio from the one printed.
            ch.add(Label(m_widok == 0 ? QStringLiteral("Marża") : QStringLiteral("Narzut"))
                       .named(QStringLiteral("lMarza"))
                       .at(k.left(8), 1, k.left(9) + k.width(9) - k.left(8), 11)
                       .center());
            over(QStringLiteral("Upust"), 10, 10);
        } else if (m_kind == TItemKind::Deviations) {
            over(QStringLiteral("W y l i c z o n a   w a r t o ś ć   n e t t o   w g   c e n y"), 3, 6);
            over(QStringLiteral("O d c h y l e n i e   w   s t o s u n k u   d o   c e n y"), 7, 12);
            over(QStringLiteral("Średnia cena"), 13, 13);
        } else {
            over(QStringLiteral("Wartość wg cen sprzedaży"), 6, 7);
            over(QStringLiteral("Średnia"), 8, 8);
            over(QStringLiteral("Udział"), 9, 9);
        }
        ch.row(k, k.titles(), 13, 12);
        ch.add(Label(QStringLiteral("Nazwa"))
                   .at(k.left(m_kind == TItemKind::Composite ? 2 : 1), 20, 100, 10)
                   .font(Bold, 7));
        ch.add(HLine().at(0, 29, w, 0.5).pen(0.5));

        TDataLevel& m = m_l.Master(QStringLiteral("SP_SprzAsort"), m_rows);
        // Any grouping value that survived load() counts, including 3 for Invoiced.
        const bool grouped = m_uklad != 0;
        // The group is created even without grouping, so the code below needs no second path; its
        // footer is then disabled and given no height.
        TGroup& g = ClientGroup(m, grouped, w);
        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        d.height(25).font(Regular, 8);
        for (size_t i = 0; i < cols.size(); ++i) {
            // Settled once per column. A hidden column keeps its place and heading and prints
            // empty text, so the column numbers stay valid.
            const bool hidden = cols[i].cost && m_hideCost;
            auto first = cols[i].first;
            d.add(Expr([first, hidden](const TReportContext& x) { return hidden ? QString() : first(x); })
                      .at(k.left(int(i)), 0, k.width(int(i)), 12)
                      .align(k.alignment(int(i))));
            if (cols[i].second) {
                auto second = cols[i].second;
                // Column 1 or 2 with a second line is the item column in every kind, so its name
                // is aligned left and may run 300 wide, past its own column. Other second lines
                // keep their column's width.
                d.add(Expr([second, hidden](const TReportContext& x) { return hidden ? QString() : second(x); })
                          .at(k.left(int(i)), 12, i == 1 || i == 2 ? 300 : k.width(int(i)), 12)
                          .align(i == 1 || i == 2 ? Qt::AlignLeft : k.alignment(int(i))));
            }
        }
        const std::vector<TValueFn> fns = sumFns();
        // Shared by the group footer and the report summary. The expressions hold the sums through
        // a shared pointer, which keeps them alive after lay() returns, and read them when the
        // band prints.
        auto totals = [&](TReportBand& b, const std::shared_ptr<TBandSums>& s, const QString& caption) {
            b.add(HLine().at(k.left(3), 1, w - k.left(3), 0.5).pen(0.5));
            b.add(Label(caption).at(0, 3, k.left(3), 12).font(Bold, 8));
            for (size_t i = 0; i < cols.size(); ++i) {
                if (!cols[i].total)
                    continue;
                auto total = cols[i].total;
                // Totals are hidden along with their rows; otherwise the cost could be read from
                // the footer.
                const bool hidden = cols[i].cost && m_hideCost;
                b.add(Expr([s, total, hidden](const TReportContext&) { return hidden ? QString() : total(*s); })
                          .at(k.left(int(i)), 3, k.width(int(i)), 12)
                          .align(k.alignment(int(i)))
                          .font(Bold, 8));
            }
        };
        TReportBand& gf = g.Footer(QStringLiteral("K_Symbol"));
        gf.height(grouped ? 17 : 0).font(Bold, 8);
        gf.enabled = grouped;
        std::shared_ptr<TBandSums> groupSums;
        if (m_kind == TItemKind::Deviations) {
            // Every group closes with its totals.
            groupSums = std::make_shared<TBandSums>(fns);
            // These sums are made by hand, so they have to be cleared as each group starts, or one
            // group's amounts would run into the next.
            g.onStart([groupSums](const TReportContext&) { groupSums->reset(); });
        } else {
            // A group of a single row says nothing new in "Razem".
            groupSums = GroupSums(g, {}, fns);
        }
        totals(gf, groupSums, QStringLiteral("Razem"));
        if (m_kind == TItemKind::Composite) {
            gf.add(Expr([groupSums](const TReportContext& c) {
                       // Position 3 is the net sum for Composite, set against the kwotaOG value of
                       // the current row. It fills column 9, where totals() prints nothing.
                       const Currency og = amountOf(c, QStringLiteral("kwotaOG"));
                       return SharePercentText(groupSums->at(3), og);
                   })
                       .named(QStringLiteral("L_Proc"))
                       .at(k.left(9), 3, k.width(9), 12)
                       .right());
        }
        // Kept apart from the group sums and not reset here, so it runs through all groups up to
        // the summary.
        auto all = std::make_shared<TBandSums>(fns);
        // Rows are summed even when only totals print (the detail left out).
        d.beforePrint([this, groupSums, all](TBandEvent& e) {
            // Both sums are fed from this one handler, before the row's printing is decided;
            // adding a row elsewhere as well would count it twice.
            groupSums->add(e.ctx);
            all->add(e.ctx);
            // Rows are held back only for Deviations with m_detail at 0. Composite passes the same
            // option to its routine instead, and whatever rows come back are printed.
            e.print = m_detail != 0 || m_kind != TItemKind::Deviations;
        });
        TReportBand& s = m_l.Summary();
        s.height(18).font(Bold, 8);
        totals(s, all, QStringLiteral("Razem zestawienie"));
    }
};

} // namespace

// Ties each form name to a factory for one kind. Since the constructor reads the options and
// queries the database, creating a form through its factory already loads the data.
void RegisterItemAnalyses() {
    RegisterReportForm(QStringLiteral("TR_SprzInd"),
                       [](TMyReport& r) { return std::make_unique<TItemAnalysis>(r, TItemKind::Invoiced); });
    RegisterReportForm(QStringLiteral("TR_OdchSprz"),
                       [](TMyReport& r) { return std::make_unique<TItemAnalysis>(r, TItemKind::Deviations); });
    RegisterReportForm(QStringLiteral("TR_SprzIndKal"),
                       [](TMyReport& r) { return std::make_unique<TItemAnalysis>(r, TItemKind::Composite); });
}

} // namespace kalvero::statements
