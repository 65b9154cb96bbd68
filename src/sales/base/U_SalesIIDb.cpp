/*
 * Turns typed C++ arguments into PostgreSQL statements for copying and issuing documents, browsing
 * sales, analysing a client and keeping the purchase register. Most functions run one statement on
 * the caller's connection and hand back its rows. Functions that create a document open and commit
 * a transaction of their own, so a batch keeps what it has finished when a later document is
 * refused. Others only build a statement with its bound values and leave running it to the caller.
 * Optional filters reach the database as typed NULLs, and parameters of database functions are
 * cast explicitly, so the SQL text does not depend on how the driver types a value.
 */
#include "U_SalesIIDb.h"

#include "U_DecimalText.h"
#include "U_MyDB.h"
#include "U_SessionDb.h"

#include <functional>

namespace kalvero {

namespace {
// An absent value becomes a null variant that still carries the int type. Passing 0 instead would
// turn "no filter" into a real value.
QVariant optInt(std::optional<int> v) {
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<int>());
}
// An invalid QDate, which is what a default-constructed one is, becomes a typed NULL in the same
// way.
QVariant optDate(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}
// One document of a batch tool in a transaction of its own, committed here: the stock it moves is booked at the
// commit, so a refusal of the booking (no stock) surfaces as this call's error and leaves nothing of the document.
std::optional<TNowyDokument> wlasnaTransakcja(DbConnection& c, const std::function<DbRows()>& call,
                                              const QString& nrColumn);
// Reads only the first row. Both an empty result and a row with a NULL UID mean that no document
// was made. The number's column name is a parameter because the database functions name it
// differently: `NrFa` for invoices, `NrDok` for stock documents.
std::optional<TNowyDokument> nowy(const DbRows& rows, const QString& nrColumn) {
    if (rows.isEmpty() || rows.first().isNull(QStringLiteral("UID")))
        return std::nullopt;
    // Positional initialisation: the order must stay that of the fields in TNowyDokument, number
    // first and UID second. Both are QString, so a swap would still compile.
    return TNowyDokument{rows.first().str(nrColumn), rows.first().str(QStringLiteral("UID"))};
}
// Takes the query as a callback so that it runs after the transaction has been opened; a ready
// result passed as an argument would have been fetched before it.
std::optional<TNowyDokument> wlasnaTransakcja(DbConnection& c, const std::function<DbRows()>& call,
                                              const QString& nrColumn) {
    DbTransaction t(c);
    const std::optional<TNowyDokument> made = nowy(call(), nrColumn);
    // The commit runs even when no document was made. The number and UID are returned only after
    // it, so a caller does not report a document whose booking was refused.
    t.commit();
    return made;
}
} // namespace

DbRows ListaOkresowSpraw(DbConnection& c) {
    return c.exec(QStringLiteral("SELECT Symbol, DataOd, DataDo FROM tblOkresySpraw ORDER BY DataOd DESC"));
}

DbRows ListaMagazynow(DbConnection& c) {
    return MagazynyRows(c);
}

// The caption joins code and name, so code 12 named "Sale" shows as "12 - Sale". In SQL `||` with
// a NULL operand gives NULL, so a code without a name has a NULL caption while `KodDok` is still
// filled.
DbRows KodyDokRozchodu(DbConnection& c, int nrMag) {
    return c.exec(QStringLiteral("SELECT k.KodDok, (k.KodDok::text || ' - ' || k.Nazwa) AS NazwaKodu FROM tslKodyDok k "
                                 "WHERE k.Nr_Mag = ? AND Fn_KierunekDok(k.Rodzaj) = 'R' AND k.FnDok = 2 "
                                 "ORDER BY k.KodDok"),
                  {nrMag});
}

DbRows KodyDokMagazynu(DbConnection& c, int nrMag) {
    return c.exec(QStringLiteral("SELECT KodDok, Nazwa FROM tslKodyDok WHERE Nr_Mag = ? ORDER BY KodDok"), {nrMag});
}

