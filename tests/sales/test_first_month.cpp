// A new firm's first month on a database made without the demonstration data, through the routines the windows
// call: its items and clients, an own order and its receipt, a purchase receipt, a customer order and its issue, an
// invoice, a production order with its issue by recipe and its receipt, a receipt for a private buyer, a payment tied
// to the invoice and a correction, the month's stocktaking sheet and the accounting transfer file. Every total is the
// one worked out by hand in the comments.
#include "ProgramHarness.h"
#include "TestDb.h"
#include "U_AnsiText.h"
#include "U_Currency.h"
#include "U_DataSet.h"
#include "U_DbConnection.h"
#include "U_InwDb.h"
#include "U_ProdukcjaDb.h"
#include "U_SalesDb.h"
#include "U_Schema.h"
#include "U_SessionDb.h"
#include "U_TranFKRun.h"
#include "U_WplatyDb.h"
#include "U_ZamowieniaDb.h"

#include <QDate>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

using namespace kalvero;
using kalvero::test::DbTest;
using kalvero::test::ProgramHarness;

namespace {

class FirstMonth : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        Schema::loadStarterData(db());
        harness = std::make_unique<ProgramHarness>();
        harness->Login(params(), 1);
    }
    void TearDown() override {
        harness.reset();
        DbTest::TearDown();
    }
    // A day of the first month (March of the current year, inside the starting accounting period).
    static QDate day(int d) { return QDate(QDate::currentDate().year(), 3, d); }
    static QString polski(int d) { return day(d).toString(QStringLiteral("dd-MM-yyyy")); }
    // A stock document under an auto-numbered code, as the document window writes it (number 0).
    QString dokument(int kod, int klient, int d) {
        const QString uid = QStringLiteral("{MIES-%1}").arg(++m_seq);
        db().exec(
            QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                           "Waluta) VALUES (?, 1, ?, 0, ?, ?, 'ZŁ')"),
            {uid, kod, day(d), klient});
        return uid;
    }
    QString linia(const QString& dok, const QString& indeks, const QString& ilosc, const QString& netto,
                  const QString& brutto, const QString& vat, int wsk = 1, const QString& dostawa = {}) {
        const QString uid = QStringLiteral("{MIES-L%1}").arg(++m_seq);
        db().exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, "
                                 "CenaBrutto, VAT, WskaznikZmiany, WybranaDostawaUID) "
                                 "VALUES (?, ?, 1, ?, ?::numeric, ?::numeric, ?::numeric, ?, ?, ?)"),
                  {uid, dok, indeks, ilosc, netto, brutto, vat, wsk, dostawa.isEmpty() ? uid : dostawa});
        return uid;
    }
    TAutoDokSprz sprzedaz(const QString& typ, const QString& dok, int d, const QString& sposob) {
        TAutoDokSprz a;
        a.nrMag = 1;
        a.typ = typ;
        a.uidDokTrans = dok;
        a.dataWystawienia = day(d);
        a.dataSprzedazy = day(d);
        a.sposobZaplaty = sposob;
        a.terminDni = sposob == QLatin1String("przelew") ? 14 : 0;
        return a;
    }
    // Totals of a sales document per rate as "VAT:net/vat/gross".
    QStringList sumy(const QString& uid) {
        QStringList out;
        for (const DbRow& r : DokSprzedazySuma(db(), uid))
            out << QStringLiteral("%1:%2/%3/%4")
                       .arg(r.str(QStringLiteral("VAT")).trimmed(), r.money(QStringLiteral("WartoscNetto"))->toFixed(2),
                            r.money(QStringLiteral("WartoscVAT"))->toFixed(2),
                            r.money(QStringLiteral("WartoscBrutto"))->toFixed(2));
        return out;
    }
    // The stock of an item in warehouse 1 as "quantity@value" on the last day of the month.
    QString stan(const QString& indeks) {
        return db()
            .scalar(QStringLiteral("SELECT trim_scale(Ilosc) || '@' || to_char(Wartosc, 'FM999990.00') FROM "
                                   "Fn_StanMagazynuNaDzien(1, ?::date) WHERE Indeks = ?"),
                    {day(31), indeks})
            .toString();
    }

    std::unique_ptr<ProgramHarness> harness;
    int m_seq = 0;
};

} // namespace

