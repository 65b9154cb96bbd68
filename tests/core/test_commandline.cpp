#include "TestDb.h"
#include "U_CommandLine.h"
#include "U_LocalCluster.h"
#include "U_Schema.h"

#include <QDate>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>

using namespace kalvero;
using namespace kalvero::test;

namespace {

struct Outcome {
    int rc = -1;
    QString out;
    QString err;
};

// Runs a maintenance command as the program would, with standard input `input`.
Outcome RunCommand(QStringList args, const QString& input = QString()) {
    args.prepend(QStringLiteral("kalvero"));
    QString inText = input, outText, errText;
    QTextStream in(&inText), out(&outText), err(&errText);
    Outcome o;
    o.rc = RunMaintenanceCommand(args, in, out, err).value_or(-1);
    o.out = outText;
    o.err = errText;
    return o;
}

// The administrator of the test cluster, as a maintenance command reaches it.
QStringList AsAdmin(QStringList args) {
    const ConnectParams admin = TestServer::adminParams();
    return args << QStringLiteral("--local-dir") << TestServer::clusterDir() << QStringLiteral("--user") << admin.user;
}

} // namespace

TEST(CommandLine, SwitchErrorsAreRefusedInPolishBeforeAnythingRuns) {
    const struct {
        QStringList args;
        const char* words;
    } cases[] = {
        // A switch without its value would swallow the next switch.
        {{QStringLiteral("--upgrade-database"), QStringLiteral("--local-dir"), QStringLiteral("X")},
         "Opcja --upgrade-database wymaga wartości, a podano po niej \"--local-dir\""},
        {{QStringLiteral("--create-database"), QStringLiteral("a"), QStringLiteral("--user"),
          QStringLiteral("--local-dir"), QStringLiteral("X")},
         "Opcja --user wymaga wartości"},
        {{QStringLiteral("--create-database")}, "Opcja --create-database wymaga wartości."},
        {{QStringLiteral("--server=")}, "niepustej wartości"},
        {{QStringLiteral("--nieznana")}, "Nieznane polecenie lub opcja \"--nieznana\""},
        {{QStringLiteral("--demo=tak")}, "nie przyjmuje wartości"},
        {{QStringLiteral("--create-database"), QStringLiteral("a"), QStringLiteral("luzem")},
         "Nieoczekiwany argument \"luzem\""},
        {{QStringLiteral("--user"), QStringLiteral("anna")}, "Nie podano polecenia"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Outcome o = RunCommand(c.args);
        EXPECT_EQ(o.rc, 2);
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.words))) << o.err.toStdString();
        EXPECT_TRUE(o.out.isEmpty());
    }
    // Program switches of the windows are no maintenance command.
    EXPECT_EQ(RunCommand({QStringLiteral("/lANNA")}).rc, -1);
}

TEST(CommandLine, HelpListsEveryCommandInPolish) {
    for (const char* h : {"--help", "-h"}) {
        const Outcome o = RunCommand({QString::fromLatin1(h)});
        EXPECT_EQ(o.rc, 0);
        for (const char* words :
             {"--init-local-server", "--start-local-server", "--stop-local-server", "--create-database NAZWA",
              "--upgrade-database NAZWA", "aktualizuje bazę programu", "KALVERO_PASSWORD", "bez wyświetlania"})
            EXPECT_TRUE(o.out.contains(QString::fromUtf8(words))) << words;
    }
}

