#include "U_SalesDb.h"

#include "U_DateArg.h"
#include "U_DateText.h"
#include "U_MyDB.h"
#include "U_SalesKinds.h"

namespace kalvero {

namespace {
QVariant opt(const std::optional<Currency>& c) {
    return c ? QVariant(c->toString()) : QVariant();
}
QVariant optText(const QString& s) {
    return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed());
}
} // namespace

TBoundSql ListaDokSprzedazy(bool wszystkie, int nrMag, const QString& typ, const QString& okres, const QString& uid) {
    // The list reads the table itself, so that the rows stay writable. The status columns come from the document's
    // kept state (tblDokSprzedazyStan, kept by the database's triggers as lines, bindings and corrections change),
    // joined by the UID's exact bytes: one index probe per row, so the first page costs about what the bare rows do
    // however many lines the documents have. The texts are those of Fn_FakturaZatwierdzonaStr,
    // Fn_FakturaZafiskalizowanaStr and Fn_FakturaKorygowana.
    static const QString cols = QStringLiteral(
        "SELECT TAB.*, "
        "CASE WHEN coalesce(ST.Zatwierdzonych, 0) = 0 THEN 'nie' WHEN ST.Zatwierdzonych = ST.Pozycji THEN 'Tak' "
        "ELSE 'Częściowo' END AS FaZatw, "
        "CASE WHEN coalesce(ST.Zafiskalizowanych, 0) = 0 THEN 'nie' WHEN ST.Zafiskalizowanych = ST.Pozycji THEN 'Tak' "
        "ELSE 'Częściowo' END AS FaZaf, "
        "CASE WHEN ST.Korekt > 0 THEN 'K' ELSE '' END AS DokKor, "
        "M.Prefix AS PrefixMag, M.Suffix AS SuffixMag "
        "FROM tblDokSprzedazy TAB "
        "LEFT JOIN tblDokSprzedazyStan ST ON ST.UID = TAB.UID::text COLLATE \"C\" "
        "LEFT JOIN tslMagazyn M ON M.Nr_Mag = TAB.NrMag ");
    if (wszystkie || uid.isEmpty())
        return {cols + QStringLiteral("WHERE TAB.NrMag = ? AND TAB.Typ = ? AND TAB.OkresNumeracji = ? "
                                      "ORDER BY TAB.NrMag, TAB.Typ, TAB.NrDokumentu DESC"),
                {nrMag, typ, okres}};
    return {cols + QStringLiteral("WHERE TAB.UID = ?"), {uid}};
}

TBoundSql BankiWlasne(int nrMag) {
    return {QStringLiteral("SELECT ID, Nazwa || ' ' || coalesce(Konto, '') AS Nazwa, Domyslny FROM tslBankiWlasne "
                           "WHERE NrMag = ? ORDER BY Nazwa"),
            {nrMag}};
}

TBoundSql RozliczeniaZaliczek(const QString& uidDokSprz) {
    return {QStringLiteral("SELECT R.*, Fn_DokSprzedazyInfo(R.UID_DokSprzItem) AS Info "
                           "FROM tblRozliczenieZaliczek R WHERE R.UID_DokSprz = ? ORDER BY R.Aktualizacja"),
            {uidDokSprz}};
}

int LiczbaDokSprzedazy(DbConnection& c, int nrMag, const QString& okres) {
    const QVariant v = c.scalar(
        QStringLiteral(
            "SELECT count(*) FROM tblDokSprzedazy WHERE NrMag = ? AND Fn_OkresSpraw(DataWystawienia::date) = ?"),
        {nrMag, okres});
    return v.isNull() ? -1 : v.toInt();
}

DbRows DokSprzedazySzcz(DbConnection& c, const QString& uid) {
    return c.callProc(QStringLiteral("sp_DokSprzedazySzcz"), {uid.trimmed()});
}

DbRows DokSprzedazySuma(DbConnection& c, const QString& uid) {
    return c.callProc(QStringLiteral("sp_DokSprzedazySuma"), {uid.trimmed()});
}

std::optional<TWartoscDokSprz> DokSprzPodsumowanie(DbConnection& c, const QString& uid) {
    const DbRows rows = c.callProc(QStringLiteral("sp_DokSprz_Podsumowanie"), {uid.trimmed()});
    if (rows.isEmpty())
        return std::nullopt;
    const DbRow& r = rows.first();
    return TWartoscDokSprz{r.money(QStringLiteral("WartoscNetto")).value_or(Currency()),
                           r.money(QStringLiteral("WartoscBrutto")).value_or(Currency()),
                           r.money(QStringLiteral("WartoscVAT")).value_or(Currency())};
}