DbRows ListaTras(DbConnection& c) {
    return c.exec(QStringLiteral("SELECT Nr, Nazwa FROM tslTrasy ORDER BY Nazwa"));
}

// The flag travels as 1 or 0 because the function's parameter is cast to integer. A missing
// `trasa` is sent as NULL, not as route 0.
DbRows ListaOdbDoFaktCykl(DbConnection& c, const QDate& dataSprzedazy, const QString& typ, bool indeksyWydane,
                          std::optional<int> trasa) {
    return c.exec(QStringLiteral("SELECT * FROM ob_ListaOdbDoFaktCykl(CAST(? AS date), CAST(? AS text), "
                                 "CAST(? AS integer), CAST(? AS integer))"),
                  {dataSprzedazy, typ, indeksyWydane ? 1 : 0, optInt(trasa)});
}

// The values are matched to the placeholders by position. The issue date comes directly before the
// sale date, and nothing in the types would reveal a swap.
std::optional<TNowyDokument> TworzFaktureCykliczna(DbConnection& c, const TFakturaCykliczna& f) {
    return wlasnaTransakcja(
        c,
        [&] {
            return c.exec(
                QStringLiteral("SELECT * FROM ob_TworzFaktureCykliczna(CAST(? AS integer), CAST(? AS integer), "
                               "CAST(? AS text), CAST(? AS integer), CAST(? AS date), CAST(? AS date), "
                               "CAST(? AS text), CAST(? AS integer), CAST(? AS text))"),
                {f.nrMag, f.idOdbiorcy, f.typDok, f.kodDok, f.dataWystawienia, f.dataSprzedazy, f.sposobZaplaty,
                 f.terminDni, f.typPozycji});
        },
        QStringLiteral("NrFa"));
}

// The index behaves like two flags added together: 1 and 2 give one letter each, and 3 gives both.
// Any other value, 0 included, yields an empty text without an error.
QString TypPozycjiCyklicznej(int typInd) {
    switch (typInd) {
    case 1:
        return QStringLiteral("C");
    case 2:
        return QStringLiteral("W");
    case 3:
        return QStringLiteral("CW");
    default:
        return {};
    }
}

// The last day is included whole: the upper bound is "before the day after `doDnia`". With 31
// January as the end, an invoice stamped 31 January 15:30 is below 1 February 00:00 and is listed;
// a plain `<=` would drop it. The number range includes both ends, so 5 to 5 selects number 5 and
// a reversed range selects nothing.
DbRows ListaFakturDoKopii(DbConnection& c, const QString& typ, int nrMag, int nrOd, int nrDo, const QDate& od,
                          const QDate& doDnia) {
    return c.exec(QStringLiteral("SELECT UID, Fn_NrDokSprz(UID) AS NrDok, IDOdbiorcy FROM tblDokSprzedazy "
                                 "WHERE Typ = ? AND NrMag = ? AND NrDokumentu BETWEEN ? AND ? "
                                 "AND DataWystawienia >= CAST(? AS date) AND DataWystawienia < CAST(? AS date) + 1 "
                                 "ORDER BY NrDokumentu"),
                  {typ, nrMag, nrOd, nrDo, od, doDnia});
}

// Each call commits separately, so in a run over many invoices a refused copy does not undo those
// made before it.
std::optional<TNowyDokument> KopiujFakture(DbConnection& c, const QString& uid, const QDate& dataWystawienia,
                                           const QDate& dataSprzedazy, int nrMag, int centrumSprzedazy) {
    return wlasnaTransakcja(
        c,
        [&] {
            return c.exec(
                QStringLiteral("SELECT * FROM sp_AutoCopyFa(CAST(? AS text), CAST(? AS date), CAST(? AS date), "
                               "CAST(? AS integer), CAST(? AS integer))"),
                {uid, dataWystawienia, dataSprzedazy, nrMag, centrumSprzedazy});
        },
        QStringLiteral("NrFa"));
}

