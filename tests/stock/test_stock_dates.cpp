// The day of a document: an issue takes only what was in stock on its day, no delivery is ever below zero on a past
// day, and the stock at a date is what the documents up to that date left.
#include "StockFixture.h"

using namespace kalvero;
using kalvero::test::StockTest;

namespace {

// Current stock by warehouse and item, valued at the deliveries' purchase prices, in the form of stanNaDzien().
QStringList currentStock(DbConnection& db) {
    QStringList out;
    for (const DbRow& r : db.exec(QStringLiteral(
             "SELECT Nr_Mag || '/' || Indeks || ':' || trim_scale(sum(BO + PR)) || '@' || "
             "trim_scale(round(sum((BO + PR) * CenaZakupu), 4)) AS s FROM tblKartStanB GROUP BY Nr_Mag, Indeks "
             "HAVING sum(BO + PR) <> 0 OR sum((BO + PR) * CenaZakupu) <> 0 ORDER BY Nr_Mag, Indeks")))
        out << r.str(QStringLiteral("s"));
    return out;
}

} // namespace

// Deliveries of A: R1 10 @ 5 on 10 January, R2 10 @ 7 on 10 March.
TEST_F(StockTest, AnIssueTakesOnlyWhatWasInStockOnItsDay) {
    struct Case {
        const char* name;
        int mag; // = issue method
        const char* date;
        const char* ilosc;
        int dostawa; // 0 none named, else R1, R2
        QStringList alloc;
        const char* refusal;
        const char* message;
    } cases[] = {
        {"FIFO before the second delivery", 1, "2026-02-01", "8", 0, {"R1:-8@5"}, nullptr, nullptr},
        {"LIFO before the second delivery", 2, "2026-02-01", "5", 0, {"R1:-5@5"}, nullptr, nullptr},
        {"fixed prices before the second delivery", 4, "2026-02-01", "5", 0, {"R1:-5@5"}, nullptr, nullptr},
        {"on the day of the second delivery",
         2,
         "2026-03-10 08:00",
         "12",
         0,
         {"R2:-10@7", "R1:-2@5"},
         nullptr,
         nullptr},
        {"more than was in stock that day",
         1,
         "2026-02-01",
         "15",
         0,
         {},
         "KV001",
         "na dzień 01-02-2026: potrzeba 15, dostępne 10"},
        {"before any delivery", 2, "2026-01-09", "1", 0, {}, "KV001", "dostępne 0"},
        {"naming a delivery received later",
         3,
         "2026-02-01",
         "2",
         2,
         {},
         "KV001",
         "na dzień 01-02-2026: potrzeba 2, dostępne 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList r{receipt(c.mag, QStringLiteral("2026-01-10"), QStringLiteral("10"), QStringLiteral("5")),
                            receipt(c.mag, QStringLiteral("2026-03-10"), QStringLiteral("10"), QStringLiteral("7"))};
        QString issue;
        auto write = [&] {
            issue =
                line(doc(c.mag, 213, QString::fromLatin1(c.date)), QStringLiteral("A"), QString::fromLatin1(c.ilosc),
                     QStringLiteral("1"), 1, c.dostawa ? r[c.dostawa - 1] : QString());
        };
        if (c.refusal) {
            const QString msg = refused(write, QString::fromLatin1(c.refusal));
            EXPECT_TRUE(msg.contains(QString::fromUtf8(c.message))) << msg.toStdString();
        } else {
            write();
            EXPECT_EQ(alloc(issue), named(c.alloc, r));
        }
        db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE KodDok >= 200"));
        db().exec(QStringLiteral("DELETE FROM tblDokTrans"));
    }
}

