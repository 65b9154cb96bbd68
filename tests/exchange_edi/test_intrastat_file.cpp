// The Intrastat declaration file from the database: the procedures' positions and totals for a month with arrivals
// and dispatches, the file written by its window byte for byte, and the window's input checks and hand-over.
#include "FU_IntrastatXML.h"
#include "ProgramHarness.h"
#include "SalesFixture.h"
#include "U_AnsiText.h"
#include "U_DateText.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_PrintEntry.h"
#include "U_SysVars.h"
#include "U_WinManager.h"
#include "Waits.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace kalvero::test {
namespace {

// Lays out a month of documents with known sums, then checks the declaration at two levels: the
// rows the database procedures return, and the file or message TF_IntrastatXML produces. Tests
// pass the window its period, warehouse and direction through vars(). Those that open a window
// must call login() first, which starts the program harness and points the global MyReport at the
// fixture's report. A window deletes itself on closing, so tests wait for closed() before they
// read the file.
class IntrastatTest : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        // V23 and V0 share one goods code, V8 has another and V5 has none. IloscWJm is true only
        // for the first code, so only its position in the file has IloscUzupelnijacaJm. The firm's
        // name holds all five characters XML has to escape, and the telephone has outer blanks
        // that the file drops. The NIP loses its letters and dashes there but keeps its blank.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tslKraje (IDKraju, Nazwa) VALUES ('DE', 'Niemcy') ON CONFLICT DO NOTHING;
            INSERT INTO fksKodPCN (Kod, Nazwa, IloscWJm) VALUES
                ('12345678', 'Pieczywo <świeże> & "inne"', true), ('87654321', 'Mąka', false);
            UPDATE tblKartOp SET KodPCN = '12345678' WHERE Indeks IN ('V23', 'V0');
            UPDATE tblKartOp SET KodPCN = '87654321' WHERE Indeks = 'V8';
            UPDATE tblKlienci SET IDKraju = 'DE' WHERE IDOdbiorcy = 5;
            UPDATE tslMagazyn SET NazwaFirmy = 'Kłos & Syn <Hurt> ''Ola'' "A"', Ulica = 'Długa 1',
                   Kod_Pocztowy = '60-001', Miasto = 'Poznań', NIP = 'PL 111-222-33-44', REGON = '123456789',
                   Telefon = ' 61 111 ', Fax = '', EMAIL = 'biuro@klos.pl' WHERE Nr_Mag = 1;
        )"));
        // Dispatched to Germany in March: two goods codes and an item without one.
        const QString wz = issue(5, day(3, 10));
        // These lines give the file's values: 10 x 100.00 = 1000 for V23, and 3 x 33.33 = 99.99,
        // written as 100, for V8. Together they make the total of 1100.
        saleLine(wz, QStringLiteral("V23"), QStringLiteral("10"), QStringLiteral("100.00"), QStringLiteral("123.00"),
                 QStringLiteral("23"));
        saleLine(wz, QStringLiteral("V8"), QStringLiteral("3"), QStringLiteral("33.33"), QStringLiteral("36.00"),
                 QStringLiteral("8"));
        // V5 has no goods code: the procedure still lists it, but its 10.00 stays out of the
        // file's total.
        saleLine(wz, QStringLiteral("V5"), QStringLiteral("1"), QStringLiteral("10.00"), QStringLiteral("10.50"),
                 QStringLiteral("5"));
        codes(wz);
        // Not declared: a home client, a foreign one without a transaction code, and April.
        const QString home = issue(6, day(3, 11));
        saleLine(home, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("7.00"), QStringLiteral("8.61"),
                 QStringLiteral("23"));
        codes(home);
        // codes() is left out on purpose. If this document were declared, its 7.00 would raise the
        // total of 1100.
        const QString bare = issue(5, day(3, 12));
        saleLine(bare, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("7.00"), QStringLiteral("8.61"),
                 QStringLiteral("23"));
        // 1 April is the day right after the period's end, so it tests the upper limit.
        const QString april = issue(5, day(4, 1));
        saleLine(april, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("7.00"), QStringLiteral("8.61"),
                 QStringLiteral("23"));
        codes(april);
        // Arrived from Germany in March.
        const QString pz = doc(1, 101, day(3, 14));
        // 4 x 25 = 100 is the whole value of the arrivals.
        line(pz, QStringLiteral("V0"), QStringLiteral("4"), QStringLiteral("25"));
        // Client 5 has country DE, which makes this receipt an arrival from abroad.
        db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 5 WHERE UID = ?"), {pz});
        codes(pz);
        ASSERT_TRUE(dir.isValid());
    }
    // Fills the three codes of a document: transaction, delivery terms and transport. Documents
    // that should be declared need this call after they are created.
    void codes(const QString& uid) {
        db().exec(QStringLiteral("UPDATE tblDokTrans SET KodTransakcjiWewn = '11', KodWarunkowDostaw = 'EXW', "
                                 "KodRodzajuTransportu = '3' WHERE UID = ?"),
                  {uid});
    }
    // Uses the current year, so the periods match documents dated by the fixture in the same year.
    static QString dmy(int month, int d) {
        return QDate(QDate::currentDate().year(), month, d).toString(QStringLiteral("dd-MM-yyyy"));
    }
    // A typ of 0 asks for dispatches and 1 for arrivals. An empty warehouse number means all
    // warehouses. Every value is passed as text, including dates and numbers.
    TMyVarItems vars(int typ, const QString& nrMag = QStringLiteral("1")) const {
        TMyVarItems v;
        v.SetValue(QStringLiteral("DataOd"), dmy(3, 1));
        v.SetValue(QStringLiteral("DataDo"), dmy(3, 31));
        v.SetValue(QStringLiteral("NrMag"), nrMag);
        v.SetValue(QStringLiteral("TypDekl"), QString::number(typ));
        v.SetValue(QStringLiteral("NrWerDekl"), QStringLiteral("1"));
        v.SetValue(QStringLiteral("KodOrganuCel"), QStringLiteral("301000"));
        v.SetValue(QStringLiteral("RodzajDekl"), QStringLiteral("0"));
        v.SetValue(QStringLiteral("NazwiskoImie"), QStringLiteral("Jan Kowalski"));
        v.SetValue(QStringLiteral("Miejsce"), QStringLiteral("Poznań"));
        v.SetValue(QStringLiteral("Data"), dmy(4, 15));
        v.SetValue(QStringLiteral("ProgSpecyficzny"), QStringLiteral("1"));
        return v;
    }
    // Puts the year into the expected file: for 2026, {YYYY} becomes 2026 and {YY} becomes 26. The
    // array is taken by value, so the constant stays unchanged.
    QByteArray expand(QByteArray b) const {
        const QByteArray y = year().toLatin1();
        return b.replace("{YYYY}", y).replace("{YY}", y.right(2));
    }
    // MyReport receives the address of a fixture member, so it is valid only until TearDown clears
    // it.
    void login() {
        harness = std::make_unique<ProgramHarness>();
        harness->Login(params(), 1);
        MyReport = &rep;
    }
    // Clears the global pointer first, then ends the program harness, and only then lets the base
    // fixture tear down.
    void TearDown() override {
        MyReport = nullptr;
        harness.reset();
        SalesTest::TearDown();
    }
    // The window is gone once the event loop has run its deferred deletion.
    static bool closed(const QPointer<TF_IntrastatXML>& w) {
        // A QPointer becomes null when its widget is destroyed. qWaitFor keeps the event loop
        // running meanwhile, and gives false if the time limit passes first.
        return QTest::qWaitFor([&] { return w.isNull(); }, kalvero::test::kTestWaitMs);
    }
    // Finds a control by its object name. EXPECT is used because ASSERT works only in functions
    // that return void.
    template <class T> T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    std::unique_ptr<ProgramHarness> harness;
    TMyReport rep;
    QTemporaryDir dir;
};

