/*
 * Checks the rules that the database keeps for master data: the assortment tree, group bits, item
 * code numbering, document codes, warehouse masks and issue methods. Rows are mostly written with
 * plain SQL and read back, so what is tested holds for any writer and not just for the program's
 * windows. The C++ helpers run against the same tables, and their answers are compared with what
 * the database stores. Where rights or locking matter, a test opens further connections, since one
 * connection can neither be two logins nor wait for itself.
 */
#include "AsortDbFixture.h"
#include "U_GrupyMask.h"
#include "U_KodyDok.h"
#include "U_MasterDataDb.h"
#include "U_SessionDb.h"
#include "Waits.h"

#include <QDate>

using namespace kalvero;
using kalvero::test::AsortDbTest;

namespace {

// Adds short readers for paths and a wrapper for statements that the database must refuse.
class MasterDb : public AsortDbTest {
protected:
    // The path names the ancestors only, each followed by a backslash. The node's own name is not
    // in it.
    QString namePath(int id) {
        return db()
            .scalar(QStringLiteral("SELECT AsortNamePath FROM tslAsortyment WHERE Asortyment = ?"), {id})
            .toString();
    }
    // Joins the item's path and its node's name with a bar, so that one comparison covers both. An
    // item that does not exist gives an empty text.
    QString itemPath(const QString& indeks) {
        const DbRows r = db().exec(
            QStringLiteral("SELECT AsortNamePath || '|' || AsortymentNazwa AS p FROM tblKartOp WHERE Indeks = ?"),
            {indeks});
        return r.isEmpty() ? QString() : r.first().str(QStringLiteral("p"));
    }
    // Returns the database's message, so a caller can check its wording or just that there is one.
    // If nothing is thrown, the failure is recorded, the empty text makes the caller's check fail
    // too, and the test goes on. Exceptions of another type pass through.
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
    // The tree is three levels deep with the item at the bottom, so a change at the root has to
    // travel through a node in between. A second root stands ready for the move.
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

    // Only the root is written. The paths of the grandchild and of its item must follow without a
    // statement of their own.
    db().exec(QStringLiteral("UPDATE tslAsortyment SET Nazwa = 'Artykuły spożywcze' WHERE Asortyment = ?"), {food});
    EXPECT_EQ(namePath(flour), QStringLiteral("Artykuły spożywcze\\Sypkie\\"));
    EXPECT_EQ(itemPath(QStringLiteral("MAKA")), QStringLiteral("Artykuły spożywcze\\Sypkie\\|Mąki"));

    // Moving a branch under another root carries its sub-nodes and items along.
    db().exec(QStringLiteral("UPDATE tslAsortyment SET AsortRecPath = ? WHERE Asortyment = ?"),
              {AsortHex(chem) + QLatin1Char('\\'), dry});
    // AsortRecPath is built like the name path but from the ancestors' IDs as AsortHex writes
    // them. Only the middle node was moved, and the leaf now reads chem, then dry.
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT AsortRecPath FROM tslAsortyment WHERE Asortyment = ?"), {flour}).toString(),
        AsortHex(chem) + QLatin1Char('\\') + AsortHex(dry) + QLatin1Char('\\'));
    EXPECT_EQ(itemPath(QStringLiteral("MAKA")), QStringLiteral("Chemia\\Sypkie\\|Mąki"));

