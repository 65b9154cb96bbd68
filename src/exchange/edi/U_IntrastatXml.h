#pragma once

#include "U_DbConnection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kalvero {

class TMyVarItems;

// The parameters of the Intrastat declaration as the parameter window hands them over, with what follows from them.
struct TIntrastatParams {
    QString DataOd; // "dd-MM-yyyy", as the parameter window gives it; the procedures get it as a date
    QString DataDo;
    QString NrMag; // empty: every warehouse for the procedures, the current one for the firm's data
    int TypDekl = 1;
    QString NrWerDekl = QStringLiteral("1");
    QString KodOrganuCel;
    int RodzajDekl = 0;
    QString NrDeklCz;
    QString NazwiskoImie;
    QString Miejsce;
    QString Data;
    int ProgSpecyficzny = 1;

    QString Miesiac; // two digits
    QString Rok;     // last two digits of the year
    QString DataYmd; // date of signing as yyyy-MM-dd
    QString Typ() const { return TypDekl == 1 ? QStringLiteral("P") : QStringLiteral("W"); }
    QString Rodzaj() const { return RodzajDekl == 1 ? QStringLiteral("K") : QStringLiteral("D"); }
    // "IST" + year + month + "_1.xml".
    QString FileName() const;
};

// Reads the handed-over parameters and derives the month, year and date; false when the start of the period cannot
// be read as a date.
bool ReadIntrastatParams(const TMyVarItems& vars, TIntrastatParams& p);

// The namespace address written on the root element: the setting EXPORT/IST_XMLNS when set, else the customs
// authority's published address of the schema.
QString IntrastatNamespace();
inline const QString IntrastatNamespaceDefault =
    QStringLiteral("http://www.mf.gov.pl/Intrastat/IST=XML/xsd/ISTw1r1.xsd");

// The replacements of a value written into an attribute: & " ' < >; what XML 1.0 cannot carry is left out.
QString IntrastatEscape(const QString& value);

// The lines of the declaration file from the firm's warehouse row, the totals row and the position rows; the
// positions end at the first row whose lp is 1.
QStringList IntrastatLines(const TIntrastatParams& p, const DbRow& firma, const DbRow& suma, const DbRows& pozycje,
                           const QString& xmlns);

// What the declaration is made of: the firm's warehouse row, the totals row and the positions, read once for the
// file and for the printout alike.
struct TIntrastatData {
    DbRow firma, suma;
    DbRows pozycje;
};
// Reads them (the firm of the given warehouse, else of `currentMag`); false when the warehouse number is no number.
// Database errors reach the caller.
bool ReadIntrastatData(DbConnection& c, const TIntrastatParams& p, int currentMag, TIntrastatData& out);
// The sender's NIP as declared: trimmed, without "-", "PL" and "pl".
QString IntrastatNip(const QString& nip);

// Reads the firm's data and both procedures and builds the lines; false (the reason logged) when the data cannot be
// read or the warehouse number is no number.
bool TworzIntrastatXML(DbConnection& c, const TIntrastatParams& p, int currentMag, const QString& xmlns,
                       QStringList& lines);

// The file's bytes: code page 1250, every line ended by CR LF.
QByteArray IntrastatFileBytes(const QStringList& lines);

} // namespace kalvero
