/*
 * Runs the document and payment transfers to the accounting program against a test database and
 * compares the files, messages, marks and printed protocols with references built here. The tests
 * start from the three unsent documents of the shared fixture (WZ 1, PZ 6 and WZ 2) and take their
 * run parameters from runParams. A new transfer chooses unmarked documents, writes its sections in
 * a fixed order and marks the documents only when everything succeeded; a repeat writes the last
 * transfer again and marks nothing, so the order of runs within a test matters. Where two
 * transfers meet, a second connection is driven from the same thread, between calls or from inside
 * the status callback.
 */
#include "FkFixture.h"
#include "PdfText.h"
#include "RU_TranFKProt.h"
#include "U_AnsiText.h"
#include "U_TranFKDb.h"
#include "U_TranFKRun.h"

#include <QDate>
#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace kalvero::test {
namespace {

// Posting formulas over fixed amounts: what each reads to, and the malformed ones refused.
TEST_F(FkTest, FormulasEvaluateAndMalformedOnesAreRefused) {
    // Amounts are keyed by field code, then by VAT rate; the "*" entry is what empty parentheses
    // read. NCS() therefore gives 100.00 and NCS(23) gives 80.00. The fields left out, such as
    // BCE, are needed as they are: the table below expects them to read as 0.
    const QString amounts = QStringLiteral(R"({"NCS": {"*": 100.00, "23": 80.00, "8": 20.00},
                                               "VCS": {"*": 20.00, "23": 18.40, "8": 1.60}})");
    // Names ignore case, blanks are allowed, and a comma in a plain number is a decimal sign, so
    // 2.5 + 1,5 is 4. A rate is looked up as written: VCS(23,0) finds no entry and reads 0
    // although VCS(23) is 18.40. With nested signs, -(80.00 - 1.60) + 10 gives -68.4, and 80.00 -
    // (18.40 - 0.40) gives 62.
    const struct {
        const char* formula;
        const char* result;
    } good[] = {
        {"NCS()", "100"},
        {"NCS(23)", "80"},
        {"ncs( 8 )", "20"},
        {"NCS()+VCS()", "120"},
        {"NCS() - VCS(23)", "81.6"},
        {"-(NCS(23)-VCS(8))+10", "-68.4"},
        {"2.5 + 1,5", "4"},
        {"BCE()", "0"},
        {"NCS(5)", "0"},
        {"((NCS()))", "100"},
        {"VCS(23,0)", "0"},
        {"NCS(23) - (VCS(23) - 0.40)", "62"},
    };
    // Both sides are compared as numbers, so the count of decimals in the returned text does not
    // matter: 100.00 equals 100.
    for (const auto& c : good) {
        const QString r = ObliczAlgorytm(db(), QString::fromUtf8(c.formula), amounts);
        EXPECT_EQ(r.toDouble(), QString::fromLatin1(c.result).toDouble()) << c.formula << " gave " << r.toStdString();
    }
    // Only addition and subtraction exist, so NCS()*2 is refused. A minus may open a formula, as
    // in the list above, but may not follow another operator, as in 5 - -3. An empty or blank
    // formula is an error too, not zero.
    const char* bad[] = {"",
                         "   ",
                         "NCS",
                         "NCS(",
                         "NCS()+",
                         "XYZ()",
                         "NCS() VCS()",
                         "(NCS()",
                         "NCS())",
                         "1..2",
                         "5 - -3",
                         "NCS(2'3)",
                         "NCS(23); DROP TABLE tblKlienci",
                         "1.",
                         "NCS()*2",
                         "SELECT 1"};
    for (const char* f : bad)
        EXPECT_THROW(ObliczAlgorytm(db(), QString::fromUtf8(f), amounts), EDatabaseError) << f;
    // The rules table refuses a malformed formula when the rule is stored, so such a rule is
    // stopped before any transfer has to read it.
    EXPECT_THROW(db().exec(QStringLiteral("INSERT INTO tblTransmisjaFK (ID, NrMag, KodDok, Konto, Strona, Algorytm) "
                                          "VALUES (9, 1, 201, '1', true, 'NCS(')")),
                 EDatabaseError);
    // The table named in the DROP TABLE formula still exists with its four rows, which shows that
    // the text after the semicolon was not executed.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblKlienci")).toInt(), 4);
}

// Parameters of a run for warehouse 1 up to 31 March; tryb 0 is a new transfer and 1 a repeat of
// the last one. Tests that need a scope, other file names or the previous layout change the
// returned copy.
TTranFKParams runParams(const QString& folder, int tryb = 0) {
    TTranFKParams p;
    p.tryb = tryb;
    // The end date travels as text in day-month-year order and the run parses it itself, which is
    // why a test can hand it an impossible date.
    p.dataDo = QDate(QDate::currentDate().year(), 3, 31).toString(QStringLiteral("dd-MM-yyyy"));
    p.nrMag = 1;
    // The folder ends with its slash here and the file name comes without an extension; the run's
    // result is the folder, one slash and D033126.txt.
    p.sciezka = folder + QLatin1Char('/');
    p.alg = QStringLiteral("D033126");
    // The day of the transfer is fixed because it reaches the output: the previous layout writes
    // it into each posting line as 02-04 and the protocol prints it. With the real date the byte
    // comparisons would depend on the day the tests run.
    p.today = QDate(QDate::currentDate().year(), 4, 2);
    return p;
}

// The previous layout with all five file names.
TTranFKParams previousLayoutParams(const QString& folder) {
    TTranFKParams p = runParams(folder);
    // Switches from one file of ';' lines to a separate fixed-width file for each section. The
    // names below are then needed as well: with rej alone the run stops and asks for the purchase
    // register's file.
    p.poprz = true;
    p.rej = QStringLiteral("R033126");
    p.rejZ = QStringLiteral("Z033126");
    p.odb = QStringLiteral("K033126");
    p.ww = QStringLiteral("W033126");
    return p;
}

// Counts the documents that carry a mark. An unsent document has NULL there, and a comparison with
// NULL is not true, so it stays out of the count.
int marked(DbConnection& c) {
    return c.scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE TransmisjaFK > '2001-01-01'")).toInt();
}

