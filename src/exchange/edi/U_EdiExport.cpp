/*
 * Turns a sales document into an EDI invoice XML by running a fixed series of SQL templates and
 * writing their result columns as elements. The document's fields are first copied as text into a
 * TF_DocToExport, from a window's current row or from the database by EdiLoadDocument.
 * BuildEdiDocument then picks the invoice or the correction text of each template,
 * ApplyPlaceholders binds the document's values to it, and ExportRows writes the rows. The
 * templates carry their target in the XmlPath and XmlRow columns, so the XML layout lives in the
 * SQL. Helpers list the documents of a period, name the file and count exports.
 */
#include "U_EdiExport.h"

#include "U_Common.h"
#include "U_DataSet.h"
#include "U_DateText.h"
#include "U_ExportToXML.h"
#include "U_ReportHelpers.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QSqlRecord>

namespace kalvero {

namespace {

// Ties a window class to the description and XML root of the document it shows. opis holds Polish
// letters and is read as UTF-8, the other two as Latin-1.
struct TExportKind {
    const char* opis;
    const char* klasa;
    const char* root;
};
const TExportKind ExportKinds[] = {
    {"Dokument sprzedaży", "TF_tbl_DokSprzedazy", "Document-Invoice"},
    {"Dokument sprzedaży", "TF_SzybkaFaktura", "Document-Invoice"},
};

// Token, the document value that replaces it, and whether it is a text (bound as text) or a number.
struct TPlaceholder {
    const char* token;
    const char* name;
    bool text;
};
// Each name must be a value that CopyFields has stored: UID and NrMag are columns of
// tblDokSprzedazy, DeliveryDateFrom is the extra column EdiLoadDocument selects. A token missing
// from this table would stay in the SQL as it stands.
const TPlaceholder ExportPlaceholders[] = {
    {"<UID_DokSprzedazy>", "UID", true},
    {"<NrMag>", "NrMag", false},
    {"<DeliveryDateFrom>", "DeliveryDateFrom", false},
};

// Gives the text form in which TF_DocToExport keeps values. NULL becomes an empty string, and a
// boolean becomes 1 or 0, where QVariant itself would give true or false, which ApplyPlaceholders
// could not read as a number.
QString textOf(const QVariant& v) {
    if (v.isNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return DateText(v);
    default:
        return v.toString();
    }
}

// The lines of the document as the line templates read them, valued as the invoice prints them: the net price after
// the line's discount to the grosz; a net-priced kind values the quantity at that price (Fn_Zest_WartoscLinii) and
// adds the line's tax, a gross-priced kind values it at the gross price after discount and takes the net value out;
// the rate as a number, the client's own item code.
const char* LinesCte = R"(
    WITH l AS (
        SELECT s.WskaznikZmiany AS w, s.Indeks, ko.KodKreskowy AS ean, coalesce(oi.ObcyIndeks::text, '') AS obcy,
               ko.Nazwa, jm.JednMN, abs(s.IloscBrutto) AS ilosc, Fn_CenaPoRabacie(s.Cena, s.UpustProcent) AS cena,
               s.VAT, ko.KWiU, CASE WHEN s.VAT ~ '^[0-9]+([.][0-9]+)?$' THEN s.VAT::numeric ELSE 0 END AS stawka,
               CASE WHEN upper(s.VAT) = 'ZW' THEN 'E' ELSE 'S' END AS kat,
               CASE WHEN km.TypKartoteki = 3 THEN 'RC' ELSE 'CU' END AS rodzaj,
               CASE WHEN t.brutto THEN t.wartosc - t.podatek ELSE t.wartosc END AS netto,
               CASE WHEN t.brutto THEN t.wartosc ELSE t.wartosc + t.podatek END AS brutto,
               d.Data_wystawienia, s.UID
          FROM tblDokTrans d
          JOIN tblDokTransSzcz s ON s.UID_MainTab = d.UID
          JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
          JOIN tslKartMag km ON km.WK = s.WK
          JOIN tblDokSprzedazy ds ON ds.UID = d.UID_DokSprzedazy
          CROSS JOIN LATERAL (SELECT Fn_TypDokSprzBrutto(ds.Typ) AS brutto, Fn_StawkaVAT(s.VAT) AS st,
                                     Fn_Zest_WartoscLinii(abs(s.IloscBrutto), CASE WHEN Fn_TypDokSprzBrutto(ds.Typ)
                                         THEN s.CenaBrutto ELSE s.Cena END, s.UpustProcent, 1) AS wartosc) t0
          CROSS JOIN LATERAL (SELECT t0.*, Fn_PodatekStawki(t0.wartosc, t0.st, t0.brutto) AS podatek) t
          LEFT JOIN tslJednostkaMiary jm ON jm.JM = ko.JM
          LEFT JOIN LATERAL (SELECT o.ObcyIndeks FROM tslObceIndeksy o
                              WHERE o.IDOdbiorcy = ds.IDOdbiorcy AND o.WK = s.WK AND o.NaszIndeks = s.Indeks
                                AND o.Aktualny ORDER BY o.ID LIMIT 1) oi ON true
         WHERE d.UID_DokSprzedazy = <UID_DokSprzedazy>
    ))";

// Per rate of a correction: the state after ("winno być", a) and before ("było", p), each reckoned as an invoice
// states its totals, and the correction itself as the correction states it: the VAT of the rate's difference, which
// may differ by a grosz from the difference of the two states' VAT. Each VAT is the rate's (Fn_PodatekStawki), added
// to the net sum of a net-priced kind or taken out of the gross sum of a gross-priced kind.
const char* RatesCte = R"(
    WITH l AS (
        SELECT s.VAT, s.WskaznikZmiany AS w, Fn_TypDokSprzBrutto(ds.Typ) AS brutto,
               Fn_Zest_WartoscLinii(abs(s.IloscBrutto), CASE WHEN Fn_TypDokSprzBrutto(ds.Typ) THEN s.CenaBrutto
                                                             ELSE s.Cena END, s.UpustProcent, 1) AS wartosc
          FROM tblDokTrans d JOIN tblDokTransSzcz s ON s.UID_MainTab = d.UID
          JOIN tblDokSprzedazy ds ON ds.UID = d.UID_DokSprzedazy
         WHERE d.UID_DokSprzedazy = <UID_DokSprzedazy>
    ), x AS (
        SELECT VAT, Fn_StawkaVAT(VAT) AS st, bool_or(brutto) AS brutto,
               coalesce(sum(wartosc) FILTER (WHERE w = 1), 0) AS a, coalesce(sum(wartosc) FILTER (WHERE w = -1), 0) AS p
          FROM l GROUP BY VAT
    ), y AS (
        SELECT x.*, a - p AS d, Fn_PodatekStawki(a, st, brutto) AS va, Fn_PodatekStawki(p, st, brutto) AS vp,
               Fn_PodatekStawki(a - p, st, brutto) AS vd
          FROM x
    ), r AS (
        SELECT VAT, CASE WHEN VAT ~ '^[0-9]+([.][0-9]+)?$' THEN VAT::numeric ELSE 0 END AS stawka,
               CASE WHEN upper(VAT) = 'ZW' THEN 'E' ELSE 'S' END AS kat,
               CASE WHEN brutto THEN a - va ELSE a END AS n, CASE WHEN brutto THEN a ELSE a + va END AS b,
               CASE WHEN brutto THEN p - vp ELSE p END AS pn, CASE WHEN brutto THEN p ELSE p + vp END AS pb,
               CASE WHEN brutto THEN d - vd ELSE d END AS dn, vd, CASE WHEN brutto THEN d ELSE d + vd END AS db
          FROM y
    ))";