// Upgrading writes the program's tables: only into a database of the program.
TEST(CommandLine, UpgradeRefusesTheServersOwnAndForeignDatabases) {
    const ConnectParams admin = TestServer::adminParams();
    DbConnection server;
    server.open(admin);
    const QString foreign = UniqueName(QStringLiteral("obca"));
    server.exec(QStringLiteral("CREATE DATABASE %1").arg(QuoteIdentifier(foreign)));
    const struct {
        QString name;
        const char* words;
    } cases[] = {
        {QStringLiteral("postgres"), "jest bazą systemową serwera PostgreSQL"},
        {QStringLiteral("template1"), "jest bazą systemową serwera PostgreSQL"},
        {QStringLiteral("TEMPLATE0"), "jest bazą systemową serwera PostgreSQL"},
        {foreign, "nie jest bazą programu Kalvero Magazynowy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const Outcome o = RunCommand(AsAdmin({QStringLiteral("--upgrade-database"), c.name}), admin.password);
        EXPECT_EQ(o.rc, 1);
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.words))) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("Nic nie zostało zmienione")));
    }
    // None of them got a single table of the program.
    for (const QString& db : {QStringLiteral("postgres"), QStringLiteral("template1"), foreign}) {
        DbConnection c;
        c.open(TestServer::adminParams(db));
        EXPECT_TRUE(c.scalar(QStringLiteral("SELECT to_regclass('toolsysversion')::text")).isNull())
            << db.toStdString();
    }
    const Outcome created =
        RunCommand(AsAdmin({QStringLiteral("--create-database"), QStringLiteral("postgres")}), admin.password);
    EXPECT_EQ(created.rc, 1);
    EXPECT_TRUE(created.err.contains(QStringLiteral("bazą systemową"))) << created.err.toStdString();
    server.exec(QStringLiteral("DROP DATABASE %1").arg(QuoteIdentifier(foreign)));
}

// A database made without the demonstration data can be worked in at once: it has a warehouse and a period.
TEST(CommandLine, NewDatabaseWithoutDemoDataHasAWarehouseAndAPeriodAndUpgradesAsTheProgramsOwn) {
    const ConnectParams admin = TestServer::adminParams();
    const QString name = UniqueName(QStringLiteral("nowa"));
    const Outcome o = RunCommand(AsAdmin({QStringLiteral("--create-database"), name}), admin.password);
    ASSERT_EQ(o.rc, 0) << o.err.toStdString();
    {
        DbConnection db;
        db.open(TestServer::adminParams(name));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM tslMagazyn")).toInt(), 1);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT Nazwa FROM tslMagazyn WHERE Nr_Mag = 1")).toString(),
                  QStringLiteral("Magazyn główny"));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT Fn_BiezacyOkresSpraw()::text")).toString(),
                  QString::number(QDate::currentDate().year()));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM tblKartOp")).toInt(), 0) << "no demonstration data";
    }
    const Outcome up = RunCommand(AsAdmin({QStringLiteral("--upgrade-database"), name}), admin.password);
    EXPECT_EQ(up.rc, 0) << up.err.toStdString();
    EXPECT_TRUE(up.out.contains(Schema::versionText(Schema::programVersion())));
    DbConnection server;
    server.open(admin);
    server.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(QuoteIdentifier(name)));
}