// Expected lines in the order of the file: postings, sales register, purchase register,
// contractors, then the W line; {FA} and {Y} are filled in by the fixture's expand. The second
// field of a D line is the account and the third its side, 1 for Wn and 0 for Ma. Each document
// balances: WZ 1 has 300.00 against 250.00 + 46.00 + 4.00, PZ 6 has 300.00 + 54.00 against 354.00,
// and WZ 2 has 54.00 against 50.00 + 4.00.
const char* const kSeparated[] = {
    "D;201-5;1;\"Sprzedaż WZ 1\";300.00;0.00;WZ "
    "1;{FA};FaVat;10-03-{Y};10-03-{Y};24-03-{Y};;;;1.0000;ZŁ;;;5;5;przelew;5",
    "D;700;0;\"Sprzedaż WZ 1\";250.00;0.00;WZ 1;{FA};FaVat;10-03-{Y};10-03-{Y};24-03-{Y};;;;1.0000;ZŁ;;;5;5;przelew;5",
    "D;221-23;0;\"Sprzedaż WZ 1\";46.00;0.00;WZ "
    "1;{FA};FaVat;10-03-{Y};10-03-{Y};24-03-{Y};;;;1.0000;ZŁ;;;5;5;przelew;5",
    "D;221-8;0;\"Sprzedaż WZ 1\";4.00;0.00;WZ 1;{FA};FaVat;10-03-{Y};10-03-{Y};24-03-{Y};;;;1.0000;ZŁ;;;5;5;przelew;5",
    "D;330;1;\"Zakup PZ 6\";300.00;0.00;PZ 6;ZK/77;FaVat;11-03-{Y};12-03-{Y};25-03-{Y};;;;1.0000;ZŁ;;;6;6;przelew;6",
    "D;221-1;1;\"Zakup PZ 6\";54.00;0.00;PZ 6;ZK/77;FaVat;11-03-{Y};12-03-{Y};25-03-{Y};;;;1.0000;ZŁ;;;6;6;przelew;6",
    "D;202-6;0;\"Zakup PZ 6\";354.00;0.00;PZ 6;ZK/77;FaVat;11-03-{Y};12-03-{Y};25-03-{Y};;;;1.0000;ZŁ;;;6;6;przelew;6",
    "D;201-5;1;\"Sprzedaż WZ 2\";54.00;0.00;WZ 2;;WZ;15-03-{Y};15-03-{Y};;FV/1;10-03-{Y};10-03-{Y};1.0000;ZŁ;;;5;5;;5",
    "D;700;0;\"Sprzedaż WZ 2\";50.00;0.00;WZ 2;;WZ;15-03-{Y};15-03-{Y};;FV/1;10-03-{Y};10-03-{Y};1.0000;ZŁ;;;5;5;;5",
    "D;221-8;0;\"Sprzedaż WZ 2\";4.00;0.00;WZ 2;;WZ;15-03-{Y};15-03-{Y};;FV/1;10-03-{Y};10-03-{Y};1.0000;ZŁ;;;5;5;;5",
    "R;{FA};FaVat;10-03-{Y};10-03-{Y};24-03-{Y};;;;23;200.00;46.00;ZŁ;5;5;przelew;",
    "R;{FA};FaVat;10-03-{Y};10-03-{Y};24-03-{Y};;;;8;50.00;4.00;ZŁ;5;5;przelew;",
    "Z;ZK/77;11-03-{Y};12-03-{Y};przelew;25-03-{Y};354.00;200.00;23;46.00;A;6;6;PZ 6;03;FaVat",
    "Z;ZK/77;11-03-{Y};12-03-{Y};przelew;25-03-{Y};354.00;100.00;8;8.00;A;6;6;PZ 6;03;FaVat",
    "K;5;5;222-222-22-22;;\"Piekarnia Kłos\";61-100;\"Poznań\";\"Polna 5\"",
    "K;6;6;333-333-33-33;;\"Hurt Płatnik\";00-950;\"Warszawa\";\"Rynek 6\"",
    "W;1;0;;15-03-{Y};EXW;11;3;5;DE;;\"Towar 8\";;szt;0.500;1.000;50.00",
};

// Builds the expected file from line templates. The count is passed separately because an array
// handed over as a pointer no longer knows its length. Each line, the last included, ends in CR
// LF.
QByteArray reference(const FkTest& t, const std::function<QString(QString)>& expand, const char* const* lines,
                     size_t n) {
    Q_UNUSED(t);
    QString text;
    for (size_t i = 0; i < n; ++i)
        text += expand(QString::fromUtf8(lines[i])) + QStringLiteral("\r\n");
    // The templates are UTF-8 in the source, but the transfer's file is not, so the whole text is
    // encoded before bytes are compared; otherwise letters such as ż and Ł would differ.
    return EncodeAnsi(text);
}

// The ';' file of a new transfer, byte for byte; the documents are marked, a repeat writes the same bytes and marks
// nothing more, and a second new transfer finds nothing left.
TEST_F(FkTest, SeparatedFileIsWrittenByteForByteAndRepeatable) {
    const TTranFKResult r = RunTranFK(db(), runParams(dir.path()), {});
    ASSERT_TRUE(r.ok) << r.message.toStdString() << r.detail.toStdString();
    EXPECT_EQ(r.message, QStringLiteral("Koniec"));
    EXPECT_EQ(r.pathAlg, dir.path() + QStringLiteral("/D033126.txt"));
    const QByteArray want = reference(
        *this, [this](QString s) { return expand(s); }, kSeparated, std::size(kSeparated));
    EXPECT_EQ(bytes(r.pathAlg), want);
    EXPECT_TRUE(r.marked);
    EXPECT_EQ(marked(db()), 3);
    EXPECT_TRUE(r.remarks.isEmpty());

    // The file is removed first, so the bytes read after the repeat can only have been written by
    // the repeat.
    QFile::remove(r.pathAlg);
    const TTranFKResult again = RunTranFK(db(), runParams(dir.path(), 1), {});
    ASSERT_TRUE(again.ok) << again.message.toStdString() << again.detail.toStdString();
    // A repeat succeeds without marking: ok is true while marked stays false.
    EXPECT_FALSE(again.marked);
    EXPECT_EQ(bytes(again.pathAlg), want);

    // The same parameters as the first run, but the three documents now carry marks, so a new
    // transfer has nothing to choose and ends with a message instead of an empty file.
    const TTranFKResult none = RunTranFK(db(), runParams(dir.path()), {});
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.message, QStringLiteral("Brak danych do transmisji !!!"));
}

// Pads on the right to exactly w places, or cuts the end off when the text is longer. An empty
// string gives a field of w blanks.
QString L(const QString& s, int w) {
    return s.leftJustified(w, QLatin1Char(' '), true);
}
// Pads on the left to exactly w places, as amounts and numbers need: 300.00 in 18 places gets 12
// blanks before it. A longer text loses its end here too, not its beginning.
QString R(const QString& s, int w) {
    return s.rightJustified(w, QLatin1Char(' '), true);
}

