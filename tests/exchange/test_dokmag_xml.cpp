// The stock-document XML: its exact bytes, a document carried from one database into another, and files that try
// to make the import write what it must not.
#include "ExchangeFixture.h"
#include "U_DokMagXml.h"
#include "U_DokMagXmlDb.h"
#include "U_ImportDokMagFromTXT.h"
#include "Waits.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvero::test {
namespace {

class DokMagXml : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        towary = db().scalar(QStringLiteral("INSERT INTO tslAsortyment (Nazwa, MarzaHurt) VALUES ('Towary', 12.5) "
                                            "RETURNING Asortyment"))
                     .toInt();
        napoje = db().scalar(QStringLiteral("INSERT INTO tslAsortyment (Nazwa, AsortRecPath, PokazDlaWWW) "
                                            "VALUES ('Napoje', ?, true) RETURNING Asortyment"),
                             {QStringLiteral("%1\\").arg(towary, 8, 16, QLatin1Char('0')).toUpper()})
                     .toInt();
        db().exec(QStringLiteral("UPDATE tblKartOp SET Asortyment = ?, Opis = 'Żółty sok ''Ala''', "
                                 "KodKreskowy = '5900000000017' WHERE Indeks = 'A'"),
                  {napoje});
        db().exec(QStringLiteral("UPDATE tblKartOp SET Asortyment = ? WHERE Indeks <> 'A'"), {towary});
        przyjecie = doc(1, 101, QStringLiteral("2024-03-05 14:07:09"));
        dostawa = line(przyjecie, QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("12.5"));
        wydanie = doc(1, 201, QStringLiteral("2024-03-06"));
        l1 = line(wydanie, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("20"), 1, dostawa);
        db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET Opis = 'Sok <NrPartiiWpr> & \"ż\"', "
                                 "WazneOd = '2024-03-05' WHERE UID = ?"),
                  {l1});
    }
    QByteArray exported(int mode, const QString& uid) {
        TZorv_EksportDokMagToXml w(db(), mode, uid);
        return w.GetXmlText();
    }
    // The stock window's import of the file at `path` into document `doc` on `c`: its result, or what it was refused
    // with.
    static void importuj(DbConnection& c, const QString& doc, const QString& path, TDokMagXmlWynik& wynik,
                         QString& blad) {
        try {
            TZorv_ImportDokMagFromXml imp(c, doc);
            if (imp.LoadFromFile(path) == 1)
                wynik = imp.Run();
        } catch (const std::exception& e) {
            blad = QString::fromUtf8(e.what());
        }
    }
    // Runs `work` for each of `users` users on a connection of its own to the second database, all started while a
    // third user holds what `hold` takes in its transaction and seen waiting for it; then the third lets go and each
    // is joined. The workstations are kept in `stanowiska` for what the server told them.
    void naRaz(int users, const QString& hold, const std::function<void(DbConnection&, int)>& work,
               std::vector<std::unique_ptr<Workstation>>& stanowiska) {
        const ConnectParams p = secondParams();
        // Held here, so that a failed wait lets the users go before the caller joins them.
        DbConnection trzeci;
        trzeci.open(p);
        trzeci.beginTransaction();
        trzeci.exec(hold);
        for (int i = 0; i < users; ++i) {
            stanowiska.push_back(std::make_unique<Workstation>());
            stanowiska.back()->start(p, [work, i](DbConnection& c) { work(c, i); });
            ASSERT_TRUE(stanowiska.back()->waitsForLock(p)) << "user " << i << " waits for the third";
        }
        trzeci.commit();
        for (auto& s : stanowiska)
            s->join();
    }
    int towary = 0, napoje = 0;
    QString przyjecie, dostawa, wydanie, l1;
};

