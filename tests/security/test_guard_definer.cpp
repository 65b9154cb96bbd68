// The routines a login runs with the engine's rights, at a psql prompt: each checks the login's right and warehouse
// and the state of every row it reads or writes, and takes nothing from the caller that the database knows itself.
// The routines are found in the catalogue, so one added later is tried too.
#include "SalesFixture.h"
#include "Waits.h"

#include <set>

using namespace kalvero;
using kalvero::test::SalesTest;
using namespace kalvero::test;

namespace {

// Warehouse 2's rows, and warehouse 1's rows that a clerk may not count, mark or bind: customer and own orders of both
// warehouses; an issue from warehouse 2's order; an issue typed by hand in warehouse 1 that names warehouse 1's order
// line (a draft, not made from the order), a receipt under the customer order's number, an issue under it already
// sent to the accounting program; warehouse 2's invoice with a payment line and a purchase entry's payment.
const char* const kDane = R"SQL(
INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok, AutoNum)
    SELECT n, 202, 'WO', 'Sprzedaż z zamówienia', 2, 2, true FROM generate_series(1, 2) n;
UPDATE tslKodyDok SET AutoNum = true WHERE KodDok = 101;
INSERT INTO tblZamowienia (UID, Nr, IDOdbiorcy, Data, Dok_NrMag) VALUES
    ('{ZAM1}', 501, 5, current_date, 1), ('{ZAM2}', 502, 5, current_date, 2);
INSERT INTO tblZamowieniaSzcz (UID, MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, CenaZbytuNetto, CenaZbytuBrutto)
    VALUES ('{ZAM1-1}', '{ZAM1}', '0001', 1, 1, 'V23', 10, 2, 2.46),
           ('{ZAM2-1}', '{ZAM2}', '0001', 2, 1, 'V23', 10, 2, 2.46);
INSERT INTO tblZamowieniaWlasne (UID, Nr, IDDostawcy, NrMagDostawy, DataZam, SposobZaplaty, TerminZaplaty) VALUES
    ('{ZW1}', 601, 1, 1, current_date, 'przelew', current_date),
    ('{ZW2}', 602, 1, 2, current_date, 'przelew', current_date);
INSERT INTO tblZamowieniaWlasneSzcz (UID, UIDMain, WK, Indeks, IlZam, IlZreal, VAT, CenaReal, NrMag) VALUES
    ('{ZW1-1}', '{ZW1}', 1, 'V23', 10, 0, '23', 4, 1), ('{ZW2-1}', '{ZW2}', 1, 'V23', 10, 0, '23', 4, 2);
INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta, ZamNr) VALUES
    ('{WZ1-RECZNE}', 1, 201, 0, current_date, 5, 'ZŁ', NULL),
    ('{PZ1-ZAM}', 1, 101, 0, current_date, 5, 'ZŁ', 501),
    ('{WZ1-WYSLANE}', 1, 202, 0, current_date, 5, 'ZŁ', 501),
    ('{WZ2-ZAM1}', 2, 202, 0, current_date, 5, 'ZŁ', 501);
INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, WskaznikZmiany,
                             WybranaDostawaUID, UID_Zrodla) VALUES
    ('{WZ1-RECZNE-1}', '{WZ1-RECZNE}', 1, 'V23', 500, 2, 2.46, '23', 1, '{WZ1-RECZNE-1}', '{ZAM1-1}'),
    ('{PZ1-ZAM-1}', '{PZ1-ZAM}', 1, 'V23', 7, 2, 2.46, '23', 1, '{PZ1-ZAM-1}', '{ZAM1-1}'),
    ('{WZ1-WYSLANE-1}', '{WZ1-WYSLANE}', 1, 'V23', 4, 2, 2.46, '23', 1, '{WZ1-WYSLANE-1}', '{ZAM1-1}'),
    ('{WZ2-ZAM1-1}', '{WZ2-ZAM1}', 1, 'V23', 3, 2, 2.46, '23', 1, '{WZ2-ZAM1-1}', '{ZAM1-1}');
UPDATE tblDokTrans SET TransmisjaFK = localtimestamp(0) WHERE UID = '{WZ1-WYSLANE}';
INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, NrDokumentu, DataWystawienia, DataSprzedazy, IDOdbiorcy, SposobZaplaty,
                             TerminZaplaty)
    VALUES ('{FA2}', 2, 'FaVat', 0, current_date, current_date, 5, 'przelew', current_date + 14);