// The previous layout: five fixed-width files; an account longer than its 18 places is cut (and listed), so the
// fields after it stay where they belong.
TEST_F(FkTest, PreviousLayoutWritesFiveFixedWidthFiles) {
    // This account has 20 characters, two more than its field, so 201-5-0000-0000-0001 has to come
    // out as 201-5-0000-0000-00.
    db().exec(
        QStringLiteral("UPDATE tblTransmisjaFK SET Konto = '201-5-0000-0000-0001' WHERE KodDok = 201 AND ID = 1"));
    TTranFKParams p = previousLayoutParams(dir.path());
    const TTranFKResult r = RunTranFK(db(), p, {});
    ASSERT_TRUE(r.ok) << r.message.toStdString() << r.detail.toStdString();
    EXPECT_EQ(r.written.size(), 5);

    const QString y = year();
    const QString blank10 = QString(10, QLatin1Char(' '));
    // One posting line of WZ 1, field by field; only the account, the side and the amount differ
    // between its postings. Fields have no separators, so a wrong width in one place shifts all
    // that follows it.
    auto posting = [&](const QString& konto, const char* strona, const QString& kwota) {
        return L(konto, 18) + QLatin1String(strona) + L(QStringLiteral("Sprzedaż WZ 1"), 100) + R(kwota, 18) +
               R(QStringLiteral("0.00"), 18) + L(QStringLiteral("WZ 1"), 30) + L(faNumber, 30) +
               L(QStringLiteral("FaVat"), 10) + QStringLiteral("10-03-%1").arg(y) + QStringLiteral("10-03-%1").arg(y) +
               QStringLiteral("24-03-%1").arg(y) + L(QString(), 30) + blank10 + blank10 +
               R(QStringLiteral("1.0000"), 18) + QStringLiteral("ZŁ ") + blank10 + blank10 +
               QStringLiteral("02-04-%1").arg(y) + R(QStringLiteral("5"), 6) + R(QStringLiteral("5"), 6) +
               L(QStringLiteral("przelew"), 30) + L(QStringLiteral("5"), 6);
    };
    const QString first = posting(QStringLiteral("201-5-0000-0000-00"), "1", QStringLiteral("300.00"));
    // Checks the reference itself before it is used: the widths above add up to 404, so a slip in
    // this test is not mistaken for a fault of the transfer.
    ASSERT_EQ(first.size(), 404);
    // Splitting at LF leaves the CR at the end of each piece, hence the "\r" added to the
    // references below.
    const QList<QByteArray> postings = bytes(r.pathAlg).split('\n');
    ASSERT_EQ(postings.size(), 11); // ten lines and the empty rest after the last CR LF
    EXPECT_EQ(postings[0], EncodeAnsi(first + QStringLiteral("\r")));
    EXPECT_EQ(postings[1],
              EncodeAnsi(posting(QStringLiteral("700"), "0", QStringLiteral("250.00")) + QStringLiteral("\r")));
    ASSERT_EQ(r.remarks.size(), 2); // the rule's account on both documents it posts
    EXPECT_TRUE(r.remarks[0].contains(QStringLiteral("Konto"))) << r.remarks[0].toStdString();

    // The sales register writes one line for each VAT rate of the invoice. This is the 23% line;
    // the fields before its rate take 30 + 10 + 30 + 30 + 20 = 120 places.
    const QString sales = L(faNumber, 30) + L(QStringLiteral("FaVat"), 10) + QStringLiteral("10-03-%1").arg(y) +
                          QStringLiteral("10-03-%1").arg(y) + QStringLiteral("24-03-%1").arg(y) + L(QString(), 30) +
                          blank10 + blank10 + QStringLiteral("23") + R(QStringLiteral("200.00"), 18) +
                          R(QStringLiteral("46.00"), 18) + QStringLiteral("ZŁ ") + R(QStringLiteral("5"), 6) +
                          R(QStringLiteral("5"), 6) + L(QStringLiteral("przelew"), 30);
    // The 8% line differs only in rate, net and VAT. These start at place 120 and take 2 + 18 + 18
    // = 38 places; the rate keeps its two places as "8 ", so the rest of the line does not move.
    const QString sales8 = QString(sales).replace(
        120, 38, QStringLiteral("8 ") + R(QStringLiteral("50.00"), 18) + R(QStringLiteral("4.00"), 18));
    EXPECT_EQ(bytes(r.pathRej), EncodeAnsi(sales + QStringLiteral("\r\n") + sales8 + QStringLiteral("\r\n")));

    // The gross value 354.00 is that of the whole document and stands in the line of each rate:
    // 200.00 + 46.00 and 100.00 + 8.00 add up to it.
    const QString zak = L(QStringLiteral("ZK/77"), 30) + QStringLiteral("11-03-%1").arg(y) +
                        QStringLiteral("12-03-%1").arg(y) + L(QStringLiteral("przelew"), 30) +
                        QStringLiteral("25-03-%1").arg(y) + R(QStringLiteral("354.00"), 18) +
                        R(QStringLiteral("200.00"), 18) + QStringLiteral("23") + R(QStringLiteral("46.00"), 18) +
                        QStringLiteral("A") + R(QStringLiteral("6"), 6) + R(QStringLiteral("6"), 6) +
                        L(QStringLiteral("PZ 6"), 20) + QStringLiteral("03") + L(QStringLiteral("FaVat"), 10);
    ASSERT_EQ(zak.size(), 191);
    // Only the first line is compared, since the 8% line of the same purchase comes after it.
    EXPECT_TRUE(bytes(r.pathRejZ).startsWith(EncodeAnsi(zak + QStringLiteral("\r\n"))));

    const QString k5 = R(QStringLiteral("5"), 6) + R(QStringLiteral("5"), 6) + L(QStringLiteral("222-222-22-22"), 30) +
                       L(QString(), 30) + L(QStringLiteral("Piekarnia Kłos"), 255) + L(QStringLiteral("61-100"), 10) +
                       L(QStringLiteral("Poznań"), 40) + L(QStringLiteral("Polna 5"), 50);
    ASSERT_EQ(k5.size(), 427);
    // Contractor 5 comes first and contractor 6, the supplier of PZ 6, follows, so only the
    // beginning of the file is checked.
    EXPECT_TRUE(bytes(r.pathOdb).startsWith(EncodeAnsi(k5 + QStringLiteral("\r\n"))));

    // Short fields stand side by side without separators: 1 and 0 of the ';' layout become "10",
    // and EXW, 11 and 3 become "EXW113 ".
    const QString w = QStringLiteral("10") + L(QString(), 30) + QStringLiteral("15-03-%1").arg(y) +
                      QStringLiteral("EXW113 ") + R(QStringLiteral("5"), 6) + QStringLiteral("DE ") + L(QString(), 8) +
                      L(QStringLiteral("Towar 8"), 100) + QStringLiteral("   szt ") + R(QStringLiteral("0.500"), 18) +
                      R(QStringLiteral("1.000"), 18) + R(QStringLiteral("50.00"), 18);
    ASSERT_EQ(w.size(), 227);
    EXPECT_EQ(bytes(r.pathWW), EncodeAnsi(w + QStringLiteral("\r\n")));
}

