#pragma once

#include "U_DbConnection.h"

#include <QString>

namespace kalvero {

// The database calls of labels and pallet registration, each with its values bound.

// The label record of a stock-document line (source 0) or an item card (source 1); no rows when unknown.
DbRows LabelRecord(DbConnection& c, const QString& uid, int source);

// The highest pallet number handed out, 0 when none.
int LastPalletNumber(DbConnection& c);
// The number the label window proposes: the one after the highest, or a free one once that would pass seven digits;
// 0 when every number is taken.
int FreePalletNumber(DbConnection& c);
// Logs the next free pallet number from `from` on for the label of that line; the database hands it out.
int TakePalletNumber(DbConnection& c, const QString& lineUid, int from, int packages, const QString& netMass);
// Gives back the number of a label that could not be sent.
void ReleasePalletNumber(DbConnection& c, int number);

// Pallet registrations of a stock-document line, oldest first: NrPalety, EAN, IloscOpakowan, NrSer, Waga, EANTow.
DbRows PalletRegistrations(DbConnection& c, const QString& lineUid);
// Books packages from a pallet for the line and stores the registration; refused (EDatabaseError with the reason)
// when the pallet number is not a number, the pallet is unknown or empty. Returns the registration's number.
int RegisterPallet(DbConnection& c, const QString& lineUid, const QString& palletNumber, int packages);
// Deletes a registration and gives its packages back to the pallet.
void DeleteRegistration(DbConnection& c, int number);
// Whether the warehouse registers pallets and whether the document code numbers pallet labels.
bool WarehouseRegistersPallets(DbConnection& c, int nrMag);
bool CodeNumbersPallets(DbConnection& c, int nrMag, int kodDok);
// The warehouse of a stock document; 0 for an unknown document.
int DocumentWarehouse(DbConnection& c, const QString& docUid);
// What the label of a stock-document line is printed from: Nr_Mag, KodDok and the item's Nazwa; no rows when the
// line is not of that document.
DbRows LineLabelSource(DbConnection& c, const QString& docUid, const QString& lineUid);

} // namespace kalvero