// R1 10 @ 5 received on 10 January, all issued on 1 March, 5 of them returned on 1 April: the delivery holds 5 today
// but held nothing through March. Nothing may take those 5 for a day before April, and no change may leave a past day
// below zero, even where today's stock would stay positive.
TEST_F(StockTest, NoDeliveryIsBelowZeroOnAnyPastDay) {
    const QString r1 = receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("10"), QStringLiteral("5"));
    const QString pz =
        db().scalar(QStringLiteral("SELECT UID_MainTab FROM tblDokTransSzcz WHERE UID = ?"), {r1}).toString();
    const QString wz = doc(1, 201, QStringLiteral("2026-03-01"));
    const QString sale = line(wz, QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("20"));
    line(doc(1, 201, QStringLiteral("2026-04-01")), QStringLiteral("A"), QStringLiteral("-5"), QStringLiteral("20"), 1,
         sale);
    ASSERT_EQ(stan(r1), QStringLiteral("5"));

    struct Step {
        const char* what;
        QString sql;
        QVariantList args;
        const char* message; // nullptr: accepted
    } steps[] = {
        {"an issue dated in February",
         QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT) "
                        "SELECT ?, 1, 'A', 5, 1, 1, '23'"),
         {doc(1, 213, QStringLiteral("2026-02-01"))},
         "na dzień 01-02-2026: potrzeba 5, dostępne 0"},
        {"the sale dated before the delivery",
         QStringLiteral("UPDATE tblDokTrans SET Data_wystawienia = '2026-01-05' WHERE UID = ?"),
         {wz},
         "na dzień 05-01-2026: potrzeba 10, dostępne 0"},
        {"the receipt dated after the sale",
         QStringLiteral("UPDATE tblDokTrans SET Data_wystawienia = '2026-03-15' WHERE UID = ?"),
         {pz},
         "byłby ujemny na dzień 01-03-2026 (-10)"},
        {"the receipt cut to 6 (today 1, in March -4)",
         QStringLiteral("UPDATE tblDokTransSzcz SET IloscBrutto = 6 WHERE UID = ?"),
         {r1},
         "byłby ujemny na dzień 01-03-2026 (-4)"},
        {"the receipt cut to 10.5 (nothing below zero)",
         QStringLiteral("UPDATE tblDokTransSzcz SET IloscBrutto = 10.5 WHERE UID = ?"),
         {r1},
         nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.message) {
            const QString msg = refused([&] { db().exec(s.sql, s.args); }, QStringLiteral("KV001"));
            EXPECT_TRUE(msg.contains(QString::fromUtf8(s.message))) << msg.toStdString();
        } else {
            db().exec(s.sql, s.args);
        }
    }
    EXPECT_EQ(stan(r1), QStringLiteral("5.5"));

    // A February issue takes from R1 only the half unit that March can spare, and the rest from a later delivery of
    // January.
    const QString r0 = receipt(1, QStringLiteral("2026-01-20"), QStringLiteral("3"), QStringLiteral("4"));
    const QString feb = line(doc(1, 213, QStringLiteral("2026-02-25")), QStringLiteral("A"), QStringLiteral("3"));
    EXPECT_EQ(alloc(feb), (QStringList{r1 + ":-0.5@5", r0 + ":-2.5@4"}));
    EXPECT_EQ(stan(r1), QStringLiteral("5"));
}