    // A node cannot go under itself, name a path the tree does not have, or leave sub-nodes or items behind.
    EXPECT_FALSE(refused([&] {
                     // After the move above dry lies under chem, so putting chem under dry would
                     // close a circle.
                     db().exec(QStringLiteral("UPDATE tslAsortyment SET AsortRecPath = ? WHERE Asortyment = ?"),
                               {AsortHex(chem) + QLatin1Char('\\') + AsortHex(dry) + QLatin1Char('\\'), chem});
                 }).isEmpty());
    EXPECT_FALSE(refused([&] {
                     db().exec(QStringLiteral("INSERT INTO tslAsortyment (Typ, Nazwa, AsortRecPath) "
                                              "VALUES ('PODRZĘDNY', 'Sierota', '0000FFFF\\')"));
                 }).isEmpty());
    // This node still has a sub-node; the leaf in the next check has none, but holds an item.
    EXPECT_FALSE(
        refused([&] { db().exec(QStringLiteral("DELETE FROM tslAsortyment WHERE Asortyment = ?"), {dry}); }).isEmpty());
    EXPECT_FALSE(refused([&] {
                     db().exec(QStringLiteral("DELETE FROM tslAsortyment WHERE Asortyment = ?"), {flour});
                 }).isEmpty());
    EXPECT_FALSE(refused([&] {
                     // A backslash separates the names in a path, so a name containing one could
                     // not be told from two levels.
                     db().exec(QStringLiteral("INSERT INTO tslAsortyment (Typ, Nazwa) VALUES ('GŁÓWNY', 'A\\B')"));
                 }).isEmpty());
    // With the item gone, the same delete of the leaf that was refused above goes through, which
    // shows that its content was the reason.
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
    // The middle node sets the wholesale margin alone. Each margin is looked up separately: the
    // item finds 8 here, while the retail margin of 30 comes from the root above. The item's own
    // node sets neither.
    db().exec(QStringLiteral("UPDATE tslAsortyment SET MarzaHurt = 8 WHERE Asortyment = ?"), {flour});
    item(QStringLiteral("MAKA"), rye);
    const DbRow m = db().exec(QStringLiteral("SELECT MarzaHurt::text AS h, MarzaDetal::text AS d FROM "
                                             "sp_MarzeAsortymentu(1, 'MAKA')"))
                        .first();
    EXPECT_EQ(m.str(QStringLiteral("h")), QStringLiteral("8.00"));
    EXPECT_EQ(m.str(QStringLiteral("d")), QStringLiteral("30.00"));
    // The first argument is the item's node and the second the one asked about. A node counts as
    // lying under itself.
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
    // The rows must come in bit order, because the loop below uses a row's position as its bit
    // number.
    ASSERT_EQ(rows.size(), 64);
    item(QStringLiteral("G"), 1);
    for (int bit = 0; bit < 64; ++bit) {
        // Each weight is a power of two up to bit 62. Bit 63 is the sign of a 64-bit integer, so
        // its weight is negative, and the column must take it and give it back unchanged.
        const qint64 waga = rows[bit].integer(QStringLiteral("Waga"));
        EXPECT_EQ(waga, GrupyMask::Waga(bit)) << bit;
        db().exec(QStringLiteral("UPDATE tblKartOp SET Grupy = ? WHERE Indeks = 'G'"), {waga});
        const qint64 back = db().scalar(QStringLiteral("SELECT Grupy FROM tblKartOp WHERE Indeks = 'G'")).toLongLong();
        EXPECT_EQ(back, waga) << bit;
        EXPECT_TRUE(GrupyMask::Bit(back, bit));
        // The mask also has to survive being turned into text and back, the negative one included.
        EXPECT_EQ(GrupyMask::ZTekstu(GrupyMask::Tekst(back)), back);
    }
    QList<qint64> all;
    for (const DbRow& r : rows)
        all << r.integer(QStringLiteral("Waga"));
    // The weights of bits 0 to 62 add up to 2^63 - 1, and bit 63 takes away 2^63, which leaves -1:
    // all 64 bits set.
    db().exec(QStringLiteral("UPDATE tblKartOp SET Grupy = ? WHERE Indeks = 'G'"), {GrupyMask::Suma(all)});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Grupy FROM tblKartOp WHERE Indeks = 'G'")).toLongLong(), -1);
    // The helper does not make bits for just any table.
    EXPECT_FALSE(refused([&] { UtworzListeBitow(db(), QStringLiteral("tblDokTrans")); }).isEmpty());
    EXPECT_FALSE(refused([&] {
                     // 3 would be bits 0 and 1 at once, while bit 1 weighs 2.
                     db().exec(
                         QStringLiteral("UPDATE tslGrupy SET Waga = 3 WHERE Tabela = 'tblKartOp' AND NrBitu = 1"));
                 }).isEmpty())
        << "a weight is always its bit";
}

