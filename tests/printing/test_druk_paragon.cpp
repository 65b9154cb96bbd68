// Printing receipts on the fiscal printer: the receipt window over a real database, the printer library as the
// program loads it, and the test device at the far end of the serial line.

#include "FU_Dialog.h"
#include "FU_DrukParagon.h"
#include "FiscalDevice.h"
#include "SessionFixture.h"
#include "TestPaths.h"
#include "U_AnsiText.h"
#include "U_Common.h"
#include "U_Dravolt.h"
#include "U_FiscalBoxes.h"
#include "U_FiscalDb.h"
#include "U_Globals.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// One receipt line to be stored: article key, quantity, gross price before discount, and discount
// in percent. The values are text because receipt() passes them as strings and the database casts
// them to numeric, so no binary rounding touches them. With three values the discount is 0:
// {"CHLEB", "2", "4.99"} is sold at full price, while {"SOK", "3", "3.50", "10"} goes out at 3.15.
struct SaleLine {
    const char* indeks;
    const char* ilosc;
    const char* cenaBrutto;
    const char* upust = "0";
};

// Gives each test a database with one shop and five articles, a cashier's login, the loaded
// library, a device on COM3 and the receipt window. A test stores a receipt, calls
// DrukujParagonFiskalny and compares four records of the same print: the window's log, the boxes
// shown, what the device kept and the marks in the database. Two connections are in play: db()
// prepares and checks the data, while m_conn is the cashier's and is the one the window works
// with, so the cashier's rights apply to printing.
class ReceiptPrintTest : public SessionDbTest {
protected:
    void SetUp() override {
        SessionDbTest::SetUp();
        InitGlobals();
        SetCommandLine({QStringLiteral("kalvero")});
        // The print log is written below the program folder, so a temporary one keeps every test's
        // log apart.
        SetProgramDir(m_program.path());
        // If this fails, window stays null and TearDown still runs; deleting a null pointer does
        // nothing.
        ASSERT_EQ(StartDravolt(kalvero::test::BuildPath(DRAVOLT_DIR)), QString());
        newDevice();
        // Must be the number newDevice() binds, or the window looks for a printer that is not
        // there.
        G().DF_ComPort = 3;
        G().DrukarkaMaSzuflade = true;
        G().CurrentUser = QStringLiteral("kasjer");
        // Stands in for the message boxes. The text is recorded first, then onBox may act as if
        // the box were on screen, and last comes the answer: answerYes for a question, true for a
        // plain message. With answerYes false by default, a test that expects no question gets
        // "no" if one comes.
        SetFiscalBoxHook([this](const QString& caption, const QString& text, FiscalIcon, bool question) {
            boxes << caption + QStringLiteral(": ") + text;
            if (onBox)
                onBox();
            return question ? answerYes : true;
        });
        // Error dialogs are kept apart from boxes, so a test can tell an unexpected error from a
        // message meant for the cashier.
        SetDialogAnswerHook([this](int, const QString& text, int) {
            errors << text;
            return mrCancel;
        });
        // The VAT rates decide the printer groups: 5 goes to C, 23 to A, 8 to B, and "zw" is sent
        // at rate 0. SER is there for its long name and for a unit with three decimals.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tslKartMag (WK, Nazwa, TypKartoteki) VALUES (2, 'Sprzedaż detaliczna', 2);
            INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('szt', 'sztuka', 0), ('kg', 'kilogram', 3);
            INSERT INTO tslVAT (VAT) VALUES ('23'), ('8'), ('5'), ('0'), ('zw');
            INSERT INTO tslMagazyn (Nr_Mag, Nazwa, Miasto, MetodaRozchodu) VALUES (1, 'Sklep', 'Łódź', 1);
            INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok)
                VALUES (1, 201, 'WZ', 'Sprzedaż', 2, 2);
            INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) VALUES
                (2, 'CHLEB', 'Chleb żytni', 1, 'Pieczywo', 'szt', '5'),
                (2, 'KAWA', 'Kawa mielona 250 g', 1, 'Kawa', 'szt', '23'),
                (2, 'SOK', 'Sok jabłkowy 1 l', 1, 'Napoje', 'szt', '8'),
                (2, 'PAK', 'Usługa pakowania', 1, 'Usługi', 'szt', 'zw'),
                (2, 'SER', 'Ser żółty gouda plastrowany, opakowanie rodzinne', 1, 'Nabiał', 'kg', '5');
        )"));
        // The rights below are given to the name createLogin returns, not to the literal passed
        // in.
        const QString login = createLogin(QStringLiteral("kasjer"), QStringLiteral("Haslo-123"));
        // The cashier sells: full rights to the quick invoice window, which prints receipts.
        db().exec(QStringLiteral("INSERT INTO toolSysMenuUz (IDMod, Login, Name, Typ) "
                                 "VALUES (1, ?, 'miTB_SzybkaFaktura', 1)"),
                  {login});
        // Rights are copied from the warehouses present, so the script above has to run first.
        db().exec(QStringLiteral("INSERT INTO toolSysMagUz (IDMod, Login, Nr_mag) SELECT 1, ?, Nr_Mag FROM tslMagazyn"),
                  {login});
        m_conn.open(loginParams(login, QStringLiteral("Haslo-123")));
        window = new TF_DrukParagon;
        window->setConnection(&m_conn);
    }
    void TearDown() override {
        // The window goes first because it works with m_conn. The hooks capture this and must not
        // outlast the fixture.
        delete window;
        m_conn.close();
        SetFiscalBoxHook({});
        SetDialogAnswerHook({});
        FreeDravoltLibrary();
        device.reset();
        SetProgramDir(QString());
        SetCommandLine({});
        Clock::setFixedNow(QDateTime());
        SessionDbTest::TearDown();
    }
    // Replaces the device by one with no receipts, faults or counts. The reset comes first so that
    // the old one is gone, with its thread and its hold on COM3, before its successor is built; a
    // plain assignment would have both alive for a moment.
    void newDevice() {
        device.reset();
        device = std::make_unique<FiscalDevice>();
        device->bindAs(3);
    }
    // A receipt of one stock document with the lines given; returns its key.
    QString receipt(const QList<SaleLine>& lines, int nr = 7) {
        // m_seq keeps the keys apart within a test and moves the number along: the first receipt
        // is {PAR-1} with number 7, the second {PAR-2} with number 8. Tests that expect "PA/7"
        // rely on theirs being the first.
        const QString uid = QStringLiteral("{PAR-%1}").arg(++m_seq);
        db().exec(QStringLiteral("INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, Prefix, NrDokumentu, DataWystawienia, "
                                 "DataSprzedazy, IDOdbiorcy, SposobZaplaty, TerminZaplaty) VALUES (?, 1, 'Paragon', "
                                 "'PA', ?, current_date, current_date, 1, 'Gotówka', current_date)"),
                  {uid, nr + m_seq - 1}); // a number is given once in its series
        const QString doc = QStringLiteral("{WZ-%1}").arg(m_seq);
        // The sales document has no lines of its own; they hang on this stock document, which
        // points back to it through UID_DokSprzedazy.
        db().exec(
            QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                           "Waluta, UID_DokSprzedazy) VALUES (?, 1, 201, 0, current_date, 1, 'ZŁ', ?)"),
            {doc, uid});
        // Each line takes its VAT rate from the article card. Because the row comes from a SELECT,
        // an Indeks missing in tblKartOp inserts nothing and raises no error, so a misspelt key
        // shows only as a line too few.
        for (const SaleLine& l : lines)
            db().exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, "
                                     "CenaBrutto, VAT, UpustProcent, WybranaDostawaUID) SELECT ?, 2, Indeks, "
                                     "?::numeric, ?::numeric, ?::numeric, VAT, ?::numeric, '' FROM tblKartOp "
                                     "WHERE Indeks = ?"),
                      {doc, QString::fromUtf8(l.ilosc), QString::fromUtf8(l.cenaBrutto),
                       QString::fromUtf8(l.cenaBrutto), QString::fromUtf8(l.upust), QString::fromUtf8(l.indeks)});
        return uid;
    }
    // One article for each rate in use, 9.98 + 18.99 + 9.45 + 2.00 = 40.42 in all. Every call
    // stores a new document.
    QString fourGroups() {
        return receipt(
            {{"CHLEB", "2", "4.99"}, {"KAWA", "1", "18.99"}, {"SOK", "3", "3.50", "10"}, {"PAK", "1", "2.00"}});
    }
    // Lines marked printed on the fiscal printer, and the document's fiscalisation date.
    int markedLines(const QString& uid) {
        // The flag sits on the stock document's lines, hence the join. An unknown key also gives
        // 0, so a check for 0 relies on the right uid.
        return db()
            .scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz s JOIN tblDokTrans d ON d.UID = s.UID_MainTab "
                                   "WHERE d.UID_DokSprzedazy = ? AND s.DrukarkaFiskalna"),
                    {uid})
            .toInt();
    }
    // Null as long as the document is not marked; the cast drops the time of day.
    QVariant fiscalDate(const QString& uid) {
        return db().scalar(QStringLiteral("SELECT DataFisk::date FROM tblDokSprzedazy WHERE UID = ?"), {uid});
    }
    // Splitting an empty log still gives one empty string, so first() and last() have something to
    // return.
    QStringList memo() const {
        return window->findChild<QPlainTextEdit*>(QStringLiteral("listLog"))->toPlainText().split(QLatin1Char('\n'));
    }
    // The window has one button whose caption tells its state: "Anuluj" stops or hides, "Zamknij"
    // stands after a failure.
    QString button() const { return window->findChild<QPushButton*>(QStringLiteral("btnCancel"))->text(); }
    // A file that does not exist reads as empty, which is how a test sees that nothing was logged.
    QString printLog() const {
        QFile f(QDir(m_program.path()).filePath(QStringLiteral("Raporty/dfprintlog.txt")));
        return f.open(QIODevice::ReadOnly) ? DecodeAnsi(f.readAll()) : QString();
    }

    QTemporaryDir m_program;
    DbConnection m_conn;
    // A pointer, so that a test going through several faults can start each with a new device.
    std::unique_ptr<FiscalDevice> device;
    TF_DrukParagon* window = nullptr;
    QStringList boxes, errors;
    bool answerYes = false;
    // Called from within a box, while the print is halted in the middle of its work; empty unless
    // a test sets it.
    std::function<void()> onBox;
    int m_seq = 0;
};

} // namespace