// The reference is written out from the file's description: order, type codes, literals and UTF-8 letters.
TEST_F(DokMagXml, WritesTheDocumentByteForByte) {
    const QByteArray xml = exported(0, wydanie);
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
                            "<ZorvDokMag><desc>Dokument magazynowy</desc><header>";
    ASSERT_TRUE(xml.startsWith(head));
    // The header: every column of the document's row in the table's order, in the program's spelling.
    const QByteArray header = QStringLiteral("<header><UID type=\"1\">'%1'</UID><Nr_Mag type=\"2\">'1'</Nr_Mag>"
                                             "<KodDok type=\"2\">'201'</KodDok><Prefix type=\"1\">null</Prefix>"
                                             "<Nr_dokum type=\"3\">'1'</Nr_dokum><Suffix type=\"1\">null</Suffix>"
                                             "<Data_wystawienia type=\"11\">'06-03-2024 00:00:00'</Data_wystawienia>")
                                  .arg(wydanie)
                                  .toUtf8();
    EXPECT_TRUE(xml.contains(header));
    EXPECT_TRUE(xml.contains("<Waluta type=\"1\">'Z\xC5\x81'</Waluta>"));
    EXPECT_TRUE(xml.contains("<Kurs type=\"8\">null</Kurs>"));
    EXPECT_TRUE(xml.contains("<TransakcjaTrojstronna type=\"5\">'0'</TransakcjaTrojstronna>"));
    // The line: its 23 columns, the delivery's purchase prices in Cena and CenaBrutto (12.50 net, 15.38 at 23 %),
    // its own prices in CenaZbytuNetto and, added last, CenaZbytuBrutto.
    const QString item =
        QStringLiteral(
            "<items><item><WK type=\"2\">'1'</WK><Indeks type=\"1\">'A'</Indeks>"
            "<Cena type=\"8\">'12.5000'</Cena><CenaBrutto type=\"8\">'15.3800'</CenaBrutto>"
            "<WybranaDostawaUID type=\"1\">'%2'</WybranaDostawaUID><UpustProcent type=\"8\">null</UpustProcent>"
            "<WskaznikZmiany type=\"2\">'1'</WskaznikZmiany><IloscBrutto type=\"8\">'2.0000'</IloscBrutto>"
            "<IloscNetto type=\"8\">null</IloscNetto><IndeksKlienta type=\"1\">null</IndeksKlienta>"
            "<IloscKlienta type=\"8\">null</IloscKlienta><VAT type=\"1\">'23'</VAT>"
            "<TerminPrzydDoSpoz type=\"11\">null</TerminPrzydDoSpoz>"
            "<NrZezwSanepidu type=\"1\">null</NrZezwSanepidu>"
            "<CenaZbytuNetto type=\"8\">'20.0000'</CenaZbytuNetto>"
            "<WazneOd type=\"11\">'05-03-2024 00:00:00'</WazneOd>"
            "<Opis type=\"1\">'Sok &lt;NrPartiiWpr&gt; &amp; \"ż\"'</Opis><UID type=\"1\">'%3'</UID>"
            "<UID_MainTab type=\"1\">'%1'</UID_MainTab><IDKrajuPochTowaru type=\"1\">null</IDKrajuPochTowaru>"
            "<NrPartiiWpr type=\"1\">null</NrPartiiWpr><Zatwierdzone type=\"5\">'0'</Zatwierdzone>"
            "<DrukarkaFiskalna type=\"5\">'0'</DrukarkaFiskalna>"
            "<CenaZbytuBrutto type=\"8\">'20.0000'</CenaZbytuBrutto></item></items>")
            .arg(wydanie, dostawa, l1);
    const QString maps =
        QStringLiteral(
            "<maps><tslKartMag key=\"WK\"><item><WK type=\"2\">'1'</WK><Nazwa type=\"1\">'Towary'</Nazwa>"
            "<TypKartoteki type=\"2\">'1'</TypKartoteki></item><item><WK type=\"2\">'2'</WK>"
            "<Nazwa type=\"1\">'Usługi'</Nazwa><TypKartoteki type=\"2\">'2'</TypKartoteki></item></tslKartMag>"
            "<tslJednostkaMiary key=\"JM\"><item><JM type=\"1\">'szt'</JM><Nazwa type=\"1\">'sztuka'</Nazwa>"
            "<Precyzja type=\"2\">'0'</Precyzja></item></tslJednostkaMiary>"
            "<tslVat key=\"Vat\"><item><Vat type=\"1\">'23'</Vat><Aktualny type=\"5\">'1'</Aktualny>"
            "<WymaganeKWIU type=\"5\">'0'</WymaganeKWIU><Sumowac type=\"5\">null</Sumowac></item></tslVat>"
            "<tslAsortyment key=\"AsortNamePath,Nazwa\"><item><Asortyment type=\"3\">'%1'</Asortyment>"
            "<AsortNamePath type=\"1\">''</AsortNamePath><AsortRecPath type=\"1\">''</AsortRecPath>"
            "<Typ type=\"1\">'GŁÓWNY'</Typ><Nazwa type=\"1\">'Towary'</Nazwa><MarzaHurt "
            "type=\"8\">'12.5000'</MarzaHurt>"
            "<MarzaDetal type=\"8\">null</MarzaDetal><PokazDlaWWW type=\"5\">'0'</PokazDlaWWW></item>"
            "<item><Asortyment type=\"3\">'%2'</Asortyment><AsortNamePath type=\"1\">'Towary\\'</AsortNamePath>"
            "<AsortRecPath type=\"1\">'%3\\'</AsortRecPath><Typ type=\"1\">'PODRZĘDNY'</Typ>"
            "<Nazwa type=\"1\">'Napoje'</Nazwa><MarzaHurt type=\"8\">null</MarzaHurt>"
            "<MarzaDetal type=\"8\">null</MarzaDetal><PokazDlaWWW type=\"5\">'1'</PokazDlaWWW></item></tslAsortyment>"
            "<tslKraje key=\"IDKraju\"><item><IDKraju type=\"1\">'PL'</IDKraju><Nazwa type=\"1\">'Polska'</Nazwa>"
            "</item></tslKraje><tblKartOp key=\"WK,Indeks\"><item><WK type=\"2\">'1'</WK><Indeks "
            "type=\"1\">'A'</Indeks>")
            .arg(towary)
            .arg(napoje)
            .arg(QStringLiteral("%1").arg(towary, 8, 16, QLatin1Char('0')).toUpper());
    EXPECT_TRUE(xml.contains((QStringLiteral("</header>") + item + maps).toUtf8())) << xml.constData();
    // The card: every column of it, texts with apostrophes doubled; one card however many lines.
    EXPECT_TRUE(xml.contains(QStringLiteral("<Asortyment type=\"3\">'%1'</Asortyment><AsortymentNazwa type=\"1\">"
                                            "'Napoje'</AsortymentNazwa><AsortNamePath type=\"1\">'Towary\\'"
                                            "</AsortNamePath>")
                                 .arg(napoje)
                                 .toUtf8()));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Opis type=\"1\">'Żółty sok ''Ala'''</Opis>").toUtf8()));
    EXPECT_TRUE(xml.endsWith("</item></tblKartOp></maps></ZorvDokMag>"));
    EXPECT_EQ(xml.count("<tblKartOp "), 1);
}