// Puts the SQL together from shared pieces with QString::arg. Percent markers are filled here,
// once, while tokens in angle brackets stay in the text until ApplyPlaceholders meets a concrete
// document. Column aliases are quoted because PostgreSQL would otherwise fold them to lower case,
// and they become XML names.
QList<TEdiTemplate> makeTemplates() {
    // The marker takes the columns in which the two kinds differ: the function code, and for a
    // correction also its reason. Subtracting two dates gives whole days, so a document issued on
    // the 1st and due on the 15th has payment terms of 14.
    const QString header = QStringLiteral(R"(
        SELECT 'Invoice-Header' AS "XmlPath", 'Invoice-Header' AS "XmlRow",
               coalesce(Prefix, '') || left(NrDokumentu::text, 12) || coalesce(Suffix, '') AS "InvoiceNumber",
               to_char(DataWystawienia, 'YYYY-MM-DD') AS "InvoiceDate",
               to_char(DataSprzedazy, 'YYYY-MM-DD') AS "SalesDate", 'PLN' AS "InvoiceCurrency",
               to_char(TerminZaplaty, 'YYYY-MM-DD') AS "InvoicePaymentDueDate",
               (TerminZaplaty::date - DataWystawienia::date) AS "InvoicePaymentTerms",
               %1
          FROM tblDokSprzedazy WHERE UID = <UID_DokSprzedazy>)");
    // Describes one delivery even if the sale covers several: the earliest issue document that has
    // an order number, with the address of that document's own recipient. If none has an order
    // number there is no row, and ExportRows writes no Delivery element.
    const QString delivery = QStringLiteral(R"(
        SELECT 'Invoice-Header' AS "XmlPath", 'Invoice-Header/Delivery' AS "XmlRow",
               k.ILN AS "DeliveryLocationNumber", %1 AS "DeliveryDate", %2 AS "DespatchNumber",
               k.Nazwa_Firmy AS "Name", k.Ulica AS "StreetAndNumber", k.Miasto AS "CityName",
               k.Kod_Pocztowy AS "PostalCode", 'PL' AS "Country"
          FROM tblDokTrans d
          JOIN tblDokSprzedazy ds ON ds.UID = d.UID_DokSprzedazy
          JOIN tslKodyDok kd ON kd.Nr_Mag = d.Nr_Mag AND kd.KodDok = d.KodDok
          JOIN tblKlienci k ON k.IDOdbiorcy = d.IDOdbiorcy
         WHERE d.UID_DokSprzedazy = <UID_DokSprzedazy> AND d.Zamowienie IS NOT NULL
         ORDER BY d.Data_wystawienia, d.Nr_dokum LIMIT 1)");
    // Uses the same condition and sort order as the delivery template, so that the order number
    // and the delivery are taken from the same issue document. Change the two together.
    const QString order = QStringLiteral(R"(
        SELECT 'Invoice-Header' AS "XmlPath", 'Invoice-Header/Order' AS "XmlRow", Zamowienie AS "BuyerOrderNumber",
               to_char(ZamowienieZDnia, 'YYYY-MM-DD') AS "BuyerOrderDate"
          FROM tblDokTrans WHERE UID_DokSprzedazy = <UID_DokSprzedazy> AND Zamowienie IS NOT NULL
         ORDER BY Data_wystawienia, Nr_dokum LIMIT 1)");
    // Serves both kinds of document: where no issue document names a corrected sale, the query is
    // empty and the Reference element is left out.
    const QString reference = QStringLiteral(R"(
        SELECT 'Invoice-Header' AS "XmlPath", 'Invoice-Header/Reference' AS "XmlRow",
               DokSprz_NrDok AS "InvoiceReferenceNumber", to_char(DokSprz_DataWyst, 'YYYY-MM-DD') AS "InvoiceReferenceDate"
          FROM tblDokTrans WHERE UID_DokSprzedazy = <UID_DokSprzedazy> AND DokSprz_NrDok IS NOT NULL
         ORDER BY Data_wystawienia, Nr_dokum LIMIT 1)");
    // arg() replaces every occurrence of the marker, so one call renames all seven columns, giving
    // for example Buyer#ILN or Payer#ILN. The fragment relies on the alias p of the parties query.
    const QString party = QStringLiteral(R"(p.ILN AS "%1#ILN", p.NIP AS "%1#TaxID", p.Nazwa_Firmy AS "%1#Name",
               p.Ulica AS "%1#StreetAndNumber", p.Miasto AS "%1#CityName", p.Kod_Pocztowy AS "%1#PostalCode",
               'PL' AS "%1#Country")");
    // The payer, the seller and the bank are outer joined, so a missing one leaves its columns
    // NULL but does not lose the whole row. The seller is the client record with number 1.
    // CodeByBuyer takes the first non-blank activity code, the recipient's before the payer's, and
    // then falls back to the payer's ID_UKlienta. translate() drops spaces and hyphens from the
    // account, so 12 34-56 becomes 123456.
    const QString parties = QStringLiteral(R"(
        SELECT 'Invoice-Parties' AS "XmlPath", 'Invoice-Parties' AS "XmlRow", %1, %2,
               f.ILN AS "Seller#ILN", f.NIP AS "Seller#TaxID",
               translate(b.Konto, ' -', '') AS "Seller#AccountNumber",
               coalesce(nullif(btrim(o.ILN_ActivityCode), ''), nullif(btrim(p.ILN_ActivityCode), ''), p.ID_UKlienta)
                   AS "Seller#CodeByBuyer",
               f.Nazwa_Firmy AS "Seller#Name", f.Ulica AS "Seller#StreetAndNumber", f.Miasto AS "Seller#CityName",
               f.Kod_Pocztowy AS "Seller#PostalCode", 'PL' AS "Seller#Country"
          FROM tblDokSprzedazy ds
          JOIN tblKlienci o ON o.IDOdbiorcy = ds.IDOdbiorcy
          LEFT JOIN tblKlienci p ON p.IDOdbiorcy = Fn_PobierzIDPlatnika(ds.IDOdbiorcy)
          LEFT JOIN tblKlienci f ON f.IDOdbiorcy = 1
          LEFT JOIN tslBankiWlasne b ON b.ID = ds.IDBanku
         WHERE ds.UID = <UID_DokSprzedazy>)")
                                .arg(party.arg(QStringLiteral("Buyer")), party.arg(QStringLiteral("Payer")));
    // Columns common to invoice and correction lines; the four markers are quantity, unit net
    // price, tax and net amount, in that order. ExportRows walks the columns from left to right,
    // so their order here is the order in which the elements are set. The line number is a token
    // that ExportRows fills in.
    const QString lineItem = QStringLiteral(R"(
               '<RECORD_AUTONUMBER>' AS "Line_Item#LineNumber", ean AS "Line_Item#EAN",
               obcy AS "Line_Item#BuyerItemCode", Indeks AS "Line_Item#SupplierItemCode",
               Nazwa AS "Line_Item#ItemDescription", rodzaj AS "Line_Item#ItemType",
               %1 AS "Line_Item#InvoiceQuantity", JednMN AS "Line_Item#UnitOfMeasure",
               %2 AS "Line_Item#InvoiceUnitNetPrice", round(stawka, 2)::text AS "Line_Item#TaxRate",
               kat AS "Line_Item#TaxCategoryCode", 'PKWIU' AS "Line_Item#TaxReference#ReferenceType",
               KWiU AS "Line_Item#TaxReference#ReferenceNumber", %3 AS "Line_Item#TaxAmount",
               %4 AS "Line_Item#NetAmount")");
    const QString linesHead =
        QStringLiteral(R"( SELECT 'Invoice-Lines' AS "XmlPath", 'Invoice-Lines/Line' AS "XmlRow", )");
    // Tax is written as gross minus net, so the two amounts of a line always agree with it: a
    // gross-priced line worth 123.00 with 23.00 tax has net 100.00, and a net-priced line worth
    // 100.00 with the same tax has gross 123.00.
    const QString linesInvoice =
        QString::fromLatin1(LinesCte) + linesHead +
        lineItem.arg(QStringLiteral("round(ilosc, 3)::text"), QStringLiteral("round(cena, 2)::text"),
                     QStringLiteral("round(brutto - netto, 2)::text"), QStringLiteral("round(netto, 2)::text")) +
        QStringLiteral(" FROM l WHERE l.rodzaj IS NOT NULL ORDER BY w, Data_wystawienia, UID");
    // A correction: every "after" line with nothing before it, and every "before" line with nothing after it.
    const QString corrItem = QStringLiteral(R"(,
               round(pq, 3)::text AS "Line_Item#PreviousInvoiceQuantity",
               round(pc, 2)::text AS "Line_Item#PreviousInvoiceUnitNetPrice",
               round(stawka, 2)::text AS "Line_Item#PreviousTaxRate", kat AS "Line_Item#PreviousTaxCategoryCode",
               round(pv, 2)::text AS "Line_Item#PreviousTaxAmount", round(pn, 2)::text AS "Line_Item#PreviousNetAmount",
               round(q - pq, 3)::text AS "Line_Item#CorrectionInvoiceQuantity",
               round(c - pc, 2)::text AS "Line_Item#CorrectionInvoiceUnitNetPrice",
               round(v - pv, 2)::text AS "Line_Item#CorrectionTaxAmount",
               round(n - pn, 2)::text AS "Line_Item#CorrectionNetAmount")");
    // Step k spreads each line over two sets of columns, one for the state after and one for the
    // state before, with zeros in the set that does not apply. A quantity corrected from 10 to 8
    // thus gives a line with 8, previous 0, correction 8, and a line with 0, previous 10,
    // correction -10, which together make -2. Sorting by w descending puts the "after" lines
    // first.
    const QString linesCorrection =
        QString::fromLatin1(LinesCte) + QStringLiteral(R"(, k AS (
        SELECT l.*, CASE WHEN w = 1 THEN ilosc ELSE 0 END AS q, CASE WHEN w = 1 THEN cena ELSE 0 END AS c,
               CASE WHEN w = 1 THEN brutto - netto ELSE 0 END AS v, CASE WHEN w = 1 THEN netto ELSE 0 END AS n,
               CASE WHEN w = -1 THEN ilosc ELSE 0 END AS pq, CASE WHEN w = -1 THEN cena ELSE 0 END AS pc,
               CASE WHEN w = -1 THEN brutto - netto ELSE 0 END AS pv, CASE WHEN w = -1 THEN netto ELSE 0 END AS pn
          FROM l)
        SELECT 'Invoice-Lines' AS "XmlPath", 'Invoice-Lines/Line' AS "XmlRow", )") +
        lineItem.arg(QStringLiteral("round(q, 3)::text"), QStringLiteral("round(c, 2)::text"),
                     QStringLiteral("round(v, 2)::text"), QStringLiteral("round(n, 2)::text")) +
        corrItem + QStringLiteral(" FROM k ORDER BY w DESC, Data_wystawienia, UID");
    // Counts stored lines that have a VAT rate, so in a correction the line before and the line
    // after count separately, as they do among the exported lines.
    const QString totalLines = QStringLiteral(R"((SELECT count(*) FROM tblDokTrans d
                 JOIN tblDokTransSzcz s ON s.UID_MainTab = d.UID
                WHERE d.UID_DokSprzedazy = <UID_DokSprzedazy> AND coalesce(s.VAT, '') <> '')::text AS "TotalLines")");
    // An aggregate without GROUP BY returns exactly one row, and coalesce turns the NULL sum of an
    // empty set into 0.00, so the summary is present even without rates. GrossAmountInWords
    // carries the plain figure here; ExportRows turns it into words.
    const QString summaryInvoice = QStringLiteral(R"(
        SELECT 'Invoice-Summary' AS "XmlPath", 'Invoice-Summary' AS "XmlRow", %1,
               round(coalesce(sum(v.WartoscNetto), 0), 2)::text AS "TotalNetAmount",
               round(coalesce(sum(v.WartoscNetto), 0), 2)::text AS "TotalTaxableBasis",
               round(coalesce(sum(v.WartoscBrutto - v.WartoscNetto), 0), 2)::text AS "TotalTaxAmount",
               round(coalesce(sum(v.WartoscBrutto), 0), 2)::text AS "TotalGrossAmount",
               round(coalesce(sum(v.WartoscBrutto), 0), 2)::text AS "GrossAmountInWords"
          FROM vDokSprzedazy_VAT v WHERE v.UID_DokSprzedazy = <UID_DokSprzedazy>)")
                                       .arg(totalLines);
    // Sums the rates three times: after, before and the correction itself. The correction tax adds
    // up vd and is not the difference of the two tax totals. At 23 % rounded to the grosz, net
    // 10.06 after and 5.03 before give taxes 2.31 and 1.16, a difference of 1.15, while the tax on
    // the difference 5.03 is 1.16. The amount in words is that of the correction, not of the new
    // total.
    const QString summaryCorrection = QString::fromLatin1(RatesCte) + QStringLiteral(R"(
        SELECT 'Invoice-Summary' AS "XmlPath", 'Invoice-Summary' AS "XmlRow", %1,
               round(coalesce(sum(n), 0), 2)::text AS "TotalNetAmount",
               round(coalesce(sum(n), 0), 2)::text AS "TotalTaxableBasis",
               round(coalesce(sum(b - n), 0), 2)::text AS "TotalTaxAmount",
               round(coalesce(sum(b), 0), 2)::text AS "TotalGrossAmount",
               round(coalesce(sum(pn), 0), 2)::text AS "PreviousTotalNetAmount",
               round(coalesce(sum(pn), 0), 2)::text AS "PreviousTotalTaxableBasis",
               round(coalesce(sum(pb - pn), 0), 2)::text AS "PreviousTotalTaxAmount",
               round(coalesce(sum(pb), 0), 2)::text AS "PreviousTotalGrossAmount",
               round(coalesce(sum(dn), 0), 2)::text AS "CorrectionTotalNetAmount",
               round(coalesce(sum(dn), 0), 2)::text AS "CorrectionTotalTaxableBasis",
               round(coalesce(sum(vd), 0), 2)::text AS "CorrectionTotalTaxAmount",
               round(coalesce(sum(db), 0), 2)::text AS "CorrectionTotalGrossAmount",
               round(coalesce(sum(db), 0), 2)::text AS "GrossAmountInWords"
          FROM r)")
                                                                          .arg(totalLines);
    // XmlPath names the container and XmlRow the element of one rate, so the result has the same
    // shape whether the document has one rate or several.
    const QString taxHead = QStringLiteral(
        R"(SELECT 'Invoice-Summary/Tax-Summary' AS "XmlPath", 'Invoice-Summary/Tax-Summary/Tax-Summary-Line' AS "XmlRow", )");
    // A rate that is not a plain number, such as ZW, counts as 0 for sorting and output; the test
    // before the cast keeps such text from failing the query. Sorting by VAT as well keeps several
    // such rates in a steady order.
    const QString taxInvoice = QStringLiteral(R"(
        WITH r AS (SELECT v.*, CASE WHEN v.VAT ~ '^[0-9]+([.][0-9]+)?$' THEN v.VAT::numeric ELSE 0 END AS stawka
                     FROM vDokSprzedazy_VAT v WHERE v.UID_DokSprzedazy = <UID_DokSprzedazy>)
        )") + taxHead + QStringLiteral(R"(
               round(stawka, 2)::text AS "TaxRate", CASE WHEN upper(VAT) = 'ZW' THEN 'E' ELSE 'S' END AS "TaxCategoryCode",
               round(WartoscBrutto - WartoscNetto, 2)::text AS "TaxAmount", round(WartoscNetto, 2)::text AS "TaxableBasis",
               round(WartoscNetto, 2)::text AS "TaxableAmount", round(WartoscBrutto, 2)::text AS "GrossAmount"
          FROM r ORDER BY stawka DESC, VAT)");
    // RatesCte gives one row per rate found on either side. If a line moves from 23 to 8, the 23
    // row has zero amounts after and the 8 row zero amounts before, yet both rows show their own
    // rate in both rate columns.
    const QString taxCorrection = QString::fromLatin1(RatesCte) + taxHead + QStringLiteral(R"(
               round(stawka, 2)::text AS "TaxRate", kat AS "TaxCategoryCode", round(b - n, 2)::text AS "TaxAmount",
               round(n, 2)::text AS "TaxableAmount", round(stawka, 2)::text AS "PreviousTaxRate",
               kat AS "PreviousTaxCategoryCode", round(pb - pn, 2)::text AS "PreviousTaxAmount",
               round(pn, 2)::text AS "PreviousTaxableAmount",
               round(vd, 2)::text AS "CorrectionTaxAmount", round(dn, 2)::text AS "CorrectionTaxableAmount"
          FROM r ORDER BY stawka DESC, VAT)");
    // Uses the aliases kd and d of the delivery query and works only inside it. The text is cut to
    // 13 characters, symbol and space included.
    const QString despatch = QStringLiteral("left(kd.Symbol || ' ' || d.Nr_dokum::text, 13)");
    // A correction shows the despatch number of the sale it corrects: the inner query takes that
    // sale's UID from the correction's latest issue document, the outer one takes the first issue
    // document of that sale. If nothing is found, the column is NULL and the delivery row remains.
    const QString despatchCorrected = QStringLiteral(R"((SELECT left(kd2.Symbol || ' ' || d2.Nr_dokum::text, 13)
                  FROM tblDokTrans d2 JOIN tslKodyDok kd2 ON kd2.Nr_Mag = d2.Nr_Mag AND kd2.KodDok = d2.KodDok
                 WHERE d2.UID_DokSprzedazy = (SELECT d3.DokSprz_UID FROM tblDokTrans d3
                                               WHERE d3.UID_DokSprzedazy = <UID_DokSprzedazy>
                                               ORDER BY d3.Data_wystawienia DESC LIMIT 1)
                 ORDER BY d2.Data_wystawienia, d2.Nr_dokum LIMIT 1))");
    const QString deliveryDate = QStringLiteral("to_char(ds.DataWystawienia, 'YYYY-MM-DD')");
    // Only a setting of 1 gives the issue date. Any other value, and also a missing setting, which
    // is bound as NULL, leads to the ELSE branch and the date the order was placed for.
    const QString deliveryDateCorrection =
        QStringLiteral("to_char(CASE WHEN <DeliveryDateFrom> = 1 THEN ds.DataWystawienia ELSE d.ZamowienieNaDzien "
                       "END, 'YYYY-MM-DD')");
    // BuildEdiDocument runs the entries in this order, so it decides the order in which the parts
    // of the XML are set. The first query of each entry is for an invoice, the second for a
    // correction; where both are the same, the part does not depend on the kind.
    return {
        {QStringLiteral("Nagłówek"), header.arg(QStringLiteral("'O' AS \"DocumentFunctionCode\"")),
         header.arg(QStringLiteral("'C' AS \"DocumentFunctionCode\", PrzyczynaKorekty AS \"CorrectionReason\""))},
        {QStringLiteral("Zamówienie"), order, order},
        {QStringLiteral("Dostawa"), delivery.arg(deliveryDate, despatch),
         delivery.arg(deliveryDateCorrection, despatchCorrected)},
        {QStringLiteral("Faktura korygowana"), reference, reference},
        {QStringLiteral("Strony"), parties, parties},
        {QStringLiteral("Pozycje"), linesInvoice, linesCorrection},
        {QStringLiteral("Podsumowanie"), summaryInvoice, summaryCorrection},
        {QStringLiteral("Stawki VAT"), taxInvoice, taxCorrection},
    };
}

} // namespace

