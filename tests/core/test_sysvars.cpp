/*
 * Tests the store of system variables, the rights that the database gives each login, and a few
 * session rules that need no server. The fixture hands one TZorv_SysVars the administrator's
 * connection, while the tests change the same tables directly with SQL. What sv returns is a
 * loaded copy, so Init() or ReloadGroup() has to run before such a change shows in it. The tests
 * about rights open a second connection under a login made for them and compare what the server
 * allows each side.
 */
#include "SessionFixture.h"
#include "U_Globals.h"
#include "U_LoginCore.h"
#include "U_SessionDb.h"
#include "U_SysVars.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

namespace {

class SysVarsTest : public SessionDbTest {
protected:
    // The base set-up goes first, because db() is handed to sv right after it. Each test still
    // calls sv.Init() itself, so it can first prepare the rows that Init() will find.
    void SetUp() override {
        SessionDbTest::SetUp();
        G().CurrentUser = TestServer::adminParams().user.toUpper();
        sv.setConnection(&db());
    }
    // Asks the table and not sv.Items, so a claimed insert is checked against what the database
    // really holds.
    int rowCount() { return db().scalar(QStringLiteral("SELECT count(*) FROM toolSysVars")).toInt(); }
    TZorv_SysVars sv;
};

} // namespace

TEST_F(SysVarsTest, NewDatabaseHoldsExactlyTheBuiltInRows) {
    const auto& builtIn = BuiltInSysVars();
    // An ASSERT, not an EXPECT: the loop below indexes both lists up to 97, and a shorter one
    // would be read past its end.
    ASSERT_EQ(builtIn.size(), 98);
    // The order by ID makes row i stand for built-in entry i. A new variable therefore has to be
    // added at the same place in both, and the count of 98 raised throughout these tests.
    const DbRows rows = db().exec(QStringLiteral("SELECT DefaultValue, VAR_Group, VAR_Name, VAR_ValueT, VAR_ValueI, "
                                                 "VAR_Description FROM toolSysVars ORDER BY ID"));
    ASSERT_EQ(rows.size(), 98);
    for (int i = 0; i < 98; ++i) {
        SCOPED_TRACE(builtIn[i].name);
        EXPECT_EQ(rows[i].str("VAR_Group"), QString::fromUtf8(builtIn[i].group));
        EXPECT_EQ(rows[i].str("VAR_Name"), QString::fromUtf8(builtIn[i].name));
        EXPECT_EQ(rows[i].str("VAR_ValueT"), QString::fromUtf8(builtIn[i].valueT));
        EXPECT_EQ(rows[i].integer("VAR_ValueI"), builtIn[i].valueI);
        EXPECT_EQ(rows[i].boolean("DefaultValue"), builtIn[i].isDefault);
        EXPECT_EQ(rows[i].str("VAR_Description"), QString::fromUtf8(builtIn[i].description));
    }
    // With the table complete, Init() has nothing to insert but still loads all 98 rows into
    // Items.
    sv.Init();
    EXPECT_EQ(sv.insertedCount(), 0);
    EXPECT_EQ(sv.Items.size(), 98);
}

TEST_F(SysVarsTest, MissingRowsComeBackOnceAndChangedValuesSurvive) {
    db().exec(QStringLiteral("DELETE FROM toolSysVars"));
    sv.Init();
    EXPECT_EQ(sv.insertedCount(), 98);
    EXPECT_EQ(rowCount(), 98);
    EXPECT_EQ(sv.Items.size(), 98);
    sv.Init(); // a second start adds nothing
    EXPECT_EQ(sv.insertedCount(), 0);
    EXPECT_EQ(rowCount(), 98);

    // One value is changed and another row is deleted. The next Init() must put back only the
    // deleted row, so it reports 1, and must leave NN/YY alone instead of writing the built-in
    // text over it.
    sv.SetValueT(QStringLiteral("FaRR"), QStringLiteral("FormatNru"), QStringLiteral("NN/YY"));
    db().exec(QStringLiteral("DELETE FROM toolSysVars WHERE VAR_Group = 'TC' AND VAR_Name = 'CY'"));
    sv.Init();
    EXPECT_EQ(sv.insertedCount(), 1);
    EXPECT_EQ(sv.GetValueT(QStringLiteral("FaRR"), QStringLiteral("FormatNru")), QStringLiteral("NN/YY"));
    // The restored row carries its built-in number again.
    EXPECT_EQ(sv.GetValueI(QStringLiteral("TC"), QStringLiteral("CY")), 4);
}

