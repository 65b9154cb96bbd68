// Stock-document XML files that try to make the import write what it must not: each is refused whole or stored as
// plain values, never as SQL.
#include "StockFixture.h"
#include "TestPaths.h"
#include "U_DokMagXml.h"

#include <QFile>
#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>

namespace kalvero::test {
namespace {

// Makes a tblKartOp list with one card, WK 1 and Indeks X. The text in extra goes in just before
// the closing item tag, so a column repeated there comes second in the row, after the one set
// here. Values carry their own single quotes inside the element, with a quote in the text doubled.
QString Card(const QString& extra = {}) {
    return QStringLiteral("<tblKartOp key=\"WK,Indeks\"><item><WK type=\"2\">'1'</WK><Indeks type=\"1\">'X'</Indeks>"
                          "<Nazwa type=\"1\">'Towar X'</Nazwa><JM type=\"1\">'szt'</JM><VAT type=\"1\">'23'</VAT>"
                          "<Asortyment type=\"3\">'7'</Asortyment><AsortymentNazwa type=\"1\">'Obce'</AsortymentNazwa>"
                          "<AsortNamePath type=\"1\">''</AsortNamePath>%1</item></tblKartOp>")
        .arg(extra);
}

// Makes one document line for the card that Card describes. Callers pass opis and ilosc with their
// quotes, which lets a case hand over a malformed value as it stands. Both go into one arg call,
// so a percent marker inside opis would not be filled by ilosc.
QString Line(const QString& opis = QStringLiteral("'opis'"), const QString& ilosc = QStringLiteral("'4.000'")) {
    return QStringLiteral("<item><WK type=\"2\">'1'</WK><Indeks type=\"1\">'X'</Indeks><Cena type=\"8\">'2.5000'</Cena>"
                          "<CenaBrutto type=\"8\">'3.0800'</CenaBrutto><IloscBrutto type=\"8\">%2</IloscBrutto>"
                          "<VAT type=\"1\">'23'</VAT><Opis type=\"1\">%1</Opis>"
                          "<NrPartiiWpr type=\"1\">'P1'</NrPartiiWpr></item>")
        .arg(opis, ilosc);
}

// Wraps the pieces into a whole document. The items stand before the maps, so a line is met before
// the card and dictionary rows it refers to. The prolog lands between the XML declaration and the
// root element, the one place where a DOCTYPE may stand. The bytes are UTF-8 to match the
// declaration.
QByteArray File(const QString& maps, const QString& items, const QString& prolog = {}) {
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n") + prolog +
            QStringLiteral("<ZorvDokMag><desc>Dokument magazynowy</desc><header><Nr_dokum type=\"3\">'5'</Nr_dokum>"
                           "</header><items>") +
            items + QStringLiteral("</items><maps>") + maps + QStringLiteral("</maps></ZorvDokMag>"))
        .toUtf8();
}

// One file and what it must leave behind. A refused case keeps card, line and kartMag empty, as
// nothing of the file may stay.
struct HostileCase {
    const char* name;
    // A function rather than ready bytes, so the file is put together when its test runs and not
    // while the static table is being set up.
    std::function<QByteArray()> file;
    // True when Run must throw; false when the import must finish, with the unwanted parts left
    // out or kept as text.
    bool refused;
    // What the database holds afterwards, as "column|column" of the one card X and its line; empty: nothing.
    QString card;
    QString line;
    // Taken off the tslKartMag count after the run, so that an expected new row does not look like
    // a change.
    int kartMag = 0; // card files added
};

// GoogleTest finds this by argument lookup and prints the name for a case instead of a dump of its
// bytes.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

// The accepted cases expect assortment 0 although the card says 7: these files hold no
// tslAsortyment row to explain that id, so only the name Obce is kept. The last case repeats a
// good line with VAT 99, so the refusal of the second line must take back the first as well.
const HostileCase Cases[] = {
    {"a key attribute that is SQL",
     [] {
         // The key attribute is SQL, yet the row itself is sound. Row 9 must be added, hence the 1
         // at the end of this case, and the table must still be there to be counted.
         return File(QStringLiteral("<tslKartMag key=\"WK) OR 1=1; DROP TABLE tslKartMag; --\"><item><WK type=\"2\">"
                                    "'9'</WK><Nazwa type=\"1\">'Nowa'</Nazwa></item></tslKartMag>") +
                         Card(),
                     Line());
     },
     false, QStringLiteral("Towar X|0|Obce"), QStringLiteral("opis|4.000|P1"), 1},
    {"a table not on the list",
     [] {
         // Both foreign tables are well formed and come before the card. They must be passed over
         // without stopping the import, and the counts taken in the test would show a row added to
         // either.
         return File(
             QStringLiteral("<tblDokTrans key=\"UID\"><item><UID type=\"1\">'{OBCY}'</UID><Nr_Mag type=\"2\">'1'"
                            "</Nr_Mag></item></tblDokTrans><toolSysVars key=\"VAR_Group\"><item><VAR_Group "
                            "type=\"1\">'X'</VAR_Group></item></toolSysVars>") +
                 Card(),
             Line());
     },
     false, QStringLiteral("Towar X|0|Obce"), QStringLiteral("opis|4.000|P1")},
    {"columns not on the list",
     [] {
         // Grupy and Uzytkownik must not reach the card; the query in the test adds a marker to
         // its answer if they do. The second Nazwa must lose to the first, so the card is still
         // called Towar X.
         return File(Card(QStringLiteral("<Grupy type=\"25\">'7'</Grupy><Uzytkownik type=\"1\">'intruz'</Uzytkownik>"
                                         "<Nazwa type=\"1\">'Druga nazwa'</Nazwa>")),
                     Line());
     },
     false, QStringLiteral("Towar X|0|Obce"), QStringLiteral("opis|4.000|P1")},
    {"an entity declaration",
     [] {
         // The entity would expand to plain, harmless text. The file is refused all the same, so
         // it is the declaration that counts and not what it stands for.
         return File(Card(), Line(QStringLiteral("'&e;'")),
                     QStringLiteral("<!DOCTYPE ZorvDokMag [<!ENTITY e \"duzo\">]>"));
     },
     true,
     {},
     {}},
    {"whitespace and comments between elements",
     [] {
         // Only a closing bracket directly followed by an opening one is replaced, which happens
         // between tags. Quoted values keep their text, because a quote stands between them and
         // the tags.
         QString maps = Card();
         QString line = Line();
         // Pointers in the list make the loop change the two strings themselves and not copies.
         for (QString* s : {&maps, &line})
             s->replace(QStringLiteral("><"), QStringLiteral(">\r\n    <!-- x -->\t<"));
         return File(maps, QStringLiteral("\n  ") + line + QStringLiteral("\n  "));
     },
     false, QStringLiteral("Towar X|0|Obce"), QStringLiteral("opis|4.000|P1")},
    {"placeholder and SQL text inside values",
     [] {
         // After the entities and the doubled quote are read, the line's Opis is <NrPartiiWpr>
         // <UID> '; DELETE FROM tblDokTrans; --. It must be stored as exactly that: the column
         // names in brackets are not swapped for P1 or a UID. The card's Opis is not read back,
         // but tblKartOp must survive for the card query to answer.
         return File(Card(QStringLiteral("<Opis type=\"1\">'x''); DROP TABLE tblKartOp; --'</Opis>")),
                     Line(QStringLiteral("'&lt;NrPartiiWpr&gt; &lt;UID&gt; ''; DELETE FROM tblDokTrans; --'")));
     },
     false, QStringLiteral("Towar X|0|Obce"),
     QStringLiteral("<NrPartiiWpr> <UID> '; DELETE FROM tblDokTrans; --|4.000|P1")},
    {"a number that is none",
     [] { return File(Card(), Line(QStringLiteral("'opis'"), QStringLiteral("'4,0; DROP'"))); },
     true,
     {},
     {}},
    {"a row without its key",
     [] {
         // The list is keyed by JM and its row has only Nazwa. The card and line in the same file
         // are good, and they must be refused along with it.
         return File(QStringLiteral("<tslJednostkaMiary key=\"JM\"><item><Nazwa type=\"1\">'bez klucza'</Nazwa></item>"
                                    "</tslJednostkaMiary>") +
                         Card(),
                     Line());
     },
     true,
     {},
     {}},
    {"a line the database refuses",
     [] { return File(Card(), Line() + Line().replace(QStringLiteral("'23'"), QStringLiteral("'99'"))); },
     true,
     {},
     {}},
};

// WithParamInterface adds just the parameter, as StockTest already brings the GoogleTest base that
// TEST_P needs.
class DokMagXmlHostile : public StockTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(DokMagXmlHostile, RefusedWholeOrStoredAsPlainValues) {
    const HostileCase& c = GetParam();
    // The document that takes the lines is made before the first count, so its own tblDokTrans row
    // is part of both counts.
    const QString uid = doc(1, 101, QStringLiteral("2024-03-05"));
    // Gives the row counts as one text, with the expected tslKartMag additions taken off. With 5
    // rows before and 6 after, kartMag 1 makes both texts start with 5, and any other difference
    // is an unwanted write.
    auto counts = [this](int kartMag) {
        return QStringLiteral("%1/%2")
            .arg(db().scalar(QStringLiteral("SELECT count(*) FROM tslKartMag")).toInt() - kartMag)
            .arg(db().scalar(QStringLiteral("SELECT (SELECT count(*) FROM tblDokTrans) || '/' || "
                                            "(SELECT count(*) FROM toolSysVars) || '/' || "
                                            "(SELECT count(*) FROM tslJednostkaMiary)"))
                     .toString());
    };
    const QString before = counts(0);
    TZorv_ImportDokMagFromXml imp(db(), uid);
    // The result is not looked at, because the table does not tell a refusal at loading from one
    // at writing. Whichever it is, Run has to throw for the case to count as refused.
    imp.LoadFromData(c.file());
    bool refused = false;
    try {
        imp.Run();
    } catch (const std::exception& e) {
        refused = true;
        // Fails only when a good case was refused, and then shows the reason. The comparison after
        // the block also catches the opposite, a bad file that went through.
        EXPECT_TRUE(c.refused) << e.what();
    }
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(counts(c.kartMag), before);
    // A refused case expects empty text, so card X must not be there. In SQL a null in any joined
    // column makes the whole text null, so the filled expectation also proves that name,
    // assortment and assortment name were all set.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nazwa || '|' || Asortyment || '|' || AsortymentNazwa || "
                                         "CASE WHEN Grupy <> 0 OR Uzytkownik = 'intruz' THEN '|obce kolumny' ELSE '' "
                                         "END FROM tblKartOp WHERE Indeks = 'X'"))
                  .toString(),
              c.card);
    // Looks only at the lines of this test's document. There is no ordering, which is enough while
    // each accepted case has a single line.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Opis || '|' || IloscBrutto || '|' || NrPartiiWpr FROM tblDokTransSzcz "
                                         "WHERE UID_MainTab = ?"),
                          {uid})
                  .toString(),
              c.line);
}

