/*
 * Builds five report forms over customer orders from two statement classes, with TOrderListKind
 * and TCompositeKind choosing the variant. Each constructor does the whole job: it reads the
 * parameters, turns them into routine arguments, fills m_rows from a database routine inside
 * run(), then describes a TTableLayout and hands it to layTable(). Columns, group keys and group
 * lines are functions over a TReportContext, so the field names in the layout must match those the
 * chosen routine returns. The memo lines grow beside the arguments, so a new filter has to be
 * added to both.
 */
#include "RU_ZestZamowienia.h"

#include "U_DateText.h"
#include "U_Globals.h"
#include "U_SalesFilter.h"
#include "U_StatementsDb.h"
#include "U_StatementsLists.h"
#include "U_TableStatement.h"

namespace kalvero::statements {

using namespace report;

namespace {

// A null that still carries the string type, so an absent text argument differs from an empty
// string and isNull() holds for it.
QVariant NullText() {
    return QVariant(QMetaType(QMetaType::QString));
}

// "dla okresu: od  -  do", or "dla dnia: od" for one day, after the title's stem.
QString TitleOfPeriod(const QString& many, const QString& one, const QDate& od, const QDate& do_) {
    return od != do_ ? many + DateText(od) + QStringLiteral("  -  ") + DateText(do_) : one + DateText(od);
}

// A comma list of items as a text array; each item quoted, so its own characters stay part of it.
QVariant ItemArray(const QString& list) {
    // Gives, for example, {"A1","B2"} for the typed text A1, B2.
    QStringList items;
    for (const QString& raw : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // SkipEmptyParts drops only parts of zero length. In "A, ,B" the middle part is a blank,
        // which becomes empty here and is skipped by the next test.
        QString t = raw.trimmed();
        if (t.isEmpty())
            continue;
        // Backslashes must be doubled before the quotes are escaped. In the other order the
        // backslash put before a quote would be doubled too, and the quote would end the item
        // early.
        t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        items << QLatin1Char('"') + t + QLatin1Char('"');
    }
    // Text with no real item, such as " , ", gives NULL and not the empty array {}, so it reaches
    // the routine just as an untouched field does.
    return items.isEmpty() ? NullText() : QVariant(QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}'));
}

// The returned function reads the row when it is called, not here. It captures the bare pointers
// by value, so callers must pass string literals or other storage that outlives the layout.
// Besides the four named fields the row must also have a Status field.
TCellText OrderHeader(const char* nr, const char* data, const char* firma, const char* id) {
    return [=](const TReportContext& c) {
        return QStringLiteral("zamówienie nr  ") + c.text(QLatin1String(nr)) + QStringLiteral("  z dnia  ") +
               DateOf(data)(c).toString() + QStringLiteral("  (") + c.text(QStringLiteral("Status")) +
               QStringLiteral(")") + QStringLiteral("    - ") + c.text(QLatin1String(firma)) + QStringLiteral(" (") +
               c.text(QLatin1String(id)) + QStringLiteral(")");
    };
}

// ByOrder can group by order or print a flat summary without totals. ByItem is always grouped by
// warehouse, card index and item, and totals its quantities.
enum class TOrderListKind { ByOrder, ByItem };

// "Zestawienie zamówień" (by order) and "Zestawienie zamówień (indeksami)" (by warehouse and item, with the stock
// left after each line's wants).
class TOrderList : public TTableStatement {
public:
    // The steps depend on each other: parameters are read as text, converted together, used for
    // the memo and the routine inside run(), and only then laid out. The locals are declared up
    // front because the lambdas fill them by reference and the layout reads them afterwards.
    TOrderList(TMyReport& r, TOrderListKind kind) : TTableStatement(r) {
        const bool byOrder = kind == TOrderListKind::ByOrder;
        const QString current = QString::number(G().CurrentMag);
        QString mag, wk, odb, as, status, nrZam;
        QDate od, do_;
        int jak = 1;
        qint64 grupy = 0;
        readParams([&](TStatementParams& p) {
            // The current warehouse serves in two ways: it replaces the parameter altogether when
            // falling back, and it is the default handed to textOr otherwise.
            mag = p.fallingBack() ? current : p.textOr(QStringLiteral("NrMag"), current);
            od = p.date(QStringLiteral("DataOd"), QDate(2001, 1, 2));
            do_ = p.date(QStringLiteral("DataDo"), Clock::today());
            wk = p.text(QStringLiteral("SprzInd_WK"));
            odb = p.text(QStringLiteral("AnUpusty_Odbiorca"));
            as = p.text(QStringLiteral("StanWart_Asort"));
            // Only ByOrder has a layout choice; ByItem keeps the initial 1. Anything but 0 counts
            // as 1, so jak holds just these two values from here on.
            if (byOrder)
                jak = p.integer(QStringLiteral("ProdMozl_Uklad"), 1) == 0 ? 0 : 1;
            status = p.text(QStringLiteral("ZestZam_Status"));
            nrZam = p.text(QStringLiteral("ZestZam_NrZam"));
            grupy = p.mask(QStringLiteral("Grupy_tblKartOp"));
        });
        // The value -1 stands for no choice of status. Clearing it makes number() return NULL
        // below, so neither the routine nor the memo gets a status.
        if (status == QLatin1String("-1"))
            status.clear();
        if (jak == 0)
            m_memo << QStringLiteral(" - sumarycznie");
        // One object converts all six texts and keeps the first error, so the refusal names the
        // first wrong field in this order. With "x" as warehouse and "y" as client, the text is
        // about the warehouse.
        TTypedArgs a;
        const QVariant magArg = a.number(mag, QStringLiteral("Numer magazynu"));
        const QVariant wkArg = a.number(wk, QStringLiteral("Kartoteka"));
        const QVariant odbArg = a.number(odb, QStringLiteral("Numer odbiorcy"));
        const QVariant asArg = a.number(as, QStringLiteral("Asortyment"));
        const QVariant statusArg = a.number(status, QStringLiteral("Stan zamówienia"));
        const QVariant nrArg = a.number(nrZam, QStringLiteral("Numer zamówienia"));
        if (!a.error().isEmpty())
            refuse(a.error());
        // Declared outside run() because the lambda replaces it when a card index was given, while
        // the header line is set after the lambda has ended.
        QString wkLine = QStringLiteral("Wszystkie kartoteki");
        run([&] {
            firmAndWarehouse(mag);
            if (!wkArg.isNull()) {
                const auto n = CardFileName(conn(), wkArg.toInt());
                // A number without a name in the database is still shown, as "Kartoteka: " and the
                // number, so the reader sees which filter was applied.
                wkLine = n ? QStringLiteral("(") + wk + QStringLiteral(")") + *n : QStringLiteral("Kartoteka: ") + wk;
            }
            if (!odbArg.isNull()) {
                const auto n = ClientName(conn(), odbArg.toInt());
                m_memo << QStringLiteral(" - kontrahent: ") + odb + (n ? QStringLiteral(" - ") + *n : QString());
            }
            if (!asArg.isNull()) {
                const auto n = AssortmentPathName(conn(), asArg.toInt());
                m_memo << (n ? QStringLiteral(" - asortyment: (") + as + QStringLiteral(")") + *n
                             : QStringLiteral(" - asortyment: ") + as);
            }
            // The position in this array is the status number, 0 to 3, so the order of the texts
            // must not change.
            static const std::array<const char*, 4> states{
                " - tylko zamówienia odrzucone", " - tylko zamówienia oczekujące",
                " - tylko zamówienia w trakcie realizacji", " - tylko zamówienia zrealizowane"};
            // The range check guards the array index. Another number, such as 7, adds no memo line
            // but still goes to the routine as its status argument.
            if (!statusArg.isNull() && statusArg.toInt() >= 0 && statusArg.toInt() <= 3)
                m_memo << QString::fromUtf8(states[size_t(statusArg.toInt())]);
            if (!nrArg.isNull())
                m_memo << QStringLiteral(" - zamówienie nr: ") + nrZam;
            if (grupy > 0)
                m_memo << GroupMemoLines(ItemGroups(conn()), grupy, QStringLiteral("Grupy: "), 150);
            // Without chosen groups the argument is a NULL of 64-bit type, not 0.
            const QVariant g = grupy > 0 ? QVariant(grupy) : QVariant(QMetaType(QMetaType::LongLong));
            // Arguments go by position, and the two lists differ: rp_ZestZamowienia takes jak
            // after the dates, while rp_ZestZamInd has no such argument. Inserting a filter
            // therefore means changing both lists and both routines together.
            m_rows = byOrder ? RunRoutine(conn(), QStringLiteral("rp_ZestZamowienia"),
                                          {magArg, od, do_, jak, statusArg, wkArg, asArg, odbArg, nrArg, g})
                             : RunRoutine(conn(), QStringLiteral("rp_ZestZamInd"),
                                          {magArg, od, do_, statusArg, wkArg, asArg, odbArg, nrArg, g});
        });
        // After a failure there may be no rows to show, so the constructor ends before any layout
        // is made.
        if (Failed())
            return;
        // The first six columns serve both kinds, with a narrower name column for ByItem, which
        // adds five columns after them where ByOrder adds three.
        TTableLayout t;
        t.title = TitleOfPeriod(QStringLiteral("Zestawienie zamówień dla okresu realizacji: "),
                                QStringLiteral("Zestawienie zamówień dla dnia realizacji: "), od, do_);
        t.headerLines = {wkLine};
        t.numbered = true;
        t.columns = {{QStringLiteral("Lp"), 24, Qt::AlignRight, {}},
                     {QStringLiteral("Mag"), 30, Qt::AlignRight, TextOf("NrMag")},
                     {QStringLiteral("WK"), 20, Qt::AlignLeft, TextOf("WK")},
                     {QStringLiteral("Indeks"), CodeWidth, Qt::AlignLeft, TextOf("Indeks")},
                     {QStringLiteral("Nazwa"), byOrder ? 230.0 : 170.0, Qt::AlignLeft, TextOf("Nazwa")},
                     {QStringLiteral("Jm"), 24, Qt::AlignLeft, TextOf("Jm")}};
        if (byOrder) {
            t.columns.push_back({QStringLiteral("Zamówione"), 80, Qt::AlignRight, NumberOf("IloscZ", 3)});
            t.columns.push_back({QStringLiteral("Zrealizowane"), 90, Qt::AlignRight, NumberOf("IloscR", 3)});
            t.columns.push_back({QStringLiteral("Akt. stan mag."), 96, Qt::AlignRight, NumberOf("Stan", 3)});
            // With jak at 0 no group key is set, so the summary is one flat list without order
            // headings.
            if (jak != 0) {
                t.groupKey = [](const TReportContext& c) { return c.text(QStringLiteral("Nr")); };
                t.groupLines = {OrderHeader("Nr", "Data", "Nazwa_Firmy", "IDOdbiorcy")};
            }
        } else {
            // Ordered and realised quantities add up over the lines of an item, so they carry a
            // sum, shown with three decimals like the cells.
            TTableColumn z{QStringLiteral("Zamówione"), 80, Qt::AlignRight, NumberOf("IloscZ", 3)};
            z.sum = AmountOf("IloscZ");
            z.sumDecimals = 3;
            TTableColumn r{QStringLiteral("Zrealizowane"), 90, Qt::AlignRight, NumberOf("IloscR", 3)};
            r.sum = AmountOf("IloscR");
            r.sumDecimals = 3;
            // Stock and its difference are levels, not flows, so they get a footer value in place
            // of a sum. Three order lines for an item with 10 in stock would otherwise total 30.
            TTableColumn s{QStringLiteral("Akt. stan magazynu"), 130, Qt::AlignRight, NumberOf("Stan", 3)};
            s.footer = NumberOf("Stan", 3);
            TTableColumn d{QStringLiteral("Różnica zapasu"), 100, Qt::AlignRight, NumberOf("DoStanu", 3)};
            d.footer = NumberOf("DoStanu", 3);
            t.columns.push_back({QStringLiteral("Termin realizacji"), 106, Qt::AlignLeft, DateOf("DataD")});
            // The columns are copied into the vector, so their sums and footers must be set before
            // this line.
            t.columns.insert(t.columns.end(), {z, r, s, d});
            // The separators keep different items apart. Warehouse 1 with card index 12 gives
            // "1|12|", and warehouse 11 with card index 2 gives "11|2|"; joined without them, both
            // would start with "112" and could merge into one group.
            t.groupKey = [](const TReportContext& c) {
                return c.text(QStringLiteral("NrMag")) + QLatin1Char('|') + c.text(QStringLiteral("WK")) +
                       QLatin1Char('|') + c.text(QStringLiteral("Indeks"));
            };
            t.numberPerGroup = true;
            // The group footer has no label of its own; its content is the sums and footer values
            // of the columns above.
            t.groupFooter = [](const TReportContext&) { return QString(); };
        }
        layTable(t);
    }
};

// The filters shared by the statements over orders and composite items, read as typed.
struct TCompositeInput {
    // Fields that read() does not fetch for a kind keep these defaults, so load() and lay() can
    // test them without asking which kind is running.
    QDate od, do_;
    int uklad = 0, bez = 0, jak = 1;
    QString wk, indeksy, wkSkl, ilosc, kryt;
    TSalesFilterInput f;
};

// The kind decides three things that must stay in step: which parameters read() fetches, which
// routine load() calls with which argument order, and which fields lay() expects in the rows.
enum class TCompositeKind { SalesAndOrders, OrdersToRealise, RealisationDates };

// "Sprzedaż i zamówienia wg symboli złożonych", "Zestawienie zamówienia wg symboli złożonych" and "Raport o
// realizacji zamówień": one form over the composite filters, each with its own routine and columns.
class TCompositeOrders : public TTableStatement {
public:
    // Failed() is tested after each stage, so unreadable parameters never start the query and a
    // refusal in load() never reaches the layout.
    TCompositeOrders(TMyReport& r, TCompositeKind kind) : TTableStatement(r), m_kind(kind) {
        read();
        if (!Failed())
            run([&] { load(); });
        if (!Failed())
            lay();
    }

private:
    TCompositeKind m_kind;
    TCompositeInput m_in;
    QString m_wkLine;

