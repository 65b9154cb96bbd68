/*
 * Wraps each database call for labels and pallet registration in one function that keeps no state
 * of its own. The numbering rules stay in the database: TakePalletNumber asks it for a number and
 * ReleasePalletNumber returns one, so a caller must pair the two when a label fails to send.
 * Values are bound to the placeholders in the order of the list, and errors are not caught here.
 */
#include "U_LabelsDb.h"

namespace kalvero {

// A source other than 1 is read as a stock-document line.
DbRows LabelRecord(DbConnection& c, const QString& uid, int source) {
    if (source == 1)
        return c.exec(QStringLiteral("SELECT * FROM sp_InformacjeDlaEtykietyIndeksu(?)"), {uid});
    return c.exec(QStringLiteral("SELECT * FROM sp_InformacjeDlaEtykiety(?)"), {uid});
}

int LastPalletNumber(DbConnection& c) {
    // A null result becomes 0 through toInt.
    return c.scalar(QStringLiteral("SELECT fn_OstatniNumerPalety()")).toInt();
}

int FreePalletNumber(DbConnection& c) {
    return c.scalar(QStringLiteral("SELECT fn_WolnyNumerPalety()")).toInt();
}

int TakePalletNumber(DbConnection& c, const QString& lineUid, int from, int packages, const QString& netMass) {
    QString mass = netMass.trimmed();
    // The window's decimal comma becomes the dot that numeric expects: "12,5" is sent as "12.5". A
    // blank or unreadable mass is sent as null, as the cast would refuse it and no number would be
    // handed out.
    mass.replace(QLatin1Char(','), QLatin1Char('.'));
    const bool ok = Currency::tryParse(mass).has_value();
    return c
        .scalar(QStringLiteral("SELECT sp_EtykietaPaletyNumer(?, ?, ?, ?::numeric)"),
                {lineUid, from, packages, ok ? QVariant(mass) : QVariant()})
        .toInt();
}

void ReleasePalletNumber(DbConnection& c, int number) {
    c.exec(QStringLiteral("SELECT sp_EtykietaPaletyZwolnij(?)"), {number});
}

// Log rows without an EAN are left out. NrPalety settles the order of rows with the same
// Aktualizacja.
DbRows PalletRegistrations(DbConnection& c, const QString& lineUid) {
    return c.exec(QStringLiteral("SELECT NrPalety, EAN, IloscOpakowan, NrSer, Waga::text AS Waga, EANTow "
                                 "FROM tblEtykietaPaletyLog WHERE UID_DokTransSzcz = ? AND EAN IS NOT NULL "
                                 "ORDER BY Aktualizacja, NrPalety"),
                  {lineUid});
}

int RegisterPallet(DbConnection& c, const QString& lineUid, const QString& palletNumber, int packages) {
    return c.scalar(QStringLiteral("SELECT sp_RejestracjaPaletyDodaj(?, ?, ?)"), {lineUid, palletNumber, packages})
        .toInt();
}

void DeleteRegistration(DbConnection& c, int number) {
    c.exec(QStringLiteral("SELECT sp_RejestracjaPaletyUsun(?)"), {number});
}

bool WarehouseRegistersPallets(DbConnection& c, int nrMag) {
    // An unset flag counts as false.
    return c
        .scalar(QStringLiteral("SELECT coalesce(bRejestracjaPalet, false) FROM tslMagazyn WHERE Nr_Mag = ?"), {nrMag})
        .toBool();
}

int DocumentWarehouse(DbConnection& c, const QString& docUid) {
    const DbRows head = c.exec(QStringLiteral("SELECT Nr_Mag FROM tblDokTrans WHERE UID = ?"), {docUid});
    return head.isEmpty() ? 0 : int(head.first().integer(QStringLiteral("Nr_Mag")));
}

// The inner joins also drop a line whose item card, matched by WK and Indeks together, does not
// exist.
DbRows LineLabelSource(DbConnection& c, const QString& docUid, const QString& lineUid) {
    return c.exec(QStringLiteral("SELECT d.Nr_Mag, d.KodDok, k.Nazwa FROM tblDokTransSzcz s "
                                 "JOIN tblDokTrans d ON d.UID = s.UID_MainTab "
                                 "JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks "
                                 "WHERE s.UID = ? AND d.UID = ?"),
                  {lineUid, docUid});
}

// A document code is looked up within its warehouse, so both values are needed.
bool CodeNumbersPallets(DbConnection& c, int nrMag, int kodDok) {
    return c
        .scalar(QStringLiteral("SELECT coalesce(NumerujPaletyLog, false) FROM tslKodyDok "
                               "WHERE Nr_Mag = ? AND KodDok = ?"),
                {nrMag, kodDok})
        .toBool();
}

} // namespace kalvero
