// The claims of imported lines (tblZaimportowaneLinie) at a psql prompt: only the imports write them, for a document
// the login may write, so a claim made ahead blocks nobody's import and a claim deleted lets no file in twice.
#include "SalesFixture.h"

using namespace kalvero;
using kalvero::test::SalesTest;

namespace {

class ClaimsTest : public SalesTest {};

// A made-up digest, repeated wherever a test means the same content again. Its shape matters: the
// collector test puts 'plik.txt' in its place and expects the check violation 23514.
const char* const Hash = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";

} // namespace

// One genuine claim is written first and the table's contents are noted. Each attempt must then
// fail with its own state, and the contents must still read the same at the end.
TEST_F(ClaimsTest, OnlyTheImportsClaimLinesOfDocumentsTheLoginMayWrite) {
    QString name;
    auto clerk = login(&name);
    // The clerk keeps warehouse 1 alone, so the document made below in warehouse 2 is out of its
    // reach.
    db().exec(QStringLiteral("DELETE FROM toolSysMagUz WHERE Login = ? AND Nr_mag <> 1"), {name});
    auto readOnly = login(nullptr, 2);
    const QString own = doc(1, 114, day(2, 1), clerk.get());
    const QString other = doc(2, 114, day(2, 1));
    // A line the clerk's import claimed and wrote.
    const QString claim =
        QStringLiteral("SELECT count(*) FROM sp_ZajmijLinieImportu(?, ARRAY[CAST(? AS text)], ARRAY[1], "
                       "ARRAY[CAST(? AS text)])");
    // The claim goes in before the line it names, so both need one transaction: the missing line
    // is only noticed at commit. The same call run alone, as for {LINIA-5} below, fails with
    // 23503.
    clerk->exec(QStringLiteral("BEGIN"));
    EXPECT_EQ(clerk->scalar(claim, {own, QString::fromLatin1(Hash), QStringLiteral("{LINIA-1}")}).toInt(), 1);
    clerk->exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, "
                               "CenaBrutto, VAT, WskaznikZmiany, WybranaDostawaUID) VALUES ('{LINIA-1}', ?, 1, 'A', 1, "
                               "1, 1.23, '23', 1, '{LINIA-1}')"),
                {own});
    clerk->exec(QStringLiteral("COMMIT"));

    // The fixed order makes two readings comparable as plain text. With the one claim above it
    // reads as the document's UID followed by ':1:{LINIA-1}'.
    const QString claims = QStringLiteral("SELECT string_agg(UID_MainTab || ':' || Wystapienie || ':' || UID_Linii, "
                                          "',' ORDER BY UID_MainTab, Wystapienie) FROM tblZaimportowaneLinie");
    const QString before = db().scalar(claims).toString();
    // string_agg over no rows gives NULL, read here as an empty text. Without a claim in the
    // table, the final comparison would pass with nothing there to delete or change.
    ASSERT_FALSE(before.isEmpty());
    const QString hash = QString::fromLatin1(Hash);
    // The first four attempts go straight at the table and the others through the routine the
    // imports use. The states tell the reasons apart: 42501 is a missing privilege, 22023 a bad
    // argument, 23503 a broken foreign key, and KV008 the program's own code for a missing
    // document.
    const struct {
        const char* what;
        DbConnection* who;
        QString sql;
        QVariantList args;
        const char* state;
    } attempts[] = {
        {"a claim made ahead",
         clerk.get(),
         QStringLiteral("INSERT INTO tblZaimportowaneLinie (UID_MainTab, Skrot, Wystapienie, UID_Linii) "
                        "VALUES (?, ?, 2, '{LINIA-1}')"),
         {own, hash},
         "42501"},
        {"a claim deleted", clerk.get(), QStringLiteral("DELETE FROM tblZaimportowaneLinie"), {}, "42501"},
        {"a claim changed",
         clerk.get(),
         QStringLiteral("UPDATE tblZaimportowaneLinie SET Wystapienie = 7"),
         {},
         "42501"},
        {"a claim emptied", clerk.get(), QStringLiteral("TRUNCATE tblZaimportowaneLinie"), {}, "42501"},
        {"a claim in another warehouse's document",
         clerk.get(),
         claim,
         {other, hash, QStringLiteral("{LINIA-2}")},
         "42501"},
        {"a claim by a read-only login", readOnly.get(), claim, {own, hash, QStringLiteral("{LINIA-3}")}, "42501"},
        {"a claim for a line the document holds",
         clerk.get(),
         claim,
         {own, QStringLiteral("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"),
          QStringLiteral("{LINIA-1}")},
         "22023"},
        {"a claim for no document",
         clerk.get(),
         claim,
         {QStringLiteral("{NIE-MA}"), hash, QStringLiteral("{LINIA-4}")},
         "KV008"},
        {"a claim with no line written for it",
         clerk.get(),
         claim,
         {own, QStringLiteral("cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc"),
          QStringLiteral("{LINIA-5}")},
         "23503"},
    };
    for (const auto& a : attempts) {
        SCOPED_TRACE(a.what);
        // No transaction is open on either login here, so each attempt stands alone. Inside one,
        // the first failure would make the server reject the later statements with a different
        // state.
        refused([&] { a.who->exec(a.sql, a.args); }, QString::fromLatin1(a.state));
    }
    EXPECT_EQ(db().scalar(claims).toString(), before);
    // The line claimed is known: a second reading of it claims nothing.
    EXPECT_EQ(clerk->scalar(claim, {own, hash, QStringLiteral("{LINIA-6}")}).toInt(), 0);
}