// A section that cannot be read leaves the file unwritten and the documents unmarked, and says which one failed. The
// postings before it were already written out as they came: a file of that name from before stays as it was.
TEST_F(FkTest, FailingSectionMarksNothing) {
    // Makes the sales register, the section read right after the postings, fail with an error of
    // its own.
    db().execScript(QStringLiteral(R"(
        CREATE OR REPLACE FUNCTION tr_TransmisjaRejFK(p_NrMag smallint) RETURNS SETOF tblTransmisjaFK_R
        LANGUAGE plpgsql SET search_path = pg_catalog, public, pg_temp
        AS $$ BEGIN RAISE EXCEPTION 'rejestr niedostępny'; END; $$;
    )"));
    // An older file is put under the very name the run will use. Its survival tells a file left
    // alone apart from one that was emptied or half written.
    const QString earlier = dir.filePath(QStringLiteral("D033126.txt"));
    ASSERT_TRUE(WriteAnsiLines(earlier, {QStringLiteral("poprzedni")}));
    const TTranFKResult r = RunTranFK(db(), runParams(dir.path()), {});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.marked);
    EXPECT_EQ(r.message, QStringLiteral("Błąd odczytu danych: rejestr sprzedaży - powtórz transmisję !!!"))
        << r.message.toStdString() << r.detail.toStdString();
    EXPECT_EQ(marked(db()), 0);
    // The result names the intended path even when nothing was written there, so a path alone does
    // not prove that a file was made.
    EXPECT_EQ(r.pathAlg, earlier);
    EXPECT_EQ(bytes(earlier), QByteArray("poprzedni\r\n"));
}

// The run's checks, in order, stop before anything is selected.
TEST_F(FkTest, ChecksStopTheRun) {
    TTranFKParams p = runParams(dir.path());
    // The text has the right form but names a day that does not exist, so checking the pattern
    // alone would let it through.
    p.dataDo = QStringLiteral("31-02-2026");
    EXPECT_EQ(RunTranFK(db(), p, {}).message, QStringLiteral("Podaj prawidłowo datę !!!"));
    p = runParams(dir.path());
    p.nrMag = 0;
    EXPECT_EQ(RunTranFK(db(), p, {}).message, QStringLiteral("Musi być wybrany magazyn !!!"));
    // Each case starts again from valid parameters; a bad value left from the previous case would
    // stop the run earlier and hide the check being tested.
    p = runParams(dir.path());
    // A path of blanks counts as no path.
    p.sciezka = QStringLiteral("  ");
    EXPECT_EQ(RunTranFK(db(), p, {}).message, QStringLiteral("Musi być podana ścieżka transmisji !!!"));
    p = runParams(dir.path());
    p.poprz = true;
    // The sales register's name is given, so the run passes that check and stops at the next name,
    // that of the purchase register.
    p.rej = QStringLiteral("R");
    EXPECT_EQ(RunTranFK(db(), p, {}).message, QStringLiteral("Musi być podany plik rejestru zakupu!!!"));
    EXPECT_EQ(marked(db()), 0);
}

// The scope chooses purchases, sales or the other documents; a document in a foreign currency posts its value at its
// rate and keeps the currency amount.
TEST_F(FkTest, ScopeAndForeignCurrency) {
    TTranFKParams p = runParams(dir.path());
    // FkScopeCode turns the scope's Polish name into the code the run expects. The runs below
    // reuse p with another scope, and so write to the same file name again.
    p.co = FkScopeCode(QStringLiteral("Zakup"));
    ASSERT_TRUE(RunTranFK(db(), p, {}).ok);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(Nr_dokum::text, ',' ORDER BY Nr_dokum) FROM tblDokTrans "
                                         "WHERE TransmisjaFK > '2001-01-01'"))
                  .toString(),
              QStringLiteral("6"));
    // Turns the correction WZ 2 into a document in euro at a rate of 4.5, with the table number
    // and day that have to appear in its lines.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET Waluta = 'EUR', Kurs = 4.5, NrTabeli = '51/A', DzienTabeli = ? "
                             "WHERE UID = ?"),
              {day(3, 14), kor});
    p.co = FkScopeCode(QStringLiteral("Pozostałe dokumenty"));
    const TTranFKResult r = RunTranFK(db(), p, {});
    ASSERT_TRUE(r.ok) << r.detail.toStdString();
    const QStringList lines = QString::fromLatin1(bytes(r.pathAlg)).split(QStringLiteral("\r\n"));
    // The correction only: the invoice's stock document belongs to "Sprzedaż".
    ASSERT_EQ(lines.filter(QRegularExpression(QStringLiteral("^D;"))).size(), 3);
    // The bytes were read as Latin-1, which does not restore the Polish letters, so the compared
    // text stops before the ż.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("D;201-5;1;\"Sprzeda")));
    // The amount posted is 54.00 × 4.5 = 243.00; the next field keeps the 54.00 in euro. For a
    // document in złoty that field is 0.00.
    EXPECT_TRUE(lines[0].contains(QStringLiteral(";243.00;54.00;WZ 2;"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral(";4.5000;EUR;51/A;14-03-") + year() + QLatin1Char(';')))
        << lines[0].toStdString();
    p.co = FkScopeCode(QStringLiteral("Sprzedaż"));
    ASSERT_TRUE(RunTranFK(db(), p, {}).ok);
    // The three scopes together have now taken all the documents: PZ 6, then WZ 2, then WZ 1.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE TransmisjaFK IS NULL")).toInt(), 0);
}

