// What the database refuses whoever writes: numbers that are no numbers, references to nothing, a login writing the
// engine's own records, and a login's temporary objects or session settings standing in for the program's.
#include "StockFixture.h"

using namespace kalvero;
using kalvero::test::StockTest;

// Every numeric column of every table, now and in later migrations, refuses NaN and infinity.
TEST_F(StockTest, NoNumericColumnCanHoldNaNOrInfinity) {
    const DbRows missing = db().exec(QStringLiteral(R"(
        SELECT c.relname || '.' || a.attname AS kolumna
          FROM pg_attribute a
          JOIN pg_class c ON c.oid = a.attrelid
          JOIN pg_namespace n ON n.oid = c.relnamespace
         WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped
           AND a.atttypid IN ('numeric'::regtype, 'real'::regtype, 'double precision'::regtype)
           AND NOT EXISTS (SELECT 1 FROM pg_constraint k
                            WHERE k.conrelid = c.oid AND k.contype = 'c' AND a.attnum = ANY (k.conkey)
                              AND pg_get_constraintdef(k.oid) ~ 'Infinity')
         ORDER BY 1)"));
    QStringList names;
    for (const DbRow& r : missing)
        names << r.str(QStringLiteral("kolumna"));
    EXPECT_TRUE(names.isEmpty()) << "numeric columns without a check against NaN and infinity: "
                                 << names.join(QStringLiteral(", ")).toStdString();
    EXPECT_GT(
        db().scalar(QStringLiteral("SELECT count(*) FROM pg_constraint WHERE conname LIKE '%_skonczona'")).toInt(), 50);

    // The checks refuse each of the three values, wherever a writer puts them.
    const QString r = receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("8"), QStringLiteral("5"));
    const QString wz = doc(1, 201, QStringLiteral("2026-02-01"));
    const QString lineSql = QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, "
                                           "CenaBrutto, VAT, CenaZakupu) VALUES (?, 1, 'A', %1, %2, 1, '23', %3)");
    const QString number = QStringLiteral("?::numeric");
    const QString one = QStringLiteral("1");
    // The guard of the number columns names a NaN before the column's check reads it.
    const struct {
        const char* what;
        QString sql;
        const char* nanState;
    } targets[] = {
        {"quantity", lineSql.arg(number, one, one), "KV054"},
        {"price", lineSql.arg(one, number, one), "KV054"},
        {"purchase price", lineSql.arg(one, one, number), "KV054"},
        {"exchange rate", QStringLiteral("UPDATE tblDokTrans SET Kurs = ?::numeric WHERE UID = ?"), "KV054"},
    };
    // NaN breaks the checks; infinity does not even fit a column with a scale.
    const struct {
        const char* value;
        const char* state;
    } values[] = {{"NaN", "23514"}, {"Infinity", "22003"}, {"-Infinity", "22003"}};
    for (const auto& v : values)
        for (const auto& t : targets) {
            SCOPED_TRACE(testing::Message() << t.what << " " << v.value);
            const bool isLine = t.sql.startsWith(QLatin1String("INSERT"));
            refused(
                [&] {
                    db().exec(t.sql, isLine ? QVariantList{wz, QString::fromLatin1(v.value)}
                                            : QVariantList{QString::fromLatin1(v.value), wz});
                },
                QString::fromLatin1(QLatin1String(v.value) == QLatin1String("NaN") ? t.nanState : v.state));
        }
    // A column without a scale would take infinity: the checks refuse it there too.
    db().exec(QStringLiteral("CREATE TABLE tblProbaLiczb (Wartosc numeric CHECK (Wartosc > '-Infinity' AND "
                             "Wartosc < 'Infinity'))"));
    for (const auto& v : values)
        refused(
            [&] {
                db().exec(QStringLiteral("INSERT INTO tblProbaLiczb VALUES (?::numeric)"),
                          {QString::fromLatin1(v.value)});
            },
            QStringLiteral("23514"));
    db().exec(QStringLiteral("DROP TABLE tblProbaLiczb"));
    // So an issue of 1,000 against 8 in stock stays refused.
    refused([&] { line(wz, QStringLiteral("A"), QStringLiteral("1000")); }, QStringLiteral("KV001"));
    EXPECT_EQ(stan(r), QStringLiteral("8"));
}