    // The parameters are fetched in widening sets. Dates, warehouse and the basic client filters
    // are read for each kind; RealisationDates stops there, OrdersToRealise goes on to card
    // indexes, items and groups, and only SalesAndOrders reads the rest. A new parameter belongs
    // above the return of the narrowest kind that needs it.
    void read() {
        const bool sales = m_kind == TCompositeKind::SalesAndOrders;
        const bool dates = m_kind == TCompositeKind::RealisationDates;
        readParams([&](TStatementParams& p) {
            m_in.od = p.date(QStringLiteral("DataOd"), FarDate);
            m_in.do_ = p.date(QStringLiteral("DataDo"), FarDate);
            // When falling back, RealisationDates gets an empty warehouse and the other two kinds
            // get "0"; the current warehouse, which TOrderList would take, is not used here.
            m_in.f.nrMag =
                p.fallingBack() ? (dates ? QString() : QStringLiteral("0")) : p.text(QStringLiteral("NrMag"));
            m_in.f.odbiorcy = p.text(QStringLiteral("SprzAsort_Odbiorcy"));
            m_in.f.segment = p.text(QStringLiteral("SprzAsort_SymbolRynku"));
            m_in.f.status = p.text(QStringLiteral("SprzAsort_StatusKlienta"));
            m_in.f.akwizytorzy = p.text(QStringLiteral("SprzAsort_Akwizytorzy"));
            m_in.f.region = p.text(QStringLiteral("Region"));
            if (dates)
                return;
            m_in.f.platnicy = p.text(QStringLiteral("Platnicy"));
            m_in.f.nip = p.text(QStringLiteral("SprzAsort_NIP"));
            m_in.wk = p.text(QStringLiteral("WK"));
            m_in.indeksy = p.text(QStringLiteral("Indeksy"));
            m_in.wkSkl = p.text(QStringLiteral("SprzIndKal_WK"));
            m_in.bez = p.integer(QStringLiteral("SprzIndKal_Bez"), 0);
            m_in.jak = p.integer(QStringLiteral("ProdMozl_Uklad"), 1);
            m_in.f.grupy = p.mask(QStringLiteral("Grupy_tblKartOp"));
            if (!sales)
                return;
            m_in.uklad = p.integer(QStringLiteral("SprzAsort_Uklad"), 0);
            m_in.ilosc = p.text(QStringLiteral("SprzInd_Ilosc"));
            m_in.kryt = p.text(QStringLiteral("SprzInd_KrytKal"), QStringLiteral("1"));
            m_in.f.kodyDok = p.text(QStringLiteral("KodyDok"));
            m_in.f.trasa = p.text(QStringLiteral("Trasa"));
        });
        // Any grouping other than 1 or 2 becomes 0, for example 3 or -1. Later code relies on this
        // when it tests only for zero or non-zero.
        if (m_in.uklad != 1 && m_in.uklad != 2)
            m_in.uklad = 0;
    }