// The suffix needs coalesce because joining a NULL would make the whole number NULL; document 12
// without a suffix reads "12/". The end date covers its whole day, as in ListaFakturDoKopii.
DbRows ListaDokDoKopii(DbConnection& c, int kodDok, int nrMag, int nrOd, int nrDo, const QDate& od,
                       const QDate& doDnia) {
    return c.exec(QStringLiteral("SELECT UID, (Nr_dokum::text || '/' || coalesce(Suffix, '')) AS NrDok, IDOdbiorcy "
                                 "FROM tblDokTrans WHERE KodDok = ? AND Nr_Mag = ? AND Nr_dokum BETWEEN ? AND ? "
                                 "AND Data_wystawienia >= CAST(? AS date) AND Data_wystawienia < CAST(? AS date) + 1 "
                                 "ORDER BY Nr_dokum"),
                  {kodDok, nrMag, nrOd, nrDo, od, doDnia});
}

std::optional<TNowyDokument> KopiujDokument(DbConnection& c, const QString& uid, const QDate& data, int nrMag) {
    return wlasnaTransakcja(
        c,
        [&] {
            return c.exec(
                QStringLiteral("SELECT * FROM sp_AutoCopyDokWz(CAST(? AS text), CAST(? AS date), CAST(? AS integer))"),
                {uid, data, nrMag});
        },
        QStringLiteral("NrDok"));
}

// Both dates pass through optDate, so each end of the period can be left open on its own.
DbRows ListaFakturWirt(DbConnection& c, int nrMag, const QDate& od, const QDate& doDnia) {
    return c.exec(
        QStringLiteral("SELECT * FROM ob_ListaFakturWirt(CAST(? AS integer), CAST(? AS date), CAST(? AS date))"),
        {nrMag, optDate(od), optDate(doDnia)});
}

// Only a returned row with a true `BrakStanu` counts as a shortage; an empty result reads as none.
// TworzWzZWirt does not call this check, so a tool that wants to warn the user first has to run it
// before issuing.
bool BrakStanuWzWirt(DbConnection& c, const QString& uid, int nrMag, int wirtDlaMag) {
    const DbRows rows =
        c.exec(QStringLiteral(
                   "SELECT BrakStanu FROM ob_SprawdzWzWirt(CAST(? AS text), CAST(? AS integer), CAST(? AS integer))"),
               {uid, nrMag, wirtDlaMag});
    return !rows.isEmpty() && rows.first().boolean(QStringLiteral("BrakStanu"));
}

DbRows BrakiWzWirt(DbConnection& c, const QString& uid, int nrMag, int wirtDlaMag) {
    return c.exec(QStringLiteral("SELECT * FROM ob_SprawdzBrakiWzWirt(CAST(? AS text), CAST(? AS integer), "
                                 "CAST(? AS integer))"),
                  {uid, nrMag, wirtDlaMag});
}

// Does not use wlasnaTransakcja because it returns a count, not a document, and may run a second
// statement inside the same transaction.
int TworzWzZWirt(DbConnection& c, const QString& uid, int nrMag, int wirtDlaMag, bool zatwierdz) {
    // One transaction per invoice: its real documents, their booking and its approval are kept or dropped whole.
    DbTransaction t(c);
    const DbRows rows = c.exec(
        QStringLiteral("SELECT IloscWz FROM ob_TworzWzZWirt(CAST(? AS text), CAST(? AS integer), CAST(? AS integer))"),
        {uid, nrMag, wirtDlaMag});
    const int n = rows.isEmpty() ? 0 : int(rows.first().integer(QStringLiteral("IloscWz")));
    // Approval depends on the count: with `zatwierdz` set and 0 documents made, the invoice's
    // status stays as it was and the call returns 0. It has to stay ahead of the commit to share
    // the documents' fate.
    if (zatwierdz && n > 0)
        c.exec(QStringLiteral("SELECT sp_ZmienStatusDokSprz(CAST(? AS text), 'Z', true)"), {uid});
    t.commit();
    return n;
}

