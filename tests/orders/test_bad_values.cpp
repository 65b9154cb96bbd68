// One table of bad values (NaN, infinity, numbers past any column, quantities of nothing, negative prices, dates the
// program cannot hold, lists that are no lists, texts that are no numbers) against every routine that writes and
// every table a login writes, both found in the catalogue: each is refused in the program's own words and nothing of
// it is stored.
#include "OrdersFixture.h"
#include "U_DataSet.h"
#include "U_SysExceptions.h"

#include <QRegularExpression>
#include <limits>

using namespace kalvero;
using kalvero::test::OrdersTest;

namespace {

// Calls every writing routine a login may run once for each bad value of each numeric, date and JSON argument, the
// other arguments taken from the fixture by their names. A call may fail only with a refusal raised by a routine in
// the program's words (not a server error passed on), and one that goes through must have written nothing.
const char* const kPrzegladRutyn = R"SQL(
DO $przeglad$
DECLARE
    r record;
    a integer;
    i integer;
    v text;
    wartosci text[];
    args text[];
    sql text;
    st text;
    msg text;
    ctx text;
    przed bigint;
    nazwa text;
    wiersz constant text := '{"WK": 1, "Indeks": "A", "UID": "{ZAM-1-A}", "IDDostawcy": 1, "n": 1, "kod": "A", '
                            '"Nazwa": "x", "NrZlecenia": "", ';
BEGIN
    FOR r IN
        SELECT p.oid::regproc::text AS nazwa, p.prokind, p.pronargs,
               ARRAY(SELECT unnest(p.proargtypes::oid[])) AS typy, p.proargnames AS nazwy
          FROM pg_proc p
         WHERE p.pronamespace = 'public'::regnamespace AND p.prokind IN ('f', 'p')
           AND p.prorettype <> 'trigger'::regtype AND p.provolatile = 'v'
           AND (p.prosrc ~* '\m(insert|update|delete|merge)\M' OR p.prokind = 'p')
           AND has_function_privilege('kalvero_uzytkownicy', p.oid, 'EXECUTE')
           AND p.proargtypes::oid[] && ARRAY['numeric'::regtype, 'date'::regtype, 'timestamp'::regtype,
                                             'jsonb'::regtype]::oid[]
         ORDER BY 1
    LOOP
        INSERT INTO tmpPrzejrzane VALUES (r.nazwa);
        FOR a IN 1..r.pronargs LOOP
            wartosci := CASE
                WHEN r.typy[a] = 'numeric'::regtype THEN ARRAY['NaN', 'Infinity', '-Infinity', '1e20']
                WHEN r.typy[a] IN ('date'::regtype, 'timestamp'::regtype)
                    THEN ARRAY['infinity', '-infinity', '1899-12-31', '10000-01-01']
                WHEN r.typy[a] = 'jsonb'::regtype THEN ARRAY['{}', '"abc"', '5', '[1]',
                    '[' || wiersz || '"Ilosc": "abc", "ilosc": "abc", "Cena": "1", "Koszt": "abc"}]',
                    '[' || wiersz || '"Ilosc": "NaN", "ilosc": "NaN", "Cena": "NaN", "cena": "NaN", "Koszt": "NaN"}]',
                    '[' || wiersz || '"Ilosc": 1e20, "ilosc": 1e20, "Cena": 1e20, "cena": 1e20, "Koszt": 1e20}]',
                    '[' || wiersz || '"Ilosc": "0.0001", "ilosc": "1", "Cena": "1"}]',
                    '[' || wiersz || '"Ilosc": "-2", "ilosc": "-2", "Cena": "-2", "cena": "-2"}]',
                    '[' || wiersz || '"Ilosc": "", "ilosc": "1", "Cena": ""}]']
                END;
            CONTINUE WHEN wartosci IS NULL;
            FOREACH v IN ARRAY wartosci LOOP
                args := ARRAY[]::text[];
                FOR i IN 1..r.pronargs LOOP
                    nazwa := lower(coalesce(r.nazwy[i], ''));
                    args := args || CASE
                        WHEN i = a THEN format('%L::%s', v, r.typy[i]::regtype)
                        ELSE format('%s::%s', CASE
                            WHEN nazwa IN ('p_dokuid', 'p_uid') THEN quote_literal('{WZ-D}')
                            WHEN nazwa IN ('p_zamuid', 'p_mainuid') THEN quote_literal('{ZAM-1}')
                            WHEN nazwa IN ('p_nrmag', 'p_wk', 'p_iddostawcy') THEN '1'
                            WHEN nazwa = 'p_idodbiorcy' THEN '5'
                            WHEN nazwa = 'p_indeks' THEN quote_literal('A')
                            WHEN nazwa = 'p_koddok' THEN '201'
                            WHEN r.typy[i] IN ('numeric'::regtype, 'integer'::regtype, 'smallint'::regtype) THEN '1'
                            WHEN r.typy[i] IN ('date'::regtype, 'timestamp'::regtype) THEN quote_literal(current_date)
                            ELSE 'NULL' END, r.typy[i]::regtype) END;
                END LOOP;
                sql := format(CASE r.prokind WHEN 'p' THEN 'CALL %s(%s)' ELSE 'SELECT %s(%s)' END, r.nazwa,
                              array_to_string(args, ', '));
                BEGIN
                    SELECT coalesce(sum(n_tup_ins + n_tup_upd + n_tup_del), 0) INTO przed
                      FROM pg_stat_xact_user_tables WHERE schemaname = 'public';
                    EXECUTE sql;
                    -- Whatever went through is rolled back here; what it wrote is counted first.
                    SELECT (coalesce(sum(n_tup_ins + n_tup_upd + n_tup_del), 0) - przed)::text INTO msg
                      FROM pg_stat_xact_user_tables WHERE schemaname = 'public';
                    RAISE EXCEPTION USING ERRCODE = 'KVZZZ', MESSAGE = msg;
                EXCEPTION WHEN OTHERS THEN
                    GET STACKED DIAGNOSTICS st = RETURNED_SQLSTATE, msg = MESSAGE_TEXT, ctx = PG_EXCEPTION_CONTEXT;
                END;
                IF st = 'KVZZZ' THEN
                    IF msg <> '0' THEN
                        INSERT INTO tmpZleWartosci VALUES (sql, 'zapisano wierszy: ' || msg);
                    END IF;
                ELSIF NOT (split_part(ctx, E'\n', 1) LIKE '% at RAISE'
                           AND msg !~* '(invalid|out of range|overflow|violates|cannot|null value|syntax|'
                                       'does not exist|malformed|must be|too long|division by zero|expected)') THEN
                    INSERT INTO tmpZleWartosci VALUES (sql, st || ' ' || msg);
                END IF;
            END LOOP;
        END LOOP;
    END LOOP;
END;
$przeglad$)SQL";

// Writes each bad date (and each bad rate into a rate column) into every table a login writes, one column at a time:
// the guard must name the column before any other rule of the table reads the row.
const char* const kPrzegladTabel = R"SQL(
DO $tabele$
DECLARE
    r record;
    v text;
    st text;
    msg text;
