/*
 * Reads and records the fiscal state of a sales document, found by its uid, through queries and
 * stored procedures on the caller's connection. Nothing is cached here: each call asks the
 * database again, so an answer can be out of date as soon as another session writes. ZajmijParagon
 * and ZwolnijParagon bracket the printing and must use the same connection, since the claim
 * belongs to its session.
 */
#include "U_FiscalDb.h"

namespace kalvero {

// One marked line is enough for true. Over no rows bool_or gives NULL, which coalesce turns into
// false, so a document without stock lines counts as not printed.
bool CzyWydrukowany(DbConnection& c, const QString& uid) {
    const QVariant v = c.scalar(QStringLiteral("SELECT coalesce(bool_or(s.DrukarkaFiskalna), false) "
                                               "FROM tblDokTransSzcz s JOIN tblDokTrans d ON d.UID = s.UID_MainTab "
                                               "WHERE d.UID_DokSprzedazy = ?::citext"),
                                {uid});
    return v.toBool();
}

QList<FiscalReceiptLine> DaneParagonu(DbConnection& c, const QString& uid) {
    QList<FiscalReceiptLine> lines;
    for (const DbRow& r : c.callProc(QStringLiteral("rp_DokSprzedazy_WydrPar"), {uid})) {
        FiscalReceiptLine l;
        l.NrDok = r.str(QStringLiteral("NrDok"));
        l.Nazwa = r.str(QStringLiteral("Nazwa"));
        l.IloscBrutto = r.str(QStringLiteral("IloscBrutto"));
        l.Vat = r.str(QStringLiteral("Vat"));
        // A missing amount becomes a default Currency, so the line stays in the list and is not
        // dropped.
        l.CenaBrutto = r.money(QStringLiteral("CenaBrutto")).value_or(Currency());
        l.WartoscBrutto = r.money(QStringLiteral("WartoscBrutto")).value_or(Currency());
        lines.append(l);
    }
    return lines;
}

std::optional<FiscalDocumentHeader> NaglowekDokumentu(DbConnection& c, const QString& uid) {
    const DbRows rows = c.exec(
        QStringLiteral("SELECT NrMag, Typ, NrDokumentu, DataWystawienia FROM tblDokSprzedazy WHERE UID = ?::citext"),
        {uid});
    if (rows.isEmpty())
        return std::nullopt;
    const DbRow& r = rows.first();
    return FiscalDocumentHeader{int(r.integer(QStringLiteral("NrMag"))), r.str(QStringLiteral("Typ")),
                                int(r.integer(QStringLiteral("NrDokumentu")))};
}

void ZapiszDrukowanie(DbConnection& c, const QString& uid) {
    c.callProc(QStringLiteral("sp_DokSprz_DrukarkaFiskalna"), {uid, 1});
}

StanParagonu StanFiskalny(DbConnection& c, const QString& uid) {
    // The printed mark is checked first and wins, even if a row for the document is still in
    // tblParagonWyslany.
    if (CzyWydrukowany(c, uid))
        return StanParagonu::Wydrukowany;
    const bool czeka =
        c.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM tblParagonWyslany WHERE UID_DokSprzedazy = ?::citext)"),
                 {uid})
            .toBool();
    return czeka ? StanParagonu::Oczekuje : StanParagonu::Niewydrukowany;
}

void ZapiszWyslanie(DbConnection& c, const QString& uid, Currency suma) {
    // The amount travels as text and is cast to numeric in the query, so it never passes through
    // binary floating point.
    c.exec(QStringLiteral("SELECT sp_DokSprz_ParagonWyslany(?, ?::numeric)"), {uid, suma.toString()});
}

void PotwierdzParagon(DbConnection& c, const QString& uid, bool wydrukowany) {
    c.exec(QStringLiteral("SELECT sp_DokSprz_ParagonPotwierdz(?, ?::boolean)"), {uid, wydrukowany});
}

// The claim is the session's, through the engine (sp_ZajmijParagon), which claims only a receipt of the login's
// warehouse for a login that may record its fiscal printing.
bool ZajmijParagon(DbConnection& c, const QString& uid) {
    return c.scalar(QStringLiteral("SELECT sp_ZajmijParagon(?, true)"), {uid}).toBool();
}

// Calls the same procedure as the claim, with false to release; its result is not looked at.
void ZwolnijParagon(DbConnection& c, const QString& uid) {
    c.exec(QStringLiteral("SELECT sp_ZajmijParagon(?, false)"), {uid});
}

} // namespace kalvero
