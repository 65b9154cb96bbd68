// Production against the real server: production orders from customer orders, materials issued by recipe through
// the stock engine, raw materials of a production receipt, the register's summary, order numbers, attachments and
// cost calculations with an accounting database of known turnovers.
#include "ProductionFixture.h"
#include "U_KosztyFK.h"
#include "U_ProdukcjaDb.h"
#include "U_RecepturyDb.h"
#include "Waits.h"

#include <functional>
#include <memory>
#include <vector>

using namespace kalvero;
using namespace kalvero::test;

namespace {

QString txt(const QVariant& v) {
    return Currency::fromVariant(v).value_or(Currency()).toFixed(3);
}

// The header of an issue of production order ZP/7's materials in warehouse 1, as the issue dialog fills it.
ProdukcjaDb::TNaglowekRozchodu rozchodZlecenia(const QString& uid, const QDate& data) {
    ProdukcjaDb::TNaglowekRozchodu n;
    n.uid = uid;
    n.nrMag = 1;
    n.kodDok = 213;
    n.data = data;
    n.idOdbiorcy = 5;
    n.waluta = QStringLiteral("ZŁ");
    n.nrZlecenia = QStringLiteral("ZP/7");
    return n;
}

} // namespace

class ProductionDb : public ProductionTest {};

TEST_F(ProductionDb, CustomerOrderBecomesAProductionOrderOneToOne) {
    ProdukcjaDb::AutoCreateDokZlec(db(), 1, zamowienieUID(), QStringLiteral("{ZL-NEW}"), QStringLiteral("ZP/1"),
                                   QStringLiteral("K/15 'x'"), day(3, 1), QDate(), day(3, 15), QStringLiteral("Chleb"));
    const DbRows h = db().exec(QStringLiteral("SELECT * FROM tslNryZlecen WHERE UID = '{ZL-NEW}'"));
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h.first().str(QStringLiteral("NrZlecenia")), QStringLiteral("ZP/1"));
    EXPECT_EQ(h.first().str(QStringLiteral("NrKontraktu")), QStringLiteral("K/15 'x'")) << "apostrophes kept as typed";
    EXPECT_EQ(h.first().integer(QStringLiteral("IDOdbiorcy")), 5);
    EXPECT_EQ(h.first().date(QStringLiteral("DataRozpoczecia")), day(3, 1));
    EXPECT_TRUE(h.first().isNull(QStringLiteral("DataZakonczenia")));
    const DbRows s = db().exec(QStringLiteral("SELECT Indeks, Ilosc, Cena, UID_Receptura, IndeksKlienta FROM "
                                              "tslNryZlecenSzcz WHERE UID_MainTab = '{ZL-NEW}' ORDER BY Aktualizacja"));
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0].str(QStringLiteral("Indeks")), QStringLiteral("P"));
    EXPECT_EQ(txt(s[0].value(QStringLiteral("Ilosc"))), QStringLiteral("10.000"));
    EXPECT_EQ(s[0].str(QStringLiteral("UID_Receptura")), recepturaUID());
    EXPECT_EQ(s[0].str(QStringLiteral("IndeksKlienta")), QStringLiteral("KP-1"));
    EXPECT_TRUE(s[1].isNull(QStringLiteral("UID_Receptura"))) << "B has no recipe";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Status FROM tblZamowienia WHERE UID = '{ZAM-1}'")).toInt(), 5);

    // The same number again is refused and writes nothing.
    EXPECT_TRUE(ProdukcjaDb::NrZleceniaZajety(db(), QStringLiteral("zp/1")));
    const QString msg = refused(
        [&] {
            ProdukcjaDb::AutoCreateDokZlec(db(), 1, zamowienieUID(), QStringLiteral("{ZL-2}"), QStringLiteral("ZP/1"),
                                           {}, day(3, 1), {}, {}, QStringLiteral("x"));
        },
        QStringLiteral("KV030"));
    EXPECT_EQ(msg, QStringLiteral("Numer zamówienia już został zajęty"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tslNryZlecen")).toInt(), 1);
}

// Another user saves the same production-order number while this one is being made: the number is told taken.
TEST_F(ProductionDb, ANumberTakenMeanwhileByAnotherUserIsRefusedByName) {
    auto a = login();
    a->beginTransaction();
    a->exec(QStringLiteral("INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, "
                           "Waluta) VALUES ('{ZL-A}', 1, 'ZP/R', 'Chleb', current_date, 5, 'ZŁ')"));
    const ConnectParams p = params();
    const QString zamowienie = zamowienieUID();
    Workstation drugi;
    drugi.start(p, [&](DbConnection& b) {
        ProdukcjaDb::AutoCreateDokZlec(b, 1, zamowienie, QStringLiteral("{ZL-B}"), QStringLiteral("ZP/R"), {},
                                       day(3, 1), {}, {}, QStringLiteral("x"));
    });
    EXPECT_TRUE(drugi.waitsForLock(p)) << "the second save waits for the number";
    a->commit();
    drugi.join();
    EXPECT_EQ(drugi.sqlState, QStringLiteral("KV030")) << drugi.message.toStdString();
    EXPECT_EQ(drugi.message, QStringLiteral("Numer zamówienia już został zajęty"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tslNryZlecenSzcz WHERE UID_MainTab = '{ZL-B}'")).toInt(),
              0);
}

TEST_F(ProductionDb, MaterialsOfAnOrderAreIssuedByRecipeThroughTheStockEngine) {
    const QString uid = zlecenie(QStringLiteral("ZP/7"), QStringLiteral("10"));
    // The whole order: 20 A and 5 B; for one product the same here.
    const DbRows cale = ProdukcjaDb::PozycjeDlaZlecenia(db(), uid, -1, {}, true);
    ASSERT_EQ(cale.size(), 2);
    EXPECT_EQ(cale[0].str(QStringLiteral("Indeks")), QStringLiteral("A"));
    EXPECT_EQ(txt(cale[0].value(QStringLiteral("Ilosc"))), QStringLiteral("20.000"));
    EXPECT_EQ(txt(cale[1].value(QStringLiteral("Rozchod"))), QStringLiteral("5.000"));
    EXPECT_EQ(cale[0].integer(QStringLiteral("IDODbiorcy")), 5);
    EXPECT_EQ(cale[0].str(QStringLiteral("NrZlecenia")), QStringLiteral("ZP/7"));
    const DbRows jeden = ProdukcjaDb::PozycjeDlaZlecenia(db(), uid, 1, QStringLiteral("P"), false);
    ASSERT_EQ(jeden.size(), 2);
    EXPECT_EQ(txt(jeden[1].value(QStringLiteral("Ilosc"))), QStringLiteral("5.000"));
    EXPECT_TRUE(ProdukcjaDb::PozycjeDlaZlecenia(db(), uid, 1, QStringLiteral("A"), false).isEmpty());

    // An issue of 20 A and 2 B: numbered and booked by the engine, the order number on the lines.
    ProdukcjaDb::TNaglowekRozchodu n = rozchodZlecenia(QStringLiteral("{RW-1}"), day(3, 2));
    n.indeks = QStringLiteral("A");
    n.opisIndeksu = ProdukcjaDb::OpisIndeksu(db(), 1, QStringLiteral("A"));
    const int nr = ProdukcjaDb::ZalozNaglowekRozchodu(db(), n);
    EXPECT_GT(nr, 0);
    ProdukcjaDb::DodajTowarZlecenia(db(), n.uid, 1, QStringLiteral("A"), QStringLiteral("20.000"), n.nrZlecenia);
    ProdukcjaDb::DodajTowarZlecenia(db(), n.uid, 1, QStringLiteral("B"), QStringLiteral("2"), n.nrZlecenia);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Opis FROM tblDokTrans WHERE UID = '{RW-1}'")).toString(),
              QStringLiteral("Zlecenie: ZP/7, dotyczy: A (opis A)"));
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("A")), QStringLiteral("980"));
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("B")), QStringLiteral("998"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE UID_MainTab = '{RW-1}' AND "
                                         "NrZlecenia = 'ZP/7'"))
                  .toInt(),
              2);
    // What is left to issue for the whole order.
    const DbRows reszta = ProdukcjaDb::PozycjeDlaZlecenia(db(), uid, -1, {}, true);
    EXPECT_EQ(txt(reszta[0].value(QStringLiteral("Rozchod"))), QStringLiteral("0.000"));
    EXPECT_EQ(txt(reszta[1].value(QStringLiteral("Rozchod"))), QStringLiteral("3.000"));
    // More than the stock, even meant above the order's need, is refused by the engine, not written.
    EXPECT_THROW(ProdukcjaDb::DodajTowarZlecenia(db(), n.uid, 1, QStringLiteral("A"), QStringLiteral("5000"),
                                                 n.nrZlecenia, true),
                 EDatabaseError);
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("A")), QStringLiteral("980"));

    // The register's summary agrees with the documents: 22 issued; a production receipt of 10 P counts as received.
    std::optional<ProdukcjaDb::TPodsumowanie> p = ProdukcjaDb::Podsumowanie(db(), QStringLiteral("ZP/7"), false);
    ASSERT_TRUE(p);
    EXPECT_EQ(txt(p->rozchod), QStringLiteral("22.000"));
    EXPECT_EQ(txt(p->przychod), QStringLiteral("0.000"));
    const QString pw = doc(1, 114, day(3, 3).toString(Qt::ISODate));
    const QString l = line(pw, QStringLiteral("P"), QStringLiteral("10"), QStringLiteral("7"));
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET NrZlecenia = 'ZP/7' WHERE UID = ?"), {l});
    p = ProdukcjaDb::Podsumowanie(db(), QStringLiteral("ZP/7"), false);
    EXPECT_EQ(txt(p->przychod), QStringLiteral("10.000"));
    p = ProdukcjaDb::Podsumowanie(db(), QStringLiteral("ZP/7"), false, 1, QStringLiteral("A"));
    EXPECT_EQ(txt(p->rozchod), QStringLiteral("20.000"));
    EXPECT_EQ(txt(p->przychod), QStringLiteral("0.000"));
    // With the number kept in the header only headers count: none carries it yet.
    p = ProdukcjaDb::Podsumowanie(db(), QStringLiteral("ZP/7"), true);
    EXPECT_EQ(txt(p->rozchod), QStringLiteral("0.000"));
}

