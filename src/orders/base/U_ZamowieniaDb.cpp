/*
 * Holds the SQL behind customer orders, own orders and their printouts. Some functions only return
 * a statement with its bound values, for a dataset to open later; the others run on the connection
 * they are given and return rows, small structures or a single value. Selection and saving work in
 * pairs: a query proposes the lines and quantities, the caller gathers the chosen ones, and they
 * go back as one JSON array to a database function that does the writing. Nothing here opens or
 * commits a transaction or keeps state between calls. Many amounts travel as text with a decimal
 * point, which keeps their exact decimals.
 */
#include "U_ZamowieniaDb.h"

#include "U_Globals.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kalvero::ZamowieniaDb {

namespace {

// A null amount becomes "0", so the caller of InfoStanZam gets a number to show in either field.
QString text(const QVariant& v) {
    return v.isNull() ? QStringLiteral("0") : v.toString();
}

// Serialises the lines, in list order, for both issuing and receiving, so a change of key touches
// two database functions. Pozostalo is left out when blank, and WK goes along only with an Indeks,
// since the two identify an item together. An empty list gives "[]".
QString linieJson(const QList<TPozycjaWydania>& linie) {
    QJsonArray a;
    for (const TPozycjaWydania& l : linie) {
        QJsonObject o{{QStringLiteral("UID"), l.uid},
                      {QStringLiteral("Ilosc"), l.ilosc},
                      {QStringLiteral("Cena"), l.cena},
                      {QStringLiteral("Pozycja"), l.pozycja}};
        if (!l.pozostalo.isEmpty())
            o.insert(QStringLiteral("Pozostalo"), l.pozostalo);
        if (!l.indeks.isEmpty()) {
            o.insert(QStringLiteral("WK"), l.wk);
            o.insert(QStringLiteral("Indeks"), l.indeks);
        }
        a.append(o);
    }
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

} // namespace

// Replaces every dot, so the text must come without thousands separators: "1234.50" becomes
// "1234,50" when the separator is a comma. The result is for display; the numeric casts in the
// statements below expect the dot.
QString ZPrzecinkiem(const QString& liczba) {
    QString out = liczba;
    return out.replace(QLatin1Char('.'), G().Fmt.DecimalSeparator);
}

// A negative status or client number switches that filter off, which is why both are bound twice:
// (3, -1, 15) lists client 15's orders in warehouse 3 whatever their status. DISTINCT ON leaves
// one text per status, so a repeated entry in toolSysVars can't double an order, and the left
// joins keep orders whose status or client has no match.
TBoundSql ListaZamowien(int nrMag, int status, int idOdbiorcy) {
    // Joins rather than a look-up per row: the list holds every order of the warehouse.
    // The e-mail state is the code the database's e-mailing writes (100 until it has sent the order).
    return {QStringLiteral("SELECT z.*, st.VAR_ValueT AS Stan, k.Nazwa_Firmy::varchar AS NazwaFirmy, "
                           "(CASE z.EmailStatus WHEN 0 THEN 'Wysłany' "
                           "WHEN 1 THEN 'Błąd wysłania - nie podano adresu źródłowego ''FROM''' "
                           "WHEN 2 THEN 'Błąd wysłania - nie podano adresu docelowego ''TO''' "
                           "WHEN 3 THEN 'Błąd wysłania - email jest pusty' "
                           "WHEN 10 THEN 'Błąd wysłania SMTP - nie można utworzyć obiektu ''CDONTS.NewMail''' "
                           "WHEN 20 THEN 'Błąd wysłania SMTP - nie można wykonać metody ''Send''' "
                           "WHEN 100 THEN 'Do wysłania' END)::varchar(100) AS StanEmail "
                           "FROM tblZamowienia z "
                           "LEFT JOIN (SELECT DISTINCT ON (v.VAR_ValueI) v.VAR_ValueI, v.VAR_ValueT FROM toolSysVars v "
                           "WHERE v.VAR_Group = 'ZamState' ORDER BY v.VAR_ValueI, v.VAR_Name) st "
                           "ON st.VAR_ValueI = z.Status "
                           "LEFT JOIN tblKlienci k ON k.IDOdbiorcy = z.IDOdbiorcy "
                           "WHERE z.Dok_NrMag = ? AND (? < 0 OR z.Status = ?) AND (? < 0 OR z.IDOdbiorcy = ?) "
                           "ORDER BY z.Nr DESC, z.Data DESC, z.Aktualizacja DESC"),
            {nrMag, status, status, idOdbiorcy, idOdbiorcy}};
}

// The names are looked up per row here, which is bearable because the statement is limited to the
// lines of one order.
TBoundSql PozycjeZamowienia(const QString& zamUID) {
    return {QStringLiteral("SELECT s.*, (SELECT m.Nazwa FROM tslMagazyn m WHERE m.Nr_Mag = s.NrMag) AS NazwaMag, "
                           "Fn_NazwaIndeksu(s.WK, s.Indeks) AS "
                           "NazwaIndeksu FROM tblZamowieniaSzcz s WHERE s.MainUID = ? ORDER BY s.Aktualizacja"),
            {zamUID}};
}

// `WHERE false` yields the columns and no rows, so the datasets know their fields without loading
// a table. The last argument is a bit mask, hence the shift of 1 by the tag.
QList<DataSetDef> ZbioryDanych() {
    const uint32_t main = 1u << DataSetTag::MainData;
    return {DataSetDef(QStringLiteral("q_ZamowieniaSzcz"), QString(),
                       QStringLiteral("SELECT * FROM tblZamowieniaSzcz WHERE false"), main),
            DataSetDef(QStringLiteral("q_ZamowieniaWlasne"), QString(),
                       QStringLiteral("SELECT * FROM tblZamowieniaWlasne WHERE false"), main),
            DataSetDef(QStringLiteral("q_ZamowieniaWlasneSzcz"), QString(),
                       QStringLiteral("SELECT * FROM tblZamowieniaWlasneSzcz WHERE false"), main)};
}

// Stops at the first missing number, so that a text's place in the list equals its status: with 0,
// 1, 2 and 4 defined, three texts come back and 4 is not reached. Taking the first by VAR_Name
// picks the same text as ListaZamowien does.
QStringList StanyZamowien(DbConnection& c) {
    QStringList out;
    for (int i = 0; i <= 10; ++i) {
        const DbRows r = c.exec(QStringLiteral("SELECT VAR_ValueT FROM toolSysVars WHERE VAR_Group = 'ZamState' "
                                               "AND VAR_ValueI = ? ORDER BY VAR_Name LIMIT 1"),
                                {i});
        if (r.isEmpty())
            break;
        out << r.first().str(QStringLiteral("VAR_ValueT"));
    }
    return out;
}

QStringList SposobyZaplaty(DbConnection& c) {
    QStringList out;
    for (const DbRow& r : c.exec(QStringLiteral("SELECT Nazwa FROM tslSposobyZaplat ORDER BY Nazwa")))
        out << r.str(QStringLiteral("Nazwa"));
    return out;
}

QString NastepnaPozZam(DbConnection& c, const QString& zamUID) {
    return c.scalar(QStringLiteral("SELECT Fn_NastepnaPozZam(?)"), {zamUID}).toString();
}

// trim_scale drops trailing zeros, so 12.500 arrives as "12.5". No row and a null amount both come
// back as "0", so the caller can't tell them apart.
TStanZam InfoStanZam(DbConnection& c, int nrMag, int wk, const QString& indeks) {
    const DbRows r = c.exec(QStringLiteral("SELECT trim_scale(StanZam)::text AS z, trim_scale(StanFakt)::text AS f "
                                           "FROM sp_InfoStanZam(?, ?, ?)"),
                            {nrMag, wk, indeks.trimmed()});
    if (r.isEmpty())
        return {QStringLiteral("0"), QStringLiteral("0")};
    return {text(r.first().value(QStringLiteral("z"))), text(r.first().value(QStringLiteral("f")))};
}

// The format fixes the decimals and the dot whatever the server's locale: 1234.5 gives "1234.50"
// and 0 gives "0.00", while weights get three decimals. When the function returns no row, the
// structure comes back as it was default-built.
TPodsumowanieZam Podsumowanie(DbConnection& c, const QString& zamUID) {
    const DbRows r = c.exec(
        QStringLiteral("SELECT to_char(WartoscNetto, 'FM999999999990.00') AS n, "
                       "to_char(WartoscVat, 'FM999999999990.00') AS v, to_char(WartoscBrutto, 'FM999999999990.00') "
                       "AS b, to_char(Waga, 'FM999999999990.000') AS w, to_char(WagaBrutto, 'FM999999999990.000') "
                       "AS wb FROM sp_PodsumowanieZamowienia(?)"),
        {zamUID});
    TPodsumowanieZam p;
    if (r.isEmpty())
        return p;
    const DbRow& w = r.first();
    p.netto = w.str(QStringLiteral("n"));
    p.vat = w.str(QStringLiteral("v"));
    p.brutto = w.str(QStringLiteral("b"));
    p.waga = w.str(QStringLiteral("w"));
    p.wagaBrutto = w.str(QStringLiteral("wb"));
    return p;
}

// nullopt means there is no such client, as opposed to a client with blank fields. The
// initialisers follow the structure's order, not the SELECT's: the employee's UID comes before the
// days to payment. The days stay a variant, so that a null remains distinct from 0.
std::optional<TKlientZam> Klient(DbConnection& c, int idOdbiorcy) {
    const DbRows r = c.exec(QStringLiteral("SELECT Nazwa_Firmy, DomyslnaWaluta, EMAIL, SposobZaplaty, "
                                           "IloscDniDoZaplaty, UID_tblPracownicy FROM tblKlienci WHERE IDOdbiorcy = ?"),
                            {idOdbiorcy});
    if (r.isEmpty())
        return std::nullopt;
    const DbRow& w = r.first();
    return TKlientZam{w.str(QStringLiteral("Nazwa_Firmy")),
                      w.str(QStringLiteral("DomyslnaWaluta")),
                      w.str(QStringLiteral("EMAIL")),
                      w.str(QStringLiteral("SposobZaplaty")),
                      w.str(QStringLiteral("UID_tblPracownicy")),
                      w.value(QStringLiteral("IloscDniDoZaplaty"))};
}

// A blank UID is answered without a query. The coalesce matters because joining text with a null
// gives null in SQL, so a missing first name would otherwise wipe out the surname too.
QString NazwiskoPracownika(DbConnection& c, const QString& uid) {
    if (uid.trimmed().isEmpty())
        return {};
    return c
        .scalar(QStringLiteral("SELECT Nazwisko || ' ' || coalesce(Imie, '') FROM tblPracownicy WHERE UID = ?"), {uid})
        .toString();
}

// Only employees outside the archive count, so an archived login gives the same empty pair as an
// unknown one.
std::pair<QString, QString> PracownikZalogowany(DbConnection& c, const QString& login) {
    const DbRows r = c.exec(QStringLiteral("SELECT UID, Nazwisko || ' ' || coalesce(Imie, '') AS n FROM tblPracownicy "
                                           "WHERE Login = ? AND Archiwum = 0 LIMIT 1"),
                            {login});
    if (r.isEmpty())
        return {};
    return {r.first().str(QStringLiteral("UID")), r.first().str(QStringLiteral("n"))};
}

// The rate is stored as text and need not be a number: "23" gives 23, while "zw" gives 0, as does
// an unknown item. A caller that has to tell a zero rate from these can't do so from the result.
int StawkaVat(DbConnection& c, int wk, const QString& indeks) {
    bool ok = false;
    const int v =
        c.scalar(QStringLiteral("SELECT VAT FROM tblKartOp WHERE WK = ? AND Indeks = ?"), {wk, indeks.trimmed()})
            .toString()
            .trimmed()
            .toInt(&ok);
    return ok ? v : 0;
}

// A blank price is sent as "0", because an empty string can't be cast to numeric and the statement
// would fail.
QString Marza(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& cena) {
    return c
        .scalar(QStringLiteral("SELECT Fn_MarzaRozchodu(?, ?, ?, ?::numeric, '---', 0)::text"),
                {nrMag, wk, indeks.trimmed(), cena.isEmpty() ? QStringLiteral("0") : cena})
        .toString();
}

// nullopt says the database function gave no discount at all, while "0" is a discount of zero; the
// caller decides what to do with each.
std::optional<QString> UpustKlienta(DbConnection& c, int idOdbiorcy, int wk, const QString& indeks) {
    const QVariant v = c.scalar(QStringLiteral("SELECT trim_scale(Fn_PobierzUpustKlienta(?, ?, ?))::text"),
                                {idOdbiorcy, wk, indeks.trimmed()});
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

QString IndeksKlienta(DbConnection& c, int idOdbiorcy, int wk, const QString& indeks) {
    return c
        .scalar(
            // The first of the codes the line's list offers.
            QStringLiteral("SELECT ObcyIndeks FROM tslObceIndeksy WHERE IDOdbiorcy = ? AND WK = ? AND NaszIndeks = ? "
                           "AND Aktualny ORDER BY ObcyIndeks, ID LIMIT 1"),
            {idOdbiorcy, wk, indeks.trimmed()})
        .toString();
}

// The price is asked for as of today by Clock::today(), so the same call may answer differently on
// another day. nullopt means no price was found and must not be read as a price of zero.
std::optional<QString> CenaKlienta(DbConnection& c, int idOdbiorcy, int wk, const QString& indeks) {
    const QVariant v = c.scalar(QStringLiteral("SELECT trim_scale(Fn_www_Cena(?, ?, ?, ?))::text"),
                                {idOdbiorcy, wk, indeks.trimmed(), Clock::today()});
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

// Keeps to codes that are not withdrawn and number their documents themselves, since
// WydajZZamowienia is given a code but no document number.
DbRows KodyWydania(DbConnection& c, int nrMag) {
    return c.exec(QStringLiteral("SELECT KodDok, Nazwa FROM tslKodyDok WHERE Nr_Mag = ? AND Rodzaj = 2 AND FnDok = 2 "
                                 "AND AutoNum AND NOT Wycofany ORDER BY KodDok"),
                  {nrMag});
}

// Proposes the quantity to issue as the smaller of stock and what remains. Ordered 10 with 4 done
// leaves 6: a stock of 5 proposes 5, a stock of 0 proposes 0 and leaves the line unticked. A
// method of 4 ignores stock and proposes 6. A line with nothing remaining gets 0 and no tick. The
// method is bound twice, once for the quantity and once for the tick, and the two conditions must
// stay in step.
DbRows PozycjeDoWydania(DbConnection& c, const QString& zamUID, int metodaRozchodu) {
    return c.exec(QStringLiteral(
                      "WITH p AS (SELECT s.WK, s.Indeks::text AS Indeks, s.IndeksKlienta::text AS IndeksKlienta, "
                      "k.Nazwa::text AS Nazwa, k.JM::text AS JM, s.IloscZamawiana AS IlZam, "
                      "coalesce(s.IloscZrealizowana, 0) AS IlZreal, "
                      "s.IloscZamawiana - coalesce(s.IloscZrealizowana, 0) AS Pozostalo, "
                      "coalesce((SELECT sum(coalesce(b.BO, 0) + coalesce(b.PR, 0)) FROM tblKartStanB b "
                      "WHERE b.Nr_Mag = s.NrMag AND b.WK = s.WK AND b.Indeks = s.Indeks), 0) AS Stan, "
                      "s.CenaZbytuNetto AS CenaReal, k.VAT::text AS VAT, s.UID::text AS UID, s.PozZam::text AS Pozycja "
                      "FROM tblZamowieniaSzcz s JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks "
                      "WHERE s.MainUID = ?) "
                      "SELECT p.*, trim_scale(CASE WHEN p.Pozostalo <= 0 THEN 0 WHEN ? = 4 THEN p.Pozostalo "
                      "WHEN p.Stan <= 0 THEN 0 ELSE least(p.Stan, p.Pozostalo) END)::text AS DoWydania, "
                      "(p.Pozostalo > 0 AND (? = 4 OR p.Stan > 0)) AS Wyb FROM p ORDER BY p.Pozycja, p.UID"),
                  {zamUID, metodaRozchodu, metodaRozchodu});
}

// The whole issue is a single statement, so an error raised by the database function undoes all
// its lines together. A null result reads as 0.
int WydajZZamowienia(DbConnection& c, const QString& zamUID, const QString& dokUID, int kodDok, const QDate& data,
                     const QList<TPozycjaWydania>& linie, bool ponad) {
    return c
        .scalar(QStringLiteral("SELECT sp_WydanieZZamowienia(?, ?, ?, ?, ?::jsonb, ?)"),
                {zamUID, dokUID, kodDok, data, linieJson(linie), ponad})
        .toInt();
}

// A null IlZreal counts as nothing received: 10 with null and 5 with 2 leave 10 + 3 = 13. The
// value is rounded once, after summing, so two lines of 3 at 0.335 give 2.01 and not 2.02. An
// order without lines has null in both columns.
TBoundSql ListaZamowienWlasnych(bool archiwalne) {
    return {QStringLiteral("SELECT z.*, Fn_NazwaFirmy(z.IDDostawcy)::varchar AS Firma, "
                           "(SELECT sum(s.IlZam - coalesce(s.IlZreal, 0)) FROM tblZamowieniaWlasneSzcz s "
                           "WHERE s.UIDMain = z.UID) AS DoZreal, "
                           "(SELECT round(sum(s.IlZam * coalesce(s.CenaReal, 0)), 2) FROM tblZamowieniaWlasneSzcz s "
                           "WHERE s.UIDMain = z.UID) AS WartoscZam "
                           "FROM tblZamowieniaWlasne z WHERE z.Archiwum = ? ORDER BY z.Nr DESC"),
            {archiwalne}};
}

// An empty UID is bound as null, and comparing with null matches no row, so the list is empty
// while no order is chosen. The UID at the end of the sort keeps lines with equal Aktualizacja in
// a steady order.
TBoundSql PozycjeZamowieniaWlasnego(const QString& zamUID) {
    return {QStringLiteral("SELECT s.*, Fn_NazwaIndeksu(s.WK, s.Indeks)::varchar AS Nazwa, "
                           "(SELECT k.JM FROM tblKartOp k WHERE k.WK = s.WK AND k.Indeks = s.Indeks) AS JM "
                           "FROM tblZamowieniaWlasneSzcz s WHERE s.UIDMain = ? ORDER BY s.Aktualizacja, s.UID"),
            {zamUID.isEmpty() ? QVariant() : QVariant(zamUID)}};
}

// The wider list: it also holds withdrawn codes and those without automatic numbering, which
// KodyPrzyjecia leaves out.
DbRows KodyPrzychodu(DbConnection& c, int nrMag) {
    return c.exec(
        QStringLiteral("SELECT KodDok, Nazwa FROM tslKodyDok WHERE Nr_Mag = ? AND Rodzaj = 1 ORDER BY KodDok"),
        {nrMag});
}

// The receiving counterpart of KodyWydania, with the same conditions but Rodzaj and FnDok of 1.
DbRows KodyPrzyjecia(DbConnection& c, int nrMag) {
    return c.exec(QStringLiteral("SELECT KodDok, Nazwa FROM tslKodyDok WHERE Nr_Mag = ? AND Rodzaj = 1 AND FnDok = 1 "
                                 "AND AutoNum AND NOT Wycofany ORDER BY KodDok"),
                  {nrMag});
}

// An invalid `od` is sent as a null that still carries the date type, so the database sees a
// missing date and not a malformed one.
int GenerujZamowienieWlasne(DbConnection& c, const QString& zamUID, int idDostawcy, int kodDok, int nrMag,
                            const QDate& od, int asortyment) {
    return c
        .scalar(QStringLiteral("SELECT sp_GenerujZamowienieWlasne(?, ?, ?, ?, ?, ?)"),
                {zamUID, idDostawcy, kodDok, nrMag, od.isValid() ? QVariant(od) : QVariant(QMetaType(QMetaType::QDate)),
                 asortyment})
        .toInt();
}

int ArchiwizujZamowieniaWlasne(DbConnection& c) {
    return c.scalar(QStringLiteral("SELECT sp_ArchiwizujZamowieniaWlasne()")).toInt();
}

void UsunPozycjeZamowieniaWlasnego(DbConnection& c, const QString& uid) {
    c.exec(QStringLiteral("DELETE FROM tblZamowieniaWlasneSzcz WHERE UID = ?"), {uid});
}

// The price is taken from the newest stock row in the given warehouse, with Aktualizacja and then
// ID settling equal dates. It sits in a subselect, so an item without stock rows is still found,
// only with a null price; nullopt means the item itself is unknown. The warehouse is bound first
// because the subselect stands first in the text.
std::optional<TIndeksZakupu> IndeksZakupu(DbConnection& c, int nrMag, int wk, const QString& indeks) {
    const DbRows r =
        c.exec(QStringLiteral("SELECT k.Nazwa, k.JM, k.VAT, (SELECT b.CenaZakupu::text FROM tblKartStanB b "
                              "WHERE b.Nr_Mag = ? AND b.WK = k.WK AND b.Indeks = k.Indeks "
                              "ORDER BY b.Data_wystawienia DESC, b.Aktualizacja DESC, b.ID DESC LIMIT 1) "
                              "AS Cena FROM tblKartOp k WHERE k.WK = ? AND k.Indeks = ?"),
               {nrMag, wk, indeks.trimmed()});
    if (r.isEmpty())
        return std::nullopt;
    const DbRow& w = r.first();
    return TIndeksZakupu{w.str(QStringLiteral("Nazwa")), w.str(QStringLiteral("JM")), w.str(QStringLiteral("VAT")),
                         w.str(QStringLiteral("Cena"))};
}

// The two parts are joined with nothing between them, so any separator has to be at the end of
// AsortNamePath.
QString NazwaAsortymentu(DbConnection& c, int asortyment) {
    return c
        .scalar(QStringLiteral("SELECT AsortNamePath || Nazwa FROM tslAsortyment WHERE Asortyment = ?"), {asortyment})
        .toString();
}

// The proposed quantity does not fall below zero: 10 ordered with 4 received gives 6, and with 12
// received gives 0. Lines come ticked whatever remains, unlike in PozycjeDoWydania, and a null
// price is passed on as 0.
DbRows PozycjeDoPrzyjecia(DbConnection& c, const QString& zamUID) {
    return c.exec(QStringLiteral("SELECT true AS Wyb, s.WK, s.Indeks::text AS Indeks, k.Nazwa::text AS Nazwa, "
                                 "k.JM::text AS JM, s.IlZam, coalesce(s.IlZreal, 0) AS IlZreal, "
                                 "trim_scale(greatest(s.IlZam - coalesce(s.IlZreal, 0), 0))::text AS DoPrzyjecia, "
                                 "coalesce(s.CenaReal, 0) AS CenaReal, s.VAT::text AS VAT, s.NrZlec::text AS NRZlec, "
                                 "s.UID::text AS UID FROM tblZamowieniaWlasneSzcz s "
                                 "JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks "
                                 "WHERE s.UIDMain = ? AND s.IlZam > 0 ORDER BY s.Aktualizacja, s.UID"),
                  {zamUID});
}

// Takes the lines in the same JSON form as WydajZZamowienia, and likewise does the whole receipt
// in one statement.
int PrzyjmijZZamowieniaWlasnego(DbConnection& c, const QString& zamUID, const QString& dokUID, int kodDok,
                                const QDate& data, const QList<TPozycjaWydania>& linie) {
    return c
        .scalar(QStringLiteral("SELECT sp_PrzyjecieZZamowieniaWlasnego(?, ?, ?, ?, ?::jsonb)"),
                {zamUID, dokUID, kodDok, data, linieJson(linie)})
        .toInt();
}

// The supplier goes with each line and not with the call, so one call can carry lines for several
// suppliers. A blank price is sent as "0". The key names are the contract with the database
// function and have to change together with it.
int ZamowienieWlasneZPozycji(DbConnection& c, int nrMag, int nrZam, const QDate& dzien,
                             const QList<TPozycjaZamowieniaWlasnego>& linie) {
    QJsonArray a;
    for (const TPozycjaZamowieniaWlasnego& l : linie)
        a.append(QJsonObject{{QStringLiteral("WK"), l.wk},
                             {QStringLiteral("Indeks"), l.indeks},
                             {QStringLiteral("Ilosc"), l.ilosc},
                             {QStringLiteral("Cena"), l.cena.isEmpty() ? QStringLiteral("0") : l.cena},
                             {QStringLiteral("IDDostawcy"), l.idDostawcy}});
    return c
        .scalar(QStringLiteral("SELECT sp_ZamowienieWlasneZPozycji(?, ?, ?, ?::jsonb)"),
                {nrMag, nrZam, dzien, QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact))})
        .toInt();
}

// Direction 'P' becomes 1 and anything else 2, the same numbers KodyPrzychodu and KodyWydania use
// for Rodzaj. A code is identified by warehouse and KodDok together, and the join is an inner one,
// so a document whose code is not in tslKodyDok gives nullopt just as a missing document does.
std::optional<TDokumentZlecenia> DokumentZlecenia(DbConnection& c, const QString& dokUID) {
    const DbRows r = c.exec(QStringLiteral("SELECT h.Nr_Mag, h.IDOdbiorcy, h.NrZlecenia, h.KodDok, "
                                           "CASE Fn_KierunekDok(k.Rodzaj) WHEN 'P' THEN 1 ELSE 2 END AS Rodzaj "
                                           "FROM tblDokTrans h JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag "
                                           "AND k.KodDok = h.KodDok WHERE h.UID = ?"),
                            {dokUID});
    if (r.isEmpty())
        return std::nullopt;
    const DbRow& w = r.first();
    return TDokumentZlecenia{int(w.integer(QStringLiteral("Rodzaj"))), int(w.integer(QStringLiteral("Nr_Mag"))),
                             int(w.integer(QStringLiteral("IDOdbiorcy"))), int(w.integer(QStringLiteral("KodDok"))),
                             w.str(QStringLiteral("NrZlecenia"))};
}

// A blank order number is sent as a null text instead of an empty string. A line is ticked when
// something remains, and its quantity does not go below zero: a remainder of -2 gives 0 and no
// tick.
DbRows PozycjeZlecen(DbConnection& c, int nrMag, const QString& nrZlecenia, int idOdbiorcy, int kierunek) {
    return c.exec(
        QStringLiteral("SELECT p.Pozostalo > 0 AS Wyb, p.WK, p.Indeks, p.Nazwa, p.JM, p.IlZlec, "
                       "p.Pozostalo, trim_scale(greatest(p.Pozostalo, 0))::text AS DoPrzyjecia, p.Stan, "
                       "p.CenaReal, p.Waluta, p.VAT, p.NrZlecenia "
                       "FROM sp_ListaPozycjiDlaZlecenia(?, ?, ?, ?) p"),
        {nrMag,
         nrZlecenia.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(nrZlecenia.trimmed()),
         idOdbiorcy, kierunek});
}

// The order number goes with each line, so lines of different orders can be added to one document
// in a single call.
int PozycjeZleceniaDoDokumentu(DbConnection& c, const QString& dokUID, const QList<TPozycjaZlecenia>& linie) {
    QJsonArray a;
    for (const TPozycjaZlecenia& l : linie)
        a.append(QJsonObject{{QStringLiteral("WK"), l.wk},
                             {QStringLiteral("Indeks"), l.indeks},
                             {QStringLiteral("Ilosc"), l.ilosc},
                             {QStringLiteral("Cena"), l.cena},
                             {QStringLiteral("NrZlecenia"), l.nrZlecenia}});
    return c
        .scalar(QStringLiteral("SELECT sp_PozycjeZleceniaDoDokumentu(?, ?::jsonb)"),
                {dokUID, QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact))})
        .toInt();
}

