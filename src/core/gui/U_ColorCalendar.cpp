/*
 * Computes and paints month calendars. SetDate fills the 42 cells with consecutive days, and Paint
 * only reads them, so SetDate has to come first. SetCalendarsDate sets six calendars in a row from
 * one date.
 */
#include "U_ColorCalendar.h"

#include <QFont>
#include <QLocale>
#include <QPainter>

namespace kalvero {

namespace {

// Clamped at 0, as a colour channel can't be negative: 210, 230, 251 becomes 190, 210, 231.
QColor darker20(const QColor& c) {
    return QColor(qMax(0, c.red() - 20), qMax(0, c.green() - 20), qMax(0, c.blue() - 20));
}
QColor lighter20(const QColor& c) {
    return QColor(qMin(255, c.red() + 20), qMin(255, c.green() + 20), qMin(255, c.blue() + 20));
}

void cell(QPainter& p, const QRect& r, const QColor& brush, const QColor& pen, const QColor& text, const QString& s,
          int penWidth = 1) {
    p.setBrush(brush);
    p.setPen(QPen(pen, penWidth));
    // Qt draws a one-pixel outline one pixel past the right and bottom of the rectangle; the
    // adjustment keeps it inside the cell.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(text);
    p.drawText(r, Qt::AlignCenter, s);
}

} // namespace

void TZorvColorCalendar::SetDate(const QDate& date, const QDate& today) {
    ShownYear = date.year();
    ShownMonth = date.month();
    const QDate first(ShownYear, ShownMonth, 1);
    // dayOfWeek: Monday 1 .. Sunday 7.
    const QDate start = first.addDays(1 - first.dayOfWeek());
    for (int i = 0; i < 42; ++i)
        Cells[i] = start.addDays(i);
    Today = today;
}

void TZorvColorCalendar::Paint(int x, int y, QPainter& p) const {
    if (!PaintEnabled)
        return;
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPointSize(qMax(4, FontSize));
    p.save();
    p.setFont(f);
    // Neighbouring cells share a border line, so the step is one pixel less than the size: at
    // width 44 the grid takes 6 * 43 + 44 = 302 pixels, the same as Width().
    const int stepX = CellWidth - 1;
    const int stepY = CellHeight - 1;
    const int right = x + 6 * stepX + CellWidth;
    static const QLocale pl(QLocale::Polish, QLocale::Poland);
    cell(p, QRect(x, y, right - x, CellHeight - 1), QColor(255, 255, 224), QColor(255, 192, 0), QColor(255, 192, 128),
         QStringLiteral("%1 / %2").arg(ShownYear).arg(pl.standaloneMonthName(ShownMonth, QLocale::LongFormat)));
    static const char* labels[] = {"Pn", "Wt", "Śr", "Cz", "Pi", "So", "N"};
    for (int d = 0; d < 7; ++d) {
        const bool weekend = d >= 5;
        cell(p, QRect(x + d * stepX, y + CellHeight, CellWidth, CellHeight),
             weekend ? QColor(255, 160, 160) : QColor(156, 184, 228),
             weekend ? QColor(255, 64, 64) : QColor(64, 64, 160),
             weekend ? QColor(255, 238, 238) : QColor(224, 240, 255), QString::fromUtf8(labels[d]));
    }
    const int top = y + 2 * CellHeight - 1;
    for (int i = 0; i < 42; ++i) {
        const QDate& day = Cells[i];
        // Columns 5 and 6 are Saturday and Sunday because the cells start on a Monday.
        const bool weekend = i % 7 >= 5;
        QColor brush = weekend ? QColor(255, 216, 216) : QColor(210, 230, 251);
        const QColor pen = weekend ? QColor(191, 96, 96) : QColor(64, 64, 160);
        QColor text = weekend ? QColor(255, 160, 160) : QColor(160, 160, 208);
        const bool inMonth = day.month() == ShownMonth && day.year() == ShownYear;
        if (!inMonth) {
            brush = darker20(brush);
            text = darker20(text);
        }
        const QRect r(x + (i % 7) * stepX, top + (i / 7) * stepY, CellWidth, CellHeight);
        cell(p, r, brush, pen, text, QString::number(day.day()));
        // Today is drawn again, inset and with a thicker border, but only in its own month, so a
        // neighbouring calendar that also contains the day does not mark it.
        if (inMonth && day == Today)
            cell(p, r.adjusted(1, 1, -1, -1), lighter20(brush), pen, text, QString::number(day.day()), 3);
    }
    p.restore();
}

void SetCalendarsDate(TZorvColorCalendar (&cals)[6], const QDate& date, const QDate& today) {
    // addMonths shortens the day where needed: 31 March less one month gives the last day of
    // February, still the right month.
    for (int i = 0; i < 6; ++i)
        cals[i].SetDate(date.addMonths(i - 1), today);
}

} // namespace kalvero