// True means that the window class is known, not that a document was read: the fields are copied
// only from an active data set that stands on a row and is not being edited. On false Klasa, Opis
// and Root are empty.
bool TF_DocToExport::LoadFromWindow(const QString& windowClass, const TDataSet* ds) {
    Klasa.clear();
    Opis.clear();
    Root.clear();
    for (const TExportKind& k : ExportKinds) {
        if (windowClass != QLatin1String(k.klasa))
            continue;
        Klasa = windowClass;
        Opis = QString::fromUtf8(k.opis);
        Root = QString::fromLatin1(k.root);
        if (ds && ds->active() && !ds->isEditing() && ds->recNo() > 0)
            CopyFields(*ds);
        return true;
    }
    return false;
}

// Clears first, so that a field missing from the new source cannot keep the value of the previous
// document.
void TF_DocToExport::CopyFields(const TDataSet& ds) {
    m_values.clear();
    for (int i = 0; i < ds.fieldCount(); ++i)
        SetValue(ds.field(i).FieldName, textOf(ds.field(i).value()));
}

void TF_DocToExport::CopyFields(const DbRow& row) {
    m_values.clear();
    for (int i = 0; i < row.count(); ++i)
        SetValue(row.record().fieldName(i), textOf(row.record().value(i)));
}