// Written by hand: windows-1250 (0xB9 ą, 0xB3 ł, 0xF1 ń, 0x9C ś, 0xBF ż), CR LF after every line.
const QByteArray DispatchFile =
    "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n"
    "<IST xmlns=\"http://www.mf.gov.pl/Intrastat/IST=XML/xsd/ISTw1r1.xsd\" Email=\"biuro@klos.pl\">\r\n"
    "<Deklaracja NrWlasny=\"{YY}IST1031\" UC=\"301000\" Typ=\"W\" Rodzaj=\"D\" Rok=\"{YYYY}\" Miesiac=\"03\" "
    "Numer=\"\" Wersja=\"1\" LacznaWartoscFaktur=\"1100\" LacznaWartoscStatystyczna=\"1100\" "
    "LacznaLiczbaPozycji=\"2\" Miejscowosc=\"Pozna\xf1\" Data=\"{YYYY}-04-15\">\r\n"
    "<PodmiotZobowiazany Nazwa=\"K\xb3os &amp; Syn &lt;Hurt&gt; &apos;Ola&apos; &quot;A&quot;\" "
    "UlicaNumer=\"D\xb3uga 1\" KodPocztowy=\"60-001\" Miejscowosc=\"Pozna\xf1\" Nip=\" 1112223344\" "
    "Regon=\"123456789\"/>\r\n"
    "<Towar PozId=\"1\" OpisTowaru=\"Pieczywo &lt;\x9cwie\xbf"
    "e&gt; &amp; &quot;inne&quot;\" "
    "KrajPrzeznaczeniaWysylki=\"DE\" WarunkiDostawy=\"EXW\" RodzajTransakcji=\"11\" RodzajTransportu=\"3\" "
    "KodTowarowy=\"12345678\" MasaNetto=\"5\" IloscUzupelnijacaJm=\"10\" WartoscFaktury=\"1000\" "
    "WartoscStatystyczna=\"1000\"/>\r\n"
    "<Towar PozId=\"2\" OpisTowaru=\"M\xb9ka\" KrajPrzeznaczeniaWysylki=\"DE\" WarunkiDostawy=\"EXW\" "
    "RodzajTransakcji=\"11\" RodzajTransportu=\"3\" KodTowarowy=\"87654321\" MasaNetto=\"2\" "
    "WartoscFaktury=\"100\" WartoscStatystyczna=\"100\"/>\r\n"
    "<Wypelniajacy NazwiskoImie=\"Jan Kowalski\" Telefon=\"61 111\" Email=\"biuro@klos.pl\"/>\r\n"
    "</Deklaracja>\r\n"
    "</IST>\r\n";

