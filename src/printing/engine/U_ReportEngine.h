#pragma once

#include "U_Barcode.h"
#include "U_Currency.h"
#include "U_DisplayMask.h"
#include "U_PreparedReport.h"

#include <QHash>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

namespace kalvero {
class DbRow;
using DbRows = QList<DbRow>;
} // namespace kalvero

namespace kalvero::report {

// Rows a report runs over: named columns (found ignoring case) and values.
class TReportTable {
public:
    TReportTable() = default;
    explicit TReportTable(const QStringList& columns);
    static TReportTable FromRows(const DbRows& rows);
    // Rows handed over as maps of column to value (`DataSetRowMaps`); a column a row lacks is null.
    static TReportTable FromMaps(const QVariantList& rows, const QStringList& columns);

    const QStringList& columns() const { return m_columns; }
    int columnIndex(const QString& name) const;
    int rowCount() const { return m_columns.isEmpty() ? 0 : int(m_cells.size() / size_t(m_columns.size())); }
    void reserve(int rows) { m_cells.reserve(size_t(rows) * size_t(m_columns.size())); }
    void addRow(const QVariantList& values);
    const QVariant& at(int row, int column) const;
    QVariant value(int row, const QString& column) const;

private:
    QStringList m_columns;
    QHash<QString, int> m_index; // lower-cased name -> column
    // Names as the layout asks for them -> column (-1: none): a column is looked up on every row of the report.
    mutable QHash<QString, int> m_asked;
    std::vector<QVariant> m_cells;
};

class TReportContext;
using TValueFn = std::function<QVariant(const TReportContext&)>;

enum class SysData { PageNumber, PageCount, PageOfPages, Date, Time, DateTime, ReportTitle, DetailNo };
enum class AggKind { Sum, Count, Min, Max, Average };
enum FrameSide : int { FrameNone = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

// A control of a band: a text, a value, a shape or a barcode at a place of the band.
class TReportControl {
public:
    enum Kind { Label, Field, Expr, Aggregate, Memo, RichText, System, Line, Box, Fill, Barcode };

    TReportControl& at(double left, double top, double width, double height);
    TReportControl& named(const QString& name);
    TReportControl& font(int style, double pointSize = 0);
    TReportControl& fontFamily(const QString& family);
    TReportControl& align(Qt::Alignment a);
    TReportControl& right() { return align(Qt::AlignRight); }
    TReportControl& center() { return align(Qt::AlignHCenter); }
    TReportControl& mask(const QString& m);
    TReportControl& stretch(bool on = true);
    // A text wider than the control is cut at its right edge (with "…"), so it never runs into the next column; a
    // report whose texts are fitted (TReportRenderer::fitTexts) cuts nothing.
    TReportControl& clipped(bool on = true);
    TReportControl& frame(int sides, double penWidth = 1);
    TReportControl& show(bool on);
    TReportControl& pen(double width);

    Kind kind = Label;
    QString name;
    QRectF rect;
    int fontStyle = Regular;
    double pointSize = 0; // 0: the band's
    QString family;
    Qt::Alignment alignment = Qt::AlignLeft;
    QString text;    // a label's text, a memo's fixed text, the format of page numbers
    QString dataset; // a field's dataset, empty for the band's own
    QString column;  // a field's column, an aggregate's name
    TValueFn value;  // an expression, a memo's or barcode's source
    QString displayMask;
    bool stretches = false;
    bool clips = false;
    int frameSides = FrameNone;
    double penWidth = 1;
    bool visible = true;
    SysData sys = SysData::PageNumber;
    BarcodeKind barcode = BarcodeKind::Ean13;
    bool barcodeText = true;
};

// Builders, so that a form reads as its layout: band.add(Field("Nazwa").at(120, 0, 240, 13).stretch()).
TReportControl Label(const QString& text);
// A number fixed when the form is laid out (a total worked out beforehand): printed as its text, exported as its
// number.
TReportControl Label(const TPrintedNumber& number);
TReportControl Field(const QString& column);
TReportControl Field(const QString& dataset, const QString& column);
TReportControl Expr(TValueFn fn);
TReportControl Agg(const QString& aggregateName);
TReportControl Memo(TValueFn fn);
TReportControl Memo(const QString& text);
TReportControl RichText(TValueFn html);
// "%1" page, "%2" page count in the format of PageOfPages; Date, Time and DateTime take a mask.
TReportControl Sys(SysData what, const QString& format = QString());
TReportControl HLine();
TReportControl VLine();
TReportControl Box();
TReportControl FillBox();
TReportControl BarcodeOf(BarcodeKind kind, TValueFn data);

class TReportBand;

struct TBandEvent {
    TReportBand& band;
    const TReportContext& ctx;
    bool print = true;
};
using TBandHandler = std::function<void(TBandEvent&)>;

// A band: a strip of the page with its controls, printed as a whole.
class TReportBand {
public:
    explicit TReportBand(const QString& name = QString()) : name(name) {}