// Built on first use and kept for the life of the program, which is possible because the texts
// hold tokens and no document values.
const QList<TEdiTemplate>& EdiTemplates() {
    static const QList<TEdiTemplate> t = makeTemplates();
    return t;
}

// Replaces each token with a typed parameter, scanning from left to right so that the parameters
// come in the order of their question marks. For instance "WHERE UID = <UID_DokSprzedazy>" becomes
// "WHERE UID = ?::text" with the UID appended to params; a token used twice is bound twice. Values
// never enter the SQL text.
TBoundSql ApplyPlaceholders(const QString& text, const TF_DocToExport& doc) {
    TBoundSql out;
    int pos = 0;
    while (true) {
        int best = -1;
        const TPlaceholder* found = nullptr;
        for (const TPlaceholder& p : ExportPlaceholders) {
            const int at = text.indexOf(QLatin1String(p.token), pos);
            // Keeps the nearest token, not the first in the table; taking them in table order
            // would skip tokens that stand earlier in the text.
            if (at >= 0 && (best < 0 || at < best)) {
                best = at;
                found = &p;
            }
        }
        if (!found) {
            out.sql += text.mid(pos);
            return out;
        }
        out.sql += text.mid(pos, best - pos);
        const QString value = doc.Value(QLatin1String(found->name)).trimmed();
        if (found->text) {
            out.sql += QStringLiteral("?::text");
            out.params << value;
        } else {
            // A number that does not read as one binds as NULL: the template then finds nothing.
            bool ok = false;
            const qint64 n = value.toLongLong(&ok);
            out.sql += QStringLiteral("?::integer");
            out.params << (ok ? QVariant(n) : QVariant(QMetaType(QMetaType::LongLong)));
        }
        // Continues behind the token in the template text.
        pos = best + int(qstrlen(found->token));
    }
}