TEST_F(MasterDb, FormatSpansAreCheckedAndProposeTheirNextNumber) {
    const QString login = QStringLiteral("admin");
    UstawNazwePolaFormatuIndeksu(db(), 1, QStringLiteral("Grupa"), 0, login);
    // A width of 0 names a position without numbering it. A width of 4 at position 5 takes up
    // positions 5 to 8.
    UstawNazwePolaFormatuIndeksu(db(), 5, QStringLiteral("Numer"), 4, login);
    // Position 8 with width 2 and position 3 with width 3 both run into the span from 5 to 8. From
    // position 16 a width of 3 ends at 18 and is accepted, while 4 would end at 19 and is refused.
    // A width of -1 changes the name alone.
    struct Case {
        int pos;
        int width;
        bool ok;
    } cases[] = {{8, 2, false}, {3, 3, false}, {16, 4, false}, {16, 3, true}, {9, 0, true}, {5, -1, true}};
    for (const Case& c : cases) {
        bool ok = true;
        // Caught here and not through refused(), because some of the cases have to succeed.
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
    // The last case above renamed the field and left its width alone, and the list read from the
    // database shows both.
    EXPECT_EQ(f.Pola[5].NazwaPola, QStringLiteral("Pole"));
    EXPECT_EQ(f.Pola[5].AutoNumPrecyzja, 4);

    // "AB" is filled up with spaces to position 5. The codes that count give 7 and 12, the letter
    // after the span being ignored. "AC" is another group, 0500 belongs to another WK, and "12X4"
    // is not a number, so 13 comes next.
    item(QStringLiteral("AB  0007"), 1);
    item(QStringLiteral("AB  0012X"), 1);
    item(QStringLiteral("AC  0099"), 1);
    item(QStringLiteral("AB  0500"), 1, 2);
    item(QStringLiteral("AB  12X4"), 1);
    EXPECT_EQ(FormatIndeksuNextIDGrupy(db(), 1, QStringLiteral("AB"), 5), 13);
    EXPECT_EQ(FormatIndeksuNextIDGrupy(db(), 1, QStringLiteral("AB"), 5), 13) << "a proposal uses nothing up";
    EXPECT_EQ(FormatIndeksuNextIDGrupy(db(), 1, QStringLiteral("AD"), 5), 1);
    // Codes compare in capitals, the typed part and the items' codes alike.
    item(QStringLiteral("ab  0020"), 1);
    EXPECT_EQ(FormatIndeksuNextIDGrupy(db(), 1, QStringLiteral("ab"), 5), 21);
    // A code whose capitals are longer than it ("ß" is "SS") is read where its span is.
    item(QStringLiteral("ßB  0007"), 1);
    // Put into capitals first, the code would be one character longer and positions 5 to 8 would
    // hold a space and three zeros instead of 0007.
    EXPECT_EQ(FormatIndeksuNextIDGrupy(db(), 1, QStringLiteral("ßb"), 5), 8);
    // A position that is not numbered proposes nothing.
    EXPECT_TRUE(refused([&] {
                    // The attempt to number position 3 was refused above, so no span starts there.
                    FormatIndeksuNextIDGrupy(db(), 1, QStringLiteral("AB"), 3);
                }).contains(QStringLiteral("nie jest numerowane automatycznie")));
}

// A span is used up only by the items that exist or existed: proposals never saved take nothing, however many; a
// number an item held and left (deleted, or its code changed) is never proposed again; at the span's end the number
// proposed is one no item holds or held (a gap left by codes typed by hand); only when items hold or held every number
// is the span refused, in the program's words.
TEST_F(MasterDb, ASpanIsUsedUpOnlyByItsItems) {
    const QString login = QStringLiteral("admin");
    UstawNazwePolaFormatuIndeksu(db(), 1, QStringLiteral("Grupa"), 0, login);
    UstawNazwePolaFormatuIndeksu(db(), 2, QStringLiteral("Numer"), 2, login);
    UstawNazwePolaFormatuIndeksu(db(), 5, QStringLiteral("Seria"), 4, login);
    // The function is called directly in SQL so that one statement can draw many times. DISTINCT
    // joins the different answers, so a single "1" means that all 10,000 draws proposed the same
    // number.
    const QString propose = QStringLiteral("SELECT fn_FormatIndeksuNextIDGrupy(1, ?, ?)");
    // One statement drawing a four-digit span past its end, and a two-digit one drawn more than 99 times.
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT string_agg(DISTINCT fn_FormatIndeksuNextIDGrupy(1, 'R', 5)::text, ',') "
                                   "FROM generate_series(1, 10000)"))
            .toString(),
        QStringLiteral("1"));
    for (int i = 0; i < 120; ++i)
        ASSERT_EQ(db().scalar(propose, {QStringLiteral("Q"), 2}).toLongLong(), 1) << "draw " << i;

    // Each case's series (its letter, numbers 1 to 99 at the second place): the numbers its items were saved with,
    // those of them deleted or recoded again, and what is proposed then.
    const struct Case {
        const char* what;
        char series;
        const char* saved; // a condition on n, the number an item is saved with
        const char* left;  // a condition on n: the item is deleted (odd n) or recoded (even n) again
        qint64 proposed;   // 0: the span is used up
    } cases[] = {
        {"none", 'A', "false", "false", 1},
        {"the first five", 'B', "n <= 5", "false", 6},
        {"a code typed at the end", 'C', "n = 99", "false", 1},
        {"the end and the first ones", 'D', "n = 99 OR n <= 3", "false", 4},
        {"all but one", 'E', "n <> 37", "false", 37},
        {"all but the last", 'F', "n < 99", "false", 99},
        {"all", 'G', "true", "false", 0},
        {"the last deleted", 'H', "n <= 5", "n = 5", 6},
        {"the last recoded", 'I', "n <= 6", "n = 6", 7},
        {"at the end, the first free ones deleted and recoded", 'J', "n = 99 OR n <= 4", "n IN (2, 3)", 5},
        {"the end deleted", 'K', "n <= 3 OR n = 99", "n = 99", 4},
        {"all held or left", 'L', "true", "n IN (1, 50, 98)", 0},
    };
    // In case H number 5 is deleted but stays used, so 6 follows and not 5. In case J number 99 is
    // taken, so the search looks for a gap: 1 and 4 are held, 2 and 3 were held once, and 5 is the
    // first free one. In case K the deleted 99 still counts as the end reached, which gives 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString series(QLatin1Char(c.series));
        // The case's condition is a piece of SQL and has to be put into the text, while the series
        // letter is bound as a value. Number 5 of series B becomes the code B05.
        db().exec(QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) "
                                 "SELECT 1, ? || lpad(n::text, 2, '0'), 'x', 1, 'x', 'szt', '23' "
                                 "FROM generate_series(1, 99) n WHERE %1")
                      .arg(QString::fromLatin1(c.saved)),
                  {series});
        // The series of numbers runs in steps of two from 1, so of the numbers that match the
        // condition just the odd ones are deleted.
        db().exec(QStringLiteral("DELETE FROM tblKartOp WHERE Indeks IN (SELECT ? || lpad(n::text, 2, '0') "
                                 "FROM generate_series(1, 99, 2) n WHERE %1)")
                      .arg(QString::fromLatin1(c.left)),
                  {series});
        // The even ones are recoded: I06 becomes ZI06, which no longer belongs to series I. Its
        // old number has to stay used all the same.
        db().exec(QStringLiteral("UPDATE tblKartOp SET Indeks = 'Z' || Indeks WHERE Indeks IN "
                                 "(SELECT ? || lpad(n::text, 2, '0') FROM generate_series(2, 99, 2) n WHERE %1)")
                      .arg(QString::fromLatin1(c.left)),
                  {series});
        // Asked twice, because the first proposal must not use its number up.
        for (int draw = 0; draw < 2; ++draw) {
            if (c.proposed == 0)
                EXPECT_TRUE(refused([&] {
                                // The message names the position and the width of the span, so the
                                // user can tell which field has run out.
                                db().exec(propose, {series, 2});
                            }).contains(QStringLiteral("Wyczerpano numery pola autonumeracji od pozycji 2 (2 cyfr)")));
            else
                EXPECT_EQ(db().scalar(propose, {series, 2}).toLongLong(), c.proposed) << "draw " << draw;
        }
    }
    // At the span's end the search goes on past what is saved and left after it.
    db().exec(QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) "
                             "VALUES (1, 'J05', 'x', 1, 'x', 'szt', '23'), (1, 'J06', 'x', 1, 'x', 'szt', '23')"));
    db().exec(QStringLiteral("DELETE FROM tblKartOp WHERE Indeks = 'J06'"));
    // Number 5 is now held and 6 was held once, so the search that gave 5 before has to go on to
    // 7.
    EXPECT_EQ(db().scalar(propose, {QStringLiteral("J"), 2}).toLongLong(), 7);
}