TEST_F(IntrastatTest, ProceduresSumTheMonthByDirectionAndPutUncodedItemsLast) {
    // The arguments are direction, warehouse, first day and last day.
    const QVariantList dispatch{0, QStringLiteral("1"), DateFromText(dmy(3, 1)), DateFromText(dmy(3, 31))};
    const DbRows p = db().callProc(QStringLiteral("rp_Intrastat"), dispatch);
    ASSERT_EQ(p.size(), 3);
    // The item without a goods code comes after the coded ones and is numbered from 1 again.
    EXPECT_EQ(p[2].str(QStringLiteral("lp")), QStringLiteral("1"));
    EXPECT_EQ(p[2].str(QStringLiteral("Opis")), QStringLiteral("Towar 5"));
    EXPECT_EQ(p[0].str(QStringLiteral("K8")), QStringLiteral("8"));
    const DbRows og = db().callProc(QStringLiteral("rp_IntrastatOg"), dispatch);
    ASSERT_EQ(og.size(), 1);
    // Two positions, not three: the summary leaves out the item without a goods code.
    EXPECT_EQ(og[0].str(QStringLiteral("Ilosc")), QStringLiteral("2"));

    const QVariantList arrival{1, QString(), DateFromText(dmy(3, 1)), DateFromText(dmy(3, 31))};
    const DbRows a = db().callProc(QStringLiteral("rp_Intrastat"), arrival);
    ASSERT_EQ(a.size(), 1);
    // Weight and value of the single arrival, where the value is 4 x 25 = 100.
    EXPECT_EQ(a[0].str(QStringLiteral("IloscKg")) + QLatin1Char('/') + a[0].str(QStringLiteral("WartoscF")),
              QStringLiteral("2/100"));
    const DbRows aog = db().callProc(QStringLiteral("rp_IntrastatOg"), arrival);
    EXPECT_EQ(aog[0].str(QStringLiteral("WartoscFo")) + QLatin1Char('/') + aog[0].str(QStringLiteral("Ilosc")),
              QStringLiteral("100/1"));
}