TEST_F(DokMagXml, ModeOneKeepsTheLinesOwnPricesAndCardsOnce) {
    line(wydanie, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("21"), 1, dostawa);
    const QByteArray xml = exported(1, wydanie);
    EXPECT_TRUE(xml.contains("<Cena type=\"8\">'20.0000'</Cena><CenaBrutto type=\"8\">'20.0000'</CenaBrutto>"));
    EXPECT_TRUE(xml.contains("<Cena type=\"8\">'21.0000'</Cena><CenaBrutto type=\"8\">'21.0000'</CenaBrutto>"));
    EXPECT_FALSE(xml.contains("'12.5000'</Cena>"));
    EXPECT_EQ(xml.count("<tblKartOp key=\"WK,Indeks\"><item>"), 1);
    EXPECT_EQ(xml.count("<Indeks type=\"1\">'A'</Indeks><UID"), 1);
    // A document without lines: empty items, the dictionaries, no cards.
    const QByteArray empty = exported(0, doc(1, 213, QStringLiteral("2024-03-07")));
    EXPECT_TRUE(empty.contains("<items></items><maps><tslKartMag key=\"WK\">"));
    EXPECT_FALSE(empty.contains("tblKartOp"));
}

std::string Rows(DbConnection& c, const QString& sql, const QVariantList& args = {}) {
    QStringList out;
    for (const DbRow& r : c.exec(sql, args))
        out << r.str(QStringLiteral("s"));
    return out.join(QLatin1Char('|')).toStdString();
}