// Writes one query result. A single row is set directly under its XmlRow path; several rows get
// the XmlPath container first and then one added XmlRow element each, because setting the same
// path again would not give a separate element per row.
void ExportRows(TZorv_ExportToXML& xml, const DbRows& rows) {
    if (rows.isEmpty())
        return;
    const bool many = rows.size() > 1;
    if (many)
        xml.SetElement(nullptr, rows.first().str(QStringLiteral("XmlPath")), QString(), QString());
    int n = 1;
    for (const DbRow& r : rows) {
        TXmlElement* parent = nullptr;
        QString prefix;
        if (many)
            parent = xml.AddElement(r.str(QStringLiteral("XmlRow")), QString());
        else
            prefix = r.str(QStringLiteral("XmlRow")) + QLatin1Char('/');
        const QSqlRecord& rec = r.record();
        for (int i = 0; i < rec.count(); ++i) {
            const QString name = rec.fieldName(i);
            // These two columns steer the placement and are not data.
            if (name.compare(QLatin1String("XmlPath"), Qt::CaseInsensitive) == 0 ||
                name.compare(QLatin1String("XmlRow"), Qt::CaseInsensitive) == 0)
                continue;
            QString path = name;
            FieldNameToXmlPath(path);
            QString text = rec.value(i).toString().trimmed();
            // Numbers the rows of this result from 1, which gives the invoice lines their
            // LineNumber.
            text.replace(QLatin1String("<RECORD_AUTONUMBER>"), QString::number(n));
            // The amount in words is made here from the total the template gives.
            if (name.compare(QLatin1String("GrossAmountInWords"), Qt::CaseInsensitive) == 0) {
                // A figure that cannot be parsed gives empty text instead of raw digits.
                const auto amount = Currency::tryParse(text);
                text = amount ? Digits2Words(true, *amount).toUpper().trimmed() : QString();
            }
            xml.SetElement(parent, prefix + path, QString(), text);
        }
        ++n;
    }
}