// The issue dialog writes an order's materials in one insert: the same lines the line-by-line writer makes (price,
// gross price, VAT, order number); with an unknown item among them the whole is refused and the lines go one by one,
// only the unknown one reported.
TEST_F(ProductionDb, MaterialsWrittenTogetherAreTheLinesWrittenOneByOne) {
    auto header = [&](const QString& uid) {
        const ProdukcjaDb::TNaglowekRozchodu n = rozchodZlecenia(uid, day(3, 2));
        ProdukcjaDb::ZalozNaglowekRozchodu(db(), n);
        return n.nrZlecenia;
    };
    auto lines = [&](const QString& uid) {
        QStringList out;
        for (const DbRow& r : db().exec(
                 QStringLiteral("SELECT Indeks || ' ' || trim_scale(IloscBrutto) || ' @' || trim_scale(Cena) || '/' || "
                                "trim_scale(CenaBrutto) || ' ' || VAT || ' ' || NrZlecenia AS s FROM tblDokTransSzcz "
                                "WHERE UID_MainTab = ? ORDER BY Indeks, IloscBrutto"),
                 {uid}))
            out << r.str(QStringLiteral("s"));
        return out;
    };
    const QString nr = header(QStringLiteral("{RW-1}"));
    ProdukcjaDb::DodajTowarZlecenia(db(), QStringLiteral("{RW-1}"), 1, QStringLiteral("B"), QStringLiteral("2"), nr);
    ProdukcjaDb::DodajTowarZlecenia(db(), QStringLiteral("{RW-1}"), 1, QStringLiteral("A"), QStringLiteral("3.5"), nr);
    header(QStringLiteral("{RW-2}"));
    QStringList reported;
    auto report = [&](int i, const QString& blad) {
        if (!blad.isEmpty())
            reported << QStringLiteral("%1: %2").arg(i).arg(blad);
    };
    ProdukcjaDb::DodajTowaryZlecenia(
        db(), QStringLiteral("{RW-2}"),
        {{1, QStringLiteral("B"), QStringLiteral("2")}, {1, QStringLiteral("A"), QStringLiteral("3.5")}}, nr, report);
    EXPECT_TRUE(reported.isEmpty()) << reported.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines(QStringLiteral("{RW-2}")), lines(QStringLiteral("{RW-1}")));
    EXPECT_EQ(lines(QStringLiteral("{RW-2}")).size(), 2);

    header(QStringLiteral("{RW-3}"));
    ProdukcjaDb::DodajTowaryZlecenia(db(), QStringLiteral("{RW-3}"),
                                     {{1, QStringLiteral("B"), QStringLiteral("2")},
                                      {1, QStringLiteral("NIE-MA"), QStringLiteral("1")},
                                      {1, QStringLiteral("A"), QStringLiteral("3.5")}},
                                     nr, report);
    EXPECT_EQ(reported, QStringList{QStringLiteral("1: Nie ma indeksu NIE-MA w kartotece 1.")});
    EXPECT_EQ(lines(QStringLiteral("{RW-3}")), lines(QStringLiteral("{RW-1}")));
}