TEST_F(SysVarsTest, Lookups) {
    sv.Init();
    // A name that is not found gives -1 for a number and an empty text for a string, without an
    // exception. A caller cannot tell this from a stored -1 or a stored empty text.
    EXPECT_EQ(sv.GetValueI(QStringLiteral("MR"), QStringLiteral("nope")), -1);
    EXPECT_EQ(sv.GetValueT(QStringLiteral("MR"), QStringLiteral("nope")), QString());
    EXPECT_EQ(sv.GetValueI(QStringLiteral("mr"), QStringLiteral("lifo")), 2); // case is ignored
    // With the third argument set, the name does not have to match: "anything" still yields the
    // text of the WAL group.
    EXPECT_EQ(sv.GetValueT(QStringLiteral("WAL"), QStringLiteral("anything"), true), QStringLiteral("ZŁ"));
    EXPECT_EQ(sv.WAL, QStringLiteral("ZŁ"));
    // Init() also fills plain members from the rows. These two agree with the numbers that the RD
    // group lists further down, 1 for Przychód and 2 for Rozchód.
    EXPECT_EQ(sv.RD_P, 1);
    EXPECT_EQ(sv.RD_R, 2);
    EXPECT_EQ(sv.FD[16], QStringLiteral("Zmiana ceny ewidencyjnej"));
    // FD is indexed by number and has gaps; an index without a text reads as empty.
    EXPECT_EQ(sv.FD[3], QString());
    EXPECT_EQ(sv.NameByValueT(QStringLiteral("mr"), QStringLiteral("ręczny")), QStringLiteral("MANUAL"));
    EXPECT_EQ(sv.NameByValueI(QStringLiteral("ZamState"), 3), QStringLiteral("Completed"));
    EXPECT_EQ(sv.DefaultName(QStringLiteral("ZrodNal")), QStringLiteral("Kalvero"));
    QStringList list;
    // The result is one flat list in which each text is followed by its number, so two rows give
    // four entries.
    sv.GetGroupList(list, QStringLiteral("RD"), true, true, false);
    EXPECT_EQ(list, (QStringList{QStringLiteral("Przychód"), QStringLiteral("1"), QStringLiteral("Rozchód"),
                                 QStringLiteral("2")}));
    // The list still holds four entries from the call before, so the empty result also proves that
    // the old content is cleared.
    sv.GetGroupList(list, QStringLiteral("rd"), true, false, false); // exact group only
    EXPECT_TRUE(list.isEmpty());
    // Unlike GetValueI, this lookup minds the case: "Paragon" is found and "paragon" is not. The
    // reverse lookup below ignores spaces around the name.
    EXPECT_EQ(sv.DokSpNazwa(QStringLiteral("Paragon")), QStringLiteral("Paragon fiskalny"));
    EXPECT_EQ(sv.DokSpNazwa(QStringLiteral("paragon")), QString());
    EXPECT_EQ(sv.DokSpKod(QStringLiteral(" Faktura korekta ")), QStringLiteral("FaKor"));

    // SetValueT writes to the database only. The loaded copy goes on giving the old text until
    // ReloadGroup() reads the group again, so code that needs the new value at once must reload.
    sv.SetValueT(QStringLiteral("KartMag"), QStringLiteral("NazwaIloscNetto"), QStringLiteral("Waga"));
    EXPECT_EQ(sv.GetValueT(QStringLiteral("KartMag"), QStringLiteral("NazwaIloscNetto")),
              QStringLiteral("Ilość netto"));
    EXPECT_TRUE(sv.ReloadGroup(QStringLiteral("KartMag")));
    EXPECT_EQ(sv.GetValueT(QStringLiteral("KartMag"), QStringLiteral("NazwaIloscNetto")), QStringLiteral("Waga"));
}