    TReportBand& height(double h);
    TReportBand& forceNewPage(bool on = true);
    TReportBand& font(int style, double pointSize = 8);
    TReportBand& add(TReportControl control);
    // Lays the controls out along a row of columns: control i takes column i's left and width.
    TReportBand& row(const class TColumns& columns, std::vector<TReportControl> controls, double top = 0,
                     double height = -1);
    TReportBand& beforePrint(TBandHandler h);
    TReportBand& afterPrint(TBandHandler h);
    // A band printed right after this one, whenever this one prints.
    TReportBand& child(const QString& name = QString());
    // The control of that name (events move, hide or resize controls before a band prints).
    TReportControl& control(const QString& name);

    QString name;
    double bandHeight = 16;
    bool newPage = false;
    bool enabled = true;
    TFontSpec bandFont;
    std::vector<TReportControl> controls;
    std::vector<TBandHandler> before, after;
    std::unique_ptr<TReportBand> childBand;
};

// Column positions shared by a heading and its rows.
class TColumns {
public:
    explicit TColumns(double left = 0) : m_next(left) {}
    TColumns& col(const QString& title, double width, Qt::Alignment align = Qt::AlignLeft, double gap = 2);
    int count() const { return int(m_cols.size()); }
    double left(int i) const { return m_cols[size_t(i)].left; }
    double width(int i) const { return m_cols[size_t(i)].width; }
    Qt::Alignment alignment(int i) const { return m_cols[size_t(i)].align; }
    // The labels of the titles, one per column.
    std::vector<TReportControl> titles() const;

private:
    struct Col {
        QString title;
        double left, width;
        Qt::Alignment align;
    };
    std::vector<Col> m_cols;
    double m_next;
};

struct TGroup {
    using TStartHandler = std::function<void(const TReportContext&)>;
    QString name;
    TValueFn key;
    std::unique_ptr<TReportBand> header, footer;
    // Run when a new key starts, before its header and whether or not the header is enabled or printed: what a
    // group counts (its sums) starts here, since the events of a disabled band never run.
    std::vector<TStartHandler> starts;
    TReportBand& Header(const QString& name = QString());
    TReportBand& Footer(const QString& name = QString());
    TGroup& onStart(TStartHandler h);
};

// A level of data: the master rows, or a sub-detail over a dataset linked to the current row above it.
class TDataLevel {
public:
    using Provider = std::function<TReportTable(const TReportContext&)>;

    TDataLevel(const QString& dataset, Provider provider);

    // Printed once before the first row and after the last (also without rows when printIfEmpty).
    TReportBand& Header(const QString& name = QString());
    TReportBand& Footer(const QString& name = QString());
    TReportBand& Detail(const QString& name = QString());
    // A group over the rows of this level, outermost first; its header prints when the key changes and
    // its footer after the last row with that key.
    TGroup& Group(const QString& name, TValueFn key);
    TDataLevel& SubDetail(const QString& dataset, Provider provider);
    TDataLevel& printIfEmpty(bool on = true);

    QString dataset;
    Provider provider;
    bool emptyPrints = false;
    std::unique_ptr<TReportBand> header, footer;
    TReportBand detail;
    std::vector<std::unique_ptr<TGroup>> groups;
    std::vector<std::unique_ptr<TDataLevel>> subDetails;
};

struct TAggregateDef {
    QString name;
    AggKind kind = AggKind::Sum;
    TValueFn of;
    const TReportBand* on = nullptr;            // accumulates when this band prints
    std::vector<const TReportBand*> resetAfter; // starts again after these bands' turn, printed or not
};

// One report: page, bands, data and named aggregates.
class TReportLayout {
public:
    TReportLayout();
    virtual ~TReportLayout();

    TReportLayout& page(QPageSize::PageSizeId size, bool landscape = false);
    TReportLayout& margins(double left, double top, double right, double bottom);
    TReportLayout& titled(const QString& t);
    TReportLayout& firstPageHeader(bool on);
    TReportLayout& lastPageFooter(bool on);
    TReportLayout& printIfEmpty(bool on);

    TReportBand& Title();
    TReportBand& PageHeader();
    TReportBand& PageFooter();
    TReportBand& ColumnHeader();
    TReportBand& Summary();
    // The master rows; a report without one prints its bands once.
    TDataLevel& Master(const QString& dataset, TDataLevel::Provider provider);
    TDataLevel& Master(const QString& dataset, TReportTable table);
    TAggregateDef& Aggregate(const QString& name, AggKind kind, TValueFn of, const TReportBand& on);