    // AppendRanges adds exactly two entries, the low ends first and the high ends second, which is
    // why the indexes 0 and 1 are enough. The pair 1-5 and 12- gives {1,12} for low and {5,NULL}
    // for high.
    static QVariant ranges(const TRangeList& l, bool low) {
        QVariantList a;
        AppendRanges(a, l);
        return a[low ? 0 : 1];
    }

    // Validates what is left to check, collects the memo in printing order and runs the routine.
    // Each refusal returns at once, so m_rows is filled only after every check has passed.
    void load() {
        const bool sales = m_kind == TCompositeKind::SalesAndOrders;
        const bool dates = m_kind == TCompositeKind::RealisationDates;
        // A copy is taken so that the filter gets the grouping already narrowed to 0, 1 or 2,
        // while m_in stays as it was read.
        TSalesFilterInput in = m_in.f;
        in.uklad = m_in.uklad;
        TSalesFilter filter;
        QStringList memo;
        const QString error = BuildSalesFilter(in, &conn(), filter, memo);
        if (!error.isEmpty()) {
            refuse(error);
            return;
        }
        firmAndWarehouse(m_in.f.nrMag);
        m_memo << QStringLiteral("Wybrane opcje:");
        // Both start as integer NULLs and stay so unless a ranking is asked for and no grouping is
        // chosen.
        QVariant ilosc = QVariant(QMetaType(QMetaType::Int)), kryt = ilosc;
        if (sales && !m_in.ilosc.isEmpty()) {
            bool okI = false, okK = false;
            const int n = m_in.ilosc.toInt(&okI);
            // An empty criterion counts as 0, so "10" with nothing beside it means the 10 best
            // items by quantity. okK stays false in that case, so the check below looks at it only
            // when some text was typed.
            const int k = m_in.kryt.isEmpty() ? 0 : m_in.kryt.toInt(&okK);
            if (!okI || (!m_in.kryt.isEmpty() && !okK)) {
                refuse(QStringLiteral("\r\nLiczba indeksów lub kryterium nie jest liczbą: ") + m_in.ilosc +
                       QStringLiteral(", ") + m_in.kryt);
                return;
            }
            if (k == 0 || k == 1)
                m_memo << QStringLiteral(" - ") + m_in.ilosc +
                              (k == 0 ? QStringLiteral(" najlepiej sprzedajacych się indeksów wg ilości")
                                      : QStringLiteral(" najlepiej sprzedajacych się indeksów wg wartości"));
            // With grouping the ranking is named but not applied.
            if (m_in.uklad == 0) {
                ilosc = n;
                kryt = k;
            }
        }
        // The grouping line comes first among the filter's lines.
        int rest = 1;
        // For a grouped report with filter lines h, g, a, b, line g is placed here and mid(2)
        // later appends a and b. Without grouping, mid(1) appends g, a and b. Line h is left out
        // either way.
        if (m_in.uklad != 0 && memo.size() > 1) {
            m_memo << memo[1];
            rest = 2;
        }
        TRangeList wk, skl;
        if (!dates) {
            // The ranges of the main and the component card indexes come back through wk and skl,
            // and the memo is passed along too, so this call has to stay between the grouping line
            // and the item line.
            const QString err = CompositeCardIndexes(conn(), m_in.wk, m_in.wkSkl, wk, skl, m_memo);
            if (!err.isEmpty()) {
                refuse(err);
                return;
            }
            if (!m_in.indeksy.trimmed().isEmpty())
                m_memo << QStringLiteral(" - wybrane indeksy: ") + m_in.indeksy;
        }
        m_memo << memo.mid(rest);
        if (!dates && m_in.bez == 1)
            m_memo << QStringLiteral(" - bez składowych z zerowym %ceny");
        // A single line means that only the heading "Wybrane opcje:" is there, and a heading with
        // no options under it is not printed.
        if (m_memo.size() == 1)
            m_memo.clear();
        // Only the OrdersToRealise layout prints this line, as its header.
        m_wkLine = QStringLiteral("Wszystkie kartoteki");

        // Every routine takes the two dates first; what follows is positional and differs by kind.
        QVariantList a{m_in.od, m_in.do_};
        switch (m_kind) {
        case TCompositeKind::SalesAndOrders:
            a << m_in.uklad;
            // This routine takes the whole filter in the order appendArgs writes it, right after
            // the grouping.
            filter.appendArgs(a);
            a << ranges(wk, true) << ranges(wk, false) << ItemArray(m_in.indeksy) << ilosc << kryt << ranges(skl, true)
              << ranges(skl, false) << m_in.bez << m_in.jak;
            m_rows = RunRoutine(conn(), QStringLiteral("rp_ZamSprzKalk"), a);
            break;
        case TCompositeKind::OrdersToRealise: {
            // The filter is written to a scratch list because this routine wants its parts in
            // another order. The numbers below are positions in what appendArgs writes, up to
            // f[15], so a change of order there would send wrong values here without any compile
            // error.
            QVariantList f;
            filter.appendArgs(f);
            // p_NrMag, ranges of the main card indexes, items, groups, then the client filters.
            a << f[0] << ranges(wk, true) << ranges(wk, false) << ItemArray(m_in.indeksy) << f[15] << f[2] << f[3]
              << f[4] << f[5] << f[8] << f[9] << f[10] << f[12] << f[14] << ranges(skl, true) << ranges(skl, false)
              << m_in.bez << (m_in.jak == 0 ? 0 : 1);
            m_rows = RunRoutine(conn(), QStringLiteral("rp_ZestZamDo"), a);
            break;
        }
        case TCompositeKind::RealisationDates: {
            QVariantList f;
            filter.appendArgs(f);
            // Uses the same positions as OrdersToRealise but leaves out 4, 5, 8 and 15, so both
            // lists have to be revised if appendArgs changes.
            a << f[0] << f[2] << f[3] << f[9] << f[10] << f[12] << f[14];
            m_rows = RunRoutine(conn(), QStringLiteral("rp_ZestZamZr"), a);
            break;
        }
        }
    }