// Two clerks save the number both were proposed: the second waits for the first, is refused in the program's words
// once the first is saved, and is then proposed the next number.
TEST_F(MasterDb, TwoClerksSavingOneProposedNumber) {
    UstawNazwePolaFormatuIndeksu(db(), 1, QStringLiteral("Grupa"), 0, QStringLiteral("admin"));
    UstawNazwePolaFormatuIndeksu(db(), 2, QStringLiteral("Numer"), 2, QStringLiteral("admin"));
    // One saved number makes 42 the proposal for both clerks.
    item(QStringLiteral("Q41"), 1);
    const QString save = QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, "
                                        "VAT) VALUES (1, 'Q' || lpad(?::text, 2, '0'), 'x', 1, 'x', 'szt', '23')");
    // The first clerk needs a connection of its own, because its transaction stays open while db()
    // and the second clerk go on working.
    auto first = openSecond();
    const qint64 nr = FormatIndeksuNextIDGrupy(*first, 1, QStringLiteral("Q"), 2);
    test::Workstation second;
    qint64 secondNr = FormatIndeksuNextIDGrupy(db(), 1, QStringLiteral("Q"), 2);
    ASSERT_EQ(nr, 42);
    ASSERT_EQ(secondNr, nr);
    // Both proposals were made before this transaction begins, so neither clerk can know of the
    // other's save.
    first->exec(QStringLiteral("BEGIN"));
    first->exec(save, {nr});
    // The second save runs beside the test on its own connection. Once refused, it asks for a new
    // number there and throws the error on, so that the state and message can be read from the
    // workstation. secondNr is shared with it and must not be read before join().
    second.start(params(), [&](DbConnection& c) {
        try {
            c.exec(save, {secondNr});
        } catch (const EDatabaseError&) {
            secondNr = FormatIndeksuNextIDGrupy(c, 1, QStringLiteral("Q"), 2);
            throw;
        }
    });
    // The commit has to come after the wait has been seen. Otherwise the second save might simply
    // arrive late and the test would pass without any waiting.
    EXPECT_TRUE(second.waitsForLock(params())) << "the second save did not wait for the first";
    first->exec(QStringLiteral("COMMIT"));
    second.join();
    // The state is the program's own, not PostgreSQL's general 23505 for a duplicate key.
    EXPECT_EQ(second.sqlState, QStringLiteral("KV426")) << second.message.toStdString();
    EXPECT_TRUE(second.message.contains(QStringLiteral("Q42"))) << second.message.toStdString();
    EXPECT_EQ(secondNr, 43) << "the next number is proposed";
    // Q41 and Q42 are there, the latter once.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblKartOp WHERE Indeks LIKE 'Q%'")).toInt(), 2);
}

