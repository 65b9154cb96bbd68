// The exchange windows as a clerk uses them: the item text import into a document, the collector import through the
// collector's own program, the stock exports, and a collector program stopped with Cancel.
#include "ExchangeFixture.h"
#include "FU_Dialog.h"
#include "FU_EksportStanow.h"
#include "FU_ImportIndeks.h"
#include "FU_ImportKolektor.h"
#include "FU_Inw.h"
#include "FU_Progress.h"
#include "PdfText.h"
#include "ProgramHarness.h"
#include "RU_ImportKolektor_Prot.h"
#include "U_AnsiText.h"
#include "U_AsortTree.h"
#include "U_ExchangeWindows.h"
#include "U_Globals.h"
#include "U_Kolektor.h"
#include "U_Languages.h"
#include "U_ProgramKolektora.h"
#include "U_RegPrefs.h"
#include "U_StockWindows.h"
#include "U_SysVars.h"
#include "U_WinManager.h"
#include "U_WymianaDialogi.h"
#include "Waits.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace kalvero::test {
namespace {

// Drives the import and export windows through real clicks on their buttons, then checks what
// reached the database, which files were left under which names, and what the user was told. SetUp
// logs in and installs two hooks, one answering the windows' file question from odpowiedz and one
// collecting the first page of each previewed protocol in previews. A test therefore sets
// odpowiedz before it clicks a button that asks for a file, and reads previews and
// harness->dialogs after it. The hooks and MyReport point into the fixture, so TearDown clears
// them while it still exists. The file-based tests write under the fixture's own directory,
// reached through file() and m_dir.
class WymianaOkna : public ExchangeTest {
protected:
    void SetUp() override {
        // The base fixture goes first, because the login below already uses its params().
        ExchangeTest::SetUp();
        harness = std::make_unique<ProgramHarness>();
        harness->Login(params(), 1);
        // Later expectations rest on this warehouse number, such as stany1.txt and InwNr3Mag1.txt.
        // It is set again for each test because StockExportsWriteTheirFiles leaves it at 2.
        G().CurrentMag = 1;
        G().ProwadzicPartie = false;
        G().MetodaRozchodu = 1;
        // The lambda reads odpowiedz at the moment the window asks, so one test can answer
        // successive clicks with different files just by assigning it again.
        DesktopAnswerHooks().chooseFile = [this](const FileQuestion&, QString*) { return odpowiedz; };
        RegisterImportKolektorProt();
        MyReport = &rep;
        rep.Conn = &db();
        // Only page 0 is kept, and its lines are trimmed. The tests call contains() on a string
        // list, which compares whole entries, so leftover blanks at a line's ends would make an
        // expected row miss.
        rep.Hooks.previewGraphic = [this](const report::TPreparedReport& p) {
            QStringList lines;
            for (const QString& l : Squeeze(p.pageText(0)).split(QLatin1Char('\n')))
                lines << l.trimmed();
            previews << lines;
        };
    }
    void TearDown() override {
        // The hook holds this fixture's address and would outlive it, as gtest builds a new
        // fixture object for each test.
        DesktopAnswerHooks().chooseFile = nullptr;
        MyReport = nullptr;
        // Released before the base TearDown, the reverse of the order in SetUp, so the harness
        // never outlasts what the base fixture set up for it.
        harness.reset();
        ExchangeTest::TearDown();
    }
    // A stand-in for the collector's own program: a script that writes `content` to the file it is given.
    QString program(const QByteArray& content, const QString& name = QStringLiteral("kolektor.sh")) {
        // The content goes to a file of its own, kolektor.sh.dane for the default name, and the
        // script merely copies it. That way ANSI bytes, quotes and CR LF reach the import
        // unchanged, with no shell quoting in between.
        QFile dane(file(name + QStringLiteral(".dane")));
        EXPECT_TRUE(dane.open(QIODevice::WriteOnly));
        dane.write(content);
        dane.close();
        QFile f(file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Both paths are quoted in the script, so a directory with a space in its name still
        // works. "$1" is the file that the caller of the program asks it to fill.
        f.write(QStringLiteral("#!/bin/sh\ncp \"%1\" \"$1\"\n").arg(dane.fileName()).toUtf8());
        // Closed before anything runs it: the text has to be flushed to disk, and Linux can refuse
        // to execute a file that is still open for writing.
        f.close();
        // Without the execute bit the script could not be started directly as a program.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return f.fileName();
    }
    std::unique_ptr<ProgramHarness> harness;
    // The path given to the next file question; it stays empty until a test assigns it.
    QString odpowiedz;
    // MyReport points at this member from SetUp to TearDown, so it has to live as long as the
    // fixture does.
    TMyReport rep;
    // Each previewed protocol's first page, line by line.
    QList<QStringList> previews;
};

TEST_F(WymianaOkna, ItemTextImportIntoTheDocument) {
    const QString dok = doc(1, 101, QStringLiteral("2024-03-05"));
    QFile f(file(QStringLiteral("indeksy.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The two lines differ where it matters in field 8, counted from 1 between semicolons: "3" in
    // the first, "x" in the second. Only the first can be booked, and the second must turn up in
    // the protocol as "pole 8".
    f.write(EncodeAnsi(QStringLiteral("1;Towary;1;NOWY;;Żurek;szt;3;2,50;;23\r\n1;Towary;1;ZLY;;Zły;szt;x;1;;23\r\n")));
    f.close();
    TF_ImportIndeks w;
    w.resize(560, 340);
    w.show();
    auto* cbDest = w.findChild<QCheckBox*>(QStringLiteral("cbDest"));
    auto* wykonaj = w.findChild<QPushButton*>(QStringLiteral("btnExecute"));
    // With no document given there is nothing to choose between, so the box stays disabled until
    // UstawDokument is called.
    EXPECT_FALSE(cbDest->isEnabled());
    w.UstawDokument(dok);
    EXPECT_TRUE(cbDest->isEnabled());
    EXPECT_TRUE(cbDest->isChecked());
    odpowiedz = f.fileName();
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnFileOpen")), Qt::LeftButton);
    // The file alone does not enable the button; it needs the file and an assortment, which
    // SetAsortyment supplies below.
    EXPECT_FALSE(wykonaj->isEnabled()) << "no assortment yet";
    TNodeData node;
    node.Asortyment = 1;
    node.Nazwa = QStringLiteral("Towary");
    w.SetAsortyment(node);
    EXPECT_TRUE(wykonaj->isEnabled());
    // UstawDokument left the box checked, so this click clears it. The cleared state is the one
    // that also writes to the document, as the label and the row found below show.
    cbDest->click();
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblDest"))->text(),
              QStringLiteral("Kartoteka + dokument magazynowy"));
    SaveScreenshot(&w, QStringLiteral("TF_ImportIndeks"));
    QTest::mouseClick(wykonaj, Qt::LeftButton);
    // The decimal comma of the file is understood: "2,50" comes back as 2.5000, and the quantity
    // "3" as 3.000, both in the scale of their columns.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Indeks || ' ' || IloscBrutto || ' ' || Cena FROM tblDokTransSzcz "
                                         "WHERE UID_MainTab = ?"),
                          {dok})
                  .toString(),
              QStringLiteral("NOWY 3.000 2.5000"));
    // One entry for two lines: the good line leaves no trace in the protocol.
    ASSERT_EQ(w.Protokol.size(), 1);
    EXPECT_TRUE(harness->dialogs.join(QLatin1Char('\n')).contains(QStringLiteral("pole 8 \"x\" nie jest liczbą")));
}

TEST_F(WymianaOkna, CollectorImportRunsTheProgramAndNeverBooksAFileTwice) {
    receipt(1, QStringLiteral("2024-03-01"), QStringLiteral("10"), QStringLiteral("5"));
    // The import finds the item by the second field of a line. With this barcode set,
    // 5900000000017 leads to item A, while XYZ matches nothing and ends in the protocol.
    db().exec(QStringLiteral("UPDATE tblKartOp SET KodKreskowy = '5900000000017' WHERE Indeks = 'A'"));
    const QString dok = doc(1, 201, QStringLiteral("2024-03-05"));
    // The program and its directory are taken from these preferences, so both are written before
    // the window is created.
    WriteRegValue(QStringLiteral("WinPrefs\\F_ImportKolektor"), QStringLiteral("ProgramKolektora"),
                  program(EncodeAnsi(QStringLiteral("Towar A,5900000000017,2,5.00\r\nNieznany,XYZ,1,0\r\n"))));
    WriteRegValue(QStringLiteral("WinPrefs\\F_ImportKolektor"), QStringLiteral("dirImportKolektor"), m_dir.path());
    TF_ImportKolektor w;
    w.resize(600, 300);
    w.show();
    w.Mode = 1;
    w.DocUID = dok;
    w.UstawNazwePliku(QStringLiteral("DokW/Z2nr15.txt"));
    w.UstawCel(QStringLiteral("WZ nr 15"));
    // The slash becomes an underscore. Left in, it would make "DokW" a directory and the file
    // would be looked for, and written, somewhere else.
    EXPECT_EQ(w.FileName(), QStringLiteral("DokW_Z2nr15.txt"));
    const QString plik = QDir(m_dir.path()).filePath(w.FileName());
    // A stale file of that name from an earlier run.
    QFile stary(plik);
    ASSERT_TRUE(stary.open(QIODevice::WriteOnly));
    // The quantity 100 makes a mix-up visible: had the stale file been booked instead of the
    // program's output, the document would show 100 and not 2.
    stary.write("Stary,5900000000017,100,0\r\n");
    stary.close();
    SaveScreenshot(&w, QStringLiteral("TF_ImportKolektor"));
    auto* wykonaj = w.findChild<QPushButton*>(QStringLiteral("btnExecute"));
    ASSERT_TRUE(wykonaj->isEnabled());
    QTest::mouseClick(wykonaj, Qt::LeftButton);
    ASSERT_EQ(previews.size(), 1);
    // The rejected line is shown with its four fields as they stood in the file: name, code,
    // quantity and price.
    EXPECT_TRUE(previews[0].contains(QStringLiteral("Nieznany XYZ 1 0"))) << previews[0].join('|').toStdString();
    EXPECT_TRUE(previews[0].contains(QStringLiteral("Ogółem ilość pozycji błędnych: 1")));
    EXPECT_TRUE(w.isVisible()) << "the window stays open for the next import";
    // string_agg joins all rows of the document, so "A 2" also proves that there is just one.
    // trim_scale drops the trailing zeros of the numeric column.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(Indeks || ' ' || trim_scale(IloscBrutto), ',') FROM "
                                         "tblDokTransSzcz WHERE UID_MainTab = ?"),
                          {dok})
                  .toString(),
              QStringLiteral("A 2"));
    EXPECT_FALSE(QFile::exists(plik));
    // The booked file now carries the suffix .zaimportowany and the stale one .poprzedni, which
    // leaves the plain name free for the next run.
    EXPECT_TRUE(QFile::exists(plik + QStringLiteral(".zaimportowany")));
    EXPECT_TRUE(QFile::exists(plik + QStringLiteral(".poprzedni")));
    // Read-only: nothing runs.
    w.setProperty("AccessLevel", AccessReadOnly);
    // Emptied first, because the comparison below is with the whole list: exactly one message, the
    // refusal, and nothing else.
    harness->dialogs.clear();
    QTest::mouseClick(wykonaj, Qt::LeftButton);
    EXPECT_EQ(harness->dialogs, QStringList(GetMsg(QStringLiteral("MSGBOX_2")).trimmed()));
}

