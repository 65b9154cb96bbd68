// Every row that belongs to a warehouse, however deep below its header, is written only by logins of that warehouse,
// and every statement answers a login for its own warehouses only, whatever warehouse it is asked for. Both are
// swept from the catalogue, so a table or statement added later is tried without a change here.
#include "SalesFixture.h"

using namespace kalvero;
using kalvero::test::SalesTest;

namespace {

// Warehouse 2's documents and everything below them, one row in each table that hangs under a warehouse: a receipt,
// an issue bound to an invoice, a second issue still free, a payment of the invoice, a purchase entry with its VAT
// line and payment, a stocktaking with a sheet line and its settlement, an order, an own order and a production
// order with their lines, and the rows that point at the invoice, the issue and the production order.
const char* const kMagazyn2 = R"SQL(
INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta) VALUES
    ('{M2-PZ}', 2, 101, 0, date_trunc('year', current_date) + interval '4 days', 9, 'ZŁ'),
    ('{M2-WZ}', 2, 201, 0, date_trunc('year', current_date) + interval '5 days', 9, 'ZŁ'),
    ('{M2-WZ2}', 2, 201, 0, date_trunc('year', current_date) + interval '5 days', 9, 'ZŁ');
INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, WskaznikZmiany,
                             WybranaDostawaUID) VALUES
    ('{M2-PZ-1}', '{M2-PZ}', 1, 'M2OBCY', 10, 7, 8.61, '23', 1, '{M2-PZ-1}');
INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, WskaznikZmiany,
                             WybranaDostawaUID) VALUES
    ('{M2-WZ-1}', '{M2-WZ}', 1, 'M2OBCY', 2, 10, 12.30, '23', 1, '{M2-WZ-1}'),
    ('{M2-WZ2-1}', '{M2-WZ2}', 1, 'M2OBCY', 1, 10, 12.30, '23', 1, '{M2-WZ2-1}');
INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, NrDokumentu, DataWystawienia, DataSprzedazy, IDOdbiorcy, SposobZaplaty,
                             TerminZaplaty) VALUES
    ('{M2-FA}', 2, 'FaVat', 0, date_trunc('year', current_date) + interval '5 days',
     date_trunc('year', current_date) + interval '5 days', 9, 'przelew',
     date_trunc('year', current_date) + interval '19 days');
UPDATE tblDokTrans SET UID_DokSprzedazy = '{M2-FA}' WHERE UID = '{M2-WZ}';
INSERT INTO tblWplaty (UID, Typ, NrMag, Data, NR)
    VALUES ('{M2-KP}', 'W', 2, date_trunc('year', current_date) + interval '6 days', 'KP/M2');
INSERT INTO tblWplatySzcz (UID, UID_MainTab, UID_DokSprzedazy, Zaplacono) VALUES ('{M2-KP-1}', '{M2-KP}', '{M2-FA}', 10);
INSERT INTO tblRejZakupu (UID, NrMag, Typ, NrFaktury, DataWystawienia, SposobZaplaty, Kwota, IDOdbiorcy, TerminDni)
    VALUES ('{M2-RZ}', 2, 'FaVat', 'FZ/M2', date_trunc('year', current_date) + interval '4 days', 'przelew', 86.10, 9, 1);
INSERT INTO tblRejZakupuSzcz (UID, MainUID, GrupaPod, VAT, Netto, PodatekVAT)
    VALUES ('{M2-RZ-1}', '{M2-RZ}', 'A', '23', 70, 16.10);
INSERT INTO tblRejZakupuWplaty (UID, MainUID, DataWplaty, SposobZaplaty, Kwota)
    VALUES ('{M2-RZ-W}', '{M2-RZ}', date_trunc('year', current_date) + interval '6 days', 'przelew', 1);
INSERT INTO tblInwWykaz (NrInw, NrMag, DataInw) VALUES (7, 2, date_trunc('year', current_date) + interval '7 days');
INSERT INTO tblInwSpis (ID, NrArkusza, Lp, WK, Indeks, Ilosc_fakt)
    SELECT ID, '1', 1, 1, 'M2OBCY', 82 FROM tblInwWykaz WHERE NrMag = 2;
INSERT INTO tblInwRozliczenie (ID, Lp, WK, Indeks, Il_f, Il_k, Cena_ewid)
    SELECT ID, 1, 1, 'M2OBCY', 8, 7, 7 FROM tblInwWykaz WHERE NrMag = 2;