void BuildEdiDocument(DbConnection& c, const TF_DocToExport& doc, TZorv_ExportToXML& xml) {
    // EdiLoadDocument fills the values but not Root, so a document loaded that way gets the
    // default root.
    xml.SetRoot(doc.Root.isEmpty() ? QStringLiteral("Document-Invoice") : doc.Root);
    // A document is a correction if its type has at least one type it corrects. A NULL from the
    // function compares as NULL and reads as false, so the invoice templates are used.
    const bool korekta =
        c.scalar(QStringLiteral("SELECT cardinality(Fn_TypyKorygowane(Typ)) > 0 FROM tblDokSprzedazy WHERE UID = ?"),
                 {doc.Value(QStringLiteral("UID"))})
            .toBool();
    for (const TEdiTemplate& t : EdiTemplates()) {
        const TBoundSql q = ApplyPlaceholders(korekta ? t.korekta : t.faktura, doc);
        ExportRows(xml, c.exec(q.sql, q.params));
    }
}

// Joins the number parts with underscores only where a part exists: prefix FV, number 12 and
// suffix A give FV_12_A, without a suffix FV_12. The type goes in front and the issue date behind,
// separated by spaces.
QString EdiFileName(const TF_DocToExport& doc) {
    QString p = doc.Value(QStringLiteral("Prefix")).trimmed();
    QString s = doc.Value(QStringLiteral("Suffix")).trimmed();
    const QString d = doc.Value(QStringLiteral("NrDokumentu")).trimmed();
    if (!p.isEmpty())
        p += QLatin1Char('_');
    if (!s.isEmpty())
        s.prepend(QLatin1Char('_'));
    QString name = doc.Value(QStringLiteral("Typ")) + QLatin1Char(' ') + p + d + s + QLatin1Char(' ') +
                   doc.Value(QStringLiteral("DataWystawienia"));
    // A slash of either kind would be taken as a folder separator, so FV/A becomes FV-A.
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QLatin1Char('\\'), QLatin1Char('-'));
    return name + QStringLiteral(".xml");
}

