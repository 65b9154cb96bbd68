#include "AsortDbFixture.h"
#include "U_GrupyMask.h"
#include "U_KodyDok.h"
#include "U_MasterDataDb.h"
#include "U_SessionDb.h"

#include <QDate>
#include <thread>

using namespace kalvero;
using kalvero::test::AsortDbTest;

namespace {

class MasterDb : public AsortDbTest {
protected:
    QString namePath(int id) {
        return db()
            .scalar(QStringLiteral("SELECT AsortNamePath FROM tslAsortyment WHERE Asortyment = ?"), {id})
            .toString();
    }
    QString itemPath(const QString& indeks) {
        const DbRows r = db().exec(
            QStringLiteral("SELECT AsortNamePath || '|' || AsortymentNazwa AS p FROM tblKartOp WHERE Indeks = ?"),
            {indeks});
        return r.isEmpty() ? QString() : r.first().str(QStringLiteral("p"));
    }
    QString refused(const std::function<void()>& f) {
        try {
            f();
        } catch (const EDatabaseError& e) {
            return QString::fromUtf8(e.what());
        }
        ADD_FAILURE() << "expected a refusal";
        return QString();
    }
};

TEST_F(MasterDb, TreePathsFollowRenamesAndMovesDownToTheItems) {
    const int food = node(QStringLiteral("Spożywcze"));
    const int dry = node(QStringLiteral("Sypkie"), food);
    const int flour = node(QStringLiteral("Mąki"), dry);
    const int chem = node(QStringLiteral("Chemia"));
    item(QStringLiteral("MAKA"), flour);
    EXPECT_EQ(namePath(flour), QStringLiteral("Spożywcze\\Sypkie\\"));
    EXPECT_EQ(itemPath(QStringLiteral("MAKA")), QStringLiteral("Spożywcze\\Sypkie\\|Mąki"))
        << "the item takes its node's name and path whatever the writer sent";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Typ FROM tslAsortyment WHERE Asortyment = ?"), {flour}).toString(),
              QStringLiteral("PODRZĘDNY"));

    db().exec(QStringLiteral("UPDATE tslAsortyment SET Nazwa = 'Artykuły spożywcze' WHERE Asortyment = ?"), {food});
    EXPECT_EQ(namePath(flour), QStringLiteral("Artykuły spożywcze\\Sypkie\\"));
    EXPECT_EQ(itemPath(QStringLiteral("MAKA")), QStringLiteral("Artykuły spożywcze\\Sypkie\\|Mąki"));

    // Moving a branch under another root carries its sub-nodes and items along.
    db().exec(QStringLiteral("UPDATE tslAsortyment SET AsortRecPath = ? WHERE Asortyment = ?"),
              {AsortHex(chem) + QLatin1Char('\\'), dry});
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT AsortRecPath FROM tslAsortyment WHERE Asortyment = ?"), {flour}).toString(),
        AsortHex(chem) + QLatin1Char('\\') + AsortHex(dry) + QLatin1Char('\\'));
    EXPECT_EQ(itemPath(QStringLiteral("MAKA")), QStringLiteral("Chemia\\Sypkie\\|Mąki"));

    // A node cannot go under itself, name a path the tree does not have, or leave sub-nodes or items behind.
    EXPECT_FALSE(refused([&] {
                     db().exec(QStringLiteral("UPDATE tslAsortyment SET AsortRecPath = ? WHERE Asortyment = ?"),
                               {AsortHex(chem) + QLatin1Char('\\') + AsortHex(dry) + QLatin1Char('\\'), chem});
                 }).isEmpty());
    EXPECT_FALSE(refused([&] {
                     db().exec(QStringLiteral("INSERT INTO tslAsortyment (Typ, Nazwa, AsortRecPath) "
                                              "VALUES ('PODRZĘDNY', 'Sierota', '0000FFFF\\')"));
                 }).isEmpty());
    EXPECT_FALSE(
        refused([&] { db().exec(QStringLiteral("DELETE FROM tslAsortyment WHERE Asortyment = ?"), {dry}); }).isEmpty());
    EXPECT_FALSE(refused([&] {
                     db().exec(QStringLiteral("DELETE FROM tslAsortyment WHERE Asortyment = ?"), {flour});
                 }).isEmpty());
    EXPECT_FALSE(refused([&] {
                     db().exec(QStringLiteral("INSERT INTO tslAsortyment (Typ, Nazwa) VALUES ('GŁÓWNY', 'A\\B')"));
                 }).isEmpty());
    db().exec(QStringLiteral("DELETE FROM tblKartOp"));
    db().exec(QStringLiteral("DELETE FROM tslAsortyment WHERE Asortyment = ?"), {flour});
}