// Users issue one production order's materials at once, each the whole-order proposal read before any of them
// saved (20 A and 5 B for 10 P): the first holds the order while the others wait for it, and they, the need gone
// meanwhile, are told so; between them the order's need is issued once. One product's materials may then be issued
// again on purpose; typed above the need they are refused.
TEST_F(ProductionDb, UsersIssuingOneOrdersMaterialsAtOnceIssueItsNeedOnce) {
    for (const int uzytkownicy : {2, 4}) {
        SCOPED_TRACE(uzytkownicy);
        const QString nr = QStringLiteral("ZP/%1").arg(uzytkownicy);
        const QString uid = zlecenie(nr, QStringLiteral("10"));
        const QString przedA = stanIndeksu(1, QStringLiteral("A"));
        const ConnectParams p = params();
        // What each user's dialog does: a header of its own, the proposal, then the ticked lines.
        auto wydaj = [uid, nr](DbConnection& c, const QString& rw) {
            ProdukcjaDb::TNaglowekRozchodu n = rozchodZlecenia(rw, day(3, 2));
            n.nrZlecenia = nr;
            ProdukcjaDb::ZalozNaglowekRozchodu(c, n);
            QList<ProdukcjaDb::TPozycjaRozchodu> linie;
            for (const DbRow& r : ProdukcjaDb::PozycjeDlaZlecenia(c, uid, -1, {}, true))
                linie.append({int(r.integer(QStringLiteral("WK"))), r.str(QStringLiteral("Indeks")),
                              txt(r.value(QStringLiteral("Rozchod"))), txt(r.value(QStringLiteral("Rozchod")))});
            return linie;
        };
        auto a = login();
        const QList<ProdukcjaDb::TPozycjaRozchodu> linieA = wydaj(*a, QStringLiteral("{RW-A%1}").arg(nr));
        ASSERT_EQ(linieA.size(), 2);
        EXPECT_EQ(linieA[0].ilosc, QStringLiteral("20.000"));
        // The first user's issue, as a plain call of the proposal, holds the order until it commits.
        a->beginTransaction();
        a->exec(QStringLiteral("SELECT count(*) FROM sp_DodajTowaryZlecenia(?, jsonb_build_array("
                               "jsonb_build_object('WK', 1, 'Indeks', 'A', 'Ilosc', ?::text), "
                               "jsonb_build_object('WK', 1, 'Indeks', 'B', 'Ilosc', ?::text)), ?)"),
                {QStringLiteral("{RW-A%1}").arg(nr), linieA[0].ilosc, linieA[1].ilosc, nr});
        std::vector<std::unique_ptr<Workstation>> inni;
        std::vector<QStringList> odmowy(uzytkownicy - 1);
        for (int i = 0; i < uzytkownicy - 1; ++i) {
            inni.push_back(std::make_unique<Workstation>());
            const QString rw = QStringLiteral("{RW-%1-%2}").arg(i).arg(nr);
            QStringList* o = &odmowy[i];
            inni.back()->start(p, [wydaj, rw, nr, o](DbConnection& c) {
                const QList<ProdukcjaDb::TPozycjaRozchodu> linie = wydaj(c, rw);
                ProdukcjaDb::DodajTowaryZlecenia(c, rw, linie, nr, [o](int, const QString& blad) {
                    if (!blad.isEmpty())
                        *o << blad;
                });
            });
        }
        for (auto& w : inni)
            EXPECT_TRUE(w->waitsForLock(p)) << "every other issue waits for the order";
        a->commit();
        for (int i = 0; i < uzytkownicy - 1; ++i) {
            inni[i]->join();
            EXPECT_TRUE(inni[i]->sqlState.isEmpty()) << inni[i]->message.toStdString();
            ASSERT_EQ(odmowy[i].size(), 2) << odmowy[i].join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(odmowy[i][0], QStringLiteral("Materiał A wydał w międzyczasie inny użytkownik: do wydania "
                                                   "pozostało 0, wydajesz 20."));
        }
        auto wydano = [&](const QString& indeks) {
            return db()
                .scalar(QStringLiteral("SELECT trim_scale(sum(IloscBrutto)) FROM tblDokTransSzcz "
                                       "WHERE NrZlecenia = ? AND Indeks = ?"),
                        {nr, indeks})
                .toString();
        };
        EXPECT_EQ(wydano(QStringLiteral("A")), QStringLiteral("20"));
        EXPECT_EQ(wydano(QStringLiteral("B")), QStringLiteral("5"));
        EXPECT_EQ(stanIndeksu(1, QStringLiteral("A")), QString::number(przedA.toInt() - 20));

        // Typed above what is left, the plain call is refused; one product's materials issued again are meant.
        const QString rw = QStringLiteral("{RW-X%1}").arg(nr);
        ProdukcjaDb::TNaglowekRozchodu n = rozchodZlecenia(rw, day(3, 2));
        n.nrZlecenia = nr;
        ProdukcjaDb::ZalozNaglowekRozchodu(db(), n);
        EXPECT_EQ(refused(
                      [&] {
                          db().exec(QStringLiteral("SELECT count(*) FROM sp_DodajTowaryZlecenia(?, "
                                                   "'[{\"WK\":1,\"Indeks\":\"A\",\"Ilosc\":\"2\"}]', ?)"),
                                    {rw, nr});
                      },
                      QStringLiteral("KV041")),
                  QStringLiteral("Materiał A: wydajesz 2, a do wydania pozostało 0."));
        ProdukcjaDb::DodajTowarZlecenia(db(), rw, 1, QStringLiteral("A"), QStringLiteral("2"), nr, true);
        EXPECT_EQ(wydano(QStringLiteral("A")), QStringLiteral("22"));
    }
}

// An order number is read as the user sees it: blanks and tabs at either end are no part of it, and a tab inside
// reads as the blank it shows as. Typed so, it is the same order to the window's check, to the key of a plain insert
// and to the procedure that makes an order from a customer order; a new number typed so is kept as read; and an issue
// line carrying it counts against that order.
TEST_F(ProductionDb, AnOrderNumberWithABlankAtItsEndIsTheSameOrder) {
    const QString uid = zlecenie(QStringLiteral("ZP/7"), QStringLiteral("10"));
    zlecenie(QStringLiteral("G A1"));
    const struct {
        const char* wpisany;
        const char* zlecenie;
    } cases[] = {
        {"ZP/7 ", "ZP/7"}, {"zp/7\t", "ZP/7"}, {" ZP/7", "ZP/7"},     {"\t zp/7 ", "ZP/7"},
        {"G\tA1", "G A1"}, {" g a1", "G A1"},  {"\tG\tA1\t", "G A1"},
    };
    for (const auto& c : cases) {
        const QString wpisany = QString::fromLatin1(c.wpisany);
        SCOPED_TRACE(wpisany.toStdString());
        EXPECT_TRUE(ProdukcjaDb::NrZleceniaZajety(db(), wpisany));
        EXPECT_FALSE(refused([&] { zlecenie(wpisany); }, QStringLiteral("23505")).isEmpty());
        EXPECT_EQ(refused(
                      [&] {
                          ProdukcjaDb::AutoCreateDokZlec(db(), 1, zamowienieUID(), QStringLiteral("{ZL-NEW}"), wpisany,
                                                         QString(), day(3, 1), QDate(), QDate(), QStringLiteral("x"));
                      },
                      QStringLiteral("KV030")),
                  QStringLiteral("Numer zamówienia już został zajęty"));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tslNryZlecen WHERE NrZlecenia = ?"),
                              {QString::fromLatin1(c.zlecenie)})
                      .toInt(),
                  1);
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tslNryZlecen")).toInt(), 2);
    for (const auto& [wpisany, zapisany] : {std::pair{"ZP/8 \t", "ZP/8"}, std::pair{" \tH\tB2", "H B2"}}) {
        zlecenie(QString::fromLatin1(wpisany));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT NrZlecenia FROM tslNryZlecen WHERE UID = ?"),
                              {QStringLiteral("{ZL-%1}").arg(QString::fromLatin1(wpisany))})
                      .toString(),
                  QString::fromLatin1(zapisany));
    }
    EXPECT_TRUE(ProdukcjaDb::NrZleceniaZajety(db(), QStringLiteral("ZP/8 ")));
    // A line typed in the stock window under " zp/7 " is an issue of ZP/7.
    const QString rw = doc(1, 213, day(3, 2).toString(Qt::ISODate));
    const QString l = line(rw, QStringLiteral("A"), QStringLiteral("15"));
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET NrZlecenia = ' zp/7 ' WHERE UID = ?"), {l});
    const DbRows reszta = ProdukcjaDb::PozycjeDlaZlecenia(db(), uid, -1, {}, true);
    ASSERT_EQ(reszta.size(), 2);
    EXPECT_EQ(txt(reszta[0].value(QStringLiteral("Rozchod"))), QStringLiteral("5.000"));
    EXPECT_TRUE(refused(
                    [&] {
                        ProdukcjaDb::DodajTowarZlecenia(db(), rw, 1, QStringLiteral("A"), QStringLiteral("6"),
                                                        QStringLiteral("\tZP/7\t"));
                    },
                    QStringLiteral("KV041"))
                    .contains(QStringLiteral("do wydania pozostało 5")));
    // Every reader that counts an order's documents finds a receipt of its product typed under "\tzp/7 ", and a number
    // typed as a filter finds the order: what is left to receive, the orders' statement, the documents' statement.
    const QString pw = doc(1, 114, day(3, 2).toString(Qt::ISODate));
    const QString p = line(pw, QStringLiteral("P"), QStringLiteral("4"));
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET NrZlecenia = E'\\tzp/7 ' WHERE UID = ?"), {p});
    const struct {
        const char* what;
        const char* sql;
        const char* counted;
    } czytelnicy[] = {
        {"left to receive of the order typed as \" zp/7\\t\"",
         "SELECT trim_scale(Pozostalo)::text FROM sp_ListaPozycjiDlaZlecenia(1, E' zp/7\\t', NULL, 1)", "6"},
        {"orders' statement",
         "SELECT trim_scale(Przychod)::text FROM rp_Zlecenia(NULL, 'P', 1, NULL, NULL, NULL, NULL, NULL, NULL) "
         "WHERE NrZlecenia = 'ZP/7'",
         "4"},
        {"documents' statement filtered by \"ZP/7\\t\"",
         "SELECT trim_scale(sum(Ilosc))::text FROM rp_ZestDokum(current_date - 400, current_date + 400, 1, NULL, NULL, "
         "NULL, ARRAY[114], ARRAY[114], NULL, NULL, 1, 0, 0, 0, E'ZP/7\\t')",
         "4"},
    };
    for (const auto& c : czytelnicy) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(db().scalar(QString::fromUtf8(c.sql)).toString(), QString::fromLatin1(c.counted));
    }
}

