#pragma once

#include "U_DbConnection.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace kalvero::statements {

// The filters of the stock-line selection window; the window hands them to its statement in the request
// ("WybraneStany_NrMag", "_WK", "_WKNazwa", "_AsortNazwa", "_Nazwa").
struct TWybraneStanyFiltr {
    std::optional<int> nrMag, wk, asortyment;
    QString wkNazwa, asortNazwa, nazwa;
};

// The connection's own list of stock lines (each connection keeps its ticks): filled afresh with every line
// ticked, or ticked (1), unticked (0) or inverted (-1) from one line to another (none: the whole list). Each
// returns the list: ID, Drukowac, WK, Indeks, Nazwa, JM, Ilosc.
DbRows WczytajStany(DbConnection& c, const TWybraneStanyFiltr& f);
DbRows ZaznaczStany(DbConnection& c, std::optional<int> odID, std::optional<int> doID, int tryb);

} // namespace kalvero::statements

namespace kalvero::statements {

// The warehouses and the card files (number, name) the window's filters offer.
std::vector<std::pair<int, QString>> ListaMagazynow(DbConnection& c);
std::vector<std::pair<int, QString>> ListaKartotek(DbConnection& c);

} // namespace kalvero::statements