// Documents written day by day, in date order: receipts, issues by FIFO and LIFO, an opening balance, a correction, a
// return and a transfer with its receipt two days later. After each day the engine's deliveries say what the stock
// is; stock at each of those dates must say the same once everything is written.
TEST_F(StockTest, StockAtADateIsWhatTheDocumentsUpToThatDateLeft) {
    struct Day {
        const char* date;
        std::function<void(const QString&)> write;
    };
    QString wz;
    const std::vector<Day> days = {
        {"2026-01-09", [&](const QString&) {}},
        {"2026-01-10",
         [&](const QString& d) {
             const QString pz = doc(1, 101, d);
             line(pz, QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("5"));
             line(pz, QStringLiteral("B"), QStringLiteral("4"), QStringLiteral("2.5"));
             line(doc(2, 112, d), QStringLiteral("A"), QStringLiteral("7"), QStringLiteral("3"));
         }},
        {"2026-02-01",
         [&](const QString& d) {
             wz = line(doc(1, 201, d), QStringLiteral("A"), QStringLiteral("8"), QStringLiteral("20"));
             line(doc(2, 213, d), QStringLiteral("A"), QStringLiteral("2"));
         }},
        {"2026-02-10",
         [&](const QString& d) {
             line(doc(1, 101, d), QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("7"));
             line(doc(2, 101, d), QStringLiteral("A"), QStringLiteral("5"), QStringLiteral("4"));
         }},
        {"2026-02-20",
         [&](const QString& d) {
             DbTransaction tx(db());
             const QString kor = doc(1, 201, d);
             line(kor, QStringLiteral("A"), QStringLiteral("8"), QStringLiteral("20"), -1, wz);
             line(kor, QStringLiteral("A"), QStringLiteral("12"), QStringLiteral("20"), 1, wz);
             tx.commit();
             line(doc(2, 213, d), QStringLiteral("A"), QStringLiteral("6"));
         }},
        {"2026-03-01",
         [&](const QString& d) {
             db().exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, "
                                      "IDOdbiorcy, Waluta, Nr_MagPMM) VALUES ('{MM}', 1, 213, 0, ?, 1, 'ZŁ', 3)"),
                       {d});
             line(QStringLiteral("{MM}"), QStringLiteral("A"), QStringLiteral("5"));
         }},
        {"2026-03-02", [&](const QString&) {}},
        {"2026-03-03",
         [&](const QString& d) {
             db().exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, "
                                      "IDOdbiorcy, Waluta, Z_UID_DokTrans) VALUES ('{PMM}', 3, 114, 0, ?, 1, 'ZŁ', "
                                      "'{MM}')"),
                       {d});
         }},
        {"2026-03-05",
         [&](const QString& d) {
             line(doc(1, 201, d), QStringLiteral("A"), QStringLiteral("-3"), QStringLiteral("20"), 1, wz);
             line(doc(1, 213, d), QStringLiteral("B"), QStringLiteral("4"));
         }},
        {"2026-03-10",
         [&](const QString& d) {
             line(doc(3, 213, d), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"), 1,
                  db().scalar(QStringLiteral("SELECT min(UID_MainTab) FROM tblKartStanB WHERE Nr_Mag = 3")).toString());
         }},
    };
    std::vector<std::pair<QString, QStringList>> expected;
    for (const Day& day : days) {
        day.write(QString::fromLatin1(day.date));
        expected.emplace_back(QString::fromLatin1(day.date), currentStock(db()));
    }
    ASSERT_EQ(expected[1].second, (QStringList{"1/A:10@50", "1/B:4@10", "2/A:7@21"}));
    for (const auto& [date, stock] : expected) {
        SCOPED_TRACE(date.toStdString());
        EXPECT_EQ(stanNaDzien(-1, date), stock);
        QStringList first;
        for (const QString& s : stock)
            if (s.startsWith(QLatin1String("1/")))
                first << s;
        EXPECT_EQ(stanNaDzien(1, date), first);
    }
    // The transfer is on its way on 2 March: gone from warehouse 1, not yet in warehouse 3.
    EXPECT_TRUE(stanNaDzien(3, QStringLiteral("2026-03-02")).isEmpty());
    EXPECT_EQ(stanNaDzien(3, QStringLiteral("2026-03-03")), QStringList{"3/A:5@35"});

    // A recoded item (even in letter case alone) and a renumbered warehouse carry their stock at every date along,
    // and nothing is booked again.
    const QString bookings = db().scalar(QStringLiteral("SELECT string_agg(ID || ':' || Ilosc, ',' ORDER BY ID) "
                                                        "FROM tblDokTransSzczDostawy"))
                                 .toString();
    db().exec(QStringLiteral("UPDATE tblKartOp SET Indeks = 'b' WHERE Indeks = 'B'"));
    db().exec(QStringLiteral("UPDATE tslMagazyn SET Nr_Mag = 33 WHERE Nr_Mag = 3"));
    EXPECT_EQ(stanNaDzien(-1, QStringLiteral("2026-01-10")), (QStringList{"1/A:10@50", "1/b:4@10", "2/A:7@21"}));
    EXPECT_EQ(stanNaDzien(33, QStringLiteral("2026-03-03")), QStringList{"33/A:5@35"});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(ID || ':' || Ilosc, ',' ORDER BY ID) "
                                         "FROM tblDokTransSzczDostawy"))
                  .toString(),
              bookings);
}