// For `co`, 0 is a filter of its own (unpaid), so "all" has to travel as NULL; replacing a missing
// value with 0 would hide the paid invoices.
DbRows PrzegladSprzedazy(DbConnection& c, int nrMag, const QString& litera, std::optional<int> klient,
                         const QString& okres, std::optional<int> co) {
    return c.exec(QStringLiteral("SELECT * FROM sp_PrzegladanieFakturSprzedazy(CAST(? AS integer), CAST(? AS text), "
                                 "CAST(? AS integer), CAST(? AS text), CAST(? AS integer))"),
                  {nrMag, litera, optInt(klient), okres, optInt(co)});
}

// The result is nullopt only when the function returns no row. A NULL amount in a returned row is
// shown as zero.
std::optional<TPodsumowanieFaktury> PodsumowanieFaktury(DbConnection& c, const QString& uid) {
    const DbRows rows =
        c.exec(QStringLiteral("SELECT * FROM sp_PrzegladanieFakturSprzedazyPodsumowanie(CAST(? AS text))"), {uid});
    if (rows.isEmpty())
        return std::nullopt;
    const DbRow& r = rows.first();
    auto m = [&](const char* col) { return r.money(QString::fromLatin1(col)).value_or(Currency()); };
    return TPodsumowanieFaktury{m("Brutto"), m("Zaplacono"), m("Pozostalo"), m("NieZaksFK"),
                                r.boolean(QStringLiteral("Zatwierdzone"))};
}

// Finds corrections by two routes: stock documents that carry the sales document's UID themselves,
// and those linked to it through the corrections table. Both conditions are on one table joined
// with OR, so a document matching both is listed once, while two documents that share a number
// both appear. The UID is bound twice because each placeholder takes its own value. The citext
// casts make the comparison ignore letter case.
QStringList KorektyDokumentu(DbConnection& c, const QString& uid) {
    QStringList out;
    for (const DbRow& r : c.exec(
             QStringLiteral("SELECT h.Nr_dokum FROM tblDokTrans h WHERE h.DokSprz_UID = CAST(? AS citext) "
                            "OR h.UID IN (SELECT k.UID_DokTrans FROM tblDokSprzedazy_Korekty k "
                            "WHERE k.UID_DokSprzedazy_K = CAST(? AS citext)) ORDER BY h.Data_wystawienia, h.Nr_dokum"),
             {uid, uid}))
        out << r.str(QStringLiteral("Nr_dokum"));
    return out;
}

DbRows WplatyFaktury(DbConnection& c, int nrMag, const QString& uid) {
    return c.exec(QStringLiteral("SELECT * FROM wi_WplatySzcz_Fakt(CAST(? AS integer), CAST(? AS text))"),
                  {nrMag, uid});
}

DbRows ListaDuplikatow(DbConnection& c, int nrMag, const QString& okres, std::optional<int> klient) {
    return c.exec(
        QStringLiteral("SELECT * FROM ob_ListaDuplikatow(CAST(? AS integer), CAST(? AS text), CAST(? AS integer))"),
        {nrMag, okres, optInt(klient)});
}

DbRows ListaNot(DbConnection& c, int nrMag, const QString& okres, std::optional<int> klient,
                std::optional<int> nrFaktury) {
    return c.exec(QStringLiteral("SELECT * FROM ob_ListaNot(CAST(? AS integer), CAST(? AS text), CAST(? AS integer), "
                                 "CAST(? AS integer))"),
                  {nrMag, okres, optInt(klient), optInt(nrFaktury)});
}

// Nothing is deleted here; the caller receives the statement and its value and runs them.
TZmianaStatusu UsunieDuplikatu(const QString& uid) {
    // Logins hold no privilege to delete duplicates: the engine deletes one for a login with the browser's right.
    return {QStringLiteral("SELECT sp_UsunDuplikat(CAST(? AS text))"), {uid}};
}

