#include "U_PrintingDb.h"

namespace kalvero {

DbRows PrintWarehouse(DbConnection& c, int nrMag) {
    return c.exec(QStringLiteral("SELECT NazwaFirmy, Ulica, Kod_Pocztowy, Miasto, Nr_Mag, Nazwa FROM tslMagazyn "
                                 "WHERE Nr_mag = ?"),
                  {nrMag});
}

DbRows ReceiptHeaders(DbConnection& c, const QString& salesDocumentUid) {
    return c.exec(QStringLiteral("SELECT * FROM vDokumentSprzedazyPar_Nagl WHERE UID_DokSprz = ? "
                                 "ORDER BY Data_Wystawienia, Nr_Dokum, UID"),
                  {salesDocumentUid});
}

DbRows ReceiptLines(DbConnection& c, const QString& stockDocumentUid) {
    return c.exec(QStringLiteral("SELECT * FROM vDokumentSprzedazyPar_Szcz WHERE UID_MainTab = ? "
                                 "ORDER BY WK, Indeks, UID"),
                  {stockDocumentUid});
}

DbRows ReceiptVat(DbConnection& c, const QString& stockDocumentUid) {
    return c.exec(QStringLiteral("SELECT * FROM vDokumentSprzedazyPar_VAT WHERE UID_MainTab = ? "
                                 "ORDER BY UID_MainTab, VAT"),
                  {stockDocumentUid});
}

void InsertDuplicate(DbConnection& c, const QString& invoiceUid, const QString& login, const QDate& day) {
    c.exec(QStringLiteral("INSERT INTO tslDuplikaty (FaUID, Uzytkownik, Data) VALUES (?, ?, ?)"),
           {invoiceUid, login, day});
}

void MarkSalesDocumentPrinted(DbConnection& c, const QString& uid) {
    c.exec(
        QStringLiteral("UPDATE tblDokSprzedazy SET Drukowano = true WHERE UID = ? AND Drukowano IS DISTINCT FROM true"),
        {uid});
}

bool ClientExists(DbConnection& c, int idOdbiorcy) {
    return !c.exec(QStringLiteral("SELECT 1 FROM tblKlienci WHERE IDOdbiorcy = ?"), {idOdbiorcy}).isEmpty();
}

} // namespace kalvero