// A database at version 48 holding production orders whose numbers read alike once the blanks and tabs at their ends
// are dropped and a tab inside is read as a blank (" PA/1" and "<tab>PA/1", "PB 1" and "PB<tab>1"), each with an
// issue of its own naming it as it was written in its header and its line, and " PA/1" with an own order buying for it
// in two lines: the upgrade ends, keeps the orders apart under numbers that read apart, each keeping its own
// documents, and tells which numbers changed and how many documents went along, each once. A number alone with its
// reading is only written as it reads, and tells nothing.
TEST(CommandLine, AnUpgradeKeepsProductionOrdersWhoseNumbersReadAlikeApartAndSaysWhich) {
    const ConnectParams admin = TestServer::adminParams();
    const EmptyDatabase stara;
    const QString name = stara.name();
    const struct {
        const char* uid;
        const char* nr;    // as saved before the numbers were read alike
        const char* ilosc; // issued under it
        const char* potem; // the number it has after the upgrade
    } zlecenia[] = {
        {"{PA-SP}", " PA/1", "6", "PA/1 (2)"},   {"{PA-TAB}", "\tPA/1", "10", "PA/1"}, {"{PB-SP}", "PB 1", "7", "PB 1"},
        {"{PB-TAB}", "PB\t1", "11", "PB 1 (2)"}, {"{ZL-9}", " ZL/9", "3", "ZL/9"},
    };
    {
        DbConnection db;
        db.open(stara.params());
        ASSERT_EQ(Schema::upgrade(db, 48), 48);
        db.execScript(QStringLiteral(R"(
            INSERT INTO tslMagazyn (Nr_Mag, Nazwa, Miasto) VALUES (1, 'Magazyn', 'Łódź');
            INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok) VALUES (1, 213, 'RW', 'Rozchód', 2, 13);
            INSERT INTO tslVAT (VAT) VALUES ('23');
            INSERT INTO tslKartMag (WK, Nazwa, TypKartoteki) VALUES (1, 'Towary', 1);
            INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('kg', 'kilogram', 3);
            INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
                VALUES (1, 'M', 'Mąka', 1, 'Towary', 'kg', '23');
        )"));
        int nr = 0;
        for (const auto& z : zlecenia) {
            const QString uid = QString::fromLatin1(z.uid);
            db.exec(QStringLiteral("INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, "
                                   "IDOdbiorcy, Waluta) VALUES (?, 1, ?, 'Szafy', '2026-03-01', 5, 'ZŁ')"),
                    {uid, QString::fromLatin1(z.nr)});
            db.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, "
                                   "IDOdbiorcy, Waluta, NrZlecenia) VALUES (?, 1, 213, ?, '2026-03-02', 5, 'ZŁ', ?)"),
                    {uid + QStringLiteral("-RW"), ++nr, QString::fromLatin1(z.nr)});
            db.exec(
                QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, "
                               "CenaBrutto, VAT, WskaznikZmiany, NrZlecenia, WybranaDostawaUID) VALUES (?, ?, 1, 'M', "
                               "?::numeric, 1, 1.23, '23', 1, ?, ?)"),
                {uid + QStringLiteral("-L"), uid + QStringLiteral("-RW"), QString::fromLatin1(z.ilosc),
                 QString::fromLatin1(z.nr), uid + QStringLiteral("-L")});
        }
        // An own order buys for " PA/1" in two lines.
        db.execScript(QStringLiteral(R"(
            INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) VALUES (5, 'Hurtownia Łąka');
            INSERT INTO tblZamowieniaWlasne (UID, Nr, IDDostawcy, NrMagDostawy, DataZam, SposobZaplaty, TerminZaplaty)
                VALUES ('{ZW-PA}', 1, 5, 1, '2026-03-01', 'przelew', '2026-03-15');
            INSERT INTO tblZamowieniaWlasneSzcz (UID, UIDMain, WK, Indeks, IlZam, IlZreal, VAT, CenaReal, NrZlec) VALUES
                ('{ZW-PA-1}', '{ZW-PA}', 1, 'M', 5, 0, '23', 1, ' PA/1'),
                ('{ZW-PA-2}', '{ZW-PA}', 1, 'M', 3, 0, '23', 1, ' PA/1');
        )"));
    }
    const Outcome up = RunCommand(AsAdmin({QStringLiteral("--upgrade-database"), name}), admin.password);
    ASSERT_EQ(up.rc, 0) << up.err.toStdString();
    EXPECT_TRUE(up.out.contains(Schema::versionText(Schema::programVersion()))) << up.out.toStdString();
    const QStringList powiedziano = up.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1);
    EXPECT_EQ(
        powiedziano,
        (QStringList{QStringLiteral("Zlecenie produkcyjne „<TAB>PA/1” ma teraz numer „PA/1” (bez odstępów i "
                                    "tabulatorów na końcach)."),
                     QStringLiteral("Zlecenie produkcyjne „ PA/1” ma teraz numer „PA/1 (2)”: jego numer czytał "
                                    "się tak samo jak numer zlecenia „PA/1”. Dokumentów przeniesionych z nim: 2."),
                     QStringLiteral("Zlecenie produkcyjne „PB<TAB>1” ma teraz numer „PB 1 (2)”: jego numer czytał "
                                    "się tak samo jak numer zlecenia „PB 1”. Dokumentów przeniesionych z nim: 1.")}))
        << up.out.toStdString();
    {
        DbConnection db;
        db.open(TestServer::adminParams(name));
        for (const auto& z : zlecenia) {
            SCOPED_TRACE(z.uid);
            const QString uid = QString::fromLatin1(z.uid);
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT NrZlecenia FROM tslNryZlecen WHERE UID = ?"), {uid}).toString(),
                      QString::fromLatin1(z.potem));
            // What the documents issued under the order's number as every reader reads it: its own, and only its own.
            EXPECT_EQ(
                db.scalar(QStringLiteral("SELECT string_agg(trim_scale(l.IloscBrutto)::text || '@' || l.UID_MainTab, "
                                         "',') FROM tblDokTransSzcz l JOIN tblDokTrans h ON h.UID = l.UID_MainTab "
                                         "JOIN tslNryZlecen n ON lower(btrim(translate(n.NrZlecenia, E'\\t', ' '))) "
                                         "= lower(btrim(translate(l.NrZlecenia, E'\\t', ' '))) AND "
                                         "lower(btrim(translate(n.NrZlecenia, E'\\t', ' '))) = "
                                         "lower(btrim(translate(h.NrZlecenia, E'\\t', ' '))) WHERE n.UID = ?"),
                          {uid})
                    .toString(),
                QString::fromLatin1(z.ilosc) + QLatin1Char('@') + uid + QStringLiteral("-RW"));
        }
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(DISTINCT NrZlec, ',') FROM tblZamowieniaWlasneSzcz"))
                      .toString(),
                  QStringLiteral("PA/1 (2)"));
        // The orders kept apart can be told apart: each still keeps its number while documents name it, and says so
        // with the number as it reads.
        try {
            db.exec(QStringLiteral("UPDATE tslNryZlecen SET NrZlecenia = 'PB 2' WHERE UID = '{PB-TAB}'"));
            ADD_FAILURE() << "an order with documents was renamed";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("KV353"));
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Zlecenie PB 1 (2) ma dokumenty magazynowe")))
                << e.message().toStdString();
        }
    }
    // Upgraded once, it tells nothing again.
    const Outcome again = RunCommand(AsAdmin({QStringLiteral("--upgrade-database"), name}), admin.password);
    EXPECT_EQ(again.out.count(QLatin1Char('\n')), 1) << again.out.toStdString();
}