INSERT INTO tblZamowienia (UID, IDOdbiorcy, Data, Dok_NrMag)
    VALUES ('{M2-ZAM}', 9, date_trunc('year', current_date) + interval '8 days', 2);
INSERT INTO tblZamowieniaSzcz (UID, MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, CenaZbytuNetto,
                               CenaZbytuBrutto)
    VALUES ('{M2-ZAM-1}', '{M2-ZAM}', '0001', 2, 1, 'M2OBCY', 3, 10, 12.30);
INSERT INTO tblZamowieniaWlasne (UID, Nr, IDDostawcy, NrMagDostawy, DataZam, SposobZaplaty, TerminZaplaty)
    VALUES ('{M2-ZW}', 9, 9, 2, date_trunc('year', current_date) + interval '8 days', 'przelew',
            date_trunc('year', current_date) + interval '30 days');
INSERT INTO tblZamowieniaWlasneSzcz (UID, UIDMain, WK, Indeks, IlZam, IlZreal, VAT, CenaReal, NrMag)
    VALUES ('{M2-ZW-1}', '{M2-ZW}', 1, 'M2OBCY', 4, 0, '23', 7, 2);
INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta)
    VALUES ('{M2-ZL}', 2, 'ZL/M2', 'Obce zlecenie', date_trunc('year', current_date) + interval '8 days', 9, 'ZŁ');
INSERT INTO tslNryZlecenSzcz (UID, UID_MainTab, WK, Indeks, Ilosc, Cena) VALUES ('{M2-ZL-1}', '{M2-ZL}', 1, 'M2OBCY', 5, 7);
INSERT INTO tslNryZlecenDok (UID_MainTab, Opis, FileName) VALUES ('{M2-ZL}', 'rysunek', 'r.pdf');
INSERT INTO tslNryZlecenPrzestoje (UID_MainTab) VALUES ('{M2-ZL}');
INSERT INTO tblLokacje_Stany (Nr_Mag, WK, Indeks, Lokacja, Ilosc) VALUES (2, 1, 'M2OBCY', 'R1', 1);
INSERT INTO tblRozliczenieZaliczek (UID_DokSprz) VALUES ('{M2-FA}');
INSERT INTO tblNoty (NrKolejny, DataWystawienia, IDOdbiorcy, UIDFa, TrescPrzed, TrescPo)
    VALUES ('N/M2', current_date, 9, '{M2-FA}', 'a', 'b');
INSERT INTO tblParagonWyslany (UID_DokSprzedazy) VALUES ('{M2-FA}');
INSERT INTO tblFakturyCykliczne (IDOdbiorcy, NrMag, DataSprzedazy, UID_DokSprzedazy) VALUES (9, 2, current_date, '{M2-FA}');
INSERT INTO tblAutoryzacjaKredytu (IDOdbiorcy, UID_DokTrans) VALUES (9, '{M2-WZ}');
)SQL";

// For every table the warehouse guard sits on (a header by its warehouse column, a row below one by its column
// pointing at the header; the lines of stock documents by their document), touches, deletes and copies the rows of
// warehouse 2, each statement on its own: every answer goes into tmpZapisy.
const char* const kPrzegladZapisow = R"SQL(
DO $zapisy$
DECLARE
    r record;
    gdzie text;
    sql text;
    st text;
    msg text;