TEST_F(MasterDb, ReadOnlyLoginsCannotChangeOutsideTheNavigator) {
    addWarehouse(1, QStringLiteral("Główny"));
    addWarehouse(2, QStringLiteral("Drugi"));
    // Both warehouses have code 201 with different names and definitions, so it shows whether a
    // copy overwrites the target. Code 101 is in the first warehouse alone.
    db().exec(QStringLiteral("INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok, DefDokHead) VALUES "
                             "(1, 101, 'PZ', 'Zakup', 1, 1, 'Opis,'), (1, 201, 'WZ', 'Sprzedaż', 2, 2, ''), "
                             "(2, 201, 'WZ', 'Sprzedaż z dwójki', 2, 2, 'Nr_Faktury,')"));
    const QString reader = createLogin(QStringLiteral("czytelnik"), QStringLiteral("Haslo-1"));
    const QString writer = createLogin(QStringLiteral("pisarz"), QStringLiteral("Haslo-2"));
    // Typ 2 gives a login read-only access to a menu item and Typ 1 lets it write. The reader gets
    // three read-only entries and the writer one entry for document codes.
    db().exec(QStringLiteral("INSERT INTO toolSysMenuUz (IDMod, Login, Name, Typ) VALUES "
                             "(1, ?, 'miSL_KodyDok', 2), (1, ?, 'miTB_FormatIndeksu', 2), (1, ?, 'miSL_KodyDok', 1), "
                             "(1, ?, 'miSL_FormatIndeksuZSLP', 2)"),
              {reader, reader, writer, reader});
    DbConnection r;
    // The rights are looked up from the connection alone, so each login has to connect as itself.
    r.open(loginParams(reader, QStringLiteral("Haslo-1")));
    EXPECT_EQ(PrawoDoMenu(r, QStringLiteral("miSL_KodyDok")), 2);
    // A menu item without an entry for the login gives 0.
    EXPECT_EQ(PrawoDoMenu(r, QStringLiteral("miTB_KartOp")), 0);
    EXPECT_TRUE(refused([&] { KopiujKodyDok(r, 1, 2); }).contains(QStringLiteral("tylko do odczytu")));
    EXPECT_TRUE(refused([&] {
                    UstawNazwePolaFormatuIndeksu(r, 1, QStringLiteral("X"), 0, reader);
                }).contains(QStringLiteral("tylko do odczytu")));
    // Even asking for a number is refused to a read-only login, although a proposal uses nothing
    // up.
    EXPECT_TRUE(refused([&] {
                    FormatIndeksuNextIDGrupy(r, 1, QStringLiteral("A"), 2);
                }).contains(QStringLiteral("tylko do odczytu")));
    // Warehouse 2 still has its single code, so the refused copy left nothing behind.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tslKodyDok WHERE Nr_Mag = 2")).toInt(), 1);
    // The grouped format: its four groups made once however often the window opens; renaming is refused to the
    // reader and refused empty to anyone.
    UpdateFormatIndeksuZSLP(db(), QStringLiteral("admin"));
    // The reader may run this step: the groups exist by now, and it must neither fail nor add them
    // again.
    UpdateFormatIndeksuZSLP(r, reader);
    EXPECT_EQ(FormatIndeksuZSLPGrupy(r), (QStringList{QStringLiteral("GATUNEK"), QStringLiteral("GRUBOSC"),
                                                      QStringLiteral("KLASA"), QStringLiteral("SORTYMENT")}));
    EXPECT_TRUE(refused([&] {
                    UstawNazweGrupyFormatuIndeksuZSLP(r, QStringLiteral("KLASA"), QStringLiteral("X"), reader);
                }).contains(QStringLiteral("tylko do odczytu")));
    EXPECT_FALSE(refused([&] {
                     UstawNazweGrupyFormatuIndeksuZSLP(db(), QStringLiteral("KLASA"), QStringLiteral(" "), {});
                 }).isEmpty());
    // A name for a group that does not exist is refused and not silently ignored.
    EXPECT_FALSE(refused([&] {
                     UstawNazweGrupyFormatuIndeksuZSLP(db(), QStringLiteral("BRAK"), QStringLiteral("Brak"), {});
                 }).isEmpty());
    // The name is still the one it was made with, so none of the refused renames took effect.
    EXPECT_EQ(NazwaGrupyFormatuIndeksuZSLP(r, QStringLiteral("KLASA")), QStringLiteral("Klasa"));

    DbConnection w;
    w.open(loginParams(writer, QStringLiteral("Haslo-2")));
    EXPECT_EQ(KopiujKodyDok(w, 1, 2), 1) << "code 101 is copied, code 201 of the target stays";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nazwa FROM tslKodyDok WHERE Nr_Mag = 2 AND KodDok = 201")).toString(),
              QStringLiteral("Sprzedaż z dwójki"));
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT DefDokHead FROM tslKodyDok WHERE Nr_Mag = 2 AND KodDok = 101")).toString(),
        QStringLiteral("Opis,"));
    // A warehouse cannot be copied onto itself.
    EXPECT_FALSE(refused([&] { KopiujKodyDok(w, 2, 2); }).isEmpty());

    // A definition is copied from the current warehouse's code when several warehouses have it.
    EXPECT_EQ(KodDoKopiiDefinicji(db(), 201, 2)->str(QStringLiteral("DefDokHead")), QStringLiteral("Nr_Faktury,"));
    // Warehouse 1 has the code with an empty definition, and that is what comes back. The search
    // does not go on to one that is filled in.
    EXPECT_EQ(KodDoKopiiDefinicji(db(), 201, 1)->str(QStringLiteral("DefDokHead")), QString());
    EXPECT_EQ(KodDoKopiiDefinicji(db(), 101, 3)->integer(QStringLiteral("Nr_Mag")), 1)
        << "without the current warehouse's code, the lowest-numbered warehouse's";
    // A code that no warehouse has gives no row at all, so callers must test the result before
    // using it.
    EXPECT_FALSE(KodDoKopiiDefinicji(db(), 999, 1).has_value());
}

