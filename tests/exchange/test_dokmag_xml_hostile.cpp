// Stock-document XML files that try to make the import write what it must not: each is refused whole or stored as
// plain values, never as SQL.
#include "StockFixture.h"
#include "U_DokMagXml.h"

#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>

namespace kalvero::test {
namespace {

QString Card(const QString& extra = {}) {
    return QStringLiteral("<tblKartOp key=\"WK,Indeks\"><item><WK type=\"2\">'1'</WK><Indeks type=\"1\">'X'</Indeks>"
                          "<Nazwa type=\"1\">'Towar X'</Nazwa><JM type=\"1\">'szt'</JM><VAT type=\"1\">'23'</VAT>"
                          "<Asortyment type=\"3\">'7'</Asortyment><AsortymentNazwa type=\"1\">'Obce'</AsortymentNazwa>"
                          "<AsortNamePath type=\"1\">''</AsortNamePath>%1</item></tblKartOp>")
        .arg(extra);
}

QString Line(const QString& opis = QStringLiteral("'opis'"), const QString& ilosc = QStringLiteral("'4.000'")) {
    return QStringLiteral("<item><WK type=\"2\">'1'</WK><Indeks type=\"1\">'X'</Indeks><Cena type=\"8\">'2.5000'</Cena>"
                          "<CenaBrutto type=\"8\">'3.0800'</CenaBrutto><IloscBrutto type=\"8\">%2</IloscBrutto>"
                          "<VAT type=\"1\">'23'</VAT><Opis type=\"1\">%1</Opis>"
                          "<NrPartiiWpr type=\"1\">'P1'</NrPartiiWpr></item>")
        .arg(opis, ilosc);
}

QByteArray File(const QString& maps, const QString& items, const QString& prolog = {}) {
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n") + prolog +
            QStringLiteral("<ZorvDokMag><desc>Dokument magazynowy</desc><header><Nr_dokum type=\"3\">'5'</Nr_dokum>"
                           "</header><items>") +
            items + QStringLiteral("</items><maps>") + maps + QStringLiteral("</maps></ZorvDokMag>"))
        .toUtf8();
}

struct HostileCase {
    const char* name;
    std::function<QByteArray()> file;
    bool refused;
    // What the database holds afterwards, as "column|column" of the one card X and its line; empty: nothing.
    QString card;
    QString line;
    int kartMag = 0; // card files added
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

const HostileCase Cases[] = {
    {"a key attribute that is SQL",
     [] {
         return File(QStringLiteral("<tslKartMag key=\"WK) OR 1=1; DROP TABLE tslKartMag; --\"><item><WK type=\"2\">"
                                    "'9'</WK><Nazwa type=\"1\">'Nowa'</Nazwa></item></tslKartMag>") +
                         Card(),
                     Line());
     },
     false, QStringLiteral("Towar X|0|Obce"), QStringLiteral("opis|4.000|P1"), 1},
    {"a table not on the list",
     [] {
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
         return File(Card(QStringLiteral("<Grupy type=\"25\">'7'</Grupy><Uzytkownik type=\"1\">'intruz'</Uzytkownik>"
                                         "<Nazwa type=\"1\">'Druga nazwa'</Nazwa>")),
                     Line());
     },
     false, QStringLiteral("Towar X|0|Obce"), QStringLiteral("opis|4.000|P1")},
    {"an entity declaration",
     [] {
         return File(Card(), Line(QStringLiteral("'&e;'")),
                     QStringLiteral("<!DOCTYPE ZorvDokMag [<!ENTITY e \"duzo\">]>"));
     },
     true,
     {},
     {}},
    {"whitespace and comments between elements",
     [] {
         QString maps = Card();
         QString line = Line();
         for (QString* s : {&maps, &line})
             s->replace(QStringLiteral("><"), QStringLiteral(">\r\n    <!-- x -->\t<"));
         return File(maps, QStringLiteral("\n  ") + line + QStringLiteral("\n  "));
     },
     false, QStringLiteral("Towar X|0|Obce"), QStringLiteral("opis|4.000|P1")},
    {"placeholder and SQL text inside values",
     [] {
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

class DokMagXmlHostile : public StockTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(DokMagXmlHostile, RefusedWholeOrStoredAsPlainValues) {
    const HostileCase& c = GetParam();
    const QString uid = doc(1, 101, QStringLiteral("2024-03-05"));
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
    imp.LoadFromData(c.file());
    bool refused = false;
    try {
        imp.Run();
    } catch (const std::exception& e) {
        refused = true;
        EXPECT_TRUE(c.refused) << e.what();
    }
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(counts(c.kartMag), before);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nazwa || '|' || Asortyment || '|' || AsortymentNazwa || "
                                         "CASE WHEN Grupy <> 0 OR Uzytkownik = 'intruz' THEN '|obce kolumny' ELSE '' "
                                         "END FROM tblKartOp WHERE Indeks = 'X'"))
                  .toString(),
              c.card);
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
    const QByteArray good = File(Card(), Line() + Line(QStringLiteral("'drugi'")));
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator rng(seed);
    auto stan = [this] {
        return db()
            .scalar(QStringLiteral("SELECT (SELECT count(*) FROM tblDokTransSzcz) || '/' || (SELECT count(*) FROM "
                                   "tblKartOp) || '/' || (SELECT count(*) FROM tslKartMag)"))
            .toString();
    };
    for (int i = 0; i < 40; ++i) {
        QByteArray d = good;
        for (int k = 0; k < 3; ++k) {
            const qsizetype pos = qsizetype(rng.bounded(d.size()));
            if (rng.bounded(2))
                d[pos] = char(rng.bounded(32, 127));
            else
                d.remove(pos, qsizetype(rng.bounded(6)));
        }
        const QString before = stan();
        TZorv_ImportDokMagFromXml imp(db(), uid);
        imp.LoadFromData(d);
        bool refused = false;
        try {
            imp.Run();
        } catch (const std::exception&) {
            refused = true;
        }
        if (refused) {
            EXPECT_EQ(stan(), before) << "seed " << seed << " run " << i << "\n" << d.constData();
        }
        ASSERT_FALSE(db().inTransaction());
    }
}

} // namespace
} // namespace kalvero::test