namespace {

// A warehouse with an issue code of sales (201) and a receipt code of purchases (101), items M and N, client 5, and
// 100 of each item received ({PZ-0}) for the issues to take.
const char* const kMagazynZamowien = R"(
    INSERT INTO tslMagazyn (Nr_Mag, Nazwa, Miasto) VALUES (1, 'Magazyn', 'Łódź');
    INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok) VALUES
        (1, 201, 'WZ', 'Wydanie', 2, 2), (1, 101, 'PZ', 'Przyjęcie', 1, 1);
    INSERT INTO tslVAT (VAT) VALUES ('23');
    INSERT INTO tslKartMag (WK, Nazwa, TypKartoteki) VALUES (1, 'Towary', 1);
    INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('kg', 'kilogram', 3);
    INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) VALUES
        (1, 'M', 'Mąka', 1, 'Towary', 'kg', '23'), (1, 'N', 'Nasiona', 1, 'Towary', 'kg', '23');
    INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) VALUES (5, 'Hurtownia Łąka');
    INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta)
        VALUES ('{PZ-0}', 1, 101, 1, '2026-03-01', 5, 'ZŁ');
    INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, WybranaDostawaUID)
        VALUES ('{PZ-0-M}', '{PZ-0}', 1, 'M', 100, 1, 1.23, '23', '{PZ-0-M}'),
               ('{PZ-0-N}', '{PZ-0}', 1, 'N', 100, 1, 1.23, '23', '{PZ-0-N}');
)";