BEGIN
    FOR r IN
        SELECT c.oid::regclass AS tabela, a.attname AS kolumna, a.atttypid::regtype AS typ,
               CASE WHEN a.atttypid = 'numeric'::regtype THEN ARRAY['-1', '1000000', '999999999999999']
                    ELSE ARRAY['infinity', '-infinity', '1752-12-31', '10000-01-01'] END AS wartosci
          FROM pg_class c
          JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
         WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p') AND NOT c.relispartition
           AND (has_table_privilege(Fn_RolaZapisu(), c.oid, 'INSERT')
                OR has_table_privilege(Fn_RolaZapisu(), c.oid, 'UPDATE'))
           AND (a.atttypid IN ('date'::regtype, 'timestamp'::regtype, 'timestamptz'::regtype)
                OR a.atttypid = 'numeric'::regtype AND a.attname = 'kurs')
         ORDER BY 1, 2
    LOOP
        INSERT INTO tmpPrzejrzane VALUES (r.tabela || '.' || r.kolumna);
        FOREACH v IN ARRAY r.wartosci LOOP
            BEGIN
                EXECUTE format('INSERT INTO %s (%I) VALUES (%L::%s)', r.tabela, r.kolumna, v, r.typ);
                st := 'zapisano';
                msg := '';
            EXCEPTION WHEN OTHERS THEN
                GET STACKED DIAGNOSTICS st = RETURNED_SQLSTATE, msg = MESSAGE_TEXT;
            END;
            -- A rate too large for its column is refused by the column itself, in the words of the error table.
            IF NOT (st IN ('22007', 'KV054') AND msg LIKE r.tabela::text || '.' || r.kolumna || ': %'
                    OR st = '22003' AND v = '999999999999999') THEN
                INSERT INTO tmpZleWartosci VALUES (format('%s.%s = %s', r.tabela, r.kolumna, v), st || ' ' || msg);
            END IF;
        END LOOP;
    END LOOP;
END;
$tabele$)SQL";

// Writes NaN into every number column of every table a login writes, and -1 into every column the guard keeps at
// least 0 or above 0 (its 'L:' and 'P:' columns, read from the guard's own arguments), one column at a time: each is
// refused naming the column (or the order line) in the program's words, not by the column's own check in the server's
// words.
const char* const kPrzegladLiczb = R"SQL(
DO $liczby$
DECLARE
    r record;
    st text;
    msg text;
BEGIN
    FOR r IN
        SELECT c.oid::regclass AS tabela, a.attname AS kolumna, a.atttypid::regtype AS typ, 'NaN' AS v
          FROM pg_class c
          JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped AND a.attgenerated = ''
         WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p') AND NOT c.relispartition
           AND (has_table_privilege(Fn_RolaZapisu(), c.oid, 'INSERT')
                OR has_table_privilege(Fn_RolaZapisu(), c.oid, 'UPDATE'))
           AND a.atttypid = 'numeric'::regtype
        UNION ALL
        SELECT t.tgrelid::regclass, substr(g.arg, 3)::name, a.atttypid::regtype, '-1'
          FROM pg_trigger t
         CROSS JOIN LATERAL unnest(string_to_array(rtrim(encode(t.tgargs, 'escape'), '\000'), '\000')) g(arg)
          JOIN pg_attribute a ON a.attrelid = t.tgrelid AND a.attname = substr(g.arg, 3)
         WHERE t.tgname = '_sprawdzwartosci' AND (g.arg LIKE 'L:%' OR g.arg LIKE 'P:%')
         ORDER BY 1, 2, 4
    LOOP
        INSERT INTO tmpPrzejrzane VALUES (r.tabela || '.' || r.kolumna || ' = ' || r.v);
        BEGIN
            EXECUTE format('INSERT INTO %s (%I) VALUES (%L::%s)', r.tabela, r.kolumna, r.v, r.typ);
            st := 'zapisano';
            msg := '';
        EXCEPTION WHEN OTHERS THEN
            GET STACKED DIAGNOSTICS st = RETURNED_SQLSTATE, msg = MESSAGE_TEXT;
        END;
        IF NOT (st = 'KV054' AND (msg LIKE r.tabela::text || '.' || r.kolumna || ': %' OR msg LIKE 'Pozycja %')) THEN
            INSERT INTO tmpZleWartosci VALUES (format('%s.%s = %s', r.tabela, r.kolumna, r.v), st || ' ' || msg);
        END IF;
    END LOOP;
END;
$liczby$)SQL";

} // namespace

// Gives the sweeps and the cases rows to strike at: own order {ZW-1} with a line for 10 A,
// production order {ZL-1} numbered ZL/1, and issue {WZ-D}. It also makes two temporary tables,
// tmpPrzejrzane for what a sweep has looked at and tmpZleWartosci for what answered wrongly. The
// tests that run a sweep script take stan() first, run it, then check that przejrzane() is large
// enough, that zle() is empty and that stan() has not moved. Without the count, a catalogue query
// that matched nothing would pass with no failures to show.
class BadValues : public OrdersTest {
protected:
    void SetUp() override {
        OrdersTest::SetUp();
        // Several cases are plain updates of these tables. An update that matches no row has no
        // value to refuse and goes through, so the rows must exist for such a case to mean
        // anything. The temporary tables made at the end belong to the session of db() and cannot
        // be seen by a login that a test opens later.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tblZamowieniaWlasne (UID, Nr, IDDostawcy, NrMagDostawy, DataZam, SposobZaplaty,
                                             TerminZaplaty)
                VALUES ('{ZW-1}', 3, 1, 1, current_date, 'przelew', current_date);
            INSERT INTO tblZamowieniaWlasneSzcz (UID, UIDMain, WK, Indeks, IlZam, IlZreal, VAT, CenaReal) VALUES
                ('{ZW-1-A}', '{ZW-1}', 1, 'A', 10, 0, '23', 4.00);
            INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta)
                VALUES ('{ZL-1}', 1, 'ZL/1', 'Szafy', current_date, 5, 'ZŁ');
            INSERT INTO tslNryZlecenSzcz (UID_MainTab, WK, Indeks, Ilosc, Cena) VALUES ('{ZL-1}', 1, 'A', 5, 7.00);
            CREATE TEMP TABLE tmpZleWartosci (Co text, Odpowiedz text);
            CREATE TEMP TABLE tmpPrzejrzane (Co text);
        )"));
        const QString wz = doc(1, 201, QDate::currentDate().toString(Qt::ISODate));
        // The sweep script and the cases name this document by the fixed UID {WZ-D}, which the
        // script passes for arguments called p_dokuid or p_uid, so the UID that doc() returned is
        // replaced here. Code 201 is also what the script passes for p_koddok.
        db().exec(QStringLiteral("UPDATE tblDokTrans SET UID = '{WZ-D}' WHERE UID = ?"), {wz});
    }
    // Takes the connection as an argument because a temporary table is visible only in the session
    // that made it: the list has to be read over the connection that ran the sweep. An entry reads
    // as the attempted call or write, an arrow and the answer it got.
    QStringList zle(DbConnection& c) {
        QStringList out;
        for (const DbRow& r : c.exec(QStringLiteral("SELECT Co || ' -> ' || Odpowiedz AS z FROM tmpZleWartosci "
                                                    "ORDER BY 1")))
            out << r.str(QStringLiteral("z"));
        return out;
    }
    // Counts what the catalogue query found, not the attempts made: the scripts add their row
    // before trying the values. The routine sweep adds one row per routine and the date sweep one
    // per column. The number sweep adds one per column and value, so a column tried with both NaN
    // and -1 counts twice.
    int przejrzane(DbConnection& c) { return c.scalar(QStringLiteral("SELECT count(*) FROM tmpPrzejrzane")).toInt(); }
    // Counts of everything the cases below could store, to see that a refusal stored nothing.
    QString stan() {
        return db()
            .scalar(QStringLiteral(
                "SELECT (SELECT count(*) FROM tblDokTransSzcz) || '/' || (SELECT count(*) FROM tblZamowieniaSzcz) "
                "|| '/' || (SELECT count(*) FROM tblZamowieniaWlasne) || '/' || "
                "(SELECT count(*) FROM tblZamowieniaWlasneSzcz) || '/' || (SELECT count(*) FROM tslKursyWalut) || "
                "'/' || (SELECT count(*) FROM tblTransmisjaFK_Wyk) || '/' || "
                "(SELECT coalesce(sum(Kurs), 0) FROM tblDokTrans) || '/' || "
                "(SELECT sum(IloscZamawiana) FROM tblZamowieniaSzcz)"))
            .toString();
    }
};

