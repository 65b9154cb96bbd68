#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

class QFont;
class QFontMetricsF;
class QPaintDevice;
class QPainter;
class QPagedPaintDevice;

namespace kalvero::report {

// Report units: 1/96 inch, the grid the report forms are laid out on.
constexpr double UnitsPerInch = 96.0;
inline constexpr double Mm(double mm) {
    return mm * UnitsPerInch / 25.4;
}

enum FontStyle : int { Regular = 0, Bold = 1, Italic = 2, Underline = 4 };

struct TFontSpec {
    QString family = QStringLiteral("DejaVu Sans");
    double pointSize = 8;
    int style = Regular;
    bool operator==(const TFontSpec& o) const {
        return family == o.family && pointSize == o.pointSize && style == o.style;
    }
};

// The font of a spec, in points, for whichever device draws it.
QFont ToQFont(const TFontSpec& f);
// The device text is measured on: the 96-dpi grid the forms are drawn on.
const QPaintDevice* MeasureDevice();
// Where the letters of a one-line text drawn in `rect` with those alignment flags stand: across, the text's advance
// placed as its alignment places it (it may reach outside the rect); down, the band from the baseline to the top of
// the capitals, so lines printed one under another never count as meeting.
QRectF TextInk(const QRectF& rect, quint32 flags, const QString& text, const QFont& font);
// The same for a text of that advance, measured already in those metrics.
QRectF TextInk(const QRectF& rect, quint32 flags, double advance, const QFontMetricsF& metrics);

// One thing drawn on a page, in report units from the page's top-left corner.
struct TPageItem {
    enum Kind : quint8 { Text, Line, Frame, Fill, Shapes, RichText };
    Kind kind = Text;
    quint8 deferred = 0;   // text holds "%1" (page) and "%2" (page count), filled when drawn
    quint16 font = 0;      // index into the report's fonts
    quint32 flags = 0;     // Qt alignment flags of a text
    double penWidth = 0.0; // lines and frames
    QRectF rect;
    QString text;    // text, or the HTML of rich text
    int shapes = -1; // index into the report's shape lists (barcodes)
    // A number field's value as its mask rounds it ("-1234.50"); empty for any other text, however it looks.
    QString liczba;
};

struct TPreparedPage {
    QVector<TPageItem> items;
};

// A laid-out report: pages of items that any paint device can draw. The preview shows it, a printer
// and the PDF writer draw it, and it can be saved as a page file and loaded back.
class TPreparedReport {
public:
    QString title;
    QSizeF pageSize; // report units
    bool landscape = false;
    QList<TFontSpec> fonts;
    QList<TPreparedPage> pages;
    // Filled rectangles relative to the unit square, one list per barcode.
    QList<QVector<QRectF>> shapeLists;

    int pageCount() const { return int(pages.size()); }
    quint16 fontIndex(const TFontSpec& f);

    // Draws one page; `scale` is device units per report unit, the page's corner at the painter's origin.
    void paintPage(QPainter& painter, int page, double scale) const;
    // Draws pages first..last (0-based, inclusive; -1 for the last) onto a paged device, one device page each.
    bool paintTo(QPagedPaintDevice& device, int first = 0, int last = -1) const;
    // The text items of a page line by line, top to bottom, each line's items left to right.
    QList<QList<const TPageItem*>> pageLines(int page) const;
    QList<QStringList> pageRows(int page) const;
    // The text of a page: its lines, each line's items joined by a space.
    QString pageText(int page) const;

    // Our own page file: "KVRP", a version and the pages.
    bool save(const QString& fileName) const;
    bool load(const QString& fileName);

    QString itemText(const TPageItem& item, int page) const;
    // Where a text item's letters stand on its page (TextInk); an empty rect for any other item.
    QRectF textInk(const TPageItem& item, int page) const;
};

// Writes the pages to a PDF file; false when the file cannot be written.
bool WritePdf(const TPreparedReport& report, const QString& fileName);

} // namespace kalvero::report