// Everything the second database lacked arrives with the lines, the assortment tree under this database's ids; two
// alike lines are two lines. The same file read again into the document adds nothing and says so.
TEST_F(DokMagXml, CarriesADocumentIntoAnotherDatabase) {
    line(wydanie, QStringLiteral("B"), QStringLiteral("0"), QStringLiteral("3.25"));
    line(wydanie, QStringLiteral("B"), QStringLiteral("0"), QStringLiteral("3.25"));
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET UpustProcent = 10, IndeksKlienta = 'K-7' WHERE UID = ?"),
              {l1});
    const QString path = file(QStringLiteral("dok.xml"));
    {
        TZorv_EksportDokMagToXml w(db(), 1, wydanie);
        ASSERT_TRUE(w.SaveToFile(path));
    }
    DbConnection& cel = second();
    // Ids of the second database differ from the first: a node of its own is there before.
    cel.exec(QStringLiteral("INSERT INTO tslAsortyment (Nazwa) VALUES ('Inne')"));
    TZorv_ImportDokMagFromXml imp(cel, secondDoc());
    ASSERT_EQ(imp.LoadFromFile(path), 1);
    ASSERT_TRUE(imp.IsStockDocument());
    EXPECT_EQ(imp.ConfirmationText(), QStringLiteral("Czy chcesz dodać zawartość dokumentu nr 1,\r\nz dnia 06-03-2024, "
                                                     "magazynu 1, kodu 201 ?"));
    const TDokMagXmlWynik w = imp.Run();
    EXPECT_EQ(w.linie, 3);
    EXPECT_EQ(w.juzDodane, 0);
    for (const char* sql :
         {"SELECT WK || ' ' || Nazwa || ' ' || TypKartoteki AS s FROM tslKartMag ORDER BY WK",
          "SELECT JM || ' ' || Nazwa || ' ' || Precyzja AS s FROM tslJednostkaMiary ORDER BY JM",
          "SELECT VAT || ' ' || Aktualny || ' ' || WymaganeKWiU AS s FROM tslVAT ORDER BY VAT",
          "SELECT WK || ' ' || Indeks || ' ' || Nazwa || ' ' || JM || ' ' || VAT || ' ' || coalesce(Opis, '-') || ' ' "
          "|| AsortNamePath || AsortymentNazwa || ' ' || coalesce(KodKreskowy, '-') AS s FROM tblKartOp "
          "WHERE Indeks <> 'USL' ORDER BY WK, Indeks"}) {
        EXPECT_EQ(Rows(cel, QString::fromUtf8(sql)), Rows(db(), QString::fromUtf8(sql))) << sql;
    }
    // The tree: the same names under the same parents, under this database's ids.
    EXPECT_EQ(Rows(cel, QStringLiteral("SELECT AsortNamePath || Nazwa || ' ' || Typ || ' ' || PokazDlaWWW || ' ' || "
                                       "coalesce(MarzaHurt::text, '-') AS s FROM tslAsortyment ORDER BY 1")),
              std::string("Inne GŁÓWNY false -|Towary GŁÓWNY false 12.50|Towary\\Napoje PODRZĘDNY true -"));
    const int napojeCel =
        cel.scalar(QStringLiteral("SELECT Asortyment FROM tslAsortyment WHERE Nazwa = 'Napoje'")).toInt();
    const int towaryCel =
        cel.scalar(QStringLiteral("SELECT Asortyment FROM tslAsortyment WHERE Nazwa = 'Towary'")).toInt();
    EXPECT_NE(napojeCel, napoje);
    EXPECT_EQ(cel.scalar(QStringLiteral("SELECT Asortyment FROM tblKartOp WHERE Indeks = 'A'")).toInt(), napojeCel);
    EXPECT_EQ(cel.scalar(QStringLiteral("SELECT AsortRecPath FROM tslAsortyment WHERE Asortyment = ?"), {napojeCel})
                  .toString(),
              QStringLiteral("%1\\").arg(towaryCel, 8, 16, QLatin1Char('0')).toUpper());
    // The lines: the file's values with their discounts and client codes, new keys, each line its own delivery.
    const QString lines =
        QStringLiteral("SELECT WK || ' ' || Indeks || ' ' || IloscBrutto || ' ' || Cena || ' ' || CenaBrutto || ' ' "
                       "|| VAT || ' ' || coalesce(Opis, '-') || ' ' || coalesce(WazneOd::text, '-') || ' ' "
                       "|| coalesce(UpustProcent::text, '-') || ' ' || coalesce(IndeksKlienta, '-') AS s "
                       "FROM tblDokTransSzcz WHERE UID_MainTab = ? ORDER BY Indeks");
    EXPECT_EQ(Rows(cel, lines, {secondDoc()}), Rows(db(), lines, {wydanie}));
    EXPECT_EQ(cel.scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE UID_MainTab = ? AND "
                                        "UID = WybranaDostawaUID AND UID <> ? AND WskaznikZmiany = 1"),
                         {secondDoc(), l1})
                  .toInt(),
              3);
    TZorv_ImportDokMagFromXml again(cel, secondDoc());
    again.LoadFromFile(path);
    const TDokMagXmlWynik w2 = again.Run();
    EXPECT_EQ(w2.linie, 0);
    EXPECT_EQ(w2.juzDodane, 3);
    EXPECT_TRUE(w2.dodane.isEmpty());
    EXPECT_EQ(
        cel.scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {secondDoc()}).toInt(),
        3);
}