INSERT INTO tblWplaty (UID, Typ, NrMag, Data, NR) VALUES ('{KP2}', 'W', 2, current_date, 'KP/2');
INSERT INTO tblWplatySzcz (UID, UID_MainTab, UID_DokSprzedazy, Zaplacono) VALUES ('{KP2-1}', '{KP2}', '{FA2}', 10);
INSERT INTO tblRejZakupu (UID, NrMag, Typ, NrFaktury, DataWystawienia, SposobZaplaty, Kwota, IDOdbiorcy, TerminDni)
    VALUES ('{RZ2}', 2, 'FaVat', 'FZ/2', current_date, 'przelew', 86.10, 5, 1);
INSERT INTO tblRejZakupuWplaty (UID, MainUID, DataWplaty, SposobZaplaty, Kwota)
    VALUES ('{RZ2-W}', '{RZ2}', current_date, 'przelew', 1);
INSERT INTO tblFormatIndeksu (ID, Nazwa, AutoNumPrecyzja) VALUES (1, 'Grupa', 0), (3, 'Numer', 4);
INSERT INTO tslDuplikaty (UID, FaUID, Data) VALUES ('{DUP2}', '{FA2}', current_date);
)SQL";

// What the engine keeps that a refused attempt must leave as it was.
const char* const kStan = R"SQL(
SELECT concat_ws(' | ',
    (SELECT string_agg(UID || '=' || coalesce(IloscZrealizowana, 0), ';' ORDER BY UID) FROM tblZamowieniaSzcz),
    (SELECT string_agg(UID || '=' || coalesce(IlZreal, 0), ';' ORDER BY UID) FROM tblZamowieniaWlasneSzcz),
    (SELECT string_agg(UID_Dok || '>' || UID_Zam, ';' ORDER BY UID_Dok) FROM tblZamowieniaDokumenty),
    (SELECT string_agg(UID || '=' || (TransmisjaFK IS NOT NULL), ';' ORDER BY UID) FROM tblDokTrans),
    (SELECT string_agg(UID || '=' || (TransmisjaFK IS NOT NULL), ';' ORDER BY UID) FROM tblWplatySzcz),
    (SELECT string_agg(UID || '=' || (TransmisjaFK IS NOT NULL), ';' ORDER BY UID) FROM tblRejZakupuWplaty),
    (SELECT string_agg(UID || '=' || coalesce(UID_DokSprzedazy, '-'), ';' ORDER BY UID) FROM tblDokTrans),
    (SELECT string_agg(UID_DokSprzedazy || '>' || UID_DokTrans || ':' || Selected || ':' || Uzytkownik, ';'
                       ORDER BY ID) FROM tblListaDokTrans),
    (SELECT string_agg(NrKolejny || '>' || UIDFa, ';' ORDER BY ID) FROM tblNoty),
    (SELECT string_agg(UID_MainTab || ':' || UID_Linii, ';' ORDER BY UID_Linii) FROM tblZaimportowaneLinie),
    (SELECT string_agg(UID || '>' || FaUID, ';' ORDER BY UID) FROM tslDuplikaty))
)SQL";

// The routines a login may run with the engine's rights, and each one's arguments as "name type" pairs.
const char* const kKatalog = R"SQL(
SELECT p.proname::text AS n,
       coalesce((SELECT string_agg(format('%s %s', coalesce(p.proargnames[t.o], ''), format_type(t.t, NULL)), ','
                                   ORDER BY t.o)
                   FROM unnest(p.proargtypes::oid[]) WITH ORDINALITY AS t(t, o)), '') AS args
  FROM pg_proc p
 WHERE p.pronamespace = 'public'::regnamespace AND p.prosecdef AND p.prorettype <> 'trigger'::regtype
   AND has_function_privilege('kalvero_uzytkownicy', p.oid, 'EXECUTE')
 ORDER BY 1
)SQL";