// Each order line's realised quantity, as "UID=quantity", with "/BO" and what it realised before documents were
// counted when that is not nothing.
std::string Zrealizowane(DbConnection& db) {
    return db
        .scalar(QStringLiteral(
            "SELECT string_agg(u || '=' || trim_scale(z) || CASE WHEN bo <> 0 THEN '/BO' || trim_scale(bo) ELSE '' "
            "END, ' ' ORDER BY u) FROM (SELECT UID AS u, IloscZrealizowana AS z, ZrealizowanoBO AS bo FROM "
            "tblZamowieniaSzcz UNION ALL SELECT UID, IlZreal, ZrealizowanoBO FROM tblZamowieniaWlasneSzcz) x"))
        .toString()
        .toStdString();
}

// Texts a line each, as a failure shows them.
std::string Wiersze(const QStringList& l) {
    return l.join(QLatin1Char('\n')).toStdString();
}

// The notes an upgrade printed after the version line.
std::string Uwagi(const QString& out) {
    return Wiersze(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1));
}

// Makes `baza` a database of the program at version `wersja` holding the orders' warehouse and then `zamowienia`, and
// upgrades it from the command line as its administrator does.
Outcome Zaktualizowana(const EmptyDatabase& baza, int wersja, const char* zamowienia) {
    {
        DbConnection db;
        db.open(baza.params());
        EXPECT_EQ(Schema::upgrade(db, wersja), wersja);
        db.execScript(QString::fromUtf8(kMagazynZamowien));
        db.execScript(QString::fromUtf8(zamowienia));
    }
    return RunCommand(AsAdmin({QStringLiteral("--upgrade-database"), baza.name()}), TestServer::adminParams().password);
}

} // namespace