// What a node says holds for the nodes below it: an item two levels down takes the nearest ancestor's margins and
// counts as lying under each of its ancestors, never under a sibling.
TEST_F(MasterDb, AncestorsReachTheItemsOfTheirSubtree) {
    const int food = node(QStringLiteral("Spożywcze"));
    const int flour = node(QStringLiteral("Mąki"), food);
    const int rye = node(QStringLiteral("Żytnie"), flour);
    const int groats = node(QStringLiteral("Kasze"), food);
    db().exec(QStringLiteral("UPDATE tslAsortyment SET MarzaHurt = 12.5, MarzaDetal = 30 WHERE Asortyment = ?"),
              {food});
    db().exec(QStringLiteral("UPDATE tslAsortyment SET MarzaHurt = 8 WHERE Asortyment = ?"), {flour});
    item(QStringLiteral("MAKA"), rye);
    const DbRow m = db().exec(QStringLiteral("SELECT MarzaHurt::text AS h, MarzaDetal::text AS d FROM "
                                             "sp_MarzeAsortymentu(1, 'MAKA')"))
                        .first();
    EXPECT_EQ(m.str(QStringLiteral("h")), QStringLiteral("8.00"));
    EXPECT_EQ(m.str(QStringLiteral("d")), QStringLiteral("30.00"));
    struct Case {
        int wezel;
        bool pod;
    } cases[] = {{rye, true}, {flour, true}, {food, true}, {groats, false}};
    for (const Case& c : cases)
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Fn_WAsortymencie(?, ?)"), {rye, c.wezel}).toBool(), c.pod)
            << c.wezel;
}

TEST_F(MasterDb, GroupMaskRoundTripsEveryBit) {
    UtworzListeBitow(db(), QStringLiteral("tblKartOp"));
    UtworzListeBitow(db(), QStringLiteral("tblKartOp")); // a second run keeps the rows and their names
    const DbRows rows = PobierzGrupy(db(), QStringLiteral("tblKartOp"));
    ASSERT_EQ(rows.size(), 64);
    item(QStringLiteral("G"), 1);
    for (int bit = 0; bit < 64; ++bit) {
        const qint64 waga = rows[bit].integer(QStringLiteral("Waga"));
        EXPECT_EQ(waga, GrupyMask::Waga(bit)) << bit;
        db().exec(QStringLiteral("UPDATE tblKartOp SET Grupy = ? WHERE Indeks = 'G'"), {waga});
        const qint64 back = db().scalar(QStringLiteral("SELECT Grupy FROM tblKartOp WHERE Indeks = 'G'")).toLongLong();
        EXPECT_EQ(back, waga) << bit;
        EXPECT_TRUE(GrupyMask::Bit(back, bit));
        EXPECT_EQ(GrupyMask::ZTekstu(GrupyMask::Tekst(back)), back);
    }
    QList<qint64> all;
    for (const DbRow& r : rows)
        all << r.integer(QStringLiteral("Waga"));
    db().exec(QStringLiteral("UPDATE tblKartOp SET Grupy = ? WHERE Indeks = 'G'"), {GrupyMask::Suma(all)});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Grupy FROM tblKartOp WHERE Indeks = 'G'")).toLongLong(), -1);
    EXPECT_FALSE(refused([&] { UtworzListeBitow(db(), QStringLiteral("tblDokTrans")); }).isEmpty());
    EXPECT_FALSE(refused([&] {
                     db().exec(
                         QStringLiteral("UPDATE tslGrupy SET Waga = 3 WHERE Tabela = 'tblKartOp' AND NrBitu = 1"));
                 }).isEmpty())
        << "a weight is always its bit";
}