int ZmienPozycje(DbConnection& c, const TZmianaPozycji& z) {
    const DbRows rows = c.exec(
        QStringLiteral("SELECT sp_DokTransSzczUpdateWithDelete(?, ?, ?, CAST(? AS numeric), CAST(? AS numeric), "
                       "CAST(? AS numeric), ?, CAST(? AS numeric), CAST(? AS numeric), CAST(? AS numeric), ?, ?) AS n"),
        {z.uid.trimmed(), z.wk, z.indeks, opt(z.oldCN), opt(z.oldCB), opt(z.oldU), optText(z.oldV), opt(z.newCN),
         opt(z.newCB), opt(z.newU), z.newV.trimmed().isEmpty() ? QVariant() : QVariant(z.newV.trimmed().toUpper()),
         z.allItems});
    return rows.isEmpty() ? 0 : int(rows.first().integer(QStringLiteral("n")));
}

DbRows ListaDokTrans(DbConnection& c, const TKryteriaListy& k) {
    return c.exec(
        QStringLiteral("SELECT * FROM sp_ListaDokTrans(?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)"),
        {k.uid, k.nrMag, k.typ, k.klient, k.klientDok, k.dni, k.numery, k.kodDok, k.uidDokTrans, k.platnik ? 1 : 0});
}

DbRows ListaDokTransView(DbConnection& c, const QString& uid) {
    return c.callProc(QStringLiteral("sp_ListaDokTransView"), {uid});
}

bool ZaznaczDokTrans(DbConnection& c, const QString& uid, const QString& uidDokTrans, bool zaznacz,
                     const QString& klient) {
    const DbRows rows = c.exec(QStringLiteral("SELECT OK FROM sp_ListaDokTransUpdate(?, ?, ?, ?)"),
                               {zaznacz ? 1 : 0, klient, uidDokTrans, uid});
    return !rows.isEmpty() && rows.first().boolean(QStringLiteral("OK"));
}

TPrefixSuffix PodpowiedzPrefixSuffix(DbConnection& c, int nrMag, const QDate& data, const QString& typ) {
    const DbRows rows = c.exec(QStringLiteral("SELECT Fn_FormatNrFaUzytkownika(0, ?, CAST(? AS date), ?) AS prefix, "
                                              "Fn_FormatNrFaUzytkownika(1, ?, CAST(? AS date), ?) AS suffix"),
                               {nrMag, data, typ, nrMag, data, typ});
    if (rows.isEmpty())
        return {};
    return {rows.first().str(QStringLiteral("prefix")), rows.first().str(QStringLiteral("suffix"))};
}

int NowyNumerDokumentu(DbConnection& c, const QString& okres, int nrMag, const QString& typ) {
    const QVariant v = c.scalar(QStringLiteral("SELECT Fn_NowyNumerDokumentuSprzedazy(?, ?, ?)"), {okres, nrMag, typ});
    return v.isNull() ? 0 : v.toInt();
}

QString KolejnyNrIdent(DbConnection& c) {
    return c
        .scalar(QStringLiteral("SELECT DokHandNr FROM tblDokSprzedazy WHERE DokHandNr IS NOT NULL "
                               "ORDER BY DokHandNr DESC LIMIT 1"))
        .toString();
}

QString AutoCreateDokSprz(DbConnection& c, const TAutoDokSprz& a) {
    return c
        .scalar(QStringLiteral("SELECT sp_AutoCreateDokSprz(?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {a.nrMag, a.typ, a.uidDokTrans, DateArg(a.dataWystawienia), DateArg(a.dataSprzedazy), a.sposobZaplaty,
                 a.terminDni, a.faktureOdebral, a.towarOdebral, a.nrRej, a.idBanku, a.przyczynaKorekty, a.opis,
                 DateArg(a.dataZaliczki), a.centrumSprzedazy, a.okresVat})
        .toString();
}

TZmianaStatusu ZmianaStatusu(const QString& uid, QChar status, bool wartosc) {
    return {QStringLiteral("SELECT sp_ZmienStatusDokSprz(?, ?, ?)"), {uid, QString(status), wartosc}};
}