INSTANTIATE_TEST_SUITE_P(Files, DokMagXmlHostile, ::testing::ValuesIn(Cases));

// Damaged copies of a good file against the database: each is imported whole or refused with nothing written.
class DokMagXmlFuzz : public StockTest {};

TEST_F(DokMagXmlFuzz, DamagedFilesGoInWholeOrNotAtAll) {
    const QString uid = doc(1, 101, QStringLiteral("2024-03-05"));
    // Two lines, so that damage to the second can show whether the first is left behind.
    const QByteArray good = File(Card(), Line() + Line(QStringLiteral("'drugi'")));
    // A new seed each time, printed on failure. The runs share one generator, so repeating run 12
    // means starting from the seed and going through the runs before it.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator rng(seed);
    auto stan = [this] {
        return db()
            .scalar(QStringLiteral("SELECT (SELECT count(*) FROM tblDokTransSzcz) || '/' || (SELECT count(*) FROM "
                                   "tblKartOp) || '/' || (SELECT count(*) FROM tslKartMag)"))
            .toString();
    };
    for (int i = 0; i < 40; ++i) {
        // Each run starts from the good file again, so damage does not pile up from run to run.
        QByteArray d = good;
        for (int k = 0; k < 3; ++k) {
            // The file is far longer than the 15 bytes that three removals can take, so the bound
            // here stays above zero.
            const qsizetype pos = qsizetype(rng.bounded(d.size()));
            // Either one byte becomes a printable ASCII character, 32 to 126, or 0 to 5 bytes are
            // cut out.
            if (rng.bounded(2))
                d[pos] = char(rng.bounded(32, 127));
            else
                d.remove(pos, qsizetype(rng.bounded(6)));
        }
        // Taken anew for each run, because an accepted run leaves its rows in the database for the
        // next.
        const QString before = stan();
        TZorv_ImportDokMagFromXml imp(db(), uid);
        imp.LoadFromData(d);
        bool refused = false;
        try {
            imp.Run();
        } catch (const std::exception&) {
            refused = true;
        }
        // Only a refusal has a known result. Damage inside a value can still give a valid file, so
        // an accepted run is not compared with anything.
        if (refused) {
            EXPECT_EQ(stan(), before) << "seed " << seed << " run " << i << "\n" << d.constData();
        }
        // Checked after both outcomes. It stops the test at once, since later runs would otherwise
        // work inside the transaction left open.
        ASSERT_FALSE(db().inTransaction());
    }
}

} // namespace
} // namespace kalvero::test