// The file is read once, when it is loaded: what the question showed is what the import writes, whatever happens to
// the file afterwards, and what the reading set aside for the import lies in a temporary file that goes with the
// importer (before, the import read the file again and refused it once it had changed or gone).
TEST_F(DokMagXml, TheImportWritesWhatTheLoadingReadAndLeavesNoFileBehind) {
    line(wydanie, QStringLiteral("B"), QStringLiteral("0"), QStringLiteral("3.25"));
    const QString path = file(QStringLiteral("dok.xml"));
    {
        TZorv_EksportDokMagToXml w(db(), 1, wydanie);
        ASSERT_TRUE(w.SaveToFile(path));
    }
    QTemporaryDir temp;
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    auto setAside = [&] { return QDir(temp.path()).entryList(QDir::Files).size(); };
    DbConnection& cel = second();
    {
        TZorv_ImportDokMagFromXml imp(cel, secondDoc());
        ASSERT_EQ(imp.LoadFromFile(path), 1);
        ASSERT_TRUE(imp.IsStockDocument());
        ASSERT_TRUE(QFile::remove(path));
        const TDokMagXmlWynik w = imp.Run();
        EXPECT_EQ(w.linie, 2);
    }
    EXPECT_EQ(setAside(), 0);
    qputenv("TMPDIR", tmpdir);
    const QString lines = QStringLiteral("SELECT Indeks || ' ' || IloscBrutto || ' ' || Cena AS s FROM tblDokTransSzcz "
                                         "WHERE UID_MainTab = ? ORDER BY Indeks");
    EXPECT_EQ(Rows(cel, lines, {secondDoc()}), Rows(db(), lines, {wydanie}));
}

// A card new to the database by its item code whose UID another card of the database holds is no card another user
// added meanwhile: the import is refused whole, naming the row, and writes nothing.
TEST_F(DokMagXml, ACardWhoseUidAnotherCardHoldsIsRefusedWhole) {
    const QString path = file(QStringLiteral("dok.xml"));
    {
        TZorv_EksportDokMagToXml w(db(), 1, wydanie);
        ASSERT_TRUE(w.SaveToFile(path));
    }
    const QString uid = db().scalar(QStringLiteral("SELECT UID FROM tblKartOp WHERE Indeks = 'A'")).toString();
    DbConnection& cel = second();
    cel.execScript(QStringLiteral(R"(
        INSERT INTO tslKartMag (WK, Nazwa, TypKartoteki) VALUES (1, 'Towary', 1);
        INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('szt', 'sztuka', 0);
        INSERT INTO tslVAT (VAT) VALUES ('23');
    )"));
    cel.exec(QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, UID, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) "
                            "VALUES (1, 'INNY', ?, 'Inny', 0, '', 'szt', '23')"),
             {uid});
    TZorv_ImportDokMagFromXml imp(cel, secondDoc());
    ASSERT_EQ(imp.LoadFromFile(path), 1);
    try {
        imp.Run();
        ADD_FAILURE() << "the import went through";
    } catch (const EDokMagXmlError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("tabeli tblKartOp w pliku nie może zostać "
                                                                        "dodany")))
            << e.what();
    }
    EXPECT_EQ(cel.scalar(QStringLiteral("SELECT count(*) FROM tblKartOp")).toInt(), 1);
    EXPECT_EQ(cel.scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz")).toInt(), 0);
    EXPECT_EQ(cel.scalar(QStringLiteral("SELECT count(*) FROM tslAsortyment")).toInt(), 0);
}

// A line of a file is known by the hash of its values as the server writes them as a jsonb object: the import hashed
// that text on the server before and hashes it itself now, so a file read in before is still known. Each case holds
// values of one kind as the reader gives them, and the server's own text of the same values is the reference.
using DokMagXmlSkrot = DbTest;