// A recipe given per kilogram of product (50 kg of flour for 100 kg of bread, a loaf weighing 0.5 kg): the order's
// materials, the proposal, the raw materials of a receipt, a customer order's materials list and the cost
// calculation all need 0.25 kg a loaf, 6 kg for 24.
TEST_F(ProductionDb, ARecipePerKilogramIsReadThroughTheProductsWeight) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('kg', 'kilogram', 3) ON CONFLICT DO NOTHING;
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT, JM_sp_przelicznik, JM_ilosc)
            VALUES (1, 'CHLEB', 'Chleb', 1, 'Towary', 'szt', '23', 0.5, 1),
                   (1, 'MAKA', 'Mąka', 1, 'Towary', 'kg', '23', 0, 1);
        INSERT INTO tblReceptury (UID, WK, Indeks, Nr, Nazwa, DataZalozenia, NaIlosc, TypJM)
            VALUES ('{REC-CH}', 1, 'CHLEB', 1, 'Chleb na kg', '2020-01-01', 100, 1);
        INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc, Wydajnosc)
            VALUES ('{REC-CH}', 0, 1, 'MAKA', 50, 100);
        INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta)
            VALUES ('{ZL-CH}', 1, 'ZP/CH', 'Chleb', current_date, 5, 'ZŁ');
        INSERT INTO tslNryZlecenSzcz (UID_MainTab, WK, Indeks, Cena, Ilosc, UID_Receptura)
            VALUES ('{ZL-CH}', 1, 'CHLEB', 3, 24, '{REC-CH}');
        INSERT INTO tblZamowienia (UID, Nr, IDOdbiorcy, Data, TerminRealizacji, Dok_NrMag, Waluta)
            VALUES ('{ZAM-CH}', 8, 5, current_date, 14, 1, 'ZŁ');
        INSERT INTO tblZamowieniaSzcz (MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, CenaZbytuNetto,
                                       CenaZbytuBrutto)
            VALUES ('{ZAM-CH}', '1', 1, 1, 'CHLEB', 24, 3, 3.69);
        INSERT INTO tblKalkC (Nr, UID, DataK, WK, Indeks, Nazwa, Jm, Gramatura, UID_tblReceptury, TypKalkulacji)
            VALUES (20, '{K-20}', current_date, 1, 'CHLEB', 'Chleb', 'szt', 0.5, '{REC-CH}', 0),
                   (21, '{K-21}', current_date, 1, 'CHLEB', 'Chleb', 'szt', 0.5, '{REC-CH}', 1);
    )"));
    receipt(1, day(1, 2).toString(Qt::ISODate), QStringLiteral("100"), QStringLiteral("2.00"), QStringLiteral("MAKA"));
    for (const bool cale : {true, false}) {
        const DbRows m =
            ProdukcjaDb::PozycjeDlaZlecenia(db(), QStringLiteral("{ZL-CH}"), 1, QStringLiteral("CHLEB"), cale);
        ASSERT_EQ(m.size(), 1);
        EXPECT_EQ(txt(m[0].value(QStringLiteral("Ilosc"))), QStringLiteral("6.000")) << cale;
        EXPECT_EQ(txt(m[0].value(QStringLiteral("Rozchod"))), QStringLiteral("6.000")) << cale;
    }
    const DbRows lista = ProdukcjaDb::ListaPozDoZamZRec(db(), QStringLiteral("{ZAM-CH}"), 1);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(txt(lista[0].value(QStringLiteral("IloscJM"))), QStringLiteral("6.000"));
    // The cost calculation per loaf and per kilogram of bread.
    db().exec(QStringLiteral("SELECT sp_KalkC_przTKW(20, 0), sp_KalkC_przTKW(21, 0)"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(Nr || ':' || trim_scale(Ilosc), ' ' ORDER BY Nr) "
                                         "FROM tblKalkCszcz WHERE Nr IN (20, 21) AND Typ = 1"))
                  .toString(),
              QStringLiteral("20:0.25 21:0.5"));
    // The proposal is issued whole; the receipt of the 24 loaves needs the same 6 kg.
    ProdukcjaDb::TNaglowekRozchodu n = rozchodZlecenia(QStringLiteral("{RW-CH}"), day(3, 2));
    n.nrZlecenia = QStringLiteral("ZP/CH");
    ProdukcjaDb::ZalozNaglowekRozchodu(db(), n);
    ProdukcjaDb::DodajTowarZlecenia(db(), n.uid, 1, QStringLiteral("MAKA"), QStringLiteral("6"), n.nrZlecenia);
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("MAKA")), QStringLiteral("94"));
    const QString pw = doc(1, 114, day(3, 3).toString(Qt::ISODate));
    line(pw, QStringLiteral("CHLEB"), QStringLiteral("24"), QStringLiteral("3"));
    const DbRows surowce = ProdukcjaDb::SurowceDlaWyrobow(db(), 1, 114, day(3, 1), day(3, 10));
    ASSERT_EQ(surowce.size(), 1);
    EXPECT_EQ(txt(surowce[0].value(QStringLiteral("Ilosc"))), QStringLiteral("6.000"));
}

