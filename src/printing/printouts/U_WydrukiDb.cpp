/*
 * Fetches the data for printouts of discounts, items, clients, correcting notes and quantity
 * sheets, with each call independent of the others. Calls that return rows pass them on as they
 * come, while the name lookups turn a null result into an empty string, so callers can print it
 * directly. Text keys are trimmed before they are bound, so padded input still finds its record.
 */
#include "U_WydrukiDb.h"

#include "U_SessionDb.h"

namespace kalvero {

// The four values are bound by position. A restriction of spaces only is trimmed to an empty text
// and so counts as none.
DbRows ClientDiscounts(DbConnection& c, const QString& klient, const QString& wk, const QString& indeks,
                       const QString& asortyment) {
    return c.exec(QStringLiteral("SELECT * FROM rp_UpustyKlienta(?, ?, ?, ?)"),
                  {klient.trimmed(), wk.trimmed(), indeks.trimmed(), asortyment.trimmed()});
}

QString OwnFirmName(DbConnection& c) {
    const QVariant v = c.scalar(QStringLiteral("SELECT Nazwa_Firmy FROM tblKlienci WHERE IDOdbiorcy = 1"));
    return v.isNull() ? QString() : v.toString().trimmed();
}

QString CardFileName(DbConnection& c, int wk) {
    return NazwaKartMag(c, wk).trimmed();
}

// Both keys are needed, as the item index is looked up within its card file.
QString ItemName(DbConnection& c, int wk, const QString& indeks) {
    const QVariant v =
        c.scalar(QStringLiteral("SELECT Nazwa FROM tblKartOp WHERE WK = ? AND Indeks = ?"), {wk, indeks.trimmed()});
    return v.isNull() ? QString() : v.toString().trimmed();
}

QString AssortmentName(DbConnection& c, int asortyment) {
    // Trimming the path removes padding before the name is joined on: a path "A/" followed by
    // spaces and the name "B" give "A/B".
    const QVariant v = c.scalar(
        QStringLiteral("SELECT trim(AsortNamePath) || Nazwa FROM tslAsortyment WHERE Asortyment = ?"), {asortyment});
    return v.isNull() ? QString() : v.toString();
}

DbRows ItemCard(DbConnection& c, const QString& uid) {
    // The coalesce keeps the assortment name for an item without a path, since joining to null
    // would give null. An item whose card file is not found returns no row.
    return c.exec(
        QStringLiteral("SELECT KO.WK, KM.Nazwa AS NazwaKartMag, KO.Indeks, KO.Nazwa, KO.Opis, KO.JM, KO.VAT, "
                       "KO.KodKreskowy, KO.Nr_Katalog, KO.KWiU, KO.KodPCN, "
                       "coalesce(KO.AsortNamePath, '') || KO.AsortymentNazwa AS Asort, KO.JM_Ilosc, "
                       "KO.JM_SP_Przelicznik, KO.Szerokosc, KO.Dlugosc, KO.Wysokosc, KO.TolerPLUS, KO.TolerMINUS "
                       "FROM tblKartOp KO JOIN tslKartMag KM ON KM.WK = KO.WK WHERE KO.UID = ?"),
        {uid.trimmed()});
}

DbRows ClientCard(DbConnection& c, int idOdbiorcy) {
    // Remarks from fktKlienci_uwagi take precedence over the client's own. Only a null falls back,
    // so an empty text there still wins. The left join keeps clients that have no entry in that
    // table.
    return c.exec(QStringLiteral("SELECT KL.IDOdbiorcy, KL.Nazwa_Firmy, KL.Ulica, KL.Miasto, KL.Kod_Pocztowy, "
                                 "KL.IDKraju, KL.NIP, KL.Telefon, KL.Fax, KL.WWW, KL.EMAIL, "
                                 "coalesce(KU.Uwagi, KL.Uwagi) AS Uwagi FROM tblKlienci KL "
                                 "LEFT JOIN fktKlienci_uwagi KU ON KU.IDODbiorcy = KL.IDOdbiorcy "
                                 "WHERE KL.IDOdbiorcy = ?"),
                  {idOdbiorcy});
}

DbRows CorrectingNote(DbConnection& c, int idNoty) {
    return c.exec(QStringLiteral("SELECT * FROM rp_Nota(?)"), {idNoty});
}

// Reads the same client 1 as OwnFirmName, but with its address and NIP.
DbRows OwnFirm(DbConnection& c) {
    return c.exec(
        QStringLiteral("SELECT Nazwa_Firmy, Ulica, Kod_Pocztowy, Miasto, NIP FROM tblKlienci WHERE IDOdbiorcy = 1"));
}

// The header, lines and packaging are three separate calls, which must be given the same UID to
// describe one sheet.
DbRows QuantitySpecHeader(DbConnection& c, const QString& uid) {
    return c.exec(QStringLiteral("SELECT * FROM sp_SpecIlosc_nagl(?)"), {uid.trimmed()});
}

DbRows QuantitySpecLines(DbConnection& c, const QString& uid) {
    return c.exec(QStringLiteral("SELECT * FROM sp_SpecIlosc_szcz(?)"), {uid.trimmed()});
}

DbRows QuantitySpecPackaging(DbConnection& c, const QString& uid) {
    return c.exec(QStringLiteral("SELECT * FROM sp_SpecIlosc_Opak(?)"), {uid.trimmed()});
}

} // namespace kalvero
