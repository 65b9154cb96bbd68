#pragma once

#include "U_DbConnection.h"
#include "U_MyDB.h"

#include <QDate>
#include <QString>
#include <QUrl>
#include <optional>

namespace kalvero {

// The client register and what is kept per client: the database calls of its windows, one typed function each,
// the statements of its datasets and the checks that need no window. Typed values travel as bound parameters.

// --- checks without the database ---
// A client number typed as text: digits only (blanks around allowed); nullopt for anything else.
std::optional<int> ParseNumerKlienta(const QString& text);
// The tax number as the database keeps it for comparisons: trimmed, every "-" removed.
QString NipBezKresek(const QString& nip);
// The page of a client's "www": http or https only ("http://" added when no scheme is typed); an empty or other
// address gives an invalid URL, so nothing is opened.
QUrl AdresWWW(const QString& www);
// The "e-mail" link: "mailto:" and the address, only for a plain address; otherwise an invalid URL.
QUrl AdresEMail(const QString& email);
// Which field an item look-up searches: "Nazwa" for a name search, otherwise the item code.
QString PoleSzukaniaIndeksu(const QString& choice);

// --- the client row ---
struct TInfoOdbiorcy {
    QString NIP;
    QString Nazwa_Firmy;
};
// The payer's tax number and name; nullopt when the text is no client number or there is no such client.
std::optional<TInfoOdbiorcy> PobierzInfoDlaOdbiorcy(DbConnection& c, const QString& idText);
// The town of some client with this postal code; empty when none.
QString PobierzMiasto(DbConnection& c, const QString& kodPocztowy);
// The client's name; nullopt when there is no such client.
std::optional<QString> SprawdzIDOdbiorcy(DbConnection& c, int idOdbiorcy);
// Postings of the client in the accounting period (0 without accounting data).
qint64 KlientObrotyFK(DbConnection& c, int idOdbiorcy, const QString& rokObr);
void KlienciObjClear(DbConnection& c, const QString& uid);
qint64 LiczbaKlientow(DbConnection& c);
// "Nazwisko Imie" of an employee; empty when none.
QString NazwaPracownika(DbConnection& c, const QString& uid);
// Who pays for the client (its payer's number), or nullopt.
std::optional<int> PlatnikKlienta(DbConnection& c, int idOdbiorcy);

// --- tab 9: the note ---
// The client's note; nullopt when the client has no note row.
std::optional<QString> Notatka(DbConnection& c, int idOdbiorcy);
// Stores the note at once; the database refuses a login without full rights.
void ZapiszNotatke(DbConnection& c, int idOdbiorcy, const QString& uwagi);

// --- items ---
struct TDaneIndeksu {
    QString JM;
    QString Nazwa;
};
std::optional<TDaneIndeksu> PobierzDaneIndeksu(DbConnection& c, int wk, const QString& indeks);
// Items of a card file whose code (or name, see PoleSzukaniaIndeksu) contains the text: Indeks, Nazwa, JM.
DbRows SzukajIndeksu(DbConnection& c, int wk, const QString& pole, const QString& tekst);
// Card files as "%2.2d. Nazwa" lines with their numbers.
QList<QPair<int, QString>> ListaWK(DbConnection& c);

// --- discounts, permits, credit ---
// The client's discount on an item in percent as exact decimal text ("7.50"); "0" when none applies.
QString PobierzUpustKlienta(DbConnection& c, int idOdbiorcy, int wk, const QString& indeks);
bool ZezwolenieWazne(DbConnection& c, int idOdbiorcy, int wk, const QString& indeks, const QDate& data);
// The client's credit authorisations still usable on that day: ID, KwotaMax, DniMax, TerminWaznosci.
DbRows ListaAutoryzacjaKredytu(DbConnection& c, int idOdbiorcy, const QDate& data);
// Copies the item codes of one client to another; returns how many were added.
int CloneAlienIndexes(DbConnection& c, int zrodlo, int cel, int wk);
// Whether the client has declared discounts.
bool MaUpustyDeklarowane(DbConnection& c, int idOdbiorcy);

// --- datasets ---
// The statements of the per-client datasets; each takes the client number as its one parameter.
namespace KlienciSql {
QString StaleIndeksy();
QString LimityWaznosci();
QString LimityKredytowe();
QString IndeksyWydane();
QString UpustyKlienta();
QString Autoryzacje();
QString UpOsoby();
QString UpPojazdy(bool naczepy);
QString AkwizytorzySzcz(); // takes the representative's code
} // namespace KlienciSql

// The data module's datasets of the client windows.
QList<DataSetDef> KlienciDataSetDefs();
// Declares them in the data module (and registers them for a module made later).
void DeclareKlienciDataSets();

} // namespace kalvero
