/*
 * Paints the command buttons' pictures in code. CommandIcon picks a drawing by the button's name
 * and hands it as a lambda to drawn, which prepares the canvas and the default pen and turns the
 * result into an icon. The lambdas work in grid units from 0 to 24, and later shapes cover earlier
 * ones. Nothing is cached, so each call paints again, and QPixmap needs the GUI application object
 * to exist first.
 */
#include "U_CommandIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace kalvero {

namespace {

const QColor Ink(0x2b, 0x3a, 0x55);
const QColor Paper(0xff, 0xff, 0xff);
const QColor Accent(0x2f, 0x6f, 0xc0);

// Draws on a 24 x 24 grid at twice the resolution, for sharp pictures on dense screens too.
QIcon drawn(const std::function<void(QPainter&)>& draw) {
    QPixmap pm(48, 48);
    // A new pixmap's contents are undefined until it is filled; the transparent fill lets the
    // button show around the picture.
    pm.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is changed and copied into the icon.
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // One grid unit becomes two pixels, so the 1.4 pen is 2.8 pixels wide.
        p.scale(2, 2);
        p.setPen(QPen(Ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        draw(p);
    }
    // Set only after painting: a painter opened on a pixmap of ratio 2 scales by 2 itself, which
    // with the scale above would double the drawing again. The 48 pixels now count as 24.
    pm.setDevicePixelRatio(2);
    return QIcon(pm);
}

// Draws a sheet with its top right corner cut off by 4 units. It uses the caller's pen and leaves
// the brush set to Paper, so a caller sets its own brush for what follows.
void page(QPainter& p, const QRectF& r) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 4, r.top());
    path.lineTo(r.right(), r.top() + 4);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(Paper);
    p.drawPath(path);
}