TEST_F(MasterDb, MaskPreviewIsTheNumberTheNextDocumentGets) {
    addWarehouse(7, QStringLiteral("Siódemka"));
    addPeriod();
    // The same masks are given to the preview below and stored with the warehouse, so the two
    // results can be compared.
    db().exec(QStringLiteral("UPDATE tslMagazyn SET Prefix = 'FV/<R4>/<MAG2>/', Suffix = '/<MAG4>-<MC>' "
                             "WHERE Nr_Mag = 7"));
    db().exec(QStringLiteral("INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok) VALUES "
                             "(7, 310, 'Pz', 'Przyjęcie', 1, 14)"));
    db().execScript(QStringLiteral("INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) VALUES (1, 'Firma')"));
    // The day is taken once and used for the previews and for the document, so both expand the
    // date markers alike.
    const QDate today = QDate::currentDate();
    const QString prefix = PodgladMaski(db(), QStringLiteral("FV/<R4>/<MAG2>/"), 7, today);
    // For warehouse 7 in the year 2026 this would be FV/2026/07/.
    EXPECT_EQ(prefix, QStringLiteral("FV/%1/07/").arg(today.year()));
    const QString suffix = PodgladMaski(db(), QStringLiteral("/<MAG4>-<MC>"), 7, today);
    db().exec(QStringLiteral("INSERT INTO tblDokTrans (Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta) "
                             "VALUES (7, 310, 0, ?, 1, 'ZŁ')"),
              {today});
    // The document was inserted without a prefix or suffix, so what is read here was filled in by
    // the database.
    const DbRow doc = db().exec(QStringLiteral("SELECT Prefix, Suffix FROM tblDokTrans WHERE Nr_Mag = 7")).first();
    EXPECT_EQ(doc.str(QStringLiteral("Prefix")), prefix);
    EXPECT_EQ(doc.str(QStringLiteral("Suffix")), suffix);
    // Without a warehouse its markers lose only their brackets; a batch mask's running number shows zeros.
    EXPECT_EQ(PodgladMaski(db(), QStringLiteral("<MAG2>-<MAG4>"), std::nullopt, today), QStringLiteral("MAG2-MAG4"));
    // In 2026 this would give 260000.
    EXPECT_EQ(PodgladMaski(db(), QStringLiteral("<R2><NNNN>"), 7, today),
              today.toString(QStringLiteral("yy")) + "0000");
}