// A rule sums only the lines of its card index and assortment, whatever filters the other rules have; a rule whose
// lines sum to nothing writes no line.
TEST_F(FkTest, EachRuleSumsTheLinesOfItsCardIndexAndAssortment) {
    // V8 moves to assortment 2 while V23 stays in 1, so the two lines of WZ 1 fall under different
    // rules. NULL in WK or Asortyment means that the rule does not filter by it. No line belongs
    // to card index 2, so the kart-2 rule is there to write nothing.
    db().execScript(QStringLiteral(R"(
        UPDATE tblKartOp SET Asortyment = 2 WHERE Indeks = 'V8';
        DELETE FROM tblTransmisjaFK WHERE KodDok = 201;
        INSERT INTO tblTransmisjaFK (ID, NrMag, KodDok, WK, Asortyment, Konto, Strona, Algorytm) VALUES
            (1, 1, 201, NULL, NULL, 'wszystko', true, 'NCS()'),
            (2, 1, 201, NULL, 2, 'asort-2', true, 'NCS()'),
            (3, 1, 201, NULL, 1, 'asort-1', true, 'NCS() + VCS(23)'),
            (4, 1, 201, 2, NULL, 'kart-2', true, 'BCS()'),
            (5, 1, 201, 1, 2, 'kart-1-asort-2', true, 'BCS(8) - 4'),
            (6, 1, 201, 1, NULL, 'kart-1', true, 'BCS()');
    )"));
    ASSERT_TRUE(RunTranFK(db(), runParams(dir.path()), {}).ok);
    // WZ 1: 2 x V23 at 100.00 net (123.00 gross) and V8 at 50.00 (54.00); WZ 2: V8 alone.
    EXPECT_EQ(db().scalar(QStringLiteral(
                              "SELECT string_agg(NrDokumentu || ' ' || Konto || ' ' || round(Kwota, 2)::text, ', ' "
                              "ORDER BY Lp) FROM tblTransmisjaFK_D WHERE NrMag = 1 AND Konto NOT IN "
                              "('330', '221-1', '202-6')"))
                  .toString()
                  .toStdString(),
              "WZ 1 wszystko 250.00, WZ 1 asort-2 50.00, WZ 1 asort-1 246.00, WZ 1 kart-1-asort-2 50.00, "
              "WZ 1 kart-1 300.00, WZ 2 wszystko 50.00, WZ 2 asort-2 50.00, WZ 2 kart-1-asort-2 50.00, "
              "WZ 2 kart-1 54.00");
}

// The payment transfer: both fixed-width files, and the payments marked.
TEST_F(FkTest, PaymentTransferWritesBothFiles) {
    const QString head =
        db().scalar(QStringLiteral("INSERT INTO tblWplaty (Typ, NrMag, Data, NR) VALUES ('W', 1, ?, 'WB/3') "
                                   "RETURNING UID"),
                    {day(3, 20)})
            .toString();
    // A part payment of 100 on the invoice fa; this row, not its heading in tblWplaty, is what
    // gets posted and marked.
    db().exec(QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono) VALUES (?, ?, 100)"),
              {head, fa});
    // The first two rules, of type S, post a payment of a sales invoice. The third has type Z and
    // must write no line, because the only payment here belongs to a sale.
    db().exec(QStringLiteral("INSERT INTO tblTransmisjaFK_Wyc (ID, NrMag, Konto, Strona, Typ) VALUES "
                             "(1, 1, '131', true, 'S'), (2, 1, '201-5', false, 'S'), (3, 1, '202', true, 'Z')"));
    TTranFKParams p = runParams(dir.path());
    p.alg = QStringLiteral("WD033126");
    p.odb = QStringLiteral("WK033126");
    const TTranFKResult r = RunTranFKWyc(db(), p, {});
    ASSERT_TRUE(r.ok) << r.message.toStdString() << r.detail.toStdString();
    const QString y = year();
    // The payment layout has its own widths: the invoice number takes 20 places here against 30 in
    // a document's posting. Both postings carry the same 100.00 and differ only in account and
    // side.
    auto line = [&](const char* konto, const char* strona) {
        return L(QString::fromLatin1(konto), 18) + QLatin1String(strona) + L(QStringLiteral("WB/3"), 30) +
               QStringLiteral("20-03-%1").arg(y) + L(faNumber, 20) + L(QStringLiteral("FaVat"), 10) +
               QStringLiteral("10-03-%1").arg(y) + QStringLiteral("24-03-%1").arg(y) + R(QStringLiteral("100.00"), 18) +
               R(QStringLiteral("5"), 6) + R(QStringLiteral("5"), 6);
    };
    ASSERT_EQ(line("131", "1").size(), 139);
    EXPECT_EQ(bytes(r.pathAlg),
              EncodeAnsi(line("131", "1") + QStringLiteral("\r\n") + line("201-5", "0") + QStringLiteral("\r\n")));
    // The name has 80 places in this file and 255 in the contractors file of the document
    // transfer, so the two references cannot be shared.
    const QString k = R(QStringLiteral("5"), 6) + R(QStringLiteral("5"), 6) + L(QStringLiteral("222-222-22-22"), 30) +
                      L(QString(), 30) + L(QStringLiteral("Piekarnia Kłos"), 80) + L(QStringLiteral("61-100"), 30) +
                      L(QStringLiteral("Poznań"), 30) + L(QStringLiteral("Polna 5"), 30);
    ASSERT_EQ(k.size(), 242);
    // The contractor is written once although the payment has two postings.
    EXPECT_EQ(bytes(r.pathOdb), EncodeAnsi(k + QStringLiteral("\r\n")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblWplatySzcz WHERE TransmisjaFK IS NOT NULL")).toInt(),
              1);
    // The end date of the payment transfer is kept after the run; a repeat's protocol depends on
    // it for its period.
    EXPECT_EQ(OstatniaDataDoTransmisji(db(), 1, true), QDate(QDate::currentDate().year(), 3, 31));

    // Its protocol lists each posting with the payer first and the name.
    TFkProtokolRun run;
    run.tryb = 1;
    run.nrMag = 1;
    // Deliberately not the date of the transfer: for a repeat the protocol must print 31 March
    // from the log and ignore this one.
    run.dataDo = QDate(2000, 1, 1);
    run.today = QDate(QDate::currentDate().year(), 4, 2);
    run.sciezka = dir.path();
    run.alg = p.alg;
    run.odb = p.odb;
    report::TReportLayout layout;
    BuildFkListReport(layout, TranFKWycProt(db(), run));
    ASSERT_TRUE(report::RenderToPdf(layout, dir.filePath(QStringLiteral("wyc.pdf"))));
    const QString text = Squeeze(PdfText(dir.filePath(QStringLiteral("wyc.pdf"))));
    // Amounts are printed with a decimal comma, 100,00, while the transfer's file writes 100.00.
    for (const QString& s :
         {QStringLiteral("Protokół z wykonania transmisji zapłat"),
          QStringLiteral("za okres od początku miesiąca do dnia 31-03-") + y,
          QStringLiteral("POWTÓRZENIE OSTATNIEJ TRANSMISJI"), QStringLiteral("plik kontrahentów: WK033126"),
          QStringLiteral("WB/3"), QStringLiteral("100,00"), QStringLiteral("5 - Piekarnia Kłos")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    // One row for each of the two postings; unlike the document protocol, this one does not join
    // the postings of one item.
    EXPECT_EQ(text.count(QStringLiteral("WB/3")), 2);
}

// A new transfer that fails after its selection (here its file cannot be written) leaves the last transfer as it
// was: a repeat writes that transfer's documents again, and the failed run's documents go out once, with the next
// new transfer. With no transfer yet a repeat says so and writes nothing.
TEST_F(FkTest, AFailedNewTransferLeavesTheLastOneForARepeat) {
    const TTranFKResult none = RunTranFK(db(), runParams(dir.path(), 1), {});
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.message, QStringLiteral("Brak ostatniej transmisji do powtórzenia !!!"));
    EXPECT_FALSE(QFile::exists(none.pathAlg));

    // A transfer of purchases alone, so that the last transfer (PZ 6) and the documents still to
    // send (WZ 1 and WZ 2) do not overlap.
    TTranFKParams zakup = runParams(dir.path());
    zakup.co = FkScopeCode(QStringLiteral("Zakup"));
    const TTranFKResult first = RunTranFK(db(), zakup, {});
    ASSERT_TRUE(first.ok) << first.message.toStdString() << first.detail.toStdString();
    const QByteArray firstFile = bytes(first.pathAlg);
    ASSERT_TRUE(firstFile.startsWith("D;330;1;\"Zakup PZ 6\""));

    // The file's name is taken by a folder: the run fails after choosing WZ 1 and WZ 2.
    const QString blocked = dir.filePath(QStringLiteral("zajete"));
    // mkpath makes a folder called D033126.txt, and a folder cannot be opened for writing as a
    // file. The run therefore gets past its selection and fails only when it writes.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/D033126.txt")));
    const TTranFKResult failed = RunTranFK(db(), runParams(blocked), {});
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.marked);
    // The one mark is that of PZ 6 from the first transfer; the documents chosen by the failed run
    // have none.
    EXPECT_EQ(marked(db()), 1);

    QFile::remove(first.pathAlg);
    // No scope is set here, yet only PZ 6 is written: a repeat takes the documents of the last
    // transfer and does not choose again.
    const TTranFKResult repeat = RunTranFK(db(), runParams(dir.path(), 1), {});
    ASSERT_TRUE(repeat.ok) << repeat.message.toStdString();
    EXPECT_EQ(bytes(repeat.pathAlg), firstFile);

    // The two documents of the failed run are still unmarked, so this run finds them, and the
    // marks grow from 1 to 3.
    const TTranFKResult next = RunTranFK(db(), runParams(dir.path()), {});
    ASSERT_TRUE(next.ok) << next.message.toStdString() << next.detail.toStdString();
    const QString sent = DecodeAnsi(bytes(next.pathAlg));
    EXPECT_TRUE(sent.contains(QStringLiteral("\"Sprzedaż WZ 1\"")) &&
                sent.contains(QStringLiteral("\"Sprzedaż WZ 2\"")));
    EXPECT_FALSE(sent.contains(QStringLiteral("PZ 6")));
    EXPECT_EQ(marked(db()), 3);
}

// Two new transfers of one warehouse at once: the second is told another one is running, and chooses and marks
// nothing; once the first has ended, a new transfer finds what is left.
TEST_F(FkTest, ASecondNewTransferMeetingTheFirstSaysSo) {
    // The first transfer runs on a connection of its own and in steps, so that it can be held open
    // between choosing and marking.
    auto other = openSecond();
    // The transaction stays open over the second run; ending it earlier would let that run find
    // the warehouse free.
    other->beginTransaction();
    TransmisjaFK(*other, QDate(QDate::currentDate().year(), 3, 31), 1, dir.path(), QStringLiteral("D"), QString(),
                 QString(), QString(), FkScopeCode(QStringLiteral("Zakup")));
    // Both connections are used by this one thread, so the second run has to answer at once. If it
    // waited for the first, the commit below would never be reached and the test would hang.
    const TTranFKResult second = RunTranFK(db(), runParams(dir.path()), {});
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(second.message, QStringLiteral("Inny użytkownik wykonuje właśnie transmisję z tego magazynu !!!"));
    EXPECT_EQ(marked(db()), 0);
    // Marks what the first transfer chose; the commit then lets others see the mark and run their
    // own transfer.
    TransmisjaFKKoniec(*other, 1);
    other->commit();
    const TTranFKResult after = RunTranFK(db(), runParams(dir.path()), {});
    ASSERT_TRUE(after.ok) << after.message.toStdString() << after.detail.toStdString();
    // PZ 6 was marked by the first transfer and the two sales documents by this one.
    EXPECT_EQ(marked(db()), 3);
}

// A repeat reads one transfer: a new transfer that another user commits after the repeat has read its postings stays
// out of every section the repeat reads after them (without one snapshot the file held the old postings and the new
// registers and contractors). The new transfer is run from the repeat's status, between its first two sections.
TEST_F(FkTest, ARepeatMeetingANewTransferWritesOneTransfer) {
    TTranFKParams zakup = runParams(dir.path());
    zakup.co = FkScopeCode(QStringLiteral("Zakup"));
    const TTranFKResult first = RunTranFK(db(), zakup, {});
    ASSERT_TRUE(first.ok) << first.message.toStdString() << first.detail.toStdString();
    const QByteArray firstFile = bytes(first.pathAlg);
    QFile::remove(first.pathAlg);

    auto other = openSecond();
    // The new transfer uses the same file name, so it needs its own folder; in the shared one it
    // would write over the file the repeat is making.
    QTemporaryDir otherDir;
    TTranFKResult nowa;
    int runs = 0;
    // The callback is called from within the repeat, so the whole new transfer runs and commits
    // before the repeat goes on to its next section. The counter rises only when the status text
    // matches, and only the first match starts a transfer.
    const TTranFKResult repeat = RunTranFK(db(), runParams(dir.path(), 1), [&](const QString& status) {
        if (status == QStringLiteral("Proszę czekać - zapisuje rejestru sprzedaży") && runs++ == 0)
            nowa = RunTranFK(*other, runParams(otherDir.path()), {});
    });
    // If the status text in the program changes, the callback never matches and no transfers meet;
    // this check then fails instead of letting the test pass without testing anything.
    ASSERT_EQ(runs, 1);
    ASSERT_TRUE(nowa.ok) << nowa.message.toStdString() << nowa.detail.toStdString();
    ASSERT_TRUE(repeat.ok) << repeat.message.toStdString() << repeat.detail.toStdString();
    EXPECT_EQ(bytes(repeat.pathAlg), firstFile);
    // The new transfer did commit its marks on the two sales documents, although the repeat wrote
    // none of them.
    EXPECT_EQ(marked(db()), 3);

    // The next repeat writes the new transfer whole.
    const TTranFKResult next = RunTranFK(db(), runParams(dir.path(), 1), {});
    ASSERT_TRUE(next.ok) << next.message.toStdString();
    EXPECT_EQ(bytes(next.pathAlg), bytes(nowa.pathAlg));
}

// The payment transfer's repeat likewise: a new payment transfer committed between its postings file and its
// contractors file leaves both files those of the last transfer.
TEST_F(FkTest, APaymentRepeatMeetingANewTransferWritesOneTransfer) {
    // The second payment must belong to another contractor than the first. With the same one, the
    // contractors file would be equal for both transfers and a mixture of the two would not show.
    const QString wz6 = issue(6, day(3, 11));
    saleLine(wz6, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("100.00"), QStringLiteral("123.00"),
             QStringLiteral("23"));
    const QString fa6 = invoiceOf(wz6, day(3, 11));
    // Records a payment of 100 for the given invoice: a heading with its number, then the row that
    // ties it to the invoice by the heading's UID.
    auto pay = [this](const QString& invoice, const QString& nr) {
        const QString head =
            db().scalar(QStringLiteral("INSERT INTO tblWplaty (Typ, NrMag, Data, NR) VALUES ('W', 1, ?, ?) "
                                       "RETURNING UID"),
                        {day(3, 20), nr})
                .toString();
        db().exec(QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono) VALUES "
                                 "(?, ?, 100)"),
                  {head, invoice});
    };
    pay(fa, QStringLiteral("WB/3"));
    db().exec(QStringLiteral("INSERT INTO tblTransmisjaFK_Wyc (ID, NrMag, Konto, Strona, Typ) VALUES "
                             "(1, 1, '131', true, 'S'), (2, 1, '201-5', false, 'S')"));
    auto params = [](const QString& folder, int tryb) {
        TTranFKParams p = runParams(folder, tryb);
        p.alg = QStringLiteral("WD033126");
        p.odb = QStringLiteral("WK033126");
        return p;
    };
    const TTranFKResult first = RunTranFKWyc(db(), params(dir.path(), 0), {});
    ASSERT_TRUE(first.ok) << first.message.toStdString() << first.detail.toStdString();
    const QByteArray postings = bytes(first.pathAlg), contractors = bytes(first.pathOdb);
    ASSERT_TRUE(DecodeAnsi(contractors).contains(QStringLiteral("Piekarnia Kłos")));
    // Added only after the first transfer, so it is unmarked and left for the new transfer that
    // interrupts the repeat.
    pay(fa6, QStringLiteral("WB/4"));

    auto other = openSecond();
    QTemporaryDir otherDir;
    TTranFKResult nowa;
    int runs = 0;
    // The status for the contractors file is the moment between the two files: the postings have
    // been read, the contractors have not. The text is compared whole, so it has to be exactly
    // what the run sends.
    const TTranFKResult repeat = RunTranFKWyc(db(), params(dir.path(), 1), [&](const QString& status) {
        if (status == QStringLiteral("Proszę czekać - zapisuje plik kontahentów") && runs++ == 0)
            nowa = RunTranFKWyc(*other, params(otherDir.path(), 0), {});
    });
    ASSERT_EQ(runs, 1);
    ASSERT_TRUE(nowa.ok) << nowa.message.toStdString() << nowa.detail.toStdString();
    // Shows that the new transfer's contractors differ from those of the first; without it the
    // comparison of contractors below would prove little.
    ASSERT_TRUE(DecodeAnsi(bytes(nowa.pathOdb)).contains(QStringLiteral("Hurt Płatnik")));
    ASSERT_TRUE(repeat.ok) << repeat.message.toStdString() << repeat.detail.toStdString();
    EXPECT_EQ(bytes(repeat.pathAlg), postings);
    EXPECT_EQ(bytes(repeat.pathOdb), contractors);
}

