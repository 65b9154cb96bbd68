#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kalvero {

// The class name that stands for "no such layout" or "no window" in the registry.
inline const QString NoFormClass = QStringLiteral("TForm");

// One row of the report registry: a report the program can print, its layouts for the two engines,
// the window it prints from, its menu place and the parameters its parameter window shows.
struct TReportItem {
    QString Nazwa;
    QString QRClass;    // graphic layout, "TForm" when none
    QString PRClass;    // text layout, "TForm" when none
    QString OwnerClass; // window it prints from, "TForm" for a statement of the report menu
    int Rodzaj = 0;     // 1 receipt, 2 issue, 100 and 101 payment printouts, 0 any
    QString MenuName;
    QString ParamClass = NoFormClass; // a parameter window of its own
    int Grupa = 0;                    // menu group 1..8, 0 not in the menu
    int Pozycja = 0;
    QStringList Parametry; // its parameters by the names ReportParams() gives them, in the order the panels show

    bool isEmpty() const { return Nazwa.isEmpty(); }
    bool isStatement() const { return OwnerClass.compare(NoFormClass, Qt::CaseInsensitive) == 0; }
    // The parameters' codes in the order the panels are shown; a name ReportParams() lacks gives -1.
    QList<int> parameterIndices() const;
};

struct TReportMainMenuItem {
    QString Caption;
    QString Name;
    int Grupa = 0;
};

// The registry's rows in their fixed order; a row's number is its place, from 1.
const QList<TReportItem>& ReportRegistry();
// The eight menu groups.
const QList<TReportMainMenuItem>& ReportMenuGroups();
// The parameters' names, the name of code i at list position i - 1 (the parameters are declared in ReportParams()).
const QStringList& ReportParamNames();

// The names of a parameter list written with commas between them ("NrMag, DataOd"), blanks dropped.
QStringList ParamNameList(const QString& list);

// Looks-ups over the tables; names compare ignoring case and the first matching row wins.
// Row number (from 1) of the first row matching any given key, -1 when none. A key left empty is not
// compared; the position and group pair counts only when the position is not -1.
int FindReportRow(const QString& name, const QString& className, int position, int group, const QString& ownerClass);
// Row number of the name, -1.
int ReportRowByName(const QString& name);
// The row at a menu place, nullptr when none.
const TReportItem* ReportRowByMenuPos(int group, int position);
// Every row of a menu group in menu order: by position, rows sharing a place in registry order. Positions need not
// start at 1 nor follow on without gaps.
QList<const TReportItem*> ReportRowsOfGroup(int group);
// A copy of the row whose graphic or text class is the class name; an empty row owned by "TForm" when none.
TReportItem ReportRowByClass(const QString& className);
QString ReportNameOfClass(const QString& className);
QString ReportOwnerClassNameOf(const QString& className);
QString ReportGroupCaption(int group);
QString ReportGroupName(int group);
QString ReportMenuItemName(int group, int position);
// The name of the parameter of a code, empty outside.
QString ReportParamName(int index);
// 1-based index of the name ignoring case, -1.
int ReportParamIndex(const QString& name);

} // namespace kalvero
