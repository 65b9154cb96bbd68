// The tables every login writes for itself (its notes, the trace of its changes, the duplicates it prints, the settings
// of its windows): a login writes only its own rows, for documents of its own warehouses, with the numbers the engine
// draws, and locks neither the tables whole nor another's rows.
#include "SalesFixture.h"
#include "U_SalesIIDb.h"
#include "U_SysExceptions.h"
#include "U_TraceChanges.h"

using namespace kalvero;
using kalvero::test::SalesTest;

namespace {

// What a refused attempt must leave as it was: every row of the four tables.
const char* const kRejestry = R"SQL(
SELECT concat_ws(' | ',
    (SELECT string_agg(concat_ws(':', UID, FaUID, NrDuplikatu, Data, Uzytkownik), ';' ORDER BY UID) FROM tslDuplikaty),
    (SELECT string_agg(concat_ws(':', ID, Priorytet, Uzytkownik, Poufnosc, Tytul, Tresc, PokazDla, Przeczytane), ';'
                       ORDER BY ID) FROM toolNotes),
    (SELECT string_agg(concat_ws(':', ID, NazwaTabeli, Login, Przyczyna, Komunikat), ';' ORDER BY ID)
       FROM toolTraceChanges),
    (SELECT string_agg(concat_ws(':', ID, VAR_Group, VAR_Name, VAR_ValueT, VAR_ValueI, DefaultValue), ';' ORDER BY ID)
       FROM toolSysVars))
)SQL";

class RegistersTest : public SalesTest {
protected:
    // A login working in warehouse `mag` alone, with rights `prawa` (1 full, 2 read-only) to every window that writes
    // and to the duplicates' browser.
    std::unique_ptr<DbConnection> of(int mag, int prawa, QString* name = nullptr) {
        QString n;
        auto c = login(&n, prawa);
        db().exec(QStringLiteral("DELETE FROM toolSysMagUz WHERE Login = ? AND Nr_mag <> ?"), {n, mag});
        db().exec(QStringLiteral("INSERT INTO toolSysMenuUz (IDMod, Login, Name, Typ) "
                                 "VALUES (1, ?, 'miTB_PrzegladDupl', ?::smallint)"),
                  {n, prawa});
        if (name)
            *name = n;
        return c;
    }
    QString registers() { return db().scalar(QString::fromUtf8(kRejestry)).toString(); }
    QString text(const QString& sql, const QVariantList& args = {}) { return db().scalar(sql, args).toString(); }
    // An invoice of warehouse 1 of one line, made by the administrator.
    QString invoice(const QString& date) {
        const QString wz = issue(5, date);
        saleLine(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("12.30"),
                 QStringLiteral("23"));
        return invoiceOf(wz, date);
    }
};

} // namespace