TEST_F(FirstMonth, EveryTotalAgreesWithTheFiguresWorkedOutByHand) {
    // Day 1: the firm's own data, a supplier, a customer, three items and the bread's recipe (0,5 kg of flour a loaf).
    db().execScript(QStringLiteral(R"(
        UPDATE tblKlienci SET Nazwa_Firmy = 'Piekarnia i Kawiarnia Lipa', Ulica = 'Lipowa 5', Kod_Pocztowy = '62-800',
                              Miasto = 'Kalisz', NIP = '618-000-00-01' WHERE IDOdbiorcy = 1;
        INSERT INTO tblKlienci (IDOdbiorcy, Nr_Mag, Nazwa_Firmy, Ulica, Kod_Pocztowy, Miasto, NIP, IDKraju,
                                SposobZaplaty, IloscDniDoZaplaty) VALUES
            (2, 1, 'Młyn Zbożowy Łęczyca', 'Przemysłowa 40', '99-100', 'Łęczyca', '775-000-00-04', 'PL', 'przelew', 14),
            (3, 1, 'Kawiarnia Mocca', 'Rynek 7', '62-300', 'Września', '789-000-00-03', 'PL', 'przelew', 14);
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, JM_sprzedazy, VAT) VALUES
            (1, 'KAWA', 'Kawa ziarnista 1 kg', 1, 'Towary i usługi', 'szt', 'szt', '23'),
            (1, 'MAKA', 'Mąka żytnia', 1, 'Towary i usługi', 'kg', 'kg', '5'),
            (1, 'CHLEB', 'Chleb żytni', 1, 'Towary i usługi', 'szt', 'szt', '5');
        INSERT INTO tblReceptury (UID, WK, Indeks, Nr, Nazwa, DataZalozenia, NaIlosc, TypJM)
            VALUES ('{REC-CHLEB}', 1, 'CHLEB', 1, 'Chleb żytni', '2020-01-01', 1, 0);
        INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc, Wydajnosc)
            VALUES ('{REC-CHLEB}', 0, 1, 'MAKA', 0.5, 100);
    )"));

    // Day 2: an own order to the mill for 200 kg of flour at 3,00, received in full on one receipt: 600,00.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblZamowieniaWlasne (UID, Nr, IDDostawcy, NrMagDostawy, DataZam, SposobZaplaty, TerminZaplaty)
            VALUES ('{ZW-MAKA}', 1, 2, 1, current_date, 'przelew', current_date + 14);
        INSERT INTO tblZamowieniaWlasneSzcz (UID, UIDMain, WK, Indeks, IlZam, IlZreal, VAT, CenaReal)
            VALUES ('{ZW-MAKA-1}', '{ZW-MAKA}', 1, 'MAKA', 200, 0, '5', 3.00);
    )"));
    EXPECT_GT(ZamowieniaDb::PrzyjmijZZamowieniaWlasnego(
                  db(), QStringLiteral("{ZW-MAKA}"), QStringLiteral("{PZ-MAKA}"), 101, day(2),
                  {{QStringLiteral("{ZW-MAKA-1}"), QStringLiteral("200"), QStringLiteral("3.00"), QString()}}),
              0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT trim_scale(IlZreal)::text FROM tblZamowieniaWlasneSzcz "
                                         "WHERE UID = '{ZW-MAKA-1}'"))
                  .toString(),
              QStringLiteral("200"));
    // Day 3: a plain receipt of 50 coffees at 20,00: 1000,00.
    linia(dokument(101, 2, 3), QStringLiteral("KAWA"), QStringLiteral("50"), QStringLiteral("20.00"),
          QStringLiteral("24.60"), QStringLiteral("23"));
    EXPECT_EQ(stan(QStringLiteral("MAKA")), QStringLiteral("200@600.00"));
    EXPECT_EQ(stan(QStringLiteral("KAWA")), QStringLiteral("50@1000.00"));

    // Day 5: the café orders 10 coffees at 30,00 net; the order is issued in full and invoiced:
    // 10 × 30,00 = 300,00 net, 23 % = 69,00, 369,00 gross.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblZamowienia (UID, Nr, NrZamKlienta, IDOdbiorcy, Data, TerminRealizacji, Dok_NrMag, Waluta)
            VALUES ('{ZAM-MOCCA}', 1, 'M/1', 3, current_date, 14, 1, 'ZŁ');
        INSERT INTO tblZamowieniaSzcz (UID, MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, CenaZbytuNetto,
                                       CenaZbytuBrutto)
            VALUES ('{ZAM-MOCCA-1}', '{ZAM-MOCCA}', '0001', 1, 1, 'KAWA', 10, 30.00, 36.90);
    )"));
    EXPECT_GT(
        ZamowieniaDb::WydajZZamowienia(
            db(), QStringLiteral("{ZAM-MOCCA}"), QStringLiteral("{WZ-MOCCA}"), 201, day(5),
            {{QStringLiteral("{ZAM-MOCCA-1}"), QStringLiteral("10"), QStringLiteral("30.00"), QStringLiteral("0001")}}),
        0);
    const QString fv = AutoCreateDokSprz(
        db(), sprzedaz(QStringLiteral("FaVat"), QStringLiteral("{WZ-MOCCA}"), 5, QStringLiteral("przelew")));
    ASSERT_FALSE(fv.isEmpty());
    EXPECT_EQ(sumy(fv), QStringList{QStringLiteral("23:300.00/69.00/369.00")});
    EXPECT_EQ(stan(QStringLiteral("KAWA")), QStringLiteral("40@800.00"));

    // Days 8 and 9: production order ZP/1 for 20 loaves; the recipe issues 20 × 0,5 = 10 kg of flour (30,00), the
    // loaves are received at that cost, 1,50 a loaf.
    db().exec(QStringLiteral("INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, "
                             "Waluta) VALUES ('{ZP-1}', 1, 'ZP/1', 'Chleb na tydzień', current_date, 1, 'ZŁ')"));
    db().exec(QStringLiteral("INSERT INTO tslNryZlecenSzcz (UID_MainTab, WK, Indeks, Cena, Ilosc, UID_Receptura) "
                             "VALUES ('{ZP-1}', 1, 'CHLEB', 4.00, 20, '{REC-CHLEB}')"));
    const DbRows doWydania = ProdukcjaDb::PozycjeDlaZlecenia(db(), QStringLiteral("{ZP-1}"), -1, {}, true);
    ASSERT_EQ(doWydania.size(), 1);
    EXPECT_EQ(doWydania[0].str(QStringLiteral("Indeks")), QStringLiteral("MAKA"));
    EXPECT_EQ(doWydania[0].money(QStringLiteral("Rozchod"))->toFixed(3), QStringLiteral("10.000"));
    ProdukcjaDb::TNaglowekRozchodu rw;
    rw.uid = QStringLiteral("{RW-ZP-1}");
    rw.nrMag = 1;
    rw.kodDok = 213;
    rw.data = day(8);
    rw.idOdbiorcy = 1;
    rw.waluta = QStringLiteral("ZŁ");
    rw.nrZlecenia = QStringLiteral("ZP/1");
    rw.indeks = QStringLiteral("CHLEB");
    rw.opisIndeksu = ProdukcjaDb::OpisIndeksu(db(), 1, QStringLiteral("CHLEB"));
    EXPECT_GT(ProdukcjaDb::ZalozNaglowekRozchodu(db(), rw), 0);
    ProdukcjaDb::DodajTowarZlecenia(db(), rw.uid, 1, QStringLiteral("MAKA"), QStringLiteral("10"), rw.nrZlecenia);
    const QString pw = dokument(114, 1, 9);
    const QString chleb = linia(pw, QStringLiteral("CHLEB"), QStringLiteral("20"), QStringLiteral("1.50"),
                                QStringLiteral("1.58"), QStringLiteral("5"));
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET NrZlecenia = 'ZP/1' WHERE UID = ?"), {chleb});
    const std::optional<ProdukcjaDb::TPodsumowanie> zp = ProdukcjaDb::Podsumowanie(db(), QStringLiteral("ZP/1"), false);
    ASSERT_TRUE(zp);
    EXPECT_EQ(Currency::parse(zp->rozchod).toFixed(3), QStringLiteral("10.000"));
    EXPECT_EQ(Currency::parse(zp->przychod).toFixed(3), QStringLiteral("20.000"));
    EXPECT_EQ(stan(QStringLiteral("MAKA")), QStringLiteral("190@570.00"));
    EXPECT_EQ(stan(QStringLiteral("CHLEB")), QStringLiteral("20@30.00"));

    // Day 10: four loaves to a private buyer on a receipt: 4 × 4,00 = 16,00 net, 5 % = 0,80, 16,80 gross.
    const QString pa = dokument(203, 1, 10);
    linia(pa, QStringLiteral("CHLEB"), QStringLiteral("4"), QStringLiteral("4.00"), QStringLiteral("4.20"),
          QStringLiteral("5"));
    const QString par = AutoCreateDokSprz(db(), sprzedaz(QStringLiteral("Paragon"), pa, 10, QStringLiteral("gotówka")));
    ASSERT_FALSE(par.isEmpty());
    EXPECT_EQ(sumy(par), QStringList{QStringLiteral("5:16.00/0.80/16.80")});

    // Day 15: the café pays the invoice in full by transfer.
    EXPECT_EQ(PozostaloDoZaplaty(db(), fv)->toFixed(2), QStringLiteral("369.00"));
    const QString wyciag = db().scalar(QStringLiteral("INSERT INTO tblWplaty (Typ, NrMag, ID, Data, NrRap) "
                                                      "VALUES ('O', 1, NULL, ?, 1) RETURNING UID"),
                                       {day(15)})
                               .toString();
    db().exec(
        QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono) VALUES (?, ?, 369.00)"),
        {wyciag, fv});
    EXPECT_EQ(PozostaloDoZaplaty(db(), fv)->toFixed(2), QStringLiteral("0.00"));

    // Day 20: two coffees come back; the correction takes the quantity from 10 to 8:
    // -2 × 30,00 = -60,00 net, -13,80 VAT, -73,80 gross, and the two coffees return to stock at their cost.
    const QString wzLinia =
        db().scalar(QStringLiteral("SELECT UID FROM tblDokTransSzcz WHERE UID_MainTab = '{WZ-MOCCA}'")).toString();
    const QString kor = dokument(201, 3, 20);
    db().exec(QStringLiteral("UPDATE tblDokTrans SET DokSprz_Typ = 'FaVat', DokSprz_NrDok = ? WHERE UID = ?"),
              {db().scalar(QStringLiteral("SELECT NrDokumentu::text FROM tblDokSprzedazy WHERE UID = ?"), {fv}), kor});
    {
        DbTransaction tx(db());
        linia(kor, QStringLiteral("KAWA"), QStringLiteral("10"), QStringLiteral("30.00"), QStringLiteral("36.90"),
              QStringLiteral("23"), -1, wzLinia);
        linia(kor, QStringLiteral("KAWA"), QStringLiteral("8"), QStringLiteral("30.00"), QStringLiteral("36.90"),
              QStringLiteral("23"), 1, wzLinia);
        tx.commit();
    }
    TAutoDokSprz k = sprzedaz(QStringLiteral("FaKor"), kor, 20, QStringLiteral("przelew"));
    k.przyczynaKorekty = QStringLiteral("Zwrot dwóch opakowań");
    const QString fk = AutoCreateDokSprz(db(), k);
    ASSERT_FALSE(fk.isEmpty());
    EXPECT_EQ(sumy(fk), QStringList{QStringLiteral("23:-60.00/-13.80/-73.80")});

    // The month's sales register: 23 %: 300,00 - 60,00 = 240,00 net, 369,00 - 73,80 = 295,20 gross; 5 %: the
    // receipt's 16,00 and 16,80.
    QMap<QString, QString> rejestr;
    for (const DbRow& r : db().exec(QStringLiteral("SELECT VAT, Netto::text || '/' || Brutto::text AS t FROM "
                                                   "rp_RejestrVAT_zal(?, ?, 1, 'WSZYSTKIE', 0, 0)"),
                                    {day(1), day(31)}))
        rejestr.insert(r.str(QStringLiteral("VAT")).trimmed(), r.str(QStringLiteral("t")));
    EXPECT_EQ(rejestr, (QMap<QString, QString>{{QStringLiteral("23"), QStringLiteral("240.00/295.20")},
                                               {QStringLiteral("5"), QStringLiteral("16.00/16.80")}}));

    // The stock value at the month's end: coffee 50 - 10 + 2 = 42 at 20,00 (840,00), flour 200 - 10 = 190 at 3,00
    // (570,00), bread 20 - 4 = 16 at 1,50 (24,00): 1434,00 in all.
    EXPECT_EQ(stan(QStringLiteral("KAWA")), QStringLiteral("42@840.00"));
    EXPECT_EQ(stan(QStringLiteral("MAKA")), QStringLiteral("190@570.00"));
    EXPECT_EQ(stan(QStringLiteral("CHLEB")), QStringLiteral("16@24.00"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT to_char(sum(Wartosc), 'FM999990.00') FROM "
                                         "Fn_StanMagazynuNaDzien(1, ?::date)"),
                          {day(31)})
                  .toString(),
              QStringLiteral("1434.00"));

    // Day 31: the stocktaking finds coffee and bread as booked and 189 kg of flour, one short. The sheet prices each
    // line at its book price: coffee 42 × 20,00 = 840,00, flour 189 × 3,00 = 567,00, bread 16 × 1,50 = 24,00;
    // 1431,00 on the sheet, and the trial settlement finds the flour 1 kg (3,00) short.
    const int inw = db().scalar(QStringLiteral("INSERT INTO tblInwWykaz (NrInw, NrMag, Symbol, DataInw) "
                                               "VALUES (1, 1, ?, ?::date) RETURNING ID"),
                                {BiezacyOkresSpraw(db()), day(31)})
                        .toInt();
    EXPECT_EQ(InwDb::Generuj(db(), false, inw, QStringLiteral("1"), 1, 1, {}, QString()), 3);
    db().exec(QStringLiteral("UPDATE tblInwSpis SET Ilosc_fakt = CASE Indeks WHEN 'KAWA' THEN 42 WHEN 'MAKA' THEN 189 "
                             "ELSE 16 END WHERE ID = ?"),
              {inw});
    InwDb::Rozlicz(db(), false, inw);
    QStringList arkusz;
    for (const DbRow& r :
         db().exec(QStringLiteral("SELECT Indeks::text || ' ' || trim_scale(Ilosc) || ' x ' || "
                                  "to_char(Cena, 'FM999990.00') || ' = ' || "
                                  "to_char(Wartosc, 'FM999990.00') AS t FROM rp_Inw_arkR(?, '1', 0, 0)"),
                   {inw}))
        arkusz << r.str(QStringLiteral("t"));
    arkusz.sort();
    EXPECT_EQ(arkusz,
              (QStringList{QStringLiteral("CHLEB 16 x 1.50 = 24.00"), QStringLiteral("KAWA 42 x 20.00 = 840.00"),
                           QStringLiteral("MAKA 189 x 3.00 = 567.00")}));
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT to_char(sum(Wartosc), 'FM999990.00') FROM rp_Inw_arkR(?, '1', 0, 0)"), {inw})
            .toString(),
        QStringLiteral("1431.00"));

    // The month goes to the accounting program with rules for sales: receivable (201) Wn gross, sales (700) and
    // output VAT (221) Ma. The invoice and its correction: 201: 369,00 - 73,80 = 295,20; 700: 300,00 - 60,00 =
    // 240,00; 221: 69,00 - 13,80 = 55,20. The register lines hold the month's sales register: 23 %: 240,00 net and
    // 55,20 VAT; 5 %: the receipt's 16,00 and 0,80.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblTransmisjaFK (ID, NrMag, KodDok, Konto, Strona, Algorytm) VALUES
            (1, 1, 201, '201', true, 'BCS()'), (2, 1, 201, '700', false, 'NCS()'), (3, 1, 201, '221', false, 'VCS(23)');
    )"));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TTranFKParams transfer;
    transfer.tryb = 0;
    transfer.dataDo = polski(31);
    transfer.nrMag = 1;
    transfer.sciezka = folder.path() + QLatin1Char('/');
    transfer.alg = QStringLiteral("D0331");
    transfer.today = day(31).addDays(2);
    const TTranFKResult wynik = RunTranFK(db(), transfer, {});
    ASSERT_TRUE(wynik.ok) << wynik.message.toStdString() << wynik.detail.toStdString();
    QFile plik(wynik.pathAlg);
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    QMap<QString, Currency> konta, rejestrFk;
    for (const QString& l : DecodeAnsi(plik.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const QStringList f = l.split(QLatin1Char(';'));
        if (f[0] == QLatin1String("D") && f.size() > 4)
            konta[f[1]] += Currency::parse(f[4]);
        else if (f[0] == QLatin1String("R") && f.size() > 11) {
            rejestrFk[f[9] + QStringLiteral(" netto")] += Currency::parse(f[10]);
            rejestrFk[f[9] + QStringLiteral(" VAT")] += Currency::parse(f[11]);
        }
    }
    QStringList naKontach, rf;
    for (auto it = konta.cbegin(); it != konta.cend(); ++it)
        naKontach << it.key() + QLatin1Char('=') + it.value().toFixed(2);
    for (auto it = rejestrFk.cbegin(); it != rejestrFk.cend(); ++it)
        rf << it.key() + QLatin1Char('=') + it.value().toFixed(2);
    EXPECT_EQ(naKontach,
              (QStringList{QStringLiteral("201=295.20"), QStringLiteral("221=55.20"), QStringLiteral("700=240.00")}));
    EXPECT_EQ(rf, (QStringList{QStringLiteral("23 VAT=55.20"), QStringLiteral("23 netto=240.00"),
                               QStringLiteral("5 VAT=0.80"), QStringLiteral("5 netto=16.00")}));
}