// A database at version 57 holding what the program then left of orders whose documents changed after they were
// counted: an issue of 6 corrected to 2 still counted 6, an issue line recoded to another item still counted, an own
// order's receipt corrected and still counted whole, and one cut below its correction. The upgrade reckons each line
// that a counted document names from its documents alone, keeps what a line no counted document names realised
// before documents, takes an order its lines no longer cover out of "realised", and tells each line it changed with
// both figures. Deleting the documents afterwards, as a user does, leaves each line what its documents then hold.
TEST(CommandLine, AnUpgradeReckonsOrderLinesTheirCountedDocumentsNameFromThemAndSaysWhich) {
    const EmptyDatabase stara;
    const Outcome up = Zaktualizowana(stara, 57, R"(
            INSERT INTO tblZamowienia (UID, Nr, IDOdbiorcy, Data, Dok_NrMag, Status) VALUES
                ('{Z7}', 7, 5, '2026-03-02', 1, 2), ('{Z8}', 8, 5, '2026-03-02', 1, 3);
            INSERT INTO tblZamowieniaSzcz (UID, MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, IloscZrealizowana,
                                           CenaZbytuNetto, CenaZbytuBrutto) VALUES
                ('{Z7-1}', '{Z7}', '0001', 1, 1, 'M', 10, 6, 5, 6.15),
                ('{Z7-2}', '{Z7}', '0002', 1, 1, 'M', 6, 6, 5, 6.15),
                ('{Z7-3}', '{Z7}', '0003', 1, 1, 'M', 5, 3, 5, 6.15),
                ('{Z7-4}', '{Z7}', '0004', 1, 1, 'M', 4, 4, 5, 6.15),
                ('{Z8-1}', '{Z8}', '0001', 1, 1, 'M', 6, 6, 5, 6.15);
            INSERT INTO tblZamowieniaWlasne (UID, Nr, IDDostawcy, NrMagDostawy, DataZam, SposobZaplaty, TerminZaplaty)
                VALUES ('{ZW3}', 3, 5, 1, '2026-03-02', 'przelew', '2026-03-16');
            INSERT INTO tblZamowieniaWlasneSzcz (UID, UIDMain, WK, Indeks, IlZam, IlZreal, VAT, CenaReal) VALUES
                ('{ZW3-M}', '{ZW3}', 1, 'M', 10, 8, '23', 1), ('{ZW3-N}', '{ZW3}', 1, 'N', 4, 2, '23', 1);
            INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta, ZamNr) VALUES
                ('{WZ-1}', 1, 201, 1, '2026-03-03', 5, 'ZŁ', 7), ('{KOR-1}', 1, 201, 2, '2026-03-04', 5, 'ZŁ', 7),
                ('{WZ-2}', 1, 201, 3, '2026-03-03', 5, 'ZŁ', 8), ('{KOR-2}', 1, 201, 4, '2026-03-04', 5, 'ZŁ', 8),
                ('{PZ-1}', 1, 101, 2, '2026-03-03', 5, 'ZŁ', 3), ('{KOR-P}', 1, 101, 3, '2026-03-04', 5, 'ZŁ', 3);
            INSERT INTO tblZamowieniaDokumenty (UID_Dok, UID_Zam) VALUES
                ('{WZ-1}', '{Z7}'), ('{WZ-2}', '{Z8}'), ('{PZ-1}', '{ZW3}');
            -- {WZ-1}: 6 of line 0001, corrected by {KOR-1} to 2; 6 of line 0002, recoded to N; 4 of line 0004.
            -- {WZ-2}: 6 of order 8, corrected by {KOR-2} to 5. {PZ-1}: 8 of M, corrected by {KOR-P} to 5, and 2 of N
            -- corrected to 1 and then cut to 0.
            INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT,
                                         WskaznikZmiany, WybranaDostawaUID, UID_Zrodla) VALUES
                ('{WZ-1-1}', '{WZ-1}', 1, 'M', 6, 5, 6.15, '23', 1, '{PZ-0-M}', '{Z7-1}'),
                ('{WZ-1-2}', '{WZ-1}', 1, 'N', 6, 5, 6.15, '23', 1, '{PZ-0-N}', '{Z7-2}'),
                ('{WZ-1-4}', '{WZ-1}', 1, 'M', 4, 5, 6.15, '23', 1, '{PZ-0-M}', '{Z7-4}'),
                ('{KOR-1-B}', '{KOR-1}', 1, 'M', 6, 5, 6.15, '23', -1, '{WZ-1-1}', '{WZ-1-1}'),
                ('{KOR-1-W}', '{KOR-1}', 1, 'M', 2, 5, 6.15, '23', 1, '{WZ-1-1}', '{WZ-1-1}'),
                ('{WZ-2-1}', '{WZ-2}', 1, 'M', 6, 5, 6.15, '23', 1, '{PZ-0-M}', '{Z8-1}'),
                ('{KOR-2-B}', '{KOR-2}', 1, 'M', 6, 5, 6.15, '23', -1, '{WZ-2-1}', '{WZ-2-1}'),
                ('{KOR-2-W}', '{KOR-2}', 1, 'M', 5, 5, 6.15, '23', 1, '{WZ-2-1}', '{WZ-2-1}'),
                ('{PZ-1-M}', '{PZ-1}', 1, 'M', 8, 1, 1.23, '23', 1, '{PZ-1-M}', '{ZW3-M}'),
                ('{PZ-1-N}', '{PZ-1}', 1, 'N', 0, 1, 1.23, '23', 1, '{PZ-1-N}', '{ZW3-N}'),
                ('{KOR-P-MB}', '{KOR-P}', 1, 'M', 8, 1, 1.23, '23', -1, '{PZ-1-M}', '{PZ-1-M}'),
                ('{KOR-P-MW}', '{KOR-P}', 1, 'M', 5, 1, 1.23, '23', 1, '{PZ-1-M}', '{PZ-1-M}'),
                ('{KOR-P-NB}', '{KOR-P}', 1, 'N', 2, 1, 1.23, '23', -1, '{PZ-1-N}', '{PZ-1-N}'),
                ('{KOR-P-NW}', '{KOR-P}', 1, 'N', 1, 1, 1.23, '23', 1, '{PZ-1-N}', '{PZ-1-N}');
        )");
    ASSERT_EQ(up.rc, 0) << up.err.toStdString();
    const QString zDokumentow = QStringLiteral(", tyle, ile wykazują dokumenty policzone w realizacji zamówienia.");
    EXPECT_EQ(
        Uwagi(up.out),
        Wiersze({
            QStringLiteral("Pozycja 0001 (M) zamówienia nr 7: zrealizowana ilość zmieniona z 6 na 2") + zDokumentow,
            QStringLiteral("Pozycja 0002 (M) zamówienia nr 7: zrealizowana ilość zmieniona z 6 na 0") + zDokumentow,
            QStringLiteral("Pozycja 0001 (M) zamówienia nr 8: zrealizowana ilość zmieniona z 6 na 5") + zDokumentow,
            QStringLiteral("Zamówienie nr 8 nie jest już zrealizowane: ma teraz stan „W trakcie realizacji”."),
            QStringLiteral("Pozycja M zamówienia własnego nr 3: zrealizowana ilość zmieniona z 8 na 5") + zDokumentow,
            QStringLiteral("Pozycja N zamówienia własnego nr 3: dokumenty policzone w realizacji zamówienia "
                           "zwracają więcej, niż zrealizowały (razem -1): zrealizowana ilość jest teraz 0 "
                           "(była 2)."),
        }));

    DbConnection db;
    db.open(TestServer::adminParams(stara.name()));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(Nr || ':' || Status, ' ' ORDER BY Nr) FROM tblZamowienia"))
                  .toString()
                  .toStdString(),
              "7:2 8:2");
    // Each step deletes a document as the program does, and each line then has what its documents hold: only line
    // 0003, which no counted document names, keeps the 3 it realised before documents were counted.
    const struct {
        const char* what;
        const char* dokument; // deleted
        const char* zrealizowane;
    } kroki[] = {
        {"upgraded", nullptr, "{Z7-1}=2 {Z7-2}=0 {Z7-3}=3/BO3 {Z7-4}=4 {Z8-1}=5 {ZW3-M}=5 {ZW3-N}=0"},
        {"the issue's correction deleted", "{KOR-1}",
         "{Z7-1}=6 {Z7-2}=0 {Z7-3}=3/BO3 {Z7-4}=4 {Z8-1}=5 {ZW3-M}=5 {ZW3-N}=0"},
        {"the issue deleted", "{WZ-1}", "{Z7-1}=0 {Z7-2}=0 {Z7-3}=3/BO3 {Z7-4}=0 {Z8-1}=5 {ZW3-M}=5 {ZW3-N}=0"},
        {"the receipt's correction deleted", "{KOR-P}",
         "{Z7-1}=0 {Z7-2}=0 {Z7-3}=3/BO3 {Z7-4}=0 {Z8-1}=5 {ZW3-M}=8 {ZW3-N}=0"},
        {"the receipt deleted", "{PZ-1}", "{Z7-1}=0 {Z7-2}=0 {Z7-3}=3/BO3 {Z7-4}=0 {Z8-1}=5 {ZW3-M}=0 {ZW3-N}=0"},
    };
    for (const auto& k : kroki) {
        SCOPED_TRACE(k.what);
        if (k.dokument)
            db.exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {QString::fromLatin1(k.dokument)});
        EXPECT_EQ(Zrealizowane(db), k.zrealizowane);
    }
}