// The server's process of the window's booking ends midway, after its first line (killed between two lines, as the
// progress lets the window's events run): nothing of the file is booked, the file keeps its name, and the clerk
// reads that the connection failed and that none of the file's lines was booked.
TEST_F(WymianaOkna, ACollectorBookingKilledMidwayBooksNothingAndSaysSo) {
    receipt(1, QStringLiteral("2024-03-01"), QStringLiteral("10"), QStringLiteral("5"));
    db().exec(QStringLiteral("UPDATE tblKartOp SET KodKreskowy = '5900000000017' WHERE Indeks = 'A'"));
    const QString dok = doc(1, 201, QStringLiteral("2024-03-05"));
    // Three lines for the same item, the first by barcode and the others by the index A, which the
    // code field accepts too. More than one line is needed so that the process can be ended with
    // work still left.
    WriteRegValue(QStringLiteral("WinPrefs\\F_ImportKolektor"), QStringLiteral("ProgramKolektora"),
                  program(EncodeAnsi(QStringLiteral("Towar A,5900000000017,2,5.00\r\nTowar A,A,1,0\r\n"
                                                    "Towar A,A,3,0\r\n"))));
    WriteRegValue(QStringLiteral("WinPrefs\\F_ImportKolektor"), QStringLiteral("dirImportKolektor"), m_dir.path());
    TF_ImportKolektor w;
    w.show();
    w.Mode = 1;
    w.DocUID = dok;
    w.UstawNazwePliku(QStringLiteral("DokWZ2nr16.txt"));
    const QString plik = QDir(m_dir.path()).filePath(w.FileName());
    // The process id belongs to the connection the window books on. db() must be a different one,
    // as it has to watch that process, end it and still answer queries afterwards.
    const int pid = BackendPid(MyDB->AdoConn1());
    bool zabity = false;
    // Once the first line is booked in the open transaction (its savepoint released), its process is ended.
    QTimer zabij;
    QObject::connect(&zabij, &QTimer::timeout, [&] {
        // The timer goes on firing after the kill, and the old process id must not be queried or
        // terminated again.
        if (zabity)
            return;
        // pg_stat_activity shows a session's last statement while it is idle. "idle in transaction
        // RELEASE" therefore means that a savepoint was just released, the transaction is still
        // open and the server is waiting for the next statement.
        const QString stan =
            db().scalar(QStringLiteral("SELECT state || ' ' || query FROM pg_stat_activity WHERE pid = ?"), {pid})
                .toString();
        if (!stan.startsWith(QLatin1String("idle in transaction RELEASE")))
            return;
        db().exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
        // pg_terminate_backend only sends the signal, so the code waits until the process is
        // really gone. If that wait fails, zabity stays false and the assertion after the import
        // reports it.
        zabity = WaitForBackendGone(params(), pid);
    });
    // An interval of 0 fires each time events are processed, which gives a check at every pause
    // the import makes between lines.
    zabij.start(0);
    // The program's progress window, whose showing lets the window's events run between the lines.
    TF_StatusWindow postep;
    // The global points at a local object, so it is cleared right after the click and before the
    // first ASSERT, which could leave the function early.
    F_StatusWindow = &postep;
    harness->dialogs.clear();
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnExecute")), Qt::LeftButton);
    zabij.stop();
    F_StatusWindow = nullptr;
    // If the kill never happened, the import simply ran through and the checks below would say
    // nothing about an interruption, so the test stops here.
    ASSERT_TRUE(zabity) << "killed midway";
    // The first line had already been written inside the transaction, yet the count is 0: the
    // server rolled everything back when the process ended.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {dok}).toInt(),
              0);
    // With its name unchanged, the file can be imported again once the connection is back.
    EXPECT_TRUE(QFile::exists(plik));
    EXPECT_FALSE(QFile::exists(plik + QStringLiteral(".zaimportowany")));
    EXPECT_TRUE(harness->dialogs.join(QLatin1Char('\n'))
                    .contains(QStringLiteral("Z pliku %1 nie zaksięgowano żadnej pozycji").arg(plik)))
        << harness->dialogs.join(QLatin1Char('|')).toStdString();
}