    void lay() {
        TTableLayout t;
        t.numbered = true;
        const QString blank = QStringLiteral(" ");
        // Takes the column by value and returns it with its total set, which lets columns be
        // completed inside the initialiser lists. It handles one source field; totals over two
        // fields go through sumOf.
        auto summed = [](TTableColumn c, const char* column, int decimals) {
            c.sum = MainAmountOf(column);
            c.sumDecimals = decimals;
            return c;
        };
        // Adds two fields for the totals. A value that does not convert to Currency counts as
        // zero, so a missing amount and 5 give 5 and the total is not lost.
        auto sumOf = [](const char* a, const char* b) {
            const TValueFn fa = MainAmountOf(a), fb = MainAmountOf(b);
            return [fa, fb](const TReportContext& c) {
                return QVariant((Currency::fromVariant(fa(c)).value_or(Currency()) +
                                 Currency::fromVariant(fb(c)).value_or(Currency()))
                                    .toString());
            };
        };
        // The cell counterpart of sumOf: it adds the two fields of the current row and formats the
        // result. The text for zero is captured by copy, so a temporary argument is fine, but the
        // field names are kept as pointers and must be literals.
        auto rowSum = [](const char* a, const char* b, int dec, const QString& zero) {
            return [a, b, dec, zero](const TReportContext& c) {
                const Currency v = Currency::fromVariant(c.field(QLatin1String(a))).value_or(Currency()) +
                                   Currency::fromVariant(c.field(QLatin1String(b))).value_or(Currency());
                return MoneyText(v.toString(), zero, dec);
            };
        };
        // A component's code under its product's, after "  - ": its column holds both.
        auto item = [](const TReportContext& c) {
            return c.text(QStringLiteral("RW")) + c.text(QStringLiteral("Indeks"));
        };
        switch (m_kind) {
        case TCompositeKind::SalesAndOrders: {
            t.title = QStringLiteral("Sprzedaż  i zamówienia do realizacji (oczekujące i w trakcie realizacji) - wg "
                                     "symboli złożonych");
            // The period goes into m_period for this kind, whereas the other two kinds put it into
            // the title.
            m_period = PeriodCaption(m_in.od, m_in.do_);
            TTableColumn total{QStringLiteral("R a z e m"),       58, Qt::AlignRight,
                               rowSum("Il", "IlO", 3, QString()), {}, QStringLiteral("ilość")};
            // Printed cells and totals must use the same pair of fields. With 3 sold and 2 ordered
            // the cell shows 5, and this sum has to add up the same 5.
            total.sum = sumOf("Il", "IlO");
            total.sumDecimals = 3;
            TTableColumn totalV{QString(),
                                76,
                                Qt::AlignRight,
                                rowSum("WartNetto", "WartNettoO", 2, blank),
                                {},
                                QStringLiteral("wart.netto")};
            totalV.sum = sumOf("WartNetto", "WartNettoO");
            // Columns with an empty title belong to the titled one on their left: "S p r z e d a
            // ż" covers quantity, net and gross. Moving a column alone would put it under the
            // wrong heading.
            t.columns = {
                {QStringLiteral("Lp"), 20, Qt::AlignRight, {}},
                {QStringLiteral("WK"), 24, Qt::AlignLeft, TextOf("WK")},
                {QStringLiteral("Indeks"), CodeWidth + 18, Qt::AlignLeft, item, TextOf("NazwaInd"),
                 QStringLiteral("Nazwa")},
                {QStringLiteral("Jm"), 20, Qt::AlignLeft, TextOf("JM")},
                summed({QStringLiteral("S p r z e d a ż"),
                        56,
                        Qt::AlignRight,
                        NumberOf("Il", 3),
                        {},
                        QStringLiteral("Ilość")},
                       "Il", 3),
                summed(
                    {QString(), 76, Qt::AlignRight, NumberOf("WartNetto", 2, blank), {}, QStringLiteral("wart.netto")},
                    "WartNetto", 2),
                summed({QString(),
                        76,
                        Qt::AlignRight,
                        NumberOf("WartBrutto", 2, blank),
                        {},
                        QStringLiteral("wart.brutto")},
                       "WartBrutto", 2),
                summed({QStringLiteral("Zamówienia w okresie"),
                        56,
                        Qt::AlignRight,
                        NumberOf("IlO", 3),
                        {},
                        QStringLiteral("ilość")},
                       "IlO", 3),
                summed(
                    {QString(), 76, Qt::AlignRight, NumberOf("WartNettoO", 2, blank), {}, QStringLiteral("wart.netto")},
                    "WartNettoO", 2),
                total,
                totalV,
                summed({QStringLiteral("Pozostałe zamówienia"),
                        56,
                        Qt::AlignRight,
                        NumberOf("IlP", 3),
                        {},
                        QStringLiteral("ilość")},
                       "IlP", 3),
                summed(
                    {QString(), 76, Qt::AlignRight, NumberOf("WartNettoP", 2, blank), {}, QStringLiteral("wart.netto")},
                    "WartNettoP", 2)};
            // The client fields are used only with a grouping of 1 or 2; with 0 the items form one
            // list that ends in the overall summary.
            if (m_in.uklad != 0) {
                t.groupKey = [](const TReportContext& c) { return c.text(QStringLiteral("Symbol")); };
                t.groupLines = {[](const TReportContext& c) {
                                    return c.text(QStringLiteral("Symbol")) + QStringLiteral(" - ") +
                                           c.text(QStringLiteral("Nazwa"));
                                },
                                [](const TReportContext& c) {
                                    return c.text(QStringLiteral("Adres")) + QStringLiteral("   NIP: ") +
                                           c.text(QStringLiteral("NIPa"));
                                }};
                t.groupFooter = [](const TReportContext&) { return QStringLiteral("Razem"); };
            }
            t.summary = QStringLiteral("Razem zestawienie");
            break;
        }
        case TCompositeKind::OrdersToRealise:
            t.title =
                TitleOfPeriod(QStringLiteral("Zestawienie zamówień do realizacji (wg symboli złożonych) z okresu: "),
                              QStringLiteral("Zestawienie zamówień do realizacji (wg symboli złożonych) z dniu: "),
                              m_in.od, m_in.do_);
            t.headerLines = {m_wkLine};
            t.columns = {
                {QStringLiteral("Lp"), 22, Qt::AlignRight, {}},
                {QStringLiteral("Mag"), 30, Qt::AlignRight, TextOf("NrMag")},
                {QStringLiteral("WK"), 20, Qt::AlignLeft, TextOf("WK")},
                {QStringLiteral("Indeks"), CodeWidth + 18, Qt::AlignLeft, item},
                {QStringLiteral("Nazwa"), 200, Qt::AlignLeft, TextOf("NazwaInd")},
                {QStringLiteral("Jm"), 24, Qt::AlignLeft, TextOf("Jm")},
                summed({QStringLiteral("Ilość"), 70, Qt::AlignRight, NumberOf("Il", 3)}, "Il", 3),
                summed({QStringLiteral("Wartość netto"), 96, Qt::AlignRight, NumberOf("WartNetto", 2)}, "WartNetto", 2),
                summed({QStringLiteral("Wartość brutto"), 100, Qt::AlignRight, NumberOf("WartBrutto", 2)}, "WartBrutto",
                       2)};
            t.groupKey = [](const TReportContext& c) { return c.text(QStringLiteral("NrZam")); };
            // OrderHeader returns a function, so it is built and called for the row at hand before
            // the declared date is added. The field names differ from those TOrderList passes,
            // because the rows come from another routine.
            t.groupLines = {[](const TReportContext& c) {
                return OrderHeader("NrZam", "DataZam", "Nazwa", "Symbol")(c).toString() +
                       QStringLiteral("    Data deklarowanej realizacji: ") + DateOf("DataD")(c).toString();
            }};
            // With jak at 0 the orders keep their headings but get no total line.
            if (m_in.jak != 0)
                t.groupFooter = [](const TReportContext&) { return QStringLiteral("Razem"); };
            break;
        case TCompositeKind::RealisationDates:
            t.title =
                TitleOfPeriod(QStringLiteral("Raport o terminie realizacji zamówień z okresu: "),
                              QStringLiteral("Raport o terminie realizacji zamówień z dnia: "), m_in.od, m_in.do_);
            // The seven columns add up to a width of 556, and this is the one layout here that
            // turns landscape off.
            t.landscape = false;
            t.columns = {{QStringLiteral("Lp"), 22, Qt::AlignRight, {}},
                         {QStringLiteral("Nr zam."), 52, Qt::AlignRight, TextOf("Nr")},
                         {QStringLiteral("Data zam."), 64, Qt::AlignLeft, DateOf("DataZ")},
                         {QStringLiteral("Klient"), 180, Qt::AlignLeft,
                          [](const TReportContext& c) {
                              return c.text(QStringLiteral("Nazwa_Firmy")) + QStringLiteral(" (") +
                                     c.text(QStringLiteral("IDOdbiorcy")) + QStringLiteral(")");
                          }},
                         {QStringLiteral("Data dekl.real."), 96, Qt::AlignLeft, DateOf("DataD")},
                         {QStringLiteral("Data realizacji"), 94, Qt::AlignLeft, DateOf("DataR")},
                         {QStringLiteral("Przekr."), 48, Qt::AlignRight, TextOf("Przekr")}};
            break;
        }
        layTable(t);
    }
};

} // namespace

// Registration only stores factories under the form names. Since the constructors read, query and
// lay out, all of that work happens when a factory is called, and the names must match those used
// to open the forms.
void RegisterOrderStatements() {
    RegisterReportForm(QStringLiteral("TR_ZestZamowienia"),
                       [](TMyReport& r) { return std::make_unique<TOrderList>(r, TOrderListKind::ByOrder); });
    RegisterReportForm(QStringLiteral("TR_ZestZamowienia1"),
                       [](TMyReport& r) { return std::make_unique<TOrderList>(r, TOrderListKind::ByItem); });
    RegisterReportForm(QStringLiteral("TR_ZamSprzKalk"), [](TMyReport& r) {
        return std::make_unique<TCompositeOrders>(r, TCompositeKind::SalesAndOrders);
    });
    RegisterReportForm(QStringLiteral("TR_ZestZamDo"), [](TMyReport& r) {
        return std::make_unique<TCompositeOrders>(r, TCompositeKind::OrdersToRealise);
    });
    RegisterReportForm(QStringLiteral("TR_ZestZamZr"), [](TMyReport& r) {
        return std::make_unique<TCompositeOrders>(r, TCompositeKind::RealisationDates);
    });
}

} // namespace kalvero::statements
