/*
 * Wraps the SQL of the transfer in typed functions that keep no state of their own; what links the
 * calls is the selection the database holds for a warehouse. TransmisjaFK or TransmisjaFKWyc makes
 * that selection, the row functions then read it by warehouse number, and the matching Koniec
 * function marks it. Results come back either whole as DbRows or one row at a time through an
 * FkRowSink.
 */
#include "U_TranFKDb.h"

#include "U_DbConnection.h"
#include "U_SessionDb.h"

namespace kalvero {

namespace {

// For "tr_TransmisjaRejFK" and "smallint" this gives "SELECT * FROM
// tr_TransmisjaRejFK(?::smallint)".
QString call(const char* function, const char* type) {
    // The routine and its parameter's type come from this unit's own calls; the warehouse number is bound.
    return QStringLiteral("SELECT * FROM %1(?::%2)").arg(QLatin1String(function), QLatin1String(type));
}

// The number is bound as text, so the same code serves functions that take a varchar and those
// that take a smallint; the cast in the SQL sets the type.
DbRows rows(DbConnection& c, const char* function, const char* type, int nrMag) {
    return c.exec(call(function, type), {QString::number(nrMag)});
}

// Hands rows on as they arrive instead of collecting them, which keeps a long selection out of
// memory.
void rows(DbConnection& c, const char* function, const char* type, int nrMag, const FkRowSink& row) {
    ForEachRow(c, call(function, type), {QString::number(nrMag)}, row);
}

} // namespace

// The cut-off date is passed as the first moment of that day, because the database function takes
// a timestamp.
void TransmisjaFK(DbConnection& c, const QDate& dataDo, int nrMag, const QString& sciezka, const QString& pKs,
                  const QString& pRej, const QString& pKontr, const QString& pZak, int co) {
    c.exec(QStringLiteral("SELECT tr_TransmisjaFK(?::timestamp, ?::smallint, ?::varchar, ?::varchar, ?::varchar, "
                          "?::varchar, ?::varchar, ?::integer)"),
           {dataDo.startOfDay(), nrMag, sciezka, pKs, pRej, pKontr, pZak, co});
}

void TransmisjaFKKoniec(DbConnection& c, int nrMag) {
    c.exec(QStringLiteral("SELECT tr_TransmisjaFK_koniec(?::smallint)"), {nrMag});
}

// The coalesce matters: in SQL a null NazwaKodu would make the whole joined Opis null. UID comes
// last in the ordering so that documents equal in the other columns keep a fixed order.
DbRows TransmisjaFKDokumenty(DbConnection& c, int nrMag) {
    // The sales document's kind by the name the sales windows show.
    return c.exec(QStringLiteral("SELECT NrFaktury, Fn_NazwaTypuDokSprz(Typ) AS Typ, NrDokumentu, DataWystawienia, "
                                 "IDOdbiorcy::text AS SOdbiorcy, "
                                 "IDPlatnika::text AS SPlatnika, left(trim(coalesce(NazwaKodu, '')) || ' ' || "
                                 "NrDokumentu, 200) AS Opis FROM tr_TransmisjaFK_Dok(?::smallint) "
                                 "ORDER BY Data, KodDok, NrDok, UID"),
                  {nrMag});
}

// The kinds go in as one PostgreSQL array literal, so a single placeholder serves both one kind
// and two. EXISTS returns a row in either case.
bool JestOstatniaTransmisja(DbConnection& c, int nrMag, bool platnosci) {
    return c
        .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM tblTransmisjaFK_Wybor WHERE NrMag = ? AND Rodzaj = "
                               "ANY (?::varchar[]))"),
                {nrMag, platnosci ? QStringLiteral("{S,Z}") : QStringLiteral("{D}")})
        .toBool();
}

// The type has to match the parameter of the database function: this one takes the warehouse as
// varchar, the register functions below as smallint.
void TransmisjaAlgFK(DbConnection& c, int nrMag, const FkRowSink& row) {
    rows(c, "tr_TransmisjaAlgFK", "varchar", nrMag, row);
}
void TransmisjaRejFK(DbConnection& c, int nrMag, const FkRowSink& row) {
    rows(c, "tr_TransmisjaRejFK", "smallint", nrMag, row);
}
void TransmisjaRejZakFK(DbConnection& c, int nrMag, const FkRowSink& row) {
    rows(c, "tr_TransmisjaRejZakFK", "smallint", nrMag, row);
}
void TransmisjaOdbFK(DbConnection& c, int nrMag, const FkRowSink& row) {
    rows(c, "tr_TransmisjaOdbFK", "smallint", nrMag, row);
}
void TransmisjaFkWW(DbConnection& c, int nrMag, const FkRowSink& row) {
    rows(c, "tr_TransmisjaFk_WW", "smallint", nrMag, row);
}