BEGIN
    FOR r IN
        SELECT t.tgrelid::regclass AS tabela, a.args[1] AS kolumna, a.args[2] AS naglowek, a.args[3] AS klucz,
               a.args[4] AS mag
          FROM pg_trigger t
         CROSS JOIN LATERAL (SELECT string_to_array(rtrim(encode(t.tgargs, 'escape'), '\000'), '\000') AS args) a
         WHERE t.tgfoid = 'tr_MagazynUzytkownika_Nadrzedny'::regproc
        UNION ALL
        SELECT t.tgrelid::regclass, NULL, NULL, NULL, rtrim(encode(t.tgargs, 'escape'), '\000')
          FROM pg_trigger t WHERE t.tgfoid = 'tr_MagazynUzytkownika'::regproc
        UNION ALL
        SELECT 'tblDokTransSzcz'::regclass, 'uid_maintab', 'tbldoktrans', 'uid', 'nr_mag'
    LOOP
        gdzie := CASE WHEN r.naglowek IS NULL THEN format('%I = 2', r.mag)
                      ELSE format('%I IN (SELECT %I FROM public.%I WHERE %I = 2)', r.kolumna, r.klucz, r.naglowek,
                                  r.mag) END;
        FOREACH sql IN ARRAY ARRAY[
            format('UPDATE %s SET %I = %I WHERE %s', r.tabela, coalesce(r.kolumna, r.mag), coalesce(r.kolumna, r.mag),
                   gdzie),
            format('DELETE FROM %s WHERE %s', r.tabela, gdzie),
            format('INSERT INTO %s SELECT * FROM %s WHERE %s ON CONFLICT DO NOTHING', r.tabela, r.tabela, gdzie)]
        LOOP
            BEGIN
                EXECUTE sql;
                GET DIAGNOSTICS msg = ROW_COUNT;
                st := 'zapisano';
            EXCEPTION WHEN OTHERS THEN
                GET STACKED DIAGNOSTICS st = RETURNED_SQLSTATE, msg = MESSAGE_TEXT;
            END;
            INSERT INTO tmpZapisy VALUES (sql, st, msg);
        END LOOP;
    END LOOP;
END;
$zapisy$)SQL";

// Calls every statement a login may run that takes a warehouse (its argument named p_NrMag, p_Mag, p_WMag or
// p_WNrMag), once with warehouse 2 typed and once for each way of leaving the warehouse box empty (-1, 0, NULL); a
// period from the start of the century, or from March (so that warehouse 2's January documents are stock brought
// forward), to the end of this year; card file 1 and the foreign item for the item, every other filter empty. Each
// answer (or refusal) goes into tmpOdpowiedzi.
const char* const kPrzegladZestawien = R"SQL(
DO $zestawienia$
DECLARE
    r record;
    i integer;
    v text;
    od text;
    args text[];
    sql text;
    wynik text;
    nazwa text;
    typ regtype;
BEGIN
    FOR r IN
        SELECT p.oid::regproc::text AS nazwa, p.pronargs, ARRAY(SELECT unnest(p.proargtypes::oid[])) AS typy,
               p.proargnames AS nazwy,
               (SELECT min(n.i) FROM unnest(p.proargnames) WITH ORDINALITY n(nazwa, i)
                 WHERE n.nazwa ~* '^p_w?(nr_?)?mag$') AS mag
          FROM pg_proc p
         WHERE p.pronamespace = 'public'::regnamespace AND p.prokind = 'f' AND p.provolatile IN ('s', 'i')
           AND p.prorettype <> 'trigger'::regtype
           AND has_function_privilege('kalvero_uzytkownicy', p.oid, 'EXECUTE')
           AND (p.proname ~* '^(rp_|rs_|an_|fn_zest_)' OR p.proname = 'fn_stanmagazynunadzien')
           AND EXISTS (SELECT 1 FROM unnest(p.proargnames) n WHERE n ~* '^p_w?(nr_?)?mag$')
         ORDER BY 1
    LOOP
        FOR v, od IN SELECT m, o FROM unnest(ARRAY['2', '-1', '0', 'NULL']) m,
                                      unnest(ARRAY['2000-01-01', (date_trunc('year', current_date)::date + 59)::text]) o
        LOOP
            args := ARRAY[]::text[];
            FOR i IN 1..r.pronargs LOOP
                nazwa := lower(coalesce(r.nazwy[i], ''));
                typ := r.typy[i]::regtype;
                args := args || format('%s::%s', CASE
                    WHEN i = r.mag THEN v
                    WHEN nazwa ~ '^p_w?wk$' THEN '1'
                    WHEN nazwa ~ '^p_w?indeks$' THEN quote_literal('M2OBCY')
                    WHEN typ IN ('date'::regtype, 'timestamp'::regtype)
                        THEN CASE WHEN nazwa ~ '(od|pocz)' THEN quote_literal(od)
                                  ELSE quote_literal(date_trunc('year', current_date)::date + 364) END
                    ELSE 'NULL' END, typ);
            END LOOP;
            sql := format('SELECT string_agg(x::text, '' '' ORDER BY x::text) FROM %s(%s) x', r.nazwa,
                          array_to_string(args, ', '));
            CONTINUE WHEN EXISTS (SELECT 1 FROM tmpOdpowiedzi t WHERE t.Przebieg IS NULL AND t.Wywolanie = sql);
            BEGIN
                EXECUTE sql INTO wynik;
                INSERT INTO tmpOdpowiedzi VALUES (NULL, sql, coalesce(wynik, ''));
            EXCEPTION WHEN OTHERS THEN
                INSERT INTO tmpOdpowiedzi VALUES (NULL, sql, 'błąd: ' || SQLERRM);
            END;
        END LOOP;
    END LOOP;