    QString title;
    QSizeF pageSizeUnits;
    bool landscape = false;
    QMarginsF pageMargins;
    bool firstHeader = true, lastFooter = true, emptyPrints = false;
    std::unique_ptr<TReportBand> titleBand, pageHeader, pageFooter, columnHeader, summary;
    std::unique_ptr<TDataLevel> master;
    std::vector<TAggregateDef> aggregates;
    // Values the form's events keep while the report runs.
    QVariantMap vars;
};

// What controls and events read while the report runs.
class TReportContext {
public:
    // A column of the current row: of the named dataset, or searched from the innermost level outwards.
    QVariant field(const QString& column) const;
    QVariant field(const QString& dataset, const QString& column) const;
    QString text(const QString& column) const { return field(column).toString().trimmed(); }
    // An aggregate's current value (exact decimal text for sums and averages).
    QVariant agg(const QString& name) const;
    Currency money(const QString& column) const;
    int pageNumber() const;
    // 1-based number of the current row of the innermost level.
    int detailNo() const;
    const QString& reportTitle() const;
    QVariant var(const QString& name) const;

private:
    friend class TReportRenderer;
    friend class TTextRenderer;
    struct Level {
        QString dataset;
        const TReportTable* table;
        int row;
    };
    // Of the innermost level's groups: the outermost whose key changes at the current row (keeping the keys),
    // and the outermost that ends after `row`; the group count when none.
    size_t groupsStarting(const std::vector<TValueFn>& fns, std::vector<QVariant>& keys, bool firstRow) const;
    size_t groupsEnding(const std::vector<TValueFn>& fns, const std::vector<QVariant>& keys, int row, int rows);
    std::vector<Level> m_levels;
    std::function<QVariant(const QString&)> m_agg;
    int m_page = 0;
    const QString* m_title = nullptr;
    const QVariantMap* m_vars = nullptr;
};

// Lays one report, or several in turn (a composite report), out on pages.
class TReportRenderer {
public:
    TReportRenderer();
    ~TReportRenderer();
    TPreparedReport Render(TReportLayout& layout);
    TPreparedReport Render(const std::vector<TReportLayout*>& composite);

    // The statements' way with texts that do not fit: nothing is cut, nothing prints off the paper, and no two texts
    // of a band come within a millimetre of each other. A text that fills or runs past its control's width and comes
    // that near another text, or runs past the paper's printed width, is fitted: a text of several words wraps within
    // its width (the band grows, and what stands under it moves down), one that cannot wrap (an amount, a code, a
    // number) prints smaller on its line until it keeps that gap inside its width, down to a readable 6 pt. A wrapped
    // text breaks at its blanks (never inside an amount), inside a word only after a hyphen of a name's word too long
    // for a line; a text of one word is never broken. Texts with room to spare are left as laid out.
    bool fitTexts = false;

private:
    friend class TReportContext;
    struct AggState {
        Currency sum;
        qint64 count = 0;
        QVariant min, max;
    };
    // What a control of the band being placed prints, worked out once when the band is measured.
    struct TMeasured {
        QString text;        // a text control's text (a page count still as "%2")
        QString number;      // the number a numeric mask reads in it
        quint16 font = 0;    // the font it prints in
        quint16 laidOut = 0; // the font its layout gives it, whose lines it keeps
        QStringList lines;   // wrapped in its width, one item a line; empty: the text as it stands
        double shift = 0;    // down, under a text above it that grew
        double height = 0;   // a rich text's height
    };
    class TTextMeasure;
    void renderOne(TReportLayout& layout, bool first);
    void renderLevel(TDataLevel& level);
    void startPage();
    void finishPage(bool last);
    bool placeBand(TReportBand* band, bool pageBand = false);
    // Works out what each control of the band prints and returns the band's height.
    double measureBand(TReportBand& band);
    void fitBand(const TReportBand& band);
    void emitBand(TReportBand& band, double top);
    void emitControl(const TReportControl& c, const TMeasured& m, const TReportBand& band, double left, double top);
    QStringList wrapWords(const QString& text, quint16 font, double width);
    QVariant controlValue(const TReportControl& c) const;
    QString controlText(const TReportControl& c, const QVariant& value) const;
    double bodyBottom() const;
    QVariant aggValue(const QString& name) const;
    void accumulate(const TReportBand* band);
    void resetAfter(const TReportBand* band);

    TPreparedReport m_out;
    TReportLayout* m_layout = nullptr;
    TReportContext m_ctx;
    QHash<QString, AggState> m_aggs;
    double m_y = 0;
    bool m_pageOpen = false;
    bool m_pageHasBody = false;
    int m_pageIndex = -1;
    bool m_firstPageOfReport = true;
    std::vector<TMeasured> m_measured;
    const TReportBand* m_measuredBand = nullptr;
    std::unique_ptr<TTextMeasure> m_measure;
};

// Renders a layout and writes it to a PDF file.
bool RenderToPdf(TReportLayout& layout, const QString& fileName);

} // namespace kalvero::report
