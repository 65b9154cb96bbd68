/*
 * Gives report layouts ready-made behaviour by hanging callbacks on their bands and groups: group
 * sums, sums carried between pages, cells shown on first lines only, a client header and a plain
 * column head. The callbacks share state through shared_ptr captured by value, so it lives as long
 * as a callback or a returned pointer holds it. Sums grow in afterPrint, once a row has printed,
 * and the bands that show them decide in beforePrint whether to appear.
 */
#include "U_StatementBands.h"

namespace kalvero::statements {

using namespace report;

// A value that fromVariant cannot turn into an amount leaves its sum unchanged, yet the row is
// counted: rows() is the number of rows, not of amounts.
void TBandSums::add(const TReportContext& c) {
    for (size_t i = 0; i < m_values.size(); ++i)
        if (const auto v = Currency::fromVariant(m_values[i](c)))
            m_sums[i] += *v;
    ++m_rows;
}

void TBandSums::reset() {
    for (Currency& s : m_sums)
        s = Currency();
    m_rows = 0;
}

TBandSumsPtr GroupSums(TGroup& group, std::vector<TReportBand*> rowBands, std::vector<TValueFn> values) {
    auto sums = std::make_shared<TBandSums>(std::move(values));
    // Clearing at the start of a group, not after its footer, keeps the sums readable while the
    // footer prints.
    group.onStart([sums](const TReportContext&) { sums->reset(); });
    for (TReportBand* b : rowBands)
        b->afterPrint([sums](TBandEvent& e) { sums->add(e.ctx); });
    group.footer->beforePrint([sums](TBandEvent& e) { e.print = sums->rows() >= 2; });
    return sums;
}

TCarriedSumsPtr CarriedSums(TReportLayout& layout, std::vector<TReportBand*> rowBands, TReportBand& carriedLine,
                            std::vector<TValueFn> values) {
    auto carried = std::make_shared<TCarriedSums>(std::move(values));
    for (TReportBand* b : rowBands)
        b->afterPrint([carried](TBandEvent& e) {
            carried->sums.add(e.ctx);
            carried->started = true;
        });
    carriedLine.beforePrint([carried](TBandEvent& e) { e.print = carried->started && e.ctx.pageNumber() > 1; });
    layout.PageFooter().beforePrint([carried](TBandEvent& e) { e.print = carried->started; });
    // Clearing after the summary has printed leaves the totals readable for the summary itself.
    layout.Summary().afterPrint([carried](TBandEvent&) {
        carried->started = false;
        carried->sums.reset();
    });
    return carried;
}

// With heights 20 and 10, the first line prints at 20 and its afterPrint drops the flag, so the
// next line's beforePrint hides the named cells and sets 10. A negative firstHeight leaves the
// height alone. The callbacks keep a plain pointer to the band, which must outlive them.
void FirstLineOnly(TReportBand& band, const QStringList& names, std::vector<TReportBand*> restartAfter,
                   double firstHeight, double otherHeight) {
    auto first = std::make_shared<bool>(true);
    TReportBand* target = &band;
    auto apply = [first, names, firstHeight, otherHeight, target] {
        for (TReportControl& c : target->controls)
            if (names.contains(c.name))
                c.visible = *first;
        if (firstHeight >= 0)
            target->bandHeight = *first ? firstHeight : otherHeight;
    };
    band.beforePrint([apply](TBandEvent&) { apply(); });
    band.afterPrint([first](TBandEvent&) { *first = false; });
    // A band moved to a new page is measured again after the page's column head: it is a first line there.
    for (TReportBand* b : restartAfter)
        b->afterPrint([first, apply](TBandEvent&) {
            *first = true;
            // Applied at once, since waiting for beforePrint would let the band be measured at the
            // height of a later line.
            apply();
        });
}

// The group is keyed by Symbol even when ungrouped, so sums hung on it still restart with each
// client; only the header shrinks to height 0.
TGroup& ClientGroup(TDataLevel& level, bool grouped, double width) {
    TGroup& g = level.Group(QStringLiteral("P_Symbol"),
                            [](const TReportContext& c) { return c.text(QStringLiteral("Symbol")); });
    TReportBand& gh = g.Header(QStringLiteral("P_Symbol"));
    gh.height(grouped ? 26 : 0).font(Bold, 8);
    if (grouped) {
        gh.add(Expr([](const TReportContext& c) {
                   return c.text(QStringLiteral("Symbol")) + QStringLiteral(" - ") + c.text(QStringLiteral("Nazwa"));
               }).at(0, 2, width, 12));
        gh.add(Expr([](const TReportContext& c) {
                   return c.text(QStringLiteral("Adres")) + QStringLiteral("   NIP: ") + c.text(QStringLiteral("NIPa"));
               })
                   .at(0, 13, width, 12)
                   .font(Regular, 8));
    }
    return g;
}

void SimpleColumnHead(TReportLayout& layout, const TColumns& columns, double width) {
    TReportBand& ch = layout.ColumnHeader();
    ch.height(16).font(Bold, 8);
    ch.row(columns, columns.titles(), 2, 12);
    ch.add(HLine().at(0, 15, width, 0.5).pen(0.5));
}

} // namespace kalvero::statements
