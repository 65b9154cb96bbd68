#include "U_RecepturyDb.h"

#include <QDate>

namespace kalvero {

DbRows ListaPozDlaRecTree(DbConnection& c, int wk, const QString& indeks, int nrMag, const QString& uidReceptury) {
    return c.exec(QStringLiteral("SELECT * FROM sp_ListaPozDlaRecTree(?, ?, 1.0, ?, ?)"),
                  {wk, indeks, nrMag, uidReceptury});
}

int RecepturaCopy(DbConnection& c, int wk, const QString& zrodlo, const QString& cel) {
    return c.scalar(QStringLiteral("SELECT sp_Receptura_Copy(?, ?, ?)"), {wk, zrodlo, cel}).toInt();
}

Currency KwotaReceptury(DbConnection& c, int nrMag, const QString& uidReceptury, int rodzaj) {
    return Currency::fromVariant(
               c.scalar(QStringLiteral("SELECT sum(Fn_OstatniaCenaZakupu(?, WK, Indeks, ?, localtimestamp)) "
                                       "FROM tblRecepturySzcz WHERE UID_MainTab = ?"),
                        {nrMag, rodzaj, uidReceptury}))
        .value_or(Currency());
}

std::optional<NazwaJm> NazwaIndeksu(DbConnection& c, int wk, const QString& indeks) {
    const DbRows r =
        c.exec(QStringLiteral("SELECT Nazwa, JM FROM tblKartOp WHERE WK = ? AND Indeks = ?"), {wk, indeks.trimmed()});
    if (r.isEmpty())
        return std::nullopt;
    return NazwaJm{r.first().str(QStringLiteral("Nazwa")), r.first().str(QStringLiteral("JM"))};
}

DbRows SzukajIndeksu(DbConnection& c, int wk, const QString& pole, const QString& tekst) {
    // The field comes from the search menu's two choices, never from typed text.
    const QString col = pole.compare(QLatin1String("Nazwa"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Nazwa")
                                                                                       : QStringLiteral("Indeks");
    return c.exec(
        QStringLiteral("SELECT * FROM tblKartOp WHERE WK = ? AND %1 ILIKE '%' || ? || '%' ORDER BY Indeks").arg(col),
        {wk, tekst.trimmed()});
}

Currency SumaProcentSkladowych(DbConnection& c, int id) {
    return Currency::fromVariant(
               c.scalar(QStringLiteral("SELECT sum(ProcentUdzialu) FROM tslSkladoweIndeksuSzcz WHERE ID = ?"), {id}))
        .value_or(Currency());
}

std::optional<KartSeriaMiejsce> KartSeriaSzukaj(DbConnection& c, const QString& nrSeryjny) {
    const DbRows r = c.exec(QStringLiteral("SELECT * FROM sp_KartSeria_Szukaj(?)"), {nrSeryjny.trimmed()});
    if (r.isEmpty())
        return std::nullopt;
    const DbRow& w = r.first();
    KartSeriaMiejsce m;
    m.nrMag = int(w.integer(QStringLiteral("NrMag")));
    m.kod = int(w.integer(QStringLiteral("Kod")));
    if (!w.isNull(QStringLiteral("NrDok")))
        m.nrDok = int(w.integer(QStringLiteral("NrDok")));
    m.uidDokTrans = w.str(QStringLiteral("UID_DokTrans"));
    m.uidLinii = w.str(QStringLiteral("UID_DokTransSzcz"));
    return m;
}

QString KartSeriaRozchodInfo(DbConnection& c, const QString& nrSeryjny) {
    const DbRows r = c.exec(QStringLiteral("SELECT * FROM sp_KartSeria_RozchodInfo(?)"), {nrSeryjny.trimmed()});
    if (r.isEmpty())
        return QString();
    const DbRow& w = r.first();
    if (w.isNull(QStringLiteral("NrDok")))
        return QStringLiteral("Do rozchodu");
    return QStringLiteral("%1 / %2 / %3: %4")
        .arg(w.str(QStringLiteral("Kod")), w.str(QStringLiteral("NrDok")),
             w.value(QStringLiteral("Data")).toDate().toString(QStringLiteral("dd-MM-yyyy")),
             w.str(QStringLiteral("Nazwa")));
}

QString IloscKartSeria(DbConnection& c, const QString& uidLinii) {
    return c.scalar(QStringLiteral("SELECT Fn_IloscKartSeria(?)"), {uidLinii}).toString();
}

void DodajPozycjeKoloru(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& kolor,
                        const QString& login) {
    c.exec(QStringLiteral("INSERT INTO tblKartPom (Nr_Mag, WK, Indeks, Data_wystawienia, WKP, Symbol, Ilosc, "
                          "Uzytkownik) VALUES (?, ?, ?, current_date, 'K', ?, 0, ?)"),
           {nrMag, wk, indeks.trimmed(), kolor, login});
}

int UstawStanKoloru(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& kolor, Currency ilosc) {
    return c.execAffected(QStringLiteral("UPDATE tblKartPom SET Ilosc = CAST(? AS numeric) WHERE WKP = 'K' AND "
                                         "Nr_Mag = ? AND WK = ? AND Indeks = ? AND Symbol = ?"),
                          {ilosc.toString(), nrMag, wk, indeks.trimmed(), kolor});
}

int UstawStanTerminu(DbConnection& c, int nrMag, int wk, const QString& indeks, const QDate& termin, Currency ilosc) {
    return c.execAffected(QStringLiteral("UPDATE tblKartPom SET Ilosc = CAST(? AS numeric) WHERE WKP = 'T' AND "
                                         "Nr_Mag = ? AND WK = ? AND Indeks = ? AND TerminWaznosci = ?"),
                          {ilosc.toString(), nrMag, wk, indeks.trimmed(), termin});
}

} // namespace kalvero