// The item's movement by month and the documents behind a month, asked for with the code typed in another case.
TEST_F(StockTest, ItemMovementByMonthWhateverCaseTheCodeIsTypedIn) {
    db().exec(QStringLiteral("INSERT INTO tblOkresySpraw (Symbol, DataOd, DataDo) VALUES ('R26', '2026-01-01', "
                             "'2026-03-31')"));
    db().exec(QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) "
                             "VALUES (1, 'Kawa', 'Kawa', 1, 'Towary', 'szt', '23')"));
    receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("kawa"));
    const QString wz = doc(1, 201, QStringLiteral("2026-02-03"));
    line(wz, QStringLiteral("KAWA"), QStringLiteral("4"), QStringLiteral("9"));
    receipt(1, QStringLiteral("2026-02-20"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("Kawa"));

    QStringList months;
    for (const DbRow& r : db().exec(QStringLiteral("SELECT Lp || ' ' || Miesiac || ': ' || trim_scale(Poczatek) || "
                                                   "' +' || trim_scale(Przychod) || ' -' || trim_scale(Rozchod) AS s "
                                                   "FROM wi_RuchIndeksu('R26', 1, 1, 'kAWA')")))
        months << r.str(QStringLiteral("s"));
    EXPECT_EQ(months, (QStringList{"1 styczeń 2026: 0 +10 -0", "2 luty 2026: 10 +1 -4", "3 marzec 2026: 7 +0 -0"}));

    QStringList docs;
    for (const DbRow& r :
         db().exec(QStringLiteral("SELECT KodDok || ' ' || to_char(Data_wystawienia, 'DD-MM') || ' +' || "
                                  "coalesce(trim_scale(Przychod), 0) || ' -' || coalesce(trim_scale(Rozchod), 0) AS s "
                                  "FROM wi_RuchIndeksuDok(1, 1, 'KaWa', 2, 2026)")))
        docs << r.str(QStringLiteral("s"));
    EXPECT_EQ(docs, (QStringList{"201 03-02 +0 -4", "101 20-02 +1 -0"}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM wi_RuchIndeksuDok(1, 1, 'nieznany', 2, 2026)")).toInt(),
              0);

    // Stock of the one item at a date, in one warehouse or in all, agrees with the whole warehouse's figures.
    receipt(2, QStringLiteral("2026-01-15"), QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("KAWA"));
    const auto jeden = [&](const QVariant& mag, const QString& date, const QString& indeks) {
        QStringList out;
        for (const DbRow& r : db().exec(QStringLiteral("SELECT Nr_Mag || '/' || Indeks || ':' || trim_scale(Ilosc) || "
                                                       "'@' || trim_scale(Wartosc) AS s FROM "
                                                       "Fn_StanMagazynuNaDzien(?, ?::date, 1, ?) ORDER BY Nr_Mag"),
                                        {mag, date, indeks}))
            out << r.str(QStringLiteral("s"));
        return out;
    };
    EXPECT_EQ(jeden(1, QStringLiteral("2026-02-10"), QStringLiteral("kawa")), QStringList{"1/Kawa:6@30"});
    EXPECT_EQ(jeden(QVariant(), QStringLiteral("2026-02-10"), QStringLiteral("KAWA")),
              (QStringList{"1/Kawa:6@30", "2/Kawa:3@18"}));
    EXPECT_EQ(jeden(-1, QStringLiteral("2026-01-12"), QStringLiteral("Kawa")), QStringList{"1/Kawa:10@50"});
    EXPECT_TRUE(jeden(1, QStringLiteral("2026-02-10"), QStringLiteral("nieznany")).isEmpty());
    for (int mag : {1, 2})
        EXPECT_TRUE(stanNaDzien(mag, QStringLiteral("2026-02-10"))
                        .contains(jeden(mag, QStringLiteral("2026-02-10"), QStringLiteral("kawa")).value(0)));
}

// Stock at a date chooses its own plan (its bound on workers, its way of grouping), but the caller's settings are
// the caller's: after every kind of call, found item or not, set for the session or for the transaction only, the
// statements that follow run as the caller set them.
TEST_F(StockTest, StockAtADateLeavesTheCallersPlanSettingsAsTheyWere) {
    receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("10"), QStringLiteral("5"));
    const QStringList calls = {
        QStringLiteral("SELECT count(*) FROM Fn_StanMagazynuNaDzien(NULL, '2026-02-01')"),
        QStringLiteral("SELECT count(*) FROM Fn_StanMagazynuNaDzien(1, '2026-02-01')"),
        QStringLiteral("SELECT count(*) FROM Fn_StanMagazynuNaDzien(1, '2026-02-01', 1, 'a')"),
        QStringLiteral("SELECT count(*) FROM Fn_StanMagazynuNaDzien(-1, '2026-02-01', 1, 'nieznany')"),
    };
    const auto settings = [&] {
        return db()
            .scalar(QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather') || ' ' || "
                                   "current_setting('enable_hashagg')"))
            .toString()
            .toStdString();
    };
    for (const QString& call : calls) {
        SCOPED_TRACE(call.toStdString());
        db().exec(QStringLiteral("SET max_parallel_workers_per_gather = 3"));
        {
            DbTransaction tx(db());
            db().exec(call);
            EXPECT_EQ(settings(), "3 on");
            db().exec(QStringLiteral("SET LOCAL max_parallel_workers_per_gather = 5"));
            db().exec(call);
            EXPECT_EQ(settings(), "5 on");
            tx.commit();
        }
        EXPECT_EQ(settings(), "3 on");
        db().exec(QStringLiteral("RESET max_parallel_workers_per_gather"));
    }
}