// Every writing routine, as an ordinary login with every right, against the whole table of bad values.
TEST_F(BadValues, EveryWritingRoutineRefusesBadValuesInItsOwnWords) {
    // The calls are made over this login's connection, because the script picks its routines by
    // the right to execute held by kalvero_uzytkownicy, and a routine should answer as it does to
    // a user.
    auto l = login();
    // The script runs in this login's own session, where the temporary tables made by SetUp do not
    // exist, so the pair is made again.
    l->execScript(QStringLiteral("CREATE TEMP TABLE tmpZleWartosci (Co text, Odpowiedz text); "
                                 "CREATE TEMP TABLE tmpPrzejrzane (Co text);"));
    // Read over db(), a different connection from the one the calls use, so it shows what has been
    // committed.
    const QString przed = stan();
    // The script spoils one argument at a time and fills the others with good values: a numeric
    // argument gets four calls, with NaN, the two infinities and 1e20. A call ends either in its
    // own error or in the KVZZZ raised right after it, and both roll back the block around it, so
    // the next call meets the same data. The message of KVZZZ carries the number of rows the call
    // wrote, and a number other than 0 puts the call on the list.
    l->execScript(QString::fromUtf8(kPrzegladRutyn));
    // The bound is a floor and not an exact count, so adding a routine does not break the test,
    // while a filter in the catalogue query that stops matching does.
    EXPECT_GT(przejrzane(*l), 30) << "the catalogue lost the writing routines";
    // Besides calls that wrote something, the list holds refusals of the wrong kind. A refusal
    // passes when the first line of its error context ends in "at RAISE", which shows that
    // PL/pgSQL code raised it, and its message has none of the typical English server phrases such
    // as "violates" or "out of range".
    const QStringList z = zle(*l);
    EXPECT_TRUE(z.isEmpty()) << z.size() << " calls:\n" << z.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stan(), przed);
}

// A date a login hands to a routine travels as a date: no routine a login may call takes an argument named as a date
// (or as the bounds of a span) in text, which the server would read in its own format, not in the program's.
TEST_F(BadValues, NoRoutineALoginCallsTakesADateAsText) {
    // Types, names and modes of the arguments are parallel arrays in pg_proc. PostgreSQL leaves
    // proallargtypes and proargmodes null when a routine has input arguments only, so the query
    // falls back to proargtypes and to a list of 'i' of the same length. Keeping modes i and b
    // leaves out result columns. In the name pattern, od and do are closed with $, so p_do is
    // caught and p_dokuid is not, while data is left open and would also catch a name like
    // p_datadok.
    const DbRows tekstowe = db().exec(QStringLiteral(R"SQL(
        SELECT p.oid::regprocedure::text || ' ' || a.nazwa AS z
          FROM pg_proc p
         CROSS JOIN LATERAL unnest(coalesce(p.proallargtypes, p.proargtypes::oid[]), p.proargnames,
                                   coalesce(p.proargmodes, array_fill('i'::"char", ARRAY[p.pronargs])))
                   AS a(typ, nazwa, tryb)
         WHERE p.pronamespace = 'public'::regnamespace
           AND has_function_privilege('kalvero_uzytkownicy', p.oid, 'EXECUTE')
           AND a.tryb IN ('i', 'b')
           AND a.typ IN ('text'::regtype, 'varchar'::regtype, 'bpchar'::regtype, 'citext'::regtype)
           AND lower(a.nazwa) ~ '^p_(data|dzien|dnia|od$|do$)'
         ORDER BY 1)SQL"));
    // Gathers the routine's signature with the argument's name, which tells overloads of one
    // routine apart in the failure text.
    QStringList z;
    for (const DbRow& r : tekstowe)
        z << r.str(QStringLiteral("z"));
    EXPECT_TRUE(z.isEmpty()) << z.join(QLatin1Char('\n')).toStdString();
    // The sweep sees the routines that take their dates as dates.
    EXPECT_GT(db().scalar(QStringLiteral("SELECT count(*) FROM pg_proc p WHERE p.pronamespace = "
                                         "'public'::regnamespace AND 'date'::regtype = ANY (p.proargtypes::oid[]) "
                                         "AND has_function_privilege('kalvero_uzytkownicy', p.oid, 'EXECUTE')"))
                  .toInt(),
              20);
}

// Every date and rate column of every table a login writes, written directly.
TEST_F(BadValues, EveryDateAndRateColumnALoginWritesIsGuarded) {
    const QString przed = stan();
    // Run over db(), whose login is able to make superusers, so a missing table privilege cannot
    // be what refuses a write and the guard has to answer. An insert sets a single column and
    // leaves the rest to their defaults. The answer must therefore begin with that table and
    // column, or another rule of the table got to the row first.
    db().execScript(QString::fromUtf8(kPrzegladTabel));
    // One entry stands for one column of one table, however many values were tried on it: four for
    // a date, three for a rate.
    EXPECT_GT(przejrzane(db()), 150) << "the catalogue lost the tables' date columns";
    const QStringList z = zle(db());
    EXPECT_TRUE(z.isEmpty()) << z.size() << " writes:\n" << z.join(QLatin1Char('\n')).toStdString();
    // The routine sweep undoes a call that succeeds, but here an accepted insert stays in its
    // table. In the tables stan() reads, such a row would show up here as well as on the list.
    EXPECT_EQ(stan(), przed);
}

// Every number column of every table a login writes, written directly with NaN, and every amount that is never below
// zero written with -1.
TEST_F(BadValues, EveryNumberColumnALoginWritesIsGuarded) {
    const QString przed = stan();
    // The script joins two searches. NaN goes to the numeric columns of tables the writing role
    // may insert into or update, leaving out generated columns, which cannot be written. The value
    // -1 goes to the columns named in the arguments of the trigger _sprawdzwartosci: an argument
    // L:cena is read from its third character on, which gives cena. For both, the only accepted
    // code is KV054.
    db().execScript(QString::fromUtf8(kPrzegladLiczb));
    EXPECT_GT(przejrzane(db()), 150) << "the catalogue lost the tables' number columns";
    // The NaN entries alone could reach the total above, so the -1 entries are counted apart. If
    // the trigger got another name or its arguments another prefix, that half of the search would
    // find no columns and report no failures.
    EXPECT_GT(db().scalar(QStringLiteral("SELECT count(*) FROM tmpPrzejrzane WHERE Co LIKE '% = -1'")).toInt(), 15);
    const QStringList z = zle(db());
    EXPECT_TRUE(z.isEmpty()) << z.size() << " writes:\n" << z.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stan(), przed);
}