TEST_F(IntrastatTest, WindowWritesTheDispatchFileByteForByteAndCloses) {
    login();
    // Created without a parent or an owner here: the attribute set next makes the window delete
    // itself on closing, and the QPointer only watches it.
    QPointer<TF_IntrastatXML> w = new TF_IntrastatXML(vars(0));
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    // The proposed name joins IST, the two-digit year, the month 03 of the period and _1.
    const QString name = QStringLiteral("IST") + year().right(2) + QStringLiteral("03_1.xml");
    EXPECT_EQ(child<QLineEdit>(w, "xXMLp")->text(), name);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tworzenie pliku XML - deklaracja INTRASTAT"));
    // The folder sub does not exist yet, so the window has to create it. The path also ends in a
    // slash.
    child<QLineEdit>(w, "xXMLs")->setText(dir.path() + QStringLiteral("/sub/"));
    SaveScreenshot(w, QStringLiteral("TF_IntrastatXML"));
    QTest::mouseClick(child<QPushButton>(w, "btnYES"), Qt::LeftButton);
    // The window closes only after a successful write, so the file is opened after this wait.
    ASSERT_TRUE(closed(w));
    QFile f(dir.path() + QStringLiteral("/sub/") + name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Compared as raw bytes, so a wrong encoding, line end or attribute order fails as well as a
    // wrong value.
    EXPECT_EQ(bytes, expand(DispatchFile));

    // Parses the decoded text again as a check of its own that the file is well-formed and has two
    // positions.
    QXmlStreamReader xml(DecodeAnsi(bytes));
    int towary = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Towar"))
            ++towary;
    // The loop also ends on a parse error, so the error is checked before the count is relied on.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(towary, 2);
}

TEST_F(IntrastatTest, WindowChecksItsInputAndRemembersTheFolder) {
    login();
    // Arrivals with an empty warehouse number, so all warehouses are declared together.
    QPointer<TF_IntrastatXML> w = new TF_IntrastatXML(vars(1, QString()));
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    auto* path = child<QLineEdit>(w, "xXMLs");
    auto* file = child<QLineEdit>(w, "xXMLp");
    auto* uwagi = child<QLabel>(w, "paUwagi");
    auto* yes = child<QPushButton>(w, "btnYES");
    path->clear();
    yes->click();
    EXPECT_EQ(uwagi->text(), QStringLiteral("Musi być podana ścieżka gdzie ma powstać plik !!!"));
    // After a refused input the window stays open with its buttons visible, so the user can
    // correct it and try again.
    EXPECT_TRUE(child<QWidget>(w, "paKlawisze")->isVisible());
    path->setText(dir.path());
    // A name made only of blanks counts as missing.
    file->setText(QStringLiteral("   "));
    yes->click();
    EXPECT_EQ(uwagi->text(), QStringLiteral("Musi być podana nazwa pliku XML  !!!"));
    // A name without a dot gets ".xml"; the arrivals of every warehouse carry the current warehouse's firm.
    file->setText(QStringLiteral("przywoz"));
    yes->click();
    ASSERT_TRUE(closed(w));
    QFile f(dir.path() + QStringLiteral("/przywoz.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = DecodeAnsi(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("LacznaWartoscFaktur=\"100\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("<PodmiotZobowiazany Nazwa=\"Kłos &amp; Syn")));
    // The digit after IST depends on the direction: 2 here for arrivals, while the dispatch file
    // has 1.
    EXPECT_TRUE(text.contains(QStringLiteral("NrWlasny=\"") + year().right(2) + QStringLiteral("IST2031\"")));

    // The next window proposes the folder; a folder with a dot in its name keeps a name without one as it is.
    QPointer<TF_IntrastatXML> w2 = new TF_IntrastatXML(vars(1));
    w2->setAttribute(Qt::WA_DeleteOnClose);
    w2->show();
    EXPECT_EQ(child<QLineEdit>(w2, "xXMLs")->text(), dir.path());
    // Neither a.b nor the file exists yet: the folder must be created, and the file is expected as
    // plain deklaracja.
    child<QLineEdit>(w2, "xXMLs")->setText(dir.path() + QStringLiteral("/a.b"));
    child<QLineEdit>(w2, "xXMLp")->setText(QStringLiteral("deklaracja"));
    child<QPushButton>(w2, "btnYES")->click();
    ASSERT_TRUE(closed(w2));
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/a.b/deklaracja")));
}