TEST_F(DokMagXmlSkrot, ALineIsKnownByTheHashTheServerGivesItsValues) {
    const QStringList names = XmlKolumnyLinii().mid(1);
    auto line = [&](std::initializer_list<std::pair<const char*, QVariant>> set) {
        QVariantList v(names.size());
        for (const auto& [name, value] : set)
            v[names.indexOf(QString::fromLatin1(name))] = value;
        return v;
    };
    struct Case {
        const char* name;
        QVariantList values;
    };
    const Case cases[] = {
        {"every value missing", line({})},
        {"an everyday line", line({{"WK", 1},
                                   {"Indeks", QStringLiteral("T000002")},
                                   {"Cena", QStringLiteral("1.2500")},
                                   {"IloscBrutto", QStringLiteral("2.000")},
                                   {"VAT", QStringLiteral("23")},
                                   {"Opis", QStringLiteral("pozycja '1' <b>")},
                                   {"WazneOd", QDateTime(QDate(2026, 1, 2), QTime(0, 0))},
                                   {"TerminPrzydDoSpoz", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58))}})},
        {"dates of the first and the last years",
         line({{"WazneOd", QDateTime(QDate(999, 5, 6), QTime(0, 0))},
               {"TerminPrzydDoSpoz", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))}})},
        {"quotes and backslashes", line({{"Opis", QStringLiteral("a \"b\" \\c\\ \\\"")}})},
        {"control characters",
         line({{"Opis", QStringLiteral("t\tn\nr\rb\bf\f") + QChar(1) + QChar(0x1f) + QChar(0x7f) + QChar(0x20)}})},
        {"letters beyond ASCII",
         line({{"Opis", QStringLiteral("Zażółć gęślą jaźń € \U0001F600")}, {"Indeks", QStringLiteral("ŁÓDŹ")}})},
        {"whole numbers and Booleans",
         line({{"WK", qlonglong(9223372036854775807LL)}, {"IDKrajuPochTowaru", -5}, {"Cena", true}, {"Opis", false}})},
        {"empty texts", line({{"Opis", QStringLiteral("")}, {"Indeks", QStringLiteral(" ")}})},
    };
    for (const Case& c : cases) {
        QStringList pairs;
        QVariantList args;
        for (int i = 0; i < names.size(); ++i) {
            const QVariant& v = c.values[i];
            const char* type = "text";
            QVariant arg = v;
            if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                type = "bigint";
            else if (v.typeId() == QMetaType::Bool)
                type = "boolean";
            else if (v.typeId() == QMetaType::QDateTime)
                arg = v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
            pairs << QStringLiteral("'%1', CAST(? AS %2)").arg(names[i].toLower(), QLatin1String(type));
            args << arg;
        }
        const QString server =
            db().scalar(
                    QStringLiteral("SELECT encode(sha256(convert_to(CAST(jsonb_build_object(%1) AS text), 'UTF8')), "
                                   "'hex')")
                        .arg(pairs.join(QStringLiteral(", "))),
                    args)
                .toString();
        EXPECT_EQ(XmlSkrotLinii(c.values), server) << c.name;
    }
}

// Several users read one file that brings cards, dictionary rows and assortments new to the database, each into a
// document of their own, at the same moment: all reach the first insert while a third user holds the tables, and
// when it lets go every import goes through, every document gets the file's lines and each new row is made once
// (before, all but one failed with a duplicate key, and the assortments were made once per user).
class DokMagXmlAtOnce : public DokMagXml, public ::testing::WithParamInterface<int> {};

TEST_P(DokMagXmlAtOnce, EachNewRowIsMadeOnceAndEveryDocumentGetsItsLines) {
    const int users = GetParam();
    const QString path = file(QStringLiteral("dok.xml"));
    {
        TZorv_EksportDokMagToXml w(db(), 1, wydanie);
        ASSERT_TRUE(w.SaveToFile(path));
    }
    DbConnection& cel = second();
    QStringList docs;
    for (int i = 0; i < users; ++i) {
        docs << QStringLiteral("{CEL%1}").arg(i);
        cel.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, "
                                "IDOdbiorcy, Waluta) VALUES (?, 1, 101, 0, '2024-03-06', 1, 'ZŁ')"),
                 {docs.last()});
    }
    std::vector<TDokMagXmlWynik> wyniki(users);
    std::vector<QString> bledy(users);
    std::vector<std::unique_ptr<Workstation>> stanowiska;
    naRaz(
        users,
        QStringLiteral("LOCK TABLE tslKartMag, tslJednostkaMiary, tslVAT, tslKraje, tslAsortyment, tblKartOp IN SHARE "
                       "MODE"),
        [&](DbConnection& c, int i) { importuj(c, docs[i], path, wyniki[i], bledy[i]); }, stanowiska);
    ASSERT_EQ(int(stanowiska.size()), users);
    int dodaneKarty = 0;
    for (int i = 0; i < users; ++i) {
        EXPECT_EQ(stanowiska[i]->message.toStdString(), "") << "user " << i;
        EXPECT_EQ(bledy[i].toStdString(), "") << "user " << i;
        EXPECT_EQ(wyniki[i].linie, 1) << "user " << i;
        dodaneKarty += wyniki[i].dodane.value(QStringLiteral("tblKartOp"));
    }
    EXPECT_EQ(dodaneKarty, 1) << "the one card of the file's line";
    for (const char* sql :
         {"SELECT WK || ' ' || Nazwa AS s FROM tslKartMag ORDER BY WK",
          "SELECT JM AS s FROM tslJednostkaMiary ORDER BY JM", "SELECT VAT AS s FROM tslVAT ORDER BY VAT",
          "SELECT WK || ' ' || Indeks AS s FROM tblKartOp WHERE Indeks = 'A'"}) {
        EXPECT_EQ(Rows(cel, QString::fromUtf8(sql)), Rows(db(), QString::fromUtf8(sql))) << sql;
    }
    EXPECT_EQ(Rows(cel, QStringLiteral("SELECT AsortNamePath || Nazwa AS s FROM tslAsortyment ORDER BY 1")),
              std::string("Towary|Towary\\Napoje"));
    EXPECT_EQ(
        cel.scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE UID_MainTab LIKE '{CEL_%}'")).toInt(),
        users);
}

