/*
 * Runs the queries behind the sales, stock and payment printouts on the connection it is given and
 * returns their rows unchanged. Values are bound to question marks; only view names and sort
 * columns are written into the SQL text, and those come from the fixed lists in viewsOf and
 * orderOf. A stock document is found by its numbers through the header call, while its lines and
 * VAT rows are found by document UID, so one printout should pass the same TStockViews value to
 * all three.
 */
#include "U_DokumentyDb.h"

namespace kalvero {

// Several stock documents may be bound to one sale; the earliest by date, then number, then UID
// decides. The code is matched together with its warehouse, and a null result reads as false.
bool InvoicePackagingSale(DbConnection& c, const QString& uid) {
    return c
        .scalar(QStringLiteral("SELECT kd.SprzedazOpakowan FROM tblDokTrans dt JOIN tslKodyDok kd "
                               "ON kd.Nr_Mag = dt.Nr_Mag AND kd.KodDok = dt.KodDok WHERE dt.UID_DokSprzedazy = ? "
                               "ORDER BY dt.Data_wystawienia, dt.Nr_dokum, dt.UID LIMIT 1"),
                {uid})
        .toBool();
}

DbRows InvoiceHeader(DbConnection& c, const QString& uid) {
    return c.exec(QStringLiteral("SELECT * FROM rp_DokSprzedazy_Nagl(?)"), {uid});
}

// The flags go in as 1 or 0, in the order gross, packaging. InvoiceVat takes them the same way, so
// give both calls the same pair when their rows are printed together.
DbRows InvoiceLines(DbConnection& c, const QString& uid, bool gross, bool packaging) {
    return c.exec(QStringLiteral("SELECT * FROM rp_DokSprzedazy_Szcz_sf(?, ?, ?)"),
                  {uid, gross ? 1 : 0, packaging ? 1 : 0});
}

DbRows InvoiceVat(DbConnection& c, const QString& uid, bool gross, bool packaging) {
    return c.exec(QStringLiteral("SELECT * FROM rp_DokSprzedazy_VAT(?, ?, ?)"),
                  {uid, gross ? 1 : 0, packaging ? 1 : 0});
}

// Number 15 with code 20 gives "15 (20)". In SQL a null in either part makes the whole text null.
DbRows InvoiceStockDocuments(DbConnection& c, const QString& uid) {
    return c.exec(QStringLiteral("SELECT Nr_dokum::text || ' (' || KodDok::text || ')' AS Dok FROM tblDokTrans "
                                 "WHERE UID_DokSprzedazy = ? ORDER BY Data_wystawienia, Nr_dokum, UID"),
                  {uid});
}

// The test on KwotaUpustu drops null amounts as well as zero ones, but keeps negative ones.
DbRows InvoiceDiscounts(DbConnection& c, const QString& uid) {
    return c.exec(
        QStringLiteral("SELECT UP.Nazwa, UU.KwotaUpustu AS Kwota, UU.ProcentUpustu FROM tslUdzieloneUpusty UU "
                       "JOIN tslUpusty UP ON UP.ID = UU.IDUpustu WHERE UU.UIDDokSprzedazy = ? "
                       "AND UU.KwotaUpustu <> 0 ORDER BY UU.ID"),
        {uid});
}

// The highest duplicate number comes first, so a caller that wants the latest one of the day reads
// row 0.
DbRows InvoiceDuplicate(DbConnection& c, const QString& uid, const QDate& day) {
    return c.exec(QStringLiteral("SELECT NrDuplikatu, Data FROM tslDuplikaty WHERE FaUID = ? AND Data = ? "
                                 "ORDER BY NrDuplikatu DESC"),
                  {uid, day});
}

namespace {
// The pointers lead to string literals, which last for the whole run and must not be freed.
struct ViewNames {
    const char* header;
    const char* lines;
    const char* vat; // null: no VAT table
};
// Some sets share views: RW and MM read the same lines, and SpecRW joins the header of RW to the
// lines of WgObcych. A change to one of these views therefore reaches more than one kind of
// document.
ViewNames viewsOf(TStockViews v) {
    switch (v) {
    case TStockViews::Sprzedazy:
        return {"vDokumentSprzedazy_Nagl", "vDokumentSprzedazy_Szcz", "vDokumentSprzedazy_VAT"};
    case TStockViews::Zakupu:
        return {"vDokumentZakupu_Nagl", "vDokumentZakupu_Szcz", "vDokumentZakupu_VAT"};
    case TStockViews::RW:
        return {"vDokumentRW_Nagl", "vDokumentRW_MM_Szcz", nullptr};
    case TStockViews::MM:
        return {"vDokumentMM_Nagl", "vDokumentRW_MM_Szcz", "vDokumentMM_VAT"};
    case TStockViews::PMM:
        return {"vDokumentPMM_Nagl", "vDokumentPW_PMM_Szcz", "vDokumentPMM_VAT"};
    case TStockViews::PW:
        return {"vDokumentPW_nagl", "vDokumentPW_PMM_Szcz", nullptr};
    case TStockViews::WgObcych:
        return {"vRozchodWgObcych_Nagl", "vRozchodWgObcych_Szcz", nullptr};
    case TStockViews::SpecRW:
        return {"vDokumentRW_Nagl", "vRozchodWgObcych_Szcz", nullptr};
    }
    // Reached only by a value outside the enumeration, which is then treated as a sale.
    return {"vDokumentSprzedazy_Nagl", "vDokumentSprzedazy_Szcz", "vDokumentSprzedazy_VAT"};
}

// The text goes straight into ORDER BY and may name more than one column, so it must remain one of
// these constants.
const char* orderOf(TStockOrder o) {
    switch (o) {
    case TStockOrder::Indeks:
        return "WK, Indeks";
    case TStockOrder::Nazwa:
        return "Nazwa";
    case TStockOrder::Regal:
        return "Regal";
    case TStockOrder::Aktualizacja:
        return "Aktualizacja";
    case TStockOrder::LP:
        return "LP";
    case TStockOrder::ObcyIndeks:
        return "ObcyIndeks";
    }
    return "WK, Indeks";
}
} // namespace

DbRows StockDocumentHeader(DbConnection& c, TStockViews views, int nrMag, int kodDok, int nrDok,
                           const QString& period) {
    // The period is bound twice: first to test whether it is empty, then to compare it with
    // SymbolOk. The coalesce makes a null period act like an empty one. Without a period several
    // documents can match, and the earliest comes first.
    return c.exec(QStringLiteral("SELECT * FROM %1 WHERE Nr_Mag = ? AND KodDok = ? AND Nr_Dokum = ? "
                                 "AND (coalesce(?::text, '') = '' OR SymbolOk = ?) ORDER BY Data_Wystawienia, UID")
                      .arg(QLatin1String(viewsOf(views).header)),
                  {nrMag, kodDok, nrDok, period, period});
}

DbRows StockDocumentLines(DbConnection& c, TStockViews views, const QString& uid, TStockOrder order) {
    // LP as the second key settles ties, so lines on the same Regal keep their document order. For
    // the LP order it is merely repeated, without effect.
    return c.exec(QStringLiteral("SELECT * FROM %1 WHERE UID_MainTab = ? ORDER BY %2, LP")
                      .arg(QLatin1String(viewsOf(views).lines), QLatin1String(orderOf(order))),
                  {uid});
}

DbRows StockDocumentVat(DbConnection& c, TStockViews views, const QString& uid) {
    // RW, PW, WgObcych and SpecRW have no VAT view. The test must come before the SQL is built, as
    // there would be no name to put after FROM.
    const char* vat = viewsOf(views).vat;
    if (!vat)
        return {};
    return c.exec(
        QStringLiteral("SELECT * FROM %1 WHERE UID_MainTab = ? ORDER BY UID_MainTab, VAT").arg(QLatin1String(vat)),
        {uid});
}

DbRows PaymentReceipt(DbConnection& c, const QString& paymentUid) {
    // All joins are inner, so a payment without paid documents, or without a matching warehouse,
    // gives no rows. The columns Napis and Kwota are read by name in TR_KP.
    return c.exec(
        QStringLiteral("SELECT Mag.NazwaFirmy, Mag.Kod_Pocztowy AS Kod, Mag.Miasto, Mag.Ulica, Mag.NIP, "
                       "Fn_PobierzNazwePlatnika(DokSprz.IDOdbiorcy) AS Kontrahent, Wp.Data AS DataDok, Wp.NrRap, "
                       "Wp.NR AS NrKP, '' AS Konto, Fn_Wplaty_DokInfo(WpSz.UID_DokSprzedazy) AS Napis, "
                       "WpSz.Zaplacono AS Kwota, DokSprz.NrDokumentu FROM tblWplaty Wp "
                       "JOIN tblWplatySzcz WpSz ON Wp.UID = WpSz.UID_MainTab "
                       "JOIN tblDokSprzedazy DokSprz ON WpSz.UID_DokSprzedazy = DokSprz.UID "
                       "JOIN tslMagazyn Mag ON Wp.NrMag = Mag.Nr_Mag WHERE Wp.UID = ? "
                       "ORDER BY DokSprz.NrDokumentu, WpSz.Aktualizacja, WpSz.UID"),
        {paymentUid});
}

// TR_WycBankowy reads NrFaktury, DataWystawienia, Zaplacono, IDOdbiorcy and Nazwa_Firmy from these
// rows by name.
DbRows PaymentList(DbConnection& c, const QString& paymentUid) {
    return c.exec(QStringLiteral("SELECT * FROM rp_WycBankowy(?)"), {paymentUid});
}

DbRows PaymentHeader(DbConnection& c, const QString& paymentUid) {
    // Name, date and number are each selected under two names because TR_KP reads NazwaFirmy,
    // DataDok and NrKP, and TR_WycBankowy reads Nazwa, Data and Nr. The left join keeps the
    // payment when its warehouse is not found, with the firm columns null.
    return c.exec(QStringLiteral("SELECT Mag.NazwaFirmy, Mag.NazwaFirmy AS Nazwa, Mag.Kod_Pocztowy AS Kod, Mag.Miasto, "
                                 "Mag.Ulica, Mag.NIP, Wp.Typ, Wp.Data, Wp.Data AS DataDok, Wp.NrRap, Wp.NR AS NrKP, "
                                 "Wp.NR AS Nr FROM tblWplaty Wp LEFT JOIN tslMagazyn Mag ON Wp.NrMag = Mag.Nr_Mag "
                                 "WHERE Wp.UID = ?"),
                  {paymentUid});
}

} // namespace kalvero
