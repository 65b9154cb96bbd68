#pragma once

#include "U_AsortTree.h"
#include "U_DbConnection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace kalvero {

// The database calls of the master-data windows, one typed function each. Typed values travel as bound
// parameters only.

// The right of this connection's login to a menu item, as the database decides it: 1 full, 2 read-only, 0 none.
int PrawoDoMenu(DbConnection& c, const QString& menuItem);

// The statements of the master-data windows' datasets and look-up lists, each with its values bound ("?").
// Market segments by symbol (SymbolRynku, Nazwa) are in the price unit (SegmentyListaSql).
// The kinds of sales documents a client may default to (VAR_Name, VAR_ValueT), in the settings' order.
QString TypyDokSprzedazySql();
// The visible communes (Symbol, NazwaP), each name indented by its level.
QString GminyWidoczneSql();
// A whole main table by its change time, or only its most recently changed row; `tabela` is one of the windows'
// own table names, never input.
QString TabelaGlownaSql(const QString& tabela, bool tylkoOstatni);
// The lines of a recipe (warehouse for the stock, recipe UID, line kind) with the item's name, stock, unit and
// whether it has a recipe of its own (Rec 'R').
QString LinieRecepturySql();
// The item's recipes (WK, Indeks); its substitutes with their names (WK, Indeks); its names in other languages
// (the item's UID); the countries as languages (IDKraju, Nazwa); the units a recipe is given for (TypJM, Nazwa).
QString RecepturyIndeksuSql();
QString ZamiennikiIndeksuSql();
QString NazwyObceIndeksuSql();
QString KrajeListaSql();
QString JednostkiRecepturySql();
// A card file's forecast rows with the items' names (WK).
QString PrognozySql();
// The serial numbers of a document line (the line's UID).
QString SerieLiniiSql();
// The colours with their stock, filtered by a fragment of the number or the name (the fragment three times; NULL
// for all).
QString KoloryZeStanemSql();
// The item-code format: the position's row (ID), and the values of a position (IDPole) or of a group (Grupa).
QString PoleFormatuIndeksuSql();
QString WartosciFormatuIndeksuSql(bool grupy);
// The statements the format windows' datasets are declared with: the first position and its values, or no group.
QString PoleFormatuIndeksuDeklaracjaSql();
QString WartosciFormatuIndeksuDeklaracjaSql(bool grupy);
// The warehouse's issue codes (Nr_Mag) with symbol and name; the warehouses by number (Nr_Mag, Nazwa).
QString KodyRozchoduMagazynuSql();
QString MagazynyPoNumerzeSql();
// The kinds of production plan a warehouse may keep (ID, Nazwa), by ID.
QString TypyPlanuProdukcjiSql();
// The item card's look-up lists: the document kinds that need an HDI document, the JPK GTU codes (Symbol, and
// Nazwa led by the symbol) and the standards by symbol (IDNormy, Nazwa led by the symbol).
QString TypyDokHDISql();
QString KodyGTUSql();
QString NormyListaSql();
// The columns of a stock document's header (tblDokTrans) or of its lines (tblDokTransSzcz), in the table's order.
QStringList KolumnyDokumentu(DbConnection& c, bool pozycje);
// The database-wide "KartOp"/"AutoNumIndeks" setting as stored; nullopt when it is not set.
std::optional<int> AutoNumeracjaIndeksow(DbConnection& c);

// Items.
// The code of the most recently changed item over all catalogues with its trailing number incremented; empty
// when there is no item.
QString GetLastIndeks(DbConnection& c);
bool IndeksIstnieje(DbConnection& c, int wk, const QString& indeks);
// Whether another item has this name with a VAT rate other than `vat`.
bool NazwaZInnymVat(DbConnection& c, const QString& nazwa, const QString& vat);
// Whether items of this VAT rate must carry a classification symbol (PKWiU).
bool KWiUWymagane(DbConnection& c, const QString& vat);
// The full name of a node (its path of names and its own name); empty when there is no such node.
QString AsortFullName(DbConnection& c, int asortyment);
qint64 LiczbaIndeksow(DbConnection& c);
// The next number of an auto-numbered span of the item code (handed out at once, never twice).
qint64 FormatIndeksuNextIDGrupy(DbConnection& c, int wk, const QString& kodDotad, int pozycja);
// Removes the files of an item that no longer exists.
void KartOpObjClear(DbConnection& c, const QString& uid);

// The item-code format.
void UstawNazwePolaFormatuIndeksu(DbConnection& c, int pozycja, const QString& nazwa, int szerokosc,
                                  const QString& login);
// The grouped format of forestry warehouses: its groups made present, listed, named and renamed.
void UpdateFormatIndeksuZSLP(DbConnection& c, const QString& login);
QStringList FormatIndeksuZSLPGrupy(DbConnection& c);
// The group's name; empty when there is no such group.
QString NazwaGrupyFormatuIndeksuZSLP(DbConnection& c, const QString& grupa);
void UstawNazweGrupyFormatuIndeksuZSLP(DbConnection& c, const QString& grupa, const QString& nazwa,
                                       const QString& login);

// Warehouses: a number mask as the database expands it for the preview (no warehouse: nullopt).
QString PodgladMaski(DbConnection& c, const QString& maska, std::optional<int> nrMag, const QDate& data);

// Document codes.
int KopiujKodyDok(DbConnection& c, int zMagazynu, int doMagazynu);
// The code whose definitions are copied: the current warehouse's row when it has the code, else the code's row
// in the lowest-numbered warehouse; nullopt when no warehouse has it.
std::optional<DbRow> KodDoKopiiDefinicji(DbConnection& c, int kodDok, int biezacyMagazyn);
// A client's name; empty when there is no such client.
QString NazwaKlienta(DbConnection& c, int idOdbiorcy);
// The warehouse's document codes of one kind (and of one document function when given): KodDok, Nazwa by code.
DbRows KodyDokRodzaju(DbConnection& c, int nrMag, int rodzaj, std::optional<int> fnDok = std::nullopt);
// Whether the VAT rate is current; nullopt for an unknown rate or one without the mark.
std::optional<bool> StawkaVATAktualna(DbConnection& c, const QString& vat);
// The colours: NrKoloru, Nazwa by number.
DbRows ListaKolorow(DbConnection& c);
// The item codes of a card file, in order.
QStringList IndeksyKartoteki(DbConnection& c, int wk);
// The whole row of an item; no rows when there is none.
DbRows WierszIndeksu(DbConnection& c, int wk, const QString& indeks);
// The names the settings give the document functions (VAR_Name "FDnn", VAR_ValueT), and the functions' own rows
// (Kod, Nazwa).
DbRows NazwyFunkcjiDokZUstawien(DbConnection& c);
DbRows FunkcjeDok(DbConnection& c);
// The kinds of cyclic invoices: ID, sName.
DbRows TypyCykliczne(DbConnection& c);
// The warehouses other than this one: Nr_mag, Nazwa by number.
DbRows InneMagazyny(DbConnection& c, int nrMag);

// Groups.
void UtworzListeBitow(DbConnection& c, const QString& tabela);
// The named bits of a table: NrBitu, Opis, Waga, in bit order.
DbRows PobierzGrupy(DbConnection& c, const QString& tabela);

// The assortment tree: every node in table order.
QVector<TNodeData> WczytajAsortyment(DbConnection& c);

} // namespace kalvero