// A table of recipes run through every reader of a recipe: a customer order's materials list, the recipe tree (the
// window's, for one piece), the proposal of a production order's materials and the issue held to it, the order's
// printout, the raw materials of a receipt and the cost calculation. Each recipe makes 100 pieces of its product
// from flour M: per piece or per kilogram of product, with and without a yield. All readers need the same; a recipe
// per kilogram of a product without a weight per unit is refused by each, naming the product, never read as a need
// of 0.
TEST_F(ProductionDb, EveryReaderOfARecipeNeedsTheSame) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('kg', 'kilogram', 3) ON CONFLICT DO NOTHING;
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT, JM_sp_przelicznik, JM_ilosc)
            VALUES (1, 'M', 'Mąka', 1, 'Towary', 'kg', '23', 0, 1);
    )"));
    receipt(1, day(1, 2).toString(Qt::ISODate), QStringLiteral("1000"), QStringLiteral("2.00"), QStringLiteral("M"));
    // The three-level recipes, read at the end.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT, JM_sp_przelicznik, JM_ilosc)
            VALUES (1, 'T3', 'Tort', 1, 'Towary', 'szt', '23', 0, 1),
                   (1, 'T2', 'Biszkopt', 1, 'Towary', 'szt', '23', 0.2, 1),
                   (1, 'T1', 'Masa', 1, 'Towary', 'szt', '23', 0, 1);
        INSERT INTO tblReceptury (UID, WK, Indeks, Nr, Nazwa, DataZalozenia, NaIlosc, TypJM) VALUES
            ('{REC-T3}', 1, 'T3', 1, 'Tort', '2020-01-01', 1, 0),
            ('{REC-T2}', 1, 'T2', 1, 'Biszkopt', '2020-01-01', 1, 1),
            ('{REC-T1}', 1, 'T1', 1, 'Masa', '2020-01-01', 2, 0);
        INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc, Wydajnosc) VALUES
            ('{REC-T3}', 0, 1, 'T2', 2, 50), ('{REC-T2}', 0, 1, 'T1', 0.5, 80), ('{REC-T1}', 0, 1, 'M', 3, 100);
        INSERT INTO tblZamowienia (UID, Nr, IDOdbiorcy, Data, TerminRealizacji, Dok_NrMag, Waluta)
            VALUES ('{ZAM-T3}', 200, 5, current_date, 14, 1, 'ZŁ');
        INSERT INTO tblZamowieniaSzcz (MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, CenaZbytuNetto,
                                       CenaZbytuBrutto) VALUES ('{ZAM-T3}', '1', 1, 1, 'T3', 10, 30, 36.9);
    )"));
    const struct {
        const char* indeks;
        const char* waga; // JM_sp_przelicznik / JM_ilosc, kilograms per piece
        int typJM;
        const char* naIlosc;
        const char* ilosc; // of M for NaIlosc of product
        int wydajnosc;
        const char* potrzeba; // of M for 100 pieces; nullptr: the weight is missing, which each reader tells
        const char* naSztuke;
    } cases[] = {
        {"SZT", "0/1", 0, "10", "4", 100, "40.000", "0.4"},
        {"SZT-80", "0/1", 0, "10", "4", 80, "50.000", "0.5"},
        {"KG", "0.5/1", 1, "100", "40", 100, "20.000", "0.2"},
        {"KG-80", "0.5/1", 1, "100", "40", 80, "25.000", "0.25"},
        // A third of a kilogram a piece: 100 pieces weigh 33 1/3 kg, not 100 times a weight rounded to 0.3333.
        {"KG-1/3", "1/3", 1, "1", "0.6", 100, "20.000", "0.2"},
        {"KG-0", "0/1", 1, "100", "40", 100, nullptr, nullptr},
        {"KG-0-80", "0.5/0", 1, "100", "40", 80, nullptr, nullptr},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.indeks);
        ++n;
        const QString idx = QString::fromLatin1(c.indeks);
        const QStringList waga = QString::fromLatin1(c.waga).split(QLatin1Char('/'));
        const QString rec = QStringLiteral("{REC-%1}").arg(idx);
        const QString zl = QStringLiteral("{ZL-%1}").arg(idx);
        const QString zam = QStringLiteral("{ZAM-%1}").arg(idx);
        const QString nr = QStringLiteral("ZP/") + idx;
        db().exec(QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT, "
                                 "JM_sp_przelicznik, JM_ilosc) VALUES (1, ?, 'Chleb', 1, 'Towary', 'szt', '23', "
                                 "?::numeric, ?::numeric)"),
                  {idx, waga[0], waga[1]});
        db().exec(QStringLiteral("INSERT INTO tblReceptury (UID, WK, Indeks, Nr, Nazwa, DataZalozenia, NaIlosc, TypJM) "
                                 "VALUES (?, 1, ?, 1, 'Chleb', '2020-01-01', ?::numeric, ?)"),
                  {rec, idx, QString::fromLatin1(c.naIlosc), c.typJM});
        db().exec(QStringLiteral("INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc, Wydajnosc) "
                                 "VALUES (?, 0, 1, 'M', ?::numeric, ?)"),
                  {rec, QString::fromLatin1(c.ilosc), c.wydajnosc});
        db().exec(QStringLiteral("INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, "
                                 "IDOdbiorcy, Waluta) VALUES (?, 1, ?, 'Chleb', current_date, 5, 'ZŁ')"),
                  {zl, nr});
        db().exec(QStringLiteral("INSERT INTO tslNryZlecenSzcz (UID_MainTab, WK, Indeks, Cena, Ilosc, UID_Receptura) "
                                 "VALUES (?, 1, ?, 3, 100, ?)"),
                  {zl, idx, rec});
        db().exec(QStringLiteral("INSERT INTO tblZamowienia (UID, Nr, IDOdbiorcy, Data, TerminRealizacji, Dok_NrMag, "
                                 "Waluta) VALUES (?, ?, 5, current_date, 14, 1, 'ZŁ')"),
                  {zam, 100 + n});
        db().exec(QStringLiteral("INSERT INTO tblZamowieniaSzcz (MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, "
                                 "CenaZbytuNetto, CenaZbytuBrutto) VALUES (?, '1', 1, 1, ?, 100, 3, 3.69)"),
                  {zam, idx});
        // A cost calculation per piece, weighing what the product's card says.
        db().exec(QStringLiteral("INSERT INTO tblKalkC (Nr, UID, DataK, WK, Indeks, Nazwa, Jm, Gramatura, "
                                 "UID_tblReceptury, TypKalkulacji) VALUES (?, ?, current_date, 1, ?, 'Chleb', 'szt', "
                                 "coalesce(?::numeric / nullif(?::numeric, 0), 0), ?, 0)"),
                  {30 + n, QStringLiteral("{K-%1}").arg(idx), idx, waga[0], waga[1], rec});
        const QString pw = doc(1, 114, day(4, n).toString(Qt::ISODate));
        line(pw, idx, QStringLiteral("100"), QStringLiteral("3"));
        const QString rw = QStringLiteral("{RW-%1}").arg(idx);
        ProdukcjaDb::TNaglowekRozchodu rozchod = rozchodZlecenia(rw, day(5, n));
        rozchod.nrZlecenia = nr;
        ProdukcjaDb::ZalozNaglowekRozchodu(db(), rozchod);

        // What each reader needs of M (a reader that reads a single level: its only row of M).
        auto m = [](const DbRows& rows, const char* kolumna, const char* material = "Indeks") {
            QStringList out;
            for (const DbRow& r : rows)
                if (r.str(QString::fromLatin1(material)) == QLatin1String("M"))
                    out << txt(r.value(QString::fromLatin1(kolumna)));
            return out.join(QLatin1Char(' '));
        };
        const std::vector<std::pair<const char*, std::function<QString()>>> czytelnicy = {
            {"materials list", [&] { return m(ProdukcjaDb::ListaPozDoZamZRec(db(), zam, 1), "IloscJM", "IndeksMat"); }},
            {"recipe tree for 100",
             [&] {
                 return m(db().exec(QStringLiteral("SELECT * FROM sp_ListaPozDlaRecTree(1, ?, 100, 1, ?)"), {idx, rec}),
                          "IloscJM", "IndeksMat");
             }},
            {"proposal for the product",
             [&] { return m(ProdukcjaDb::PozycjeDlaZlecenia(db(), zl, 1, idx, false), "Ilosc"); }},
            {"proposal for the whole order",
             [&] { return m(ProdukcjaDb::PozycjeDlaZlecenia(db(), zl, -1, {}, true), "Ilosc"); }},
            {"order printout", [&] { return m(ProdukcjaDb::ZleceniaProd_Rec(db(), zl), "Ilosc"); }},
            {"raw materials of the receipt",
             [&] { return m(ProdukcjaDb::SurowceDlaWyrobow(db(), 1, 114, day(4, n), day(4, n)), "Ilosc"); }},
            {"cost calculation per piece x 100",
             [&] {
                 ProdukcjaDb::KalkC_przTKW(db(), 30 + n, false);
                 return txt(db().scalar(QStringLiteral("SELECT 100 * Ilosc FROM tblKalkCszcz WHERE Nr = ? AND Typ = 1"),
                                        {30 + n}));
             }},
        };
        for (const auto& czytelnik : czytelnicy) {
            SCOPED_TRACE(czytelnik.first);
            const std::function<QString()>& czytaj = czytelnik.second;
            if (c.potrzeba) {
                EXPECT_EQ(czytaj(), QString::fromLatin1(c.potrzeba));
            } else {
                const QString odp = refused([&] { czytaj(); }, QStringLiteral("KV042"));
                EXPECT_TRUE(odp.contains(QStringLiteral("Wyrób %1 nie ma podanej wagi jednostki").arg(idx)))
                    << odp.toStdString();
            }
        }
        // The recipe tree window reads one piece.
        if (c.naSztuke) {
            const DbRows drzewo = ListaPozDlaRecTree(db(), 1, idx, 1, rec);
            ASSERT_EQ(drzewo.size(), 1);
            EXPECT_EQ(drzewo[0].str(QStringLiteral("IloscJM")), QString::fromLatin1(c.naSztuke));
        }
        // The issue is held to the need: the whole need goes, a gram more is refused; without the weight it is
        // refused for the weight, not as though nothing were needed.
        if (c.potrzeba) {
            const QString wiecej =
                (*Currency::tryParse(QString::fromLatin1(c.potrzeba)) + *Currency::tryParse(QStringLiteral("0.001")))
                    .toString();
            EXPECT_FALSE(refused([&] { ProdukcjaDb::DodajTowarZlecenia(db(), rw, 1, QStringLiteral("M"), wiecej, nr); },
                                 QStringLiteral("KV041"))
                             .isEmpty());
            ProdukcjaDb::DodajTowarZlecenia(db(), rw, 1, QStringLiteral("M"), QString::fromLatin1(c.potrzeba), nr);
        } else {
            EXPECT_TRUE(
                refused(
                    [&] { ProdukcjaDb::DodajTowarZlecenia(db(), rw, 1, QStringLiteral("M"), QStringLiteral("6"), nr); },
                    QStringLiteral("KV042"))
                    .contains(idx));
            EXPECT_TRUE(
                refused([&] { ListaPozDlaRecTree(db(), 1, idx, 1, rec); }, QStringLiteral("KV042")).contains(idx));
        }
    }

    // Three levels: 10 of T3 (per piece, 2 T2 a piece at a yield of 50 %) need 40 T2 (0.2 kg a piece, per kilogram:
    // 0.5 T1 a kilogram at 80 %), that is 8 kg of T2 needing 5 T1 (per piece, 3 M for 2 pieces): 7.5 M.
    auto poziomy = [](const DbRows& rows) {
        QStringList out;
        for (const DbRow& r : rows)
            out << r.str(QStringLiteral("Poziom")) + QLatin1Char(':') + r.str(QStringLiteral("IndeksMat")) +
                       QLatin1Char(' ') + Currency::fromVariant(r.value(QStringLiteral("IloscJM")))->toString();
        return out.join(QStringLiteral(", "));
    };
    EXPECT_EQ(poziomy(ProdukcjaDb::ListaPozDoZamZRec(db(), QStringLiteral("{ZAM-T3}"), 1)),
              QStringLiteral("1:T2 40, 2:T1 5, 3:M 7.5"));
    EXPECT_EQ(poziomy(ListaPozDlaRecTree(db(), 1, QStringLiteral("T3"), 1, QStringLiteral("{REC-T3}"))),
              QStringLiteral("1:T2 4, 2:T1 0.5, 3:M 0.75"));
    // The middle level without its weight stops the whole tree, naming it.
    db().exec(QStringLiteral("UPDATE tblKartOp SET JM_sp_przelicznik = 0 WHERE Indeks = 'T2'"));
    EXPECT_TRUE(
        refused([&] { ProdukcjaDb::ListaPozDoZamZRec(db(), QStringLiteral("{ZAM-T3}"), 1); }, QStringLiteral("KV042"))
            .contains(QStringLiteral("Wyrób T2")));
}