// Unlike the duplicate's removal this is a plain DELETE, so it runs with the table rights of the
// connected login. An ID that does not exist removes no row and raises no error.
TZmianaStatusu UsuniecieNoty(int id) {
    return {QStringLiteral("DELETE FROM tblNoty WHERE ID = ?"), {id}};
}

// The texts are trimmed because DaneFirmy decides by isEmpty() which parts to print; a field
// holding only spaces would otherwise leave stray punctuation in the address.
std::optional<TKlientInfo> KlientInfo(DbConnection& c, int idOdbiorcy) {
    const DbRows rows = c.exec(QStringLiteral("SELECT Nazwa_Firmy, NIP, Ulica, Kod_Pocztowy, Miasto, DomyslnaWaluta "
                                              "FROM tblKlienci WHERE IDOdbiorcy = ?"),
                               {idOdbiorcy});
    if (rows.isEmpty())
        return std::nullopt;
    const DbRow& r = rows.first();
    return TKlientInfo{
        r.str(QStringLiteral("Nazwa_Firmy")).trimmed(), r.str(QStringLiteral("NIP")).trimmed(),
        r.str(QStringLiteral("Ulica")).trimmed(),       r.str(QStringLiteral("Kod_Pocztowy")).trimmed(),
        r.str(QStringLiteral("Miasto")).trimmed(),      r.str(QStringLiteral("DomyslnaWaluta")).trimmed()};
}

DbRows NaleznosciOdbiorcy(DbConnection& c, int idOdbiorcy) {
    return c.exec(QStringLiteral("SELECT * FROM an_NaleznosciOdbiorcy(CAST(? AS integer))"), {idOdbiorcy});
}

DbRows ZamowieniaOdbiorcy(DbConnection& c, int nrMag, int idOdbiorcy) {
    return c.exec(QStringLiteral("SELECT * FROM an_ZamowieniaOdbiorcy(CAST(? AS integer), CAST(? AS integer))"),
                  {nrMag, idOdbiorcy});
}

DbRows ZleceniaOdbiorcy(DbConnection& c, int nrMag, int idOdbiorcy) {
    return c.exec(QStringLiteral("SELECT * FROM an_ZleceniaOdbiorcy(CAST(? AS integer), CAST(? AS integer))"),
                  {nrMag, idOdbiorcy});
}

// Street "Polna 3", code "00-001", town "Łódź" and NIP "123" give "NIP: 123. Adres: Polna 3.
// 00-001 Łódź". With every field empty the label "Adres: " still remains.
QString DaneFirmy(const TKlientInfo& k) {
    QString adres;
    if (!k.ulica.isEmpty())
        adres += k.ulica + QStringLiteral(". ");
    if (!k.kodPocztowy.isEmpty())
        adres += k.kodPocztowy + QLatin1Char(' ');
    if (!k.miasto.isEmpty())
        adres += k.miasto;
    const QString nip = k.nip.isEmpty() ? QString() : QStringLiteral("NIP: %1. ").arg(k.nip);
    // The two-argument form of arg() fills both places in one pass, so a "%1" or "%2" inside the
    // client's data is not replaced again, as it could be with chained calls.
    return QStringLiteral("%1Adres: %2").arg(nip, adres);
}

// The UID settles the order of lines with the same `Aktualizacja`, so they do not change places
// between refreshes.
TBoundSql PozycjeRejZakupu(const QString& uid) {
    return {
        QStringLiteral("SELECT * FROM tblRejZakupuSzcz WHERE MainUID = CAST(? AS citext) ORDER BY Aktualizacja, UID"),
        {uid}};
}

TBoundSql WplatyRejZakupu(const QString& uid) {
    return {QStringLiteral("SELECT * FROM tblRejZakupuWplaty WHERE MainUID = CAST(? AS citext) "
                           "ORDER BY DataWplaty, Aktualizacja"),
            {uid}};
}