// A section that fails undoes only itself: the sections and files after it are still read and written from their own
// rows, the first failure's own text is the one kept (not a later "current transaction is aborted"), and nothing is
// marked. In a new transfer and in a repeat alike.
TEST_F(FkTest, AFailedMiddleSectionLeavesTheLaterFilesWritten) {
    // A complete run first gives the reference bytes of all five files. It also becomes the last
    // transfer, the one the repeat further down writes again.
    TTranFKParams p = previousLayoutParams(dir.path());
    const TTranFKResult whole = RunTranFK(db(), p, {});
    ASSERT_TRUE(whole.ok) << whole.message.toStdString() << whole.detail.toStdString();
    QMap<QString, QByteArray> want;
    for (const QString& f : whole.written)
        want[f] = bytes(f);
    ASSERT_EQ(want.size(), 5);
    // Clears the marks so that the next new transfer chooses the same documents and its files can
    // be compared with the first run's.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET TransmisjaFK = NULL WHERE TransmisjaFK > '2001-01-01'"));
    db().execScript(QStringLiteral(R"(
        CREATE OR REPLACE FUNCTION tr_TransmisjaRejZakFK(p_NrMag smallint) RETURNS SETOF tblTransmisjaFK_Z
        LANGUAGE plpgsql SET search_path = pg_catalog, public, pg_temp
        AS $$ BEGIN RAISE EXCEPTION 'rejestr zakupu niedostępny'; END; $$;
    )"));
    // The order matters little to the marks but shows both paths: the new transfer fails and does
    // not replace the last one, so the repeat after it still has the same documents to write.
    for (int tryb : {0, 1}) {
        SCOPED_TRACE(tryb);
        // Without this the purchase register of the earlier complete run would still be there and
        // the check that it does not exist would fail.
        for (const QString& f : want.keys())
            QFile::remove(f);
        p.tryb = tryb;
        const TTranFKResult r = RunTranFK(db(), p, {});
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.marked);
        EXPECT_EQ(r.message, QStringLiteral("Błąd odczytu danych: rejestr zakupu - powtórz transmisję !!!"));
        // The message names the section in the user's words; the detail keeps the database's own
        // text, which has to be that of the first error.
        EXPECT_TRUE(r.detail.contains(QStringLiteral("rejestr zakupu niedostępny"))) << r.detail.toStdString();
        // The list holds only the files really written, in the order of their sections, with the
        // purchase register missing from the middle.
        EXPECT_EQ(r.written, (QStringList{r.pathAlg, r.pathRej, r.pathOdb, r.pathWW}));
        for (const QString& f : r.written)
            EXPECT_EQ(bytes(f), want.value(f)) << f.toStdString();
        EXPECT_FALSE(QFile::exists(r.pathRejZ));
        EXPECT_EQ(marked(db()), 0);
    }
}

