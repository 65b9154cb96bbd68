#pragma once

#include "U_DbConnection.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace kalvero {

// A look-up's rows: the key written into the field and the text shown.
using TListaKluczy = QList<QPair<QVariant, QString>>;

// The stock-document window's smaller calls: the shipping and intra-community look-ups of the header, the serving
// employee, the invoice series, the client's payment days and the side panels' information. Each is a fixed
// statement with bound values.
namespace StockExtrasDb {
// The client's valid drivers (key UID, text first name and surname).
TListaKluczy ListaKierowcow(DbConnection& c, int idOdbiorcy);
// The client's valid vehicles (naczepy false) or trailers (true), by registration number.
TListaKluczy ListaPojazdow(DbConnection& c, int idOdbiorcy, bool naczepy);
// The codes of one of the intra-community code lists: "fksKodRodzajuTransportu", "fksKodTransakcjiWew" or
// "fksKodWarunkowDostaw"; any other name gives no rows.
TListaKluczy KodyWewnatrzwspolnotowe(DbConnection& c, const QString& tabela);
// "Surname First name" of an employee; empty when the UID is empty or unknown.
QString NazwaPracownika(DbConnection& c, const QString& uid);
// The last invoice number of the series of a warehouse's code; nullopt when the series has none yet.
std::optional<QString> OstatniNrFaRR(DbConnection& c, int nrMag, int kodDok);
// The client's payment days; nullopt when the client or the value is missing.
std::optional<int> DniZaplatyKlienta(DbConnection& c, int idOdbiorcy);
// The sales document made from a stock document (Typ, NrDokumentuText, DataWystawienia, DataSprzedazy,
// SposobZaplaty, DrukarkaFiskalna, TerminDni); nullopt when there is none.
std::optional<DbRow> InfoDokumentuSprzedazy(DbConnection& c, const QString& uidDokSprzedazy);
// The item of a line as the side panel shows it (Opis, Asortyment, NrKat, IDKrajuPochTowaru, Stan, JM, NrPartii).
std::optional<DbRow> InfoIndeksu(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& dostawa);
} // namespace StockExtrasDb

// --- rules without the database ---

// The document list's columns of a code: the base list with "*" replaced by the code's header fields, the firm name
// left out when the code hides it, and on receipts the transfer's UID replaced by its four readable columns.
QStringList KolumnyListyDokumentow(const QStringList& polaNaglowka, bool ukryjNazwe, bool przychod);
// The next number of the invoice series from the previous one ("000001/----" when none).
QString NastepnyNrFaRR(const QString& maska, const std::optional<QString>& poprzedni);
// Days from the invoice date to the payment date; 0 when either is missing.
int DniDoTerminu(const QDate& dataFaktury, const QDate& terminZaplaty);
// The client filter's value: "null" for an empty text, the number as text, "-1" for a text that is no number.
QString FiltrOdbiorcyZTekstu(const QString& tekst);

} // namespace kalvero