// The claims of booked collector files (tblPlikiKolektora) likewise: only the collector import writes them, for a
// document the login may write, so no claim made ahead blocks a booking and no claim deleted lets a file be booked
// twice.
TEST_F(ClaimsTest, OnlyTheCollectorImportClaimsFilesOfDocumentsTheLoginMayWrite) {
    QString name;
    auto clerk = login(&name);
    db().exec(QStringLiteral("DELETE FROM toolSysMagUz WHERE Login = ? AND Nr_mag <> 1"), {name});
    auto readOnly = login(nullptr, 2);
    const QString own = doc(1, 114, day(2, 1), clerk.get());
    const QString other = doc(2, 114, day(2, 1));
    const QString claim = QStringLiteral("SELECT Zajety FROM sp_ZajmijPlikKolektora(?, ?, NULL, NULL, 'plik.txt')");
    const QString hash = QString::fromLatin1(Hash);
    // This claim names a document that already exists rather than a line still to come, so it
    // needs no surrounding transaction.
    EXPECT_TRUE(clerk->scalar(claim, {hash, own}).toBool());
    const QString claims = QStringLiteral("SELECT string_agg(UID_MainTab || ':' || Skrot || ':' || Uzytkownik, ',') "
                                          "FROM tblPlikiKolektora");
    const QString before = db().scalar(claims).toString();
    // The call passes no login name, yet the row must end with the clerk's. An empty table fails
    // here too.
    ASSERT_TRUE(before.endsWith(QLatin1Char(':') + name)) << before.toStdString();
    // The warehouse, read-only and missing-document attempts reuse the hash already claimed. They
    // must still be refused with an error, not answered with a quiet false as for a known file.
    const struct {
        const char* what;
        DbConnection* who;
        QString sql;
        QVariantList args;
        const char* state;
    } attempts[] = {
        {"a claim made ahead",
         clerk.get(),
         QStringLiteral("INSERT INTO tblPlikiKolektora (Skrot, UID_MainTab, Plik) VALUES (?, ?, 'x')"),
         {QStringLiteral("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"), own},
         "42501"},
        {"a claim deleted", clerk.get(), QStringLiteral("DELETE FROM tblPlikiKolektora"), {}, "42501"},
        {"a claim changed", clerk.get(), QStringLiteral("UPDATE tblPlikiKolektora SET Plik = 'y'"), {}, "42501"},
        {"a claim emptied", clerk.get(), QStringLiteral("TRUNCATE tblPlikiKolektora"), {}, "42501"},
        {"a claim in another warehouse's document", clerk.get(), claim, {hash, other}, "42501"},
        {"a claim by a read-only login", readOnly.get(), claim, {hash, own}, "42501"},
        {"a claim for no document", clerk.get(), claim, {hash, QStringLiteral("{NIE-MA}")}, "KV008"},
        {"a claim by no hash", clerk.get(), claim, {QStringLiteral("plik.txt"), own}, "23514"},
    };
    for (const auto& a : attempts) {
        SCOPED_TRACE(a.what);
        refused([&] { a.who->exec(a.sql, a.args); }, QString::fromLatin1(a.state));
    }
    EXPECT_EQ(db().scalar(claims).toString(), before);
    // The file claimed is known: a second claim takes nothing.
    EXPECT_FALSE(clerk->scalar(claim, {hash, own}).toBool());
}