std::optional<TDaneDokSprz> DaneDokSprz(DbConnection& c, const QString& uid) {
    const DbRows rows =
        c.exec(QStringLiteral("SELECT NrMag, Typ, NrDokumentu FROM tblDokSprzedazy WHERE UID = ?"), {uid});
    if (rows.isEmpty())
        return std::nullopt;
    const DbRow& r = rows.first();
    return TDaneDokSprz{uid, int(r.integer(QStringLiteral("NrMag"))), r.str(QStringLiteral("Typ")),
                        int(r.integer(QStringLiteral("NrDokumentu")))};
}

QString DokSprzedazyDokumentu(DbConnection& c, const QString& uidDokTrans) {
    return c.scalar(QStringLiteral("SELECT UID_DokSprzedazy FROM tblDokTrans WHERE UID = ?"), {uidDokTrans}).toString();
}

std::optional<TKlientSprz> KlientSprz(DbConnection& c, int idOdbiorcy) {
    const DbRows rows = c.exec(
        QStringLiteral("SELECT Nazwa_Firmy, SposobZaplaty, coalesce(IloscDniDoZaplaty, 0) AS Dni, Data_Oswiadczenia, "
                       "coalesce(DomyslnyBankWlasny, 0) AS Bank, Ulica, Kod_Pocztowy, Miasto, NIP, "
                       "coalesce(IDPlatnika, 0) AS Platnik FROM tblKlienci WHERE IDOdbiorcy = ?"),
        {idOdbiorcy});
    if (rows.isEmpty())
        return std::nullopt;
    const DbRow& r = rows.first();
    TKlientSprz k;
    k.nazwa = r.str(QStringLiteral("Nazwa_Firmy"));
    k.sposobZaplaty = r.str(QStringLiteral("SposobZaplaty"));
    k.dniDoZaplaty = int(r.integer(QStringLiteral("Dni")));
    k.dataOswiadczenia = r.date(QStringLiteral("Data_Oswiadczenia"));
    k.bankWlasny = int(r.integer(QStringLiteral("Bank")));
    k.ulica = r.str(QStringLiteral("Ulica"));
    k.kodPocztowy = r.str(QStringLiteral("Kod_Pocztowy"));
    k.miasto = r.str(QStringLiteral("Miasto"));
    k.nip = r.str(QStringLiteral("NIP"));
    k.platnik = int(r.integer(QStringLiteral("Platnik")));
    return k;
}

DbRows NaglowekPodgladuFaktury(DbConnection& c, const QString& uid) {
    return c.exec(QStringLiteral("SELECT d.Typ, d.Prefix, d.NrDokumentu, d.Suffix, d.DataWystawienia, "
                                 "k.Nazwa_Firmy, k.Ulica, k.Kod_Pocztowy, k.Miasto FROM tblDokSprzedazy d "
                                 "LEFT JOIN tblKlienci k ON k.IDOdbiorcy = d.IDOdbiorcy WHERE d.UID = ?"),
                  {uid});
}

DbRows DokTransDoWystawienia(DbConnection& c, const QString& dokTransUid) {
    return c.exec(
        QStringLiteral("SELECT h.Nr_Mag, h.KodDok, h.Nr_dokum, h.Data_wystawienia, h.IDOdbiorcy, h.Waluta, "
                       "h.UID_DokSprzedazy, h.DokSprz_Typ, h.DokSprz_NrDok, coalesce(h.TypKorekty, 0) AS TypKorekty, "
                       "h.DokSprz_DataSprz, k.Rodzaj, k.FnDok, k.Detal, k.WKzaliczki IS NOT NULL AS Zal, k.Symbol "
                       "FROM tblDokTrans h JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok "
                       "WHERE h.UID = ?"),
        {dokTransUid});
}

QStringList StawkiVAT(DbConnection& c) {
    QStringList out;
    for (const DbRow& r : c.exec(QStringLiteral("SELECT VAT FROM tslVAT ORDER BY Kolejnosc, VAT")))
        out << r.str(QStringLiteral("VAT"));
    return out;
}

QVariant DomyslnyBankWlasny(DbConnection& c, int nrMag) {
    const DbRows b = c.exec(
        QStringLiteral("SELECT ID FROM tslBankiWlasne WHERE NrMag = ? AND Domyslny ORDER BY ID LIMIT 1"), {nrMag});
    return b.isEmpty() ? QVariant() : b.first().value(QStringLiteral("ID"));
}