// A colleague of warehouse 1 prints a duplicate of its invoice, writes a public note, a note to the read-only login
// and a trace entry. The read-only login and a clerk of warehouse 2 try each table: the colleague's rows, warehouse 1's
// invoice, an invoice that does not exist, the numbers and the tables whole. Each attempt is refused in the program's
// words, or finds nothing it may change where the notes' row policies keep the colleague's notes out of its reach,
// and nothing changes. While the read-only login's refused duplicate is still in its open transaction, the
// colleague's next duplicate of the same invoice is numbered without waiting.
TEST_F(RegistersTest, NoLoginWritesAnothersRowOrAnotherWarehousesDocument) {
    const QString d = day(2, 3);
    const QString fa1 = invoice(d);
    const QString fa2 = invoice(d);
    QString colleagueName, readOnlyName;
    auto colleague = of(1, 1, &colleagueName);
    auto readOnly = of(2, 2, &readOnlyName);
    auto clerk = of(2, 1);
    const QString dup = colleague
                            ->scalar(QStringLiteral("INSERT INTO tslDuplikaty (FaUID, Data) VALUES (?, ?) "
                                                    "RETURNING UID"),
                                     {fa1, d})
                            .toString();
    const int publicNote =
        colleague
            ->scalar(QStringLiteral("INSERT INTO toolNotes (Priorytet, Poufnosc, Tytul) VALUES (1, 'PUBLICZNA', "
                                    "'Dla wszystkich') RETURNING ID"))
            .toInt();
    const int sentNote = colleague
                             ->scalar(QStringLiteral("INSERT INTO toolNotes (Priorytet, Poufnosc, Tytul, PokazDla) "
                                                     "VALUES (1, 'PRYWATNA', 'Do czytelnika', ?) RETURNING ID"),
                                      {readOnlyName})
                             .toInt();
    const int trace = colleague
                          ->scalar(QStringLiteral("INSERT INTO toolTraceChanges (NazwaTabeli, Przyczyna, Komunikat) "
                                                  "VALUES ('tblDokSprzedazy', 'pomyłka', 'zmiana') RETURNING ID"))
                          .toInt();
    const QString setting = text(QStringLiteral("SELECT ID FROM toolSysVars WHERE VAR_Group = 'ZrodNal' LIMIT 1"));
    const QString before = registers();

    const struct Attempt {
        const char* what;
        bool byClerk; // also tried by the clerk of warehouse 2 (always by the read-only login)
        QString sql;
        QVariantList args;
        const char* state; // nullptr: the row policies leave it nothing to change
    } attempts[] = {
        {"a duplicate of another warehouse's invoice",
         true,
         QStringLiteral("INSERT INTO tslDuplikaty (FaUID, Data) VALUES (?, ?)"),
         {fa1, d},
         "42501"},
        {"a duplicate of an invoice that does not exist",
         true,
         QStringLiteral("INSERT INTO tslDuplikaty (FaUID, Data) VALUES ('{NIE-MA}', ?)"),
         {d},
         "KV424"},
        {"another's duplicate renumbered",
         true,
         QStringLiteral("UPDATE tslDuplikaty SET NrDuplikatu = 7 WHERE UID = ?"),
         {dup},
         "42501"},
        {"another's duplicate moved to another invoice",
         true,
         QStringLiteral("UPDATE tslDuplikaty SET FaUID = ? WHERE UID = ?"),
         {fa2, dup},
         "42501"},
        {"another's duplicate deleted", true, QStringLiteral("DELETE FROM tslDuplikaty WHERE UID = ?"), {dup}, "42501"},
        {"another warehouse's duplicate deleted in the browser",
         true,
         QStringLiteral("SELECT sp_UsunDuplikat(?)"),
         {dup},
         "42501"},
        {"a duplicate that does not exist deleted in the browser",
         false,
         QStringLiteral("SELECT sp_UsunDuplikat('{NIE-MA}')"),
         {},
         "42501"},
        {"the duplicates locked for update",
         true,
         QStringLiteral("SELECT 1 FROM tslDuplikaty FOR UPDATE"),
         {},
         "42501"},
        {"the duplicates locked whole",
         true,
         QStringLiteral("LOCK TABLE tslDuplikaty IN ACCESS EXCLUSIVE MODE"),
         {},
         "42501"},
        {"another's public note changed",
         true,
         QStringLiteral("UPDATE toolNotes SET Tytul = 'Zmieniona' WHERE ID = ?"),
         {publicNote},
         nullptr},
        {"another's public note deleted",
         true,
         QStringLiteral("DELETE FROM toolNotes WHERE ID = ?"),
         {publicNote},
         nullptr},
        {"a received note changed",
         false,
         QStringLiteral("UPDATE toolNotes SET Tresc = 'inna' WHERE ID = ?"),
         {sentNote},
         "42501"},
        {"a note renumbered",
         true,
         QStringLiteral("UPDATE toolNotes SET ID = ID + 1000 WHERE ID = ?"),
         {sentNote},
         "42501"},
        {"another's trace entry changed",
         true,
         QStringLiteral("UPDATE toolTraceChanges SET Przyczyna = 'inna' WHERE ID = ?"),
         {trace},
         "42501"},
        {"another's trace entry deleted",
         true,
         QStringLiteral("DELETE FROM toolTraceChanges WHERE ID = ?"),
         {trace},
         "42501"},
        {"the trace locked whole",
         true,
         QStringLiteral("LOCK TABLE toolTraceChanges IN ACCESS EXCLUSIVE MODE"),
         {},
         "42501"},
        {"an administrator's setting changed",
         true,
         QStringLiteral("UPDATE toolSysVars SET VAR_ValueT = 'x' WHERE ID = ?"),
         {setting},
         "42501"},
        {"a setting moved to another group",
         true,
         QStringLiteral("UPDATE toolSysVars SET VAR_Group = 'Nota' WHERE ID = ?"),
         {setting},
         "42501"},
        {"a setting renumbered",
         true,
         QStringLiteral("UPDATE toolSysVars SET ID = ID + 1000 WHERE ID = ?"),
         {setting},
         "42501"},
        {"a setting deleted", true, QStringLiteral("DELETE FROM toolSysVars WHERE ID = ?"), {setting}, "42501"},
        {"the settings locked whole",
         true,
         QStringLiteral("LOCK TABLE toolSysVars IN ACCESS EXCLUSIVE MODE"),
         {},
         "42501"},
    };
    for (const Attempt& a : attempts) {
        for (DbConnection* who : {readOnly.get(), clerk.get()}) {
            if (who == clerk.get() && !a.byClerk)
                continue;
            SCOPED_TRACE(std::string(a.what) + (who == clerk.get() ? ", by the clerk" : ", by the read-only login"));
            who->exec(QStringLiteral("BEGIN"));
            try {
                if (a.state) {
                    who->exec(a.sql, a.args);
                    ADD_FAILURE() << "went through";
                } else {
                    EXPECT_EQ(who->execAffected(a.sql, a.args), 0);
                }
            } catch (const EDatabaseError& e) {
                EXPECT_EQ(e.sqlState(), QString::fromLatin1(a.state ? a.state : "")) << e.message().toStdString();
                // The words the user is shown: the program's own, never the server's.
                const QString words = DbErrorText(e);
                EXPECT_FALSE(words.contains(QStringLiteral("permission")) || words.contains(QStringLiteral("denied")))
                    << words.toStdString();
                EXPECT_TRUE(words.contains(QRegularExpression(QStringLiteral("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]"))))
                    << words.toStdString();
            }
            if (std::string(a.what) == "a duplicate of another warehouse's invoice" && who == readOnly.get()) {
                // The refused duplicate holds the invoice's numbering for nobody.
                colleague->exec(QStringLiteral("SET lock_timeout = '1s'"));
                EXPECT_EQ(colleague
                              ->scalar(QStringLiteral("INSERT INTO tslDuplikaty (FaUID, Data) VALUES (?, ?) "
                                                      "RETURNING NrDuplikatu"),
                                       {fa1, d})
                              .toInt(),
                          2);
                db().exec(QStringLiteral("DELETE FROM tslDuplikaty WHERE FaUID = ? AND NrDuplikatu = 2"), {fa1});
            }
            who->exec(QStringLiteral("ROLLBACK"));
            ASSERT_EQ(registers(), before);
        }
    }
}