TEST_F(SysVarsTest, PeriodAndCashDeskGoToTheSessionVariables) {
    addPeriod();
    db().exec(QStringLiteral("INSERT INTO tslKasa (NrKasy, Nazwa) VALUES (1, 'A'), (2, 'B')"));
    // Comes before the calls that follow, whose results are read back with sessionVar() as well as
    // from the members.
    sv.CreateTableForSessionVars();
    sv.PobierzBiezacyOkresSpraw();
    EXPECT_EQ(sv.BiezacyOkres, QString::number(QDate::currentDate().year()));
    // Two cash desks exist but none is assigned to this login, so the number is -1, and the
    // session variable says the same.
    sv.PobierzKasy();
    EXPECT_EQ(sv.NrKasy, -1);
    EXPECT_EQ(db().sessionVar(QStringLiteral("Kasa")), QStringLiteral("-1"));
    // Exactly one assignment is taken without asking; the second one inserted below makes the
    // choice open again and brings back -1.
    db().exec(QStringLiteral("INSERT INTO toolSysKasaUz (Login, NrKasy) VALUES (?, 2)"), {G().CurrentUser});
    sv.PobierzKasy();
    EXPECT_EQ(sv.NrKasy, 2);
    EXPECT_EQ(db().sessionVar(QStringLiteral("Kasa")), QStringLiteral("2"));
    db().exec(QStringLiteral("INSERT INTO toolSysKasaUz (Login, NrKasy) VALUES (?, 1)"), {G().CurrentUser});
    sv.PobierzKasy(); // two desks: the user must choose
    EXPECT_EQ(sv.NrKasy, -1);

    // Init() loads the current period too, with its dates. A period without a lock has a null
    // DataBlokady, which callers must test before comparing dates.
    sv.Init();
    EXPECT_EQ(sv.OkresSpraw.Symbol, sv.BiezacyOkres);
    EXPECT_EQ(sv.OkresSpraw.DataOd, QDate(QDate::currentDate().year(), 1, 1));
    EXPECT_TRUE(sv.OkresSpraw.DataBlokady.isNull());
    EXPECT_EQ(db().sessionVar(QStringLiteral("OkresSpraw")), sv.BiezacyOkres);
    // An unknown symbol clears both the member and the session variable, so the period chosen
    // before does not stay in force.
    sv.PobierzOkresSpraw(QStringLiteral("1999"));
    EXPECT_EQ(sv.OkresSpraw.Symbol, QString());
    EXPECT_EQ(db().sessionVar(QStringLiteral("OkresSpraw")), QString());
}