// Builds the layout, renders it and returns the text read back from the PDF. The check inside is
// an EXPECT because ASSERT macros can be used only in functions that return void.
QString pdfOf(const TFkListReport& r, const QString& file) {
    report::TReportLayout layout;
    BuildFkListReport(layout, r);
    EXPECT_TRUE(report::RenderToPdf(layout, file));
    return Squeeze(PdfText(file));
}

// The protocol lists each document once, however many postings it has, and counts them; a repeat reads its period
// from the log. The rules' printout lists every rule with its side and formula.
TEST_F(FkTest, ProtocolAndRulePrintoutRenderToPdf) {
    const TTranFKResult r = RunTranFK(db(), runParams(dir.path()), {});
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    TFkProtokolRun run;
    run.tryb = 0;
    run.nrMag = 1;
    run.dataDo = r.dataDo;
    run.today = QDate(QDate::currentDate().year(), 4, 2);
    run.now = QTime(12, 30);
    run.sciezka = dir.path();
    run.alg = QStringLiteral("D033126");
    const QString text = pdfOf(TranFKProt(db(), run), dir.filePath(QStringLiteral("prot.pdf")));
    for (const QString& s :
         {QStringLiteral("Protokół z wykonania transmisji"), QStringLiteral("Magazyn nr: 0001. Magazyn 1"),
          QStringLiteral("za okres od początku miesiąca do dnia 31-03-") + year(), QStringLiteral("NOWA TRANSMISJA"),
          QStringLiteral("plik księgowań: D033126"), QStringLiteral("Ogółem ilość dokumentów: 3"),
          QStringLiteral("PZ 6"), QStringLiteral("drukowano dn: 02-04-") + year()})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    // WZ 1 has four postings in the file and still takes one row here.
    EXPECT_EQ(text.count(QStringLiteral("Sprzedaż WZ 1")), 1) << text.toStdString();
    // No register name was put into the run's data, so the protocol leaves out that line instead
    // of printing it empty.
    EXPECT_FALSE(text.contains(QStringLiteral("plik rejestru sprzedaży")));

    run.tryb = 1;
    // A date that is wrong on purpose: the header checked below must still show 31-03, taken from
    // the log of the last transfer.
    run.dataDo = QDate(2000, 1, 1);
    EXPECT_TRUE(pdfOf(TranFKProt(db(), run), dir.filePath(QStringLiteral("prot2.pdf")))
                    .contains(QStringLiteral("POWTÓRZENIE OSTATNIEJ TRANSMISJI")));
    EXPECT_EQ(TranFKProt(db(), run).header.value(3),
              QStringLiteral("za okres od początku miesiąca do dnia 31-03-") + year());

    // The long formula ends in a number that occurs nowhere else in it, so finding 12345.67 in the
    // printout shows that the end was not cut off.
    db().exec(QStringLiteral("UPDATE tblTransmisjaFK SET Algorytm = 'NCS(23) + NCS(8) + VCS(23) + VCS(8) - "
                             "(BCS(23) - BCS(8)) + 1.5 - NCE() + VCE(23) + BCE(8) + 12345.67' WHERE ID = 4"));
    const QString rules =
        pdfOf(AlgTranFKWydr(db(), false, run.today, run.now), dir.filePath(QStringLiteral("alg.pdf")));
    EXPECT_TRUE(rules.contains(QStringLiteral("Algorytmy transmisji dokumentów do FK")));
    EXPECT_TRUE(rules.contains(QStringLiteral("Firma własna")));
    // A rule's side is printed as Ma for false and Wn for true, the 0 and 1 of the transfer's
    // file. The line break after the formula shows that nothing follows it in the row.
    EXPECT_TRUE(rules.contains(QStringLiteral("221-23 Ma VCS(23)\n"))) << rules.toStdString();
    EXPECT_TRUE(rules.contains(QStringLiteral("330 Wn NRZ()")));
    EXPECT_TRUE(rules.contains(QStringLiteral("12345.67"))) << "a long formula is printed whole\n"
                                                            << rules.toStdString();
}