// Writes bold text centred in r. The size is in grid units, so 9 gives 18 pixels. The default pen
// is put back at the end, but the bold font stays set on the painter.
void textIn(QPainter& p, const QRectF& r, const QString& text, int pixelSize, const QColor& color) {
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(pixelSize);
    p.setFont(f);
    p.setPen(color);
    p.drawText(r, Qt::AlignCenter, text);
    p.setPen(QPen(Ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

} // namespace

// Names are matched exactly, case included: "btnPrint" would not find the printer of "btnPRINT".
QIcon CommandIcon(const QString& name) {
    if (name == QLatin1String("btnPRINT"))
        return drawn([](QPainter& p) {
            p.setBrush(Paper);
            p.drawRect(QRectF(7, 3, 10, 7));
            p.setBrush(QColor(0xc8, 0xd2, 0xe0));
            p.drawRoundedRect(QRectF(3, 9, 18, 8), 2, 2);
            p.setBrush(Paper);
            p.drawRect(QRectF(7, 14, 10, 7));
            p.drawLine(QPointF(9, 17), QPointF(15, 17));
        });
    if (name == QLatin1String("btnPreview"))
        return drawn([](QPainter& p) {
            page(p, QRectF(3, 2, 13, 17));
            p.setBrush(QColor(0xdd, 0xea, 0xfa));
            // On the diagonal the rim lies about 3.5 units from the centre each way, at 17.5,
            // 16.5, which is where the handle starts.
            p.drawEllipse(QPointF(14, 13), 5, 5);
            p.setPen(QPen(Ink, 2.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(17.5, 16.5), QPointF(21.5, 20.5));
        });
    if (name == QLatin1String("btnPREFS"))
        return drawn([](QPainter& p) {
            p.setBrush(QColor(0xc8, 0xd2, 0xe0));
            QPainterPath gear;
            for (int i = 0; i < 8; ++i) {
                // Saved and restored for each tooth, or the shifts and turns would add up from one
                // to the next.
                p.save();
                p.translate(12, 12);
                p.rotate(i * 45);
                p.drawRect(QRectF(-1.8, -10, 3.6, 4));
                p.restore();
            }
            // The teeth reach from 6 to 10 units out, so this disc of radius 7, drawn after them,
            // hides their inner ends.
            p.drawEllipse(QPointF(12, 12), 7, 7);
            p.setBrush(Paper);
            p.drawEllipse(QPointF(12, 12), 2.6, 2.6);
        });
    if (name == QLatin1String("btnNOTE"))
        return drawn([](QPainter& p) {
            p.setBrush(QColor(0xff, 0xf1, 0xa8));
            p.drawRect(QRectF(4, 3, 16, 18));
            for (int y = 8; y <= 17; y += 3)
                p.drawLine(QPointF(7, y), QPointF(17, y));
            p.setPen(QPen(Accent, 1.6));
            p.drawLine(QPointF(4, 5.5), QPointF(20, 5.5));
        });
    if (name == QLatin1String("btnGetAllRecords"))
        return drawn([](QPainter& p) {
            for (int i = 0; i < 4; ++i)
                p.drawLine(QPointF(3, 4 + i * 4), QPointF(13, 4 + i * 4));
            p.setPen(QPen(Accent, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(QPointF(18, 3), QPointF(18, 19));
            p.drawPolyline(QPolygonF({QPointF(14, 15), QPointF(18, 20), QPointF(22, 15)}));
        });
    if (name == QLatin1String("btnNaleznosci"))
        return drawn([](QPainter& p) {
            p.setBrush(QColor(0xf3, 0xd7, 0x6b));
            p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
            textIn(p, QRectF(2, 2, 20, 20), QStringLiteral("zł"), 9, Ink);
        });
    if (name == QLatin1String("btnExport"))
        return drawn([](QPainter& p) {
            p.setPen(QPen(Accent, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(QPointF(3, 8), QPointF(19, 8));
            p.drawPolyline(QPolygonF({QPointF(15, 4), QPointF(20, 8), QPointF(15, 12)}));
            p.drawLine(QPointF(21, 16), QPointF(5, 16));
            p.drawPolyline(QPolygonF({QPointF(9, 12), QPointF(4, 16), QPointF(9, 20)}));
        });
    if (name == QLatin1String("btnWord"))
        return drawn([](QPainter& p) {
            page(p, QRectF(4, 2, 16, 20));
            textIn(p, QRectF(4, 5, 16, 16), QStringLiteral("W"), 12, Accent);
        });
    if (name == QLatin1String("btnKodKreskowy"))
        return drawn([](QPainter& p) {
            // An outline of 1.4 would widen each bar by 0.7 on both sides and close the gaps of
            // 0.9.
            p.setPen(Qt::NoPen);
            p.setBrush(Ink);
            const double widths[] = {1.5, 0.8, 2.2, 0.8, 1.5, 2.2, 0.8, 1.5, 0.8, 2.2};
            double x = 3;
            for (int i = 0; i < 10; ++i) {
                p.drawRect(QRectF(x, 4, widths[i], 16));
                // The first bar runs from 3 to 4.5, so the second starts at 5.4.
                x += widths[i] + 0.9;
            }
        });
    if (name == QLatin1String("btnHELP"))
        return drawn([](QPainter& p) {
            p.setBrush(QColor(0xdd, 0xea, 0xfa));
            p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
            textIn(p, QRectF(2, 2, 20, 20), QStringLiteral("?"), 13, Accent);
        });
    if (name == QLatin1String("btnEXIT"))
        return drawn([](QPainter& p) {
            p.setBrush(QColor(0xe8, 0xd9, 0xc8));
            p.drawRect(QRectF(4, 2, 11, 20));
            p.setPen(QPen(QColor(0xb8, 0x3a, 0x3a), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(QPointF(10, 12), QPointF(21, 12));
            p.drawPolyline(QPolygonF({QPointF(17, 8), QPointF(21, 12), QPointF(17, 16)}));
        });
    return QIcon();
}

} // namespace kalvero