TEST_F(SysVarsTest, AdministratorSettingsAreRefusedToOtherLogins) {
    const QString pw = QStringLiteral("Haslo1x");
    const QString role = createLogin(QStringLiteral("clerk"), pw);
    DbConnection clerk;
    // The clerk logs in with their own password, so the server judges the statements below by that
    // login and not by the administrator's.
    clerk.open(loginParams(role, pw));
    // An ordinary setting may be changed by a login with full rights to the window it belongs to...
    db().exec(
        QStringLiteral("INSERT INTO toolSysMenuUz (IDMod, Login, Name, Typ) VALUES (-1, ?, 'miTB_DokSprzedazy', 1)"),
        {role});
    // The result counts the rows changed. A 1 shows that the update reached the row and was not
    // quietly filtered down to nothing.
    EXPECT_EQ(clerk.execAffected(QStringLiteral("UPDATE toolSysVars SET VAR_ValueT = 'X' WHERE VAR_Group = 'FaRR'")),
              1);
    // ...the administrator's are refused by the database, whoever asks.
    for (const char* sql :
         {"UPDATE toolSysVars SET VAR_ValueT = 'x@y' WHERE VAR_Group = 'ZamEMail' AND VAR_Name = 'From'",
          "UPDATE toolSysVars SET DefaultValue = true WHERE VAR_Group = 'ZrodNal' AND VAR_Name = 'Brantel'",
          "DELETE FROM toolSysVars WHERE VAR_Group = 'ZrodNal'",
          "INSERT INTO toolSysVars (VAR_Group, VAR_Name) VALUES ('zamemail', 'Cc')",
          "INSERT INTO toolSysVarsAdmin VALUES ('X')",
          "INSERT INTO toolSysMenuUz (IDMod, Login, Name, Typ) VALUES (-1, 'x', 'miTB_DokList', 1)",
          "UPDATE toolSysMagUz SET Nr_mag = 2"}) {
        // The statements cover insert, update and delete. The group written as 'zamemail' is
        // refused just like 'ZamEMail', so a change of case does not get past the rule.
        SCOPED_TRACE(sql);
        try {
            clerk.exec(QString::fromLatin1(sql));
            ADD_FAILURE() << "not refused";
        } catch (const EDatabaseError& e) {
            // 42501 is PostgreSQL's code for insufficient privilege. A misspelt table or a broken
            // constraint would bring another code, so the test cannot pass for the wrong reason.
            EXPECT_EQ(e.sqlState(), QStringLiteral("42501"));
        }
    }
    // With the administrator's rows gone, the clerk's start leaves them to the administrator.
    db().exec(QStringLiteral("DELETE FROM toolSysVars WHERE VAR_Group IN ('ZamEMail', 'TC')"));
    TZorv_SysVars clerkVars;
    clerkVars.setConnection(&clerk);
    G().CurrentUser = role.toUpper();
    // Init() has to get through a start in which it may not insert the missing rows. The variables
    // then simply read as empty.
    EXPECT_NO_THROW(clerkVars.Init());
    EXPECT_EQ(clerkVars.insertedCount(), 0) << "price-list types are the administrator's too";
    EXPECT_EQ(clerkVars.GetValueT(QStringLiteral("ZamEMail"), QStringLiteral("Subject")), QString());
    // G().CurrentUser still names the clerk here. The seven rows come back because sv writes
    // through the administrator's connection, so the connection decides and not the global.
    sv.Init();
    EXPECT_EQ(sv.insertedCount(), 7);
    EXPECT_EQ(rowCount(), 98);
}

TEST_F(SysVarsTest, WarehouseAndMenuRightsComeFromTheServerNotFromTheCaller) {
    addWarehouse(1, QStringLiteral("Główny"));
    addWarehouse(2, QStringLiteral("Filia"));
    const QString pw = QStringLiteral("Haslo2y");
    const QString role = createLogin(QStringLiteral("seller"), pw);
    // The warehouse row holds the login in upper case and the menu row holds it as created, yet
    // both are asked for in upper case below.
    db().exec(QStringLiteral("INSERT INTO toolSysMagUz (IDMod, Login, Nr_mag) VALUES (-1, ?, 2)"), {role.toUpper()});
    db().exec(QStringLiteral("INSERT INTO toolSysMenuUz (IDMod, Login, Name, Typ) VALUES (-1, ?, 'miTB_DokList', 2)"),
              {role});
    DbConnection seller;
    seller.open(loginParams(role, pw));
    EXPECT_FALSE(CheckSysAdminLogin(seller));
    EXPECT_TRUE(CheckSysAdminLogin(db()));
    // Claiming to be an administrator changes nothing.
    DbRows mags = ListMagsRows(seller, role.toUpper(), true, -1);
    ASSERT_EQ(mags.size(), 1);
    EXPECT_EQ(mags[0].integer("Nr_mag"), 2);
    // Asking under the administrator's name gives the seller nothing. In the next line the
    // administrator gets both warehouses although the flag says false, so the flag has no say in
    // either direction.
    EXPECT_TRUE(ListMagsRows(seller, TestServer::adminParams().user, true, -1).isEmpty());
    EXPECT_EQ(ListMagsRows(db(), TestServer::adminParams().user, false, -1).size(), 2);
    DbRows rights = MenuRights(seller, -1, role.toUpper());
    ASSERT_EQ(rights.size(), 1);
    EXPECT_EQ(rights[0].str("Name"), QStringLiteral("miTB_DokList"));
    EXPECT_EQ(rights[0].integer("Typ"), 2);
    EXPECT_TRUE(MenuRights(seller, -1, QStringLiteral("someone_else")).isEmpty());
}

