/*
 * Builds the SQL of the payments register and of the receivables window, and runs the calls that
 * answer with a value at once. Functions returning TBoundSql only pair a statement with its
 * parameters, in placeholder order, and touch no database; those taking a DbConnection run theirs
 * immediately. The payment kinds sit in one static list on which the code, index and name lookups
 * all rest.
 */
#include "U_WplatyDb.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kalvero {

// The order matters, because IndeksTypuWplaty hands out positions in this list: "K" is 1 and "C"
// is 4. The list is built on first use and lives until the program ends, so the reference stays
// valid.
const QList<TZorv_TypWplaty>& TZorv_TypyWplat() {
    static const QList<TZorv_TypWplaty> typy{{QStringLiteral("W"), QStringLiteral("Wyciąg bankowy")},
                                             {QStringLiteral("K"), QStringLiteral("Raport kasowy")},
                                             {QStringLiteral("O"), QStringLiteral("Wpłaty - Obrót")},
                                             {QStringLiteral("D"), QStringLiteral("Utarg - DETAL")},
                                             {QStringLiteral("C"), QStringLiteral("Kompensata")}};
    return typy;
}

QString KodTypuWplaty(const QString& caption) {
    for (const TZorv_TypWplaty& t : TZorv_TypyWplat())
        if (t.nazwa.compare(caption, Qt::CaseInsensitive) == 0)
            return t.kod;
    return QString();
}