TEST_F(ProductionDb, RawMaterialsOfAProductionReceiptAreTakenByRecipe) {
    const QString pw = doc(1, 114, day(3, 3).toString(Qt::ISODate));
    line(pw, QStringLiteral("P"), QStringLiteral("4"), QStringLiteral("7"));
    const QString pw2 = doc(1, 114, day(3, 20).toString(Qt::ISODate));
    line(pw2, QStringLiteral("P"), QStringLiteral("100"), QStringLiteral("7"));
    // Only the receipts of 1-10 March: 8 A and 2 B.
    const DbRows rows = ProdukcjaDb::SurowceDlaWyrobow(db(), 1, 114, day(3, 1), day(3, 10));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].str(QStringLiteral("Indeks")), QStringLiteral("A"));
    EXPECT_EQ(txt(rows[0].value(QStringLiteral("Ilosc"))), QStringLiteral("8.000"));
    EXPECT_EQ(txt(rows[1].value(QStringLiteral("Ilosc"))), QStringLiteral("2.000"));
    // Put into the caller's issue document, which the engine books.
    const QString rw = doc(1, 213, day(3, 10).toString(Qt::ISODate));
    for (const DbRow& r : rows)
        ProdukcjaDb::DodajTowarZlecenia(db(), rw, int(r.integer(QStringLiteral("WK"))), r.str(QStringLiteral("Indeks")),
                                        txt(r.value(QStringLiteral("Ilosc"))), QString());
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("A")), QStringLiteral("992"));
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("B")), QStringLiteral("998"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE UID_MainTab = ? AND "
                                         "NrZlecenia IS NULL"),
                          {rw})
                  .toInt(),
              2);
}

TEST_F(ProductionDb, MaterialsListOfACustomerOrderExplodesTheRecipes) {
    const DbRows rows = ProdukcjaDb::ListaPozDoZamZRec(db(), zamowienieUID(), 1);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].str(QStringLiteral("IndeksMat")), QStringLiteral("A"));
    EXPECT_EQ(txt(rows[0].value(QStringLiteral("IloscJM"))), QStringLiteral("20.000"));
    EXPECT_EQ(txt(rows[0].value(QStringLiteral("Stan"))), QStringLiteral("1000.000"));
    EXPECT_EQ(rows[0].str(QStringLiteral("CenaZakupu")).left(4), QStringLiteral("1.25"));
    EXPECT_EQ(rows[1].str(QStringLiteral("IndeksMat")), QStringLiteral("B"));
    EXPECT_EQ(rows[2].str(QStringLiteral("Poziom")), QStringLiteral("0")) << "goods without a recipe as they are";
    EXPECT_EQ(txt(rows[2].value(QStringLiteral("IloscJM"))), QStringLiteral("3.000"));
    // The scratch table of the connection holds the same rows.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM pg_temp.tmpZamZRec")).toInt(), 3);
}

