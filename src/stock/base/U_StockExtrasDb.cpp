/*
 * Looks up the side data of stock documents (drivers, vehicles, code lists, payment terms, facts
 * about a sales document or an item) and works out a few values without the database. The list
 * queries all pass through one helper that turns rows into pairs of key and display text, while
 * the single lookups return nullopt or an empty text when there is nothing to show. The functions
 * after the inner namespace work only on their arguments: they arrange list columns, pass on the
 * previous invoice number, count days and turn typed text into a client filter.
 */
#include "U_StockExtrasDb.h"

#include "U_Common.h"

namespace kalvero {

namespace StockExtrasDb {

namespace {
// Keeps the order of the rows, so the sorting is left to each query. The key stays a QVariant as
// read; only the display text is trimmed.
TListaKluczy Klucze(const DbRows& rows, const QString& key, const QString& text) {
    TListaKluczy out;
    for (const DbRow& r : rows)
        out << qMakePair(r.value(key), r.str(text).trimmed());
    return out;
}
} // namespace

TListaKluczy ListaKierowcow(DbConnection& c, int idOdbiorcy) {
    // In SQL, joining a text with NULL gives NULL, so without COALESCE a person with no first name
    // would lose the surname too. Wazne NULL counts as not valid, and UID settles the order of
    // people with the same name.
    return Klucze(c.exec(QStringLiteral("SELECT UID, trim(COALESCE(Imie, '') || ' ' || COALESCE(Nazwisko, '')) AS "
                                        "Osoba FROM tblUprawnioneOsoby WHERE IDOdbiorcy = ? AND COALESCE(Wazne, false) "
                                        "ORDER BY Nazwisko, Imie, UID"),
                         {idOdbiorcy}),
                  QStringLiteral("UID"), QStringLiteral("Osoba"));
}

TListaKluczy ListaPojazdow(DbConnection& c, int idOdbiorcy, bool naczepy) {
    // The flag naczepy is compared directly with TypPoj, so one call returns one kind of vehicle,
    // never both.
    return Klucze(c.exec(QStringLiteral("SELECT UID, NrRej FROM tblUprawnionePojazdy WHERE IDOdbiorcy = ? AND "
                                        "TypPoj = ? AND COALESCE(Wazne, false) ORDER BY NrRej, UID"),
                         {idOdbiorcy, naczepy}),
                  QStringLiteral("UID"), QStringLiteral("NrRej"));
}

TListaKluczy KodyWewnatrzwspolnotowe(DbConnection& c, const QString& tabela) {
    // The table name picks one of three fixed statements; it never reaches the statement's text.
    QString sql;
    // A table name cannot be bound as a value, so each table has its own statement. The comparison
    // is case-sensitive, and any other name gives an empty list without a query.
    if (tabela == QLatin1String("fksKodRodzajuTransportu"))
        sql = QStringLiteral("SELECT Kod, Kod || ' ' || COALESCE(Nazwa, '') AS Opis FROM fksKodRodzajuTransportu "
                             "ORDER BY Kod");
    else if (tabela == QLatin1String("fksKodTransakcjiWew"))
        sql = QStringLiteral("SELECT Kod, Kod || ' ' || COALESCE(Nazwa, '') AS Opis FROM fksKodTransakcjiWew "
                             "ORDER BY Kod");
    else if (tabela == QLatin1String("fksKodWarunkowDostaw"))
        sql = QStringLiteral("SELECT Kod, Kod || ' ' || COALESCE(Nazwa, '') AS Opis FROM fksKodWarunkowDostaw "
                             "ORDER BY Kod");
    else
        return {};
    // A code without a name comes back as the code and a space; Klucze trims that space off.
    return Klucze(c.exec(sql), QStringLiteral("Kod"), QStringLiteral("Opis"));
}

QString NazwaPracownika(DbConnection& c, const QString& uid) {
    if (uid.trimmed().isEmpty())
        return {};
    return c
        .scalar(QStringLiteral("SELECT trim(Nazwisko || ' ' || COALESCE(Imie, '')) FROM tblPracownicy WHERE UID = ?"),
                {uid.trimmed()})
        .toString();
}

std::optional<QString> OstatniNrFaRR(DbConnection& c, int nrMag, int kodDok) {
    const QVariant v = c.scalar(QStringLiteral("SELECT OstatniNrFaRR(?, ?)"), {nrMag, kodDok});
    // NULL and blank both mean that there is no earlier number; nullopt can go straight to
    // NastepnyNrFaRR, which has its own starting text.
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return std::nullopt;
    return v.toString().trimmed();
}

std::optional<int> DniZaplatyKlienta(DbConnection& c, int idOdbiorcy) {
    const QVariant v =
        c.scalar(QStringLiteral("SELECT IloscDniDoZaplaty FROM tblKlienci WHERE IDOdbiorcy = ?"), {idOdbiorcy});
    // A missing term is kept apart from a term of 0 days.
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

std::optional<DbRow> InfoDokumentuSprzedazy(DbConnection& c, const QString& uidDokSprzedazy) {
    if (uidDokSprzedazy.trimmed().isEmpty())
        return std::nullopt;
    // TerminDni is a difference of two dates and so a whole number of days: issued 1 March and due
    // 15 March gives 14. Without the casts, a time of day could enter the difference.
    // DrukarkaFiskalna is true as soon as one line of a stock document tied to this sales document
    // has the flag.
    const DbRows r =
        c.exec(QStringLiteral("SELECT S.Typ, COALESCE(S.Prefix, '') || S.NrDokumentu || COALESCE(S.Suffix, '') AS "
                              "NrDokumentuText, S.DataWystawienia, S.DataSprzedazy, S.SposobZaplaty, "
                              "EXISTS (SELECT 1 FROM tblDokTrans T JOIN tblDokTransSzcz L ON L.UID_MainTab = T.UID "
                              "WHERE T.UID_DokSprzedazy = S.UID AND L.DrukarkaFiskalna) AS DrukarkaFiskalna, "
                              "(S.TerminZaplaty::date - S.DataWystawienia::date) AS TerminDni "
                              "FROM tblDokSprzedazy S WHERE S.UID = ?"),
               {uidDokSprzedazy.trimmed()});
    if (r.isEmpty())
        return std::nullopt;
    return r.first();
}

std::optional<DbRow> InfoIndeksu(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& dostawa) {
    // Stan adds BO and PR over all the item's rows in the warehouse, and COALESCE turns the NULL
    // sum of no rows into 0. The delivery only picks the batch number and does not narrow Stan.
    // Both subqueries stand before the WHERE clause, so nrMag and dostawa are bound before wk and
    // indeks.
    const DbRows r = c.exec(
        QStringLiteral("SELECT K.Opis, K.AsortymentNazwa AS Asortyment, K.Nr_Katalog AS NrKat, K.IDKrajuPochTowaru, "
                       "K.JM, (SELECT COALESCE(sum(B.BO + B.PR), 0) FROM tblKartStanB B WHERE B.Nr_Mag = ? AND "
                       "B.WK = K.WK AND B.Indeks = K.Indeks) AS Stan, "
                       "(SELECT B.NrPartii FROM tblKartStanB B WHERE B.UID_MainTab = ? LIMIT 1) AS NrPartii "
                       "FROM tblKartOp K WHERE K.WK = ? AND K.Indeks = ?"),
        {nrMag, dostawa, wk, indeks});
    if (r.isEmpty())
        return std::nullopt;
    return r.first();
}

} // namespace StockExtrasDb

QStringList KolumnyListyDokumentow(const QStringList& polaNaglowka, bool ukryjNazwe, bool przychod) {
    // "*" marks where the header's own fields go. It has to stay last, so that the fixed columns
    // are already in the list when duplicates are looked for.
    static const char* const baza[] = {"Nazwa",  "Nr_dokum", "Data_wystawienia", "IDOdbiorcy",
                                       "Waluta", "ZamNr",    "NrZlecenia",       "*"};
    QStringList out;
    for (const char* b : baza) {
        const QString n = QString::fromLatin1(b);
        if (n == QLatin1String("*")) {
            for (const QString& p : polaNaglowka) {
                const QString t = p.trimmed();
                // Letter case is ignored, so a header field "nr_dokum" does not repeat the fixed
                // "Nr_dokum".
                if (!t.isEmpty() && !out.contains(t, Qt::CaseInsensitive))
                    out << t;
            }
        } else if (!(ukryjNazwe && n.toUpper() == QLatin1String("NAZWA"))) {
            out << n;
        }
    }
    // With przychod set, the column holding the source document's UID gives way to four columns
    // that describe that document; if it is not in the list, nothing is added.
    if (przychod) {
        int i = -1;
        for (int k = 0; k < out.size() && i < 0; ++k)
            if (out[k].compare(QLatin1String("Z_UID_DokTrans"), Qt::CaseInsensitive) == 0)
                i = k;
        if (i >= 0) {
            out.removeAt(i);
            // The position moves on only after an insertion, so the new columns stand in this
            // order from where the UID was. One already in the list keeps its own place.
            int at = i;
            for (const char* z : {"Z_Nr_Mag", "Z_KodDok", "Z_Nr_dokum", "Z_DataWystawienia"})
                if (!out.contains(QString::fromLatin1(z), Qt::CaseInsensitive))
                    out.insert(at++, QString::fromLatin1(z));
        }
    }
    return out;
}

QString NastepnyNrFaRR(const QString& maska, const std::optional<QString>& poprzedni) {
    // Without a previous number a fixed text takes its place, so NextNumberFromMask is called the
    // same way in both cases.
    return NextNumberFromMask(maska, poprzedni.value_or(QStringLiteral("000001/----")));
}

int DniDoTerminu(const QDate& dataFaktury, const QDate& terminZaplaty) {
    // An invalid date gives 0, the same as payment due on the invoice date. Otherwise the result
    // has a sign: a due date two days before the invoice gives -2.
    if (!dataFaktury.isValid() || !terminZaplaty.isValid())
        return 0;
    return int(dataFaktury.daysTo(terminZaplaty));
}

QString FiltrOdbiorcyZTekstu(const QString& tekst) {
    const QString t = tekst.trimmed();
    // An empty field returns the word null as text, which callers must tell apart from an id.
    if (t.isEmpty())
        return QStringLiteral("null");
    bool ok = false;
    const int id = t.toInt(&ok);
    // The number is written anew from the parsed value, so the typed text never reaches the
    // result: " 007 " gives "7". Letters, or a number too large for int such as 3000000000, give
    // "-1".
    return ok ? QString::number(id) : QStringLiteral("-1");
}

} // namespace kalvero