int IndeksTypuWplaty(const QString& code) {
    const QList<TZorv_TypWplaty>& typy = TZorv_TypyWplat();
    for (int i = 0; i < typy.size(); ++i)
        if (typy[i].kod.compare(code, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString NazwaTypuWplaty(const QString& code) {
    const int i = IndeksTypuWplaty(code);
    // The index is tested first, because an unknown code gives -1, which is outside the list.
    return i < 0 ? QString() : TZorv_TypyWplat()[i].nazwa;
}

TBoundSql ListaWplat(int nrMag, const QString& typ, std::optional<int> id) {
    QString sql = QStringLiteral("SELECT * FROM tblWplaty WHERE NrMag = ? AND Typ = ?");
    QVariantList params{nrMag, typ};
    // The condition and its value are added together, so the placeholders and parameters stay
    // equal in number; with id 5 the list becomes nrMag, typ, 5.
    if (id) {
        sql += QStringLiteral(" AND ID = ?");
        params << *id;
    }
    // The ordering is appended last, since the optional condition must still fall inside WHERE.
    // Aktualizacja orders the payments that share a date.
    return {sql + QStringLiteral(" ORDER BY Data DESC, Aktualizacja DESC"), params};
}

namespace {
// Shared by the real and the empty line query, so that both give the same columns. The text must
// end with a space, because each of them appends its WHERE directly.
const QString kSzczKolumny = QStringLiteral(
    "SELECT S.*, Fn_Wplaty_DokInfo(S.UID_DokSprzedazy) AS DokSprz, Fn_DokSprzedazyTyp(S.UID_DokSprzedazy) AS "
    "DokSprzTyp, Fn_Wplaty_NazwaFirmy(S.UID_DokSprzedazy) AS NazwaFirmy, Fn_Wplaty_NrDok(S.UID_DokSprzedazy) AS NrDok, "
    "Fn_Wplaty_OkresSpraw(S.UID_DokSprzedazy) AS OkresSpraw FROM tblWplatySzcz S ");
} // namespace

TBoundSql ListaWplatSzcz(const QString& uidNaglowka) {
    // S.UID settles ties between lines with an equal Aktualizacja, which keeps their order the
    // same from one read to the next.
    return {kSzczKolumny + QStringLiteral("WHERE S.UID_MainTab = ? ORDER BY S.Aktualizacja, S.UID"),
            {uidNaglowka.trimmed()}};
}

QString PustaListaWplat() {
    return QStringLiteral("SELECT * FROM tblWplaty WHERE false");
}

QString PustaListaWplatSzcz() {
    return kSzczKolumny + QStringLiteral("WHERE false");
}

Currency SumaWplaty(DbConnection& c, const QString& uidNaglowka) {
    if (uidNaglowka.trimmed().isEmpty())
        return Currency();
    const QVariant v = c.scalar(QStringLiteral("SELECT sum(Zaplacono) FROM tblWplatySzcz WHERE UID_MainTab = ?"),
                                {uidNaglowka.trimmed()});
    // SQL gives NULL, not 0, for a sum over no rows; value_or supplies the zero when no amount can
    // be read from the result.
    return Currency::fromVariant(v).value_or(Currency());
}

int NastepnyNrRaportu(DbConnection& c, const QString& typ, int nrMag, std::optional<int> id) {
    // A missing id travels as a null typed as integer, so the database function still receives its
    // three arguments.
    return c
        .scalar(QStringLiteral("SELECT Fn_Wplaty_NastepnyNrRap(?, ?, ?)"),
                {typ, nrMag, id ? QVariant(*id) : QVariant(QMetaType(QMetaType::Int))})
        .toInt();
}

std::optional<Currency> PozostaloDoZaplaty(DbConnection& c, const QString& uidDok) {
    const DbRows rows = c.callProc(QStringLiteral("sp_Wplaty_Zostalo"), {uidDok.trimmed()});
    // No row at all is kept apart from an amount of 0: the first means there is no document, the
    // second that nothing is left to pay.
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().money(QStringLiteral("Zostalo"));
}

std::optional<Currency> WciazNalezne(DbConnection& c, const QString& uidDok) {
    // The recursion starts at the given document and adds each document that tblDokTrans links to
    // one already found. UNION, unlike UNION ALL, drops repeats, so each document counts once and
    // a circle of links still ends. An aggregate without GROUP BY returns one row even for no
    // input; HAVING removes that row, so an unknown document gives nullopt. With 100 left on an
    // invoice and -30 on its correction, the result is 70.
    const DbRows rows = c.exec(
        QStringLiteral("WITH RECURSIVE k (uid) AS (SELECT d.UID FROM tblDokSprzedazy d WHERE d.UID = ?::citext "
                       "UNION SELECT h.UID_DokSprzedazy FROM k JOIN tblDokTrans h ON h.DokSprz_UID = k.uid "
                       "WHERE h.UID_DokSprzedazy IS NOT NULL) "
                       "SELECT sum(z.Zostalo) AS Zostalo FROM k CROSS JOIN LATERAL sp_Wplaty_Zostalo(k.uid::varchar) z "
                       "HAVING count(*) > 0"),
        {uidDok.trimmed()});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().money(QStringLiteral("Zostalo"));
}

bool WalutaDokumentuDomyslna(DbConnection& c, const QString& uidDok) {
    return c.scalar(QStringLiteral("SELECT Fn_WalutaDokumentuDomyslna(?)"), {uidDok.trimmed()}).toInt() == 1;
}

QString ZnajdzDokSprzedazy(DbConnection& c, int nrMag, const QString& typ, int nr, const QString& okres) {
    return c.scalar(QStringLiteral("SELECT Fn_Wplaty_ZnajdzDokSprz(?, ?, ?, ?)"), {nrMag, typ, nr, okres}).toString();
}

QString OkresDokumentu(DbConnection& c, const QString& uidDok) {
    return c.scalar(QStringLiteral("SELECT Fn_Wplaty_OkresSpraw(?)"), {uidDok}).toString();
}

QString NazwaFirmyDokumentu(DbConnection& c, const QString& uidDok) {
    return c.scalar(QStringLiteral("SELECT Fn_Wplaty_NazwaFirmy(?)"), {uidDok}).toString();
}

void ProgramWplata(DbConnection& c, const QString& uidDok) {
    c.callProc(QStringLiteral("sp_ProgramWplata"), {uidDok.trimmed()});
}

// Only registers the callback; no document is locked until the dataset runs it, so this has to be
// called before the save it should cover.
void BlokujDokumentyPrzedZapisem(TDataSet& szcz) {
    szcz.setWriteLock(QStringLiteral("UID_DokSprzedazy"), [](DbConnection& c, const QStringList& uids) {
        if (uids.isEmpty())
            return;
        // The ids travel as one JSON text in a single parameter and are unpacked into an array by
        // the database, so the statement stays the same for any number of documents.
        c.exec(QStringLiteral("SELECT sp_Wplaty_ZablokujDokumenty(ARRAY(SELECT json_array_elements_text(CAST(? AS "
                              "json))))"),
               {QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(uids)).toJson(QJsonDocument::Compact))});
    });
}

TBoundSql SposobyZaplat() {
    return {QStringLiteral("SELECT Nazwa FROM tslSposobyZaplat ORDER BY Nazwa"), {}};
}

TBoundSql Waluty() {
    return {QStringLiteral("SELECT IDWaluty, Nazwa FROM tslWaluta ORDER BY IDWaluty"), {}};
}

TBoundSql ListaIdWplaty(const QString& typ, int nrMag) {
    // The kind is matched exactly here, upper case only, unlike in IndeksTypuWplaty. NrKasy is
    // renamed to ID so that both lists offer the same two columns.
    if (typ == QLatin1String("K"))
        return {QStringLiteral("SELECT Nazwa, NrKasy AS ID FROM tslKasa ORDER BY Nazwa"), {}};
    if (typ == QLatin1String("W"))
        return {QStringLiteral("SELECT Nazwa, ID FROM tslBankiWlasne WHERE NrMag = ? ORDER BY Nazwa"), {nrMag}};
    return {};
}

DbRows WalutyWplat(DbConnection& c) {
    return c.exec(QStringLiteral("SELECT IDWaluty, Nazwa FROM tslWaluta ORDER BY IDWaluty"));
}

// For example, 12.34 at a rate of 4.5678 is 56.366652, held as 56.3667 and returned as 56.37.
Currency PrzeliczNaZlote(Currency kwotaWaluty, Currency kurs) {
    // Currency keeps four decimals, so the product is already the four-decimal one; only the grosz rounding is left.
    return RoundCurr(kwotaWaluty * kurs);
}

// Spaces around the name and its letter case are ignored; a name that matches no source, an empty
// one included, gives Zadne.
TZrodloNaleznosci ZrodloNaleznosci(const QString& name) {
    const QString n = name.trimmed();
    if (n.compare(QLatin1String("Kalvero"), Qt::CaseInsensitive) == 0)
        return TZrodloNaleznosci::Kalvero;
    if (n.compare(QLatin1String("Brantel"), Qt::CaseInsensitive) == 0)
        return TZrodloNaleznosci::Brantel;
    if (n.compare(QLatin1String("Veltrum"), Qt::CaseInsensitive) == 0)
        return TZrodloNaleznosci::Veltrum;
    return TZrodloNaleznosci::Zadne;
}

int KlientDlaNaleznosci(DbConnection& c, int id) {
    const QVariant z = c.scalar(
        QStringLiteral("SELECT coalesce(PobierzLimitZPlatnika, 0) <> 0 FROM tblKlienci WHERE IDOdbiorcy = ?"), {id});
    // A client without a row yields a null, which reads as false, so its own id is returned. The
    // same id is the fallback when the flag is set but no payer comes back.
    if (!z.toBool())
        return id;
    const QVariant p = c.scalar(QStringLiteral("SELECT Fn_PobierzIDPlatnika(?)"), {id});
    return p.isNull() ? id : p.toInt();
}

QString NazwaKlientaNaleznosci(DbConnection& c, int id) {
    return c.scalar(QStringLiteral("SELECT Nazwa_Firmy FROM tblKlienci WHERE IDOdbiorcy = ?"), {id}).toString();
}

QString NazwaPlatnika(DbConnection& c, int id) {
    return c.scalar(QStringLiteral("SELECT Fn_PobierzNazwePlatnika(?)"), {id}).toString();
}

QString NipPlatnika(DbConnection& c, int id) {
    return c.scalar(QStringLiteral("SELECT Fn_PobierzNipPlatnika(?)"), {id}).toString();
}

TBoundSql NaleznosciKalvero(int id) {
    return {QStringLiteral("SELECT * FROM wi_PrzeglFakturPlatnika(?)"), {id}};
}

TBoundSql NaleznosciBrantel(int id, int jednFK, const QString& okres, int wWalucie) {
    // The first argument is fixed in the text, so the four bound values fill the second to the
    // fifth place.
    return {QStringLiteral("SELECT * FROM fk_NalZob_Kontr1(0, ?, ?, ?, ?)"), {id, jednFK, okres, wWalucie}};
}

TBoundSql NaleznosciVeltrum(const QString& nip) {
    return {QStringLiteral("SELECT * FROM sp_NalezNIP(?)"), {nip}};
}

TBoundSql Zobowiazania(int id) {
    return {QStringLiteral("SELECT * FROM wi_PrzeglZobowiPlatnika(?)"), {id}};
}

} // namespace kalvero
