#pragma once

#include "U_DbConnection.h"
#include "U_InwDb.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <functional>

namespace kalvero {

// Where the lines of a data-collector file go: 1 the current stock document, 2 a stocktaking sheet.
struct TCelKolektora {
    int mode = 1;
    QString docUid;
    int inwId = 0;
    QString arkusz;
    int startLp = 0;
    int nrMag = 0;
    bool prowadzicPartie = false;
    bool partiaStan = false; // the warehouse keeps batch stock: a sheet line keeps its batch
};

// Who booked a collector file to a place before, and when.
struct TZaksiegowanyPlik {
    QDateTime kiedy;
    QString kto;
    QString plik; // the name the file had then
};

// Issues the lines of a data-collector file into a stock document (or counts them on a stocktaking sheet), each
// found by the kind of its code, all in one transaction: a line whose code is not recognised, that the file reader or
// the database refuses, goes to the protocol table (the session's temporary ImportErrors), undone alone, and the
// import goes on; a failure that ends the import (the connection lost, the server stopping it for another user's
// import: PrzerywaImport()) undoes every line, and the error passes on with nothing booked.
class TZorv_ImportDokMagKolektorTXT {
public:
    explicit TZorv_ImportDokMagKolektorTXT(DbConnection& c);

    TCelKolektora Cel;
    std::function<void(int done, int total, const QString& text)> Postep;

    void Run(const QByteArray& data);
    void Run(const TPlikKolektora& plik);
    // The same, with the file claimed first in that transaction by its lines as read (plik.skrot) and this place
    // (sp_ZajmijPlikKolektora), `nazwa` kept with the claim: the file's lines are booked here once and whole, or not
    // at all, whatever line ends an editor saved them with. False, with nothing booked, when the same lines were
    // booked here before; `poprzednio` then says by whom, when and from which file. The claim locks the document or
    // the stocktaking first, so users booking into one place at the same moment, the same file or others, queue.
    bool RunRaz(const TPlikKolektora& plik, const QString& nazwa, TZaksiegowanyPlik* poprzednio = nullptr);
    int Przetworzone = 0;
    // Lines booked by the database, once the transaction is committed (0 when it was not).
    int Zaksiegowane = 0;
    // Each booked line as the user names it: "linia N: name code, ilość quantity".
    QStringList ZaksiegowaneLinie;

    // 3 an own serial number not yet issued, 2 a batch in stock here (only with batches), 1 a barcode of an item
    // with stock, 4 an item code of an item with stock, 0 none of them.
    static int CodeKind(DbConnection& c, const QString& kod, bool partie, int nrMag);
    // The protocol's rows: Nazwa, KodKreskowy, Ilosc, Cena in the order they were added.
    static DbRows Bledy(DbConnection& c);

private:
    bool Ksieguj(const TPlikKolektora& plik, const std::function<bool()>& zajmij);
    void AddError(const TLiniaKolektora& l);
    // Books one line behind a savepoint of the run's transaction: false, the line undone alone, when its code is not
    // recognised (`why` empty) or the database refuses it (`why` says why); a failure that ends the import passes on.
    bool KsiegujLinie(const TLiniaKolektora& l, QString& why);

    DbConnection& m_c;
};

// Gives a file its name followed by `suffix`, or, when an older file (or a folder) already has that name, the first
// free one of that name followed by ".2", ".3"...: what is already there stays as it was. False when the file could
// not be renamed (a name too long, a folder the program may not write); `why` then says why, and `zniknal` whether
// the file itself was no longer there.
bool PrzeniesPodWolnaNazwe(const QString& path, const QString& suffix, QString& cel, QString& why,
                           bool* zniknal = nullptr);

// What booking a collector file came to.
struct TKsiegowanieKolektora {
    bool zajety = false;          // booked to this place before (or by another user at this moment): nothing booked
    TZaksiegowanyPlik poprzednio; // by whom and when, when it was
    QString oznaczony;            // the name the file took after its booking; empty when it could not be renamed
    QString cel;                  // the name it was to take
    QString dlaczego;             // why it could not
    bool zniknal = false;         // the file was gone when it was to be renamed (another user's booking renamed it)
};
// Books the lines of a collector file read before (`plik`, read from `path`) with `imp`, once and whole
// (TZorv_ImportDokMagKolektorTXT::RunRaz), then gives the file its name followed by ".zaimportowany" (a file booked
// here before takes it too). A rename that fails leaves the booking as it is: `wynik` says why, for the caller to tell
// the user. Errors of the booking pass to the caller with nothing booked and the file as it was.
void ZaksiegujPlikKolektora(TZorv_ImportDokMagKolektorTXT& imp, const QString& path, const TPlikKolektora& plik,
                            TKsiegowanieKolektora& wynik);

// The largest data-collector file read: a collector holds some thousands of counts of a few dozen bytes each.
inline constexpr qint64 MaxRozmiarPlikuKolektora = 4 * 1024 * 1024;
// Reads a data-collector file from disk and parses it, refusing one larger than `limit` bytes (the exception says
// so, naming the file); `postep` gets the bytes read and the file's size. Needs neither a window nor the database,
// so the import window runs it on a worker thread.
TPlikKolektora WczytajPlikKolektora(const QString& path, qint64 limit = MaxRozmiarPlikuKolektora,
                                    const std::function<void(qint64 odczytano, qint64 rozmiar)>& postep = {});

// The warehouse a protocol heads (NazwaFirmy, Nr_Mag, Nazwa); no row for an unknown one.
DbRows DaneMagazynu(DbConnection& c, int nrMag);

// The stock of the current warehouse for the collector ("stany%d.txt") or as ';' text ("stany%d.csv"): the
// statement chosen by batches, the issue method and the two options.
DbRows StanyDoEksportu(DbConnection& c, bool csv, int nrMag, bool partie, int metoda, bool kodyPartii,
                       bool indeksBezEan);
// The collector file: "%-16.16s,%-13.13s,%-5d,%-5.5s" a row, CR LF, code page 1250. Each value cut to its width is
// named in `obciete`.
QByteArray PlikKolektoraStanow(const DbRows& rows, QStringList* obciete = nullptr);
// The ';' file: WK;Indeks;Nazwa;JM;KodKreskowy;price with 2 decimals;stock with 3, CR LF, code page 1250.
QByteArray PlikStanowCsv(const DbRows& rows);

} // namespace kalvero