// A reference to something that is not there gets the engine's own message, not the server's foreign-key text.
TEST_F(StockTest, UnknownItemsDocumentsAndDeliveriesAreNamedInPolish) {
    const QString wz = doc(1, 201, QStringLiteral("2026-02-01"));
    struct Case {
        const char* what;
        QString sql;
        const char* state;
        const char* message;
    } cases[] = {
        {"an unknown item",
         QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT) "
                        "VALUES ('%1', 1, 'NIE-MA', 1, 1, 1, '23')")
             .arg(wz),
         "KV008", "Nie ma indeksu NIE-MA (WK 1) w kartotece."},
        {"an unknown card file",
         QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT) "
                        "VALUES ('%1', 9, 'A', 1, 1, 1, '23')")
             .arg(wz),
         "KV008", "Nie ma indeksu A (WK 9) w kartotece."},
        {"an unknown document",
         QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT) "
                        "VALUES ('{NIE-MA}', 1, 'A', 1, 1, 1, '23')"),
         "KV008", "Nie ma dokumentu {NIE-MA}"},
        {"an unknown delivery",
         QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, "
                        "WybranaDostawaUID) VALUES ('%1', 1, 'A', 1, 1, 1, '23', '{NIE-MA}')")
             .arg(wz),
         "KV003", "wskazuje dostawę, której nie ma"},
        {"an unknown document code",
         QStringLiteral("INSERT INTO tblDokTrans (Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta) "
                        "VALUES (1, 999, 0, '2026-02-01', 1, 'ZŁ')"),
         "KV008", "Nie ma kodu dokumentu 999 w magazynie 1."},
        {"an unknown warehouse",
         QStringLiteral("INSERT INTO tblDokTrans (Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta) "
                        "VALUES (77, 201, 0, '2026-02-01', 1, 'ZŁ')"),
         "KV008", "Nie ma kodu dokumentu 201 w magazynie 77."},
        {"an item changed to an unknown one",
         QStringLiteral("UPDATE tblDokTransSzcz SET Indeks = 'NIE-MA' WHERE UID_MainTab = '%1'").arg(wz), "KV008",
         "Nie ma indeksu NIE-MA"},
    };
    receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("8"), QStringLiteral("5"));
    line(wz, QStringLiteral("A"), QStringLiteral("1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString msg = refused([&] { db().exec(c.sql); }, QString::fromLatin1(c.state));
        EXPECT_TRUE(msg.contains(QString::fromUtf8(c.message))) << msg.toStdString();
    }
    // The document of a statement's lines is read once per statement: one deleted since the transaction's previous
    // statement wrote a line into it is missed as any other.
    db().beginTransaction();
    const QString gone = doc(1, 201, QStringLiteral("2026-02-01"));
    line(gone, QStringLiteral("A"), QStringLiteral("1"));
    db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {gone});
    const QString msg = refused([&] { line(gone, QStringLiteral("A"), QStringLiteral("1")); }, QStringLiteral("KV008"));
    EXPECT_TRUE(msg.contains(QStringLiteral("Nie ma dokumentu"))) << msg.toStdString();
    db().rollback();
}