// Returns one row at most, and the graphic forms read just that one. A null Konto is how they
// recognise that there is no default bank.
DbRows Sprzedawca(DbConnection& c, int nrMag) {
    // The bank's condition stands in the join: a warehouse without a default bank still prints its firm.
    return c.exec(QStringLiteral("SELECT MA.NazwaFirmy, MA.Ulica, MA.Kod_Pocztowy, MA.Miasto, MA.Nr_Mag, MA.Nazwa, "
                                 "MA.NIP, BW.Nazwa AS NazwaBanku, BW.Konto FROM tslMagazyn MA "
                                 "LEFT JOIN tslBankiWlasne BW ON BW.NrMag = MA.Nr_Mag AND BW.Domyslny "
                                 "WHERE MA.Nr_Mag = ? LIMIT 1"),
                  {nrMag});
}

DbRows Naglowek(DbConnection& c, const QString& zamUID) {
    return c.exec(QStringLiteral("SELECT * FROM rp_Zamowienia(?)"), {zamUID});
}

// Sorting by WK, Indeks and Lp brings an item's lines together for the pro-forma's subtotals.
// Without the flag the rows keep the order in which the database function returns them.
DbRows PozycjeWydruku(DbConnection& c, const QString& zamUID, bool wgIndeksu) {
    return c.exec(wgIndeksu ? QStringLiteral("SELECT * FROM rp_Zamowienia_Szcz(?) ORDER BY WK, Indeks, Lp")
                            : QStringLiteral("SELECT * FROM rp_Zamowienia_Szcz(?)"),
                  {zamUID});
}

