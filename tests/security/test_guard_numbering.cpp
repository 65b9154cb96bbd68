// Numbers typed by hand beside the automatic numbering of stock documents, sales documents, orders and the numbered
// span of an item code: a typed number, even the column's last, never stops or exhausts anybody else's numbering, and
// a typed number racing automatic saves makes none of them fail.
#include "SalesFixture.h"
#include "Waits.h"

#include <set>

using namespace kalvero;
using kalvero::test::SalesTest;
using namespace kalvero::test;

namespace {

constexpr int kTop = 2147483647;

class NumberingTest : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        // Item codes "Q" and four digits numbered from the second place.
        db().exec(QStringLiteral("INSERT INTO tblFormatIndeksu (ID, Nazwa, AutoNumPrecyzja) VALUES (1, 'Grupa', 0), "
                                 "(2, 'Numer', 4)"));
    }

    // One numbering: a save numbered by the database, a save under a typed number (the number bound as the last
    // argument), the deletion of a document by its number, the state a taken typed number is refused with and the last
    // number of its column. A number whose row is deleted is never given again.
    struct Numbering {
        const char* what;
        QString automatic;
        QString typed;
        QString remove;
        const char* taken;
        int top = kTop;
    };

    std::vector<Numbering> numberings() const {
        const QString d = day(3, 2);
        return {
            {"stock documents",
             QStringLiteral("INSERT INTO tblDokTrans (Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta) "
                            "VALUES (1, 201, 0, '%1', 1, 'ZŁ') RETURNING Nr_dokum")
                 .arg(d),
             QStringLiteral("INSERT INTO tblDokTrans (Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta) "
                            "VALUES (1, 201, ?, '%1', 1, 'ZŁ') RETURNING Nr_dokum")
                 .arg(d),
             QStringLiteral("DELETE FROM tblDokTrans WHERE Nr_Mag = 1 AND KodDok = 201 AND Nr_dokum = ?"), "KV009"},
            {"invoices",
             QStringLiteral("INSERT INTO tblDokSprzedazy (NrMag, Typ, NrDokumentu, DataWystawienia, DataSprzedazy, "
                            "IDOdbiorcy, SposobZaplaty, TerminZaplaty) VALUES (1, 'FaVat', 0, '%1', '%1', 5, "
                            "'przelew', '%1') RETURNING NrDokumentu")
                 .arg(d),
             QStringLiteral("INSERT INTO tblDokSprzedazy (NrMag, Typ, NrDokumentu, DataWystawienia, DataSprzedazy, "
                            "IDOdbiorcy, SposobZaplaty, TerminZaplaty) VALUES (1, 'FaVat', ?, '%1', '%1', 5, "
                            "'przelew', '%1') RETURNING NrDokumentu")
                 .arg(d),
             QStringLiteral("DELETE FROM tblDokSprzedazy WHERE NrMag = 1 AND Typ = 'FaVat' AND NrDokumentu = ?"),
             "KV009"},
            {"orders",
             QStringLiteral("INSERT INTO tblZamowienia (IDOdbiorcy, Data, Dok_NrMag) VALUES (5, '%1', 1) RETURNING Nr")
                 .arg(d),
             QStringLiteral("INSERT INTO tblZamowienia (Nr, IDOdbiorcy, Data, Dok_NrMag) VALUES (?, 5, '%1', 1) "
                            "RETURNING Nr")
                 .arg(d),
             QStringLiteral("DELETE FROM tblZamowienia WHERE Nr = ?"), "KV030"},
            // An item saved under the next number of its code's span, as the items' window asks for it.
            {"item codes",
             QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) "
                            "SELECT 1, 'Q' || lpad(n::text, 4, '0'), 'Towar', 1, 'Towary', 'szt', '23' "
                            "FROM fn_FormatIndeksuNextIDGrupy(1, 'Q', 2) n RETURNING substr(Indeks, 2)::integer"),
             QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) "
                            "VALUES (1, 'Q' || lpad(?::text, 4, '0'), 'Towar', 1, 'Towary', 'szt', '23') "
                            "RETURNING substr(Indeks, 2)::integer"),
             QStringLiteral("DELETE FROM tblKartOp WHERE WK = 1 AND Indeks = 'Q' || lpad(?::text, 4, '0')"), "KV426",
             9999},
        };
    }

    // A login with every window that writes, as its name (its connection parameters come from it).
    QString clerk() {
        QString name;
        login(&name);
        return name;
    }
    ConnectParams as(const QString& name) const { return loginParams(name, QStringLiteral("Haslo-1")); }

    static int save(DbConnection& c, const QString& sql, const QVariantList& args = {}) {
        return c.scalar(sql, args).toInt();
    }
};

} // namespace