// The payments subquery is repeated in the columns and in the filter because a WHERE clause cannot
// refer to a column alias. Its coalesce matters: without payments the sum is NULL, the comparison
// would be NULL too, and the invoice would vanish from both payment filters.
TBoundSql ListaRejZakupu(int nrMag, int idOdbiorcy, int filtrZaplaty) {
    static const QString wplaty =
        QStringLiteral("coalesce((SELECT sum(W.Kwota) FROM tblRejZakupuWplaty W WHERE W.MainUID = R.UID), 0)");
    // `Zwloka` is the number of days past due, as text, and only while something remains to be
    // paid. An invoice of 1 March with a 14-day term is due on 15 March: on 20 March it shows "5",
    // on 15 March an empty text. arg() replaces both occurrences of %1, and only fixed SQL is
    // inserted that way.
    QString sql =
        QStringLiteral(
            "SELECT R.*, CASE WHEN R.Kwota - R.Zaplacono - %1 > 0 AND current_date - (R.DataWystawienia::date "
            "+ R.TerminDni) > 0 THEN (current_date - (R.DataWystawienia::date + R.TerminDni))::text ELSE '' "
            "END::varchar(10) AS Zwloka, %1 AS Wplaty, Fn_NazwaFirmy(R.IDOdbiorcy) AS NazwaFirmy, "
            "Fn_DokTransNr(R.DokTransUID) AS DokTransNr, Fn_WalutaDokumentu(R.DokTransUID) AS Waluta, "
            "Fn_WalutaDomyslna(Fn_WalutaDokumentu(R.DokTransUID)) AS WalutaDef FROM tblRejZakupu R "
            "WHERE R.NrMag = ?")
            .arg(wplaty);
    // The values must follow the order of the placeholders: warehouse first, then the optional
    // client. The payments subquery contains no placeholder, so repeating it adds nothing to this
    // list.
    QVariantList params{nrMag};
    if (idOdbiorcy != 0) {
        sql += QStringLiteral(" AND R.IDOdbiorcy = ?");
        params << idOdbiorcy;
    }
    // The two filters split on the amount left. 100 due, with 30 in `Zaplacono` and 70 in
    // payments, leaves 0 and counts as paid, as does an overpaid invoice.
    if (filtrZaplaty == 1)
        sql += QStringLiteral(" AND R.Kwota - R.Zaplacono - %1 > 0").arg(wplaty);
    else if (filtrZaplaty == 2)
        sql += QStringLiteral(" AND R.Kwota - R.Zaplacono - %1 <= 0").arg(wplaty);
    sql += QStringLiteral(" ORDER BY R.DataWystawienia DESC, R.NrFaktury");
    return {sql, params};
}

// Net 10.50 at 23 has raw values 105000 and 230000. Their product 24150000000 divided by 1e8 is
// 241.5, which rounds to 242 grosze, or 2.42. Dividing by 100 for the percentage and multiplying
// by 100 for grosze cancel out, which is why one divisor is enough.
Currency PodatekVAT(Currency netto, const QString& vat) {
    const Currency rate = StrToFloatSafe(vat.trimmed());
    // net × rate in 1e-8 units is exact in 128 bits; the VAT in grosze is that over 1e8, half away from zero.
    const __int128 p = static_cast<__int128>(netto.raw()) * rate.raw();
    const __int128 d = 100000000;
    // Integer division cuts towards zero, so a negative product is negated, rounded and negated
    // back. A net of -10.50 thus gives -2.42, the mirror of the positive case; adding the half
    // directly would give -2.41.
    const __int128 q = p >= 0 ? (p + d / 2) / d : -((-p + d / 2) / d);
    // Raw units are ten-thousandths, so grosze are multiplied by 100: 242 becomes 24200.
    return Currency::fromRaw(static_cast<int64_t>(q) * 100);
}