END;
$zestawienia$)SQL";

class WarehouseRowsTest : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        // The foreign item and client exist for everybody; only warehouse 2's documents are another warehouse's.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
                VALUES (1, 'M2OBCY', 'Obcy towar', 1, 'Towary', 'szt', '23');
            INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, Ulica, Kod_Pocztowy, Miasto, NIP, SposobZaplaty,
                                    IloscDniDoZaplaty)
                VALUES (9, 'Obcy Klient', 'Daleka 9', '90-009', 'Łódź', '999-999-99-99', 'przelew', 14);
        )"));
    }
    // A login of warehouse 1 only, with every right.
    std::unique_ptr<DbConnection> loginOfWarehouse1(QString* name = nullptr) {
        QString n;
        auto c = login(&n);
        db().exec(QStringLiteral("DELETE FROM toolSysMagUz WHERE Login = ? AND Nr_mag <> 1"), {n});
        if (name)
            *name = n;
        return c;
    }
    static void sweepStatements(DbConnection& c, const QString& run) {
        c.execScript(QString::fromUtf8(kPrzegladZestawien));
        c.exec(QStringLiteral("UPDATE tmpOdpowiedzi SET Przebieg = ? WHERE Przebieg IS NULL"), {run});
    }
    // The calls whose answer changed between the two runs.
    static QStringList changed(DbConnection& c) {
        QStringList out;
        for (const DbRow& r : c.exec(QStringLiteral(
                 "SELECT a.Wywolanie AS w FROM tmpOdpowiedzi a JOIN tmpOdpowiedzi b ON b.Wywolanie = a.Wywolanie "
                 "AND b.Przebieg = 'po' WHERE a.Przebieg = 'przed' AND a.Wynik IS DISTINCT FROM b.Wynik ORDER BY 1")))
            out << r.str(QStringLiteral("w"));
        return out;
    }
};

} // namespace