QString TypDokSprzKodu(DbConnection& c, int nrMag, const QVariant& kodDok) {
    return c
        .scalar(QStringLiteral("SELECT TypDokSprz FROM tslKodyDok WHERE Nr_Mag = ? AND KodDok = ?"), {nrMag, kodDok})
        .toString();
}

QStringList BrakiDanychFirmy(DbConnection& c) {
    const std::optional<TKlientSprz> f = KlientSprz(c, 1);
    const TKlientSprz k = f.value_or(TKlientSprz{});
    QStringList braki;
    for (const auto& [value, name] : {std::pair{k.nazwa, "nazwa firmy"},
                                      {k.ulica, "ulica"},
                                      {k.kodPocztowy, "kod pocztowy"},
                                      {k.miasto, "miasto"},
                                      {k.nip, "NIP"}})
        if (value.trimmed().isEmpty())
            braki << QString::fromUtf8(name);
    return braki;
}

QString KomunikatBrakowDanychFirmy(const QStringList& braki) {
    if (braki.isEmpty())
        return {};
    return QStringLiteral("Dane własnej firmy (klient nr 1) są niepełne, brak: %1. Faktura drukuje je jako dane "
                          "sprzedawcy - uzupełnij je w menu Kartoteki, \"Kontrahenci\".")
        .arg(braki.join(QStringLiteral(", ")));
}

QStringList OsobyUprawnione(DbConnection& c, int idOdbiorcy, QChar rodzaj) {
    QStringList out;
    const DbRows rows =
        rodzaj.isNull()
            ? c.exec(QStringLiteral("SELECT coalesce(Imie, '') || ' ' || coalesce(Nazwisko, '') AS T "
                                    "FROM tblUprawnioneOsoby WHERE IDOdbiorcy = ? AND Wazne ORDER BY Nazwisko, Imie"),
                     {idOdbiorcy})
            : c.exec(QStringLiteral("SELECT coalesce(Imie, '') || ' ' || coalesce(Nazwisko, '') AS T "
                                    "FROM tblUprawnioneOsoby WHERE IDOdbiorcy = ? AND Wazne AND RodzajUp IN ('M', ?) "
                                    "ORDER BY Domyslny DESC, Nazwisko, Imie"),
                     {idOdbiorcy, QString(rodzaj)});
    for (const DbRow& r : rows)
        out << r.str(QStringLiteral("T")).trimmed();
    return out;
}

QStringList PojazdyUprawnione(DbConnection& c, int idOdbiorcy) {
    QStringList out;
    for (const DbRow& r : c.exec(QStringLiteral("SELECT NrRej FROM tblUprawnionePojazdy WHERE IDOdbiorcy = ? AND Wazne "
                                                "ORDER BY Domyslny DESC, NrRej"),
                                 {idOdbiorcy}))
        out << r.str(QStringLiteral("NrRej"));
    return out;
}

bool MaUpustyKlienta(DbConnection& c, int idOdbiorcy) {
    return !c.scalar(QStringLiteral("SELECT 1 FROM tblUpustyKlientaSzcz WHERE IDOdbiorcy = ? LIMIT 1"), {idOdbiorcy})
                .isNull();
}

std::optional<TDokDoNoty> DokumentDoNoty(DbConnection& c, const QString& uid) {
    const DbRows rows = c.exec(
        QStringLiteral("SELECT KL.Nazwa_Firmy, coalesce(KL.Ulica, '') || ' ' || coalesce(KL.Kod_Pocztowy, '') || ' ' "
                       "|| coalesce(KL.Miasto, '') AS Adres, KL.NIP, DS.Typ, DS.Prefix, DS.NrDokumentu, DS.Suffix, "
                       "DS.DataWystawienia, DS.SposobZaplaty, DS.TerminZaplaty "
                       "FROM tblDokSprzedazy DS JOIN tblKlienci K0 ON K0.IDOdbiorcy = DS.IDOdbiorcy "
                       "JOIN tblKlienci KL ON KL.IDOdbiorcy = coalesce(K0.IDPlatnika, K0.IDOdbiorcy) "
                       "WHERE DS.UID = ?"),
        {uid});
    if (rows.isEmpty())
        return std::nullopt;
    const DbRow& r = rows.first();
    TDokDoNoty d;
    d.nazwaFirmy = r.str(QStringLiteral("Nazwa_Firmy"));
    d.adres = r.str(QStringLiteral("Adres"));
    d.nip = r.str(QStringLiteral("NIP"));
    d.nrFa = NumerNoty(r.str(QStringLiteral("Typ")), r.str(QStringLiteral("Prefix")),
                       int(r.integer(QStringLiteral("NrDokumentu"))), r.str(QStringLiteral("Suffix")));
    const QDate wyst = r.date(QStringLiteral("DataWystawienia"));
    const QDate term = r.date(QStringLiteral("TerminZaplaty"));
    d.platnosc = r.str(QStringLiteral("SposobZaplaty")) + QLatin1Char(' ') + DateText(term) + QStringLiteral("tj. (") +
                 QString::number(DniTerminu(wyst, term)) + QStringLiteral(" dni)");
    return d;
}