// One clerk types the column's last number, and a number a little ahead that it deletes again; another clerk's
// automatic saves go on from where they were, with numbers never given before, the deleted one included, and still do
// once the typed document is deleted. A typed number already taken is refused in
// the program's words.
TEST_F(NumberingTest, ATypedNumberAtTheLimitLeavesTheNumberingAsItWas) {
    for (const Numbering& n : numberings()) {
        SCOPED_TRACE(n.what);
        auto typer = login();
        auto other = login();
        const int first = save(*other, n.automatic);
        EXPECT_EQ(save(*typer, n.typed, {n.top}), n.top);
        typer->exec(n.typed, {first + 2});
        typer->exec(n.remove, {first + 2});
        std::set<int> used{first, n.top, first + 2};
        int last = first;
        auto next = [&] {
            const int nr = save(*other, n.automatic);
            EXPECT_GT(nr, last);
            EXPECT_LT(nr, first + 10) << "the numbering went on from where it was";
            EXPECT_TRUE(used.insert(nr).second) << nr << " was given before";
            last = nr;
        };
        next();
        next();
        typer->exec(n.remove, {n.top});
        next();
        const QString msg = refused([&] { typer->exec(n.typed, {last}); }, QString::fromLatin1(n.taken));
        EXPECT_TRUE(msg.contains(QString::number(last))) << msg.toStdString();
    }
}

// One clerk types the number the numbering gives next while three others save: whether the typed save or an
// automatic one comes first, every automatic save goes through with a number of its own, and the typed one is
// either kept or refused in the program's words, never with the server's duplicate key.
TEST_F(NumberingTest, ATypedNumberRacingThreeAutomaticSavesFailsNone) {
    for (const Numbering& n : numberings()) {
        for (const bool typedFirst : {true, false}) {
            SCOPED_TRACE(std::string(n.what) + (typedFirst ? ", typed first" : ", automatic first"));
            const int last = save(db(), n.automatic);
            const QString names[] = {clerk(), clerk(), clerk(), clerk()};
            const int next = last + 1;

            auto holder = std::make_unique<DbConnection>();
            holder->open(as(names[0]));
            holder->exec(QStringLiteral("BEGIN"));
            int held = typedFirst ? save(*holder, n.typed, {next}) : save(*holder, n.automatic);
            EXPECT_EQ(held, next);

            // The typed save when the automatic one holds the series, and the automatic saves.
            Workstation ws[3];
            std::vector<int> got(3, 0);
            for (int i = 0; i < 3; ++i) {
                const bool types = !typedFirst && i == 0;
                ws[i].start(as(names[i + 1]), [&, i, types](DbConnection& c) {
                    got[size_t(i)] = types ? save(c, n.typed, {next}) : save(c, n.automatic);
                });
            }
            // The typed save queues behind the automatic one in progress, and the automatic saves behind the typed
            // one; automatic saves of orders may go on side by side.
            for (int i = 0; i < 3; ++i)
                if (typedFirst || i == 0)
                    EXPECT_TRUE(ws[i].waitsForLock(params())) << "a save did not queue behind the one in progress";
                else
                    EXPECT_TRUE(ws[i].started());
            holder->exec(QStringLiteral("COMMIT"));
            for (auto& w : ws)
                w.join();

            std::set<int> numbers{held};
            for (int i = 0; i < 3; ++i) {
                if (!typedFirst && i == 0) {
                    EXPECT_EQ(ws[i].sqlState, QString::fromLatin1(n.taken)) << ws[i].message.toStdString();
                    continue;
                }
                EXPECT_TRUE(ws[i].sqlState.isEmpty())
                    << ws[i].sqlState.toStdString() << " " << ws[i].message.toStdString();
                EXPECT_GT(got[size_t(i)], next);
                numbers.insert(got[size_t(i)]);
            }
            EXPECT_EQ(numbers.size(), typedFirst ? 4u : 3u);
        }
    }
}

// Two clerks type the same free number at once: the second waits for the first, and once the first's document is
// saved it is refused in the numbering's own words, never with the server's duplicate key.
TEST_F(NumberingTest, TwoClerksTypingOneNumberGetTheNumberingsRefusal) {
    for (const Numbering& n : numberings()) {
        SCOPED_TRACE(n.what);
        const int number = save(db(), n.automatic) + 5;
        auto first = std::make_unique<DbConnection>();
        first->open(as(clerk()));
        first->exec(QStringLiteral("BEGIN"));
        EXPECT_EQ(save(*first, n.typed, {number}), number);
        Workstation second;
        second.start(as(clerk()), [&](DbConnection& c) { save(c, n.typed, {number}); });
        EXPECT_TRUE(second.waitsForLock(params())) << "the second clerk did not wait for the first";
        first->exec(QStringLiteral("COMMIT"));
        second.join();
        EXPECT_EQ(second.sqlState, QString::fromLatin1(n.taken)) << second.message.toStdString();
        EXPECT_TRUE(second.message.contains(QString::number(number))) << second.message.toStdString();
    }
}