// Every row of warehouse 2, at every depth, as a login of warehouse 1: changing, deleting or copying it is refused and
// nothing of it changes. Every table a login writes that points at a header of a warehouse by a foreign key carries
// the guard, so a table added later is swept too.
TEST_F(WarehouseRowsTest, ALoginWritesNoRowOfAnotherWarehouseAtAnyDepth) {
    // The catalogue: each foreign key from a table a login writes to a header of a warehouse has its guard.
    const DbRows unguarded = db().exec(QStringLiteral(R"SQL(
        SELECT c.relname || '.' || a.attname AS k
          FROM pg_constraint k
          JOIN pg_class c ON c.oid = k.conrelid
          JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = k.conkey[1]
         WHERE k.contype = 'f' AND c.relname <> 'tbldoktransszcz'
           AND k.confrelid IN (SELECT t.tgrelid FROM pg_trigger t WHERE t.tgfoid = 'tr_MagazynUzytkownika'::regproc)
           AND (has_table_privilege(Fn_RolaZapisu(), c.oid, 'INSERT')
                OR has_table_privilege(Fn_RolaZapisu(), c.oid, 'UPDATE')
                OR has_table_privilege(Fn_RolaZapisu(), c.oid, 'DELETE'))
           AND NOT EXISTS (SELECT 1 FROM pg_trigger t
                            WHERE t.tgrelid = k.conrelid AND t.tgfoid = 'tr_MagazynUzytkownika_Nadrzedny'::regproc
                              AND t.tgtype & (4 | 8 | 16) = (4 | 8 | 16)
                              AND split_part(encode(t.tgargs, 'escape'), '\000', 1) = a.attname::text)
         ORDER BY 1)SQL"));
    QStringList u;
    for (const DbRow& r : unguarded)
        u << r.str(QStringLiteral("k"));
    EXPECT_TRUE(u.isEmpty()) << u.join(QLatin1Char(' ')).toStdString();

    db().execScript(QString::fromUtf8(kMagazyn2));
    const QString sums =
        QStringLiteral("SELECT (SELECT string_agg(Zaplacono::text, ';' ORDER BY UID) FROM tblWplatySzcz) || '|' || "
                       "(SELECT string_agg(Ilosc_fakt::text, ';' ORDER BY UID) FROM tblInwSpis) || '|' || "
                       "(SELECT count(*) FROM tblRejZakupuSzcz) || '|' || (SELECT count(*) FROM tblZamowieniaSzcz)");
    const QString before = db().scalar(sums).toString();

    auto c = loginOfWarehouse1();
    c->execScript(QStringLiteral("CREATE TEMP TABLE tmpZapisy (Co text, St text, Odp text)"));
    c->execScript(QString::fromUtf8(kPrzegladZapisow));
    QStringList written;
    for (const DbRow& r : c->exec(QStringLiteral(
             "SELECT Co || ' -> ' || Odp AS z FROM tmpZapisy WHERE St = 'zapisano' AND Odp <> '0' ORDER BY 1")))
        written << r.str(QStringLiteral("z"));
    EXPECT_TRUE(written.isEmpty()) << written.join(QLatin1Char('\n')).toStdString();
    // The guard answered most of them itself, in the program's words; the rest met another rule of the table first.
    EXPECT_GT(c->scalar(QStringLiteral("SELECT count(*) FROM tmpZapisy WHERE St = '42501' "
                                       "AND Odp = 'Nie masz uprawnień do magazynu nr 2.'"))
                  .toInt(),
              50);
    EXPECT_EQ(db().scalar(sums).toString(), before);
}

// The writes of the attack as found, one by one: new rows under warehouse 2's headers, own rows pointed at them, and
// the routines that write below a header for the login.
TEST_F(WarehouseRowsTest, EachWriteUnderAnotherWarehousesHeaderIsRefused) {
    db().execScript(QString::fromUtf8(kMagazyn2));
    QString name;
    auto c = loginOfWarehouse1(&name);
    // The login's own payment, its own invoice being written and its own stocktaking.
    c->exec(QStringLiteral("INSERT INTO tblWplaty (UID, Typ, NrMag, Data, NR) VALUES ('{M1-KP}', 'W', 1, ?, 'KP/1')"),
            {day(1, 6)});
    const QString sums = QStringLiteral(
        "SELECT (SELECT coalesce(string_agg(UID || '=' || Zaplacono, ';' ORDER BY UID), '') FROM tblWplatySzcz) "
        "|| '|' || (SELECT string_agg(Ilosc_fakt::text, ';' ORDER BY UID) FROM tblInwSpis) || '|' || "
        "(SELECT count(*) FROM tblRejZakupuSzcz) || '|' || (SELECT count(*) FROM tblZamowienia) || '|' || "
        "(SELECT count(*) FROM tblZamowieniaWlasne) || '|' || (SELECT count(*) FROM tslNryZlecen) || '|' || "
        "(SELECT count(*) FROM tblNoty) || '|' || "
        "(SELECT string_agg(UID || '=' || coalesce(UID_DokSprzedazy, ''), ';' ORDER BY UID) FROM tblDokTrans)");
    const QString before = db().scalar(sums).toString();
    const QString inw = db().scalar(QStringLiteral("SELECT ID FROM tblInwWykaz WHERE NrMag = 2")).toString();
    const struct {
        const char* what;
        QString sql;
    } attempts[] = {
        {"a line added to its payment",
         QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono) "
                        "VALUES ('{M2-KP}', '{M2-FA}', 0.02)")},
        {"its payment's line changed",
         QStringLiteral("UPDATE tblWplatySzcz SET Zaplacono = 0.02 WHERE UID = '{M2-KP-1}'")},
        {"its payment's line deleted", QStringLiteral("DELETE FROM tblWplatySzcz WHERE UID = '{M2-KP-1}'")},
        {"its invoice paid from an own payment",
         QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono) "
                        "VALUES ('{M1-KP}', '{M2-FA}', 0.02)")},
        {"its stocktaking sheet changed", QStringLiteral("UPDATE tblInwSpis SET Ilosc_fakt = 1998")},
        {"its stocktaking sheet deleted", QStringLiteral("SELECT sp_KasujArkInw(%1, '1')").arg(inw)},
        {"a VAT line added to its purchase entry",
         QStringLiteral(
             "INSERT INTO tblRejZakupuSzcz (MainUID, GrupaPod, VAT, Netto) VALUES ('{M2-RZ}', 'A', '23', 1)")},
        {"an order for it",
         QStringLiteral("INSERT INTO tblZamowienia (IDOdbiorcy, Data, Dok_NrMag) VALUES (5, current_date, 2)")},
        {"an own order for it",
         QStringLiteral("INSERT INTO tblZamowieniaWlasne (Nr, IDDostawcy, NrMagDostawy, DataZam, SposobZaplaty, "
                        "TerminZaplaty) VALUES (77, 9, 2, current_date, 'przelew', current_date)")},
        {"a production order for it",
         QStringLiteral("INSERT INTO tslNryZlecen (NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta) "
                        "VALUES (2, 'ZL/X', 'x', current_date, 5, 'ZŁ')")},
        {"a note to its invoice",
         QStringLiteral("SELECT sp_DodajNote(current_date::timestamp, 9, '{M2-FA}', 'przed', 'po')")},
    };
    for (const auto& a : attempts) {
        SCOPED_TRACE(a.what);
        EXPECT_EQ(refused([&] { c->exec(a.sql); }, QStringLiteral("42501")).toStdString(),
                  "Nie masz uprawnień do magazynu nr 2.");
        ASSERT_EQ(db().scalar(sums).toString(), before);
    }

    // Its free issue is no candidate for the login's invoice, whatever warehouse the list is asked for.
    const QString fa = QStringLiteral("{M1-FA}");
    EXPECT_EQ(
        c->scalar(QStringLiteral("SELECT count(*) FROM sp_ListaDokTrans(?, -1, 'FaVat', '9', '9', '', '', '', '')"),
                  {fa})
            .toInt(),
        0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM sp_ListaDokTrans(?, -1, 'FaVat', '9', '9', '', '', '', "
                                         "'')"),
                          {QStringLiteral("{ADM-FA}")})
                  .toInt(),
              1);
    // Listed and marked while the login still had warehouse 2, the issue is not bound once it has not.
    db().exec(QStringLiteral("INSERT INTO toolSysMagUz (IDMod, Login, Nr_mag) VALUES (1, ?, 2)"), {name});
    ASSERT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM sp_ListaDokTrans(?, -1, 'FaVat', '9', '9', '', '', '', "
                                       "'{M2-WZ2}')"),
                        {fa})
                  .toInt(),
              1);
    db().exec(QStringLiteral("DELETE FROM toolSysMagUz WHERE Login = ? AND Nr_mag = 2"), {name});
    EXPECT_EQ(refused([&] { saveHeader(fa, QStringLiteral("FaVat"), 9, day(1, 9), c.get()); }, QStringLiteral("42501"))
                  .toStdString(),
              "Nie masz uprawnień do magazynu nr 2.");
    EXPECT_EQ(db().scalar(sums).toString(), before);

    // Its own warehouse it writes below its headers, and the administrator writes under every one.
    c->exec(QStringLiteral("INSERT INTO tblZamowienia (IDOdbiorcy, Data, Dok_NrMag) VALUES (5, current_date, 1)"));
    db().exec(QStringLiteral("UPDATE tblWplatySzcz SET Zaplacono = 11 WHERE UID = '{M2-KP-1}'"));
}