// The values each routine was seen to store, each refused with the program's message naming what is wrong.
TEST_F(BadValues, EachValueOnceStoredIsRefusedNamingIt) {
    // The placeholders are the date, the item, the quantity and the price. Quantity and price
    // travel as JSON texts, which lets "abc" and "NaN" reach the routine and be refused there,
    // instead of failing in a cast before the call. The casts to text are needed because
    // jsonb_build_object takes arguments of any type and could not work out the type of a bare
    // parameter.
    const QString zwz = QStringLiteral("SELECT sp_ZamowienieWlasneZPozycji(1, 7, ?::date, jsonb_build_array("
                                       "jsonb_build_object('WK', 1, 'Indeks', ?::text, 'Ilosc', ?::text, "
                                       "'Cena', ?::text, 'IDDostawcy', 1)))");
    // This form takes a list of items. The case "one material of 0.0001" calls the form of the
    // same name with separate arguments, so the two are covered independently.
    const QString towary = QStringLiteral("SELECT count(*) FROM sp_DodajTowaryZlecenia('{WZ-D}', ?::jsonb, 'ZL/1')");
    // The placeholders are the item, the quantity and the price. The numbers are cast before the
    // call, so NaN arrives as a numeric NaN and the expected words are "nieprawidłowa ilość NaN".
    // The own order gets NaN as text and answers that "NaN" is not a number.
    const QString towar = QStringLiteral("SELECT sp_DodajTowarZeZlecenia('{WZ-D}', 1, ?, ?::numeric, ?::numeric, "
                                         "'ZL/1', '', '')");
    // The list has to be valid JSON to get past the cast. The bare string "abc" in quotes is
    // valid, so it reaches the routine and is refused as no list, in the program's words and not
    // as a JSON syntax error of the server.
    const QString doDok = QStringLiteral("SELECT sp_PozycjeZleceniaDoDokumentu('{WZ-D}', ?::jsonb)");
    // The quantity is the last placeholder here, unlike in the query for a single order item,
    // where it comes before the price. The cases for imported lines therefore put 0.0001 and
    // Infinity in third place and a good 1 in second.
    const QString edi = QStringLiteral("SELECT sp_import_ZamDodajPozycje('{ZAM-1}', ?, '', ?::numeric, ?::numeric)");
    // A good date for the cases whose fault lies elsewhere, so that a refusal can be put down to
    // the one bad value. ISO form is what the casts to date in the queries read whatever the
    // server's date style.
    const QString dzis = QDate::currentDate().toString(Qt::ISODate);
    const QString prod = QStringLiteral("SELECT count(*) FROM sp_KalkC_prod(1, 'A', ?::date, NULL)");
    // The placeholder is the start of the span, while its end stays at current_date. The case
    // named "since infinity" binds -infinity, and the fragment it looks for, "infinity", is found
    // in the text of either sign.
    const QString surowce =
        QStringLiteral("SELECT count(*) FROM sp_ListaSurowcowDlaWyrobow(1, 101, ?::date, current_date)");
    // A line of a receipt ('{PZ-D}'), of an internal issue ('{RW-D}') or of the sale issue, priced as given.
    const QString linia = QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, "
                                         "CenaBrutto, CenaZakupu, VAT) VALUES (?, 1, 'A', 1, ?::numeric, ?::numeric, "
                                         "?::numeric, '23')");
    // One entry is one statement that must be refused. Take "own order line of half a piece": it
    // runs the own order query with today's date, item C, quantity 0.5 and price 1. It must fail
    // with KV054 and a message saying that the quantity is accurate to 1, since C is kept in whole
    // units. The entries after the routine calls repeat the same kinds of fault by plain INSERT,
    // UPDATE, ON CONFLICT and MERGE, which reach the tables without passing through a routine.
    const struct {
        // Printed with a failed check, so it has to tell its case from the others.
        const char* what;
        QString sql;
        // Bound in the order of the placeholders, and left empty where the bad value stands in the
        // statement itself. The values are texts that take their type from the casts in the SQL,
        // so 10000-01-01 and infinity get to the server without passing through a QDate.
        QVariantList args;
        // The expected SQLSTATE: 22007, the standard code for a bad date, for dates; KV054 for bad
        // numbers, units and lists; KV336 for a sale line with a selling price below zero. The
        // kind of document decides between the last two: a price of -2 gives KV336 on {WZ-D} and
        // KV054 on {PZ-D}.
        const char* state;
        // A part of the message, not the whole. A value written to a column has been brought to
        // the column's scale before a trigger sees it, so 0.4 is quoted as 0,400 and -1 in NaIlosc
        // as -1,000. A routine that checks its argument first quotes it unrounded, as with 0,0001.
        // Dates are quoted day first, so 1899-12-31 is looked for as 31-12-1899.
        const char* msg;
    } cases[] = {
        {"own order dated 1899", zwz, {"1899-12-31", "A", "1", "1"}, "22007", "od roku 1900"},
        {"own order dated 10000", zwz, {"10000-01-01", "A", "1", "1"}, "22007", "01-01-10000"},
        {"own order dated infinity", zwz, {"infinity", "A", "1", "1"}, "22007", "infinity"},
        {"own order line at -2", zwz, {dzis, "A", "1", "-2"}, "KV054", "Pozycja A: nieprawidłowa cena -2"},
        {"own order line of 0.0001", zwz, {dzis, "A", "0.0001", "1"}, "KV054", "Pozycja A: nieprawidłowa ilość"},
        {"own order line of NaN", zwz, {dzis, "A", "NaN", "1"}, "KV054", "\"NaN\" nie jest liczbą"},
        {"own order line of half a piece", zwz, {dzis, "C", "0.5", "1"}, "KV054", "z dokładnością do 1)"},
        {"own order line of abc", zwz, {dzis, "A", "abc", "1"}, "KV054", "Pozycja A: \"abc\" nie jest liczbą"},
        {"own order line of 1e20", zwz, {dzis, "A", "100000000000000000000", "1"}, "KV054", "nieprawidłowa ilość"},
        {"own order lines that are no list",
         QStringLiteral("SELECT sp_ZamowienieWlasneZPozycji(1, 7, current_date, '{\"Ilosc\": 1}')"),
         {},
         "KV054",
         "Nieprawidłowa lista pozycji"},
        {"transfer up to infinity",
         QStringLiteral("SELECT tr_TransmisjaFK('infinity', 1::smallint, '/tmp', '', '', '', '', 0)"),
         {},
         "22007",
         "infinity"},
        {"order line of -5 by a plain insert",
         QStringLiteral("INSERT INTO tblZamowieniaSzcz (MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana) "
                        "VALUES ('{ZAM-1}', '0003', 1, 1, 'A', -5)"),
         {},
         "KV054",
         "Pozycja A: nieprawidłowa ilość -5"},
        {"order line priced -2 by a plain update",
         QStringLiteral("UPDATE tblZamowieniaSzcz SET CenaZbytuNetto = -2 WHERE MainUID = '{ZAM-1}'"),
         {},
         "KV054",
         "nieprawidłowa cena -2"},
        {"own order line of 0.4 piece by a plain update",
         QStringLiteral("UPDATE tblZamowieniaWlasneSzcz SET IlZam = 0.4"),
         {},
         "KV054",
         "nieprawidłowa ilość 0,400 (liczba większa od zera, mniejsza od 1 000 000 000 000, z dokładnością do 1)"},
        {"materials of 0", towary, {"[{\"WK\": 1, \"Indeks\": \"A\", \"Ilosc\": 0}]"}, "KV054", "nieprawidłowa ilość"},
        {"materials without a quantity", towary, {"[{\"WK\": 1, \"Indeks\": \"A\"}]"}, "KV054", "ilość brak"},
        {"materials of 0.0001",
         towary,
         {"[{\"WK\": 1, \"Indeks\": \"A\", \"Ilosc\": \"0.0001\"}]"},
         "KV054",
         "nieprawidłowa ilość 0,0001"},
        {"materials that are no list", towary, {"{\"WK\": 1}"}, "KV054", "Nieprawidłowa lista pozycji"},
        {"one material of 0.0001",
         QStringLiteral("SELECT sp_DodajTowaryZlecenia('{WZ-D}', 1, 'A', 0.0001, 'ZL/1')"),
         {},
         "KV054",
         "nieprawidłowa ilość"},
        {"order item of 0.0001", towar, {"A", "0.0001", "1"}, "KV054", "Pozycja A: nieprawidłowa ilość 0,0001"},
        {"order item at -2", towar, {"A", "1", "-2"}, "KV054", "Pozycja A: nieprawidłowa cena -2"},
        {"order item of NaN", towar, {"A", "NaN", "1"}, "KV054", "nieprawidłowa ilość NaN"},
        {"picked item of 0.0001",
         doDok,
         {"[{\"WK\": 1, \"Indeks\": \"A\", \"Ilosc\": \"0.0001\", \"Cena\": \"1\"}]"},
         "KV054",
         "Pozycja A: nieprawidłowa ilość 0,0001"},
        {"picked item at -2",
         doDok,
         {"[{\"WK\": 1, \"Indeks\": \"A\", \"Ilosc\": \"1\", \"Cena\": \"-2\"}]"},
         "KV054",
         "Pozycja A: nieprawidłowa cena -2"},
        {"picked item of abc",
         doDok,
         {"[{\"WK\": 1, \"Indeks\": \"A\", \"Ilosc\": \"abc\", \"Cena\": \"1\"}]"},
         "KV054",
         "\"abc\" nie jest liczbą"},
        {"picked items that are no list", doDok, {"\"abc\""}, "KV054", "Nieprawidłowa lista pozycji"},
        {"imported line of 0.0001", edi, {"A", "1", "0.0001"}, "KV054", "Pozycja A: nieprawidłowa ilość 0,0001"},
        {"imported line of infinity", edi, {"A", "1", "Infinity"}, "KV054", "nieprawidłowa ilość Infinity"},
        {"rate of 999 999 999 999 999",
         QStringLiteral("SELECT sp_DodajKursWaluty('EUR', 'euro', '1/A/NBP/2026', current_date, 999999999999999, "
                        "'x')"),
         {},
         "KV054",
         "nieprawidłowy kurs waluty 999999999999999"},
        {"document rate of 999 999 999 999 999",
         QStringLiteral("UPDATE tblDokTrans SET Kurs = 999999999999999 WHERE UID = '{WZ-D}'"),
         {},
         "KV054",
         "nieprawidłowy kurs waluty"},
        {"overhead cost of 1e20",
         QStringLiteral("SELECT sp_KalkC_przFK(77, 0, 5, '[{\"Nazwa\": \"x\", \"Koszt\": 1e20}]')"),
         {},
         "KV054",
         "Koszt 1: nieprawidłowa liczba 100000000000000000000,0000"},
        {"production statistics of 1899", prod, {"1899-12-31"}, "22007", "31-12-1899"},
        {"production statistics of 10000", prod, {"10000-01-01"}, "22007", "01-01-10000"},
        {"production statistics of infinity", prod, {"infinity"}, "22007", "infinity"},
        {"raw materials since 1899", surowce, {"1899-12-31"}, "22007", "31-12-1899"},
        {"raw materials since 10000", surowce, {"10000-01-01"}, "22007", "01-01-10000"},
        {"raw materials since infinity", surowce, {"-infinity"}, "22007", "infinity"},
        {"realisation term of -5 days",
         QStringLiteral("UPDATE tblZamowienia SET TerminRealizacji = -5"),
         {},
         "KV054",
         "tblzamowienia.terminrealizacji: nieprawidłowa liczba -5"},
        {"recipe line yielding -50 %",
         QStringLiteral("INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc, Wydajnosc) "
                        "VALUES ('{REC}', 0, 1, 'A', 1, -50)"),
         {},
         "KV054",
         "tblrecepturyszcz.wydajnosc: nieprawidłowa liczba -50"},
        {"recipe line yielding 0 %",
         QStringLiteral("INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc, Wydajnosc) "
                        "VALUES ('{REC}', 0, 1, 'A', 1, 0)"),
         {},
         "KV054",
         "tblrecepturyszcz.wydajnosc: nieprawidłowa liczba 0 (liczba większa od zera)"},
        {"order dated 1899 by a plain update",
         QStringLiteral("UPDATE tblZamowienia SET Data = '1899-12-31'"),
         {},
         "22007",
         "tblzamowienia.data: \"31-12-1899\" nie jest poprawną datą (dd-mm-rrrr, od roku 1900)"},
        {"order line due in 1753 by a plain update",
         QStringLiteral("UPDATE tblZamowieniaSzcz SET DataReal = '1753-01-01'"),
         {},
         "22007",
         "tblzamowieniaszcz.datareal: \"01-01-1753\" nie jest poprawną datą (dd-mm-rrrr, od roku 1900)"},
        {"own order dated 1800 by a plain update",
         QStringLiteral("UPDATE tblZamowieniaWlasne SET DataZam = '1800-05-05'"),
         {},
         "22007",
         "tblzamowieniawlasne.datazam: "},
        {"production order started in 1899 by a plain update",
         QStringLiteral("UPDATE tslNryZlecen SET DataRozpoczecia = '1899-12-31'"),
         {},
         "22007",
         "tslnryzlecen.datarozpoczecia: \"31-12-1899\" nie jest poprawną datą (dd-mm-rrrr, od roku 1900)"},
        {"recipe for -1",
         QStringLiteral("UPDATE tblReceptury SET NaIlosc = -1"),
         {},
         "KV054",
         "tblreceptury.nailosc: nieprawidłowa liczba -1,000"},
        {"recipe for 0, which was read as for 1",
         QStringLiteral("UPDATE tblReceptury SET NaIlosc = 0"),
         {},
         "KV054",
         "tblreceptury.nailosc: nieprawidłowa liczba 0,000 (liczba większa od zera)"},
        {"recipe per unit type 2",
         QStringLiteral("UPDATE tblReceptury SET TypJM = 2"),
         {},
         "KV054",
         "Receptura wyrobu A: nieprawidłowy rodzaj jednostki 2 (0 - JM wyrobu, 1 - kg wyrobu)"},
        {"recipe per unit type -1",
         QStringLiteral("INSERT INTO tblReceptury (UID, WK, Indeks, Nr, Nazwa, NaIlosc, TypJM) "
                        "VALUES ('{REC-2}', 1, 'A', 2, 'Chleb', 1, -1)"),
         {},
         "KV054",
         "nieprawidłowy rodzaj jednostki -1"},
        {"recipe tree for NaN",
         QStringLiteral("SELECT count(*) FROM sp_ListaPozDlaRecTree(1, 'A', 'NaN', 1, '{REC}')"),
         {},
         "KV054",
         "Ilość: nieprawidłowa liczba NaN"},
        {"recipe tree for -5, which would need less than nothing",
         QStringLiteral("SELECT count(*) FROM sp_ListaPozDlaRecTree(1, 'A', -5, 1, '{REC}')"),
         {},
         "KV054",
         "Ilość: nieprawidłowa liczba -5 (liczba nie mniejsza od zera"},
        {"unit quantity of NaN",
         QStringLiteral("SELECT Fn_IndeksNaWymiar(1, 'A', 'NaN')"),
         {},
         "KV054",
         "Ilość: nieprawidłowa liczba NaN"},
        {"raw material of a calculation priced -2",
         QStringLiteral("INSERT INTO tblKalkCszcz (Nr, Typ, Lp, WK, Indeks, Ilosc, Cena, Koszt) "
                        "VALUES (77, 1, 1, 1, 'A', 1, -2, -2)"),
         {},
         "KV054",
         "Pozycja A: nieprawidłowa cena -2"},
        {"client code of -4 ours",
         QStringLiteral(
             "INSERT INTO tslObceIndeksy (IDOdbiorcy, WK, NaszIndeks, ObcyIndeks, ObcyIndeksNazwa, "
             "ObcyIndeksJM, ObcyPrzelicznikJM, ObcyMianownikJM) VALUES (5, 1, 'A', 'K-A', 'x', 'szt', -4, 1)"),
         {},
         "KV054",
         "tslobceindeksy.obcyprzelicznikjm: nieprawidłowa liczba -4"},
        {"client code of -1 theirs",
         QStringLiteral(
             "INSERT INTO tslObceIndeksy (IDOdbiorcy, WK, NaszIndeks, ObcyIndeks, ObcyIndeksNazwa, "
             "ObcyIndeksJM, ObcyPrzelicznikJM, ObcyMianownikJM) VALUES (5, 1, 'A', 'K-A', 'x', 'szt', 3, -1)"),
         {},
         "KV054",
         "tslobceindeksy.obcymianownikjm: nieprawidłowa liczba -1"},
        {"client code of 0 theirs, which would divide by nought",
         QStringLiteral(
             "INSERT INTO tslObceIndeksy (IDOdbiorcy, WK, NaszIndeks, ObcyIndeks, ObcyIndeksNazwa, "
             "ObcyIndeksJM, ObcyPrzelicznikJM, ObcyMianownikJM) VALUES (5, 1, 'A', 'K-A', 'x', 'szt', 3, 0)"),
         {},
         "KV054",
         "tslobceindeksy.obcymianownikjm: nieprawidłowa liczba 0,000 (liczba większa od zera)"},
        {"weight of -0,5 kg",
         QStringLiteral("UPDATE tblKalkC SET Gramatura = -0.5"),
         {},
         "KV054",
         "tblkalkc.gramatura: nieprawidłowa liczba -0,5000"},
        {"count sheet priced -1",
         QStringLiteral("INSERT INTO tblInwSpis (ID, NrArkusza, Lp, WK, Indeks, Ilosc_fakt, Cena) "
                        "VALUES (77, '1', 1, 1, 'A', 1, -1)"),
         {},
         "KV054",
         "tblinwspis.cena: nieprawidłowa liczba -1,0000"},
        {"stock line priced -2 by a plain insert",
         QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, "
                        "WskaznikZmiany) VALUES ('{WZ-D}', 1, 'A', 1, -2, -2.46, '23', 1)"),
         {},
         "KV336",
         "Cena sprzedaży nie może być ujemna."},
        {"sale line priced and bought below zero", linia, {"{WZ-D}", "-2", "-2.46", "-1"}, "KV336", "ujemna"},
        {"sale line repriced -2 by a plain update",
         QStringLiteral("UPDATE tblDokTransSzcz SET Cena = -2 WHERE UID_MainTab = '{WZ-D}'"),
         {},
         "KV336",
         "Cena sprzedaży nie może być ujemna."},
        {"sale line bought at -1", linia, {"{WZ-D}", "2", "2.46", "-1"}, "KV054", "Pozycja A, cena zakupu: "},
        {"receipt line priced -2",
         linia,
         {"{PZ-D}", "-2", "2.46", "1"},
         "KV054",
         "Pozycja A: nieprawidłowa cena -2,0000 (kwota nie mniejsza od zera"},
        {"receipt line of gross price -2,46",
         linia,
         {"{PZ-D}", "2", "-2.46", "1"},
         "KV054",
         "Pozycja A, cena brutto: nieprawidłowa cena -2,4600"},
        {"receipt line bought at -1", linia, {"{PZ-D}", "2", "2.46", "-1"}, "KV054", "Pozycja A, cena zakupu: "},
        {"internal issue line priced -1", linia, {"{RW-D}", "-1", "0", "0"}, "KV054", "Pozycja A: nieprawidłowa cena"},
        {"receipt line repriced -1 by a plain update",
         QStringLiteral("UPDATE tblDokTransSzcz SET Cena = -1 WHERE UID_MainTab = '{PZ-D}'"),
         {},
         "KV054",
         "Pozycja A: nieprawidłowa cena -1,0000"},
        {"receipt line repriced -1 on conflict",
         QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, "
                        "VAT) SELECT UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT "
                        "FROM tblDokTransSzcz WHERE UID_MainTab = '{PZ-D}' "
                        "ON CONFLICT (UID) DO UPDATE SET CenaBrutto = -1"),
         {},
         "KV054",
         "Pozycja A, cena brutto: nieprawidłowa cena -1,0000"},
        {"receipt line repriced -1 by a merge",
         QStringLiteral("MERGE INTO tblDokTransSzcz t USING (SELECT '{PZ-D}'::citext AS d) s ON t.UID_MainTab = s.d "
                        "WHEN MATCHED THEN UPDATE SET CenaZakupu = -1"),
         {},
         "KV054",
         "Pozycja A, cena zakupu: nieprawidłowa cena -1,0000"},
        {"unit factor of -1",
         QStringLiteral("UPDATE tblKartOp SET JM_sp_przelicznik = -1"),
         {},
         "KV054",
         "tblkartop.jm_sp_przelicznik: nieprawidłowa liczba -1,000"},
        {"item length of NaN",
         QStringLiteral("UPDATE tblKartOp SET Dlugosc = 'NaN'"),
         {},
         "KV054",
         "tblkartop.dlugosc: \"NaN\" nie jest liczbą"},
        {"document rate of -4",
         QStringLiteral("UPDATE tblDokTrans SET Kurs = -4 WHERE UID = '{WZ-D}'"),
         {},
         "KV054",
         "nieprawidłowy kurs waluty -4"},
    };
    // Rows for the cases on calculations, recipes and count sheets, which refer to them as 77 and
    // {REC}. The updates of tblKalkC and tblReceptury have no WHERE and need a row to hit, or they
    // would succeed without touching anything.
    db().execScript(QStringLiteral(
        "INSERT INTO tblKalkC (Nr) VALUES (77); "
        "INSERT INTO tblReceptury (UID, WK, Indeks, Nr, Nazwa, NaIlosc) VALUES ('{REC}', 1, 'A', 1, 'Chleb', 1); "
        "INSERT INTO tblInwWykaz (ID, NrInw, NrMag, DataInw) VALUES (77, 1, 1, current_date)"));
    // Makes a document of code 101 and one of code 213 and gives them the fixed UIDs that the
    // cases use. doc() runs while the argument list is built, so the document exists before the
    // update looks for the UID it returned.
    for (const auto& [kod, uid] : {std::pair{101, "{PZ-D}"}, std::pair{213, "{RW-D}"}})
        db().exec(QStringLiteral("UPDATE tblDokTrans SET UID = ? WHERE UID = ?"),
                  {QString::fromLatin1(uid), doc(1, kod, dzis)});
    // The repricing cases on {PZ-D} and {WZ-D} work on these lines: the updates, the ON CONFLICT
    // clause that selects the line to collide with itself, and the MERGE that matches by document.
    // Without a line none of them would have anything to refuse.
    line(QStringLiteral("{PZ-D}"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("5"));
    line(QStringLiteral("{WZ-D}"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("5"));
    // Taken after the last preparation, so that one baseline serves all the cases. A refused
    // statement changes nothing, which also makes the cases independent of their order.
    const QString przed = stan();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The statement runs inside the function handed to refused(), together with the code it
        // should fail with. The message that comes back is compared in the next check, so a right
        // code with the wrong wording still fails.
        const QString m = refused([&] { db().exec(c.sql, c.args); }, QString::fromLatin1(c.state));
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.msg))) << m.toStdString();
        // Checked inside the loop so that a stored value is reported under the case that stored
        // it. Checked once at the end, it could not say which one it was.
        EXPECT_EQ(stan(), przed);
    }
    // The same values that are good go through.
    db().exec(zwz, {dzis, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("0")});
    // Zero is the lowest price allowed, and here the price, the gross price and the purchase price
    // of a receipt line are all 0. A guard tightened from "not below zero" to "above zero" would
    // fail on this line and on the two calls with a price of 0 around it.
    db().exec(linia, {QStringLiteral("{PZ-D}"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
    db().exec(towar, {QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("0")});
    // A calculation line of type 5 with a name and no item may carry a price of -2 and a cost of
    // -0.01. The refused case had type 1 and item A, so the rule on negative prices must not be
    // spread over the whole table.
    db().exec(QStringLiteral("INSERT INTO tblKalkCszcz (Nr, Typ, Lp, Nazwa, Ilosc, Cena, Koszt) "
                             "VALUES (77, 5, 1, 'Zwrot kosztów', 1, -2, -0.01)"));
    // Unit type 1 is the upper of the two that the message lists, next to the refused 2.
    db().exec(QStringLiteral("UPDATE tblReceptury SET TypJM = 1"));
    // The good writes must show in stan(), for the new receipt line alone raises the count of
    // document lines by one. That proves the comparisons in the loop were able to notice a stored
    // row.
    EXPECT_NE(stan(), przed);
}

// Every column of every table a login writes, saved as a window saves it (a dataset on the table, the value typed into
// its field, the batch written): a text one character past the column, a number one digit past it, an integer past
// its type, a number the column's scale would store as 0, and infinity are each refused in the program's words naming
// the field, and nothing is stored. The catalogue gives the columns, so a table or column added later is swept too.
TEST_F(BadValues, EveryColumnALoginWritesRefusesWhatItCannotHoldWhenAWindowSavesIt) {
    // Length, precision and scale are decoded from the type modifier and are null for a column
    // declared without them. Generated columns and identities of the kind "always" are left out,
    // since a value cannot be written to them in the ordinary way. The order by table lets the
    // loop below open one dataset per table and not one per column.
    const DbRows kolumny = db().exec(QStringLiteral(R"SQL(
        SELECT c.oid::regclass::text AS tabela, a.attname::text AS kolumna, a.atttypid::regtype::text AS typ,
               information_schema._pg_char_max_length(a.atttypid, a.atttypmod) AS dlugosc,
               information_schema._pg_numeric_precision(a.atttypid, a.atttypmod) AS cyfry,
               information_schema._pg_numeric_scale(a.atttypid, a.atttypmod) AS skala
          FROM pg_class c
          JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped AND a.attgenerated = ''
                             AND a.attidentity <> 'a'
         WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p') AND NOT c.relispartition
           AND has_table_privilege(Fn_RolaZapisu(), c.oid, 'INSERT')
           AND a.atttypid IN ('varchar'::regtype, 'bpchar'::regtype, 'numeric'::regtype, 'smallint'::regtype,
                              'integer'::regtype, 'real'::regtype, 'double precision'::regtype)
         ORDER BY 1, 2)SQL"));
    // Each kind of value past its column, with the words the user is told.
    struct Proba {
        // A QVariant because most probes are texts, as if typed by the user, while the one for
        // floating point columns is a double.
        QVariant wpisana;
        const char* odpowiedz;
    };
    // Derives the probes from the type and size of a column, each probe just past what the column
    // can hold. A varchar without a declared length yields no probe, as it has no limit to pass.
    const auto proby = [](const DbRow& k) {
        const QString typ = k.str(QStringLiteral("typ"));
        const int cyfry = k.value(QStringLiteral("cyfry")).toInt();
        const int skala = k.value(QStringLiteral("skala")).toInt();
        std::vector<Proba> out;
        // Matches both "character varying" and "character", the names PostgreSQL prints for
        // varchar and bpchar. For a length of 20 the probe is a text of 21 letters.
        if (typ.startsWith(QLatin1String("character"))) {
            if (!k.isNull(QStringLiteral("dlugosc")))
                out.push_back({QString(k.value(QStringLiteral("dlugosc")).toInt() + 1, QLatin1Char('x')),
                               "Tekst jest dłuższy, niż pozwala pole"});
        } else if (typ == QLatin1String("smallint")) {
            // The largest smallint is 32767.
            out.push_back({QStringLiteral("32768"), "nie mieści się w polu"});
        } else if (typ == QLatin1String("integer")) {
            // The smallest integer is -2147483648, so this probe tests the lower end, while the
            // one for smallint tests the upper.
            out.push_back({QStringLiteral("-2147483649"), "nie mieści się w polu"});
        } else if (typ == QLatin1String("numeric")) {
            out.push_back({QStringLiteral("Infinity"), "\"Infinity\" nie jest liczbą"});
            if (!k.isNull(QStringLiteral("cyfry"))) {
                // Precision less scale is the number of digits before the decimal point. For
                // numeric(10,2) that is 8, and the probe is 1 followed by 8 zeros, 100000000,
                // which has 9.
                out.push_back({QLatin1Char('1') + QString(cyfry - skala, QLatin1Char('0')), "nie mieści się w polu"});
                // The opposite end, written with a decimal comma as a user types it. For a scale
                // of 2 the probe is 0,001, which rounding to the column would turn into 0.00
                // without an error, so the user would lose the value unawares.
                out.push_back({QStringLiteral("0,") + QString(skala, QLatin1Char('0')) + QLatin1Char('1'),
                               "jest za mała dla pola"});
            }
        } else {
            // Reached for real and double precision, the types left over from the catalogue query.
            // Both can store infinity, so the refusal cannot come from the range of the type.
            out.push_back({-std::numeric_limits<double>::infinity(), "\"-Infinity\" nie jest liczbą"});
        }
        return out;
    };
    auto l = login();
    const QString przed = stan();
    // English words typical of messages from the server or the database layer. One of them in an
    // answer means that a raw error got through to the user, even if the expected Polish words
    // stand beside it.
    static const QRegularExpression slowaSerwera(
        QStringLiteral("value|field|range|overflow|violates|invalid|constraint|relation|column"));
    // This test counts and collects in C++, and these locals hide the fixture's methods of the
    // same names, which read the temporary tables of the SQL sweeps.
    QStringList zle;
    QSet<QString> tabele;
    int przejrzane = 0;
    // Declared after the login, so it is destroyed before the connection it works on.
    std::unique_ptr<TDataSet> ds;
    for (const DbRow& k : kolumny) {
        const QString tabela = k.str(QStringLiteral("tabela"));
        const QString kolumna = k.str(QStringLiteral("kolumna"));
        // The first column of a new table replaces the dataset, and the columns that follow reuse
        // it. This relies on the rows coming sorted by table.
        if (!ds || ds->tableName() != tabela) {
            ds = std::make_unique<TDataSet>(l.get());
            ds->setTableName(tabela);
            ds->open();
            tabele << tabela;
        }
        for (const Proba& p : proby(k)) {
            ++przejrzane;
            const QString co = tabela + u'.' + kolumna + QStringLiteral(" = ") + p.wpisana.toString();
            QString odpowiedz;
            // The refusal may come when the value is set, when the row is posted or when the batch
            // is written, and the test accepts any of these. The text "zapisano" is reached only
            // if all of them let the value through, and as it holds none of the expected words, it
            // lands on the list.
            try {
                ds->append();
                ds->fieldByName(kolumna).setValue(p.wpisana);
                ds->post();
                ds->updateBatch();
                odpowiedz = QStringLiteral("zapisano");
            } catch (const EDatabaseError& e) {
                odpowiedz = SysExceptions().CollectADOErrors(e.errors());
            } catch (const std::exception& e) {
                odpowiedz = QString::fromUtf8(e.what());
            }
            // After a refusal in setValue or post the row may still be open for editing, and after
            // one in updateBatch it is still waiting in the batch. Both are dropped, or the next
            // probe on the same dataset would send this row again and report its error as its own.
            if (ds->isEditing())
                ds->cancel();
            ds->cancelBatch();
            // The field may be named in either of two forms, after "Pole: " or in quotes after
            // "Pole".
            const bool nazwane = odpowiedz.contains(QStringLiteral("Pole: ") + kolumna) ||
                                 odpowiedz.contains(QStringLiteral("Pole \"%1\"").arg(kolumna));
            // An answer fails if it lacks the expected words, does not name the field, or holds a
            // word of the server's. The column's name is cut out before the last check, so that a
            // name containing one of those words is not taken for a server message. remove()
            // changes the string it is called on, hence the copy, which leaves the answer whole
            // for the report.
            if (!odpowiedz.contains(QString::fromUtf8(p.odpowiedz)) || !nazwane ||
                QString(odpowiedz).remove(kolumna).contains(slowaSerwera))
                zle << co + QStringLiteral(" -> ") + odpowiedz;
        }
    }
    // A set holds each table once, so this counts tables, and the next check counts the probes
    // made on their columns.
    EXPECT_GT(tabele.size(), 100) << "the catalogue lost the tables a login writes";
    EXPECT_GT(przejrzane, 1000) << "the catalogue lost the tables' columns";
    EXPECT_TRUE(zle.isEmpty()) << zle.size() << " saves:\n" << zle.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stan(), przed);
}

// A value a rule of its column refuses, saved as a window saves it (the house edit's check passed by, as a value set
// by the window's own code is): the user reads the field's caption where a statement at SQL reads the column's table
// and name, and the refusal's detail, which names rows by their keys, only in the log.
TEST_F(BadValues, AColumnsRuleRefusingAWindowsRowNamesTheFieldByItsCaption) {
    // Written over db() and read by the login's dataset below, so the row must be stored before
    // the dataset is opened.
    db().exec(QStringLiteral("INSERT INTO tblReceptury (UID, WK, Indeks, Nr, Nazwa, NaIlosc) "
                             "VALUES ('{REC}', 1, 'A', 1, 'Chleb', 1)"));
    auto l = login();
    TDataSet ds(l.get());
    ds.setTableName(QStringLiteral("tblReceptury"));
    ds.open();
    // Stands in for the caption a window gives its field. It differs from the column's name, so
    // the message shows which of the two it was built from.
    ds.fieldByName(QStringLiteral("NaIlosc")).DisplayLabel = QStringLiteral("Na ilość");
    ds.edit();
    // Zero fits the type and scale of the column, so neither setting nor posting it should fail.
    // Both stand outside the try, and the refusal is expected from the column's rule when the
    // batch is written.
    ds.fieldByName(QStringLiteral("NaIlosc")).setValue(QStringLiteral("0"));
    ds.post();
    QString shown;
    try {
        ds.updateBatch();
        // Records the failure without leaving the test. The text shown then stays empty, so the
        // comparison below fails too.
        ADD_FAILURE() << "the recipe for 0 was saved";
    } catch (const EDatabaseError& e) {
        shown = SysExceptions().CollectADOErrors(e.errors());
        // The two ways of turning the error into text must agree, so a window may use either one.
        EXPECT_EQ(DbErrorText(e), shown);
    }
    // Compared whole and not by fragment, so row keys or the column's own name added to the text
    // would fail the test. A plain update at SQL gets the same refusal beginning with
    // tblreceptury.nailosc.
    EXPECT_EQ(shown, QStringLiteral("Na ilość: nieprawidłowa liczba 0,000 (liczba większa od zera)."));
    // Drops the refused row, which is still pending in the dataset.
    ds.cancelBatch();
    // Read over the other connection, which sees the stored value and not the dataset's copy.
    // trim_scale turns a value such as 1.000 into 1, so the comparison does not depend on the
    // column's scale.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT trim_scale(NaIlosc)::text FROM tblReceptury")).toString(),
              QStringLiteral("1"));
}