// A database the previous upgrade took through version 58 kept a wrong figure of the program before it as realised
// before documents, and the engine added the documents to it since: an issue of 6 corrected to 2 and stored as 6
// kept 4, and with the correction deleted the line showed 10 of 10 with 6 issued. The upgrade brings it back to what
// the documents hold and says so; deleting the issue then leaves nothing.
TEST(CommandLine, AnUpgradeTakesBackAWrongFigureAnEarlierUpgradeKeptAsRealisedBeforeDocuments) {
    const EmptyDatabase stara;
    const Outcome up = Zaktualizowana(stara, 59, R"(
            INSERT INTO tblZamowienia (UID, Nr, IDOdbiorcy, Data, Dok_NrMag, Status)
                VALUES ('{Z7}', 7, 5, '2026-03-02', 1, 3);
            INSERT INTO tblZamowieniaSzcz (UID, MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, IloscZrealizowana,
                                           ZrealizowanoBO, CenaZbytuNetto, CenaZbytuBrutto)
                VALUES ('{Z7-1}', '{Z7}', '0001', 1, 1, 'M', 10, 10, 4, 5, 6.15);
            INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta, ZamNr)
                VALUES ('{WZ-1}', 1, 201, 1, '2026-03-03', 5, 'ZŁ', 7);
            INSERT INTO tblZamowieniaDokumenty (UID_Dok, UID_Zam) VALUES ('{WZ-1}', '{Z7}');
            INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT,
                                         WskaznikZmiany, WybranaDostawaUID, UID_Zrodla)
                VALUES ('{WZ-1-1}', '{WZ-1}', 1, 'M', 6, 5, 6.15, '23', 1, '{PZ-0-M}', '{Z7-1}');
        )");
    ASSERT_EQ(up.rc, 0) << up.err.toStdString();
    EXPECT_EQ(Uwagi(up.out),
              Wiersze({QStringLiteral("Pozycja 0001 (M) zamówienia nr 7: zrealizowana ilość zmieniona z 10 na 6, "
                                      "tyle, ile wykazują dokumenty policzone w realizacji zamówienia."),
                       QStringLiteral("Zamówienie nr 7 nie jest już zrealizowane: ma teraz stan „W trakcie "
                                      "realizacji”.")}));
    DbConnection db;
    db.open(TestServer::adminParams(stara.name()));
    EXPECT_EQ(Zrealizowane(db), "{Z7-1}=6");
    db.exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = '{WZ-1}'"));
    EXPECT_EQ(Zrealizowane(db), "{Z7-1}=0");
    // Upgraded once, it tells nothing again.
    const Outcome again =
        RunCommand(AsAdmin({QStringLiteral("--upgrade-database"), stara.name()}), TestServer::adminParams().password);
    EXPECT_EQ(Uwagi(again.out), "");
}

