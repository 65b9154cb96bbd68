#pragma once

#include "U_DataSet.h"
#include "U_SalesDb.h"

#include <QList>
#include <QString>
#include <optional>

namespace kalvero {

// The database calls of the payments register and of the receivables review, one typed function each. Typed
// values travel as bound parameters only; the remaining debt, the report numbers and the receivables are the
// database's business.

// The five payment kinds, in the order the kind list shows them.
struct TZorv_TypWplaty {
    QString kod;
    QString nazwa;
};
const QList<TZorv_TypWplaty>& TZorv_TypyWplat();
// The code of the kind whose caption equals `caption` ignoring case; empty when none.
QString KodTypuWplaty(const QString& caption);
// The position 0..4 of a kind code, ignoring case; -1 when unknown.
int IndeksTypuWplaty(const QString& code);
QString NazwaTypuWplaty(const QString& code);

// The headers of one warehouse and kind, newest first; only those of one bank or cash desk when `id` is given.
TBoundSql ListaWplat(int nrMag, const QString& typ, std::optional<int> id);
// The lines of one header with the paid document's description, kind, payer, number and period.
TBoundSql ListaWplatSzcz(const QString& uidNaglowka);
// The empty shapes of both statements, for the datasets before a header is chosen.
QString PustaListaWplat();
QString PustaListaWplatSzcz();

// The total paid by one header's lines; 0 for none.
Currency SumaWplaty(DbConnection& c, const QString& uidNaglowka);
// The report number a new header proposes for its kind, warehouse and bank or cash desk (none for the kinds
// without one).
int NastepnyNrRaportu(DbConnection& c, const QString& typ, int nrMag, std::optional<int> id);
// What is left to pay of a sales document; nullopt when there is no such document.
std::optional<Currency> PozostaloDoZaplaty(DbConnection& c, const QString& uidDok);
// What is still owed on a sales document: what is left to pay of it and of every correction that names it (and of
// theirs), each its own amount due less what was paid or refunded on it; nullopt when there is no such document.
std::optional<Currency> WciazNalezne(DbConnection& c, const QString& uidDok);
// Whether the sales document is in the home currency.
bool WalutaDokumentuDomyslna(DbConnection& c, const QString& uidDok);
// The sales document of a warehouse, kind and number issued in an accounting period; empty when none.
QString ZnajdzDokSprzedazy(DbConnection& c, int nrMag, const QString& typ, int nr, const QString& okres);
// The accounting period a sales document was issued in, and the name of its client, for a payment line.
QString OkresDokumentu(DbConnection& c, const QString& uidDok);
QString NazwaFirmyDokumentu(DbConnection& c, const QString& uidDok);
// Prepares paying one sales document before the register opens on it; throws when there is no such document.
void ProgramWplata(DbConnection& c, const QString& uidDok);
// Makes a save of payment lines lock the sales documents it pays (as the lines were read and as they are now), in
// one fixed order, before its first line is written: saves paying the same documents in different orders queue.
void BlokujDokumentyPrzedZapisem(TDataSet& szcz);
// The banks (kind W) or cash desks (kind K) a header can name: ID and Nazwa; none for the other kinds.
TBoundSql ListaIdWplaty(const QString& typ, int nrMag);
// The lists of the payment's fields: payment methods by name, currencies by code.
TBoundSql SposobyZaplat();
TBoundSql Waluty();
// The currencies a foreign payment can be in: IDWaluty and Nazwa.
DbRows WalutyWplat(DbConnection& c);
// A foreign amount in the home currency: the product kept to four decimals, then rounded half-up to the grosz.
Currency PrzeliczNaZlote(Currency kwotaWaluty, Currency kurs);

// Where receivables are read from (the default row of the settings group ZrodNal).
enum class TZrodloNaleznosci { Kalvero, Brantel, Veltrum, Zadne };
TZrodloNaleznosci ZrodloNaleznosci(const QString& name);
// The client whose receivables are shown for `id`: its payer when it takes its limit from the payer.
int KlientDlaNaleznosci(DbConnection& c, int id);
// A client's name; empty when there is none.
QString NazwaKlientaNaleznosci(DbConnection& c, int id);
// The name and tax number of the party that pays for a client (the older accounting program's lookup).
QString NazwaPlatnika(DbConnection& c, int id);
QString NipPlatnika(DbConnection& c, int id);
// The list statements of the receivables window by source, and of liabilities.
TBoundSql NaleznosciKalvero(int id);
TBoundSql NaleznosciBrantel(int id, int jednFK, const QString& okres, int wWalucie);
TBoundSql NaleznosciVeltrum(const QString& nip);
TBoundSql Zobowiazania(int id);

} // namespace kalvero