TEST_F(SysVarsTest, WarehouseParametersAndReset) {
    // The last two arguments, false and 4, are what LoadWarehouseParams has to return as
    // PozwolNaFa and MetodaRozchodu.
    addWarehouse(3, QStringLiteral("EW"), false, 4);
    SessionGlobals g;
    ASSERT_TRUE(LoadWarehouseParams(db(), 3, g));
    EXPECT_EQ(g.MetodaRozchodu, 4);
    EXPECT_FALSE(g.PozwolNaFa);
    // An unknown warehouse is reported by the return value, so callers must check it before
    // relying on g.
    EXPECT_FALSE(LoadWarehouseParams(db(), 99, g));
    // After a reset -1 stands for "no warehouse" and "no method", while PozwolNaFa goes back to
    // true and not to false.
    ResetWarehouseGlobals(g);
    EXPECT_EQ(g.CurrentMag, -1);
    EXPECT_EQ(g.MetodaRozchodu, -1);
    EXPECT_TRUE(g.PozwolNaFa);
    // Two dots mean a version of three parts; the numbers themselves are left open so that a new
    // version does not break the test.
    EXPECT_EQ(GetDBVersion(db()).count(QLatin1Char('.')), 2);
    TFormatIndeksLista f;
    EXPECT_FALSE(PobierzDaneFormatuIndeksu(db(), f)); // no format defined yet
    EXPECT_TRUE(f.BezListWartosci);
}

TEST(SessionUnits, AutoNumberedSpansAndPeriodChecks) {
    TFormatIndeksLista f;
    f.Pola[3].AutoNumPrecyzja = 4; // positions 3..6
    // Tests both edges from inside and outside. The span starts at field 3 and is 4 long, so its
    // last position is 3 + 4 - 1 = 6.
    for (const auto& [field, expected] : {std::pair{2, false}, {3, true}, {6, true}, {7, false}})
        EXPECT_EQ(IsAutoNumField(f, field), expected) << field;
    const QDate od(2024, 1, 1), to(2024, 12, 31);
    EXPECT_TRUE(CheckDateInPeriod(false, QDate(2024, 6, 1), od, to, std::nullopt));
    EXPECT_FALSE(CheckDateInPeriod(false, QDate(2023, 12, 28), od, to, std::nullopt));
    // The first argument opens the days just before the period: 28-12-2023 lies four days before
    // its start and passes only with the flag set.
    EXPECT_TRUE(CheckDateInPeriod(true, QDate(2023, 12, 28), od, to, std::nullopt));
    EXPECT_FALSE(CheckDateInPeriod(false, QDate(2024, 3, 1), od, to, QDate(2024, 3, 31)));
    EXPECT_TRUE(CheckDateInPeriod(false, QDate(2024, 4, 1), od, to, QDate(2024, 3, 31)));
    // A lock closes the days up to it; a day after the period's end is the next period's all the same.
    EXPECT_FALSE(CheckDateInPeriod(false, QDate(2025, 2, 1), od, to, QDate(2024, 3, 31)));
    // The refusal a date field gives after its caption says why, with the days the period takes.
    const struct {
        // Moves the first accepted day back by seven: 01-01-2024 becomes 25-12-2023, so the 25th
        // passes and the 24th is refused.
        bool weekBefore;
        QDate date;
        // The lock day itself is closed. In the message for a date outside the period the range
        // then starts a day after the lock, so 31-03-2024 gives 01-04-2024.
        std::optional<QDate> lock;
        const char* why;
    } refusals[] = {
        {false, QDate(2024, 6, 1), std::nullopt, ""},
        {false, QDate(2025, 1, 5), std::nullopt,
         "data 05-01-2025 jest spoza okresu sprawozdawczego (01-01-2024 - 31-12-2024)"},
        {true, QDate(2023, 12, 24), std::nullopt,
         "data 24-12-2023 jest spoza okresu sprawozdawczego (25-12-2023 - 31-12-2024)"},
        {true, QDate(2023, 12, 25), std::nullopt, ""},
        {false, QDate(2024, 3, 31), QDate(2024, 3, 31), "data 31-03-2024 jest w okresie zablokowanym (do 31-03-2024)"},
        {false, QDate(2025, 1, 5), QDate(2024, 3, 31),
         "data 05-01-2025 jest spoza okresu sprawozdawczego (01-04-2024 - 31-12-2024)"},
        {false, QDate(), std::nullopt, ""},
    };
    // An empty text means that the date is accepted. An invalid QDate gives one too, so an empty
    // date field is not refused here.
    for (const auto& r : refusals)
        EXPECT_EQ(PeriodRefusal(r.weekBefore, r.date, od, to, r.lock), QString::fromUtf8(r.why)) << r.why;
    // 59 seconds apart still agree and 100 do not. The exact limit between them is not fixed by
    // this test.
    EXPECT_TRUE(ClocksAgree(QDateTime::fromSecsSinceEpoch(1000), QDateTime::fromSecsSinceEpoch(1059)));
    EXPECT_FALSE(ClocksAgree(QDateTime::fromSecsSinceEpoch(1000), QDateTime::fromSecsSinceEpoch(1100)));
}