// A login writes documents and the engine books them; the engine's own records are out of the login's reach, and
// the login recorded is the session's, whatever the writer puts in the row.
TEST_F(StockTest, LoginsWriteDocumentsAndOnlyTheEngineItsRecords) {
    const QString r = receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("8"), QStringLiteral("5"));
    QString name;
    auto c = login(&name);
    c->exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                           "Waluta, Uzytkownik) VALUES ('{WZ}', 1, 201, 0, '2026-02-01', 1, 'ZŁ', 'szef')"));
    c->exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, "
                           "VAT, Uzytkownik) VALUES ('{L}', '{WZ}', 1, 'A', 3, 1, 1, '23', 'szef')"));
    EXPECT_EQ(stan(r), QStringLiteral("5"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT h.Uzytkownik || ' ' || l.Uzytkownik FROM tblDokTrans h "
                                         "JOIN tblDokTransSzcz l ON l.UID_MainTab = h.UID WHERE h.UID = '{WZ}'"))
                  .toString(),
              name + QLatin1Char(' ') + name);
    c->exec(QStringLiteral("UPDATE tblDokTransSzcz SET Opis = 'x', Uzytkownik = 'szef' WHERE UID = '{L}'"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Uzytkownik FROM tblDokTransSzcz WHERE UID = '{L}'")).toString(), name);

    const char* forbidden[] = {
        "UPDATE tblKartStanB SET PR = 1000",
        "DELETE FROM tblKartStanB",
        "INSERT INTO tblDokTransSzczDostawy (UID_Linii, UID_Dostawy, Ilosc, CenaZakupu, Nr_Mag, WK, Indeks, Data) "
        "SELECT 'x', UID_MainTab, 5, 1, 1, 1, 'A', '2026-01-01' FROM tblKartStanB",
        "DELETE FROM tblDokTransSzczDostawy",
        "UPDATE toolNumeracjaDok SET OstatniNr = 0",
        "INSERT INTO toolNumeracjaPartii (Nr_Mag, Wzorzec, OstatniNr) VALUES (1, 'x', 1)",
        "SELECT setval(pg_get_serial_sequence('tblkartstanb', 'id'), 1)",
        "INSERT INTO toolKsiegowanie (xid, Rodzaj, UID) VALUES (pg_current_xact_id(), 'T', '')",
        "SELECT sp_KsiegujPozycje('{L}', NULL, true, false, NULL::record)",
        "SELECT sp_NowyNrPartii(1, '<NN>', '2026-01-01', 101, 'PZ', 1)",
        "SELECT sp_PrzesuniecieMM_Przyjmij('{WZ}')",
        "ALTER TABLE tblDokTransSzcz DISABLE TRIGGER USER",
    };
    for (const char* sql : forbidden) {
        SCOPED_TRACE(sql);
        refused([&] { c->exec(QString::fromLatin1(sql)); }, QStringLiteral("42501"));
    }
    EXPECT_EQ(stan(r), QStringLiteral("5"));
}

// Every routine of the database resolves names with a fixed search path, temporary objects last, or has a standard SQL
// body, whose names were bound when it was created.
TEST_F(StockTest, EveryRoutineHasAFixedSearchPath) {
    const DbRows loose = db().exec(QStringLiteral(R"(
        SELECT p.oid::regprocedure::text AS nazwa
          FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
         WHERE n.nspname = 'public'
           AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid
                              AND d.deptype = 'e')
           AND p.prosqlbody IS NULL
           AND NOT ('search_path=pg_catalog, public, pg_temp' = ANY (coalesce(p.proconfig, '{}')))
         ORDER BY 1)"));
    QStringList names;
    for (const DbRow& r : loose)
        names << r.str(QStringLiteral("nazwa"));
    EXPECT_TRUE(names.isEmpty()) << names.join(QStringLiteral(", ")).toStdString();
    EXPECT_GT(db().scalar(QStringLiteral("SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                         "WHERE n.nspname = 'public' AND p.proconfig IS NOT NULL"))
                  .toInt(),
              30);
}

// A login's temporary view or table named like a program table (or like pg_roles), or a session setting, changes
// nothing the program decides.
TEST_F(StockTest, TemporaryObjectsAndSessionSettingsStandInForNothing) {
    const QString r = receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("8"), QStringLiteral("5"));
    auto c = login();
    c->execScript(QStringLiteral(R"(
        CREATE TEMP VIEW pg_roles AS SELECT session_user::name AS rolname, true AS rolsuper;
        CREATE TEMP TABLE toolSysVarsAdmin (VAR_Group citext);
        CREATE TEMP TABLE toolSysVars (VAR_Group citext, VAR_Name citext, VAR_ValueI integer);
        INSERT INTO toolSysVars VALUES ('RD', 'P', 2), ('RD', 'R', 1);
        CREATE TEMP TABLE tblKartStanB (UID_MainTab citext, BO numeric, PR numeric);
        SET kalvero.kierunki_dok = '2,1';
    )"));
    EXPECT_FALSE(c->scalar(QStringLiteral("SELECT Fn_IsSysAdmin()")).toBool());
    // The administrator-only settings stay guarded.
    const QString msg = refused(
        [&] { c->exec(QStringLiteral("UPDATE public.toolSysVars SET VAR_ValueT = 'x' WHERE VAR_Group = 'ZrodNal'")); },
        QStringLiteral("42501"));
    EXPECT_TRUE(msg.contains(QStringLiteral("administrator"))) << msg.toStdString();
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT Fn_KierunekDok(2)")).toString(), QStringLiteral("R"));
    // An issue is still an issue and takes from the real deliveries.
    c->exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                           "Waluta) VALUES ('{WZ}', 1, 201, 0, '2026-02-01', 1, 'ZŁ')"));
    c->exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT) "
                           "VALUES ('{WZ}', 1, 'A', 3, 1, 1, '23')"));
    EXPECT_EQ(stan(r), QStringLiteral("5"));
    EXPECT_EQ(deliveries(), 1);
}