TEST_F(MasterDb, FormatSpansAreCheckedAndNumberedOnceEach) {
    const QString login = QStringLiteral("admin");
    UstawNazwePolaFormatuIndeksu(db(), 1, QStringLiteral("Grupa"), 0, login);
    UstawNazwePolaFormatuIndeksu(db(), 5, QStringLiteral("Numer"), 4, login);
    struct Case {
        int pos;
        int width;
        bool ok;
    } cases[] = {{8, 2, false}, {3, 3, false}, {16, 4, false}, {16, 3, true}, {9, 0, true}, {5, -1, true}};
    for (const Case& c : cases) {
        bool ok = true;
        try {
            UstawNazwePolaFormatuIndeksu(db(), c.pos, QStringLiteral("Pole"), c.width, login);
        } catch (const EDatabaseError&) {
            ok = false;
        }
        EXPECT_EQ(ok, c.ok) << c.pos << " " << c.width;
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT AutoNumPrecyzja FROM tblFormatIndeksu WHERE ID = 5")).toInt(), 4)
        << "-1 keeps the width";
    EXPECT_FALSE(refused([&] { UstawNazwePolaFormatuIndeksu(db(), 2, QStringLiteral("  "), 0, login); }).isEmpty());
    TFormatIndeksLista f;
    PobierzDaneFormatuIndeksu(db(), f);
    EXPECT_EQ(f.Pola[5].NazwaPola, QStringLiteral("Pole"));
    EXPECT_EQ(f.Pola[5].AutoNumPrecyzja, 4);

    item(QStringLiteral("AB  0007"), 1);
    item(QStringLiteral("AB  0012X"), 1);
    item(QStringLiteral("AC  0099"), 1);
    item(QStringLiteral("AB  0500"), 1, 2);
    EXPECT_EQ(FormatIndeksuNextIDGrupy(db(), 1, QStringLiteral("AB"), 5), 13);
    EXPECT_EQ(FormatIndeksuNextIDGrupy(db(), 1, QStringLiteral("AB"), 5), 14) << "a number is handed out once";
    EXPECT_EQ(FormatIndeksuNextIDGrupy(db(), 1, QStringLiteral("ab"), 5), 15) << "codes compare in upper case";
    EXPECT_EQ(FormatIndeksuNextIDGrupy(db(), 1, QStringLiteral("AD"), 5), 1);
    // The span is as long as the format says: a counter left beyond it (by a longer span) exhausts nobody's numbers,
    // and a position that is not numbered hands out none.
    db().exec(QStringLiteral("UPDATE toolNumeracjaIndeksu SET OstatniNr = 1234567 WHERE Prefiks = 'AB  '"));
    EXPECT_EQ(FormatIndeksuNextIDGrupy(db(), 1, QStringLiteral("AB"), 5), 13);
    EXPECT_TRUE(refused([&] {
                    FormatIndeksuNextIDGrupy(db(), 1, QStringLiteral("AB"), 3);
                }).contains(QStringLiteral("nie jest numerowane automatycznie")));

    // Two users numbering the same span at once get different numbers.
    QList<qint64> got[2];
    std::thread users[2];
    for (int u = 0; u < 2; ++u)
        users[u] = std::thread([&, u] {
            auto c = openSecond();
            for (int i = 0; i < 20; ++i)
                got[u] << FormatIndeksuNextIDGrupy(*c, 1, QStringLiteral("ZZ"), 5);
        });
    for (auto& t : users)
        t.join();
    QSet<qint64> all;
    for (const auto& g : got)
        for (qint64 n : g)
            all.insert(n);
    EXPECT_EQ(all.size(), 40);
}

// A code typed at the end of a span, the number after it handed out, and the item deleted: what is left of the span
// is numbered from where the numbering stood, over what items hold, however the counter ended; a number that left is
// not given again.
TEST_F(MasterDb, ASpanWhoseLastItemIsGoneIsNotExhausted) {
    const QString login = QStringLiteral("admin");
    UstawNazwePolaFormatuIndeksu(db(), 1, QStringLiteral("Grupa"), 0, login);
    UstawNazwePolaFormatuIndeksu(db(), 2, QStringLiteral("Numer"), 4, login);
    for (const char* code : {"Q0001", "Q0002", "Q0003", "Q9998"})
        item(QString::fromLatin1(code), 1);
    EXPECT_EQ(FormatIndeksuNextIDGrupy(db(), 1, QStringLiteral("Q"), 2), 9999);
    db().exec(QStringLiteral("DELETE FROM tblKartOp WHERE Indeks = 'Q9998'"));
    EXPECT_EQ(FormatIndeksuNextIDGrupy(db(), 1, QStringLiteral("Q"), 2), 4);
    EXPECT_EQ(FormatIndeksuNextIDGrupy(db(), 1, QStringLiteral("Q"), 2), 5);
    item(QStringLiteral("Q0007"), 1);
    EXPECT_EQ(FormatIndeksuNextIDGrupy(db(), 1, QStringLiteral("Q"), 2), 6);
    EXPECT_EQ(FormatIndeksuNextIDGrupy(db(), 1, QStringLiteral("Q"), 2), 8) << "a number an item holds is stepped over";
    // Every number after where the numbering stands held by an item or kept aside: the span is exhausted, in the
    // program's words.
    db().exec(QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) "
                             "SELECT 1, 'Q' || lpad(n::text, 4, '0'), 'x', 1, 'x', 'szt', '23' "
                             "FROM generate_series(8, 9999) n WHERE n <> 9998"));
    EXPECT_TRUE(refused([&] {
                    FormatIndeksuNextIDGrupy(db(), 1, QStringLiteral("Q"), 2);
                }).contains(QStringLiteral("Wyczerpano numery pola autonumeracji")));
}

