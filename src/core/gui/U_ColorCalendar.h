#pragma once

#include <QDate>
#include <QDateTime>

class QPainter;

namespace kalvero {

// One month calendar painted on the desktop: a title row, the day labels and six weeks from Monday.
class TZorvColorCalendar {
public:
    int CellWidth = 44;
    int CellHeight = 26;
    int FontSize = 12;
    int ShownYear = 0;
    int ShownMonth = 0;
    QDate Today;
    QDate Cells[42];
    bool PaintEnabled = true;

    // Shows the month of the date: the first cell is the Monday on or before its first day.
    void SetDate(const QDate& date, const QDate& today);
    int Width() const { return 7 * CellWidth - 6; }
    int Height() const { return 8 * CellHeight - 6; }
    void Paint(int x, int y, QPainter& p) const;
};

// Calendar 1 the month before the date, 2 its month, 3 to 6 the four months after.
void SetCalendarsDate(TZorvColorCalendar (&cals)[6], const QDate& date, const QDate& today);

} // namespace kalvero
