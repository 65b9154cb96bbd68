/*
 * Reads one stock document and writes it as text records with fields parted by '|'. DokumentTXT()
 * fetches the header and the lines, adds up the line values, and puts out a P record for the
 * direction, an N record for the header and an S record for each line before encoding the whole.
 * DokumentInfo() is a separate, shorter lookup of the number, date, warehouse and kind.
 */
#include "U_DokMagTxt.h"

#include "U_AnsiText.h"
#include "U_Currency.h"
#include "U_DateText.h"

namespace kalvero {

namespace {

// A number of the database with the given decimals and '.'; empty for null.
QString Fixed(const DbRow& r, const QString& column, int decimals) {
    const std::optional<Currency> v = r.money(column);
    return v ? v->toFixed(decimals) : QString();
}

// Null becomes an empty field, so the fields after it keep their places in the record.
QString Text(const DbRow& r, const QString& column) {
    return r.isNull(column) ? QString() : r.str(column);
}

} // namespace

std::optional<TDokInfo> DokumentInfo(DbConnection& c, const QString& docUid) {
    // A document code is matched together with its warehouse. The join is an inner one, so a
    // document whose code is not listed for its warehouse gives nullopt, just as an unknown UID
    // does.
    const DbRows r = c.exec(QStringLiteral("SELECT DT.Nr_dokum, DT.Data_wystawienia, DT.Nr_Mag, DT.KodDok, KD.Symbol, "
                                           "KD.Rodzaj FROM tblDokTrans DT JOIN tslKodyDok KD ON KD.Nr_Mag = DT.Nr_Mag "
                                           "AND KD.KodDok = DT.KodDok WHERE DT.UID = ?"),
                            {docUid});
    if (r.isEmpty())
        return std::nullopt;
    TDokInfo i;
    i.nrDokum = int(r.first().integer(QStringLiteral("Nr_dokum")));
    i.data = r.first().value(QStringLiteral("Data_wystawienia")).toDate();
    i.nrMag = int(r.first().integer(QStringLiteral("Nr_Mag")));
    i.kodDok = int(r.first().integer(QStringLiteral("KodDok")));
    i.symbol = r.first().str(QStringLiteral("Symbol"));
    i.rodzaj = int(r.first().integer(QStringLiteral("Rodzaj")));
    return i;
}

// The caller states the direction: rozchod only picks the word in the first record and changes no
// quantity or value. In the queries a header needs its client and a line its card in tblKartOp,
// while the sales document and the chosen delivery may be absent. Lines with the same Aktualizacja
// are ordered by UID, so repeated exports list them alike.
std::optional<QByteArray> DokumentTXT(DbConnection& c, const QString& docUid, bool rozchod) {
    // A document bound to a gross-priced sales document (a receipt) totals the net that document states: each
    // rate's VAT taken out of its gross sum, as its VAT table gives it (vDokumentMag_VAT).
    const DbRows naglowek =
        c.exec(QStringLiteral("SELECT DT.Nr_dokum, DT.Data_Wystawienia, DT.IDOdbiorcy, KL.Nazwa_Firmy, KL.Ulica, "
                              "KL.Kod_Pocztowy, KL.Miasto, KL.IDKraju, KL.NIP_BEZ, DT.Waluta, DT.Kurs, "
                              "CASE WHEN Fn_TypDokSprzBrutto(DS.Typ) THEN (SELECT coalesce(sum(V.SumaTowaruNetto), 0) "
                              "FROM vDokumentMag_VAT V WHERE V.UID_MainTab = DT.UID) END AS NettoZBrutto "
                              "FROM tblDokTrans DT JOIN tblKlienci KL ON KL.IDOdbiorcy = DT.IDOdbiorcy "
                              "LEFT JOIN tblDokSprzedazy DS ON DS.UID = DT.UID_DokSprzedazy WHERE DT.UID = ?"),
               {docUid});
    // The line as the document states it: the net price after the line's discount to the grosz, and the value that
    // price gives for the quantity, to the grosz (the one rule every printout and export values a line by).
    const DbRows linie = c.exec(
        QStringLiteral("SELECT DS.Indeks, KO.Nazwa, KO.JM, DS.IloscBrutto, Fn_CenaPoRabacie(DS.Cena, DS.UpustProcent) "
                       "AS Cena, Fn_Zest_WartoscLinii(DS.IloscBrutto, DS.Cena, DS.UpustProcent, 1) AS Wartosc, DS.VAT, "
                       "SB.CenaZakupu FROM tblDokTransSzcz DS JOIN tblKartOp KO ON KO.WK = DS.WK "
                       "AND KO.Indeks = DS.Indeks LEFT JOIN tblKartStanB SB ON SB.UID_MainTab = DS.WybranaDostawaUID "
                       "WHERE DS.UID_MainTab = ? ORDER BY DS.Aktualizacja, DS.UID"),
        {docUid});
    // A document without lines gives no text at all, not a header with a count of 0.
    if (naglowek.isEmpty() || linie.isEmpty())
        return std::nullopt;
    // Adds the values already rounded for each line, so the total agrees with the S records: 10.00
    // and 5.50 give 15.50. A null value counts as zero.
    Currency suma;
    for (const DbRow& l : linie)
        suma += l.money(QStringLiteral("Wartosc")).value_or(Currency());
    QStringList out;
    out << (rozchod ? QStringLiteral("P|ROZCHOD") : QStringLiteral("P|PRZYCHOD"));
    for (const DbRow& n : naglowek) {
        // The CASE in the query has no ELSE, so this is null unless the sales document is
        // gross-priced, and the sum of the lines is used then. A gross-priced one without VAT rows
        // gives 0, which is kept.
        const Currency razem = n.money(QStringLiteral("NettoZBrutto")).value_or(suma);
        const QDate data = n.value(QStringLiteral("Data_Wystawienia")).toDate();
        // Fields are known by position alone, so adding or moving one changes the format for
        // whoever reads it. The eleventh is the number of S records that follow.
        out << QStringList{QStringLiteral("N"),
                           QString::number(n.integer(QStringLiteral("Nr_dokum"))),
                           DateText(data),
                           QString::number(n.integer(QStringLiteral("IDOdbiorcy"))),
                           Text(n, QStringLiteral("Nazwa_Firmy")),
                           Text(n, QStringLiteral("Ulica")),
                           Text(n, QStringLiteral("Kod_Pocztowy")),
                           Text(n, QStringLiteral("Miasto")),
                           Text(n, QStringLiteral("IDKraju")),
                           Text(n, QStringLiteral("NIP_BEZ")),
                           QString::number(linie.size()),
                           razem.toFixed(2),
                           Text(n, QStringLiteral("Waluta")),
                           Fixed(n, QStringLiteral("Kurs"), 2)}
                   .join(QLatin1Char('|'));
    }
    // Quantities have three decimals, prices and values two. A line of 2 pieces at 1.50 gives
    // "2.000|1.50|3.00"; without a purchase price the record ends with the separator.
    for (const DbRow& l : linie)
        out << QStringList{QStringLiteral("S"),
                           Text(l, QStringLiteral("Indeks")),
                           Text(l, QStringLiteral("Nazwa")),
                           Text(l, QStringLiteral("JM")),
                           Fixed(l, QStringLiteral("IloscBrutto"), 3),
                           Fixed(l, QStringLiteral("Cena"), 2),
                           Fixed(l, QStringLiteral("Wartosc"), 2),
                           Text(l, QStringLiteral("VAT")),
                           Fixed(l, QStringLiteral("CenaZakupu"), 2)}
                   .join(QLatin1Char('|'));
    QByteArray bytes;
    // Each record, the last one too, ends with CR LF.
    for (const QString& line : out)
        bytes += EncodeAnsi(line) + "\r\n";
    return bytes;
}

} // namespace kalvero