TEST_F(MasterDb, ReadOnlyLoginsCannotChangeOutsideTheNavigator) {
    addWarehouse(1, QStringLiteral("Główny"));
    addWarehouse(2, QStringLiteral("Drugi"));
    db().exec(QStringLiteral("INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok, DefDokHead) VALUES "
                             "(1, 101, 'PZ', 'Zakup', 1, 1, 'Opis,'), (1, 201, 'WZ', 'Sprzedaż', 2, 2, ''), "
                             "(2, 201, 'WZ', 'Sprzedaż z dwójki', 2, 2, 'Nr_Faktury,')"));
    const QString reader = createLogin(QStringLiteral("czytelnik"), QStringLiteral("Haslo-1"));
    const QString writer = createLogin(QStringLiteral("pisarz"), QStringLiteral("Haslo-2"));
    db().exec(QStringLiteral("INSERT INTO toolSysMenuUz (IDMod, Login, Name, Typ) VALUES "
                             "(1, ?, 'miSL_KodyDok', 2), (1, ?, 'miTB_FormatIndeksu', 2), (1, ?, 'miSL_KodyDok', 1), "
                             "(1, ?, 'miSL_FormatIndeksuZSLP', 2)"),
              {reader, reader, writer, reader});
    DbConnection r;
    r.open(loginParams(reader, QStringLiteral("Haslo-1")));
    EXPECT_EQ(PrawoDoMenu(r, QStringLiteral("miSL_KodyDok")), 2);
    EXPECT_EQ(PrawoDoMenu(r, QStringLiteral("miTB_KartOp")), 0);
    EXPECT_TRUE(refused([&] { KopiujKodyDok(r, 1, 2); }).contains(QStringLiteral("tylko do odczytu")));
    EXPECT_TRUE(refused([&] {
                    UstawNazwePolaFormatuIndeksu(r, 1, QStringLiteral("X"), 0, reader);
                }).contains(QStringLiteral("tylko do odczytu")));
    EXPECT_TRUE(refused([&] {
                    FormatIndeksuNextIDGrupy(r, 1, QStringLiteral("A"), 2);
                }).contains(QStringLiteral("tylko do odczytu")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tslKodyDok WHERE Nr_Mag = 2")).toInt(), 1);
    // The grouped format: its four groups made once however often the window opens; renaming is refused to the
    // reader and refused empty to anyone.
    UpdateFormatIndeksuZSLP(db(), QStringLiteral("admin"));
    UpdateFormatIndeksuZSLP(r, reader);
    EXPECT_EQ(FormatIndeksuZSLPGrupy(r), (QStringList{QStringLiteral("GATUNEK"), QStringLiteral("GRUBOSC"),
                                                      QStringLiteral("KLASA"), QStringLiteral("SORTYMENT")}));
    EXPECT_TRUE(refused([&] {
                    UstawNazweGrupyFormatuIndeksuZSLP(r, QStringLiteral("KLASA"), QStringLiteral("X"), reader);
                }).contains(QStringLiteral("tylko do odczytu")));
    EXPECT_FALSE(refused([&] {
                     UstawNazweGrupyFormatuIndeksuZSLP(db(), QStringLiteral("KLASA"), QStringLiteral(" "), {});
                 }).isEmpty());
    EXPECT_FALSE(refused([&] {
                     UstawNazweGrupyFormatuIndeksuZSLP(db(), QStringLiteral("BRAK"), QStringLiteral("Brak"), {});
                 }).isEmpty());
    EXPECT_EQ(NazwaGrupyFormatuIndeksuZSLP(r, QStringLiteral("KLASA")), QStringLiteral("Klasa"));

    DbConnection w;
    w.open(loginParams(writer, QStringLiteral("Haslo-2")));
    EXPECT_EQ(KopiujKodyDok(w, 1, 2), 1) << "code 101 is copied, code 201 of the target stays";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nazwa FROM tslKodyDok WHERE Nr_Mag = 2 AND KodDok = 201")).toString(),
              QStringLiteral("Sprzedaż z dwójki"));
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT DefDokHead FROM tslKodyDok WHERE Nr_Mag = 2 AND KodDok = 101")).toString(),
        QStringLiteral("Opis,"));
    EXPECT_FALSE(refused([&] { KopiujKodyDok(w, 2, 2); }).isEmpty());

    // A definition is copied from the current warehouse's code when several warehouses have it.
    EXPECT_EQ(KodDoKopiiDefinicji(db(), 201, 2)->str(QStringLiteral("DefDokHead")), QStringLiteral("Nr_Faktury,"));
    EXPECT_EQ(KodDoKopiiDefinicji(db(), 201, 1)->str(QStringLiteral("DefDokHead")), QString());
    EXPECT_EQ(KodDoKopiiDefinicji(db(), 101, 3)->integer(QStringLiteral("Nr_Mag")), 1)
        << "without the current warehouse's code, the lowest-numbered warehouse's";
    EXPECT_FALSE(KodDoKopiiDefinicji(db(), 999, 1).has_value());
}