namespace kalvero::test {
namespace {

// What a small file leaves in the database, row by row and column by column: a dictionary row the database lacks
// and one it has, a two-level assortment tree new here, cards new, repeated (in another letter case), already here,
// with fewer columns and with an assortment the file does not hold, and lines of every value kind.
QByteArray SmallFile() {
    // The tree has file id 10 for Spożywcze and 11 for Soki, whose AsortRecPath 0000000A is 10 in
    // hexadecimal, its parent. Of the four cards, SOK and KARTON are new, sok repeats the first
    // and A is already in the database. KARTON names assortment 99, which has no row in the file.
    const QString maps = QStringLiteral(
        "<tslKartMag key=\"WK\"><item><WK type=\"2\">'1'</WK><Nazwa type=\"1\">'Inna nazwa'</Nazwa></item>"
        "<item><WK type=\"2\">'3'</WK><Nazwa type=\"1\">'Opakowania'</Nazwa><TypKartoteki type=\"2\">'1'"
        "</TypKartoteki></item></tslKartMag>"
        "<tslJednostkaMiary key=\"JM\"><item><JM type=\"1\">'kg'</JM><Nazwa type=\"1\">'kilogram'</Nazwa>"
        "<Precyzja type=\"2\">'3'</Precyzja></item></tslJednostkaMiary>"
        "<tslVat key=\"Vat\"><item><Vat type=\"1\">'8'</Vat><Aktualny type=\"5\">'1'</Aktualny></item>"
        "<item><Vat type=\"1\">'23'</Vat><Aktualny type=\"5\">'0'</Aktualny></item></tslVat>"
        "<tslAsortyment key=\"AsortNamePath,Nazwa\"><item><Asortyment type=\"3\">'10'</Asortyment>"
        "<AsortNamePath type=\"1\">''</AsortNamePath><AsortRecPath type=\"1\">''</AsortRecPath>"
        "<Typ type=\"1\">'GŁÓWNY'</Typ><Nazwa type=\"1\">'Spożywcze'</Nazwa><MarzaHurt type=\"8\">'12.5000'</MarzaHurt>"
        "</item><item><Asortyment type=\"3\">'11'</Asortyment><AsortNamePath type=\"1\">'Spożywcze\\'</AsortNamePath>"
        "<AsortRecPath type=\"1\">'0000000A\\'</AsortRecPath><Nazwa type=\"1\">'Soki'</Nazwa>"
        "<PokazDlaWWW type=\"5\">'1'</PokazDlaWWW></item></tslAsortyment>"
        "<tslKraje key=\"IDKraju\"><item><IDKraju type=\"1\">'DE'</IDKraju><Nazwa type=\"1\">'Niemcy'</Nazwa></item>"
        "</tslKraje>"
        "<tblKartOp key=\"WK,Indeks\">"
        "<item><WK type=\"2\">'1'</WK><Indeks type=\"1\">'SOK'</Indeks><Nazwa type=\"1\">'Sok ''jabłkowy'''</Nazwa>"
        "<JM type=\"1\">'kg'</JM><VAT type=\"1\">'8'</VAT><Asortyment type=\"3\">'11'</Asortyment>"
        "<AsortymentNazwa type=\"1\">'Soki'</AsortymentNazwa><AsortNamePath type=\"1\">'Spożywcze\\'</AsortNamePath>"
        "<Opis type=\"1\">''</Opis><Zapas_Min type=\"8\">'2.5000'</Zapas_Min><Zmien_JM type=\"5\">'1'</Zmien_JM>"
        "<IDKrajuPochTowaru type=\"1\">'DE'</IDKrajuPochTowaru><DniWaznosciTowaru type=\"2\">'30'"
        "</DniWaznosciTowaru><Grupy type=\"25\">'7'</Grupy></item>"
        "<item><WK type=\"2\">'1'</WK><Indeks type=\"1\">'sok'</Indeks><Nazwa type=\"1\">'Powtórzony'</Nazwa>"
        "<JM type=\"1\">'kg'</JM><VAT type=\"1\">'8'</VAT><Asortyment type=\"3\">'11'</Asortyment>"
        "<AsortymentNazwa type=\"1\">'Soki'</AsortymentNazwa><AsortNamePath type=\"1\">'Spożywcze\\'</AsortNamePath>"
        "<Opis type=\"1\">''</Opis><Zapas_Min type=\"8\">'2.5000'</Zapas_Min><Zmien_JM type=\"5\">'1'</Zmien_JM>"
        "<IDKrajuPochTowaru type=\"1\">'DE'</IDKrajuPochTowaru><DniWaznosciTowaru type=\"2\">'30'"
        "</DniWaznosciTowaru><Grupy type=\"25\">'7'</Grupy></item>"
        "<item><WK type=\"2\">'1'</WK><Indeks type=\"1\">'A'</Indeks><Nazwa type=\"1\">'Nie nadpisuje'</Nazwa>"
        "</item>"
        "<item><WK type=\"2\">'3'</WK><Indeks type=\"1\">'KARTON'</Indeks><Nazwa type=\"1\">'Karton'</Nazwa>"
        "<JM type=\"1\">'szt'</JM><VAT type=\"1\">'23'</VAT><Asortyment type=\"3\">'99'</Asortyment>"
        "<AsortymentNazwa type=\"1\">'Obce'</AsortymentNazwa></item>"
        "</tblKartOp>");
    // An unquoted null and the empty quoted value both occur, so the two can be told apart in the
    // stored rows. The first line names a delivery UID from elsewhere, and the last writes its
    // index as a small letter while the card has a capital.
    const QString items = QStringLiteral(
        "<item><WK type=\"2\">'1'</WK><Indeks type=\"1\">'SOK'</Indeks><Cena type=\"8\">'2.5000'</Cena>"
        "<CenaBrutto type=\"8\">'2.7000'</CenaBrutto><WybranaDostawaUID type=\"1\">'{OBCA}'</WybranaDostawaUID>"
        "<IloscBrutto type=\"8\">'4.1250'</IloscBrutto><IloscNetto type=\"8\">'4.0000'</IloscNetto>"
        "<IloscKlienta type=\"8\">null</IloscKlienta><VAT type=\"1\">'8'</VAT>"
        "<TerminPrzydDoSpoz type=\"11\">'05-03-2025 00:00:00'</TerminPrzydDoSpoz>"
        "<NrZezwSanepidu type=\"1\">'SAN/1'</NrZezwSanepidu><CenaZbytuNetto type=\"8\">'3.1000'</CenaZbytuNetto>"
        "<WazneOd type=\"11\">'05-03-2024 14:07:09'</WazneOd><Opis type=\"1\">'pierwsza ''z'' &lt;b&gt;'</Opis>"
        "<IDKrajuPochTowaru type=\"1\">'DE'</IDKrajuPochTowaru><NrPartiiWpr type=\"1\">'P/7'</NrPartiiWpr></item>"
        "<item><WK type=\"2\">'3'</WK><Indeks type=\"1\">'KARTON'</Indeks><Cena type=\"8\">'0.3000'</Cena><CenaBrutto "
        "type=\"8\">'0.3700'</CenaBrutto>"
        "<IloscBrutto type=\"8\">'100.0000'</IloscBrutto><VAT type=\"1\">'23'</VAT><Opis type=\"1\">''</Opis>"
        "<CenaZakupu type=\"8\">'0.2500'</CenaZakupu></item>"
        "<item><WK type=\"2\">'1'</WK><Indeks type=\"1\">'a'</Indeks><Cena type=\"8\">'1.0000'</Cena><CenaBrutto "
        "type=\"8\">'1.2300'</CenaBrutto>"
        "<IloscBrutto type=\"8\">'1.0000'</IloscBrutto><VAT type=\"1\">'23'</VAT><Opis type=\"1\">null</Opis></item>");
    return File(maps, items);
}

// Every column the import writes, as the database keeps it; keys made here and the moment of writing left out.
QStringList StoredRows(DbConnection& c, const QString& uid) {
    // Turning whole rows into jsonb takes in every column without listing them, so a column added
    // to one of these tables changes the result too. The keys taken away are in lower case because
    // PostgreSQL folds unquoted names.
    QStringList out;
    // Each query has its own order, as the rows are later compared by position. For the tree, a
    // path is cut at its backslashes, and each piece loses its leading zeros and is matched with
    // an id in hexadecimal: 0000000A becomes a, which is id 10. A root has an empty path that
    // matches nothing and shows as a dash.
    for (const char* sql : {
             "SELECT 'KM ' || (to_jsonb(t) - 'aktualizacja' - 'uzytkownik')::text AS s FROM tslKartMag t ORDER BY WK",
             "SELECT 'JM ' || (to_jsonb(t) - 'aktualizacja' - 'uzytkownik')::text AS s FROM tslJednostkaMiary t ORDER "
             "BY JM",
             "SELECT 'VAT ' || (to_jsonb(t) - 'aktualizacja' - 'uzytkownik')::text AS s FROM tslVAT t ORDER BY VAT",
             "SELECT 'KR ' || (to_jsonb(t) - 'aktualizacja' - 'uzytkownik')::text AS s FROM tslKraje t ORDER BY "
             "IDKraju",
             // The tree by names: this database's ids in the paths read back as the names they stand for.
             "SELECT 'AS ' || (to_jsonb(a) - 'asortyment' - 'asortrecpath' - 'aktualizacja' - 'uzytkownik')::text || ' "
             "' || coalesce((SELECT "
             "string_agg(p.Nazwa, '/' ORDER BY s.o) FROM regexp_split_to_table(rtrim(a.AsortRecPath, '\\'), '\\\\') "
             "WITH ORDINALITY s(h, o) JOIN tslAsortyment p ON to_hex(p.Asortyment) = ltrim(lower(s.h), '0')), '-') "
             "AS s FROM tslAsortyment a ORDER BY AsortNamePath, Nazwa",
             "SELECT 'KO ' || (to_jsonb(k) - 'uid' - 'aktualizacja' - 'uzytkownik' - 'asortyment')::text || ' ' || "
             "coalesce((SELECT a.Nazwa FROM tslAsortyment a WHERE a.Asortyment = k.Asortyment), k.Asortyment::text) "
             "AS s FROM tblKartOp k ORDER BY WK, Indeks",
         })
        for (const DbRow& r : c.exec(QString::fromUtf8(sql)))
            out << r.str(QStringLiteral("s"));
    // The line's own key and its delivery key differ from run to run, so both are dropped and only
    // whether they are equal is kept. A delivery UID carried over from the file would show up as a
    // false.
    for (const DbRow& r :
         c.exec(QStringLiteral("SELECT 'L ' || (to_jsonb(l) - 'uid' - 'wybranadostawauid' - 'aktualizacja' - "
                               "'uzytkownik' - 'uid_maintab')::text || ' ' || (l.UID = l.WybranaDostawaUID) AS s "
                               "FROM tblDokTransSzcz l WHERE UID_MainTab = ? ORDER BY WK, Indeks"),
                {uid}))
        out << r.str(QStringLiteral("s"));
    return out;
}

class DokMagXmlRows : public StockTest {};

// The rows a small file leaves are the ones the import has always left, to the column.
TEST_F(DokMagXmlRows, SmallFileStoresTheSameRowsAsBefore) {
    const QString uid = doc(1, 101, QStringLiteral("2024-03-05"));
    TZorv_ImportDokMagFromXml imp(db(), uid);
    // Stops here if the file cannot be read, as the rest would then say nothing about the rows.
    ASSERT_TRUE(imp.LoadFromData(SmallFile()));
    const TDokMagXmlWynik w = imp.Run();
    EXPECT_EQ(w.linie, 3);
    QStringList dodane;
    for (auto it = w.dodane.cbegin(); it != w.dodane.cend(); ++it)
        dodane << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
    // Sorted so that the text compared does not depend on the order in which the container is
    // walked.
    dodane.sort();
    // Counts rows really added, not rows in the file: tslKartMag and tslVat list two each but one
    // of each is already there, and the four cards give two.
    EXPECT_EQ(dodane.join(QLatin1Char(' ')).toStdString(),
              "tblKartOp=2 tslAsortyment=2 tslJednostkaMiary=1 tslKartMag=1 tslKraje=1 tslVat=1");
    // Written down from the import as it stood before its reading and writing were batched.
    QFile f(kalvero::test::BuildPath(EXCHANGE_EXPECTED_DIR "/dokmag_xml_rows.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is opened without text mode, so its line ends have to be bare line feeds; a
    // carriage return would stay in the expected row. The empty piece after the last line feed is
    // skipped.
    const QStringList expected = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList rows = StoredRows(db(), uid);
    // Must stop the test on a difference, because the loop below uses one index for both lists.
    ASSERT_EQ(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].toStdString(), expected[i].toStdString());
}

} // namespace
} // namespace kalvero::test

namespace kalvero::test {
namespace {

// One bad value in the last record of a file costs the whole run: nothing of the file stays, and the message names
// the record and its column, also for a value its column refuses by its type or its own rule (before, a number too
// large for a line's or a card's column and a date before the program's first day were told without their line or
// row and column).
TEST_F(DokMagXmlRows, ABadLastRecordCostsTheWholeRunAndIsNamed) {
    const QString uid = doc(1, 101, QStringLiteral("2024-03-05"));
    QString lines;
    // Makes 39 good lines, so the line added after them in a case is number 40, the number its
    // message must give.
    for (int i = 1; i < 40; ++i)
        lines += Line(QStringLiteral("'linia %1'").arg(i));
    // The bad card stands in a second tblKartOp list after the good one and is still called row 1,
    // so rows are numbered within their own list. The overlong numbers read as valid numbers and
    // fail only on the size of the column, yet the message must name the place just as for text
    // that is no number.
    const struct {
        const char* name;
        QByteArray file;
        const char* said;
    } cases[] = {
        {"the last line", File(Card(), lines + Line(QStringLiteral("'ostatnia'"), QStringLiteral("'4,5'"))),
         "Pozycja nr 40 pliku, kolumna IloscBrutto: Wartość '4,5' nie jest poprawną liczbą (typ 8)"},
        {"the last line, a number too large for its column",
         File(Card(), lines + Line(QStringLiteral("'ostatnia'"), QStringLiteral("'123456789012345678'"))),
         "Pozycja nr 40 pliku, kolumna IloscBrutto: Błąd przepełnienia przy konwersji zmiennych typu numeric"},
        {"the last line, a date before the program's first day",
         File(Card(),
              lines + Line(QStringLiteral("'ostatnia'"))
                          .replace(QStringLiteral("</Opis>"),
                                   QStringLiteral("</Opis><WazneOd type=\"11\">'01-01-1700 00:00:00'</WazneOd>"))),
         "Pozycja nr 40 pliku, kolumna WazneOd: \"1700-01-01\" nie jest poprawną datą (od 01-01-1753 do 31-12-9999)."},
        {"the last card",
         File(Card() + QStringLiteral("<tblKartOp key=\"WK,Indeks\"><item><WK type=\"2\">'1'</WK><Indeks "
                                      "type=\"1\">'Y'</Indeks><Zapas_Min type=\"8\">'dużo'</Zapas_Min></item>"
                                      "</tblKartOp>"),
              lines),
         "Wiersz nr 1 tabeli tblKartOp w pliku, kolumna Zapas_Min: Wartość 'dużo' nie jest poprawną liczbą (typ 8)"},
        {"the last card, a number too large for its column",
         File(Card() + QStringLiteral("<tblKartOp key=\"WK,Indeks\"><item><WK type=\"2\">'1'</WK><Indeks "
                                      "type=\"1\">'Y'</Indeks><Zapas_Min type=\"8\">'123456789012345678901'"
                                      "</Zapas_Min></item></tblKartOp>"),
              lines),
         "Wiersz nr 1 tabeli tblKartOp w pliku, kolumna Zapas_Min: Błąd przepełnienia przy konwersji zmiennych typu "
         "numeric"},
    };
    // Counts toolKsiegowanie along with the lines and cards, so an entry left there by a failed
    // run is noticed too.
    auto stan = [this] {
        return db()
            .scalar(QStringLiteral("SELECT (SELECT count(*) FROM tblDokTransSzcz) || '/' || (SELECT count(*) FROM "
                                   "tblKartOp) || '/' || (SELECT count(*) FROM toolKsiegowanie)"))
            .toString();
    };
    // The cases share one document. That works because each must leave the database as it found
    // it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = stan();
        TZorv_ImportDokMagFromXml imp(db(), uid);
        // Every file here is well formed, so loading succeeds and the bad value has to come to
        // light in Run.
        ASSERT_TRUE(imp.LoadFromData(c.file));
        try {
            imp.Run();
            // Reached only when Run returns normally; without it a bad file that was imported
            // would skip the message check unnoticed.
            ADD_FAILURE() << "imported";
        } catch (const EDokMagXmlError& e) {
            // Only this exception type is caught, so an overflow reported by the database must
            // arrive as EDokMagXmlError; another type would leave the test body and fail it. The
            // whole text is compared, place and reason together.
            EXPECT_EQ(std::string(e.what()), std::string(c.said));
        }
        EXPECT_EQ(stan(), before);
        EXPECT_FALSE(db().inTransaction());
    }
}

} // namespace
} // namespace kalvero::test
