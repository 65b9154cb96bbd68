/*
 * Runs the printing subsystem's SQL against PostgreSQL, with values bound to the ? marks in the
 * order the marks stand. The readers hand back what the database gives; two functions write, one
 * recording duplicates and the other setting the printed mark. The lists of the parameter window
 * are data instead of functions: ParamListRows finds a name in kLists, checks that its table or
 * function exists and only then runs its statement.
 */
#include "U_PrintingDb.h"

namespace kalvero {

DbRows PrintWarehouse(DbConnection& c, int nrMag) {
    return c.exec(QStringLiteral("SELECT NazwaFirmy, Ulica, Kod_Pocztowy, Miasto, Nr_Mag, Nazwa, NIP FROM tslMagazyn "
                                 "WHERE Nr_mag = ?"),
                  {nrMag});
}

// UID comes last in the ordering to settle ties between headers of equal date and number.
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
    // Once marked there is nothing to write, so a login that may only read the document still prints its copies.
    if (c.scalar(QStringLiteral("SELECT Drukowano IS TRUE FROM tblDokSprzedazy WHERE UID = ?"), {uid}).toBool())
        return;
    // IS DISTINCT FROM true matches both false and NULL, where a plain <> would pass over a row
    // holding NULL. Repeating the test here leaves alone a row that another session marked after
    // the read above.
    c.exec(
        QStringLiteral("UPDATE tblDokSprzedazy SET Drukowano = true WHERE UID = ? AND Drukowano IS DISTINCT FROM true"),
        {uid});
}

bool CodeFillsPurchasePrices(DbConnection& c, int nrMag, int kodDok) {
    return c
        .scalar(
            QStringLiteral("SELECT coalesce(WypelnicCenaZak, false) FROM tslKodyDok WHERE Nr_Mag = ? AND KodDok = ?"),
            {nrMag, kodDok})
        .toBool();
}

QString SalesDocumentType(DbConnection& c, const QString& uid) {
    return c.scalar(QStringLiteral("SELECT Typ FROM tblDokSprzedazy WHERE UID = ?"), {uid}).toString();
}

// The constant 1 is fetched because only the presence of a row counts, not its content.
bool ClientExists(DbConnection& c, int idOdbiorcy) {
    return !c.exec(QStringLiteral("SELECT 1 FROM tblKlienci WHERE IDOdbiorcy = ?"), {idOdbiorcy}).isEmpty();
}

namespace {
// An entry of kLists. The object is written in lower case because PostgreSQL folds unquoted names
// that way and the proname lookup compares the text exactly.
struct ListDef {
    const char* name;
    const char* object; // the table or function it reads, checked first
    bool function;
    const char* sql;
};
const ListDef kLists[] = {
    {"PobierzMag", "sp_listmags", true, "SELECT Nr_mag AS Nr_Mag, Nazwa FROM sp_ListMags(?, ?, ?)"},
    {"PobierzKodyDok", "tslkodydok", false, "SELECT KodDok, Nazwa FROM tslKodyDok WHERE Nr_mag = ? ORDER BY KodDok"},
    {"PobierzKodyDok_P", "tslkodydok", false,
     "SELECT KodDok, Nazwa FROM tslKodyDok WHERE Nr_mag = ? AND Rodzaj = 1 ORDER BY KodDok"},
    {"PobierzKodyDok_R", "tslkodydok", false,
     "SELECT KodDok, Nazwa FROM tslKodyDok WHERE Nr_mag = ? AND Rodzaj = 2 ORDER BY KodDok"},
    {"PobierzListaSymbolRynku", "tslsegmenty", false, "SELECT * FROM tslSegmenty"},
    {"PobierzListaStatusKlienta", "tslstatusklienta", false, "SELECT * FROM tslStatusKlienta"},
    {"PobierzAkwizytorow", "tslakwizytorzy", false,
     "SELECT IDAkwizytora, Imie || ' ' || Nazwisko AS A FROM tslAkwizytorzy"},
    {"PobierzWK", "tslkartmag", false, "SELECT WK, Nazwa FROM tslKartMag ORDER BY WK"},
    {"PobierzRegiony", "tslregiony", false, "SELECT Nazwa FROM tslRegiony"},
    {"PobierzWaluty", "tslwaluta", false, "SELECT IDWaluty, Nazwa FROM tslWaluta"},
    {"PobierzListaNrArkSpis", "tblinwspis", false,
     "SELECT ID, NrArkusza FROM tblInwSpis WHERE ID = ? GROUP BY ID, NrArkusza ORDER BY NrArkusza"},
    {"PobierzTrasy", "tsltrasy", false, "SELECT Nr, Nazwa FROM tslTrasy"},
    {"PobierzOkresSprawMiesiac", "fk_okrrokobr", true,
     "SELECT Symbol FROM fksOkresySpraw WHERE fk_OkrRokObr(Symbol) = ? ORDER BY DataOd DESC"},
    {"PobierzWersjaWydruku", "tbllasy_spr", false, "SELECT uid, Nazwa FROM tblLasy_spr ORDER BY Nazwa"},
    {"PobierzTypCykliczny", "fn_listatypcykliczny", true, "SELECT * FROM fn_listaTypCykliczny(1)"},
    {"PobierzCentrumSprzedazy", "tslcentrasprzedazy", false, "SELECT ID, Nazwa FROM tslCentraSprzedazy"},
};
} // namespace

// Takes the first entry whose name matches without regard to case. An unknown name, a missing
// object and a list without rows all end in an empty result, so the caller cannot tell them apart.
// The args must be as many as the entry's ? marks: PobierzMag takes three, PobierzWK none.
DbRows ParamListRows(DbConnection& c, const QString& listName, const QVariantList& args) {
    for (const ListDef& d : kLists) {
        if (listName.compare(QLatin1String(d.name), Qt::CaseInsensitive) != 0)
            continue;
        // Functions are looked up by bare name, whatever their schema or arguments. For a missing
        // relation to_regclass yields NULL instead of raising an error.
        const QString check = d.function ? QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_proc WHERE proname = ?)")
                                         : QStringLiteral("SELECT to_regclass(?) IS NOT NULL");
        if (!c.scalar(check, {QString::fromLatin1(d.object)}).toBool())
            return {};
        return c.exec(QString::fromLatin1(d.sql), args);
    }
    return {};
}

} // namespace kalvero