TEST_F(MasterDb, MaskPreviewIsTheNumberTheNextDocumentGets) {
    addWarehouse(7, QStringLiteral("Siódemka"));
    addPeriod();
    db().exec(QStringLiteral("UPDATE tslMagazyn SET Prefix = 'FV/<R4>/<MAG2>/', Suffix = '/<MAG4>-<MC>' "
                             "WHERE Nr_Mag = 7"));
    db().exec(QStringLiteral("INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok) VALUES "
                             "(7, 310, 'Pz', 'Przyjęcie', 1, 14)"));
    db().execScript(QStringLiteral("INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) VALUES (1, 'Firma')"));
    const QDate today = QDate::currentDate();
    const QString prefix = PodgladMaski(db(), QStringLiteral("FV/<R4>/<MAG2>/"), 7, today);
    EXPECT_EQ(prefix, QStringLiteral("FV/%1/07/").arg(today.year()));
    const QString suffix = PodgladMaski(db(), QStringLiteral("/<MAG4>-<MC>"), 7, today);
    db().exec(QStringLiteral("INSERT INTO tblDokTrans (Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta) "
                             "VALUES (7, 310, 0, ?, 1, 'ZŁ')"),
              {today});
    const DbRow doc = db().exec(QStringLiteral("SELECT Prefix, Suffix FROM tblDokTrans WHERE Nr_Mag = 7")).first();
    EXPECT_EQ(doc.str(QStringLiteral("Prefix")), prefix);
    EXPECT_EQ(doc.str(QStringLiteral("Suffix")), suffix);
    // Without a warehouse its markers lose only their brackets; a batch mask's running number shows zeros.
    EXPECT_EQ(PodgladMaski(db(), QStringLiteral("<MAG2>-<MAG4>"), std::nullopt, today), QStringLiteral("MAG2-MAG4"));
    EXPECT_EQ(PodgladMaski(db(), QStringLiteral("<R2><NNNN>"), 7, today),
              today.toString(QStringLiteral("yy")) + "0000");
}