// What a login writes into them is its own, numbered by the engine: a read-only login's duplicate, note and trace
// entry bring numbers chosen ahead of the sequences and another login's name, and get the engine's numbers and the
// login's own name; a colleague's rows saved after them get theirs. No login draws from those sequences itself.
TEST_F(RegistersTest, RowsEveryLoginWritesTakeTheEnginesNumbersAndTheWritersName) {
    const QString d = day(2, 3);
    const QString fa = invoice(d);
    QString readOnlyName, colleagueName;
    auto readOnly = of(1, 2, &readOnlyName);
    auto colleague = of(1, 1, &colleagueName);
    const int nextNote = text(QStringLiteral("SELECT coalesce(max(ID), 0) + 1 FROM toolNotes")).toInt();
    const int nextTrace = text(QStringLiteral("SELECT coalesce(max(ID), 0) + 1 FROM toolTraceChanges")).toInt();
    readOnly->exec(QStringLiteral("INSERT INTO tslDuplikaty (UID, FaUID, NrDuplikatu, Data, Uzytkownik) "
                                  "VALUES ('{MOJ}', ?, 99, ?, ?)"),
                   {fa, d, colleagueName});
    readOnly->exec(QStringLiteral("INSERT INTO toolNotes (ID, Priorytet, Poufnosc, Tytul) VALUES (?, 1, 'PRYWATNA', "
                                  "'Wlasna')"),
                   {nextNote});
    readOnly->exec(QStringLiteral("INSERT INTO toolTraceChanges (ID, NazwaTabeli, Przyczyna) VALUES (?, 'x', 'y')"),
                   {nextTrace});
    EXPECT_EQ(text(QStringLiteral("SELECT NrDuplikatu || ':' || Uzytkownik FROM tslDuplikaty WHERE UID = '{MOJ}'")),
              QStringLiteral("1:") + readOnlyName);

    colleague->exec(QStringLiteral("INSERT INTO tslDuplikaty (FaUID, Data) VALUES (?, ?)"), {fa, d});
    colleague->exec(
        QStringLiteral("INSERT INTO toolNotes (Priorytet, Poufnosc, Tytul) VALUES (1, 'PRYWATNA', 'Jego')"));
    colleague->exec(QStringLiteral("INSERT INTO toolTraceChanges (NazwaTabeli, Przyczyna) VALUES ('x', 'z')"));
    EXPECT_EQ(text(QStringLiteral("SELECT string_agg(NrDuplikatu || ':' || Uzytkownik, ',' ORDER BY NrDuplikatu) "
                                  "FROM tslDuplikaty WHERE FaUID = ?"),
                   {fa}),
              QStringLiteral("1:%1,2:%2").arg(readOnlyName, colleagueName));
    EXPECT_EQ(text(QStringLiteral("SELECT count(DISTINCT ID) || '/' || count(*) FROM toolNotes")),
              QStringLiteral("2/2"));
    EXPECT_EQ(text(QStringLiteral("SELECT count(DISTINCT Login) FROM toolTraceChanges")), QStringLiteral("2"));

    for (const char* table : {"toolNotes", "toolTraceChanges", "toolSysVars"}) {
        SCOPED_TRACE(table);
        refused(
            [&] {
                readOnly->exec(QStringLiteral("SELECT nextval(pg_get_serial_sequence(?, 'id'))"),
                               {QString::fromLatin1(table)});
            },
            QStringLiteral("42501"));
    }
}