// The passwords the program reads from its environment never travel on to a child process.
TEST(CommandLine, PasswordVariablesNeverReachAChildProcess) {
    const ConnectParams admin = TestServer::adminParams();
    qputenv("KALVERO_ADMIN_PASSWORD", admin.password.toUtf8());
    qputenv("PGPASSWORD", "x");
    const QProcessEnvironment child = ChildProcessEnvironment();
    for (const char* v : {"KALVERO_PASSWORD", "KALVERO_ADMIN_PASSWORD", "PGPASSWORD"})
        EXPECT_FALSE(child.contains(QString::fromLatin1(v))) << v;
    // A command that read its password from the environment leaves none behind in its own.
    const Outcome o = RunCommand(AsAdmin({QStringLiteral("--upgrade-database"), QStringLiteral("postgres")}));
    EXPECT_EQ(o.rc, 1);
    EXPECT_FALSE(o.err.contains(QStringLiteral("password"))) << "the password was read: " << o.err.toStdString();
    for (const char* v : {"KALVERO_PASSWORD", "KALVERO_ADMIN_PASSWORD", "PGPASSWORD"})
        EXPECT_FALSE(qEnvironmentVariableIsSet(v)) << v;
}

// The test cluster serves this test's connection: it is counted without logging in.
TEST(CommandLine, RunningServerCountsItsClients) {
    DbConnection c;
    c.open(TestServer::adminParams());
    EXPECT_GE(LocalCluster(TestServer::clusterDir()).clientCount(), 1);
    QTemporaryDir none;
    EXPECT_EQ(LocalCluster(none.path()).clientCount(), 0);
}
