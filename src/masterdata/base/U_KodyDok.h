#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kalvero {

// The rules of document codes that need no window: the fields a code may show, their definitions and the
// direction of each document function.
namespace KodyDok {
// The header and line fields a code's definitions may name, in the order they are offered.
const QStringList& PolaNaglowka();
const QStringList& PolaZawartosci();
// The caption a field is shown with in the definition lists.
QString EtykietaPola(const QString& pole);
// A stored definition ("Nr_Faktury,Opis,") as its names, keeping only those `available` has (ignoring case).
QStringList Rozbierz(const QString& definicja, const QStringList& available);
// The definition stored for names in order: each followed by ","; empty for none.
QString Zloz(const QStringList& pola);
// The offered names not chosen yet (ignoring case) and present in `available`, in the offered order.
QStringList Pozostale(const QStringList& oferowane, const QStringList& wybrane, const QStringList& available);
// Whether a document function (1..16) may be used in receipts (P) and issues (R); false for other codes.
bool KierunekFunkcji(int kod, bool& p, bool& r);
// The number before the first "." of a shown function name ("02. Sprzedaż" -> 2); -1 when unreadable.
int NumerFunkcji(const QString& nazwa);
// "Typ": 0 "nie wybrane", 1 "zaliczki", 2 "rozliczenie zaliczek".
QList<QPair<int, QString>> Typy();

// The statements the code window's datasets read. Its own look-up lists: the document functions (Kod, Nazwa, P, R),
// the issue directions (Kod, Nazwa), the card files of advances, the sales document kinds, the VAT rates.
QString FunkcjeSql();
QString KierunkiSql();
QString KartotekiZaliczekSql();
QString TypyDokSprzedazySql();
QString StawkiVatSql();
// The codes of a warehouse and direction (Nr_Mag, Rodzaj bound), withdrawn or in use, by code.
QString KodyMagazynuSql(bool wycofane);
} // namespace KodyDok

} // namespace kalvero