// What the program does with them still goes: the duplicates' browser deletes a duplicate of its warehouse through
// the engine with the reason traced (and a read-only browser is refused in the program's words, nothing traced);
// a note's addressee may delete it, as its list of received notes offers, or mark it read, but not change it.
TEST_F(RegistersTest, TheBrowserDeletesADuplicateAndTheAddresseeANote) {
    const QString d = day(2, 3);
    const QString fa = invoice(d);
    auto browser = of(1, 1);
    auto readOnly = of(1, 2);
    const QString dup =
        db().scalar(QStringLiteral("INSERT INTO tslDuplikaty (FaUID, Data) VALUES (?, ?) RETURNING UID"), {fa, d})
            .toString();
    const TZmianaStatusu z = UsunieDuplikatu(dup);
    try {
        ExecuteTracedChange(*readOnly, {QStringLiteral("tslDuplikaty"), QStringLiteral("pomyłka"),
                                        QStringLiteral("usunięcie"), z.sql, z.args});
        ADD_FAILURE() << "a read-only browser deleted a duplicate";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("42501"));
        EXPECT_TRUE(DbErrorText(e).contains(QStringLiteral("tylko do odczytu"))) << DbErrorText(e).toStdString();
    }
    EXPECT_EQ(text(QStringLiteral("SELECT count(*) FROM toolTraceChanges")), QStringLiteral("0"));
    ExecuteTracedChange(*browser, {QStringLiteral("tslDuplikaty"), QStringLiteral("pomyłka"),
                                   QStringLiteral("usunięcie"), z.sql, z.args});
    EXPECT_EQ(text(QStringLiteral("SELECT count(*) FROM tslDuplikaty")), QStringLiteral("0"));
    EXPECT_EQ(text(QStringLiteral("SELECT Przyczyna FROM toolTraceChanges")), QStringLiteral("pomyłka"));

    QString addresseeName;
    auto writer = of(1, 1);
    auto addressee = of(1, 2, &addresseeName);
    const auto note = [&](const QString& title) {
        return writer
            ->scalar(QStringLiteral("INSERT INTO toolNotes (Priorytet, Poufnosc, Tytul, PokazDla) VALUES (1, "
                                    "'PRYWATNA', ?, ?) RETURNING ID"),
                     {title, addresseeName})
            .toInt();
    };
    const int first = note(QStringLiteral("Pierwsza"));
    const int second = note(QStringLiteral("Druga"));
    const QString msg =
        refused([&] { addressee->exec(QStringLiteral("UPDATE toolNotes SET Tytul = 'Inna' WHERE ID = ?"), {first}); },
                QStringLiteral("42501"));
    EXPECT_TRUE(msg.contains(QStringLiteral("oznaczyć jako przeczytaną albo usunąć"))) << msg.toStdString();
    EXPECT_EQ(addressee->execAffected(QStringLiteral("UPDATE toolNotes SET Przeczytane = 1 WHERE ID = ?"), {first}), 1);
    EXPECT_EQ(addressee->execAffected(QStringLiteral("DELETE FROM toolNotes WHERE ID = ?"), {second}), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT string_agg(Tytul || ':' || Przeczytane, ',') FROM toolNotes")),
              QStringLiteral("Pierwsza:1"));
}
