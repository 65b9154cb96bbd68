/*
 * Draws, measures, reads back as text, saves and loads a report that is already laid out as pages
 * of items in units of 1/96 inch. Items refer to fonts and barcode shapes by index into lists held
 * by the report, so items, fonts and shape lists must stay together. WritePdf calls paintTo, which
 * calls paintPage once per page. Deferred page numbers are resolved by itemText at the moment of
 * use, so drawing, measuring and text extraction all see the final page count. save and load are
 * mirror images, and a change to the field order in one must be made in the other.
 */
#include "U_PreparedReport.h"

#include <QAbstractTextDocumentLayout>
#include <QDataStream>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <algorithm>
#include <map>

namespace kalvero::report {

namespace {
constexpr quint32 kMagic = 0x4B565250; // "KVRP"
constexpr quint32 kVersion = 2;        // 2: a number field's value rides with its text
// The older format, without the number value; load still accepts it, while save writes only
// kVersion.
constexpr quint32 kVersionBezLiczb = 1;

} // namespace

// The style is a bit mask, so 3 gives bold and italic together.
QFont ToQFont(const TFontSpec& f) {
    QFont font(f.family);
    font.setPointSizeF(f.pointSize);
    font.setBold(f.style & Bold);
    font.setItalic(f.style & Italic);
    font.setUnderline(f.style & Underline);
    return font;
}

// 3780 dots per metre is 96 dpi (3780 * 0.0254 = 96.01), so one measured pixel equals one report
// unit. The image is built on the first call and lives until the program ends, so callers may keep
// the pointer.
const QPaintDevice* MeasureDevice() {
    static QImage image = [] {
        QImage i(4, 4, QImage::Format_RGB32);
        i.setDotsPerMeterX(3780);
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return &image;
}

QRectF TextInk(const QRectF& rect, quint32 flags, const QString& text, const QFont& font) {
    const QFontMetricsF fm(font, MeasureDevice());
    return TextInk(rect, flags, fm.horizontalAdvance(text), fm);
}

// Without a right or centre flag the text starts at the left edge, and likewise at the top. A text
// 120 wide, right-aligned in a rect from 10 to 110, starts at 110 - 120 = -10, outside the rect.
// The result is as high as a capital letter and ends on the baseline, so descenders are not
// counted.
QRectF TextInk(const QRectF& rect, quint32 flags, double width, const QFontMetricsF& fm) {
    double x = rect.left();
    if (flags & Qt::AlignRight)
        x = rect.right() - width;
    else if (flags & Qt::AlignHCenter)
        x = rect.center().x() - width / 2;
    double top = rect.top();
    if (flags & Qt::AlignBottom)
        top = rect.bottom() - fm.height();
    else if (flags & Qt::AlignVCenter)
        top = rect.center().y() - fm.height() / 2;
    const double baseline = top + fm.ascent();
    return QRectF(x, baseline - fm.capHeight(), width, fm.capHeight());
}

QRectF TPreparedReport::textInk(const TPageItem& item, int page) const {
    if (item.kind != TPageItem::Text || item.font >= fonts.size())
        return {};
    return TextInk(item.rect, item.flags, itemText(item, page), ToQFont(fonts[item.font]));
}

// Equal specs share one entry, found by a linear search. Entries are only appended, never moved,
// so indexes already stored in items stay valid.
quint16 TPreparedReport::fontIndex(const TFontSpec& f) {
    for (int i = 0; i < fonts.size(); ++i)
        if (fonts[i] == f)
            return quint16(i);
    fonts.append(f);
    return quint16(fonts.size() - 1);
}

QString TPreparedReport::itemText(const TPageItem& item, int page) const {
    if (!item.deferred)
        return item.text;
    // Works on a copy, leaving the item's placeholders in place for other pages. The page index is
    // 0-based: "%1/%2" on index 0 of 3 pages gives "1/3".
    return QString(item.text)
        .replace(QLatin1String("%1"), QString::number(page + 1))
        .replace(QLatin1String("%2"), QString::number(pageCount()));
}

// The scale applies to positions, boxes and pen widths but not to fonts, whose point sizes the
// device resolves through its own dpi.
void TPreparedReport::paintPage(QPainter& p, int page, double scale) const {
    if (page < 0 || page >= pages.size())
        return;
    QVector<QFont> qfonts;
    qfonts.reserve(fonts.size());
    for (const TFontSpec& f : fonts)
        qfonts.append(ToQFont(f));
    // Index of the font now set on the painter, so runs of text in one font set it once; -1 means
    // none has been set yet.
    int current = -1;
    p.save();
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    auto scaled = [scale](const QRectF& r) {
        return QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale);
    };
    for (const TPageItem& it : pages[page].items) {
        switch (it.kind) {
        case TPageItem::Text:
            if (it.font != current && it.font < qfonts.size()) {
                p.setFont(qfonts[it.font]);
                current = it.font;
            }
            p.drawText(scaled(it.rect), int(it.flags), itemText(it, page));
            break;
        case TPageItem::Line: {
            // Thin lines are kept at least one device unit wide: a 0.5 pen at scale 1 becomes 1,
            // and at scale 6.25 it becomes 3.125.
            QPen pen(Qt::black, std::max(it.penWidth * scale, 1.0));
            p.setPen(pen);
            const QRectF r = scaled(it.rect);
            p.drawLine(r.topLeft(), r.bottomRight());
            p.setPen(Qt::black);
            break;
        }
        case TPageItem::Frame: {
            QPen pen(Qt::black, std::max(it.penWidth * scale, 1.0));
            p.setPen(pen);
            p.drawRect(scaled(it.rect));
            p.setPen(Qt::black);
            break;
        }
        case TPageItem::Fill:
            p.fillRect(scaled(it.rect), Qt::black);
            break;
        case TPageItem::Shapes:
            // The default index -1 draws nothing. Shapes are fractions of the box: x 0.5 and width
            // 0.1 in a box at 100, 200 wide, fill from 200 to 220.
            if (it.shapes >= 0 && it.shapes < shapeLists.size()) {
                const QRectF box = scaled(it.rect);
                for (const QRectF& s : shapeLists[it.shapes])
                    p.fillRect(QRectF(box.x() + s.x() * box.width(), box.y() + s.y() * box.height(),
                                      s.width() * box.width(), s.height() * box.height()),
                               Qt::black);
            }
            break;
        case TPageItem::RichText: {
            // Laid out for the device itself, so its fonts come out at their point sizes.
            QTextDocument doc;
            doc.documentLayout()->setPaintDevice(p.device());
            doc.setDocumentMargin(0);
            doc.setHtml(it.text);
            const QRectF r = scaled(it.rect);
            doc.setTextWidth(r.width());
            // The document draws from its own origin, so the painter is moved to the box; the
            // restore undoes this shift and the clipping to the box.
            p.save();
            p.translate(r.topLeft());
            doc.drawContents(&p, QRectF(0, 0, r.width(), r.height()));
            p.restore();
            current = -1;
            break;
        }
        }
    }
    p.restore();
}

bool TPreparedReport::paintTo(QPagedPaintDevice& device, int first, int last) const {
    // Any out-of-range last page means the final one. With no pages it becomes -1 and the loop
    // does not run.
    if (last < 0 || last >= pageCount())
        last = pageCount() - 1;
    QPainter p;
    if (!p.begin(&device))
        return false;
    const double scale = device.logicalDpiX() / UnitsPerInch;
    for (int i = std::max(first, 0); i <= last; ++i) {
        // Beginning the painter already opens the first device page, so a new one is needed only
        // between pages.
        if (i > std::max(first, 0))
            device.newPage();
        paintPage(p, i, scale);
    }
    return p.end();
}

// The returned pointers refer to items inside pages and become invalid when those lists change or
// the report is reloaded.
QList<QList<const TPageItem*>> TPreparedReport::pageLines(int page) const {
    QList<QList<const TPageItem*>> lines;
    if (page < 0 || page >= pages.size())
        return lines;
    // Items whose vertical middles lie within half a line of each other share a line.
    std::vector<const TPageItem*> texts;
    for (const TPageItem& it : pages[page].items)
        if (it.kind == TPageItem::Text)
            texts.push_back(&it);
    std::stable_sort(texts.begin(), texts.end(), [](const TPageItem* a, const TPageItem* b) {
        return a->rect.center().y() < b->rect.center().y();
    });
    size_t i = 0;
    while (i < texts.size()) {
        const double y = texts[i]->rect.center().y();
        QList<const TPageItem*> line;
        // The distance is taken from the line's first item, not from the previous one, so a line
        // cannot drift downwards. Middles at 10, 13 and 15 give one line with 10 and 13, and
        // another with 15.
        while (i < texts.size() && texts[i]->rect.center().y() - y < 4.0)
            line.push_back(texts[i++]);
        std::stable_sort(line.begin(), line.end(),
                         [](const TPageItem* a, const TPageItem* b) { return a->rect.x() < b->rect.x(); });
        lines << line;
    }
    return lines;
}

QList<QStringList> TPreparedReport::pageRows(int page) const {
    QList<QStringList> rows;
    for (const QList<const TPageItem*>& line : pageLines(page)) {
        QStringList cells;
        for (const TPageItem* it : line)
            cells << itemText(*it, page);
        rows << cells;
    }
    return rows;
}

QString TPreparedReport::pageText(int page) const {
    QStringList lines;
    for (const QStringList& cells : pageRows(page))
        lines << cells.join(QLatin1Char(' '));
    return lines.join(QLatin1Char('\n'));
}

bool TPreparedReport::save(const QString& fileName) const {
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QDataStream s(&f);
    // Pinning the stream format keeps the encoding of strings, rects and lists the same under
    // newer Qt releases; load must set the same version.
    s.setVersion(QDataStream::Qt_6_0);
    s << kMagic << kVersion << title << pageSize << landscape;
    s << qint32(fonts.size());
    for (const TFontSpec& ft : fonts)
        s << ft.family << ft.pointSize << qint32(ft.style);
    s << qint32(shapeLists.size());
    for (const QVector<QRectF>& l : shapeLists)
        s << l;
    s << qint32(pages.size());
    for (const TPreparedPage& pg : pages) {
        s << qint32(pg.items.size());
        for (const TPageItem& it : pg.items)
            s << quint8(it.kind) << it.deferred << it.font << it.flags << it.penWidth << it.rect << it.text
              << qint32(it.shapes) << it.liczba;
    }
    return s.status() == QDataStream::Ok && f.error() == QFile::NoError;
}

bool TPreparedReport::load(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QDataStream s(&f);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, version = 0;
    s >> magic >> version;
    if (magic != kMagic || (version != kVersion && version != kVersionBezLiczb))
        return false;
    TPreparedReport r;
    s >> r.title >> r.pageSize >> r.landscape;
    qint32 n = 0;
    s >> n;
    // Checking the status on each pass ends the loop as soon as a truncated file runs out,
    // whatever count was read.
    for (qint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
        TFontSpec ft;
        qint32 style = 0;
        s >> ft.family >> ft.pointSize >> style;
        ft.style = style;
        r.fonts.append(ft);
    }
    s >> n;
    for (qint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
        QVector<QRectF> l;
        s >> l;
        r.shapeLists.append(l);
    }
    s >> n;
    for (qint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
        TPreparedPage pg;
        qint32 m = 0;
        s >> m;
        for (qint32 j = 0; j < m && s.status() == QDataStream::Ok; ++j) {
            TPageItem it;
            quint8 kind = 0;
            qint32 shapes = -1;
            s >> kind >> it.deferred >> it.font >> it.flags >> it.penWidth >> it.rect >> it.text >> shapes;
            // Version 1 items end at the shape index. Reading a value there would consume the next
            // item's bytes, so it stays empty.
            if (version == kVersion)
                s >> it.liczba;
            it.kind = TPageItem::Kind(kind);
            it.shapes = shapes;
            pg.items.append(it);
        }
        r.pages.append(pg);
    }
    // Everything was read into a local report, so a failed load leaves this one unchanged.
    if (s.status() != QDataStream::Ok)
        return false;
    *this = std::move(r);
    return true;
}

bool WritePdf(const TPreparedReport& report, const QString& fileName) {
    QPdfWriter writer(fileName);
    writer.setResolution(600);
    writer.setTitle(report.title);
    writer.setCreator(QStringLiteral("Kalvero Magazynowy"));
    // The page takes the report's exact size: 96 units become 25.4 mm. With zero margins the
    // painter's origin is the paper's corner, and 600 dpi gives paintTo a scale of 6.25.
    const QSizeF mm(report.pageSize.width() * 25.4 / UnitsPerInch, report.pageSize.height() * 25.4 / UnitsPerInch);
    writer.setPageSize(QPageSize(mm, QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    return report.paintTo(writer);
}

} // namespace kalvero::report