TEST_F(ReceiptPrintTest, PrintsLinesInTheirGroupsMarksTheReceiptAndRefusesASecondPrint) {
    const QString uid = fourGroups();
    // The key comes in SQL quotes here and bare in the second attempt below; both forms must find
    // the receipt.
    ASSERT_TRUE(window->DrukujParagonFiskalny(QLatin1Char('\'') + uid + QLatin1Char('\'')));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();

    ASSERT_EQ(device->receipts().size(), 1);
    const FiscalDevice::Receipt r = device->receipts().first();
    // Name, quantity, group, unit price after discount and value, in the order the lines were
    // stored, not by article key: SOK precedes PAK.
    const QStringList expected = {
        QStringLiteral("Chleb żytni|2|C|4.99|9.98"), QStringLiteral("Kawa mielona 250 g|1|A|18.99|18.99"),
        QStringLiteral("Sok jabłkowy 1 l|3|B|3.15|9.45"), // 10 % off 3.50
        QStringLiteral("Usługa pakowania|1|D|2.00|2.00"), // "zw" goes out at rate 0
    };
    QStringList sent;
    for (const auto& l : r.lines)
        sent << QStringList{l.name, l.quantity, l.group, l.price, l.value}.join(QLatin1Char('|'));
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(r.total, QStringLiteral("40.42"));
    EXPECT_EQ(r.description, QStringLiteral("Dokument Paragon nr 7, mag nr 1"));
    EXPECT_EQ(r.till, QStringLiteral("1"));
    EXPECT_EQ(r.cashier, QStringLiteral("01"));

    EXPECT_EQ(markedLines(uid), 4);
    EXPECT_EQ(fiscalDate(uid).toDate(), QDate::currentDate());
    EXPECT_EQ(device->drawerOpenings(), 1);
    // Success hides the window by itself, but its log can still be read.
    EXPECT_FALSE(window->isVisible());
    const QStringList log = memo();
    EXPECT_EQ(log.first(), QStringLiteral("Łączenie z drukarką (COM3)..."));
    EXPECT_TRUE(log.contains(QStringLiteral(" Paragon PA/7")));
    EXPECT_TRUE(log.contains(QStringLiteral("  ilość: 3, vat: B, cena: 3.15, wartość: 9.45")));
    EXPECT_TRUE(log.contains(QStringLiteral("Suma: 40.42")));
    const qsizetype ok = log.indexOf(QStringLiteral("Pomyślnie wydrukowano paragon!"));
    ASSERT_GE(ok, 0);
    // The exact tail fixes the order: the document is marked after the printer has closed the
    // receipt, and the connection is closed last.
    EXPECT_EQ(log.mid(ok + 1), (QStringList{QStringLiteral("Zafiskalizowano dokument sprzedaży"),
                                            QStringLiteral("Zamknięto połączenie...")}));
    EXPECT_TRUE(printLog().isEmpty()) << "successful prints are not logged";

    // Printed once: a second print is refused before anything reaches the printer.
    const int commands = int(device->commands().size());
    EXPECT_FALSE(window->DrukujParagonFiskalny(uid));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Informacja: Paragon był już drukowany")});
    // An equal count means not even a status query was sent: the database alone decides on a
    // repeated print.
    EXPECT_EQ(device->commands().size(), commands);
    EXPECT_EQ(device->receipts().size(), 1);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ReceiptPrintTest, AFailedPrintMarksNothingCancelsTheReceiptAndIsLogged) {
    // Each row breaks the print at another stage. With no paper the header fails; with two pieces
    // the header and the bread fit and the coffee, the second line, fails. An off-line printer
    // opens no receipt, so there is nothing to cancel. The leftover transaction meets answerYes
    // false, so it is kept and the print is given up. A refused end happens after all lines are
    // sent, so the open receipt must be cancelled. A silent printer ends the attempt at the
    // connection.
    const struct {
        const char* name;
        std::function<void(FiscalDevice&)> prepare;
        // Whether the device is still in a transaction afterwards: true only for the one the
        // cashier chose to keep.
        bool keepOpenTransaction;
        QStringList logLines; // consecutive lines of the window's log
        // The complete list in order; empty means the failure is told in the window's log alone.
        QStringList boxes;
        // Whether a cancellation must reach the device, which is so only if this print had opened
        // a receipt.
        bool cancelledInPrinter;
    } cases[] = {
        {"out of paper",
         [](FiscalDevice& d) { d.setPaperLeft(0); },
         false,
         {QStringLiteral("Drukarka nie jest gotowa do druku:"), QStringLiteral(" Zabrakło papieru, proszę uzupełnić")},
         {QStringLiteral("Stan drukarki fiskalnej: Zabrakło papieru, proszę uzupełnić")},
         true},
        {"mechanism fault",
         [](FiscalDevice& d) { d.setFailsAfter(0); },
         false,
         {QStringLiteral("Drukarka nie jest gotowa do druku:"), QStringLiteral(" Wystąpił błąd mechanizmu/sterownika")},
         {QStringLiteral("Stan drukarki fiskalnej: Wystąpił błąd mechanizmu/sterownika")},
         true},
        {"paper ends at the second line",
         [](FiscalDevice& d) { d.setPaperLeft(2); },
         false,
         {QStringLiteral("Błąd wysłania linii paragonu !"), QStringLiteral(" symbol towaru: Kawa mielona 250 g")},
         {},
         true},
        {"transaction left open and kept",
         [](FiscalDevice& d) { d.setTransactionOpen(true); },
         true,
         {QStringLiteral("Połączone, transakcja w toku."), QString(), QStringLiteral("Błąd połączenia z drukarką !")},
         {QStringLiteral("Stan drukarki fiskalnej: ") + QString::fromUtf8(PendingTransactionQuestion)},
         false},
        {"off-line",
         [](FiscalDevice& d) { d.setOnline(false); },
         false,
         {QStringLiteral("Nie można rozpocząć transakcji")},
         {},
         false},
        {"end not confirmed",
         [](FiscalDevice& d) { d.setRefuseEnd(true); },
         false,
         {QStringLiteral("Błąd zakończenia transakcji"), QStringLiteral("- on-line (ONL)"),
          QStringLiteral("- drukarka jest w trybie fiskalnym (FSK)"),
          QStringLiteral("- drukarka jest w trybie transakcji (PAR)"),
          QStringLiteral("Transakcja w drukarce została anulowana.")},
         {QStringLiteral("Transakcja: Komenda nie została poprawnie wykonana !"),
          QStringLiteral("Transakcja: Transakcja nie została zakończona !")},
         true},
        {"silent printer",
         [](FiscalDevice& d) { d.setHang(true); },
         false,
         {QStringLiteral("Łączenie z drukarką (COM3)..."), QStringLiteral("Błąd połączenia z drukarką !")},
         {},
         false},
    };
    // Counts over all cases, because they share one log file in the program folder.
    int records = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newDevice();
        c.prepare(*device);
        // errors is not cleared, since no case may add to it.
        boxes.clear();
        // A new document each time: the case with the refused end leaves its receipt recorded as
        // sent, and printing that one again would first ask a question.
        const QString uid = fourGroups();
        EXPECT_FALSE(window->DrukujParagonFiskalny(uid));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        const QStringList log = memo();
        const qsizetype at = log.indexOf(c.logLines.first());
        // Stops here when the line is missing, since a slice taken from -1 would compare the wrong
        // lines.
        ASSERT_GE(at, 0) << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(log.mid(at, c.logLines.size()), c.logLines) << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(log.last(), QStringLiteral("Zamknięto połączenie..."));
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(markedLines(uid), 0);
        EXPECT_TRUE(fiscalDate(uid).isNull());
        EXPECT_TRUE(device->receipts().isEmpty());
        EXPECT_EQ(device->drawerOpenings(), 0);
        EXPECT_EQ(device->transactionOpen(), c.keepOpenTransaction);
        EXPECT_EQ(device->cancellations(), c.cancelledInPrinter ? 1 : 0);
        // After a failure the window stays open so that the cashier can read the log, and the
        // button now closes it.
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(button(), QStringLiteral("Zamknij"));
        // Each failure appends its record with the whole log.
        const QString file = printLog();
        // One separator a record: the count grows by exactly one, so earlier records are kept and
        // none is written twice.
        EXPECT_EQ(file.count(QStringLiteral("-------------------------------\r\n")), ++records);
        EXPECT_TRUE(file.contains(c.logLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        EXPECT_TRUE(file.endsWith(QStringLiteral("Zamknięto połączenie...\r\n\r\n\r\n")));
        // Hides the window again, so the next case has to show it itself.
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_TRUE(printLog().startsWith(FormatShortDate(QDate::currentDate())));
    EXPECT_TRUE(printLog().contains(QStringLiteral(", kasjer\r\n")));
}

TEST_F(ReceiptPrintTest, ALineThePrinterHoldsInAnotherGroupIsRefusedAndExplained) {
    // The article card says 23 %, which is group A, while the printer already ties the name to B.
    // The bread before it is accepted, so the refusal comes inside an open receipt.
    device->rememberItem(QStringLiteral("Kawa mielona 250 g"), 'B');
    const QString uid = fourGroups();
    EXPECT_FALSE(window->DrukujParagonFiskalny(uid));
    const QStringList log = memo();
    const qsizetype at = log.indexOf(QStringLiteral("Błąd wysłania linii paragonu !"));
    ASSERT_GE(at, 0);
    // Both groups are named side by side, so the cashier can see which one the printer insists on.
    EXPECT_EQ(log.mid(at, 6),
              (QStringList{QStringLiteral("Błąd wysłania linii paragonu !"),
                           QStringLiteral(" symbol towaru: Kawa mielona 250 g"),
                           QStringLiteral(" symbol PTU z bazy drukarki: B"),
                           QStringLiteral(" symbol PTU ze stawki programu: A"),
                           QStringLiteral(" towar nie może być sprzedany w stawce innej niż ostatnio przypisanej."),
                           QStringLiteral(" stan drukarki:")}));
    // What the printer says of itself follows, one state a line, before the log goes on.
    EXPECT_TRUE(log.value(at + 6).startsWith(QStringLiteral(" - "))) << log.value(at + 6).toStdString();
    // The bread had already been sent; without the cancellation the printer would stay in the
    // transaction and hold up the next receipt.
    EXPECT_EQ(device->cancellations(), 1);
    EXPECT_FALSE(device->transactionOpen());
    EXPECT_EQ(markedLines(uid), 0);
    EXPECT_TRUE(printLog().contains(QStringLiteral(" symbol PTU z bazy drukarki: B\r\n")));
    // The printer's item base still holds the name in its old group.
    EXPECT_EQ(device->itemGroup(QStringLiteral("Kawa mielona 250 g")), QStringLiteral("B"));
}

TEST_F(ReceiptPrintTest, AnOpenTransactionCancelledByTheUserLetsThePrintGoOn) {
    device->setTransactionOpen(true);
    answerYes = true;
    const QString uid = fourGroups();
    EXPECT_TRUE(window->DrukujParagonFiskalny(uid));
    // The one cancellation is that of the leftover transaction; the receipt printed after it is
    // kept.
    EXPECT_EQ(device->cancellations(), 1);
    EXPECT_EQ(device->receipts().size(), 1);
    EXPECT_EQ(markedLines(uid), 4);
    EXPECT_TRUE(memo().contains(QStringLiteral("Połączone, transakcja w toku.")));
}

TEST_F(ReceiptPrintTest, TheClockIsComparedAtTheFirstPrintOfTheRunOnly) {
    device->setClockOffsetDays(-1);
    const QString first = fourGroups();
    // The printer is a day behind. The print stops at the comparison, before any line is sent, and
    // the document stays free for another attempt.
    EXPECT_FALSE(window->DrukujParagonFiskalny(first));
    EXPECT_TRUE(memo().contains(QStringLiteral("Sprawdzanie zegara drukarki...")));
    EXPECT_TRUE(memo().contains(QStringLiteral("Niezgodność czasu komputera i drukarki")));
    EXPECT_FALSE(memo().contains(QStringLiteral("Drukowanie paragonu...")));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Zgodność zegara drukarki i komputera: Data zegara drukarki (")));
    EXPECT_TRUE(device->receipts().isEmpty());

    boxes.clear();
    // The printer's clock is still a day behind: the print succeeds because the comparison is not
    // made again, not because the dates agree.
    EXPECT_TRUE(window->DrukujParagonFiskalny(first));
    EXPECT_FALSE(memo().contains(QStringLiteral("Sprawdzanie zegara drukarki...")));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(markedLines(first), 4);
}

TEST_F(ReceiptPrintTest, TheSwitchFCountsAnUnconfirmedReceiptAsPrinted) {
    // Replaces the command line given in SetUp, so it has to come before the print; TearDown
    // clears it again.
    SetCommandLine({QStringLiteral("kalvero"), QStringLiteral("/f")});
    device->setRefuseEnd(true);
    const QString uid = fourGroups();
    // The device refuses the end as in the failure cases above, but with /f the lines are marked
    // and no box appears. Only the missing success message tells this print from a confirmed one.
    EXPECT_TRUE(window->DrukujParagonFiskalny(uid));
    EXPECT_EQ(markedLines(uid), 4);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(memo().contains(QStringLiteral("Pomyślnie wydrukowano paragon!")));
}

TEST_F(ReceiptPrintTest, LongNamesAreCutAndQuantitiesSentWithAPoint) {
    G().DrukarkaMaSzuflade = false;
    // 0.450 is sent as 0.45, without the trailing zero and with a point. The name has 48
    // characters and the printer gets the first 38, which cuts it inside a word.
    const QString uid = receipt({{"SER", "0.450", "39.90"}});
    EXPECT_TRUE(window->DrukujParagonFiskalny(uid));
    ASSERT_EQ(device->receipts().size(), 1);
    const auto line = device->receipts().first().lines.first();
    EXPECT_EQ(line.name, QStringLiteral("Ser żółty gouda plastrowany, opakowani"));
    EXPECT_EQ(line.quantity, QStringLiteral("0.45"));
    EXPECT_EQ(line.value, QStringLiteral("17.96")); // 17.955 rounds up
    // The window's log keeps the full name; only the text for the printer is cut.
    EXPECT_TRUE(memo().contains(QStringLiteral("- Ser żółty gouda plastrowany, opakowanie rodzinne")));
    EXPECT_EQ(device->drawerOpenings(), 0);
}

TEST_F(ReceiptPrintTest, AStopRequestEndsThePrintAndCancelsTheReceipt) {
    const QString uid = fourGroups();
    // "Anuluj" is pressed while the window shows the print.
    QTimer::singleShot(0, window, [this] {
        // Runs inside the call below: the timer fires once the print lets Qt handle its events,
        // and by then the button means "stop" and not "close".
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
    });
    EXPECT_FALSE(window->DrukujParagonFiskalny(uid));
    EXPECT_TRUE(memo().contains(QStringLiteral("Drukowanie przerwane !")));
    // The stop came after the receipt had been opened, so the printer has to be told to drop it.
    EXPECT_EQ(device->cancellations(), 1);
    EXPECT_EQ(markedLines(uid), 0);
    // The next print starts without the old request.
    EXPECT_TRUE(window->DrukujParagonFiskalny(uid));
}

TEST_F(ReceiptPrintTest, EscAndEnterPressTheOneButton) {
    // Idle: either key hides the window as "Anuluj" does.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        // Shown by hand, with no print running, so that a key can only hide it.
        window->show();
        ASSERT_TRUE(window->isVisible());
        QTest::keyClick(window, key);
        EXPECT_FALSE(window->isVisible()) << int(key);
    }
    // While printing: Esc asks the print to stop, like the button.
    const QString uid = fourGroups();
    // The key arrives while the call below is at work, when hiding the window would not be enough:
    // the print itself has to end.
    QTimer::singleShot(0, window, [this] { QTest::keyClick(window, Qt::Key_Escape); });
    EXPECT_FALSE(window->DrukujParagonFiskalny(uid));
    EXPECT_TRUE(memo().contains(QStringLiteral("Drukowanie przerwane !")));
    EXPECT_EQ(markedLines(uid), 0);
}

TEST_F(ReceiptPrintTest, AReceiptAnotherWorkstationIsPrintingIsRefused) {
    const QString uid = fourGroups();
    // A second connection plays the other workstation; the claim belongs to the connection that
    // made it.
    auto other = openSecond();
    ASSERT_TRUE(ZajmijParagon(*other, uid));
    EXPECT_FALSE(window->DrukujParagonFiskalny(uid));
    EXPECT_EQ(boxes,
              QStringList{QStringLiteral("Informacja: Ten paragon jest właśnie drukowany na innym stanowisku.")});
    // The claim is checked before the printer is contacted, so the refused workstation does not
    // disturb it.
    EXPECT_TRUE(device->commands().isEmpty());
    // Released by its holder; only then can the window take the claim for itself.
    ZwolnijParagon(*other, uid);
    EXPECT_TRUE(window->DrukujParagonFiskalny(uid));
    // The claim ends with the print: the other workstation may look at it again.
    EXPECT_TRUE(ZajmijParagon(*other, uid));
}

TEST_F(ReceiptPrintTest, NoKeyOrNoLibraryRefusesInOrder) {
    // Nothing is left of these keys without the quotes and the blanks, so they are turned away
    // before the window shows or the printer is asked.
    EXPECT_FALSE(window->DrukujParagonFiskalny(QStringLiteral("''")));
    EXPECT_FALSE(window->DrukujParagonFiskalny(QStringLiteral("   ")));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(device->commands().isEmpty());

    // Takes the library's functions away while the rest of the program goes on, so the failure
    // must show as a connection error.
    UnbindExports();
    const QString uid = fourGroups();
    EXPECT_FALSE(window->DrukujParagonFiskalny(uid));
    // The whole log: without the functions, the attempt ends at the connection and still closes
    // it.
    EXPECT_EQ(memo(),
              (QStringList{QStringLiteral("Łączenie z drukarką (COM3)..."),
                           QStringLiteral("Błąd połączenia z drukarką !"), QStringLiteral("Zamknięto połączenie...")}));
    EXPECT_EQ(markedLines(uid), 0);

    // A document without lines has nothing to print.
    ASSERT_TRUE(BindExports().isEmpty());
    // The sales document and its stock document exist; only the lines are missing.
    const QString empty = receipt({});
    EXPECT_FALSE(window->DrukujParagonFiskalny(empty));
    EXPECT_TRUE(memo().contains(QStringLiteral("Błąd otwarcia dokumentu do wydruku")));
    EXPECT_TRUE(device->receipts().isEmpty());
}

TEST_F(ReceiptPrintTest, TheDatabaseMarksAReceiptOnceAndGivesItsLines) {
    const QString uid = receipt({{"SOK", "2.5", "3.99", "5"}, {"CHLEB", "1", "4.989"}});
    // Read through the cashier's connection, as the window does, and in the order stored.
    const QList<FiscalReceiptLine> lines = DaneParagonu(m_conn, uid);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].NrDok, QStringLiteral("Paragon PA/7"));
    EXPECT_EQ(lines[0].Nazwa, QStringLiteral("Sok jabłkowy 1 l"));
    // Compared as a number, so trailing zeros in the database's text do not matter.
    EXPECT_EQ(Currency::parse(lines[0].IloscBrutto).toString(), QStringLiteral("2.5"));
    EXPECT_EQ(lines[0].Vat, QStringLiteral("8"));
    EXPECT_EQ(lines[0].CenaBrutto.toString(), QStringLiteral("3.79"));    // 3.7905 after 5 % off
    EXPECT_EQ(lines[0].WartoscBrutto.toString(), QStringLiteral("9.48")); // 9.475
    // No discount here, yet the stored 4.989 is still rounded to the two decimals a printer price
    // has.
    EXPECT_EQ(lines[1].CenaBrutto.toString(), QStringLiteral("4.99"));

    EXPECT_FALSE(CzyWydrukowany(m_conn, uid));
    ZapiszDrukowanie(m_conn, uid);
    EXPECT_TRUE(CzyWydrukowany(m_conn, uid.toLower())) << "keys compare without regard to case";
    try {
        // The second mark must raise an error, not pass quietly, so that two workstations cannot
        // both believe they marked the receipt. ADD_FAILURE catches the case where no exception
        // comes.
        ZapiszDrukowanie(m_conn, uid);
        ADD_FAILURE() << "a second mark must be refused";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("KV121"));
        EXPECT_EQ(e.message(), QStringLiteral("Paragon był już drukowany"));
    }
    // Taking the fiscal mark back needs full rights to the sales documents, which the cashier's login lacks.
    try {
        m_conn.callProc(QStringLiteral("sp_DokSprz_DrukarkaFiskalna"), {uid, 0});
        ADD_FAILURE() << "the cashier cannot take the fiscal mark back";
    } catch (const EDatabaseError& e) {
        // 42501 is PostgreSQL's state for missing privileges, so the refusal comes from the
        // database's rights and not from the mark's own rules.
        EXPECT_EQ(e.sqlState(), QStringLiteral("42501"));
    }
    EXPECT_TRUE(CzyWydrukowany(m_conn, uid));
    // The same call through the fixture's connection succeeds, and it clears the lines' marks and
    // the date together.
    db().callProc(QStringLiteral("sp_DokSprz_DrukarkaFiskalna"), {uid, 0});
    EXPECT_FALSE(CzyWydrukowany(m_conn, uid));
    EXPECT_TRUE(fiscalDate(uid).isNull());
    // The mark moves only between its two states: an unknown state, and taking back an unmarked document, are
    // refused and change nothing.
    for (const QVariant& stan : {QVariant(2), QVariant(-1), QVariant(QMetaType(QMetaType::Int)), QVariant(0)}) {
        SCOPED_TRACE(stan.toString().toStdString());
        // 2 and -1 are no states, and the third value is a null integer, sent as NULL. 0 is a
        // proper state, but the mark was taken back just above, so there is nothing left to take
        // back.
        EXPECT_THROW(db().callProc(QStringLiteral("sp_DokSprz_DrukarkaFiskalna"), {uid, stan}), EDatabaseError);
    }
    EXPECT_FALSE(CzyWydrukowany(m_conn, uid));
    // After all the refusals the document can still be marked in the usual way.
    ZapiszDrukowanie(m_conn, uid);
    EXPECT_TRUE(CzyWydrukowany(m_conn, uid));
}

