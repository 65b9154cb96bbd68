#pragma once

#include "U_DbConnection.h"

#include <QByteArray>
#include <QStringList>
#include <functional>

namespace kalvero {

// One data line of an item text file, its 23 fields cut and prepared; numbers checked before anything is written.
struct TLiniaIndeksu {
    int nr = 0; // data lines before it, as the protocol counts them
    QStringList pola;
    QString blad; // why the line cannot be taken; empty when it can
};

// Reads an item text file (code page 1250, one record a line, fields split at every separator, no quoting):
// blank lines skipped, blanks and tabs before a line's first character skipped, the first line of the file left out
// when it is a header. Missing trailing fields read as empty. A leading byte-order mark is skipped; a file that is no
// code-page text throws EPlikUtf8 (DecodeAnsiFile()), naming `plik`.
QList<TLiniaIndeksu> CzytajPlikIndeksow(const QByteArray& data, QChar separator, bool naglowek,
                                        const QString& plik = QString());

// The market segments a price-list row may name (SymbolRynku, Nazwa).
DbRows ListaSegmentow(DbConnection& c);

// Net to gross and back at a VAT rate, each rounded to the grosz with halves to the even grosz and written in its
// shortest form with '.'; a price that is no number gives "0", a rate that is no number counts as 0.
QString NetToGross(const QString& price, const QString& vat);
QString GrossToNet(const QString& price, const QString& vat);
// The VAT field of a new card: a number is rounded to a whole rate (halves to even), other texts stay.
QString PoprawStawkeVat(const QString& vat);

// Brings item cards, the dictionaries they need, price-list rows and document lines from an item text file. Each
// line is written whole or not at all: a line the database or the number checks refuse goes to the protocol and the
// import goes on with the next. A file line already added to the document (the same file read again, or by two users
// at once) is not added a second time: it is listed in JuzZaimportowane.
class TZorv_ImportDokMagFromTXT {
public:
    TZorv_ImportDokMagFromTXT(DbConnection& c, const QString& docUid);

    // The chosen assortment of new cards, and the market segment of the price-list rows (empty: none).
    int Asortyment = 0;
    QString AsortymentNazwa;
    QString AsortNamePath;
    QString SymbolRynku;
    QChar Separator = QLatin1Char(';');
    // The file's name, for a refusal of its encoding.
    QString Plik;

    // Progress: lines processed, their total and the text to show.
    std::function<void(int done, int total, const QString& text)> Postep;

    void Run(const QByteArray& data, bool hasHeader, bool grossPrices, bool updateNames, bool importLines);

    int Przetworzone = 0;
    int Nowe = 0;
    int Poprawione = 0;
    // The refused lines: "Nastąpił błąd przy przetwarzaniu wiersza nr N: ", the reason and the line's fields.
    QStringList Protokol;
    // The lines the document held already, each "wiersz N: indeks X, ilość Y".
    QStringList JuzZaimportowane;

private:
    bool ProcessItem(QStringList& f, bool updateNames);
    void AddPriceListRow(const QStringList& f, bool grossPrices);
    // False when the document holds this file line already (its `wystapienie`-th line of that content).
    bool InsertLine(const QStringList& f, bool grossPrices, const QString& skrot, int wystapienie);

    DbConnection& m_c;
    QString m_docUid;
};

// What the user reads when a file was read into a document before: `juz` of the file's `razem` lines the document
// held already and were not added again, and which (`wiersze`, when named); empty when `juz` is 0.
QString KomunikatJuzZaimportowanych(int juz, int razem, const QStringList& wiersze = {});

} // namespace kalvero