// A stock document's printed lines: the cost of the stock each line moved (else its own purchase price), the
// client's current own code of the item with the quantity in the client's unit, and the VAT table summing them.
TEST_F(StockTest, PrintedLinesCarryTheirCostAndTheClientsCurrentCode) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('op', 'opakowanie', 2);
        INSERT INTO tslObceIndeksy (IDOdbiorcy, WK, NaszIndeks, ObcyIndeks, ObcyIndeksNazwa, ObcyIndeksJM,
                                    ObcyPrzelicznikJM, ObcyMianownikJM, Aktualny) VALUES
            (1, 1, 'A', 'STARY-A', 'Dawne A', 'szt', 1, 1, true),
            (1, 1, 'A', 'KL-A', 'Ich A', 'op', 6, 1, true),
            (1, 1, 'A', 'WYCOF-A', 'Wycofane A', 'szt', 1, 1, false),
            (2, 1, 'A', 'INNY-A', 'Innego klienta', 'szt', 1, 1, true);
    )"));
    receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("10"), QStringLiteral("5"));
    receipt(1, QStringLiteral("2026-01-20"), QStringLiteral("10"), QStringLiteral("7"));
    const QString wz = doc(1, 201, QStringLiteral("2026-02-01"));
    line(wz, QStringLiteral("A"), QStringLiteral("12"), QStringLiteral("20"));
    line(wz, QStringLiteral("USL"), QStringLiteral("1"), QStringLiteral("50"), 1, {}, QStringLiteral("30"));

    QStringList lines;
    for (const DbRow& r : db().exec(
             QStringLiteral("SELECT LP || ' ' || Indeks || ' ' || coalesce(ObcyIndeks, '-') || ' ' || NazwaTowaruObca "
                            "|| ' ' || trim_scale(IloscKlienta) || ' ' || JednostkaObca || '/' || PrecObca || ' ' || "
                            "trim_scale(WartoscTowaruNetto) || ' cost ' || trim_scale(CenaZakupu) || ' ' || "
                            "WartoscZakupuNetto || ' ' || WartoscZakupuBrutto AS s "
                            "FROM vDokumentSprzedazy_Szcz WHERE UID_MainTab = ? ORDER BY WK, Indeks, LP"),
             {wz}))
        lines << r.str(QStringLiteral("s"));
    EXPECT_EQ(lines, (QStringList{"1 A KL-A Ich A 2 op/2 240 cost 5.3333 64.00 78.72",
                                  "2 USL - Usługa 1 szt/0 50 cost 30 30.00 36.90"}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT VAT || ': ' || SumaTowaruNetto || ' ' || SumaTowaruBrutto || ' ' || "
                                         "SumaZakupuNetto || ' ' || SumaZakupuBrutto FROM vDokumentSprzedazy_VAT "
                                         "WHERE UID_MainTab = ?"),
                          {wz})
                  .toString(),
              QStringLiteral("23: 290.00 356.70 94.00 115.62"));
    // The VAT table reckons the lines' values on its own: they must be the printed lines' values.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT (SELECT sum(WartoscTowaruNetto) || '/' || sum(WartoscZakupuNetto) "
                                         "FROM vDokumentMag_Szcz WHERE UID_MainTab = ?) = (SELECT SumaTowaruNetto || "
                                         "'/' || SumaZakupuNetto FROM vDokumentMag_VAT WHERE UID_MainTab = ?)"),
                          {wz, wz})
                  .toBool(),
              true);
}

