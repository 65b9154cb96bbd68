#pragma once

#include "U_DbConnection.h"
#include "U_MyVarItems.h"
#include "U_ReportEngine.h"
#include "U_TranFKRun.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariantList>

namespace kalvero {

// The protocols of the transfer runs and the printouts of the posting rules: one frame (firm and title lines, a
// list of label and value lines, a column heading, one line per row, a summary and the footer) set up per report.

struct TFkColumn {
    TFkColumn(QString t, QString f, double w, Qt::Alignment a = Qt::AlignLeft, QString m = {})
        : title(std::move(t)), field(std::move(f)), width(w), align(a), mask(std::move(m)) {}
    QString title;
    QString field;
    double width;
    Qt::Alignment align = Qt::AlignLeft;
    QString mask;
    bool stretch = false; // a long value goes on in further lines
};

struct TFkListReport {
    QStringList header;                    // firm, warehouse, title, period ...; the title line is bold
    int boldLine = -1;                     // which header line is the title
    QList<QPair<QString, QString>> labels; // "ścieżka:" and the like
    QString listTitle;                     // the heading above the columns
    QList<TFkColumn> columns;
    report::TReportTable rows;
    QString summary = QStringLiteral("- Koniec -");
    QDate printedOn;
    QTime printedAt;
};

// Lays the report out.
void BuildFkListReport(report::TReportLayout& layout, const TFkListReport& r);

// What a protocol prints besides what the database holds: the run's mode and dates, the warehouse and the files; of
// the payment import, the file read and the payments booked. The window that ran the step hands it to the protocol's
// form as its print request's parameters (ToParams), and the form reads it back from them (FromParams) and nothing
// else of the window.
struct TFkProtokolRun {
    int tryb = 0;
    int nrMag = 0;
    QDate dataDo;
    QDate today; // the run's day ("data wykonania") and the day printed
    QTime now;   // the time printed; the form takes the clock's
    bool poprz = false;
    QString sciezka, alg, rej, rejZ, odb, ww;
    QString plik;               // the payments file read
    QList<QVariantList> wplaty; // the payments booked: NrFakt, SPlatnika, NIP, Kwota

    void ToParams(TMyVarItems& params) const;
    static TFkProtokolRun FromParams(const TMyVarItems& params);
    // The protocol of a finished transfer run with those parameters, whose cut-off date was read as `dataDo`.
    static TFkProtokolRun OfRun(const TTranFKParams& p, const QDate& dataDo);
};

// The payments an import booked (its protocol's rows: NrFakt, SPlatnika, NIP, Kwota), as a protocol carries them.
QList<QVariantList> WplatyProtokolu(const DbRows& protokol);

// The document transfer's protocol: one line per document of the transfer, counted in the summary.
TFkListReport TranFKProt(DbConnection& c, const TFkProtokolRun& run);
// The payment transfer's protocol over the kept payment postings.
TFkListReport TranFKWycProt(DbConnection& c, const TFkProtokolRun& run);
// The payment import's protocol over the payments booked.
TFkListReport TranWplZFKProt(DbConnection& c, const TFkProtokolRun& run);
// The printouts of the posting rules of documents and of payments.
TFkListReport AlgTranFKWydr(DbConnection& c, bool platnosci, const QDate& today, const QTime& now);

// The report forms "TTranFK_Prot", "TTranFK_Wyc_Prot", "TTranWplZFK_Prot", "TAlgTranFK_Wydr" and
// "TAlgTranFK_Wyc_Wydr": each reads its request's parameters and, through this subsystem's typed unit, the rows.
void RegisterFkReports();

} // namespace kalvero