TEST_F(IntrastatTest, UnreadableWarehouseNumberWritesNothing) {
    login();
    // The warehouse number begins with a digit but is not a number as a whole, so it must be
    // refused and not cut to 1.
    QPointer<TF_IntrastatXML> w = new TF_IntrastatXML(vars(0, QStringLiteral("1; DROP TABLE tblDokTrans")));
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    child<QLineEdit>(w, "xXMLs")->setText(dir.path());
    child<QPushButton>(w, "btnYES")->click();
    EXPECT_EQ(child<QLabel>(w, "paUwagi")->text(), QStringLiteral("Błąd pobierania danych do tworzenia pliku xml"));
    // The message alone is not enough: the folder must hold no file, not even an empty or
    // half-written one.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // The window does not close itself after an error, so the test closes it.
    w->close();
}

TEST_F(IntrastatTest, NamespaceAddressIsASettingWithItsDefault) {
    login();
    EXPECT_EQ(IntrastatNamespace(), IntrastatNamespaceDefault);
    db().exec(QStringLiteral("INSERT INTO toolSysVars (DefaultValue, VAR_Group, VAR_Name, VAR_ValueT, VAR_ValueI, "
                             "VAR_Description) VALUES (false, 'EXPORT', 'IST_XMLNS', ?, 0, 'Adres schematu IST')"),
              {QStringLiteral("https://example.test/Intrastat/IST=XML/xsd/ISTw1r1.xsd")});
    // The row went straight into the table, so the settings are loaded again before the new value
    // is asked for.
    SysVars->LoadAll();
    EXPECT_EQ(IntrastatNamespace(), QStringLiteral("https://example.test/Intrastat/IST=XML/xsd/ISTw1r1.xsd"));
}

TEST_F(IntrastatTest, MissingPeriodIsToldAndTheWindowCloses) {
    login();
    TMyVarItems v = vars(0);
    // Only the first day is emptied; one missing end of the period is enough to stop the window.
    v.SetValue(QStringLiteral("DataOd"), QString());
    QPointer<TF_IntrastatXML> w = new TF_IntrastatXML(v);
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Emptied before the window is shown, so the comparison below sees only what showing it
    // reports.
    harness->dialogs.clear();
    w->show();
    // Nothing is clicked: showing the window without a valid period must end in its closing.
    ASSERT_TRUE(closed(w));
    EXPECT_EQ(harness->dialogs, QStringList{QStringLiteral("Parametry nie zostały poprawnie ustalone !")});
}

TEST_F(IntrastatTest, PlikXmlHandOverOpensTheWindow) {
    login();
    harness->MainWindow(true);
    InstallIntrastatXMLWindow();
    // The hand-over passes no arguments, so the parameters travel in the report that MyReport has
    // pointed to since login().
    rep.ParametryXML = vars(0);
    ASSERT_TRUE(PrintingSeams().showIntrastat);
    PrintingSeams().showIntrastat();
    // The hand-over returns no window either, so it is looked up among the open forms by its class
    // name.
    QPointer<QWidget> w = FindOpenForm(QStringLiteral("TF_IntrastatXML"));
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(child<QLineEdit>(w, "xXMLp")->text(),
              QStringLiteral("IST") + year().right(2) + QStringLiteral("03_1.xml"));
    CloseMyForm(w);
    // The hook is shared by the whole program, so it is removed to keep later tests from finding
    // it set.
    PrintingSeams().showIntrastat = nullptr;
}

} // namespace
} // namespace kalvero::test
