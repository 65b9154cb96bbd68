/*
 * Prints the receipts and issues of a period as one two-line entry per item, quantities above
 * values. The constructor reads the parameters, then checks the filters, collects the memo lines
 * and calls rp_ZestObrotyMag inside run; layout follows only when that did not fail. columns()
 * describes the twelve figures as signed sums of the routine's amounts, and from it come the
 * column heads, the detail cells and the totals. The line number and the sums live in shared
 * objects that the band events update while the report prints.
 */
#include "RU_ObrotyMag.h"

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

// One column of the turnover: its two heading lines and its quantity and value, each a signed sum of the row's
// amounts (the "other" and closing columns are computed from the others).
struct TTurnoverColumn {
    // The second line is printed only when it has text, as in "RAZEM" over "PRZYCHÓD".
    QString head1, head2;
    // The prefix is completed with "_I" for the quantity field or "_W" for the value field, so one
    // list serves both lines of a column.
    std::vector<std::pair<const char*, int>> parts; // amount prefix and sign
};

// A field that cannot be read as an amount, a null one for instance, counts as zero and does not
// stop the sum.
Currency amount(const TReportContext& c, const QString& column) {
    return Currency::fromVariant(c.field(column)).value_or(Currency());
}

// Builds the function that works out one figure from a row. For the receipts' "Inne" with P_I =
// 100, PP_I = 60 and PM_I = 15 it starts at zero, adds 100, then takes off 60 and 15, giving 25.
// The parts are copied into the function because it runs after the column list is gone; the suffix
// stays a bare pointer and so must be a string literal.
TValueFn partsValue(const std::vector<std::pair<const char*, int>>& parts, const char* suffix) {
    return [parts, suffix](const TReportContext& c) -> QVariant {
        Currency v;
        for (const auto& [prefix, sign] : parts) {
            const Currency a = amount(c, QLatin1String(prefix) + QLatin1String(suffix));
            v += sign > 0 ? a : Currency() - a;
        }
        return v.toString();
    };
}