class DefinerTest : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        receipt(2, day(1, 2), QStringLiteral("1000"), QStringLiteral("1"), QStringLiteral("V23"));
        // The drafts naming order lines without being counted into their orders stand as a database upgraded from
        // before such lines were refused holds them.
        db().execScript(
            QStringLiteral("BEGIN; ALTER TABLE tblDokTransSzcz DISABLE TRIGGER tr_ZamowienieDokumentu_Dodane;") +
            QString::fromUtf8(kDane) +
            QStringLiteral("ALTER TABLE tblDokTransSzcz ENABLE TRIGGER tr_ZamowienieDokumentu_Dodane; COMMIT;"));
    }
    QString stan() { return db().scalar(QString::fromUtf8(kStan)).toString(); }
    // A clerk of warehouse 1 alone, with every right.
    std::unique_ptr<DbConnection> clerkOfWarehouse1(QString* name = nullptr) {
        QString n;
        auto c = login(&n);
        db().exec(QStringLiteral("DELETE FROM toolSysMagUz WHERE Login = ? AND Nr_mag <> 1"), {n});
        if (name)
            *name = n;
        return c;
    }
    // A login with the countries' dictionary alone, in every warehouse.
    std::unique_ptr<DbConnection> oneRight() {
        QString n;
        auto c = login(&n, 0);
        db().exec(QStringLiteral("DELETE FROM toolSysMenuUz WHERE Login = ?"), {n});
        db().exec(QStringLiteral("INSERT INTO toolSysMenuUz (IDMod, Login, Name, Typ) VALUES (1, ?, 'miSL_Kraje', 1)"),
                  {n});
        return c;
    }
    // A refusal the program words itself: its own state and a Polish text, not the server's English.
    static bool programsWords(const QString& state, const QString& msg) {
        static const QString polish = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
        bool words = msg.startsWith(QLatin1String("Nie ")) || msg.contains(QLatin1String(" nie "));
        for (const QChar ch : msg)
            words = words || polish.contains(ch);
        return words && (state.startsWith(QLatin1String("KV")) || state == QLatin1String("42501") ||
                         state == QLatin1String("22023") || state == QLatin1String("22003"));
    }
    struct Attempt {
        const char* routine; // as the catalogue spells it
        const char* what;
        DbConnection* who;
        QString sql;
        const char* state;
        QString prep = {}; // run by the same login first, and undone by the administrator afterwards
        QString undo = {};
    };
};

} // namespace