// A line without VAT still counts with its net; without the coalesce its sum would be NULL and the
// line would drop out of the total.
std::optional<Currency> SumaSzczegolowRejZakupu(DbConnection& c, const QString& uid) {
    const DbRows rows = c.exec(QStringLiteral("SELECT sum(Netto + coalesce(PodatekVAT, 0)) AS Suma FROM "
                                              "tblRejZakupuSzcz WHERE MainUID = CAST(? AS citext)"),
                               {uid});
    // An aggregate without GROUP BY returns one row even when no line matches, so an invoice
    // without lines shows up as a NULL `Suma`, not as an empty result.
    return rows.isEmpty() ? std::nullopt : rows.first().money(QStringLiteral("Suma"));
}

// "No payments" comes back as nullopt, distinct from payments that add up to zero.
std::optional<Currency> SumaWplatRejZakupu(DbConnection& c, const QString& uid) {
    const DbRows rows = c.exec(
        QStringLiteral("SELECT sum(Kwota) AS Suma FROM tblRejZakupuWplaty WHERE MainUID = CAST(? AS citext)"), {uid});
    return rows.isEmpty() ? std::nullopt : rows.first().money(QStringLiteral("Suma"));
}

// Both amounts are rounded before they are compared, so a difference below a grosz that rounds
// away is not reported. The sign tells the direction: lines of 123 against 120 due report a
// difference of 3, the reverse reports -3.
QString NiezgodnoscRejZakupu(Currency sumaSzczegolow, Currency kwota) {
    const Currency s = RoundCurr(sumaSzczegolow);
    const Currency k = RoundCurr(kwota);
    if (s == k)
        return {};
    return QStringLiteral("Kwota szczegółów niezgodna z kwotą do zapłąty o: %1").arg(FormatDecimal(s - k, 2));
}

DbRows GrupyPodatkowe(DbConnection& c, const QString& waluta) {
    return c.exec(QStringLiteral("SELECT * FROM sp_PobierzGrupyPodatkowe(CAST(? AS text))"), {waluta});
}

bool KlientIstnieje(DbConnection& c, int idOdbiorcy) {
    return !c.exec(QStringLiteral("SELECT 1 FROM tblKlienci WHERE IDOdbiorcy = ?"), {idOdbiorcy}).isEmpty();
}

// nullopt has two meanings, and `ok` separates them: "" gives nullopt with true (no filter), "12a"
// gives nullopt with false. A number too large for int, such as 3000000000, is refused as well.
// `ok` may be null when the caller does not need the distinction.
std::optional<int> LiczbaZFiltra(const QString& text, bool* ok) {
    const QString t = text.trimmed();
    if (ok)
        *ok = true;
    if (t.isEmpty())
        return std::nullopt;
    bool good = false;
    const int v = t.toInt(&good);
    if (!good) {
        if (ok)
            *ok = false;
        return std::nullopt;
    }
    return v;
}

// The `WHERE false` statements give each dataset its columns without reading a row. The columns
// added to `q_RejZakupu` repeat the names and order of those computed in ListaRejZakupu, so a
// column added to one has to be added to the other. The remaining two have the columns of
// PozycjeRejZakupu and WplatyRejZakupu.
QList<DataSetDef> ZbioryRejestruZakupu() {
    const uint32_t main = 1u << DataSetTag::MainData;
    return {DataSetDef(QStringLiteral("q_RejZakupu"), QString(),
                       QStringLiteral("SELECT R.*, ''::varchar(10) AS Zwloka, 0::numeric AS Wplaty, ''::varchar AS "
                                      "NazwaFirmy, ''::varchar AS DokTransNr, ''::varchar AS Waluta, 1 AS WalutaDef "
                                      "FROM tblRejZakupu R WHERE false"),
                       main),
            DataSetDef(QStringLiteral("q_RejZakupuSzcz"), QString(),
                       QStringLiteral("SELECT * FROM tblRejZakupuSzcz WHERE false"), main),
            DataSetDef(QStringLiteral("q_RejZakupuWplaty"), QString(),
                       QStringLiteral("SELECT * FROM tblRejZakupuWplaty WHERE false"), main)};
}

} // namespace kalvero