// The collector file is read on a worker thread while the window's thread keeps running (a timer set before the
// import fires before the booking starts), and a file over the size limit is refused with a message naming the
// limit, booking nothing.
TEST_F(WymianaOkna, CollectorFileIsReadOffTheWindowsThreadWithinItsLimit) {
    receipt(1, QStringLiteral("2024-03-01"), QStringLiteral("10"), QStringLiteral("5"));
    db().exec(QStringLiteral("UPDATE tblKartOp SET KodKreskowy = '5900000000017' WHERE Indeks = 'A'"));
    const QString dok = doc(1, 201, QStringLiteral("2024-03-05"));
    TF_ImportKolektor w;
    w.show();
    w.Mode = 1;
    w.DocUID = dok;
    int zaimportowano = 0;
    QObject::connect(&w, &TF_ImportKolektor::Zaimportowano, [&] { ++zaimportowano; });
    // Counts through db(), not through the window's connection, so it sees rows only once the
    // booking has been committed.
    auto booked = [&] {
        return db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {dok}).toInt();
    };

    QFile f(file(QStringLiteral("kolektor.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(EncodeAnsi(QStringLiteral("Towar A,5900000000017,2,5.00\r\n")));
    f.close();
    // Three outcomes can be told apart: -1 if the timer never fired during the import, 0 if it
    // fired before the booking was committed, 1 if it fired only afterwards.
    int bookedWhenTimerFired = -1;
    QTimer::singleShot(0, [&] { bookedWhenTimerFired = booked(); });
    odpowiedz = f.fileName();
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnExecuteFromFile")), Qt::LeftButton);
    EXPECT_EQ(zaimportowano, 1);
    EXPECT_EQ(booked(), 1);
    EXPECT_EQ(bookedWhenTimerFired, 0) << "the window's thread ran while the file was read";

    QFile duzy(file(QStringLiteral("duzy.txt")));
    ASSERT_TRUE(duzy.open(QIODevice::WriteOnly));
    const QByteArray line = "Towar A,5900000000017,1,5.00\r\n";
    // Writes whole lines of 30 bytes until the size passes the limit. With a limit of 100, n would
    // take the values 0, 30, 60 and 90, giving 120 bytes. Each line is valid in itself, so only
    // the size can cause the refusal.
    for (qint64 n = 0; n <= MaxRozmiarPlikuKolektora; n += line.size())
        duzy.write(line);
    duzy.close();
    harness->dialogs.clear();
    odpowiedz = duzy.fileName();
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnExecuteFromFile")), Qt::LeftButton);
    // The signal count stays at 1: a refused file is not announced as imported.
    EXPECT_EQ(zaimportowano, 1);
    EXPECT_EQ(booked(), 1) << "nothing of the large file booked";
    EXPECT_TRUE(harness->dialogs.join(u'|').contains(QString::number(MaxRozmiarPlikuKolektora)))
        << harness->dialogs.join(u'|').toStdString();
}

TEST_F(WymianaOkna, CollectorImportOntoAStocktakingSheet) {
    addPeriod();
    receipt(1, QStringLiteral("2024-03-01"), QStringLiteral("10"), QStringLiteral("5"));
    receipt(1, QStringLiteral("2024-03-01"), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("B"));
    db().exec(QStringLiteral("UPDATE tblKartOp SET KodKreskowy = '5900000000017' WHERE Indeks = 'A'"));
    const int id = db().scalar(QStringLiteral("INSERT INTO tblInwWykaz (NrInw, NrMag, Symbol, DataInw) VALUES "
                                              "(1, 1, 'INW', DATE '2024-03-01') RETURNING ID"))
                       .toInt();
    db().exec(QStringLiteral("INSERT INTO tblInwSpis (ID, NrArkusza, Lp, WK, Indeks, Ilosc_fakt) VALUES "
                             "(?, 'K1', 1, 1, 'B', 1)"),
              {id});
    QFile f(file(QStringLiteral("InwNr1Mag1.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Three cases in one file: a fractional quantity, an unknown code, and an index in lower case
    // with an empty price. The last is still booked, as item B.
    f.write(EncodeAnsi(QStringLiteral("Towar A,5900000000017,2.5,1.10\r\nNieznany,XYZ,1,0\r\nTowar B,b,3,\r\n")));
    f.close();
    // Set up through its properties.
    TF_ImportKolektor w;
    w.show();
    // setProperty takes names as strings and raises no error for an unknown one, so the file name
    // and the label are read back below through the window itself.
    w.setProperty("Mode", 2);
    w.setProperty("InwID", id);
    w.setProperty("SheetNo", QStringLiteral("K1"));
    // StartLp is 0, yet the first imported line gets number 2, because the sheet's existing line
    // counts.
    w.setProperty("StartLp", 0);
    w.setProperty("FileName", QStringLiteral("InwNr1Mag1.txt"));
    w.setProperty("lblDest", QStringLiteral("Akrusz inwentaryzacji"));
    EXPECT_EQ(w.FileName(), QStringLiteral("InwNr1Mag1.txt"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblDest"))->text(), QStringLiteral("Akrusz inwentaryzacji"));
    int zaimportowano = 0;
    QObject::connect(&w, &TF_ImportKolektor::Zaimportowano, [&] { ++zaimportowano; });
    odpowiedz = f.fileName();
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnExecuteFromFile")), Qt::LeftButton);
    EXPECT_EQ(zaimportowano, 1);
    // After the sheet's line 1, in the file's order; the unknown code in the protocol.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(Lp || ':' || Indeks || '=' || trim_scale(Ilosc_fakt), ',' "
                                         "ORDER BY Lp) FROM tblInwSpis WHERE ID = ? AND NrArkusza = 'K1'"),
                          {id})
                  .toString(),
              QStringLiteral("1:B=1,2:A=2.5,3:B=3"));
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(previews[0].contains(QStringLiteral("Nieznany XYZ 1 0"))) << previews[0].join('|').toStdString();
    EXPECT_TRUE(previews[0].contains(QStringLiteral("Ogółem ilość pozycji błędnych: 1")));
}

// A line whose code holds a NUL byte (a damaged transfer from the device) goes to the protocol and the run goes on;
// the file then counts as imported, so the lines booked before it are never booked again.
TEST_F(WymianaOkna, ADamagedCollectorLineIsListedAndTheFileNeverBookedTwice) {
    receipt(1, QStringLiteral("2024-03-01"), QStringLiteral("10"), QStringLiteral("5"));
    db().exec(QStringLiteral("UPDATE tblKartOp SET KodKreskowy = '5900000000017' WHERE Indeks = 'A'"));
    const QString dok = doc(1, 201, QStringLiteral("2024-03-05"));
    QFile f(file(QStringLiteral("DokWZ2nr1.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The NUL is appended as a single char because a QByteArray built from a C string ends at the
    // first NUL. Written inside one literal, the digits after it would also be read as part of an
    // octal escape.
    f.write(QByteArray("Towar A,5900000000017,2,5.00\r\nZepsuty,5900") + '\0' +
            QByteArray("17,1,0\r\nTowar A,A,1,0\r\n"));
    f.close();
    TF_ImportKolektor w;
    w.show();
    w.Mode = 1;
    w.DocUID = dok;
    odpowiedz = f.fileName();
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnExecuteFromFile")), Qt::LeftButton);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(Indeks || ' ' || trim_scale(IloscBrutto), ',' ORDER BY "
                                         "IloscBrutto) FROM tblDokTransSzcz WHERE UID_MainTab = ?"),
                          {dok})
                  .toString(),
              QStringLiteral("A 1,A 2"));
    EXPECT_FALSE(QFile::exists(f.fileName()));
    EXPECT_TRUE(QFile::exists(f.fileName() + QStringLiteral(".zaimportowany")));
    ASSERT_EQ(previews.size(), 1) << harness->dialogs.join(u'|').toStdString();
    // The NUL shows as a gap in the protocol, "5900 17", so the clerk can still recognise the
    // line.
    EXPECT_TRUE(previews[0].contains(QStringLiteral("Zepsuty 5900 17 1 0"))) << previews[0].join('|').toStdString();
    EXPECT_TRUE(previews[0].contains(QStringLiteral("Ogółem ilość pozycji błędnych: 1")));
}

// A booked collector file takes the name ".zaimportowany"; an older file of that name stays as it was, the new one
// taking the next free name. A file that cannot be renamed (here its name would grow too long for the file system,
// a failure the test causes even run as root) is told to the user, with the reason in Polish; the booking stands, and
// read again the file books nothing, told that its lines were booked, when and by whom (before, it booked its lines a
// second time).
TEST_F(WymianaOkna, ACollectorFileThatCannotBeRenamedIsToldAndNeverBookedTwice) {
    receipt(1, QStringLiteral("2024-03-01"), QStringLiteral("10"), QStringLiteral("5"));
    db().exec(QStringLiteral("UPDATE tblKartOp SET KodKreskowy = '5900000000017' WHERE Indeks = 'A'"));
    const QString dok = doc(1, 201, QStringLiteral("2024-03-05"));
    // The local QFile closes as the lambda returns, so the bytes are on disk before the import
    // opens the file.
    auto zapisz = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const QByteArray linie("Towar A,5900000000017,2,5.00\r\nNieznany,XYZ,1,0\r\n");
    TF_ImportKolektor w;
    w.show();
    w.Mode = 1;
    w.DocUID = dok;
    auto* zPliku = w.findChild<QPushButton*>(QStringLiteral("btnExecuteFromFile"));

    const QString plik = file(QStringLiteral("DokWZ2nr1.txt"));
    zapisz(plik, linie);
    // Takes the usual target name in advance, which forces the import to look for a free one.
    zapisz(plik + QStringLiteral(".zaimportowany"), "wcześniejszy\r\n");
    odpowiedz = plik;
    QTest::mouseClick(zPliku, Qt::LeftButton);
    // The file holds an unknown code, but that goes to the protocol only; no message box is raised
    // for it.
    EXPECT_TRUE(harness->dialogs.isEmpty()) << harness->dialogs.join(u'|').toStdString();
    EXPECT_FALSE(QFile::exists(plik));
    QFile starszy(plik + QStringLiteral(".zaimportowany"));
    ASSERT_TRUE(starszy.open(QIODevice::ReadOnly));
    EXPECT_EQ(starszy.readAll(), QByteArray("wcześniejszy\r\n"));
    QFile nowy(plik + QStringLiteral(".zaimportowany.2"));
    ASSERT_TRUE(nowy.open(QIODevice::ReadOnly));
    EXPECT_EQ(nowy.readAll(), linie);

    // 240 letters and ".txt" make 244 characters, which a file system with the usual limit of 255
    // accepts. The suffix ".zaimportowany" adds 14 and gives 258, so creating the file works and
    // renaming it fails.
    const QString dlugi = file(QString(240, QLatin1Char('k')) + QStringLiteral(".txt"));
    zapisz(dlugi, "Towar A,5900000000017,3,5.00\r\n");
    odpowiedz = dlugi;
    QTest::mouseClick(zPliku, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(dlugi));
    ASSERT_EQ(harness->dialogs.size(), 1);
    // The reason in the program's words, not the system's English.
    EXPECT_EQ(harness->dialogs[0],
              QStringLiteral("Pozycje z pliku %1 są zaksięgowane, ale nie można zmienić nazwy pliku "
                             "na %1.zaimportowany (nazwa pliku jest za długa).\nWczytany "
                             "ponownie, plik nie zostanie zaksięgowany drugi raz. Przenieś lub "
                             "usuń ten plik.")
                  .arg(dlugi));
    // One protocol for each file booked so far. The second file had no rejected line, so the
    // protocol is shown even when it has nothing to list.
    EXPECT_EQ(previews.size(), 2) << "the protocol follows all the same";
    auto suma = [&] {
        return db()
            .scalar(QStringLiteral("SELECT sum(IloscBrutto)::int FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {dok})
            .toInt();
    };
    // 2 from the first file and 3 from the second: the failed renaming did not undo the booking.
    EXPECT_EQ(suma(), 5);
    // Read again, it books nothing.
    harness->dialogs.clear();
    QTest::mouseClick(zPliku, Qt::LeftButton);
    ASSERT_EQ(harness->dialogs.size(), 1);
    // The message is checked at its start and its end only, because the part between them tells
    // when and by whom the lines were booked and changes from run to run.
    EXPECT_TRUE(harness->dialogs[0].startsWith(
        QStringLiteral("Pozycje z pliku %1 zostały już zaksięgowane w tym miejscu: te same wiersze zaksięgowano ")
            .arg(dlugi)))
        << harness->dialogs[0].toStdString();
    EXPECT_TRUE(harness->dialogs[0].endsWith(
        QStringLiteral(", plik %1). Z tego pliku nie zaksięgowano żadnej pozycji.").arg(dlugi)))
        << harness->dialogs[0].toStdString();
    EXPECT_EQ(suma(), 5);
    // Still 2: a file refused as already booked produces no protocol.
    EXPECT_EQ(previews.size(), 2);
}

TEST_F(WymianaOkna, TheStocktakingCommandOpensTheCollectorImportOnItsSheet) {
    addPeriod();
    // The stocktaking below is entered under this period's symbol and dated today, so the current
    // year's period has to be loaded first.
    SysVars->PobierzOkresSpraw(QString::number(QDate::currentDate().year()));
    ASSERT_FALSE(SysVars->OkresSpraw.Symbol.isEmpty());
    harness->MainWindow(true);
    InstallExchangeWindows();
    InstallStanyMagIInw();
    receipt(1, QStringLiteral("2024-03-01"), QStringLiteral("10"), QStringLiteral("5"));
    const int id = db().scalar(QStringLiteral("INSERT INTO tblInwWykaz (NrInw, NrMag, Symbol, DataInw) VALUES "
                                              "(3, 1, ?, current_date) RETURNING ID"),
                               {SysVars->OkresSpraw.Symbol})
                       .toInt();
    auto inw = std::make_unique<TF_Inw>();
    inw->show();
    QApplication::processEvents();
    // The window needs events processed before its current record is set, so the test waits for
    // the right ID. Clicking earlier could pass on another stocktaking, or none.
    ASSERT_TRUE(QTest::qWaitFor([&] { return inw->InwID() == id; }, kalvero::test::kTestWaitMs)) << inw->InwID();
    inw->Strony()->setCurrentIndex(2);
    inw->findChild<QLineEdit*>(QStringLiteral("edNrArkuszaGen"))->setText(QStringLiteral("K1"));
    auto* btnImport = inw->findChild<QPushButton*>(QStringLiteral("btnImport"));
    ASSERT_TRUE(btnImport->isEnabled());
    QTest::mouseClick(btnImport, Qt::LeftButton);
    auto* imp = qobject_cast<TF_ImportKolektor*>(FindOpenForm(QStringLiteral("TF_ImportKolektor")));
    ASSERT_TRUE(imp);
    EXPECT_EQ(imp->Mode, 2);
    EXPECT_EQ(imp->InwID, id);
    EXPECT_EQ(imp->SheetNo, QStringLiteral("K1"));
    EXPECT_EQ(imp->StartLp, 0);
    // The name is built from the stocktaking's number 3 and warehouse 1, not from its ID.
    EXPECT_EQ(imp->FileName(), QStringLiteral("InwNr3Mag1.txt"));
    EXPECT_EQ(imp->Cel(), QStringLiteral("Akrusz inwentaryzacji"));
    SaveScreenshot(imp, QStringLiteral("TF_ImportKolektor_inw"));
    QFile f(file(QStringLiteral("InwNr3Mag1.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Towar A,A,7,\r\n");
    f.close();
    odpowiedz = f.fileName();
    // The import window sits in the main window's workspace.
    imp->findChild<QPushButton*>(QStringLiteral("btnExecuteFromFile"))->click();
    // The sheet was empty and StartLp is 0, so the first line gets number 1.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(NrArkusza || '/' || Lp || ':' || Indeks || '=' || "
                                         "trim_scale(Ilosc_fakt), ',') FROM tblInwSpis WHERE ID = ?"),
                          {id})
                  .toString(),
              QStringLiteral("K1/1:A=7"));
    EXPECT_TRUE(harness->dialogs.isEmpty()) << harness->dialogs.join(QLatin1Char('|')).toStdString();
    // The stocktaking window shows the new line at once.
    EXPECT_EQ(inw->SpisDataSet()->recordCount(), 1);
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(previews[0].contains(QStringLiteral("Ogółem ilość pozycji błędnych: 0")));
    // The button opened this window, not the test, so it is closed through the window manager and
    // not deleted here.
    CloseMyForm(imp);
}

TEST_F(WymianaOkna, StockExportsWriteTheirFiles) {
    receipt(1, QStringLiteral("2024-03-01"), QStringLiteral("12.5"), QStringLiteral("5"));
    db().exec(QStringLiteral("UPDATE tblKartOp SET KodKreskowy = '5900000000017' WHERE Indeks = 'A'"));
    db().exec(QStringLiteral("INSERT INTO tblCennik (Typ, WK, Indeks, WazneOd, CenaZbytuNetto) VALUES "
                             "('Centralny', 1, 'A', '2024-01-01', 12.34)"));
    WriteRegValue(QStringLiteral("WinPrefs\\F_EksportKolektor"), QStringLiteral("dirEksportKolektor"), m_dir.path());
    WriteRegValue(QStringLiteral("WinPrefs\\F_EksportStany"), QStringLiteral("dirEksportStany"), m_dir.path());
    {
        TF_EksportStanow w(TF_EksportStanow::Rodzaj::Kolektor);
        w.resize(560, 260);
        w.show();
        auto* wykonaj = w.findChild<QPushButton*>(QStringLiteral("btnExecute"));
        // The export can also load the file into the device, which needs a program. Ticking
        // cbNoLoad below removes that need and enables the button.
        EXPECT_FALSE(wykonaj->isEnabled()) << "no collector program and loading asked";
        w.findChild<QCheckBox*>(QStringLiteral("cbNoLoad"))->click();
        EXPECT_TRUE(wykonaj->isEnabled());
        SaveScreenshot(&w, QStringLiteral("TF_EksportKolektor"));
        QTest::mouseClick(wykonaj, Qt::LeftButton);
        QFile f(QDir(m_dir.path()).filePath(QStringLiteral("stany1.txt")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The collector format pads its fields with spaces and writes the price without a decimal
        // point: 12.34 becomes "1234 ". The quantity 12.5 keeps its point.
        EXPECT_EQ(f.readAll(), QByteArray("Towar A         ,5900000000017,1234 ,12.5 \r\n"));
        // Messages pile up in the list over the whole test, so the newest one is compared.
        EXPECT_EQ(harness->dialogs.last(), QStringLiteral("Utworzono plik ") + QDir::toNativeSeparators(f.fileName()));
    }
    {
        TF_EksportStanow w(TF_EksportStanow::Rodzaj::Csv);
        w.show();
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnExecute")), Qt::LeftButton);
        QFile f(QDir(m_dir.path()).filePath(QStringLiteral("stany1.csv")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The same stock in the CSV: separated by semicolons, not padded, with the price as 12.34
        // and the quantity to three places, 12.500.
        EXPECT_EQ(f.readAll(), QByteArray("1;A;Towar A;szt;5900000000017;12.34;12.500\r\n"));
    }
    // No stock: no file.
    G().CurrentMag = 2;
    // All the goods were received into warehouse 1, so warehouse 2 has nothing to export.
    TF_EksportStanow w(TF_EksportStanow::Rodzaj::Csv);
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnExecute")), Qt::LeftButton);
    EXPECT_EQ(harness->dialogs.last(), QStringLiteral("Nie ma żadnych stanów do wygenerowania"));
    EXPECT_FALSE(QFile::exists(QDir(m_dir.path()).filePath(QStringLiteral("stany2.csv"))));
}

TEST_F(WymianaOkna, ACollectorProgramIsStoppedWithCancel) {
    QFile f(file(QStringLiteral("wolny.sh")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // exec replaces the shell with sleep, so the started process is the sleeping one itself and
    // stopping it leaves no child running on.
    f.write("#!/bin/sh\nexec sleep 60\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The call below blocks until the program ends, so Cancel has to come from a timer that fires
    // while that call processes events.
    QTimer::singleShot(300, [] {
        // The progress dialog belongs to the called function, so it is searched for among the
        // top-level windows. Emitting canceled has the effect of pressing its Cancel button.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible())
                Q_EMIT d->canceled();
    });
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(UruchomProgramKolektora(nullptr, f.fileName(), {QStringLiteral("x")}), TWynikProgramu::Przerwany);
    // The bound lies well under the script's 60 seconds, so a program that was merely waited out
    // would fail here.
    EXPECT_LT(t.elapsed(), 30000);
    // A file that does not exist gives a result of its own, distinct from a program that started
    // and was stopped.
    EXPECT_EQ(UruchomProgramKolektora(nullptr, file(QStringLiteral("brak.sh")), {}), TWynikProgramu::NieUruchomiony);
}

} // namespace
} // namespace kalvero::test