// An empty result has two meanings: nothing matched, or the number filter could not be read. Only
// the second writes to error, and error is not cleared on success, so the caller should pass it in
// empty.
DbRows EdiDocumentList(DbConnection& c, const QString& okres, int nrMag, const QString& typ, const QString& numery,
                       QString* error) {
    QString condition, why;
    if (!TryDocNumberFilter(numery, condition, why)) {
        if (error)
            *error = why;
        return {};
    }
    // The condition is made of validated integers only.
    return c.exec(QStringLiteral("SELECT DS.UID AS DokUID, DS.Prefix, DS.NrDokumentu, DS.Suffix, DS.DataWystawienia, "
                                 "KL.ILN FROM tblDokSprzedazy DS JOIN tblKlienci KL ON DS.IDOdbiorcy = KL.IDOdbiorcy "
                                 "WHERE Fn_OkresSpraw(DS.DataWystawienia::date) = ? AND DS.NrMag = ? AND DS.Typ = ? ") +
                      (condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition) +
                      QStringLiteral(" ORDER BY DS.DataWystawienia DESC, DS.NrDokumentu DESC"),
                  {okres, nrMag, typ});
}

// An unknown UID leaves doc as it was. The DeliveryDate setting is read along with the document,
// so that the delivery template can use it like any other field; the subquery allows one such
// setting at most.
bool EdiLoadDocument(DbConnection& c, const QString& uid, TF_DocToExport& doc) {
    const DbRows r = c.exec(QStringLiteral("SELECT *, (SELECT coalesce(VAR_ValueI, 0) FROM toolSysVars "
                                           "WHERE VAR_Group = 'EDI' AND VAR_Name = 'DeliveryDate') AS DeliveryDateFrom "
                                           "FROM tblDokSprzedazy WHERE UID = ?"),
                            {uid});
    if (r.isEmpty())
        return false;
    doc.CopyFields(r.first());
    return true;
}

// Counts exports: NULL is taken as 0, so the first call stores 1. BuildEdiDocument does not call
// it, which leaves the moment of counting to the caller.
void EdiMarkExported(DbConnection& c, const QString& uid) {
    c.exec(QStringLiteral("UPDATE tblDokSprzedazy SET ExpXML = coalesce(ExpXML, 0) + 1 WHERE UID = ?"), {uid});
}

// Expects a row of EdiDocumentList. Both slashes stay even when a part is empty, so number 12
// alone reads /12/, and a client whose ILN is NULL gets the marker at the end.
QString EdiListDescription(const DbRow& row) {
    QString d = row.str(QStringLiteral("Prefix")) + QLatin1Char('/') + row.str(QStringLiteral("NrDokumentu")) +
                QLatin1Char('/') + row.str(QStringLiteral("Suffix")) + QStringLiteral(", ") +
                DateText(row.value(QStringLiteral("DataWystawienia")).toDate());
    if (row.isNull(QStringLiteral("ILN")))
        d += QStringLiteral(" (brak GLN !)");
    return d;
}

} // namespace kalvero