TEST_F(ReceiptPrintTest, Screenshots) {
    const QString dir = qEnvironmentVariable("KALVERO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "KALVERO_SCREENSHOT_DIR not set";
    // A refused end brings up a box late in the print, which gives the first picture its moment.
    device->setRefuseEnd(true);
    // While the receipt is being closed: the lines are sent and the printer's answer is awaited.
    bool shot = false;
    // Captures locals by reference, so it may run only while this test does.
    onBox = [&] {
        // The refused end shows two boxes; only the first is taken, and a failed save is tried
        // again at the second.
        if (!shot)
            shot = window->grab().save(QDir(dir).filePath(QStringLiteral("druk_paragonu_w_trakcie.png")));
    };
    EXPECT_FALSE(window->DrukujParagonFiskalny(fourGroups()));
    EXPECT_TRUE(shot);
    // The window stays open after the failure and now shows the error, which makes the second
    // picture.
    EXPECT_TRUE(window->grab().save(QDir(dir).filePath(QStringLiteral("druk_paragonu_blad.png"))));
}

// The receipt is recorded as sent before the printer closes it. When the write-back after the close fails, or the
// printer's answer to the close is lost, the next attempt prints nothing until the operator says what the printer
// holds: one receipt in the printer's memory, the document marked once.
TEST_F(ReceiptPrintTest, AReceiptWhoseCloseWasNotRecordedIsNeverPrintedTwice) {
    // Both rows end in the same state: the printer holds the receipt while the database has it as
    // sent but not marked. One gets there through a failing write, the other through a lost
    // answer.
    const struct {
        const char* what;
        bool dbFails;
    } cases[] = {{"the database fails after the close", true}, {"the printer's answer is lost", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        newDevice();
        boxes.clear();
        errors.clear();
        const QString uid = fourGroups();
        // The trigger fires only when a line's DrukarkaFiskalna is being set to true, so recording
        // the receipt as sent still works and just the marking after the close fails.
        if (c.dbFails)
            db().execScript(QStringLiteral(R"(
                CREATE FUNCTION test_awaria() RETURNS trigger LANGUAGE plpgsql AS
                    $$BEGIN RAISE EXCEPTION 'awaria bazy danych'; END$$;
                CREATE TRIGGER test_awaria BEFORE UPDATE OF DrukarkaFiskalna ON tblDokTransSzcz
                    FOR EACH ROW WHEN (NEW.DrukarkaFiskalna) EXECUTE FUNCTION test_awaria();)"));
        else
            device->setHangAfterEnd(true);
        EXPECT_FALSE(window->DrukujParagonFiskalny(uid));
        ASSERT_EQ(device->receipts().size(), 1) << "the printer closed the receipt";
        EXPECT_EQ(markedLines(uid), 0);
        // The record must survive the failed marking; were it rolled back with it, the next
        // attempt would know nothing of the receipt and print it again.
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT count(*) FROM tblParagonWyslany WHERE UID_DokSprzedazy = ?"), {uid})
                .toInt(),
            1);
        if (c.dbFails) {
            EXPECT_FALSE(errors.isEmpty()) << "the failed write-back is reported";
            // The trigger goes before the function, since it depends on it. With both gone, the
            // next attempt can mark the lines.
            db().execScript(
                QStringLiteral("DROP TRIGGER test_awaria ON tblDokTransSzcz; DROP FUNCTION test_awaria();"));
        } else {
            EXPECT_TRUE(memo().contains(QStringLiteral("Błąd zakończenia transakcji")));
            // Lets the device answer again; it still holds the receipt it closed.
            device->setHang(false);
        }
        // Nor may the document change meanwhile.
        try {
            // Changed lines would no longer match what the printer may have on paper. Even the
            // fixture's own connection, which has more rights than the cashier, is refused.
            db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET CenaBrutto = 1 WHERE UID_MainTab IN (SELECT UID FROM "
                                     "tblDokTrans WHERE UID_DokSprzedazy = ?)"),
                      {uid});
            ADD_FAILURE() << "a receipt awaiting confirmation keeps its lines";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("KV331"));
        }

        // The next attempt asks; the operator finds the receipt in the printer.
        boxes.clear();
        answerYes = true;
        // "Yes" makes this attempt succeed without printing: it only marks the lines, as the
        // unchanged receipt count below shows.
        EXPECT_TRUE(window->DrukujParagonFiskalny(uid));
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.first().contains(QStringLiteral("Czy drukarka wydrukowała ten paragon ?")));
        EXPECT_EQ(device->receipts().size(), 1) << "printed once";
        EXPECT_EQ(markedLines(uid), 4);
        // The answer settled the matter, so the receipt is now refused like one that was printed
        // normally.
        EXPECT_FALSE(window->DrukujParagonFiskalny(uid)) << "now it counts as printed";
        EXPECT_EQ(device->receipts().size(), 1);
        // Back to "no", so the next case does not start with a ready "yes".
        answerYes = false;
    }
}