// A table of attempts over every routine a login may run with the engine's rights, as a clerk of warehouse 1 alone
// (warehouse 2's rows, drafts, deleted and sent rows, sizes of the caller's choosing), a read-only login and a login
// with one right: each is refused in the program's words and changes nothing. Every routine of the catalogue has its
// attempts, so one added later fails here until it is given them; before that, it is tried with every row of
// warehouse 2 and by the read-only and one-right logins all the same.
TEST_F(DefinerTest, EveryEngineRoutineALoginRunsRefusesWhatIsNotItsToTouch) {
    QString clerkName;
    auto clerk = clerkOfWarehouse1(&clerkName);
    // The clerk deletes issued duplicates too.
    db().exec(
        QStringLiteral("INSERT INTO toolSysMenuUz (IDMod, Login, Name, Typ) VALUES (1, ?, 'miTB_PrzegladDupl', 1)"),
        {clerkName});
    auto readOnly = login(nullptr, 2);
    auto one = oneRight();
    // A colleague of both warehouses writing an invoice: its list of candidates is its own.
    auto colleague = login();
    const QString wz = issue(5, day(2, 1));
    saleLine(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    choose(QStringLiteral("{FA-KOLEGI}"), QStringLiteral("FaVat"), 5, {wz}, colleague.get());
    const QString before = stan();

    const QString koniec = QStringLiteral("SELECT tr_TransmisjaFK_koniec(1::smallint)");
    const QString koniecWyc = QStringLiteral("SELECT tr_TransmisjaFK_koniec_Wyc(1::smallint)");
    const QString undoWybor = QStringLiteral("DELETE FROM tblTransmisjaFK_Wybor");
    const QString claim =
        QStringLiteral("SELECT count(*) FROM sp_ZajmijLinieImportu('%1', ARRAY['%2'], ARRAY[1], ARRAY['{NOWA}'])")
            .arg(QStringLiteral("%1"), QString(64, QLatin1Char('a')));
    const Attempt attempts[] = {
        {"sp_zamowieniezrealizowane", "another warehouse's order", clerk.get(),
         QStringLiteral("SELECT sp_ZamowienieZrealizowane('{ZAM2}', '{WZ1-RECZNE}')"), "42501"},
        {"sp_zamowieniezrealizowane", "another warehouse's issue counted into the clerk's order", clerk.get(),
         QStringLiteral("SELECT sp_ZamowienieZrealizowane('{ZAM1}', '{WZ2-ZAM1}')"), "42501"},
        {"sp_zamowieniezrealizowane", "a draft typed by hand, not made from the order", clerk.get(),
         QStringLiteral("SELECT sp_ZamowienieZrealizowane('{ZAM1}', '{WZ1-RECZNE}')"), "KV352"},
        {"sp_zamowieniezrealizowane", "a receipt counted into a customer order", clerk.get(),
         QStringLiteral("SELECT sp_ZamowienieZrealizowane('{ZAM1}', '{PZ1-ZAM}')"), "KV352"},
        {"sp_zamowieniezrealizowane", "an issue counted into an own order", clerk.get(),
         QStringLiteral("SELECT sp_ZamowienieZrealizowane('{ZW1}', '{WZ1-WYSLANE}')"), "KV352"},
        {"sp_zamowieniezrealizowane", "a sent issue", clerk.get(),
         QStringLiteral("SELECT sp_ZamowienieZrealizowane('{ZAM1}', '{WZ1-WYSLANE}')"), "KV351"},
        {"sp_zamowieniezrealizowane", "a deleted document", clerk.get(),
         QStringLiteral("SELECT sp_ZamowienieZrealizowane('{ZAM1}', '{NIE-MA}')"), "KV031"},
        {"sp_zamowieniezrealizowane", "by a read-only login", readOnly.get(),
         QStringLiteral("SELECT sp_ZamowienieZrealizowane('{ZAM1}', '{WZ1-RECZNE}')"), "42501"},
        {"tr_transmisjafk_koniec", "another warehouse's issue in the clerk's selection", clerk.get(), koniec, "42501",
         QStringLiteral("INSERT INTO tblTransmisjaFK_Wybor (NrMag, Rodzaj, UIDDok) VALUES (1, 'D', '{WZ2-ZAM1}')"),
         undoWybor},
        {"tr_transmisjafk_koniec", "another warehouse's selection", clerk.get(),
         QStringLiteral("SELECT tr_TransmisjaFK_koniec(2::smallint)"), "42501",
         QStringLiteral("INSERT INTO tblTransmisjaFK_Wybor (NrMag, Rodzaj, UIDDok) VALUES (2, 'D', '{WZ2-ZAM1}')"),
         undoWybor},
        {"tr_transmisjafk_koniec", "by a one-right login", one.get(), koniec, "42501"},
        {"tr_transmisjafk_koniec_wyc", "another warehouse's payment line in the clerk's selection", clerk.get(),
         koniecWyc, "42501",
         QStringLiteral("INSERT INTO tblTransmisjaFK_Wybor (NrMag, Rodzaj, UIDDok) VALUES (1, 'S', '{KP2-1}')"),
         undoWybor},
        {"tr_transmisjafk_koniec_wyc", "another warehouse's purchase payment in the clerk's selection", clerk.get(),
         koniecWyc, "42501",
         QStringLiteral("INSERT INTO tblTransmisjaFK_Wybor (NrMag, Rodzaj, UIDDok) VALUES (1, 'Z', '{RZ2-W}')"),
         undoWybor},
        {"tr_transmisjafk_koniec_wyc", "by a read-only login", readOnly.get(), koniecWyc, "42501"},
        {"sp_listadoktrans", "a colleague's list refilled", clerk.get(),
         QStringLiteral("SELECT count(*) FROM sp_ListaDokTrans('{FA-KOLEGI}', -1, 'FaVat', '', '', '', '', '', '')"),
         "42501"},
        {"sp_listadoktrans", "a list for another warehouse's saved invoice", clerk.get(),
         QStringLiteral("SELECT count(*) FROM sp_ListaDokTrans('{FA2}', -1, 'FaVat', '', '', '', '', '', '')"),
         "KV020"},
        {"sp_listadoktrans", "by a one-right login", one.get(),
         QStringLiteral("SELECT count(*) FROM sp_ListaDokTrans('{FA-X}', -1, 'FaVat', '', '', '', '', '', '')"),
         "42501"},
        {"sp_listadoktransupdate", "a colleague's candidate unmarked", clerk.get(),
         QStringLiteral("SELECT OK FROM sp_ListaDokTransUpdate(0, '5', '%1', '{FA-KOLEGI}')").arg(wz), "42501"},
        {"sp_listadoktransupdate", "by a read-only login", readOnly.get(),
         QStringLiteral("SELECT OK FROM sp_ListaDokTransUpdate(0, '5', '%1', '{FA-KOLEGI}')").arg(wz), "42501"},
        {"fn_formatindeksunextidgrupy", "a span the format does not number", clerk.get(),
         QStringLiteral("SELECT fn_FormatIndeksuNextIDGrupy(1, 'AB', 1)"), "22023"},
        {"fn_formatindeksunextidgrupy", "a span at a position the format does not hold", clerk.get(),
         QStringLiteral("SELECT fn_FormatIndeksuNextIDGrupy(1, 'AB', 2)"), "22023"},
        {"fn_formatindeksunextidgrupy", "by a one-right login", one.get(),
         QStringLiteral("SELECT fn_FormatIndeksuNextIDGrupy(1, 'AB', 3)"), "42501"},
        {"sp_zajmijlinieimportu", "a line of another warehouse's document", clerk.get(),
         claim.arg(QStringLiteral("{WZ2-ZAM1}")), "42501"},
        {"sp_zajmijlinieimportu", "a line of a sent document", clerk.get(), claim.arg(QStringLiteral("{WZ1-WYSLANE}")),
         "KV351"},
        {"sp_zajmijlinieimportu", "lists of sizes the caller chose", clerk.get(),
         QStringLiteral("SELECT count(*) FROM sp_ZajmijLinieImportu('{WZ1-RECZNE}', ARRAY['%1'], ARRAY[1, 2], "
                        "ARRAY['{NOWA}'])")
             .arg(QString(64, QLatin1Char('a'))),
         "22023"},
        {"sp_zajmijlinieimportu", "by a read-only login", readOnly.get(), claim.arg(QStringLiteral("{WZ1-RECZNE}")),
         "42501"},
        {"sp_zajmijplikkolektora", "a file into another warehouse's document", clerk.get(),
         QStringLiteral("SELECT count(*) FROM sp_ZajmijPlikKolektora('abc', '{WZ2-ZAM1}', NULL, NULL, 'k.txt')"),
         "42501"},
        {"sp_zajmijplikkolektora", "by a read-only login", readOnly.get(),
         QStringLiteral("SELECT count(*) FROM sp_ZajmijPlikKolektora('abc', '{WZ1-RECZNE}', NULL, NULL, 'k.txt')"),
         "42501"},
        {"sp_dodajnote", "a note to another warehouse's invoice", clerk.get(),
         QStringLiteral("SELECT sp_DodajNote(current_date::timestamp, 5, '{FA2}', 'było', 'jest')"), "42501"},
        {"sp_dodajnote", "a note to a deleted invoice", clerk.get(),
         QStringLiteral("SELECT sp_DodajNote(current_date::timestamp, 5, '{FA-USUNIETA}', 'było', 'jest')"), "KV008"},
        {"sp_dodajnote", "by a one-right login", one.get(),
         QStringLiteral("SELECT sp_DodajNote(current_date::timestamp, 5, '{FA2}', 'było', 'jest')"), "42501"},
        {"fn_nowyidodbiorcy", "by a read-only login", readOnly.get(), QStringLiteral("SELECT Fn_NowyIDOdbiorcy()"),
         "42501"},
        {"fn_nowyidodbiorcy", "by a one-right login", one.get(), QStringLiteral("SELECT Fn_NowyIDOdbiorcy()"), "42501"},
        {"fn_nowynumerdokumentusprzedazy", "another warehouse's series", clerk.get(),
         QStringLiteral("SELECT Fn_NowyNumerDokumentuSprzedazy('%1', 2, 'FaVat')").arg(year()), "42501"},
        {"sp_zamekzapisu", "another warehouse's payments file", clerk.get(),
         QStringLiteral("SELECT sp_ZamekZapisu('WplatyFK', 2, NULL, true)"), "42501"},
        {"sp_zamekzapisu", "a warehouse that does not exist", clerk.get(),
         QStringLiteral("SELECT sp_ZamekZapisu('TransmisjaFK', 99, NULL, false)"), "KV420"},
        {"sp_zamekzapisu", "work of no kind", clerk.get(),
         QStringLiteral("SELECT sp_ZamekZapisu('Inne', 1, 'x', true)"), "42501"},
        {"sp_zamekzapisu", "an item's price list by a read-only login", readOnly.get(),
         QStringLiteral("SELECT sp_ZamekZapisu('Cennik', NULL, '1/V23', true)"), "42501"},
        {"sp_zajmijwiersz", "a line of another warehouse's document", clerk.get(),
         QStringLiteral(
             "SELECT sp_ZajmijWiersz('tbldoktransszcz'::regclass, ARRAY['UID'], ARRAY['{WZ2-ZAM1-1}'], true)"),
         "42501"},
        {"sp_zajmijwiersz", "a line that does not exist", clerk.get(),
         QStringLiteral("SELECT sp_ZajmijWiersz('tbldoktransszcz'::regclass, ARRAY['UID'], ARRAY['{NIE-MA}'], true)"),
         "KV423"},
        {"sp_zajmijwiersz", "a key of the caller's choosing", clerk.get(),
         QStringLiteral("SELECT sp_ZajmijWiersz('tbldoktransszcz'::regclass, ARRAY['Brak'], ARRAY['1'], true)"),
         "22023"},
        {"sp_zajmijwiersz", "a table of the engine's own", clerk.get(),
         QStringLiteral("SELECT sp_ZajmijWiersz('toolzamkisilnika'::regclass, ARRAY['Klucz'], ARRAY['1'], true)"),
         "42501"},
        {"sp_zajmijwiersz", "by a read-only login", readOnly.get(),
         QStringLiteral("SELECT sp_ZajmijWiersz('tbldoktransszcz'::regclass, ARRAY['UID'], ARRAY['{WZ1-RECZNE-1}'], "
                        "true)"),
         "42501"},
        {"sp_zajmijparagon", "another warehouse's receipt", clerk.get(),
         QStringLiteral("SELECT sp_ZajmijParagon('{FA2}', true)"), "42501"},
        {"sp_zajmijparagon", "a receipt that does not exist", clerk.get(),
         QStringLiteral("SELECT sp_ZajmijParagon('{NIE-MA}', true)"), "KV121"},
        {"sp_zajmijparagon", "by a read-only login", readOnly.get(),
         QStringLiteral("SELECT sp_ZajmijParagon('{FA2}', true)"), "42501"},
        {"sp_usunduplikat", "another warehouse's duplicate", clerk.get(),
         QStringLiteral("SELECT sp_UsunDuplikat('{DUP2}')"), "42501"},
        {"sp_usunduplikat", "a duplicate that does not exist", clerk.get(),
         QStringLiteral("SELECT sp_UsunDuplikat('{NIE-MA}')"), "KV425"},
        {"sp_usunduplikat", "by a read-only login", readOnly.get(), QStringLiteral("SELECT sp_UsunDuplikat('{DUP2}')"),
         "42501"},
        {"fn_nowynumerdokumentusprzedazy", "by a one-right login", one.get(),
         QStringLiteral("SELECT Fn_NowyNumerDokumentuSprzedazy('%1', 1, 'FaVat')").arg(year()), "42501"},
    };
    std::set<QString> tried;
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(std::string(a.routine) + ": " + a.what);
        tried.insert(QString::fromLatin1(a.routine));
        if (!a.prep.isEmpty())
            a.who->exec(a.prep);
        try {
            a.who->exec(a.sql);
            ADD_FAILURE() << "went through";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.sqlState(), QString::fromLatin1(a.state)) << e.message().toStdString();
            EXPECT_TRUE(programsWords(e.sqlState(), e.message())) << e.message().toStdString();
        }
        if (!a.undo.isEmpty())
            db().exec(a.undo);
        ASSERT_EQ(stan(), before);
    }

    // Every routine of the catalogue: it has its attempts above; the read-only and one-right logins are refused it in
    // the program's words; and the clerk, calling it with every row of warehouse 2 it could name, changes nothing.
    const QStringList uids{QStringLiteral("{ZAM2}"),     QStringLiteral("{ZW2}"),   QStringLiteral("{WZ2-ZAM1}"),
                           QStringLiteral("{FA2}"),      QStringLiteral("{KP2-1}"), QStringLiteral("{RZ2-W}"),
                           QStringLiteral("{FA-KOLEGI}")};
    QStringList open;
    const DbRows routines = db().exec(QString::fromUtf8(kKatalog));
    ASSERT_GE(routines.size(), 10u);
    for (const DbRow& r : routines) {
        const QString name = r.str(QStringLiteral("n"));
        const QStringList args = r.str(QStringLiteral("args")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (!tried.count(name))
            open << name + QStringLiteral(": no attempts of its own");
        auto call = [&](const QString& uid) {
            QStringList values;
            for (const QString& a : args) {
                const QString argName = a.section(QLatin1Char(' '), 0, 0).toLower();
                const QString type = a.section(QLatin1Char(' '), 1);
                QString v = QStringLiteral("NULL");
                if (!uid.isEmpty()) {
                    if (type == QLatin1String("text") || type.startsWith(QLatin1String("character")))
                        v = QStringLiteral("'%1'").arg(uid);
                    else if (type == QLatin1String("text[]"))
                        v = QStringLiteral("ARRAY['%1']").arg(uid);
                    else if (type == QLatin1String("integer") || type == QLatin1String("smallint"))
                        v = argName.contains(QLatin1String("mag")) ? QStringLiteral("2") : QStringLiteral("1");
                    else if (type == QLatin1String("integer[]"))
                        v = QStringLiteral("ARRAY[1]");
                    else if (type.startsWith(QLatin1String("timestamp")) || type == QLatin1String("date"))
                        v = QStringLiteral("current_date");
                }
                values << QStringLiteral("%1::%2").arg(v, type);
            }
            return QStringLiteral("SELECT * FROM public.%1(%2)").arg(name, values.join(QStringLiteral(", ")));
        };
        for (DbConnection* c : {readOnly.get(), one.get()}) {
            const QString sql = call(uids.first());
            try {
                c->exec(sql);
                open << sql + QStringLiteral(": went through for a login without the right");
            } catch (const EDatabaseError& e) {
                if (e.sqlState() != QLatin1String("42501") || !programsWords(e.sqlState(), e.message()))
                    open << sql + QStringLiteral(": ") + e.sqlState() + QLatin1Char(' ') + e.message();
            }
        }
        for (const QString& uid : uids) {
            const QString sql = call(uid);
            try {
                clerk->exec(sql);
            } catch (const EDatabaseError& e) {
                if (!programsWords(e.sqlState(), e.message()))
                    open << sql + QStringLiteral(": ") + e.sqlState() + QLatin1Char(' ') + e.message();
            }
            if (stan() != before) {
                open << sql + QStringLiteral(": changed what it may not");
                break;
            }
        }
    }
    EXPECT_TRUE(open.isEmpty()) << open.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stan(), before);

    // The program's own ways still go: the clerk issues from its order and the count follows; the colleague's
    // invoice binds what the colleague chose.
    EXPECT_GT(clerk
                  ->scalar(QStringLiteral("SELECT sp_WydanieZZamowienia('{ZAM1}', '{WZ1-ZAM}', 202, current_date, "
                                          "'[{\"UID\": \"{ZAM1-1}\", \"Ilosc\": \"4\", \"Cena\": \"2\"}]')"))
                  .toInt(),
              0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT IloscZrealizowana::text FROM tblZamowieniaSzcz WHERE UID = "
                                         "'{ZAM1-1}'"))
                  .toString(),
              QStringLiteral("4.000"));
    saveHeader(QStringLiteral("{FA-KOLEGI}"), QStringLiteral("FaVat"), 5, day(2, 1), colleague.get());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT UID_DokSprzedazy FROM tblDokTrans WHERE UID = ?"), {wz}).toString(),
              QStringLiteral("{FA-KOLEGI}"));
}