DbRows VatWydruku(DbConnection& c, const QString& zamUID) {
    return c.exec(QStringLiteral("SELECT * FROM rp_Zamowienia_VAT(?)"), {zamUID});
}

// The firm's own data is the client row numbered 1, which therefore has to exist for the text
// forms to print a firm name.
DbRows WlasnaFirma(DbConnection& c) {
    return c.exec(QStringLiteral("SELECT * FROM tblKlienci WHERE IDOdbiorcy = 1"));
}

DbRows NaglowekZamWlasnego(DbConnection& c, const QString& zamUID) {
    return c.exec(QStringLiteral("SELECT * FROM rp_ZamWlasne(?)"), {zamUID});
}

DbRows PozycjeZamWlasnegoWydruku(DbConnection& c, const QString& zamUID) {
    return c.exec(QStringLiteral("SELECT * FROM rp_ZamWlasne_Szcz(?)"), {zamUID});
}

// The table's name is bound as an ordinary value, not built into the statement. A null result
// reads as 0.
qint64 OstatniNumer(DbConnection& c, const QString& tabela) {
    return c.scalar(QStringLiteral("SELECT Fn_OstatniNumerZam(?)"), {tabela}).toLongLong();
}

void ZmienAutonumer(DbConnection& c, const QString& tabela, qint64 nowy) {
    c.exec(QStringLiteral("SELECT sp_ZmianaAutonumeru(?, ?)"), {tabela, nowy});
}

} // namespace kalvero::ZamowieniaDb