// The protocol lists and counts the documents sent, also when no posting rule gave them a posting line: the file
// then holds only their registers and contractors.
TEST_F(FkTest, ProtocolCountsTheDocumentsSentWithoutPostingRules) {
    db().exec(QStringLiteral("DELETE FROM tblTransmisjaFK"));
    const TTranFKResult r = RunTranFK(db(), runParams(dir.path()), {});
    ASSERT_TRUE(r.ok) << r.message.toStdString() << r.detail.toStdString();
    const QByteArray file = bytes(r.pathAlg);
    // Both conditions are needed: the first covers the opening line, which has no line break
    // before it, and the second covers all later lines.
    EXPECT_TRUE(file.startsWith("R;") && !file.contains("\nD;")) << file.constData();
    TFkProtokolRun run;
    run.nrMag = 1;
    run.dataDo = r.dataDo;
    run.today = QDate(QDate::currentDate().year(), 4, 2);
    run.sciezka = dir.path();
    run.alg = QStringLiteral("D033126");
    const TFkListReport prot = TranFKProt(db(), run);
    // The count comes to 3 with no posting at all, so it cannot be taken from the posting lines.
    EXPECT_EQ(prot.summary, QStringLiteral("Ogółem ilość dokumentów: 3"));
    const QString text = pdfOf(prot, dir.filePath(QStringLiteral("bez_regul.pdf")));
    for (const QString& s : {QStringLiteral("Sprzedaż WZ 1"), QStringLiteral("Zakup PZ 6"), QStringLiteral("WZ 2")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

} // namespace
} // namespace kalvero::test