// A colleague's list of candidates for the invoice it is writing: the clerk of another warehouse cannot swap it for a
// draft issue of its own, and the colleague's invoice binds only what the colleague chose.
TEST_F(DefinerTest, AnInvoiceBindsOnlyWhatItsOwnLoginChose) {
    auto colleague = login();
    auto clerk = clerkOfWarehouse1();
    const QString theirs = issue(5, day(2, 1));
    saleLine(theirs, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    const QString draft = issue(5, day(2, 2), clerk.get());
    saleLine(draft, QStringLiteral("V23"), QStringLiteral("400"), QStringLiteral("10"), QStringLiteral("12.30"),
             QStringLiteral("23"), 1, QStringLiteral("0"), {}, clerk.get());
    choose(QStringLiteral("{FA-K}"), QStringLiteral("FaVat"), 5, {theirs}, colleague.get());
    refused([&] { choose(QStringLiteral("{FA-K}"), QStringLiteral("FaVat"), 5, {draft}, clerk.get()); },
            QStringLiteral("42501"));
    refused([&] { ZaznaczDokTrans(*clerk, QStringLiteral("{FA-K}"), theirs, false, QStringLiteral("5")); },
            QStringLiteral("42501"));
    saveHeader(QStringLiteral("{FA-K}"), QStringLiteral("FaVat"), 5, day(2, 3), colleague.get());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(UID, ',') FROM tblDokTrans WHERE UID_DokSprzedazy = "
                                         "'{FA-K}'"))
                  .toString(),
              theirs);
}