TEST_F(MasterDb, IssueMethodStaysWhileTheWarehouseHoldsStock) {
    addWarehouse(1, QStringLiteral("Główny"));
    item(QStringLiteral("A"), 1);
    // Without stock the method can be changed freely, so this one passes.
    db().exec(QStringLiteral("UPDATE tslMagazyn SET MetodaRozchodu = 2 WHERE Nr_Mag = 1"));
    // A quantity of 5 left in one batch is enough to fix the warehouse's method.
    db().exec(QStringLiteral("INSERT INTO tblKartStanB (UID_MainTab, Nr_Mag, WK, Indeks, Data_wystawienia, PR) "
                             "VALUES ('{D1}', 1, 1, 'A', now(), 5)"));
    EXPECT_TRUE(refused([&] {
                    db().exec(QStringLiteral("UPDATE tslMagazyn SET MetodaRozchodu = 1 WHERE Nr_Mag = 1"));
                }).contains(QStringLiteral("ma stany")));
    // The stock blocks a change of method, not other changes to the warehouse.
    db().exec(QStringLiteral("UPDATE tslMagazyn SET Nazwa = 'Zmieniony' WHERE Nr_Mag = 1"));
    // The batch row stays and just its quantity drops to zero. The method can then be changed, so
    // it is the quantity that counts and not the row.
    db().exec(QStringLiteral("UPDATE tblKartStanB SET PR = 0"));
    db().exec(QStringLiteral("UPDATE tslMagazyn SET MetodaRozchodu = 1 WHERE Nr_Mag = 1"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MetodaRozchodu FROM tslMagazyn WHERE Nr_Mag = 1")).toInt(), 1);
}

// The directions of a document function are kept twice, in the database's table and in KodyDok.
// This compares both flags for all 16 functions, so a change made in one place alone fails here.
TEST_F(MasterDb, EveryDocumentFunctionCanBeStored) {
    const DbRows rows = db().exec(QStringLiteral("SELECT Kod, Nazwa, P, R FROM tslFunkcjeDok ORDER BY Kod"));
    ASSERT_EQ(rows.size(), 16);
    for (int i = 0; i < 16; ++i) {
        // The codes must run from 1 to 16 without a gap, because the loop takes them from the
        // row's position.
        EXPECT_EQ(rows[i].integer(QStringLiteral("Kod")), i + 1);
        bool p = false, r = false;
        ASSERT_TRUE(KodyDok::KierunekFunkcji(i + 1, p, r));
        EXPECT_EQ(rows[i].boolean(QStringLiteral("P")), p) << i + 1;
        EXPECT_EQ(rows[i].boolean(QStringLiteral("R")), r) << i + 1;
    }
}

} // namespace