INSTANTIATE_TEST_SUITE_P(Uzytkownicy, DokMagXmlAtOnce, ::testing::Values(2, 4));

// What the file says of the assortment tree, and whether the receiving database holds the tree already.
struct Drzewo {
    const char* name;
    bool wPliku;
    bool wBazie;
};
const Drzewo kDrzewa[] = {
    {"no assortment tree", false, false},
    {"a tree the database holds", true, true},
    {"a tree new to the database", true, false},
};

// Several users read one file into one document at the same moment, its cards new to the database (the other
// dictionaries there already): all reach a card's code while a third user holds it, and when it lets go one import
// writes the cards and the lines, and every other is told that the lines were imported already and writes nothing
// (before, each of them was refused "W kartotece 1 jest już indeks A." as though the file were wrong).
class DokMagXmlObok : public DokMagXml, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(DokMagXmlObok, OneUserWritesTheLinesAndTheOthersAreToldTheyAreIn) {
    const int users = std::get<0>(GetParam());
    const Drzewo& drzewo = kDrzewa[std::get<1>(GetParam())];
    SCOPED_TRACE(drzewo.name);
    line(wydanie, QStringLiteral("B"), QStringLiteral("0"), QStringLiteral("3.25"));
    QString xml = QString::fromUtf8(exported(1, wydanie));
    if (!drzewo.wPliku) {
        const qsizetype before = xml.size();
        xml.remove(QRegularExpression(QStringLiteral("<tslAsortyment .*</tslAsortyment>")));
        ASSERT_LT(xml.size(), before);
    }
    const QString path = file(QStringLiteral("dok.xml"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml.toUtf8());
    }
    DbConnection& cel = second();
    cel.execScript(QStringLiteral(R"(
        INSERT INTO tslKartMag (WK, Nazwa, TypKartoteki) VALUES (1, 'Towary', 1), (2, 'Usługi', 2);
        INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('szt', 'sztuka', 0);
        INSERT INTO tslVAT (VAT) VALUES ('23');
        INSERT INTO tslKraje (IDKraju, Nazwa)
            SELECT 'PL', 'Polska' WHERE NOT EXISTS (SELECT 1 FROM tslKraje WHERE IDKraju = 'PL');
    )"));
    if (drzewo.wBazie) {
        const int t = cel.scalar(QStringLiteral("INSERT INTO tslAsortyment (Nazwa) VALUES ('Towary') "
                                                "RETURNING Asortyment"))
                          .toInt();
        cel.exec(QStringLiteral("INSERT INTO tslAsortyment (Nazwa, AsortRecPath) VALUES ('Napoje', ?)"),
                 {QStringLiteral("%1\\").arg(t, 8, 16, QLatin1Char('0')).toUpper()});
    }
    std::vector<TDokMagXmlWynik> wyniki(users);
    std::vector<QString> bledy(users);
    std::vector<std::unique_ptr<Workstation>> stanowiska;
    naRaz(
        users, QStringLiteral("SELECT sp_ZamekZapisu('Indeks', NULL, '1/A', true)"),
        [&](DbConnection& c, int i) { importuj(c, secondDoc(), path, wyniki[i], bledy[i]); }, stanowiska);
    ASSERT_EQ(int(stanowiska.size()), users);
    int zapisali = 0;
    for (int i = 0; i < users; ++i) {
        EXPECT_EQ(stanowiska[i]->message.toStdString(), "") << "user " << i;
        EXPECT_EQ(bledy[i].toStdString(), "") << "user " << i;
        const TDokMagXmlWynik& w = wyniki[i];
        if (w.linie > 0) {
            ++zapisali;
            EXPECT_EQ(w.linie, 2) << "user " << i;
            EXPECT_EQ(w.juzDodane, 0) << "user " << i;
            EXPECT_EQ(w.dodane.value(QStringLiteral("tblKartOp")), 2) << "user " << i;
            continue;
        }
        EXPECT_TRUE(w.dodane.isEmpty()) << "user " << i;
        EXPECT_EQ(KomunikatJuzZaimportowanych(w.juzDodane, w.linie + w.juzDodane).toStdString(),
                  "Plik był już wczytany: 2 z 2 pozycji dodano do dokumentu wcześniej i nie dodano ich ponownie.")
            << "user " << i;
    }
    EXPECT_EQ(zapisali, 1);
    // Each line, card and node once; the lines claimed once.
    const QString lines = QStringLiteral("SELECT Indeks || ' ' || IloscBrutto || ' ' || Cena AS s FROM tblDokTransSzcz "
                                         "WHERE UID_MainTab = ? ORDER BY Indeks");
    EXPECT_EQ(Rows(cel, lines, {secondDoc()}), Rows(db(), lines, {wydanie}));
    EXPECT_EQ(cel.scalar(QStringLiteral("SELECT count(*) FROM tblZaimportowaneLinie")).toInt(), 2);
    EXPECT_EQ(Rows(cel, QStringLiteral("SELECT k.WK || ' ' || k.Indeks || ' ' || coalesce(a.Nazwa, '-') AS s FROM "
                                       "tblKartOp k LEFT JOIN tslAsortyment a ON a.Asortyment = k.Asortyment "
                                       "ORDER BY 1")),
              drzewo.wPliku ? "1 A Napoje|1 B Towary" : "1 A -|1 B -");
    EXPECT_EQ(Rows(cel, QStringLiteral("SELECT AsortNamePath || Nazwa AS s FROM tslAsortyment ORDER BY 1")),
              drzewo.wPliku || drzewo.wBazie ? "Towary|Towary\\Napoje" : "");
}

INSTANTIATE_TEST_SUITE_P(Uzytkownicy, DokMagXmlObok,
                         ::testing::Combine(::testing::Values(2, 4), ::testing::Values(0, 1, 2)));

// The text import of an item list and the XML import of a file, both bringing the same card and card index new to the
// database, side by side: both reach the card's code while a third user holds it, the text import first. When it
// lets go, the text import adds the card and its card index, and the XML import takes them as they stand and writes
// its lines. The XML import holds the codes of its cards before anything it adds, as the text import does, so it
// never holds a row the text import waits for while it waits for the code (before, it added the card index first:
// the two waited for each other and the server stopped one of them).
TEST_F(DokMagXml, ATextImportOfTheSameCardGoesFirstAndTheFileTakesItsCard) {
    line(wydanie, QStringLiteral("B"), QStringLiteral("0"), QStringLiteral("3.25"));
    const QString path = file(QStringLiteral("dok.xml"));
    {
        TZorv_EksportDokMagToXml w(db(), 1, wydanie);
        ASSERT_TRUE(w.SaveToFile(path));
    }
    DbConnection& cel = second();
    // The code's key has its row already, so the two queue for it in the order they came.
    cel.exec(QStringLiteral("SELECT sp_ZamekZapisu('Indeks', NULL, '1/A', true)"));
    TDokMagXmlWynik wynik;
    QString blad;
    QStringList protokol;
    int nowe = -1;
    std::vector<std::unique_ptr<Workstation>> stanowiska;
    naRaz(
        2, QStringLiteral("SELECT sp_ZamekZapisu('Indeks', NULL, '1/A', true)"),
        [&](DbConnection& c, int i) {
            if (i == 1) {
                importuj(c, secondDoc(), path, wynik, blad);
                return;
            }
            TZorv_ImportDokMagFromTXT txt(c, QString());
            txt.Run("1;Kartoteka z listy;1;A;;Towar A z listy;szt;;;;23\n", false, false, false, false);
            protokol = txt.Protokol;
            nowe = txt.Nowe;
        },
        stanowiska);
    ASSERT_EQ(int(stanowiska.size()), 2);
    EXPECT_EQ(protokol.join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(nowe, 1);
    EXPECT_EQ(blad.toStdString(), "");
    EXPECT_EQ(wynik.linie, 2);
    EXPECT_EQ(wynik.dodane.value(QStringLiteral("tblKartOp")), 1) << "card B";
    EXPECT_EQ(Rows(cel, QStringLiteral("SELECT k.Indeks || ' ' || k.Nazwa || ' ' || m.Nazwa AS s FROM tblKartOp k "
                                       "JOIN tslKartMag m ON m.WK = k.WK ORDER BY 1")),
              "A Towar A z listy Kartoteka z listy|B Towar B Kartoteka z listy");
    const QString lines = QStringLiteral("SELECT Indeks || ' ' || IloscBrutto || ' ' || Cena AS s FROM tblDokTransSzcz "
                                         "WHERE UID_MainTab = ? ORDER BY Indeks");
    EXPECT_EQ(Rows(cel, lines, {secondDoc()}), Rows(db(), lines, {wydanie}));
}

} // namespace
} // namespace kalvero::test