// A period that starts after the item's first movements: they make the first month's opening stock; movements after
// the period's end and in another warehouse count nowhere.
TEST_F(StockTest, ItemMovementOpensWithWhatCameBeforeThePeriod) {
    db().exec(QStringLiteral("INSERT INTO tblOkresySpraw (Symbol, DataOd, DataDo) VALUES ('LM26', '2026-02-01', "
                             "'2026-03-31')"));
    receipt(1, QStringLiteral("2025-12-20"), QStringLiteral("10"), QStringLiteral("5"));
    line(doc(1, 201, QStringLiteral("2026-01-15")), QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("9"));
    receipt(1, QStringLiteral("2026-02-10"), QStringLiteral("4"), QStringLiteral("5"));
    receipt(2, QStringLiteral("2026-02-11"), QStringLiteral("100"), QStringLiteral("1"));
    line(doc(1, 201, QStringLiteral("2026-03-05")), QStringLiteral("A"), QStringLiteral("5"), QStringLiteral("9"));
    receipt(1, QStringLiteral("2026-04-02"), QStringLiteral("7"), QStringLiteral("5"));

    QStringList months;
    for (const DbRow& r : db().exec(QStringLiteral("SELECT Lp || ' ' || Miesiac || ': ' || trim_scale(Poczatek) || "
                                                   "' +' || trim_scale(Przychod) || ' -' || trim_scale(Rozchod) AS s "
                                                   "FROM wi_RuchIndeksu('LM26', 1, 1, 'a')")))
        months << r.str(QStringLiteral("s"));
    EXPECT_EQ(months, (QStringList{"1 luty 2026: 7 +4 -0", "2 marzec 2026: 11 +0 -5"}));
}