TEST_F(ProductionDb, OrderNumbersFollowTheMaskOrTheLastOrder) {
    EXPECT_EQ(ProdukcjaDb::NowyNrZlecenia(db(), QString(), 1, day(3, 5)), QStringLiteral("Nr 1"));
    zlecenie(QStringLiteral("ZP/2026/009"));
    zlecenie(QStringLiteral("ZP/2026/010"));
    zlecenie(QStringLiteral("inne"));
    EXPECT_EQ(ProdukcjaDb::NowyNrZlecenia(db(), QString(), 1, day(3, 5)), QStringLiteral("inne"));
    EXPECT_EQ(ProdukcjaDb::NowyNrZlecenia(db(), QStringLiteral("ZP/2026/<NNN>"), 1, QDate(2026, 3, 5)),
              QStringLiteral("ZP/2026/011"));
    EXPECT_EQ(ProdukcjaDb::NowyNrZlecenia(db(), QStringLiteral("Z<MAG2>/<R2><MC>/<NN>"), 1, QDate(2026, 3, 5)),
              QStringLiteral("Z01/2603/01"));
    // Past the mask's width the number grows rather than being cut back to one already taken.
    const QString maska = QStringLiteral("Z/<NNNN>");
    zlecenie(QStringLiteral("Z/9999"));
    EXPECT_EQ(ProdukcjaDb::NowyNrZlecenia(db(), maska, 1, day(3, 5)), QStringLiteral("Z/10000"));
    zlecenie(QStringLiteral("Z/10000"));
    EXPECT_EQ(ProdukcjaDb::NowyNrZlecenia(db(), maska, 1, day(3, 5)), QStringLiteral("Z/10001"));
}

TEST_F(ProductionDb, AttachmentRowsHoldOnlyBareFileNames) {
    const QString uid = zlecenie(QStringLiteral("ZP/1"));
    for (const char* zla : {"../../etc/passwd", "/etc/passwd", "..", "a\\b.pdf", "c:x.pdf"})
        EXPECT_EQ(refused(
                      [&] {
                          db().exec(
                              QStringLiteral("INSERT INTO tslNryZlecenDok (UID_MainTab, WK, Indeks, Opis, FileName) "
                                             "VALUES (?, 1, 'P', 'x', ?)"),
                              {uid, QString::fromLatin1(zla)});
                      },
                      QStringLiteral("23514"))
                      .isEmpty(),
                  false)
            << zla;
    db().exec(QStringLiteral("INSERT INTO tslNryZlecenDok (UID_MainTab, WK, Indeks, Opis, FileName) VALUES "
                             "(?, 1, 'P', 'x', '20260305_P_a.pdf'), (?, 1, 'P', 'y', '20260305_P_a.pdf')"),
              {uid, uid});
    EXPECT_EQ(ProdukcjaDb::InnePlikiOTejNazwie(db(), QStringLiteral("20260305_P_a.pdf"), QStringLiteral("{none}")), 2);
}

// ---- cost calculations ----

class ProductionCosts : public ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        bazaFK();
    }
    QStringList linie(int typ) {
        QStringList out;
        for (const DbRow& r :
             db().exec(QStringLiteral("SELECT Nazwa, Ilosc, Cena, Koszt FROM tblKalkCszcz WHERE Nr = 1 "
                                      "AND Typ = ? ORDER BY Lp"),
                       {typ}))
            out << QStringLiteral("%1 %2x%3=%4")
                       .arg(r.str(QStringLiteral("Nazwa")), r.money(QStringLiteral("Ilosc"))->toFixed(4),
                            r.money(QStringLiteral("Cena"))->toFixed(2), r.money(QStringLiteral("Koszt"))->toFixed(2));
        return out;
    }
};

TEST_F(ProductionCosts, ACalculationFromARecipeAndTheAccountingDatabaseIsExactToTheGrosz) {
    EXPECT_TRUE(TBazaFK::ListaBaz(db()).contains(m_fk));
    EXPECT_FALSE(TBazaFK::ListaBaz(db()).contains(dbName())) << "a database without the turnover table";
    std::unique_ptr<TBazaFK> fk = TBazaFK::Otworz(db(), m_fk);
    EXPECT_EQ(fk->Jednostki().size(), 2);

    ProdukcjaDb::KalkC_przTKW(db(), 1, false);
    // Per piece: 2 A at 1.25 and 0.5 B at 4.10.
    EXPECT_EQ(linie(1),
              (QStringList{QStringLiteral("Towar A 2.0000x1.25=2.50"), QStringLiteral("Towar B 0.5000x4.10=2.05")}));
    PrzeliczKosztyFK(db(), fk.get(), 1, false, 1, 5);
    // Wn(501) this period: 10000 + 2345.67 (sub-account); (SaldoMa(502) 600 - Ma(501) 100) / 2 = 250; at 2.5 per mille.
    EXPECT_EQ(linie(5), (QStringList{QStringLiteral("Materiały 2.5000x12345.67=30.86"),
                                     QStringLiteral("Energia 2.5000x250.00=0.62")}));
    PrzeliczKosztyFK(db(), fk.get(), 1, false, 1, 9);
    EXPECT_EQ(linie(9), QStringList{QStringLiteral("Zarząd 1.0000x999.99=1.00")});
    const ProdukcjaDb::TSumyKalkulacji s = ProdukcjaDb::KalkC_Sumy(db(), 1);
    EXPECT_EQ(txt(s.tkw), QStringLiteral("36.030"));
    EXPECT_EQ(txt(s.fk), QStringLiteral("37.030"));
    const DbRows h = db().exec(QStringLiteral("SELECT TKW_m, Cena_m, TKW_k, Cena_k FROM tblKalkC WHERE Nr = 1"));
    EXPECT_EQ(h.first().money(QStringLiteral("TKW_m"))->toFixed(2), QStringLiteral("36.03"));
    EXPECT_EQ(h.first().money(QStringLiteral("Cena_k"))->toFixed(2), QStringLiteral("74.06"));

    // The previous period takes last year's turnovers; another unit its own.
    db().exec(QStringLiteral("UPDATE tblKalkC SET TypFK = 0 WHERE Nr = 1"));
    db().exec(QStringLiteral("INSERT INTO tblOkresySpraw (Symbol, DataOd, DataDo) VALUES ('P', ?, ?)"),
              {QDate(QDate::currentDate().year() - 1, 1, 1), QDate(QDate::currentDate().year() - 1, 12, 31)});
    db().exec(QStringLiteral("UPDATE tblKalkC_aFK1 SET Algorytm = 'Wn(501)' WHERE Lp = 2 AND Typ = 5"));
    PrzeliczKosztyFK(db(), fk.get(), 1, false, 1, 5);
    EXPECT_EQ(linie(5).first(), QStringLiteral("Materiały 2.5000x1.00=0.00"));
    db().exec(QStringLiteral("UPDATE tblKalkC SET TypFK = 1 WHERE Nr = 1"));
    PrzeliczKosztyFK(db(), fk.get(), 1, false, 2, 5);
    EXPECT_EQ(linie(5).first(), QStringLiteral("Materiały 2.5000x77.00=0.19"));

    // An unknown account is refused clearly and the lines stay as they were.
    try {
        PrzeliczKosztyFK(db(), fk.get(), 1, false, 1, 7);
        ADD_FAILURE() << "accepted";
    } catch (const EAlgorytmFK& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Wydział: Nieznane konto: 999"));
    }
    // A database that does not hold the turnover table cannot be chosen.
    EXPECT_THROW(TBazaFK::Otworz(db(), dbName()), EAlgorytmFK);
}