// The operator may also find that the printer holds no such receipt: the record goes and it is printed once.
TEST_F(ReceiptPrintTest, AnUnconfirmedReceiptThePrinterDoesNotHoldIsPrintedOnce) {
    const QString uid = fourGroups();
    device->setRefuseEnd(true);
    // The printer refuses the end and the receipt is cancelled there, but the record that it was
    // sent remains.
    EXPECT_FALSE(window->DrukujParagonFiskalny(uid));
    EXPECT_TRUE(device->receipts().isEmpty());
    device->setRefuseEnd(false);
    // "No, the printer did not print it" drops that record and lets the print go on in the same
    // call.
    answerYes = false;
    boxes.clear();
    EXPECT_TRUE(window->DrukujParagonFiskalny(uid));
    // Just the one question; the print that follows brings no box.
    EXPECT_EQ(boxes.size(), 1) << "asked first";
    EXPECT_EQ(device->receipts().size(), 1);
    EXPECT_EQ(markedLines(uid), 4);
}

// The printer gets the document's own line values: the fiscal total is the document's gross total, and the paper
// receipt states the same lines.
TEST_F(ReceiptPrintTest, ThePrinterTotalIsTheDocumentsGrossTotal) {
    // The amounts are chosen so that the order of rounding shows. 2.5 x 12.345 is 30.8625, or
    // 30.86, if only the product is rounded, but 30.88 if the price is first rounded to 12.35. If
    // printer and document rounded in different orders, their totals would differ by two grosze.
    const QString uid = receipt({{"SOK", "2.5", "12.345"}, {"CHLEB", "3", "4.99", "7"}});
    ASSERT_TRUE(window->DrukujParagonFiskalny(uid));
    ASSERT_EQ(device->receipts().size(), 1);
    const FiscalDevice::Receipt paragon = device->receipts().first();
    // to_char with "." gives a point whatever the server's locale; the printer's text is brought
    // to the same form before the two are compared.
    const QString brutto =
        db().scalar(QStringLiteral("SELECT to_char(sum(WartoscBrutto), 'FM999990.00') FROM sp_DokSprzedazySuma(?)"),
                    {uid})
            .toString();
    EXPECT_EQ(QString(paragon.total).replace(QLatin1Char(','), QLatin1Char('.')), brutto);
    QStringList papier, fiskalny;
    // Descending by key puts SOK before CHLEB, the order in which the lines were stored and sent.
    for (const DbRow& r : db().exec(QStringLiteral("SELECT to_char(p.WartoscBrutto, 'FM999990.00') AS w FROM "
                                                   "vDokumentSprzedazyPar_Szcz p JOIN tblDokTrans d ON d.UID = "
                                                   "p.UID_MainTab WHERE d.UID_DokSprzedazy = ? ORDER BY p.Indeks DESC"),
                                    {uid}))
        papier << r.str(QStringLiteral("w"));
    for (const FiscalDevice::Line& l : paragon.lines)
        fiskalny << QString(l.value).replace(QLatin1Char(','), QLatin1Char('.'));
    // Line by line, because two wrong lines could cancel each other out in an equal total.
    EXPECT_EQ(papier, fiskalny);
}