// A realised quantity follows its documents: deleting, cutting or changing an issue or a receipt made from an order
// gives the order back what it no longer issues, in the same transaction, for customer and own orders alike. Two
// users at once: one changes the document while the other issues from the same order; the second waits for the first
// and sees what it gave back.
TEST_F(DefinerTest, ARealisedQuantityFollowsItsDocuments) {
    const QString wydaj = QStringLiteral("SELECT sp_WydanieZZamowienia('{ZAM1}', ?, 202, current_date, "
                                         "jsonb_build_array(jsonb_build_object('UID', '{ZAM1-1}', 'Ilosc', ?::text, "
                                         "'Cena', '2')))");
    const QString przyjmij =
        QStringLiteral("SELECT sp_PrzyjecieZZamowieniaWlasnego('{ZW1}', ?, 101, current_date, "
                       "jsonb_build_array(jsonb_build_object('UID', '{ZW1-1}', 'Ilosc', ?::text, 'Cena', '4')))");
    const QString realised = QStringLiteral(
        "SELECT (SELECT trim_scale(IloscZrealizowana)::text FROM tblZamowieniaSzcz WHERE UID = '{ZAM1-1}') || '/' || "
        "(SELECT trim_scale(IlZreal)::text FROM tblZamowieniaWlasneSzcz WHERE UID = '{ZW1-1}')");
    auto first = login();
    QString secondName;
    login(&secondName);
    const struct {
        const char* what;
        const char* dok;    // the document made from the order
        bool own;           // an own order's receipt, else a customer order's issue
        const char* change; // what the first user does to it (the document's UID, then its line's, bound in turn)
        const char* after;  // realised of the customer's line / of the own order's line once it is done
    } cases[] = {
        {"issue deleted", "{WZ-A}", false, "DELETE FROM tblDokTrans WHERE UID = ?", "0/0"},
        {"issue's line cut", "{WZ-B}", false, "UPDATE tblDokTransSzcz SET IloscBrutto = 2 WHERE UID_MainTab = ?",
         "2/0"},
        {"issue's line deleted", "{WZ-C}", false, "DELETE FROM tblDokTransSzcz WHERE UID_MainTab = ?", "0/0"},
        {"issue's line moved to another order line", "{WZ-D}", false,
         "UPDATE tblDokTransSzcz SET UID_Zrodla = '{ZAM1-X}' WHERE UID_MainTab = ?", "0/0"},
        {"receipt deleted", "{PZ-A}", true, "DELETE FROM tblDokTrans WHERE UID = ?", "0/0"},
        {"receipt's line cut", "{PZ-B}", true, "UPDATE tblDokTransSzcz SET IloscBrutto = 1 WHERE UID_MainTab = ?",
         "0/1"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const QString dok = QString::fromLatin1(k.dok);
        first->scalar(k.own ? przyjmij : wydaj, {dok, QStringLiteral("6")});
        EXPECT_EQ(db().scalar(realised).toString(), k.own ? QStringLiteral("0/6") : QStringLiteral("6/0"));

        // The first changes the document and holds its transaction open; the second issues (or receives) 8 from
        // the same order, which it can only once the first has given back what it no longer issues.
        first->exec(QStringLiteral("BEGIN"));
        first->exec(QString::fromLatin1(k.change), {dok});
        Workstation ws;
        ws.start(loginParams(secondName, QStringLiteral("Haslo-1")), [&](DbConnection& c) {
            c.scalar(k.own ? przyjmij : wydaj, {dok + QStringLiteral("-2"), QStringLiteral("8")});
        });
        EXPECT_TRUE(ws.waitsForLock(params())) << "the second user did not wait for the first";
        first->exec(QStringLiteral("COMMIT"));
        ws.join();
        EXPECT_TRUE(ws.sqlState.isEmpty()) << ws.sqlState.toStdString() << " " << ws.message.toStdString();
        const QString done = QString::fromLatin1(k.after);
        const QString withSecond = k.own ? QStringLiteral("0/%1").arg(done.section(QLatin1Char('/'), 1).toInt() + 8)
                                         : QStringLiteral("%1/0").arg(done.section(QLatin1Char('/'), 0, 0).toInt() + 8);
        EXPECT_EQ(db().scalar(realised).toString(), withSecond);
        // The count is what the documents still hold.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT coalesce(trim_scale(sum(s.IloscBrutto)), 0)::text "
                                             "FROM tblDokTransSzcz s JOIN tblZamowieniaDokumenty d "
                                             "ON d.UID_Dok = s.UID_MainTab WHERE s.UID_Zrodla = ?"),
                              {k.own ? QStringLiteral("{ZW1-1}") : QStringLiteral("{ZAM1-1}")})
                      .toString(),
                  QString::number(withSecond.section(QLatin1Char('/'), k.own ? 1 : 0, k.own ? 1 : 0).toInt()));
        db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID IN (?, ?)"), {dok, dok + QStringLiteral("-2")});
        ASSERT_EQ(db().scalar(realised).toString(), QStringLiteral("0/0"));
    }
    // Once nothing is issued of it, the order's owner deletes its line again.
    first->exec(QStringLiteral("DELETE FROM tblZamowieniaSzcz WHERE UID = '{ZAM1-1}'"));
}