// An item that an order, a recipe, a set or a production order names is not deleted, by a clerk or by the database's
// maker: the refusal names what holds it, and the item stays. Once nothing names it, it is deleted, and its number is
// not proposed again.
TEST_F(NumberingTest, AnItemNamedByAnOrderARecipeOrAProductionOrderIsNotDeleted) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblZamowienia (UID, Nr, NrZamKlienta, IDOdbiorcy, Data, TerminRealizacji, Dok_NrMag, Waluta)
            VALUES ('{ZAM}', 904, 'K/1', 5, current_date, 14, 1, 'ZŁ');
        INSERT INTO tblZamowieniaWlasne (UID, Nr, IDDostawcy, NrMagDostawy, DataZam, SposobZaplaty, TerminZaplaty)
            VALUES ('{ZW}', 31, 6, 1, current_date, 'przelew', current_date + 14);
        INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta)
            VALUES ('{ZP}', 1, 'ZP/7', 'Chleb', current_date, 1, 'ZŁ');
        INSERT INTO tblReceptury (UID, WK, Indeks, Nr, Nazwa, DataZalozenia, NaIlosc, TypJM)
            VALUES ('{REC}', 1, 'V23', 1, 'Chleb żytni', '2020-01-01', 1, 0);
        INSERT INTO tslSzablonReceptury (UID, Nazwa) VALUES ('{SZ}', 'Pieczywo');
        INSERT INTO tslSkladoweIndeksu (WK, Indeks, RodzajWydruku) VALUES (1, 'V8', 0);
    )"));
    const struct Case {
        const char* what;
        const char* holder; // %1: the item's code
        const char* named;  // what the refusal names
    } cases[] = {
        {"a customer order's line",
         "INSERT INTO tblZamowieniaSzcz (MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, CenaZbytuNetto, "
         "CenaZbytuBrutto) VALUES ('{ZAM}', '0001', 1, 1, '%1', 10, 7.50, 9.23)",
         "jest w zamówieniu nr 904"},
        {"an own order's line",
         "INSERT INTO tblZamowieniaWlasneSzcz (UIDMain, WK, Indeks, IlZam, VAT, CenaReal) "
         "VALUES ('{ZW}', 1, '%1', 5, '23', 3.00)",
         "jest w zamówieniu własnym nr 31"},
        {"its recipe",
         "INSERT INTO tblReceptury (WK, Indeks, Nr, Nazwa, NaIlosc, TypJM) VALUES (1, '%1', 1, 'Bułka', 1, 0)",
         "ma recepturę \"Bułka\""},
        {"a recipe it is in",
         "INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc) VALUES ('{REC}', 0, 1, '%1', 0.5)",
         "jest składnikiem receptury \"Chleb żytni\" indeksu V23"},
        {"a recipe template",
         "INSERT INTO tslSzablonReceptury_Szcz (UID_MainTab, WK, Indeks, Ilosc) VALUES ('{SZ}', 1, '%1', 1)",
         "jest w szablonie receptury \"Pieczywo\""},
        {"its components", "INSERT INTO tslSkladoweIndeksu (WK, Indeks, RodzajWydruku) VALUES (1, '%1', 0)",
         "ma składowe"},
        {"a set it is a component of",
         "INSERT INTO tslSkladoweIndeksuSzcz (ID, WK, Indeks, Ilosc) SELECT ID, 1, '%1', 2 FROM tslSkladoweIndeksu "
         "WHERE Indeks = 'V8'",
         "jest składową indeksu V8"},
        {"a production order's line",
         "INSERT INTO tslNryZlecenSzcz (UID_MainTab, WK, Indeks, Cena, Ilosc) VALUES ('{ZP}', 1, '%1', 4.00, 20)",
         "jest w zleceniu produkcyjnym nr ZP/7"},
    };
    auto clerkDb = login();
    const QString remove = QStringLiteral("DELETE FROM tblKartOp WHERE WK = 1 AND Indeks = ?");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString code =
            QStringLiteral("Q%1").arg(save(db(), numberings().back().automatic), 4, 10, QLatin1Char('0'));
        db().exec(QString::fromUtf8(c.holder).arg(code));
        for (DbConnection* who : {clerkDb.get(), &db()}) {
            const QString msg = refused([&] { who->exec(remove, {code}); }, QStringLiteral("KV428"));
            EXPECT_EQ(msg.toStdString(), QStringLiteral("Indeksu %1 (WK 1) nie można usunąć: %2.")
                                             .arg(code, QString::fromUtf8(c.named))
                                             .toStdString());
        }
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblKartOp WHERE Indeks = ?"), {code}).toInt(), 1);
    }
    // The production order's line goes: its item, the series' last, is deleted, and its number is not proposed again.
    db().exec(QStringLiteral("DELETE FROM tslNryZlecenSzcz WHERE UID_MainTab = '{ZP}'"));
    clerkDb->exec(remove, {QStringLiteral("Q0008")});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblKartOp WHERE Indeks = 'Q0008'")).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT fn_FormatIndeksuNextIDGrupy(1, 'Q', 2)")).toInt(), 9);
}
