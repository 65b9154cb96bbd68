/*
 * Prints five table statements, from a price list to margin, order, branch and market analyses,
 * with one class driven by a table of specs. A spec's prepare function reads and checks the
 * parameters, fills the captions and the memo and fetches the rows; unless that failed, lay()
 * turns the spec's columns, group and sum cells into bands. Cells and sums are closures evaluated
 * while printing, against the current row, the running sums or the fetched table. Sum cells name
 * their amounts by position in the spec's list of sums, so the two have to change together.
 */
#include "RU_SprzTabele.h"

#include "RU_Naleznosci.h"
#include "U_DefinedStatement.h"
#include "U_Globals.h"
#include "U_SalesFilter.h"
#include "U_StatementBands.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"
#include "U_SysVars.h"

namespace kalvero::statements {

using namespace report;

namespace {

using TCellFn = TValueFn;
// A footer or summary cell from the sums of its rows (and the rows themselves, for figures every row carries).
using TSumFn = std::function<QVariant(const TBandSums&, const TReportTable&)>;

// One column of the table. `right` does more than align: it also keeps the cell from stretching.
struct TTableColumn {
    QString title;
    double width;
    TCellFn cell;
    bool right = false;
};
// `column` counts from 0 in the spec's columns and lends the cell its position, width and
// alignment.
struct TLineCell {
    int column;
    TCellFn cell;
};
// A figure under a column, counted from 0. In a list of these the leftmost has to come first,
// since lay() ends the caption where the first one begins.
struct TSumCell {
    int column;
    TSumFn text;
};
// Both ends are included: from 5 to 10 spans six columns.
struct TOverTitle {
    QString text;
    int from, to;
};

class TTableStatement;

// What makes one of these statements differ from another: its parameters and routine (prepare), its columns, its
// group with the footer's sums, its summary and the band events of its own.
struct TTableSpec {
    // The entries in specs() are filled by position, so a field added in the middle or moved
    // shifts the meaning of the values after it.
    QString formClass, dataset;
    bool landscape;
    // Has to leave the title, the captions and the rows ready for lay(), which runs right after
    // it, or refuse the statement.
    std::function<void(TTableStatement&)> prepare;
    std::vector<TOverTitle> over; // titles above spans of columns
    std::vector<TTableColumn> columns;
    std::vector<TLineCell> secondLine; // a second line of each row under the same columns
    // The position in this list is the index given to sumOf and ratioOf.
    std::vector<TValueFn> sums;        // the amounts the footers and the summary add up
    TValueFn groupKey;                 // none: no groups
    TCellFn groupCaption;              // the group header's text; none: a header without content
    TCellFn footerCaption;             // read at the group's first row
    std::vector<TSumCell> footerCells;
    bool footerAlways = false; // else only under a group of two rows or more
    QString summaryCaption;    // empty: no summary
    std::vector<TSumCell> summaryCells;
    // Called last in lay(), when the detail band already has its cells; none: no events.
    std::function<void(TTableStatement&, TReportBand& detail)> events;
};

// A column's text; nothing for a NULL (a summary row has no warehouse).
QString field(const TReportContext& c, const char* name) {
    const QVariant v = c.field(QLatin1String(name));
    return v.isNull() ? QString() : v.toString().trimmed();
}
// The factories from here on keep `name` as a pointer, so they are meant for string literals; a
// temporary buffer would be gone by the time a cell prints.
TCellFn text(const char* name) {
    return [name](const TReportContext& c) { return field(c, name); };
}
// Quantities are printed with 3 decimals, money with 2. `zero` is the text handed to MoneyText for
// zero amounts; several columns of the margin analysis pass a single space.
TCellFn amount(const char* name, int decimals = 2, const QString& zero = QString()) {
    return [name, decimals, zero](const TReportContext& c) {
        return MoneyText(c.field(QLatin1String(name)), zero, decimals);
    };
}
TCellFn date(const char* name) {
    return [name](const TReportContext& c) {
        // The NULL test comes first so that a missing date prints as nothing and never reaches the
        // date formatting.
        const QVariant v = c.field(QLatin1String(name));
        return v.isNull() ? QString() : DateText(v.toDate());
    };
}
// The raw column, not its printed text: sums and group keys need the value itself.
TValueFn value(const char* name) {
    return [name](const TReportContext& c) { return c.field(QLatin1String(name)); };
}
// i is the place in the spec's `sums`: with Ilosc first and Wartosc second, sumOf(0, 3) prints the
// quantity and sumOf(1) the value.
TSumFn sumOf(size_t i, int decimals = 2, const QString& zero = QString()) {
    return
        [i, decimals, zero](const TBandSums& s, const TReportTable&) { return MoneyText(s.value(i), zero, decimals); };
}
// A quotient of two sums, nothing when the divisor is 0.
TSumFn ratioOf(size_t num, size_t den) {
    // Used for an average price: value 150 over quantity 60 gives 2.5. Dividing the sums weights
    // the price by quantity, which a plain average of the rows' prices would not do.
    return [num, den](const TBandSums& s, const TReportTable&) {
        return s.at(den) == Currency() ? TPrintedNumber() : MoneyText((s.at(num) / s.at(den)).toString());
    };
}
// A NULL that still carries the integer type for the routine's argument.
QVariant nullInt() {
    return QVariant(QMetaType(QMetaType::Int));
}

// The shortest decimal form of an amount with a decimal comma: 10 gives 10, 7.5 gives 7,5.
QString ShortDecimal(Currency c) {
    return c.toString().replace(QLatin1Char('.'), QLatin1Char(','));
}

// The ends of a range list as array literals of whole numbers (NULL: an open end); NULL for an empty list.
QVariant rangeEnds(const TRangeList& list, bool lower) {
    // Two calls write out the lower and the upper ends in the same order, so one position in both
    // arrays describes one range: 1 to 5 and 8 upwards give {1,8} and {5,NULL}.
    if (list.isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    QStringList out;
    for (const TRange& r : list) {
        const auto& v = lower ? r.lo : r.hi;
        out << (v ? QString::number(*v) : QStringLiteral("NULL"));
    }
    return QLatin1Char('{') + out.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Carries out a spec. The public part is the workspace of the prepare functions, which stand
// outside the class; lay() then reads what they left in it.
class TTableStatement : public TDefinedStatement {
public:
    // The members are initialised before this body runs, so prepare can fill them at once. lay()
    // is left out after a refusal or a failure.
    TTableStatement(TMyReport& r, const TTableSpec& spec) : TDefinedStatement(r), m_spec(spec) {
        spec.prepare(*this);
        if (!Failed())
            lay();
    }

    // Left empty, it keeps the label out of the page header.
    QString cardFile;
    // Filled by prepare. The sum cells keep a pointer to this member and read it while printing,
    // so it has to stay in place until then.
    TReportTable rows;
    int option = 0; // a setting the band events read

    // A whole number typed in a parameter: NULL when blank; refused (with the statement) when no whole number.
    QVariant whole(const QString& t, const QString& what) {
        // The caller gets a value back even after a refusal, so Failed(), not the result, tells
        // whether the text was accepted.
        QVariant out;
        QString error;
        if (!ParseOptionalWhole(t, what, out, &error))
            refuse(QStringLiteral("\r\n") + error);
        return out;
    }
    // The memo's group lines of the mask.
    void groupLines(qint64 mask, int limit) {
        // With no group chosen the mask is 0 and the list of groups is not fetched at all. The
        // look-up needs the connection, so the prepare functions call this inside run().
        if (mask > 0)
            m_memo << GroupMemoLines(ItemGroups(conn()), mask, QStringLiteral(" - grupy: "), limit);
    }
    // A memo line of a looked-up value: the prefix, "(" value ")", the separator and the name; the value alone
    // when the look-up found nothing.
    void namedLine(const QString& prefix, const QString& value, const std::optional<QString>& name,
                   const QString& separator = QStringLiteral("  ")) {
        // With the prefix " - kontrahent: ", value 12 and name Alfa the line reads " - kontrahent:
        // (12)  Alfa"; with no name it reads " - kontrahent: 12".
        m_memo << (name ? prefix + QLatin1Char('(') + value + QLatin1Char(')') + separator + *name : prefix + value);
    }
    // "Wybrane opcje:" alone says nothing: the memo is then cleared.
    void closeMemo() {
        // Has to follow all the optional lines, because it judges by the count: one line means
        // just the heading.
        if (m_memo.size() == 1)
            m_memo.clear();
    }

private:
    void lay() {
        // A4 less two margins of 10 mm: 297 - 20 = 277 in landscape, 210 - 20 = 190 upright.
        const double w = m_spec.landscape ? Mm(277) : Mm(190);
        m_l.page(QPageSize::A4, m_spec.landscape).margins(Mm(10), Mm(10), Mm(10), Mm(10));
        // A statement without rows still prints, so its title and chosen options can be read.
        m_l.printIfEmpty(true);
        pageHeader(m_l, w, title);
        if (!cardFile.isEmpty())
            m_l.PageHeader().add(
                Label(cardFile).named(QStringLiteral("LNazwaWK")).at(w * 0.6, 13, w * 0.4, 12).right());
        pageFooter(m_l, w);
        memoBand(m_l, w);

        TColumns k;
        // Column numbers in the second line, in the sum cells and in the titles above all follow
        // from this order.
        for (const TTableColumn& c : m_spec.columns)
            k.col(c.title, c.width, c.right ? Qt::AlignRight : Qt::AlignLeft, 5);
        // Titles above need a head of two lines: they stand at 2, the columns' own titles at 14
        // and the rule at 27 of a band 28 high.
        if (m_spec.over.empty()) {
            SimpleColumnHead(m_l, k, w);
        } else {
            TReportBand& ch = m_l.ColumnHeader();
            ch.height(28).font(Bold, 7);
            // A title starts at the left edge of its first column, ends at the right edge of its
            // last one and is centred between them.
            for (const TOverTitle& o : m_spec.over)
                ch.add(Label(o.text).at(k.left(o.from), 2, k.left(o.to) + k.width(o.to) - k.left(o.from), 11).center());
            ch.row(k, k.titles(), 14, 11);
            ch.add(HLine().at(0, 27, w, 0.5).pen(0.5));
        }

        TDataLevel& m = m_l.Master(m_spec.dataset, rows);
        TGroup* g = nullptr;
        // Carries the footer's caption from the start of a group to its end. The closures that
        // write and read it run after lay() has returned, hence a shared string and not a plain
        // local one.
        auto footerCaption = std::make_shared<QString>();
        if (m_spec.groupKey) {
            g = &m.Group(QStringLiteral("QRGroup1"), m_spec.groupKey);
            TReportBand& gh = g->Header();
            // Without a caption the header shrinks to nothing but is still kept, as its event may
            // be needed to pick up the footer's caption.
            gh.height(m_spec.groupCaption ? 14 : 0).font(Bold, 8);
            if (auto caption = m_spec.groupCaption)
                gh.add(Expr([caption](const TReportContext& c) { return caption(c); }).at(0, 1, w, 12));
            // Read while the group's first row is current, so the footer does not depend on which
            // row is current when it prints. The sales by orders take the order number for their
            // totals this way.
            if (auto caption = m_spec.footerCaption)
                gh.beforePrint([caption, footerCaption](TBandEvent& e) { *footerCaption = caption(e.ctx).toString(); });
            // Called for its effect: the footer is reached through the pointer g->footer further
            // down.
            g->Footer();
        }
        TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
        // Two lines of 11 and one unit to spare make 23.
        d.height(m_spec.secondLine.empty() ? 12 : 23).font(Regular, 7);
        std::vector<TReportControl> cells;
        for (const TTableColumn& c : m_spec.columns) {
            auto cell = c.cell;
            // Only left-aligned text may stretch, and only in tables without groups. `cell` is a
            // copy, so the closure owns its function.
            cells.push_back(Expr([cell](const TReportContext& x) { return cell(x); }).stretch(!c.right && !g));
        }
        d.row(k, std::move(cells), 0, 11);
        // Lies directly under the first line, at 11, and borrows the edges and the alignment of
        // the column it names.
        for (const TLineCell& c : m_spec.secondLine) {
            auto cell = c.cell;
            d.add(Expr([cell](const TReportContext& x) { return cell(x); })
                      .at(k.left(c.column), 11, k.width(c.column), 11)
                      .align(k.alignment(c.column)));
        }
        // A pointer to the member, for figures read from the rows instead of summed; it holds
        // while the statement exists.
        const TReportTable* table = &rows;
        // Fills a footer or summary band: the caption on the left, then the sum cells under their
        // columns. Capturing k by reference works because place is called only in lay(); the cells
        // inside copy what they need for printing.
        auto place = [&k, table](TReportBand& b, const QString& caption, TCellFn captionFn,
                                 const std::vector<TSumCell>& cells, TBandSumsPtr sums) {
            // The caption runs up to 4 short of the first sum: with a first cell in column 3 it
            // covers columns 0 to 2. With a sum in column 0 there is no room to measure, and the
            // width falls back to 200.
            const int first = cells.empty() ? int(k.count()) : cells.front().column;
            const double capWidth = first > 0 ? k.left(first) - 4 : 200;
            // A caption function wins over the fixed text, so a group footer says Razem only when
            // the spec has no footerCaption.
            if (captionFn)
                b.add(Expr([captionFn](const TReportContext& c) { return captionFn(c); })
                          .named(QStringLiteral("L_kod"))
                          .at(0, 3, capWidth, 12));
            else
                b.add(Label(caption).at(0, 3, capWidth, 12));
            for (const TSumCell& c : cells) {
                auto fn = c.text;
                b.add(Expr([fn, sums, table](const TReportContext&) { return fn(*sums, *table); })
                          .at(k.left(c.column), 3, k.width(c.column), 12)
                          .right());
            }
        };
        if (g) {
            // The sums are tied to the detail band here, before the footer's cells are placed,
            // because those cells share them.
            auto groupSums = GroupSums(*g, {&d}, m_spec.sums);
            TReportBand& gf = *g->footer;
            gf.height(18).font(Bold, 7);
            gf.add(HLine().at(0, 1, w, 0.5).pen(0.5));
            place(gf, QStringLiteral("Razem"),
                  m_spec.footerCaption ? TCellFn([footerCaption](const TReportContext&) { return *footerCaption; })
                                       : TCellFn(),
                  m_spec.footerCells, groupSums);
            // Set after GroupSums has worked on the group, so that an order of a single line gets
            // its total as well.
            if (m_spec.footerAlways)
                gf.beforePrint([](TBandEvent& e) { e.print = true; });
        }
        // The price list leaves the caption empty and so ends without a summary.
        if (!m_spec.summaryCaption.isEmpty()) {
            // A second set of sums, apart from the group's: it is not reset between groups and
            // ends as the total of the rows printed.
            auto all = std::make_shared<TBandSums>(m_spec.sums);
            d.afterPrint([all](TBandEvent& e) { all->add(e.ctx); });
            TReportBand& s = m_l.Summary();
            s.height(18).font(Bold, 8);
            s.add(HLine().at(0, 1, w, 0.5).pen(0.5));
            place(s, m_spec.summaryCaption, {}, m_spec.summaryCells, all);
        }
        // Comes last because the events may go through the detail's cells by index, as
        // marketEvents does.
        if (m_spec.events)
            m_spec.events(*this, d);
    }

    const TTableSpec& m_spec;
};

// ---- the price list ----

void prepareCennik(TTableStatement& s) {
    QDate day;
    QString typ, mag, wk, odb, segment, asort, waluta, kodDok, nrDok;
    Currency upust;
    int pokaz = 0, kolejnosc = 0, zerowe = 1;
    qint64 grupy = 0;
    s.readParams([&](TStatementParams& p) {
        day = p.date(QStringLiteral("StanWart_Data"), Clock::today());
        // When falling back, the type stays empty and gets no memo line; otherwise a missing type
        // means Centralny.
        typ = p.fallingBack() ? QString() : p.textOr(QStringLiteral("Cennik_Typ"), QStringLiteral("Centralny"));
        mag = p.textOr(QStringLiteral("NrMag"), QString());
        wk = p.text(QStringLiteral("SprzInd_WK"));
        odb = p.text(QStringLiteral("AnUpusty_Odbiorca"));
        segment = p.text(QStringLiteral("SprzAsort_SymbolRynku"));
        asort = p.text(QStringLiteral("StanWart_Asort"));
        // Read straight from the report's parameters as a Currency; the fallback works without a
        // discount.
        upust = p.fallingBack() ? Currency() : s.report().Params.GetCurrency(QStringLiteral("Upust"), Currency());
        waluta = p.text(QStringLiteral("KursWaluty_Waluta"));
        pokaz = p.integer(QStringLiteral("Cennik_Pokaz"), 0);
        kolejnosc = p.integer(QStringLiteral("Cennik_Kolejnosc"), 0);
        grupy = p.mask(QStringLiteral("Grupy_tblKartOp"));
        zerowe = p.integer(QStringLiteral("CenyZerowe"), 1);
        kodDok = p.text(QStringLiteral("KodDokP"));
        nrDok = p.text(QStringLiteral("NrDok"));
    });
    s.title = QStringLiteral("Cennik obowiązujący w dniu: ") + DateText(day);
    // These three are checked before run(); a text that is no whole number refuses the price list.
    const QVariant nrWk = s.whole(wk, QStringLiteral("Wyróżnik kartoteki"));
    const QVariant idOdb = s.whole(odb, QStringLiteral("Numer kontrahenta"));
    const QVariant idAs = s.whole(asort, QStringLiteral("Numer asortymentu"));
    // The document's numbers: none when blank, -1 (no document) when not a whole number.
    auto docNumber = [](const QString& t) -> QVariant {
        if (t.trimmed().isEmpty())
            return nullInt();
        // Unlike whole(), this does not refuse: 12 gives 12, 12a gives -1, and the price list goes
        // on.
        bool ok = false;
        const int v = t.trimmed().toInt(&ok);
        return ok ? v : -1;
    };
    const QString pattern = typ;
    s.run([&] {
        // Here the warehouse line carries the second part of the pair, the firm's address, in
        // place of a warehouse.
        if (const auto f = OwnFirmNameAndAddress(s.conn())) {
            s.firm() = f->first;
            s.warehouse() = f->second;
        }
        if (!nrWk.isNull())
            if (const auto n = CardFileName(s.conn(), nrWk.toInt()))
                s.cardFile = QLatin1Char('(') + wk + QLatin1Char(')') + *n;
        QStringList& m = s.memo();
        m << QStringLiteral("Wybrane opcje:");
        if (!typ.isEmpty())
            m << QStringLiteral(" - typ cennika: ") + typ;
        // The look-up uses the parsed number, while the memo shows the text as typed.
        if (!idOdb.isNull())
            s.namedLine(QStringLiteral(" - kontrahent: "), odb, ClientName(s.conn(), idOdb.toInt()));
        if (!segment.isEmpty())
            s.namedLine(QStringLiteral(" - segment rynku: "), segment, MarketSegmentName(s.conn(), segment));
        if (!idAs.isNull())
            s.namedLine(QStringLiteral(" - asortyment: "), asort, AssortmentPathName(s.conn(), idAs.toInt()));
        s.groupLines(grupy, 100);
        // A discount of 0 is treated as none and not mentioned.
        if (upust != Currency())
            m << QStringLiteral(" - uwzględniony upust: ") + ShortDecimal(upust) + QStringLiteral(" %");
        if (!waluta.isEmpty())
            m << QStringLiteral(" - waluta: ") + waluta;
        s.closeMemo();
        // SysVars may be null; the current period then goes out empty.
        const QString rok = SysVars ? SysVars->BiezacyOkres : QString();
        // Sixteen arguments, matched by position. The discount travels as text; the warehouse and
        // the document's two numbers pass through docNumber, so they can arrive as NULL or -1.
        s.rows = RunRoutine(s.conn(), QStringLiteral("rp_ZestCennik1"),
                            {day, pattern, nrWk, idOdb, segment, idAs, upust.toString(), waluta, pokaz, kolejnosc,
                             grupy, zerowe, docNumber(mag), docNumber(kodDok), docNumber(nrDok), rok});
    });
}

// ---- margin analysis ----

void prepareDokRozMarza(TTableStatement& s) {
    QDate od, do_;
    QString mag, wk, indeks, kody;
    int jak = 0;
    s.readParams([&](TStatementParams& p) {
        od = p.date(QStringLiteral("DataOd"), FarDate);
        do_ = p.date(QStringLiteral("DataDo"), FarDate);
        mag = p.textOr(QStringLiteral("NrMag"), QString());
        wk = p.textOr(QStringLiteral("SprzInd_WK"), QString());
        indeks = p.textOr(QStringLiteral("SprzInd_Indeks"), QString());
        kody = p.textOr(QStringLiteral("KodyDok"), QString());
        jak = p.integer(QStringLiteral("SprzFakt_Jak"), 0);
    });
    s.title = QStringLiteral("Analiza marży");
    s.period() = PeriodCaption(od, do_);
    const QVariant nrMag = s.whole(mag, QStringLiteral("Numer magazynu"));
    const QVariant nrWk = s.whole(wk, QStringLiteral("Wyróżnik kartoteki"));
    QString error;
    // No result means a text that cannot be read, which ends the statement; an empty list is valid
    // and means no filter by document code.
    const auto ranges = ParseRangeList(kody, &error);
    if (!ranges)
        return s.refuse(QStringLiteral("\r\n") + error);
    s.run([&] {
        QStringList& m = s.memo();
        m << QStringLiteral("Wybrane opcje:");
        if (!ranges->isEmpty())
            m << QStringLiteral(" - kody dokumentów: ") + kody;
        // The empty separator replaces the default of two spaces, so the line ends in (5)Name.
        if (!nrWk.isNull())
            s.namedLine(QStringLiteral(" - wyróżnik kartoteki: "), wk, CardFileName(s.conn(), nrWk.toInt()), QString());
        if (!indeks.isEmpty())
            m << QStringLiteral(" - wybrany indeks: ") + indeks;
        s.firmAndWarehouse(mag);
        s.closeMemo();
        // The code ranges go out as two parallel arrays, the lower ends first.
        s.rows = RunRoutine(s.conn(), QStringLiteral("rp_DokRozMarza"),
                            {od, do_, rangeEnds(*ranges, true), rangeEnds(*ranges, false), nrMag, nrWk,
                             indeks.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(indeks), jak});
    });
}

// ---- sales by orders ----

void prepareSprzZlecenia(TTableStatement& s) {
    QDate od, do_;
    QString mag, odb;
    s.readParams([&](TStatementParams& p) {
        mag = p.textOr(QStringLiteral("NrMag"), QString());
        // This statement has a default span of its own, from a fixed day to today, where the other
        // date ranges here default to FarDate.
        od = p.date(QStringLiteral("DataOd"), QDate(2001, 1, 2));
        do_ = p.date(QStringLiteral("DataDo"), Clock::today());
        // Client 1 when the box is left empty (or the parameter not given); anything else is checked below.
        const QVariant v =
            p.fallingBack() ? QVariant() : s.report().Params.GetValue(QStringLiteral("SprzAsort_Odbiorcy"));
        // After trimming, a box holding just spaces counts as empty.
        odb = v.toString().trimmed();
        if (odb.isEmpty())
            odb = QStringLiteral("1");
    });
    // A span of one day is titled "w dniu" with a single date.
    s.title = QStringLiteral("Sprzeadż wg zleceń") +
              (od != do_ ? QStringLiteral(" w okresie: ") + DateText(od) + QStringLiteral("  -  ") + DateText(do_)
                         : QStringLiteral(" w dniu: ") + DateText(od));
    // One client: a list, a range or anything else is refused rather than read as the own firm.
    QVariant nrMag = s.whole(mag, QStringLiteral("Numer magazynu"));
    // A blank warehouse means the current one, so the routine gets a definite number here; the
    // margin analysis passes the NULL on instead.
    if (nrMag.isNull())
        nrMag = G().CurrentMag;
    const QVariant client = s.whole(odb, QStringLiteral("Odbiorca"));
    // The text is never blank at this point, so a NULL cannot stand for an empty box.
    if (client.isNull())
        s.refuse(QStringLiteral("\r\nOdbiorca nie jest jedną liczbą całkowitą: ") + odb);
    s.run([&] {
        if (const auto w = Warehouse(s.conn(), nrMag.toInt())) {
            s.firm() = w->nazwaFirmy;
            s.warehouse() = WarehouseLine(w->nrMag, w->nazwa);
        }
        // The dates are already in the title, so the period line names the client: first the
        // number alone, then with name and town if the look-up finds them.
        s.period() = odb;
        if (const auto c = ClientNameAndTown(s.conn(), client.toInt()))
            s.period() = odb + QStringLiteral(" - ") + c->first + QStringLiteral(", ") + c->second;
        s.rows = RunRoutine(s.conn(), QStringLiteral("rp_SprzZlecenia"), {nrMag, od, do_, client});
    });
}

// ---- branch sales analysis ----

void prepareStatSprzSM(TTableStatement& s) {
    QDate od, do_;
    QString segment, region;
    int typD = 0;
    qint64 grupy = 0;
    s.readParams([&](TStatementParams& p) {
        // The kind of date goes two ways, into the period caption as a suffix and to the routine,
        // so the heading tells which dates were asked for.
        typD = p.integer(QStringLiteral("DrukujWGDaty"), 0);
        od = p.date(QStringLiteral("DataOd"), FarDate);
        do_ = p.date(QStringLiteral("DataDo"), FarDate);
        segment = p.text(QStringLiteral("SprzAsort_SymbolRynku"));
        region = p.text(QStringLiteral("Region"));
        grupy = p.mask(QStringLiteral("Grupy_tblKartOp"));
    });
    s.title = QStringLiteral("Analiza sprzedaży oddziałowej");
    s.period() = PeriodCaption(od, do_) + DateKindSuffix(typD);
    s.run([&] {
        s.firm() = OwnFirmName(s.conn()).value_or(QString());
        QStringList& m = s.memo();
        m << QStringLiteral("Wybrane opcje:");
        if (!segment.isEmpty())
            m << QStringLiteral(" - segment rynku: ") + segment;
        if (!region.isEmpty())
            m << QStringLiteral(" - region: ") + region;
        s.groupLines(grupy, 150);
        s.closeMemo();
        s.rows = RunRoutine(s.conn(), QStringLiteral("rp_StatSprzSM"), {od, do_, segment, region, grupy, typD});
    });
}

// ---- market analysis ----

void prepareStatZakupuSprz(TTableStatement& s) {
    QDate od, do_;
    QString odbiorcy, dostawca, region, maska;
    int uklad = 0, jak = 0, typ = 1;
    qint64 grupy = 0;
    s.readParams([&](TStatementParams& p) {
        od = p.date(QStringLiteral("DataOd"), FarDate);
        do_ = p.date(QStringLiteral("DataDo"), FarDate);
        odbiorcy = p.text(QStringLiteral("SprzAsort_Odbiorcy"));
        dostawca = p.text(QStringLiteral("SprzAsort_IDDostawcy"));
        uklad = p.integer(QStringLiteral("StatSprz_Uklad"), 0);
        region = p.text(QStringLiteral("Region"));
        jak = p.integer(QStringLiteral("StatSprz_Jak"), 0);
        grupy = p.mask(QStringLiteral("Grupy_tblKartOp"));
        maska = p.textOr(QStringLiteral("FiltrIndeksu"), QString());
        typ = p.integer(QStringLiteral("CoAnalizowac"), 1);
    });
    // Kept for marketEvents, which runs when the variables of this function are gone.
    s.option = uklad;
    // 1 means sales; every other value is titled as purchases.
    s.title = QStringLiteral("Statystyka") + (typ == 1 ? QStringLiteral(" sprzedaży") : QStringLiteral(" zakupu"));
    s.period() = PeriodCaption(od, do_) + QStringLiteral(" (daty wystawienia)");
    QString error;
    const auto clients = ParseRangeList(odbiorcy, &error);
    if (!clients)
        return s.refuse(QStringLiteral("\r\n") + error);
    const QVariant supplier = s.whole(dostawca, QStringLiteral("Numer dostawcy"));
    // The routine gets the pattern made from the mask, while the memo shows the mask as typed.
    const QString pattern = ItemMaskPattern(maska);
    s.run([&] {
        QStringList& m = s.memo();
        m << QStringLiteral("Wybrane opcje:");
        static const char* const groupings[] = {" - grupowanie odbiorcami", " - grupowanie segmentami rynku",
                                                " - grupowanie asortymentami", " - grupowanie magazynami"};
        // The bounds guard the four texts; a layout outside 0 to 3 gets no memo line but is still
        // passed to the routine.
        if (uklad >= 0 && uklad <= 3)
            m << QString::fromUtf8(groupings[uklad]);
        s.firm() = OwnFirmName(s.conn()).value_or(QString());
        if (!clients->isEmpty())
            m << QStringLiteral(" - zakres odbiorców: ") + odbiorcy;
        if (!supplier.isNull())
            s.namedLine(QStringLiteral(" - dostawca: "), dostawca, ClientName(s.conn(), supplier.toInt()));
        if (!region.isEmpty())
            m << QStringLiteral(" - region: ") + region;
        s.groupLines(grupy, 150);
        if (!maska.isEmpty())
            m << QStringLiteral(" - maska: ") + maska;
        s.closeMemo();
        s.rows =
            RunRoutine(s.conn(), QStringLiteral("rp_StatZakupuSprz"),
                       {od, do_, uklad, rangeEnds(*clients, true), rangeEnds(*clients, false), supplier, region, grupy,
                        pattern.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(pattern), jak, typ});
    });
}

// Grouped by assortment, a top-level group (a caption with neither "\" nor "--") prints bold and underlined.
void marketEvents(TTableStatement& s, TReportBand& d) {
    // Layout 2 is the grouping by assortment; for the others no event is set and the rows keep the
    // band's font.
    if (s.option != 2)
        return;
    TReportBand* band = &d;
    d.beforePrint([band](TBandEvent& e) {
        const QString napis = e.ctx.text(QStringLiteral("Napis"));
        // "Napoje" is a top-level group; "Napoje\Soki" and "--Soki" are not.
        const bool top = !napis.contains(QLatin1Char('\\')) && !napis.startsWith(QLatin1String("--"));
        // The style is set for each row in both directions, since it stays on the cell until
        // changed: a plain row after a top-level one would otherwise remain underlined. Control 0
        // is the name column.
        for (size_t i = 0; i < band->controls.size(); ++i)
            band->controls[i].fontStyle = top ? (i == 0 ? Bold | Underline : Underline) : Regular;
    });
}

TSumFn fromRows(const char* column, int decimals) {
    // Reading row 0 is enough for a total repeated in the rows; adding it up would count it once
    // per row. An empty table gives an empty cell.
    return [column, decimals](const TBandSums&, const TReportTable& t) {
        return t.rowCount() ? MoneyText(t.value(0, QLatin1String(column)), {}, decimals) : TPrintedNumber();
    };
}

// The margin analysis closes an item and the whole with the same seven sums.
std::vector<TSumCell> marginSums() {
    // Columns 3 and 5 to 10 take sums 0 to 6; column 4 holds the currency and is skipped. The
    // indexes follow the spec's list of sums, quantity first.
    return {{3, sumOf(0, 3)},
            {5, sumOf(1)},
            {6, sumOf(2)},
            {7, sumOf(3)},
            {8, sumOf(4)},
            {9, sumOf(5)},
            {10, sumOf(6, 2, QStringLiteral(" "))}};
}

// Built at first use and not changed afterwards; the statements keep references to the entries, so
// these must not move or vanish while a statement exists.
const QList<TTableSpec>& specs() {
    static const QList<TTableSpec> s{
        {QStringLiteral("TR_Cennik"),
         QStringLiteral("SP_ZestCennik"),
         false,
         prepareCennik,
         {{QStringLiteral("Cena zbytu"), 6, 6}, {QStringLiteral("Cena zbytu"), 8, 8}},
         {{QStringLiteral("Lp"), 28, [](const TReportContext& c) { return QString::number(c.detailNo()); }, true},
          {QStringLiteral("WK"), 24, text("WK")},
          {QStringLiteral("Indeks"), CodeWidth, text("Indeks")},
          {QStringLiteral("Nazwa"), 180, text("Nazwa")},
          {QStringLiteral("KWiU"), 70, text("KWiU")},
          {QStringLiteral("Jm"), 30, text("Jm")},
          {QStringLiteral("netto"), 76, amount("CenaNetto"), true},
          {QStringLiteral("VAT"), 34, [](const TReportContext& x) { return RateText(x.field(QStringLiteral("Vat"))); },
           true},
          {QStringLiteral("brutto"), 76, amount("CenaBrutto"), true}},
         {},
         {},
         {},
         {},
         {},
         {},
         false,
         QString(),
         {},
         {}},
        {QStringLiteral("TR_DokRozMarza"),
         QStringLiteral("qZest"),
         true,
         prepareDokRozMarza,
         {{QStringLiteral("W a r t o ś ć  /  C e n a "), 5, 10}},
         {{QStringLiteral("WK / Mag"), 50, text("WK")},
          {QStringLiteral("Indeks / Nazwa"), 210, text("Indeks")},
          {QStringLiteral("Jm"), 24, text("Jm")},
          {QStringLiteral("Ilość / Datazakupu"), 100, amount("Ilosc", 3), true},
          {QStringLiteral("Symb.waluty"), 60, text("Waluta")},
          {QStringLiteral("Zakup -> zł"), 80, amount("WartoscPz"), true},
          {QStringLiteral("-> waluta"), 80, amount("WartoscP"), true},
          {QStringLiteral("Rozchód -> zł"), 80, amount("WartoscRz", 2, QStringLiteral(" ")), true},
          {QStringLiteral("-> waluta"), 80, amount("WartoscR"), true},
          {QStringLiteral("Marża -> zł"), 80, amount("MarzaZ", 2, QStringLiteral(" ")), true},
          {QStringLiteral("-> waluta"), 80, amount("Marza", 2, QStringLiteral(" ")), true}},
         {{0, text("NrMag")},
          {1, text("Nazwa")},
          {3, date("DataZakupu")},
          {5, amount("CenaPz", 2, QStringLiteral(" "))},
          {6, amount("CenaP", 2, QStringLiteral(" "))},
          {7, amount("CenaRz", 2, QStringLiteral(" "))},
          {8, amount("CenaR", 2, QStringLiteral(" "))}},
         {value("Ilosc"), value("WartoscPz"), value("WartoscP"), value("WartoscRz"), value("WartoscR"), value("MarzaZ"),
          value("Marza")},
         [](const TReportContext& c) {
             // Joins both codes, so that one index found under two WK codes makes two groups.
             return QVariant(c.text(QStringLiteral("WK")) + c.text(QStringLiteral("Indeks")));
         },
         {},
         {},
         marginSums(),
         false,
         QStringLiteral("Razem zestawienie"),
         marginSums(),
         {}},
        {QStringLiteral("TR_SprzZlecenia"),
         QStringLiteral("qZest"),
         false,
         prepareSprzZlecenia,
         {{QStringLiteral("Wartość"), 5, 5}},
         {{QStringLiteral("WK"), 22, text("WK")},
          {QStringLiteral("Indeks"), CodeWidth, text("Indeks")},
          {QStringLiteral("Nazwa"), 150, text("NazwaInd")},
          {QStringLiteral("Jm"), 28, text("Jm")},
          {QStringLiteral("Ilość"), 80, amount("Ilosc", 3), true},
          {QStringLiteral("netto"), 90, amount("Wartosc"), true}},
         {},
         {value("Ilosc"), value("Wartosc")},
         value("Zlec"),
         text("Zlecenie"),
         [](const TReportContext& c) { return QStringLiteral("Razem zlecenie: ") + c.text(QStringLiteral("Zlec")); },
         {{4, sumOf(0, 3)}, {5, sumOf(1)}},
         true,
         QStringLiteral("Razem"),
         {{4, sumOf(0, 3)}, {5, sumOf(1)}},
         {}},
        {QStringLiteral("TR_StatSprzSM"),
         QStringLiteral("SP_StatSprzSM"),
         false,
         prepareStatSprzSM,
         {{QStringLiteral("Udział"), 2, 2},
          {QStringLiteral("Wartość"), 3, 3},
          {QStringLiteral("Udział"), 4, 4},
          {QStringLiteral("Średnia"), 5, 5}},
         {{QStringLiteral("Magazyn"), 180,
           [](const TReportContext& c) { return field(c, "NrMag") + QStringLiteral(" - ") + field(c, "NazwaMag"); }},
          {QStringLiteral("Ilość"), 80, amount("IloscNetto", 3), true},
          {QStringLiteral("%"), 50, amount("PrIl"), true},
          {QStringLiteral("netto"), 90, amount("WartNetto"), true},
          {QStringLiteral("%"), 50, amount("PrWa"), true},
          {QStringLiteral("cena"), 70, amount("SrCena"), true}},
         {},
         {value("IloscNetto"), value("PrIl"), value("WartNetto"), value("PrWa")},
         value("SymbolRynku"),
         [](const TReportContext& c) {
             // field() turns a NULL into nothing, so a market without a name still prints its
             // symbol and the dash.
             return field(c, "SymbolRynku") + QStringLiteral(" - ") + field(c, "NazwaRynku");
         },
         {},
         {{1, sumOf(0, 3)}, {2, sumOf(1)}, {3, sumOf(2)}, {4, sumOf(3)}, {5, ratioOf(2, 0)}},
         false,
         QStringLiteral("Razem"),
         {{1, sumOf(0, 3)}, {3, sumOf(2)}, {5, ratioOf(2, 0)}},
         {}},
        {QStringLiteral("TR_StatZakupuSprz"),
         QStringLiteral("SP_StatSprz"),
         false,
         prepareStatZakupuSprz,
         {{QStringLiteral("Ilość"), 1, 1},
          {QStringLiteral("Udział"), 2, 2},
          {QStringLiteral("Wartość"), 4, 4},
          {QStringLiteral("Udział"), 5, 5},
          {QStringLiteral("Średnia"), 6, 6}},
         {{QStringLiteral("Nazwa"), 190, text("Napis")},
          {QStringLiteral("klientów"), 44, text("IloscKontrhentow"), true},
          {QStringLiteral("%"), 40, amount("ProcentKontrahentow"), true},
          {QStringLiteral("Ilość"), 70, amount("Ilosc", 3), true},
          {QStringLiteral("netto"), 80, amount("Wartosc"), true},
          {QStringLiteral("%"), 40, amount("ProcentWartosci"), true},
          {QStringLiteral("cena"), 60, amount("SrCena"), true}},
         {},
         {},
         {},
         {},
         {},
         {},
         false,
         QStringLiteral("Razem"),
         {{3, fromRows("IloscOg", 3)},
          {4, fromRows("NettoOg", 2)},
          {6,
           [](const TBandSums&, const TReportTable& t) {
               // Row 0 is read below, so an empty table has to leave first.
               if (!t.rowCount())
                   return TPrintedNumber();
               const Currency il = Currency::fromVariant(t.value(0, QStringLiteral("IloscOg"))).value_or(Currency());
               const Currency wa = Currency::fromVariant(t.value(0, QStringLiteral("NettoOg"))).value_or(Currency());
               // The overall average price comes from the totals carried in the row: 500 over 200
               // gives 2.5. A zero quantity leaves the cell empty instead of dividing by it.
               return il == Currency() ? TPrintedNumber() : MoneyText((wa / il).toString());
           }}},
         marketEvents},
    };
    return s;
}

} // namespace

// A further table statement is added as an entry in specs() with a prepare function; nothing
// changes here.
void RegisterTableStatements() {
    RegisterStatementTable<TTableStatement>(specs());
}

} // namespace kalvero::statements