// The codes typed for one column: a comma list of document codes, or nothing.
QVariant codeArray(const QString& text, const QString& caption) {
    // Blank text becomes a null of text type, which differs from an empty list "{}" in the
    // argument the routine receives.
    if (text.trimmed().isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    QString error;
    // A list that cannot be parsed ends in an exception carrying the column's caption, so this
    // must be called inside run, as the constructor does.
    const auto codes = ParseIntList(text, &error);
    if (!codes)
        throw std::runtime_error((caption + QStringLiteral(": ") + error).toStdString());
    QStringList parts;
    for (qint64 c : *codes)
        parts << QString::number(c);
    // The codes travel as array text: 12 and 15 become "{12,15}".
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

// The amounts tested to decide whether an item is printed. An amount prefix used in columns() but
// left out here could not keep its line on the page by itself.
const char* const Amounts[] = {"BO", "PP", "PM", "P", "RS", "RM", "RP", "RR", "R"};

class TR_ObrotyMag : public TStockForm {
public:
    explicit TR_ObrotyMag(TMyReport& r) : TStockForm(r) {
        const QString current = QString::number(G().CurrentMag);
        readParams([&](TStatementParams& p) {
            m_od = p.date(QStringLiteral("DataOd"), FarDate);
            m_do = p.date(QStringLiteral("DataDo"), FarDate);
            m_nrMag = p.fallingBack() ? current : p.textOr(QStringLiteral("NrMag"), current);
            m_wk = p.textOr(QStringLiteral("SprzInd_WK"), QString());
            for (const char* n : {"KodyPZ", "KodyPM", "KodyRS", "KodyRM", "KodyRP", "KodyRR"})
                m_codes << p.textOr(QStringLiteral("ObrMag_") + QLatin1String(n), QString());
            m_as = p.fallingBack() ? QString() : p.text(QStringLiteral("StanWart_Asort"));
            // Only the layout parameter 0 or below groups by assortment; the default 1 prints one
            // ungrouped list.
            m_uklad = p.integer(QStringLiteral("ObrMag_Uklad"), 1);
            for (const char* n : {"NazPM", "NazRM", "NazRP", "NazRR"})
                m_names << p.textOr(QStringLiteral("ObrMag_") + QLatin1String(n), QString());
            m_grupy = p.fallingBack() ? 0 : StockGroupMask(p.textOr(QStringLiteral("Grupy_tblKartOp"), QString()));
        });
        m_title = m_od != m_do ? QStringLiteral("Obroty magazynu w okresie: ") + DateText(m_od) +
                                     QStringLiteral("  -  ") + DateText(m_do)
                               : QStringLiteral("Obroty magazynu w dniu: ") + DateText(m_od);
        m_period = QStringLiteral("(wg cen ewidencyjnych)");
        run([&] {
            const QVariant mag = FilterNumber(m_nrMag, QStringLiteral("Magazyn"));
            firmAndWarehouse(m_nrMag);
            const QVariant wk = FilterNumber(m_wk, QStringLiteral("Kartoteka"));
            if (!wk.isNull()) {
                const auto card = CardFileName(conn(), wk.toInt());
                m_memo << (card ? QStringLiteral("(") + m_wk + QLatin1Char(')') + *card
                                : QStringLiteral("Kartoteka: ") + m_wk);
            }
            const QVariant as = FilterNumber(m_as, QStringLiteral("Asortyment"));
            if (!as.isNull()) {
                const auto name = AssortmentPathName(conn(), as.toInt());
                m_memo << (name ? QStringLiteral("Asortyment: (") + m_as + QLatin1Char(')') + *name
                                : QStringLiteral("Asortyment: ") + m_as);
            }
            m_memo << StockGroupLines(ItemGroups(conn()), m_grupy, 150);
            static const char* const captions[] = {"Kody przychodu - zakup",   "Kody przychodu - nazwa 1",
                                                   "Kody rozchodu - sprzedaż", "Kody rozchodu - nazwa 1",
                                                   "Kody rozchodu - nazwa 2",  "Kody rozchodu - nazwa 3"};
            // The order is the routine's parameter order: two dates, warehouse, card file, six
            // code lists, assortment, layout, group mask, thirteen in all. The code lists follow
            // the order in which m_codes was read, and captions[] must keep that same order, or an
            // error would name the wrong column.
            QVariantList a{m_od, m_do, mag, wk};
            for (int i = 0; i < 6; ++i)
                a << codeArray(m_codes[i], QString::fromUtf8(captions[i]));
            // A group mask of 0 means no group was chosen and goes as a typed null, not as the
            // number 0.
            a << as << m_uklad << (m_grupy != 0 ? QVariant(m_grupy) : QVariant(QMetaType(QMetaType::LongLong)));
            m_rows = RunRoutine(conn(), QStringLiteral("rp_ZestObrotyMag"), a);
        });
        if (!Failed())
            layout();
    }

private:
    // The user's column name, or the built-in one when the parameter was left empty. The index
    // follows the reading order of m_names: 0 NazPM, 1 NazRM, 2 NazRP, 3 NazRR.
    QString named(int i, const char* design) const {
        return m_names[i].isEmpty() ? QString::fromUtf8(design) : m_names[i];
    }

    // The columns from left to right. The two "Inne" columns hold what is left of the total after
    // the named kinds, so the kinds and "Inne" add up to "RAZEM" beside them. The closing stock is
    // opening plus receipts less issues: 10 + 100 - 30 = 80.
    std::vector<TTurnoverColumn> columns() const {
        return {{QStringLiteral("STAN"), QStringLiteral("POCZĄTKOWY"), {{"BO", 1}}},
                {QStringLiteral("Zakup"), QString(), {{"PP", 1}}},
                {named(0, "MM"), QString(), {{"PM", 1}}},
                {QStringLiteral("Inne"), QString(), {{"P", 1}, {"PP", -1}, {"PM", -1}}},
                {QStringLiteral("RAZEM"), QStringLiteral("PRZYCHÓD"), {{"P", 1}}},
                {QStringLiteral("Sprzedaż"), QString(), {{"RS", 1}}},
                {named(1, "MM"), QString(), {{"RM", 1}}},
                {named(2, "Próby"), QString(), {{"RP", 1}}},
                {named(3, "Reprezentacja"), QString(), {{"RR", 1}}},
                {QStringLiteral("Inne"), QString(), {{"R", 1}, {"RS", -1}, {"RM", -1}, {"RP", -1}, {"RR", -1}}},
                {QStringLiteral("RAZEM"), QStringLiteral("ROZCHÓD"), {{"R", 1}}},
                {QStringLiteral("STAN"), QStringLiteral("KOŃCOWY"), {{"BO", 1}, {"P", 1}, {"R", -1}}}};
    }

    void layout() {
        TReportLayout& l = m_l;
        const double w = startLayout(l, m_title, true);
        memoBand(l, w);
        const std::vector<TTurnoverColumn> cols = columns();
        TColumns k;
        // The item's number, card file and code on its quantities' line, its name and unit under them on its values'
        // line (a long name wraps there): the twelve figures take the rest of the page, room for a title of thirteen
        // letters and values of nine digits at no less than 6 points.
        k.col(QStringLiteral("Lp"), 22, Qt::AlignRight, 6)
            .col(QStringLiteral("WK"), 24, Qt::AlignLeft, 2)
            .col(QStringLiteral("Indeks"), CodeWidthAt(7), Qt::AlignLeft, 4);
        // The wider column is for first lines above nine characters: "Reprezentacja" has thirteen
        // and gets 78, "Sprzedaż" has eight and gets 68.
        for (const TTurnoverColumn& c : cols)
            k.col(c.head1, c.head1.size() > 9 ? 78 : 68, Qt::AlignRight, 4);
        // The name's box runs from the left edge of WK to the right edge of Indeks, under both.
        const double itemLeft = k.left(1), itemWidth = k.left(2) + k.width(2) - k.left(1);
        TReportBand& ch = l.ColumnHeader();
        ch.height(40).font(Bold, 6.5);
        ch.add(Label(QStringLiteral("I  l  o  ś  ć   /  W a r t o ś ć")).at(k.left(3), 1, w - k.left(3), 10).center());
        for (int i = 0; i < k.count(); ++i) {
            // The first three columns of k describe the item, so figure column i belongs to cols[i
            // - 3].
            const QString second = i >= 3 ? cols[size_t(i - 3)].head2 : QString();
            ch.add(Label(k.titles()[size_t(i)].text).at(k.left(i), 13, k.width(i), 10).align(k.alignment(i)));
            if (!second.isEmpty())
                ch.add(Label(second).at(k.left(i), 24, k.width(i), 10).align(k.alignment(i)));
        }
        ch.add(Label(QStringLiteral("Nazwa (Jm)")).at(itemLeft, 24, itemWidth, 10));
        ch.add(HLine().at(0, 38, w, 0.5).pen(0.5));

        // Two functions per column, quantity at 2 * i and value at 2 * i + 1. The detail cells and
        // the totals both use this numbering, so it has to change in the three places together.
        std::vector<TValueFn> values;
        for (const TTurnoverColumn& c : cols) {
            values.push_back(partsValue(c.parts, "_I"));
            values.push_back(partsValue(c.parts, "_W"));
        }
        TDataLevel& m = l.Master(QStringLiteral("SP_Zest"), m_rows);
        const bool grouped = m_uklad <= 0;
        TGroup& g = m.Group(QStringLiteral("P_Symbol"),
                            [](const TReportContext& c) { return c.field(QStringLiteral("NazwaAS")); });
        TReportBand& gh = g.Header(QStringLiteral("P_Symbol"));
        gh.height(grouped ? 14 : 0).font(Bold, 8);
        gh.enabled = grouped;
        if (grouped)
            gh.add(Field(QStringLiteral("NazwaAS")).at(0, 1, w, 12));
        TReportBand& gf = g.Footer(QStringLiteral("K_Symbol"));
        gf.height(grouped ? 26 : 0).font(Bold, 7);
        gf.enabled = grouped;

        // Held by shared pointers because the band events keep using them after this method has
        // returned.
        auto lp = std::make_shared<int>(0);
        auto groupSums = std::make_shared<TBandSums>(values);
        auto all = std::make_shared<TBandSums>(values);
        TReportBand& d = m.Detail(QStringLiteral("P_Detail"));
        d.height(24).font(Regular, 7);
        d.beforePrint([lp](TBandEvent& e) {
            // A line that moved nothing is neither printed nor numbered.
            bool any = false;
            // The opening balance is tested too, so an item with BO_I = 5 and no receipts or
            // issues is still printed.
            for (const char* a : Amounts)
                for (const char* s : {"_I", "_W"})
                    any = any || amount(e.ctx, QLatin1String(a) + QLatin1String(s)) != Currency();
            e.print = any;
            if (any)
                ++*lp;
        });
        d.afterPrint([groupSums, all](TBandEvent& e) {
            groupSums->add(e.ctx);
            all->add(e.ctx);
        });
        g.onStart([groupSums](const TReportContext&) { groupSums->reset(); });
        // A group with a single line gets no total, which would only repeat that line.
        gf.beforePrint([groupSums, grouped](TBandEvent& e) { e.print = grouped && groupSums->rows() >= 2; });
        d.add(Expr([lp](const TReportContext&) { return QString::number(*lp); })
                  .named(QStringLiteral("L_lp"))
                  .at(k.left(0), 0, k.width(0), 11)
                  .right());
        d.add(Field(QStringLiteral("WK")).at(k.left(1), 0, k.width(1), 11));
        d.add(Field(QStringLiteral("Indeks")).at(k.left(2), 0, k.width(2), 11));
        d.add(Expr([](const TReportContext& c) {
                  return c.text(QStringLiteral("Nazwa")) + QStringLiteral("  (") + c.text(QStringLiteral("Jm")) +
                         QLatin1Char(')');
              })
                  .at(itemLeft, 11, itemWidth, 11)
                  .stretch());
        for (size_t i = 0; i < cols.size(); ++i) {
            // partsValue returns the text of a Currency it computed, never a raw field, and the
            // conversion back is therefore dereferenced without a test.
            const TValueFn qty = values[2 * i], val = values[2 * i + 1];
            const int col = int(i) + 3;
            d.add(Expr([qty](const TReportContext& c) { return DecimalText(*Currency::fromVariant(qty(c))); })
                      .at(k.left(col), 0, k.width(col), 11)
                      .right());
            d.add(Expr([val](const TReportContext& c) { return MoneyText(val(c)); })
                      .at(k.left(col), 11, k.width(col), 11)
                      .right());
        }
        auto totals = [&](TReportBand& b, const TBandSumsPtr& s, TValueFn cap) {
            b.add(HLine().at(0, 1, w, 0.5).pen(0.5));
            b.add(Expr([cap](const TReportContext& c) { return cap(c); })
                      .named(QStringLiteral("L_AS"))
                      .at(0, 3, k.left(3), 11));
            for (size_t i = 0; i < cols.size(); ++i) {
                const int col = int(i) + 3;
                b.add(Expr([s, i](const TReportContext&) { return DecimalText(s->at(2 * i)); })
                          .at(k.left(col), 3, k.width(col), 11)
                          .right());
                b.add(Expr([s, i](const TReportContext&) { return MoneyText(s->value(2 * i + 1)); })
                          .at(k.left(col), 14, k.width(col), 11)
                          .right());
            }
        };
        totals(gf, groupSums,
               [](const TReportContext& c) { return QStringLiteral("Razem: ") + c.text(QStringLiteral("NazwaAS")); });
        TReportBand& sb = l.Summary();
        sb.height(26).font(Bold, 7);
        totals(sb, all, [](const TReportContext&) { return QStringLiteral("RAZEM"); });
        // A second rendering (print after preview) numbers from 1 again.
        sb.afterPrint([lp, all](TBandEvent&) {
            *lp = 0;
            // The group sums are left out because onStart clears them at the start of each group.
            all->reset();
        });
    }

    QDate m_od, m_do;
    QString m_nrMag, m_wk, m_as, m_title;
    // m_codes holds six texts and m_names four, both addressed by position; reordering the reading
    // loops changes which column a text belongs to.
    QStringList m_codes, m_names;
    int m_uklad = 1;
    qint64 m_grupy = 0;
    TReportTable m_rows;
};

} // namespace

void RegisterWarehouseTurnover() {
    RegisterReportForm(QStringLiteral("TR_ObrotyMag"), [](TMyReport& r) { return std::make_unique<TR_ObrotyMag>(r); });
}

} // namespace kalvero::statements