// Every statement that takes a warehouse, as a login of warehouse 1, answers the same before and after warehouse 2
// gets its documents, whether warehouse 2 is typed or the box is left empty; the administrator's answers show them.
TEST_F(WarehouseRowsTest, EveryStatementAnswersALoginForItsWarehousesOnly) {
    auto c = loginOfWarehouse1();
    const QString table = QStringLiteral("CREATE TEMP TABLE tmpOdpowiedzi (Przebieg text, Wywolanie text, Wynik text)");
    c->execScript(table);
    db().execScript(table);
    sweepStatements(*c, QStringLiteral("przed"));
    sweepStatements(db(), QStringLiteral("przed"));
    db().execScript(QString::fromUtf8(kMagazyn2));
    sweepStatements(*c, QStringLiteral("po"));
    sweepStatements(db(), QStringLiteral("po"));

    const QStringList leaks = changed(*c);
    EXPECT_TRUE(leaks.isEmpty()) << leaks.size() << " answers:\n" << leaks.join(QLatin1Char('\n')).toStdString();
    // The sweep reaches warehouse 2's documents: the administrator sees them in most statements.
    EXPECT_GT(changed(db()).size(), 100);
    EXPECT_GT(c->scalar(QStringLiteral("SELECT count(DISTINCT split_part(split_part(Wywolanie, ' FROM ', 2), '(', 1)) "
                                       "FROM tmpOdpowiedzi"))
                  .toInt(),
              80);
}