int DodajNote(DbConnection& c, const QDate& data, int idOdbiorcy, const QString& uidFa, const QString& trescPrzed,
              const QString& trescPo) {
    return c
        .scalar(QStringLiteral("SELECT sp_DodajNote(CAST(? AS date), ?, ?, ?, ?)"),
                {data, idOdbiorcy, uidFa, trescPrzed, trescPo})
        .toInt();
}

DbRows DokumentyKlienta(DbConnection& c, int idOdbiorcy) {
    return c.exec(
        QStringLiteral("SELECT Typ || ' ' || coalesce(Prefix, '') || '/' || NrDokumentu || '/' || "
                       "coalesce(Suffix, '') || ' z dnia: ' || to_char(DataWystawienia, 'YYYY-MM-DD') AS Info, "
                       "UID FROM tblDokSprzedazy WHERE IDOdbiorcy = ? ORDER BY Aktualizacja DESC LIMIT 20"),
        {idOdbiorcy});
}

std::optional<QString> NotatkaDokumentu(DbConnection& c, const QString& uid) {
    const DbRows rows = c.exec(QStringLiteral("SELECT OpisDokum FROM tblDokSprzedazy WHERE UID = ?"), {uid});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().str(QStringLiteral("OpisDokum"));
}

QList<TUpustKlienta> UpustyKlienta(DbConnection& c, int idOdbiorcy) {
    QList<TUpustKlienta> out;
    for (const DbRow& r : c.callProc(QStringLiteral("sp_PobierzUpustyKlienta"), {idOdbiorcy})) {
        TUpustKlienta u;
        u.idUpustu = int(r.integer(QStringLiteral("IDUpustu")));
        u.nazwa = r.str(QStringLiteral("Nazwa"));
        u.procent = r.money(QStringLiteral("Procent")).value_or(Currency());
        u.limit = r.money(QStringLiteral("Limit")).value_or(Currency());
        out << u;
    }
    return out;
}

Currency WartoscFaktury(DbConnection& c, const QString& uid) {
    return Currency::fromVariant(c.scalar(QStringLiteral("SELECT Fn_WartoscFaktury(?)"), {uid})).value_or(Currency());
}

void ZastosujUpustyKlienta(DbConnection& c, const QString& uid, int idOdbiorcy, const QList<TUdzielonyUpust>& upusty) {
    QStringList ids, procenty, kwoty;
    for (const TUdzielonyUpust& u : upusty) {
        ids << QString::number(u.idUpustu);
        procenty << u.procent.toString();
        kwoty << u.kwota.toString();
    }
    auto arr = [](const QStringList& l) {
        return QStringLiteral("{") + l.join(QLatin1Char(',')) + QStringLiteral("}");
    };
    c.exec(QStringLiteral("SELECT sp_ZastosujUpustyKlientaSzcz(?, ?, CAST(? AS integer[]), CAST(? AS numeric[]), "
                          "CAST(? AS numeric[]))"),
           {uid, idOdbiorcy, arr(ids), arr(procenty), arr(kwoty)});
}

QString DokSprzedazyInfo(DbConnection& c, const QString& uid) {
    return c.scalar(QStringLiteral("SELECT Fn_DokSprzedazyInfo(?)"), {uid}).toString();
}

QList<DataSetDef> ZbioryRozliczenZaliczek() {
    return {DataSetDef(QStringLiteral("q_RozliczenieZaliczek"), QString(),
                       QStringLiteral("SELECT R.*, Fn_DokSprzedazyInfo(R.UID_DokSprzItem) AS Info FROM "
                                      "tblRozliczenieZaliczek R WHERE false"),
                       1u << DataSetTag::MainData)};
}

} // namespace kalvero
