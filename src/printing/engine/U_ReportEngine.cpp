/*
 * Turns a report described as bands of controls into pages of positioned items. A layout is first
 * filled through chained calls; Render then walks it, opening pages and descending through data
 * levels, groups and sub-details. Body and page-top bands go through placeBand, which runs
 * handlers, measures, breaks the page when needed, emits and only then counts aggregates. Values
 * come from TReportContext, whose stack of levels points at the rows being printed. The measures
 * in m_measured belong to one band at a time, so measureBand must run on a band right before
 * emitBand does.
 */
#include "U_ReportEngine.h"

#include "U_DbConnection.h"
#include "U_DisplayMask.h"
#include "U_Globals.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>

namespace kalvero::report {

// ---- data ----

TReportTable::TReportTable(const QStringList& columns) : m_columns(columns) {
    // Names are indexed in lower case; of two columns that differ only in case, the later one wins
    // the lookup.
    for (int i = 0; i < columns.size(); ++i)
        m_index.insert(columns[i].toLower(), i);
}

// Column names are taken from the first row. Without rows the table has no columns either, so a
// lookup by name finds nothing in it and TReportContext::field goes on to the outer levels.
TReportTable TReportTable::FromRows(const DbRows& rows) {
    if (rows.isEmpty())
        return TReportTable();
    QStringList cols;
    const QSqlRecord& first = rows.first().record();
    for (int i = 0; i < first.count(); ++i)
        cols << first.fieldName(i);
    TReportTable t(cols);
    t.reserve(int(rows.size()));
    for (const DbRow& r : rows) {
        QVariantList values;
        values.reserve(cols.size());
        for (int i = 0; i < cols.size(); ++i)
            values << r.record().value(i);
        t.addRow(values);
    }
    return t;
}

// Only the listed columns are kept: a key outside them is dropped, and a column missing from a map
// becomes a null cell.
TReportTable TReportTable::FromMaps(const QVariantList& rows, const QStringList& columns) {
    TReportTable t(columns);
    t.reserve(int(rows.size()));
    for (const QVariant& row : rows) {
        // Field names are looked up without case, as everywhere else.
        QHash<QString, QVariant> byName;
        const QVariantMap m = row.toMap();
        for (auto it = m.begin(); it != m.end(); ++it)
            byName.insert(it.key().toLower(), it.value());
        QVariantList values;
        values.reserve(columns.size());
        for (const QString& c : columns)
            values << byName.value(c.toLower());
        t.addRow(values);
    }
    return t;
}

// Remembers the answer under the spelling asked for, misses (-1) included, so a name is lowered
// once and not for each printed row. The cache is written from a const method, so one table must
// not be read from two threads at once.
int TReportTable::columnIndex(const QString& name) const {
    if (const auto it = m_asked.constFind(name); it != m_asked.constEnd())
        return *it;
    return *m_asked.insert(name, m_index.value(name.toLower(), -1));
}

// Pads a short row with nulls and ignores surplus values, because at() finds a cell by arithmetic
// and needs each row to be exactly as long as the column list. With three columns and two values
// the third cell is null.
void TReportTable::addRow(const QVariantList& values) {
    for (int i = 0; i < m_columns.size(); ++i)
        m_cells.push_back(i < values.size() ? values[i] : QVariant());
}

// Cells lie row after row in one list: with 4 columns, row 2 column 1 is cell 2 * 4 + 1 = 9. An
// index out of range, such as the -1 of an unknown column, gives a shared null value.
const QVariant& TReportTable::at(int row, int column) const {
    static const QVariant none;
    if (row < 0 || column < 0 || row >= rowCount() || column >= m_columns.size())
        return none;
    return m_cells[size_t(row) * size_t(m_columns.size()) + size_t(column)];
}

QVariant TReportTable::value(int row, const QString& column) const {
    return at(row, columnIndex(column));
}

// ---- controls ----

TReportControl& TReportControl::at(double left, double top, double width, double height) {
    rect = QRectF(left, top, width, height);
    return *this;
}
TReportControl& TReportControl::named(const QString& n) {
    name = n;
    return *this;
}
// A size of zero or less keeps the size already set, while the style is replaced by every call.
TReportControl& TReportControl::font(int style, double size) {
    fontStyle = style;
    if (size > 0)
        pointSize = size;
    return *this;
}
TReportControl& TReportControl::fontFamily(const QString& f) {
    family = f;
    return *this;
}
TReportControl& TReportControl::align(Qt::Alignment a) {
    alignment = a;
    return *this;
}
TReportControl& TReportControl::mask(const QString& m) {
    displayMask = m;
    return *this;
}
TReportControl& TReportControl::stretch(bool on) {
    stretches = on;
    return *this;
}
TReportControl& TReportControl::clipped(bool on) {
    clips = on;
    return *this;
}
// Shares penWidth with pen(), so whichever of the two is called last decides the width.
TReportControl& TReportControl::frame(int sides, double w) {
    frameSides = sides;
    penWidth = w;
    return *this;
}
TReportControl& TReportControl::show(bool on) {
    visible = on;
    return *this;
}
TReportControl& TReportControl::pen(double w) {
    penWidth = w;
    return *this;
}

namespace {
// Style -1 stands for "as the band"; fontOf takes a control's own style only from 0 up, which
// leaves 0 usable as an explicit choice.
TReportControl make(TReportControl::Kind k) {
    TReportControl c;
    c.kind = k;
    c.fontStyle = -1;
    return c;
}
} // namespace

TReportControl Label(const QString& text) {
    TReportControl c = make(TReportControl::Label);
    c.text = text;
    return c;
}
// Built as an expression so that the number itself reaches FormatValue and MaskedNumber; for a
// control of the Label kind controlValue returns an empty value.
TReportControl Label(const TPrintedNumber& number) {
    return Expr([number](const TReportContext&) { return QVariant(number); });
}
TReportControl Field(const QString& column) {
    TReportControl c = make(TReportControl::Field);
    c.column = column;
    return c;
}
TReportControl Field(const QString& dataset, const QString& column) {
    TReportControl c = Field(column);
    c.dataset = dataset;
    return c;
}
// The function runs while the band is measured, and a band that moves to a new page is measured
// twice. It must therefore only read, and not count or change anything.
TReportControl Expr(TValueFn fn) {
    TReportControl c = make(TReportControl::Expr);
    c.value = std::move(fn);
    return c;
}
// The aggregate's name travels in the column member, where controlValue reads it.
TReportControl Agg(const QString& name) {
    TReportControl c = make(TReportControl::Aggregate);
    c.column = name;
    return c;
}
TReportControl Memo(TValueFn fn) {
    TReportControl c = make(TReportControl::Memo);
    c.value = std::move(fn);
    c.stretches = true;
    return c;
}
TReportControl Memo(const QString& text) {
    TReportControl c = make(TReportControl::Memo);
    c.text = text;
    c.stretches = true;
    return c;
}
// The function must return HTML. It is called once for measuring and again when the item is
// emitted, so both calls have to give the same text.
TReportControl RichText(TValueFn html) {
    TReportControl c = make(TReportControl::RichText);
    c.value = std::move(html);
    c.stretches = true;
    return c;
}
// The format is kept in text: a display mask for dates and times, or for PageOfPages a template
// with %1 and %2 in it.
TReportControl Sys(SysData what, const QString& format) {
    TReportControl c = make(TReportControl::System);
    c.sys = what;
    c.text = format;
    return c;
}
// The direction is kept in text. emitControl draws a vertical line for "V" and a horizontal one
// otherwise, through the middle of the control's rectangle.
TReportControl HLine() {
    TReportControl c = make(TReportControl::Line);
    c.text = QStringLiteral("H");
    return c;
}
TReportControl VLine() {
    TReportControl c = make(TReportControl::Line);
    c.text = QStringLiteral("V");
    return c;
}
TReportControl Box() {
    return make(TReportControl::Box);
}
TReportControl FillBox() {
    return make(TReportControl::Fill);
}
TReportControl BarcodeOf(BarcodeKind kind, TValueFn data) {
    TReportControl c = make(TReportControl::Barcode);
    c.barcode = kind;
    c.value = std::move(data);
    return c;
}

// ---- bands ----

TReportBand& TReportBand::height(double h) {
    bandHeight = h;
    return *this;
}
TReportBand& TReportBand::forceNewPage(bool on) {
    newPage = on;
    return *this;
}
TReportBand& TReportBand::font(int style, double pointSize) {
    bandFont.style = style;
    bandFont.pointSize = pointSize;
    return *this;
}
TReportBand& TReportBand::add(TReportControl control) {
    controls.push_back(std::move(control));
    return *this;
}
// Gives control i the left edge, width and alignment of column i; controls beyond the last column
// are dropped. A negative h reaches to the bottom of the band, so height() has to be called first:
// a band of 30 with top 10 gives a row of 20.
TReportBand& TReportBand::row(const TColumns& columns, std::vector<TReportControl> list, double top, double h) {
    const double rowHeight = h < 0 ? bandHeight - top : h;
    for (int i = 0; i < int(list.size()) && i < columns.count(); ++i) {
        TReportControl& c = list[size_t(i)];
        c.rect = QRectF(columns.left(i), top, columns.width(i), rowHeight);
        // Only a horizontal alignment other than left counts as the control's own. An explicit
        // AlignLeft is treated as unset and yields to the column's, while the vertical part is
        // kept.
        if (!(c.alignment & Qt::AlignHorizontal_Mask & ~Qt::AlignLeft))
            c.alignment = columns.alignment(i) | (c.alignment & Qt::AlignVertical_Mask);
        controls.push_back(std::move(c));
    }
    return *this;
}
TReportBand& TReportBand::beforePrint(TBandHandler h) {
    before.push_back(std::move(h));
    return *this;
}
TReportBand& TReportBand::afterPrint(TBandHandler h) {
    after.push_back(std::move(h));
    return *this;
}
// Returns the child, so calls chained after this one configure the child and not this band. The
// font is copied at this moment; a later font() on the parent does not reach it. A second call
// replaces the first child.
TReportBand& TReportBand::child(const QString& n) {
    childBand = std::make_unique<TReportBand>(n);
    childBand->bandFont = bandFont;
    return *childBand;
}
// Finds the first control of that name, without regard to case, and throws std::out_of_range if
// there is none. Adding controls afterwards may move them, so the reference should not be kept
// across add() or row().
TReportControl& TReportBand::control(const QString& n) {
    for (TReportControl& c : controls)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return c;
    throw std::out_of_range(("no control " + n).toStdString());
}

// Columns are laid side by side, the gap following each one. Starting from 0, a column of 100 with
// gap 5 is followed by one at 105.
TColumns& TColumns::col(const QString& title, double width, Qt::Alignment align, double gap) {
    m_cols.push_back({title, m_next, width, align});
    m_next += width + gap;
    return *this;
}

std::vector<TReportControl> TColumns::titles() const {
    std::vector<TReportControl> out;
    for (const Col& c : m_cols)
        out.push_back(Label(c.title));
    return out;
}

// Each call makes a new band in place of the old one, so the returned reference should be kept
// instead of calling again: aggregates recognise their bands by address.
TReportBand& TGroup::Header(const QString& n) {
    header = std::make_unique<TReportBand>(n);
    return *header;
}
TReportBand& TGroup::Footer(const QString& n) {
    footer = std::make_unique<TReportBand>(n);
    return *footer;
}
// Start handlers run before the group's header is placed, and also when the group has no header.
TGroup& TGroup::onStart(TStartHandler h) {
    starts.push_back(std::move(h));
    return *this;
}

TDataLevel::TDataLevel(const QString& ds, Provider p) : dataset(ds), provider(std::move(p)) {}

TReportBand& TDataLevel::Header(const QString& n) {
    header = std::make_unique<TReportBand>(n);
    return *header;
}
TReportBand& TDataLevel::Footer(const QString& n) {
    footer = std::make_unique<TReportBand>(n);
    return *footer;
}
// The detail band is a member of the level, so repeated calls rename and return the same band.
TReportBand& TDataLevel::Detail(const QString& n) {
    detail.name = n;
    return detail;
}
// Groups nest in the order they are added, the outermost first, since a change of one key also
// restarts the groups after it. Each group is allocated separately, which keeps earlier references
// valid while the list grows.
TGroup& TDataLevel::Group(const QString& n, TValueFn key) {
    groups.push_back(std::make_unique<TGroup>());
    groups.back()->name = n;
    groups.back()->key = std::move(key);
    return *groups.back();
}
// The provider is called once for every row of this level, while that row is current, so it can
// choose its data by the row's fields.
TDataLevel& TDataLevel::SubDetail(const QString& ds, Provider p) {
    subDetails.push_back(std::make_unique<TDataLevel>(ds, std::move(p)));
    return *subDetails.back();
}
TDataLevel& TDataLevel::printIfEmpty(bool on) {
    emptyPrints = on;
    return *this;
}

// ---- layout ----

TReportLayout::TReportLayout() {
    page(QPageSize::A4);
    margins(Mm(10), Mm(10), Mm(10), Mm(10));
}
TReportLayout::~TReportLayout() = default;

// Landscape only swaps the sides: A4 of 210 by 297 mm becomes 297 by 210 mm, converted to report
// units by Mm.
TReportLayout& TReportLayout::page(QPageSize::PageSizeId size, bool land) {
    const QSizeF mm = QPageSize(size).size(QPageSize::Millimeter);
    pageSizeUnits = land ? QSizeF(Mm(mm.height()), Mm(mm.width())) : QSizeF(Mm(mm.width()), Mm(mm.height()));
    landscape = land;
    return *this;
}
TReportLayout& TReportLayout::margins(double l, double t, double r, double b) {
    pageMargins = QMarginsF(l, t, r, b);
    return *this;
}
TReportLayout& TReportLayout::titled(const QString& t) {
    title = t;
    return *this;
}
TReportLayout& TReportLayout::firstPageHeader(bool on) {
    firstHeader = on;
    return *this;
}
TReportLayout& TReportLayout::lastPageFooter(bool on) {
    lastFooter = on;
    return *this;
}
TReportLayout& TReportLayout::printIfEmpty(bool on) {
    emptyPrints = on;
    return *this;
}

namespace {
// The band is created on first request and returned unchanged afterwards, so a layout can be built
// in several steps and references to the band stay good.
TReportBand& ensure(std::unique_ptr<TReportBand>& b, const char* name) {
    if (!b)
        b = std::make_unique<TReportBand>(QString::fromLatin1(name));
    return *b;
}
} // namespace

TReportBand& TReportLayout::Title() {
    return ensure(titleBand, "Title");
}
TReportBand& TReportLayout::PageHeader() {
    return ensure(pageHeader, "PageHeader");
}
TReportBand& TReportLayout::PageFooter() {
    return ensure(pageFooter, "PageFooter");
}
TReportBand& TReportLayout::ColumnHeader() {
    return ensure(columnHeader, "ColumnHeader");
}
TReportBand& TReportLayout::Summary() {
    return ensure(summary, "Summary");
}
TDataLevel& TReportLayout::Master(const QString& dataset, TDataLevel::Provider provider) {
    master = std::make_unique<TDataLevel>(dataset, std::move(provider));
    return *master;
}
// The table sits behind a shared pointer so that copies of the provider share it; each call hands
// the renderer its own copy.
TDataLevel& TReportLayout::Master(const QString& dataset, TReportTable table) {
    auto shared = std::make_shared<TReportTable>(std::move(table));
    return Master(dataset, [shared](const TReportContext&) { return *shared; });
}
// Keeps the address of the band and compares it in accumulate, so the band must stay alive, at the
// same place, until rendering ends. With no band in its resetAfter list the aggregate runs over
// the whole layout.
TAggregateDef& TReportLayout::Aggregate(const QString& name, AggKind kind, TValueFn of, const TReportBand& on) {
    aggregates.push_back({name, kind, std::move(of), &on, {}});
    return aggregates.back();
}

// ---- context ----

QVariant TReportContext::field(const QString& column) const {
    for (auto it = m_levels.rbegin(); it != m_levels.rend(); ++it) {
        const int c = it->table->columnIndex(column);
        // Having the column ends the search, even if the cell is null; an outer column of the same
        // name does not fill the blank.
        if (c >= 0)
            return it->table->at(it->row, c);
    }
    return QVariant();
}

// Reads the innermost level with this dataset name. If that level lacks the column the result is
// null, with no search further out.
QVariant TReportContext::field(const QString& dataset, const QString& column) const {
    if (dataset.isEmpty())
        return field(column);
    for (auto it = m_levels.rbegin(); it != m_levels.rend(); ++it)
        if (it->dataset.compare(dataset, Qt::CaseInsensitive) == 0)
            return it->table->value(it->row, column);
    return QVariant();
}

QVariant TReportContext::agg(const QString& name) const {
    return m_agg ? m_agg(name) : QVariant();
}

// Null and text that is no number both count as zero. Integers are taken as whole units, and other
// types go through their text form.
Currency TReportContext::money(const QString& column) const {
    const QVariant v = field(column);
    if (v.isNull())
        return Currency();
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return Currency::fromUnits(v.toLongLong());
    return Currency::tryParse(v.toString()).value_or(Currency());
}

// Returns the index of the outermost group whose key changed; that group and those inside it start
// anew. Going from keys (A, 1) to (B, 1) gives 0, so the inner group restarts though its own key
// is the same. With no change the result is the number of groups. The keys list must already have
// one entry per function.
size_t TReportContext::groupsStarting(const std::vector<TValueFn>& fns, std::vector<QVariant>& keys,
                                      bool firstRow) const {
    size_t from = fns.size();
    for (size_t g = 0; g < fns.size(); ++g) {
        const QVariant k = fns[g] ? fns[g](*this) : QVariant();
        if (from == fns.size() && (firstRow || k != keys[g]))
            from = g;
        // Stored for each group, even past the first change, so that the next row is compared with
        // this one.
        keys[g] = k;
    }
    return from;
}

// Tells which groups close after this row by looking at the next one: groups from the returned
// index on are ending. From (A, 1) to (A, 2) that is 1, closing the inner group only. The last row
// closes them all, hence 0.
size_t TReportContext::groupsEnding(const std::vector<TValueFn>& fns, const std::vector<QVariant>& keys, int row,
                                    int rows) {
    // A sub-detail may have moved the levels; this row is current again.
    m_levels.back().row = row;
    if (row == rows - 1)
        return 0;
    size_t to = fns.size();
    // The key functions read the current row, so the level steps forward for the comparison and
    // back again below; footers must still see the last row of their own group.
    m_levels.back().row = row + 1;
    for (size_t g = 0; g < fns.size() && to == fns.size(); ++g)
        if ((fns[g] ? fns[g](*this) : QVariant()) != keys[g])
            to = g;
    m_levels.back().row = row;
    return to;
}

int TReportContext::pageNumber() const {
    return m_page;
}

// Counts from 1 within the innermost level and so starts again in every sub-detail; outside any
// level it is 0.
int TReportContext::detailNo() const {
    return m_levels.empty() ? 0 : m_levels.back().row + 1;
}

const QString& TReportContext::reportTitle() const {
    static const QString none;
    return m_title ? *m_title : none;
}

QVariant TReportContext::var(const QString& name) const {
    return m_vars ? m_vars->value(name) : QVariant();
}

// ---- renderer ----

namespace {

// Starts from the band's font and replaces only what the control sets itself.
TFontSpec fontOf(const TReportControl& c, const TReportBand& band) {
    TFontSpec f = band.bandFont;
    if (!c.family.isEmpty())
        f.family = c.family;
    if (c.pointSize > 0)
        f.pointSize = c.pointSize;
    if (c.fontStyle >= 0)
        f.style = c.fontStyle;
    return f;
}

// Breaks text by Qt's own rules, for reports printed without fitTexts; wrapWords does this when
// fitting is on. Each line is trimmed of the blanks at its ends.
QStringList wrapText(const QString& text, const QFont& font, double width) {
    QStringList out;
    const QPaintDevice* dev = MeasureDevice();
    for (const QString& para :
         QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'))) {
        // A blank paragraph still takes a line, which keeps the spacing between paragraphs.
        if (para.isEmpty()) {
            out << QString();
            continue;
        }
        QTextLayout layout(para, font, const_cast<QPaintDevice*>(dev));
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            out << para.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return out;
}

// Gives no value for what is not a number, so accumulate can count such a row without adding it. A
// printed number is recognised first.
std::optional<Currency> moneyOf(const QVariant& v) {
    if (const auto printed = PrintedNumberOf(v))
        return Currency::tryParse(printed->number);
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
        return Currency::fromUnits(v.toLongLong());
    case QMetaType::Double:
        // Fixed to four decimals before parsing, so 12.34 is read as 12.3400 and not with the tail
        // of its binary form.
        return Currency::tryParse(QString::number(v.toDouble(), 'f', 4));
    default:
        return Currency::tryParse(v.toString().trimmed());
    }
}

} // namespace

// Reads the running state, which covers the bands printed so far. Min and Max are null until a
// number has been seen.
QVariant TReportRenderer::aggValue(const QString& name) const {
    for (const TAggregateDef& d : m_layout->aggregates) {
        if (d.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const AggState s = m_aggs.value(d.name.toLower());
        switch (d.kind) {
        case AggKind::Sum:
            return s.sum.toString();
        case AggKind::Count:
            return s.count;
        case AggKind::Min:
            return s.min;
        case AggKind::Max:
            return s.max;
        case AggKind::Average:
            // Divides by each band counted, including those whose value was no number: 10, a null
            // and 20 give 30 / 3 = 10. With nothing counted the result is 0, without a division.
            return s.count ? (s.sum / Currency::fromUnits(s.count)).toString() : QStringLiteral("0");
        }
    }
    return QVariant();
}

// Called once a band has been emitted, so an aggregate printed on the band it counts shows the
// total before that band.
void TReportRenderer::accumulate(const TReportBand* band) {
    for (const TAggregateDef& d : m_layout->aggregates) {
        if (d.on != band)
            continue;
        AggState& s = m_aggs[d.name.toLower()];
        const QVariant v = d.of ? d.of(m_ctx) : QVariant();
        ++s.count;
        if (const auto m = moneyOf(v)) {
            s.sum += *m;
            // Min and Max are kept as text, the form in which they are printed, and parsed back
            // for each comparison.
            if (s.min.isNull() || *m < *moneyOf(s.min))
                s.min = m->toString();
            if (s.max.isNull() || *m > *moneyOf(s.max))
                s.max = m->toString();
        }
    }
}

// Dropping the entry is the reset: the next read or count begins from a fresh state.
void TReportRenderer::resetAfter(const TReportBand* band) {
    for (const TAggregateDef& d : m_layout->aggregates)
        for (const TReportBand* b : d.resetAfter)
            if (b == band)
                m_aggs.remove(d.name.toLower());
}

// The lowest point a body band may reach. On an upright A4 page with a bottom margin of 10 mm and
// a footer of 15 mm that is 297 - 10 - 15 = 272 mm from the top. finishPage puts the footer at the
// same height.
double TReportRenderer::bodyBottom() const {
    const double footer = m_layout->pageFooter && m_layout->pageFooter->enabled ? m_layout->pageFooter->bandHeight : 0;
    return m_layout->pageSizeUnits.height() - m_layout->pageMargins.bottom() - footer;
}

// Gives the raw value of the kinds that get formatted; the others return empty here and take their
// text directly in controlText.
QVariant TReportRenderer::controlValue(const TReportControl& c) const {
    switch (c.kind) {
    case TReportControl::Field:
        return m_ctx.field(c.dataset, c.column);
    case TReportControl::Expr:
        return c.value ? c.value(m_ctx) : QVariant();
    case TReportControl::Aggregate:
        return aggValue(c.column);
    default:
        return QVariant();
    }
}

QString TReportRenderer::controlText(const TReportControl& c, const QVariant& value) const {
    switch (c.kind) {
    case TReportControl::Label:
        return c.text;
    case TReportControl::Field:
    case TReportControl::Expr:
    case TReportControl::Aggregate:
        return FormatValue(value, c.displayMask);
    case TReportControl::Memo:
    case TReportControl::RichText:
        return c.value ? c.value(m_ctx).toString() : c.text;
    case TReportControl::System:
        switch (c.sys) {
        case SysData::PageNumber:
            // Pages are numbered through the whole composite, since m_pageIndex is not set back
            // between layouts.
            return QString::number(m_pageIndex + 1);
        case SysData::PageCount:
            // The number of pages is unknown while they are being made, so the placeholder stays
            // in the text and the item is marked deferred.
            return QStringLiteral("%2");
        case SysData::PageOfPages:
            return c.text.isEmpty() ? QStringLiteral("Strona %1 z %2") : c.text;
        case SysData::Date:
            return FormatValue(Clock::today(), c.text);
        case SysData::Time:
            return FormatValue(Clock::now().time(), c.text.isEmpty() ? QStringLiteral("hh:nn") : c.text);
        case SysData::DateTime:
            return FormatValue(Clock::now(), c.text.isEmpty() ? QStringLiteral("dd-mm-yyyy hh:nn") : c.text);
        case SysData::ReportTitle:
            return m_layout->title;
        case SysData::DetailNo:
            return QString::number(m_ctx.detailNo());
        }
        break;
    default:
        break;
    }
    return QString();
}

// The metrics of the report's fonts and the widths of the texts measured in them, each worked out once a report:
// a statement of hundreds of pages prints the same dates, codes, captions and zeros thousands of times.
class TReportRenderer::TTextMeasure {
public:
    // Refers to the font list of m_out, which keeps growing while bands are measured. Render
    // therefore destroys this object before it gives m_out away.
    explicit TTextMeasure(const QList<TFontSpec>& fonts) : m_fonts(fonts) {}

    const QFontMetricsF& metrics(quint16 font) { return of(font).metrics; }
    double lineHeight(quint16 font) { return of(font).lineHeight; }
    double width(quint16 font, const QString& text) {
        TFont& f = of(font);
        const auto it = f.widths.constFind(text);
        if (it != f.widths.constEnd())
            return *it;
        const double w = f.metrics.horizontalAdvance(text);
        f.widths.insert(text, w);
        return w;
    }
    // Whether the text is surely no wider than `limit`: its letters' own advances summed without shaping, with the
    // most shaping ever adds to them in these fonts (a unit, and a twenty-fifth of one a letter); in doubt it is
    // measured.
    bool within(quint16 font, const QString& text, double limit) {
        TFont& f = of(font);
        // Begins with the allowance for shaping: a text of 25 letters starts at 1 + 0.04 * 25 = 2
        // before any advance is added.
        double sum = 1 + 0.04 * double(text.size());
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            double a;
            if (u < f.ascii.size()) {
                if (f.ascii[u] < 0)
                    f.ascii[u] = f.metrics.horizontalAdvance(ch);
                a = f.ascii[u];
            } else {
                const auto it = f.letters.constFind(u);
                a = it != f.letters.constEnd() ? *it : *f.letters.insert(u, f.metrics.horizontalAdvance(ch));
            }
            sum += a;
            if (sum > limit)
                return width(font, text) <= limit;
        }
        return true;
    }

private:
    // What is known of one font. Advances of the first 256 characters sit in an array, with -1 for
    // one not measured yet, and the rest go to a hash.
    struct TFont {
        explicit TFont(const QFont& font) : metrics(font, MeasureDevice()), lineHeight(metrics.lineSpacing()) {
            ascii.fill(-1);
        }
        // Must stay declared before lineHeight, which is initialised from it.
        QFontMetricsF metrics;
        double lineHeight;
        QHash<QString, double> widths;
        std::array<double, 256> ascii;
        QHash<char16_t, double> letters;
    };
    // Sets up a font on first use. Each TFont is allocated separately, so a reference from
    // metrics() stays valid while another font is added; fitBand relies on this.
    TFont& of(quint16 font) {
        while (m_perFont.size() <= font)
            m_perFont.push_back(nullptr);
        if (!m_perFont[font])
            m_perFont[font] = std::make_unique<TFont>(ToQFont(m_fonts[font]));
        return *m_perFont[font];
    }
    const QList<TFontSpec>& m_fonts;
    std::vector<std::unique_ptr<TFont>> m_perFont;
};

// Defined here, where TTextMeasure is a complete type, as the unique_ptr that owns it requires.
TReportRenderer::TReportRenderer() = default;
TReportRenderer::~TReportRenderer() = default;

namespace {

// A page-number text measured with room for three-digit numbers.
QString measuredText(const QString& text, bool deferred) {
    // "Strona %1 z %2" is measured as "Strona 999 z 999".
    return deferred ? QString(text)
                          .replace(QLatin1String("%1"), QLatin1String("999"))
                          .replace(QLatin1String("%2"), QLatin1String("999"))
                    : text;
}

// These texts hold the total of pages and wait for it. A plain page number is known at once and is
// not deferred.
bool isDeferred(const TReportControl& c) {
    return c.kind == TReportControl::System && (c.sys == SysData::PageCount || c.sys == SysData::PageOfPages);
}

// Rich text is left out because it is laid out by its own document and has no font index or lines
// here.
bool isText(const TReportControl& c) {
    switch (c.kind) {
    case TReportControl::Line:
    case TReportControl::Box:
    case TReportControl::Fill:
    case TReportControl::Barcode:
    case TReportControl::RichText:
        return false;
    default:
        return true;
    }
}

// Without a vertical alignment a text stands at the top. Clipping is off, so a text wider than its
// rectangle runs on past the edge.
quint32 textFlags(Qt::Alignment a) {
    if (!(a & Qt::AlignVertical_Mask))
        a |= Qt::AlignTop;
    return quint32(a) | Qt::TextDontClip;
}

// The words a line of text may be broken between: at its blanks, except a blank between two digits (the thousands of
// an amount), which holds its neighbours together.
QStringList wordsOf(const QString& paragraph) {
    QStringList words;
    QString word;
    const qsizetype n = paragraph.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = paragraph[i];
        if (!ch.isSpace()) {
            word += ch;
            continue;
        }
        qsizetype next = i;
        while (next < n && paragraph[next].isSpace())
            ++next;
        // In "12 500 zł" the first blank has a digit on both sides and the second does not, which
        // gives the words "12 500" and "zł".
        const bool inNumber = !word.isEmpty() && word.back().isDigit() && next < n && paragraph[next].isDigit();
        if (inNumber) {
            word += paragraph.mid(i, next - i);
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
        // Steps to the last blank of the run; the loop's own increment then lands on the next
        // word.
        i = next - 1;
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

// A text of several words with a letter among them: a name, a title, a caption. What is one word (a code, a number,
// a date, a tax number) or an amount is no text to wrap.
bool wraps(const QString& text) {
    const QStringList words = wordsOf(text);
    return words.size() > 1 && std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

} // namespace

// Fills each line with as many words as fit and starts a new one at the first that does not. Runs
// of blanks between words become a single blank, and an empty paragraph keeps an empty line.
QStringList TReportRenderer::wrapWords(const QString& text, quint16 font, double width) {
    QStringList out;
    const auto fits = [&](const QString& t) { return m_measure->within(font, t, width); };
    for (const QString& para :
         QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'))) {
        const QStringList words = wordsOf(para);
        if (words.isEmpty()) {
            out << QString();
            continue;
        }
        QString line;
        for (const QString& word : words) {
            const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (fits(joined)) {
                line = joined;
                continue;
            }
            if (!line.isEmpty())
                out << line;
            line = word;
            // The only word of a paragraph stays whole even when too wide, so a code is not broken
            // at its hyphens; fitBand may print it smaller.
            if (words.size() == 1 || fits(word))
                continue;
            // A word of a name too long for a line of its own ("Produkcyjno-Handlowo-Usługowe") breaks after its
            // hyphens, as it would be written by hand.
            line.clear();
            qsizetype from = 0;
            while (from < word.size()) {
                const qsizetype hyphen = word.indexOf(QLatin1Char('-'), from);
                // Each part keeps its hyphen: "Produkcyjno-Handlowo" has one at 11, so the first
                // part ends at 12 as "Produkcyjno-". A hyphen at the very end starts no empty
                // part.
                const qsizetype end = hyphen < 0 || hyphen + 1 >= word.size() ? word.size() : hyphen + 1;
                const QString part = word.mid(from, end - from);
                from = end;
                if (line.isEmpty() || fits(line + part)) {
                    line += part;
                } else {
                    out << line;
                    line = part;
                }
            }
        }
        // Holds whatever is left, including the last part of a broken word, which the following
        // words were free to join.
        out << line;
    }
    return out;
}

// Works out the text, font and lines of each visible control and returns the height the band
// needs. Texts are settled here and emitControl only draws them, rich text and barcodes excepted.
// The results overwrite those of the band measured before.
double TReportRenderer::measureBand(TReportBand& band) {
    m_measuredBand = &band;
    m_measured.assign(band.controls.size(), TMeasured());
    const quint16 bandFont = m_out.fontIndex(band.bandFont);
    for (size_t i = 0; i < band.controls.size(); ++i) {
        const TReportControl& c = band.controls[i];
        TMeasured& m = m_measured[i];
        if (!c.visible)
            continue;
        if (c.kind == TReportControl::RichText) {
            if (!c.stretches)
                continue;
            QTextDocument doc;
            doc.documentLayout()->setPaintDevice(const_cast<QPaintDevice*>(MeasureDevice()));
            // QTextDocument has a margin of its own by default, which would narrow the text and
            // add to its height.
            doc.setDocumentMargin(0);
            doc.setDefaultFont(ToQFont(fontOf(c, band)));
            doc.setHtml(controlText(c, QVariant()));
            // Set after the content and the font, because the height read next depends on this
            // width.
            doc.setTextWidth(c.rect.width());
            m.height = doc.size().height();
            continue;
        }
        if (!isText(c))
            continue;
        // Skips building and looking up a font when the control changes nothing; the result is the
        // band's font either way.
        m.font =
            c.family.isEmpty() && c.pointSize <= 0 && c.fontStyle < 0 ? bandFont : m_out.fontIndex(fontOf(c, band));
        // Remembers the original font, since fitBand may change m.font while the lines keep the
        // spacing they were laid out with.
        m.laidOut = m.font;
        const QVariant value = controlValue(c);
        m.text = controlText(c, value);
        m.number = MaskedNumber(value, c.displayMask);
        if (c.stretches) {
            if (!fitTexts)
                m.lines = wrapText(m.text, ToQFont(m_out.fonts[m.font]), c.rect.width());
            else if (!m.text.isEmpty())
                m.lines = wrapWords(m.text, m.font, c.rect.width());
        }
    }
    // Has to come before the heights, because fitting can wrap texts that had a single line until
    // now.
    if (fitTexts)
        fitBand(band);

    // Heights: a text that grew past its control's height lengthens the band by as much; fitted, what stands under it
    // (a caption under a wrapped name, the rule under a wrapped title) moves down with it.
    const size_t n = band.controls.size();
    std::vector<double> needed(n, -1), grow(n, 0); // needed: the height a stretching control takes, -1 for others
    for (size_t i = 0; i < n; ++i) {
        const TReportControl& c = band.controls[i];
        const TMeasured& m = m_measured[i];
        if (!c.visible)
            continue;
        // Covers stretching texts and also fixed ones that fitBand has just wrapped, as both have
        // lines by now.
        if (c.kind == TReportControl::RichText ? c.stretches : !m.lines.isEmpty())
            needed[i] = std::max(c.rect.height(), c.kind == TReportControl::RichText
                                                      ? m.height
                                                      : m.lines.size() * m_measure->lineHeight(m.laidOut));
        grow[i] = std::max(0.0, needed[i] - c.rect.height());
    }
    if (fitTexts) {
        // Controls are visited from the top down, so the shift of everything above is final by the
        // time a lower control adds to it.
        std::vector<size_t> order(n);
        for (size_t i = 0; i < n; ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&band](size_t a, size_t b) {
            return band.controls[a].rect.top() < band.controls[b].rect.top();
        });
        for (size_t oi = 0; oi < n; ++oi) {
            const size_t i = order[oi];
            const QRectF& r = band.controls[i].rect;
            if (!band.controls[i].visible)
                continue;
            for (size_t oj = 0; oj < oi; ++oj) {
                const size_t j = order[oj];
                const QRectF& above = band.controls[j].rect;
                // Only controls that grew and that end above this one push it; the half unit lets
                // a control that barely overlaps the edge still count as above.
                if (grow[j] <= 0 || !band.controls[j].visible || above.bottom() > r.top() + 0.5)
                    continue;
                // Only what stands over the control sideways moves it. A name growing by 15 moves
                // its caption by 15; if the caption grows by 10 too, a rule beneath it moves by
                // 25. The largest push wins and pushes are not added up.
                if (above.left() < r.right() && r.left() < above.right())
                    m_measured[i].shift = std::max(m_measured[i].shift, m_measured[j].shift + grow[j]);
            }
        }
    }
    double h = band.bandHeight;
    for (size_t i = 0; i < n; ++i) {
        const TReportControl& c = band.controls[i];
        if (!c.visible || (needed[i] < 0 && m_measured[i].shift <= 0))
            continue;
        // The blank originally left under a control is kept. In a band of 40, a control at 5 with
        // height 20 leaves 15 below; when it needs 50 the band becomes 5 + 50 + 15 = 70, longer by
        // the same 30.
        const double below = std::max(0.0, band.bandHeight - c.rect.bottom());
        h = std::max(h, c.rect.top() + m_measured[i].shift + std::max(needed[i], c.rect.height()) + below);
    }
    return h;
}

// Adjusts only texts that would run into another text or off the printable width; one that merely
// overruns its own control into empty space is left alone. Each adjusted text is wrapped first if
// it has several words, then printed smaller, and as a last step loses its bold.
void TReportRenderer::fitBand(const TReportBand& band) {
    constexpr double slack = 0.5;    // report units a text may pass its edge by unnoticed
    constexpr double gap = 4;        // what keeps two texts apart, about a millimetre
    constexpr double readable = 6.0; // the least size a text is printed smaller to
    // The width between the margins. Control rectangles are measured from the left margin, so a
    // text should stay between 0 and this.
    const double paper = m_layout->pageSizeUnits.width() - m_layout->pageMargins.left() - m_layout->pageMargins.right();
    const size_t n = band.controls.size();
    // What each control's text takes, line by line, at its size: most have room and are not measured at all.
    std::vector<bool> filled(n, false);
    bool anyFull = false;
    for (size_t i = 0; i < n; ++i) {
        const TReportControl& c = band.controls[i];
        const TMeasured& m = m_measured[i];
        if (!c.visible || !isText(c) || m.text.isEmpty() || c.rect.width() <= 0)
            continue;
        const QString text = measuredText(m.text, isDeferred(c));
        // A text counts as full once it comes within the gap of its edge, so a control of 100 has
        // room for 96.
        const double limit = c.rect.width() - gap;
        filled[i] = m.lines.isEmpty() ? !m_measure->within(m.font, text, limit)
                                      : std::any_of(m.lines.begin(), m.lines.end(), [&](const QString& l) {
                                            return !m_measure->within(m.font, l, limit);
                                        });
        anyFull = anyFull || filled[i];
    }
    // The usual outcome, and it spares working out where the texts stand.
    if (!anyFull)
        return;
    // Where the letters of every text stand, a rect a line.
    auto inks = [&](size_t i) {
        const TReportControl& c = band.controls[i];
        const TMeasured& m = m_measured[i];
        const QFontMetricsF& fm = m_measure->metrics(m.font);
        std::vector<QRectF> out;
        // An unwrapped text is placed by its full alignment inside the control. Wrapped lines are
        // stacked from the top of the control and keep only the horizontal part.
        if (m.lines.isEmpty()) {
            out.push_back(TextInk(c.rect, textFlags(c.alignment),
                                  m_measure->width(m.font, measuredText(m.text, isDeferred(c))), fm));
            return out;
        }
        const double lh = m_measure->lineHeight(m.laidOut);
        for (qsizetype l = 0; l < m.lines.size(); ++l)
            out.push_back(TextInk(QRectF(c.rect.left(), c.rect.top() + l * lh, c.rect.width(), lh),
                                  textFlags(c.alignment & Qt::AlignHorizontal_Mask),
                                  m_measure->width(m.font, m.lines[l]), fm));
        return out;
    };
    // Measured only where a filled text may meet them: a text with room stands within its control (its lines under
    // one another), a line's height either way at most; one without a width anywhere.
    std::vector<std::vector<QRectF>> ink(n);
    std::vector<bool> inked(n, false);
    // Works out a control's ink once. The outer list has its full size from the start, so the
    // references crowded() holds for two controls stay valid.
    auto inkOf = [&](size_t i) -> const std::vector<QRectF>& {
        if (!inked[i]) {
            ink[i] = inks(i);
            inked[i] = true;
        }
        return ink[i];
    };
    auto extent = [&](size_t j) {
        const TMeasured& m = m_measured[j];
        const double lh = m_measure->lineHeight(m.laidOut);
        QRectF r = band.controls[j].rect;
        r.setHeight(std::max(r.height(), double(m.lines.size()) * lh));
        return r.adjusted(0, -lh, 0, lh);
    };
    auto crowded = [&](size_t i) {
        for (const QRectF& mine : inkOf(i)) {
            // Past the paper's edge a text needs fitting even with no neighbour near.
            if (mine.right() > paper + slack || mine.left() < -slack)
                return true;
            // Widened sideways by the gap that texts must keep, but trimmed at top and bottom so
            // that rows standing directly under one another do not count as touching.
            const QRectF near = mine.adjusted(-gap, slack, gap, -slack);
            for (size_t j = 0; j < n; ++j) {
                const TReportControl& c = band.controls[j];
                if (j == i || !c.visible || !isText(c) || m_measured[j].text.isEmpty() ||
                    (!filled[j] && c.rect.width() > 0 && !near.intersects(extent(j))))
                    continue;
                const std::vector<QRectF>& theirs = inkOf(j);
                if (std::any_of(theirs.begin(), theirs.end(), [&](const QRectF& o) { return near.intersects(o); }))
                    return true;
            }
        }
        return false;
    };
    std::vector<size_t> fitted;
    // All texts are judged before any is changed. Fitting one on the way would make its remembered
    // ink stale and let the order of the controls decide the result.
    for (size_t i = 0; i < n; ++i)
        if (filled[i] && crowded(i))
            fitted.push_back(i);
    for (const size_t i : fitted) {
        const TReportControl& c = band.controls[i];
        TMeasured& m = m_measured[i];
        // Fitted, a text keeps a gap inside its width, where the next column's text may begin.
        const double room = c.rect.width() > 3 * gap ? c.rect.width() - gap : c.rect.width() + slack;
        if (wraps(m.text))
            m.lines = wrapWords(m.text, m.font, room);
        // What still does not fit (a text of one word, a word too long for a line) prints smaller, never cut.
        const QStringList texts = m.lines.isEmpty() ? QStringList{measuredText(m.text, isDeferred(c))} : m.lines;
        double widest = 0;
        for (const QString& t : texts)
            widest = std::max(widest, m_measure->width(m.font, t));
        if (widest <= room)
            continue;
        TFontSpec fs = m_out.fonts[m.font];
        const double full = fs.pointSize;
        // A text already set below the least size is never enlarged to it: one of 5 points stays
        // at 5.
        const double smallest = std::min(full, readable);
        // Measures with a font of its own instead of m_measure, which works by font index; the
        // sizes tried here would otherwise all enter the report's font list. It changes
        // fs.pointSize on the way, so the chosen size is set again at the end.
        auto width = [&](double size) {
            fs.pointSize = size;
            const QFontMetricsF fm(ToQFont(fs), MeasureDevice());
            double w = 0;
            for (const QString& t : texts)
                w = std::max(w, fm.horizontalAdvance(t));
            return w;
        };
        auto fit = [&](double fullWidth) {
            // The first guess scales the size by the room and rounds down to a tenth: 10 points,
            // 70 of room and a width of 90 give 7.7. Widths do not follow the size exactly, so the
            // loop goes on down by tenths until the text fits or the least size is reached.
            double size = std::max(smallest, std::floor(full * room / fullWidth * 10) / 10);
            while (size > smallest && width(size) > room)
                size = std::max(smallest, size - 0.1);
            return size;
        };
        double size = fit(widest);
        // Bold letters that do not fit even at the least size print in plain ones, as large as those then fit.
        if (width(size) > room && (fs.style & Bold)) {
            fs.style &= ~Bold;
            // Starts over from the plain letters' width at full size, so the text may end larger
            // than the bold attempt did.
            size = fit(width(full));
        }
        fs.pointSize = size;
        // Only the drawing font changes; laidOut still gives the line height and baseline.
        m.font = m_out.fontIndex(fs);
    }
}

// Adds the items of one control to the current page. Its rectangle is relative to the band, so it
// moves by the left margin, the top of the band and the shift found in measureBand.
void TReportRenderer::emitControl(const TReportControl& c, const TMeasured& m, const TReportBand& band, double left,
                                  double top) {
    if (!c.visible)
        return;
    // Good for this call only, as startPage appends to the pages and may move them.
    QVector<TPageItem>& items = m_out.pages[m_pageIndex].items;
    const QRectF r = c.rect.translated(left, top + m.shift);
    // A text printed smaller than laid out stands on the line the others stand on.
    auto baseline = [&](Qt::Alignment align) {
        // Centred and bottom-aligned texts are placed by their own height and need no correction.
        // A top-aligned one goes down by the difference in ascent: 12 laid out and 8 as printed
        // make 4.
        if (m.font == m.laidOut || (align & (Qt::AlignVCenter | Qt::AlignBottom)))
            return 0.0;
        return m_measure->metrics(m.laidOut).ascent() - m_measure->metrics(m.font).ascent();
    };
    auto addText = [&](const QRectF& rect, const QString& text, Qt::Alignment align, bool deferred, quint16 font,
                       const QString& liczba = QString()) {
        if (text.isEmpty())
            return;
        TPageItem it;
        it.kind = TPageItem::Text;
        it.font = font;
        it.flags = textFlags(align);
        it.rect = rect;
        it.text = text;
        it.deferred = deferred ? 1 : 0;
        it.liczba = liczba;
        items.append(it);
    };
    double drawnHeight = r.height();
    switch (c.kind) {
    case TReportControl::Line: {
        TPageItem it;
        it.kind = TPageItem::Line;
        it.penWidth = c.penWidth;
        it.rect = c.text == QLatin1String("V") ? QRectF(r.center().x(), r.top(), 0, r.height())
                                               : QRectF(r.left(), r.center().y(), r.width(), 0);
        items.append(it);
        break;
    }
    case TReportControl::Box:
    case TReportControl::Fill: {
        TPageItem it;
        it.kind = c.kind == TReportControl::Box ? TPageItem::Frame : TPageItem::Fill;
        it.penWidth = c.penWidth;
        it.rect = r;
        items.append(it);
        break;
    }
    case TReportControl::Barcode: {
        // A barcode without data prints nothing at all, not even the message used for bad data.
        const QString data = c.value ? c.value(m_ctx).toString().trimmed() : QString();
        if (data.isEmpty())
            break;
        const quint16 font = m_out.fontIndex(fontOf(c, band));
        const TBarcodeShapes bc = EncodeBarcode(c.barcode, data);
        if (!bc.ok) {
            // Bars that cannot be drawn (a wrong check digit, a letter in a numeric code) are said so in their
            // place, never left blank or shown as if the digits were a code.
            addText(r, QStringLiteral("Błędny kod kreskowy: ") + data, Qt::AlignHCenter, false, font);
            break;
        }
        // The digits take their line from the bottom of the control: of a height of 40, a line of
        // 12 leaves 28 for the bars, which keep at least 1.
        const double textH = c.barcodeText ? m_measure->lineHeight(font) : 0;
        TPageItem it;
        it.kind = TPageItem::Shapes;
        it.rect = QRectF(r.left(), r.top(), r.width(), std::max(1.0, r.height() - textH));
        // The bars go into a list shared by the whole report, and the item refers to them by
        // index.
        m_out.shapeLists.append(bc.bars);
        it.shapes = int(m_out.shapeLists.size() - 1);
        items.append(it);
        if (c.barcodeText)
            addText(QRectF(r.left(), r.bottom() - textH, r.width(), textH), bc.humanText, Qt::AlignHCenter, false,
                    font);
        break;
    }
    case TReportControl::RichText: {
        TPageItem it;
        it.kind = TPageItem::RichText;
        it.rect = QRectF(r.left(), r.top(), r.width(), std::max(r.height(), m.height));
        it.text = controlText(c, QVariant());
        items.append(it);
        drawnHeight = it.rect.height();
        break;
    }
    default: {
        const bool deferred = isDeferred(c);
        if (!m.lines.isEmpty()) {
            const Qt::Alignment align = c.alignment & Qt::AlignHorizontal_Mask;
            const double lh = m_measure->lineHeight(m.laidOut);
            const double dy = baseline(align);
            for (qsizetype i = 0; i < m.lines.size(); ++i)
                addText(QRectF(r.left(), r.top() + i * lh + dy, r.width(), lh), m.lines[i], align, false, m.font);
            drawnHeight = std::max(r.height(), m.lines.size() * lh);
        } else if (c.clips && !deferred && !fitTexts) {
            // Shortening with an ellipsis applies only when fitting is off, because a fitted text
            // is wrapped or shrunk instead. Deferred texts are passed over, as they still hold
            // placeholders.
            addText(r, m_measure->metrics(m.font).elidedText(m.text, Qt::ElideRight, r.width() + 0.5), c.alignment,
                    false, m.font, m.number);
        } else {
            addText(r.translated(0, baseline(c.alignment)), m.text, c.alignment, deferred, m.font, m.number);
        }
        break;
    }
    }
    // Drawn last, once the height is known, so the frame encloses a text that grew past its
    // control.
    if (c.frameSides) {
        const QRectF f(r.left(), r.top(), r.width(), drawnHeight);
        auto line = [&](QPointF a, QPointF b) {
            TPageItem it;
            it.kind = TPageItem::Line;
            it.penWidth = c.penWidth;
            it.rect = QRectF(a, b);
            items.append(it);
        };
        if (c.frameSides & FrameTop)
            line(f.topLeft(), f.topRight());
        if (c.frameSides & FrameBottom)
            line(f.bottomLeft(), f.bottomRight());
        if (c.frameSides & FrameLeft)
            line(f.topLeft(), f.bottomLeft());
        if (c.frameSides & FrameRight)
            line(f.topRight(), f.bottomRight());
    }
}

// Draws from m_measured, so measureBand must have run on this very band last; the assertion checks
// it.
void TReportRenderer::emitBand(TReportBand& band, double top) {
    Q_ASSERT(m_measuredBand == &band && m_measured.size() == band.controls.size());
    const double left = m_layout->pageMargins.left();
    for (size_t i = 0; i < band.controls.size(); ++i)
        emitControl(band.controls[i], m_measured[i], band, left, top);
}

// Places one band at m_y and moves m_y below it; the result tells whether it printed. A missing or
// disabled band is skipped without running its handlers or resetting aggregates. With pageBand set
// no page break is considered, since startPage itself calls this and would otherwise start pages
// without end.
bool TReportRenderer::placeBand(TReportBand* band, bool pageBand) {
    if (!band || !band->enabled)
        return false;
    TBandEvent ev{*band, m_ctx, true};
    for (const TBandHandler& h : band->before)
        h(ev);
    if (!ev.print) {
        // A band left out still has had its turn: what counts up to it starts again.
        resetAfter(band);
        return false;
    }
    if (!pageBand) {
        // A forced page break is ignored while the page has no body yet, so no page is left with
        // only its headings.
        if (band->newPage && m_pageHasBody) {
            finishPage(false);
            startPage();
        }
    }
    double h = measureBand(*band);
    // The hundredth absorbs rounding in the sums. A band taller than the page still prints on a
    // page that has no body, because moving it on again would never end.
    if (!pageBand && m_y + h > bodyBottom() + 0.01 && m_pageHasBody) {
        finishPage(false);
        startPage();
        h = measureBand(*band); // the measures belong to this band again after the page's own bands
    }
    emitBand(*band, m_y);
    m_y += h;
    if (!pageBand)
        m_pageHasBody = true;
    // The order matters: after-handlers see totals that include this band, and the reset comes
    // only when they are done.
    accumulate(band);
    for (const TBandHandler& a : band->after)
        a(ev);
    resetAfter(band);
    // The child is placed as a band of its own, so it can fall on the next page. It is reached
    // only when its parent printed.
    if (band->childBand)
        placeBand(band->childBand.get(), pageBand);
    return true;
}

// Opens a page and prints what stands at its top: page header, the title on the first page of a
// layout, then column headings. They are page bands and leave m_pageHasBody false.
void TReportRenderer::startPage() {
    m_out.pages.append(TPreparedPage());
    m_pageIndex = int(m_out.pages.size() - 1);
    m_ctx.m_page = m_pageIndex + 1;
    m_pageOpen = true;
    m_pageHasBody = false;
    m_y = m_layout->pageMargins.top();
    const bool firstOfReport = m_firstPageOfReport;
    m_firstPageOfReport = false;
    if (!firstOfReport || m_layout->firstHeader)
        placeBand(m_layout->pageHeader.get(), true);
    if (firstOfReport)
        placeBand(m_layout->titleBand.get(), true);
    placeBand(m_layout->columnHeader.get(), true);
}

// Prints the footer at its fixed place instead of through placeBand, so m_y does not matter, and
// page footers neither count nor reset aggregates. Calling it with no page open does nothing.
void TReportRenderer::finishPage(bool last) {
    if (!m_pageOpen)
        return;
    m_pageOpen = false;
    TReportBand* footer = m_layout->pageFooter.get();
    if (!footer || !footer->enabled || (last && !m_layout->lastFooter))
        return;
    TBandEvent ev{*footer, m_ctx, true};
    for (const TBandHandler& h : footer->before)
        h(ev);
    if (!ev.print)
        return;
    measureBand(*footer);
    emitBand(*footer, m_layout->pageSizeUnits.height() - m_layout->pageMargins.bottom() - footer->bandHeight);
    for (const TBandHandler& a : footer->after)
        a(ev);
}

// Prints one level of data and calls itself for the sub-details of each row. The level is pushed
// before its header and popped on both ways out, as m_levels points at the table held in this
// call.
void TReportRenderer::renderLevel(TDataLevel& level) {
    // Called before the level is pushed, so the provider of a sub-detail sees the parent's current
    // row.
    const TReportTable table = level.provider ? level.provider(m_ctx) : TReportTable();
    const int rows = table.rowCount();
    m_ctx.m_levels.push_back({level.dataset, &table, 0});
    if (rows == 0) {
        if (level.emptyPrints) {
            placeBand(level.header.get());
            placeBand(level.footer.get());
        }
        m_ctx.m_levels.pop_back();
        return;
    }
    placeBand(level.header.get());
    const size_t ng = level.groups.size();
    std::vector<TValueFn> fns;
    for (auto& g : level.groups)
        fns.push_back(g->key);
    std::vector<QVariant> keys(ng);
    for (int r = 0; r < rows; ++r) {
        m_ctx.m_levels.back().row = r;
        const size_t from = m_ctx.groupsStarting(fns, keys, r == 0);
        // Headers print from the outermost changed group inwards.
        for (size_t g = from; g < ng; ++g) {
            for (const TGroup::TStartHandler& h : level.groups[g]->starts)
                h(m_ctx);
            placeBand(level.groups[g]->header.get());
        }
        placeBand(&level.detail);
        for (auto& sub : level.subDetails)
            renderLevel(*sub);
        // Asked only after the sub-details, whose rows belong to the groups still open.
        const size_t to = m_ctx.groupsEnding(fns, keys, r, rows);
        // Footers print from the innermost group outwards: with three groups and to = 1, groups 2
        // and 1 close.
        for (size_t g = ng; g-- > to;)
            placeBand(level.groups[g]->footer.get());
    }
    // The level is still on its last row here, so the footer can read that row's fields.
    placeBand(level.footer.get());
    m_ctx.m_levels.pop_back();
}

// Renders one layout from a new page on, with aggregates starting afresh. The context keeps
// pointers into the layout, which must live until rendering is done.
void TReportRenderer::renderOne(TReportLayout& layout, bool first) {
    Q_UNUSED(first);
    m_layout = &layout;
    m_ctx.m_agg = [this](const QString& name) { return aggValue(name); };
    m_ctx.m_title = &layout.title;
    m_ctx.m_vars = &layout.vars;
    m_ctx.m_levels.clear();
    m_aggs.clear();
    m_firstPageOfReport = true;
    startPage();
    if (layout.master)
        renderLevel(*layout.master);
    // No level is on the stack any more, so field() is null in the summary; it has to print
    // aggregates, variables or values of its own.
    placeBand(layout.summary.get());
    finishPage(true);
}

TPreparedReport TReportRenderer::Render(TReportLayout& layout) {
    return Render(std::vector<TReportLayout*>{&layout});
}

// Renders the layouts one after another into a single report and skips null entries. Title, page
// size and orientation come from the first layout present.
TPreparedReport TReportRenderer::Render(const std::vector<TReportLayout*>& composite) {
    m_out = TPreparedReport();
    m_measure = std::make_unique<TTextMeasure>(m_out.fonts);
    m_pageIndex = -1;
    bool first = true;
    for (TReportLayout* l : composite) {
        if (!l)
            continue;
        if (first) {
            m_out.title = l->title;
            m_out.pageSize = l->pageSizeUnits;
            m_out.landscape = l->landscape;
        }
        renderOne(*l, first);
        first = false;
    }
    m_measured.clear();
    m_measuredBand = nullptr;
    // Must go before m_out is moved out, since it refers to the fonts inside.
    m_measure.reset();
    return std::move(m_out);
}

bool RenderToPdf(TReportLayout& layout, const QString& fileName) {
    TReportRenderer r;
    return WritePdf(r.Render(layout), fileName);
}

} // namespace kalvero::report