TEST_F(ProductionCosts, AnApprovedCalculationIsReadOnly) {
    ProdukcjaDb::KalkC_przTKW(db(), 1, false);
    db().exec(QStringLiteral("UPDATE tblKalkC SET Zatw = true WHERE Nr = 1"));
    EXPECT_FALSE(refused([&] { ProdukcjaDb::KalkC_przTKW(db(), 1, false); }, QStringLiteral("KV030")).isEmpty());
    EXPECT_FALSE(refused([&] { db().exec(QStringLiteral("UPDATE tblKalkCszcz SET Koszt = 0 WHERE Nr = 1")); },
                         QStringLiteral("KV030"))
                     .isEmpty());
    EXPECT_FALSE(
        refused([&] { db().exec(QStringLiteral("DELETE FROM tblKalkC WHERE Nr = 1")); }, QStringLiteral("KV030"))
            .isEmpty());
    // TylkoNowy writes only into a calculation that has no lines of the type.
    db().exec(QStringLiteral("INSERT INTO tblKalkC (Nr, UID, DataK, WK, Indeks, UID_tblReceptury, TypKalkulacji, "
                             "Gramatura) VALUES (2, '{K-2}', current_date, 1, 'P', '{REC-P}', 1, 0.5)"));
    ProdukcjaDb::KalkC_przTKW(db(), 2, true);
    db().exec(QStringLiteral("UPDATE tblKalkCszcz SET Koszt = 99 WHERE Nr = 2"));
    ProdukcjaDb::KalkC_przTKW(db(), 2, true);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT sum(Koszt) FROM tblKalkCszcz WHERE Nr = 2")).toString().left(3),
              QStringLiteral("198"));
    // A kilogram calculation with no weight per unit cannot turn the recipe's per-piece lines into kilograms: it is
    // told which product lacks its weight, and gets no lines of nothing.
    db().exec(QStringLiteral("INSERT INTO tblKalkC (Nr, UID, DataK, WK, Indeks, UID_tblReceptury, TypKalkulacji) "
                             "VALUES (3, '{K-3}', current_date, 1, 'P', '{REC-P}', 1)"));
    EXPECT_TRUE(refused([&] { ProdukcjaDb::KalkC_przTKW(db(), 3, true); }, QStringLiteral("KV042"))
                    .contains(QStringLiteral("Wyrób P nie ma podanej wagi jednostki")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblKalkCszcz WHERE Nr = 3")).toInt(), 0);
}

TEST_F(ProductionCosts, TotalsPerKilogramRoundTiesToEven) {
    // A kilogram calculation: TKW 0.05 per kg at 0.5 kg per piece is 0.025 per piece, which goes to 0.02.
    db().exec(QStringLiteral("UPDATE tblKalkC SET TypKalkulacji = 1 WHERE Nr = 1"));
    db().exec(QStringLiteral("INSERT INTO tblKalkCszcz (Nr, Typ, Lp, Nazwa, Ilosc, Cena, Koszt) VALUES "
                             "(1, 1, 1, 'x', 1, 0.05, 0.05)"));
    ProdukcjaDb::KalkC_Sumy(db(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TKW_m FROM tblKalkC WHERE Nr = 1")).toString().left(4),
              QStringLiteral("0.02"));
    db().exec(QStringLiteral("UPDATE tblKalkCszcz SET Koszt = 0.07 WHERE Nr = 1"));
    ProdukcjaDb::KalkC_Sumy(db(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TKW_m FROM tblKalkC WHERE Nr = 1")).toString().left(4),
              QStringLiteral("0.04"));
    // A unit calculation with no weight gives 0 per kilogram.
    db().exec(QStringLiteral("UPDATE tblKalkC SET TypKalkulacji = 0, Gramatura = 0 WHERE Nr = 1"));
    ProdukcjaDb::KalkC_Sumy(db(), 1);
    EXPECT_EQ(txt(db().scalar(QStringLiteral("SELECT TKW_k FROM tblKalkC WHERE Nr = 1"))), QStringLiteral("0.000"));
}

TEST_F(ProductionCosts, TotalsFollowTheCalculationTypeAndAnEmptyTypeIsPerUnit) {
    // T 1.00 and F 1.50 at 0.4 kg per unit.
    db().exec(QStringLiteral("DELETE FROM tblKalkCszcz WHERE Nr = 1"));
    db().exec(QStringLiteral("INSERT INTO tblKalkCszcz (Nr, Typ, Lp, Nazwa, Ilosc, Cena, Koszt) VALUES "
                             "(1, 1, 1, 'x', 1, 1, 1), (1, 9, 1, 'y', 1, 0.5, 0.5)"));
    const struct {
        QVariant typ;
        const char *tkwM, *cenaM, *tkwK, *cenaK;
    } cases[] = {
        {QVariant(), "1.00", "1.50", "2.50", "3.75"},
        {0, "1.00", "1.50", "2.50", "3.75"},
        {1, "0.40", "0.60", "1.00", "1.50"},
    };
    for (const auto& c : cases) {
        db().exec(QStringLiteral("UPDATE tblKalkC SET TypKalkulacji = ?::smallint, Gramatura = 0.4 WHERE Nr = 1"),
                  {c.typ});
        ProdukcjaDb::KalkC_Sumy(db(), 1);
        const DbRows r = db().exec(QStringLiteral("SELECT round(TKW_m, 2)::text AS a, round(Cena_m, 2)::text AS b, "
                                                  "round(TKW_k, 2)::text AS c, round(Cena_k, 2)::text AS d "
                                                  "FROM tblKalkC WHERE Nr = 1"));
        const QString got = QStringList{r[0].str(QStringLiteral("a")), r[0].str(QStringLiteral("b")),
                                        r[0].str(QStringLiteral("c")), r[0].str(QStringLiteral("d"))}
                                .join(QLatin1Char(' '));
        EXPECT_EQ(got, QStringList({c.tkwM, c.cenaM, c.tkwK, c.cenaK}).join(QLatin1Char(' ')))
            << c.typ.toString().toStdString();
    }
}

TEST_F(ProductionDb, ProductionStatisticsGiveTheIndicators) {
    db().exec(QStringLiteral("INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok) VALUES "
                             "(1, 118, 'PP', 'Przyjęcie z produkcji', 1, 8)"));
    line(doc(1, 118, day(3, 5).toString(Qt::ISODate)), QStringLiteral("P"), QStringLiteral("10"), QStringLiteral("7"));
    line(doc(1, 118, day(2, 5).toString(Qt::ISODate)), QStringLiteral("A"), QStringLiteral("4"), QStringLiteral("1"));
    // Other receipts are no production.
    line(doc(1, 114, day(3, 6).toString(Qt::ISODate)), QStringLiteral("P"), QStringLiteral("100"), QStringLiteral("7"));
    const DbRow r = ProdukcjaDb::ProdukcjaKalkulacji(db(), 1, QStringLiteral("P"), day(3, 20), QString());
    auto q = [&](const char* c) {
        return r.isNull(QLatin1String(c)) ? QStringLiteral("null") : txt(r.value(QLatin1String(c)));
    };
    EXPECT_EQ(r.str(QStringLiteral("OkrA")), day(3, 1).toString(QStringLiteral("yyyy-MM")));
    EXPECT_EQ(q("ao_jm"), QStringLiteral("10.000"));
    EXPECT_EQ(q("ai_jm"), QStringLiteral("10.000"));
    EXPECT_EQ(q("ao_kg"), QStringLiteral("5.000"));
    EXPECT_EQ(q("aw_jm"), QStringLiteral("100.000"));
    EXPECT_EQ(q("aw_kg"), QStringLiteral("200.000"));
    EXPECT_EQ(q("po_jm"), QStringLiteral("4.000"));
    EXPECT_EQ(q("pi_jm"), QStringLiteral("0.000"));
    EXPECT_EQ(q("pw_jm"), QStringLiteral("250.000"));
    EXPECT_EQ(q("pw_kg"), QStringLiteral("null")) << "A weighs nothing: no indicator per kilogram";
}