void TransmisjaFKWyc(DbConnection& c, const QDate& dataDo, int nrMag, const QString& sciezka, const QString& pKs,
                     const QString& pKontr) {
    c.exec(QStringLiteral("SELECT tr_TransmisjaFK_Wyc(?::timestamp, ?::smallint, ?::varchar, ?::varchar, ?::varchar)"),
           {dataDo.startOfDay(), nrMag, sciezka, pKs, pKontr});
}

void TransmisjaFKKoniecWyc(DbConnection& c, int nrMag) {
    c.exec(QStringLiteral("SELECT tr_TransmisjaFK_koniec_Wyc(?::smallint)"), {nrMag});
}

void TransmisjaAlgFKWyc(DbConnection& c, int nrMag, const FkRowSink& row) {
    rows(c, "tr_TransmisjaAlgFK_Wyc", "varchar", nrMag, row);
}
// Returned whole, unlike the payment rows that go to a sink.
DbRows TransmisjaAlgFKWycProt(DbConnection& c, int nrMag) {
    return rows(c, "tr_TransmisjaAlgFK_Wyc_Prot", "smallint", nrMag);
}
void TransmisjaOdbFKWyc(DbConnection& c, int nrMag, const FkRowSink& row) {
    rows(c, "tr_TransmisjaOdbFK_Wyc", "smallint", nrMag, row);
}

QDate OstatniaDataDoTransmisji(DbConnection& c, int nrMag, bool platnosci) {
    // Document runs are logged with a null Typ, which "= NULL" would not match; IS NOT DISTINCT
    // FROM treats two nulls as equal. The ID decides between entries with the same Aktualizacja.
    const QVariant v =
        c.scalar(QStringLiteral("SELECT DataDo FROM tblTransmisjaFK_Wyk WHERE Nr_mag = ? AND "
                                "Typ IS NOT DISTINCT FROM ? ORDER BY Aktualizacja DESC, ID DESC "
                                "LIMIT 1"),
                 {nrMag, platnosci ? QVariant(QStringLiteral("W")) : QVariant(QMetaType(QMetaType::QString))});
    return v.isNull() ? QDate() : v.toDate();
}

// `found` tells a missing warehouse from one whose names are empty.
TFkMagazyn MagazynProtokolu(DbConnection& c, int nrMag) {
    TFkMagazyn m;
    const DbRows r =
        c.exec(QStringLiteral("SELECT NazwaFirmy, Nr_Mag, Nazwa FROM tslMagazyn WHERE Nr_Mag = ?"), {nrMag});
    if (r.isEmpty())
        return m;
    m.found = true;
    m.nazwaFirmy = r[0].str(QStringLiteral("NazwaFirmy"));
    m.nazwa = r[0].str(QStringLiteral("Nazwa"));
    m.nrMag = int(r[0].integer(QStringLiteral("Nr_Mag")));
    return m;
}

// session_user is the role that logged in; unlike current_user it does not change inside a
// SECURITY DEFINER function or after SET ROLE.
QString WykonawcaTransmisji(DbConnection& c) {
    return c.scalar(QStringLiteral("SELECT session_user::text")).toString();
}

QString NazwaFirmyFK(DbConnection& c) {
    return c.scalar(QStringLiteral("SELECT Nazwa_Firmy FROM tblKlienci WHERE IDOdbiorcy = 1")).toString();
}

DbRows AlgorytmyTransmisji(DbConnection& c, bool platnosci) {
    return c.exec(platnosci ? QStringLiteral("SELECT * FROM tblTransmisjaFK_Wyc ORDER BY NrMag, ID")
                            : QStringLiteral("SELECT * FROM tblTransmisjaFK ORDER BY NrMag, KodDok, ID"));
}

// The result is cast to text in the SQL, so it arrives with the digits the database wrote and does
// not pass through a floating-point number.
QString ObliczAlgorytm(DbConnection& c, const QString& algorytm, const QString& kwotyJson) {
    return c.scalar(QStringLiteral("SELECT tr_AlgorytmOblicz(?::text, ?::jsonb)::text"), {algorytm, kwotyJson})
        .toString();
}

} // namespace kalvero

namespace kalvero {
DbRows MagazynyTransmisji(DbConnection& c) {
    return MagazynyRows(c);
}
} // namespace kalvero