TEST_F(MasterDb, IssueMethodStaysWhileTheWarehouseHoldsStock) {
    addWarehouse(1, QStringLiteral("Główny"));
    item(QStringLiteral("A"), 1);
    db().exec(QStringLiteral("UPDATE tslMagazyn SET MetodaRozchodu = 2 WHERE Nr_Mag = 1"));
    db().exec(QStringLiteral("INSERT INTO tblKartStanB (UID_MainTab, Nr_Mag, WK, Indeks, Data_wystawienia, PR) "
                             "VALUES ('{D1}', 1, 1, 'A', now(), 5)"));
    EXPECT_TRUE(refused([&] {
                    db().exec(QStringLiteral("UPDATE tslMagazyn SET MetodaRozchodu = 1 WHERE Nr_Mag = 1"));
                }).contains(QStringLiteral("ma stany")));
    db().exec(QStringLiteral("UPDATE tslMagazyn SET Nazwa = 'Zmieniony' WHERE Nr_Mag = 1"));
    db().exec(QStringLiteral("UPDATE tblKartStanB SET PR = 0"));
    db().exec(QStringLiteral("UPDATE tslMagazyn SET MetodaRozchodu = 1 WHERE Nr_Mag = 1"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MetodaRozchodu FROM tslMagazyn WHERE Nr_Mag = 1")).toInt(), 1);
}

TEST_F(MasterDb, EveryDocumentFunctionCanBeStored) {
    const DbRows rows = db().exec(QStringLiteral("SELECT Kod, Nazwa, P, R FROM tslFunkcjeDok ORDER BY Kod"));
    ASSERT_EQ(rows.size(), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(rows[i].integer(QStringLiteral("Kod")), i + 1);
        bool p = false, r = false;
        ASSERT_TRUE(KodyDok::KierunekFunkcji(i + 1, p, r));
        EXPECT_EQ(rows[i].boolean(QStringLiteral("P")), p) << i + 1;
        EXPECT_EQ(rows[i].boolean(QStringLiteral("R")), r) << i + 1;
    }
}

} // namespace