TEST(SessionUnits, ServiceModeCutsThePasswordAndMatchesOnlyItsWord) {
    const QString sep = QString::fromLatin1(ServiceSeparator);
    // The word is picked by the number's remainder: 12 % 7 = 5. Number 13 picks index 6, which is
    // why the same word fails for it below.
    const QString word = ServiceWords().at(12 % 7);
    struct Case {
        // With -1 the mode is off and the typed text goes through whole, separator included. With
        // a number set, everything from the separator on is cut, even if the word is wrong.
        int number;
        QString typed;
        QString sent;
        QString word;
    } cases[] = {
        {-1, QStringLiteral("tajne") + sep + word, QStringLiteral("tajne") + sep + word, QString()},
        {12, QStringLiteral("tajne"), QStringLiteral("tajne"), QString()},
        {12, QStringLiteral("tajne") + sep + word.toUpper(), QStringLiteral("tajne"), word},
        {12, QStringLiteral("tajne") + sep + QStringLiteral("zle"), QStringLiteral("tajne"), QString()},
        {13, QStringLiteral("tajne") + sep + word, QStringLiteral("tajne"), QString()},
    };
    for (const Case& c : cases) {
        const ServicePassword r = ApplyServiceMode(c.number, c.typed);
        EXPECT_EQ(r.password, c.sent) << c.typed.toStdString();
        // The word matches whatever its case but comes back in the list's own spelling; an empty
        // word means no match.
        EXPECT_EQ(r.word, c.word) << c.typed.toStdString();
    }
    EXPECT_EQ(ServiceWords().size(), 7);
}

// The card files by number or by name and the warehouses by number, as the windows' lists show them.
TEST_F(SysVarsTest, CardFilesAndWarehousesComeInTheirOrder) {
    // Names and numbers are set to sort differently: by number the order is 97, 98, 99 and by name
    // 97, 99, 98.
    db().exec(QStringLiteral("INSERT INTO tslKartMag (WK, Nazwa) VALUES (97, 'Aaa'), (98, 'Zzz'), (99, 'Mmm')"));
    addWarehouse(9002, QStringLiteral("Aaa"));
    addWarehouse(9001, QStringLiteral("Zzz"));
    // Keeps only the cards this test added, so others in the table do not disturb the comparison.
    auto wks = [](const QList<KartaMag>& list) {
        QList<int> out;
        for (const KartaMag& k : list)
            if (k.wk >= 97)
                out << k.wk;
        return out;
    };
    EXPECT_EQ(wks(ListaKartMag(db())), (QList<int>{97, 98, 99}));
    EXPECT_EQ(wks(ListaKartMag(db(), true)), (QList<int>{97, 99, 98}));
    EXPECT_EQ(NazwaKartMag(db(), 99), QStringLiteral("Mmm"));
    QList<int> mags;
    // Warehouse 9002 was inserted first, so getting 9001 first shows sorting by number and not the
    // order of insertion or of names.
    for (const DbRow& r : MagazynyRows(db()))
        if (r.integer(QStringLiteral("Nr_Mag")) > 9000)
            mags << int(r.integer(QStringLiteral("Nr_Mag")));
    EXPECT_EQ(mags, (QList<int>{9001, 9002}));
}
