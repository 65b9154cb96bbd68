/*
 * Prints one sales document on the fiscal printer and keeps the database in step with what the
 * printer did. The public print method claims the document, looks at its recorded state, opens the
 * port and hands the lines to a second method that runs the printer's transaction. All this
 * happens on the calling thread, so the window reacts only when events are pumped, and m_printing
 * turns away whatever those events try to start. On a successful print the order is: claim,
 * sending recorded, receipt closed, printing recorded, port closed, claim released.
 */
#include "FU_DrukParagon.h"

#include "U_Dravolt.h"
#include "U_FiscalBoxes.h"
#include "U_FiscalChecks.h"
#include "U_FiscalReceipt.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_SysExceptions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kalvero {

// Set when the window is made here and cleared by that window's destructor, so it does not dangle
// after the window is gone.
TF_DrukParagon* F_DrukParagon = nullptr;

namespace {

// Releases the claim on a receipt however the print ends.
class ReceiptClaim {
public:
    // Takes over a claim that already exists: build it only after ZajmijParagon has returned true,
    // or the destructor would release a claim held by somebody else.
    ReceiptClaim(DbConnection& c, const QString& uid) : m_c(c), m_uid(uid) {}
    ~ReceiptClaim() {
        // An exception leaving a destructor would end the program, so a failed release is only
        // logged.
        try {
            ZwolnijParagon(m_c, m_uid);
        } catch (const std::exception& e) {
            // The claim is the session's: a connection too broken to release it has lost it already.
            SysExceptions().LogLocalError(QStringLiteral("TF_DrukParagon"), TSysExceptions::ErrorClassName(e),
                                          QString::fromUtf8(e.what()));
        }
    }
    // A copy would release the same claim twice, the first time while the print is still running.
    ReceiptClaim(const ReceiptClaim&) = delete;
    ReceiptClaim& operator=(const ReceiptClaim&) = delete;

private:
    // Held by reference, so the connection has to outlive the claim.
    DbConnection& m_c;
    QString m_uid;
};

} // namespace

TF_DrukParagon::TF_DrukParagon(QWidget* parent)
    : TDataWindow(QStringLiteral("F_DrukParagon"), QStringLiteral("Drukowanie paragonu"), parent) {
    // CustomizeWindowHint switches off the default title bar, so just the hints listed here apply.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setMinimumSize(320, 204);
    resize(460, 320);
    m_listLog = new QPlainTextEdit(this);
    m_listLog->setObjectName(QStringLiteral("listLog"));
    m_listLog->setReadOnly(true);
    m_listLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_listLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_btnCancel = new QPushButton(QStringLiteral("Anuluj"), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(m_btnCancel, &QPushButton::clicked, this, &TF_DrukParagon::btnCancelClick);
    SetEnterButton(m_btnCancel);
    // Esc goes through the button's click, so it meets the same m_printing test as the mouse does.
    SetEscAction([this] { m_btnCancel->click(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_listLog);
    layout->addLayout(buttons);
}

TF_DrukParagon::~TF_DrukParagon() {
    // Another instance of the class may be destroyed without touching the registered one.
    if (F_DrukParagon == this)
        F_DrukParagon = nullptr;
}

DbConnection* TF_DrukParagon::connection() const {
    if (m_connection)
        return m_connection;
    // Null without a data module; the print method treats that like a closed connection.
    return MyDB ? &MyDB->AdoConn1() : nullptr;
}

void TF_DrukParagon::showEvent(QShowEvent* event) {
    // Subtracting the window's own centre puts the middles together: for a free area of 1920 ×
    // 1040 and a window of 460 × 320 the corner goes to 730, 360.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    TDataWindow::showEvent(event);
}

void TF_DrukParagon::btnCancelClick() {
    // While lines are being sent the button asks the loop to stop; the print then ends as a failure and
    // cancels the printer's transaction.
    if (m_printing) {
        Przerwij = true;
        return;
    }
    hide();
}

void TF_DrukParagon::closeEvent(QCloseEvent* event) {
    // The print is still on the call stack and uses this window's members, so closing is refused
    // and becomes a stop request.
    if (m_printing) {
        Przerwij = true;
        event->ignore();
        return;
    }
    TDataWindow::closeEvent(event);
}

void TF_DrukParagon::pump() {
    // Lets the log repaint and a click on the button set Przerwij in the middle of a print. It can
    // also deliver a second print request, which DrukujParagonFiskalny rejects through m_printing.
    QCoreApplication::processEvents();
}

void TF_DrukParagon::log(const QString& text) {
    // Splitting keeps m_lines and the view row for row the same: "a:\r\n b" becomes "a:" and " b".
    // An empty text still gives one row, which is how blank lines are logged.
    for (const QString& line :
         QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'))) {
        m_lines << line;
        m_listLog->appendPlainText(line);
    }
}

void TF_DrukParagon::ZapiszLog() {
    // m_lines is emptied at the start of each print, so the entry holds this attempt alone.
    AppendPrintLog(FolderLogu, Clock::now(), Uzytkownik, m_lines);
}

void TF_DrukParagon::AnulujTransakcje() {
    // Without an open transaction there is nothing to cancel, so callers may use this after a
    // failure without knowing how far the printer got.
    if (!StateHas(df::GetState(), DF::PAR))
        return;
    df::TransactionCancel(QString(), QString());
    log(QStringLiteral("Transakcja w drukarce została anulowana."));
}

bool TF_DrukParagon::DrukujParagonFiskalny(const QString& uidArg) {
    const QString uid = FiscalDocumentKey(uidArg);
    // An empty key names no document. The m_printing test stops a nested call that arrives through
    // pump() while an earlier print is still sending lines.
    if (uid.isEmpty() || m_printing)
        return false;
    // A stop request left from the previous print would otherwise end this one before its first
    // line.
    Przerwij = false;
    // A port setting of 3 gives "COM3".
    Port = QStringLiteral("COM%1").arg(G().DF_ComPort);
    FolderLogu = QFileInfo(TSysExceptions::GetLogFile()).absolutePath();
    Uzytkownik = G().CurrentUser;

    DbConnection* c = connection();
    // Without an open connection the claim and the state check are skipped; the list of lines then
    // stays empty further down, so no receipt is sent.
    const bool hasDb = c && c->isOpen();
    // Declared outside the try block so that the claim lasts until the port has been closed.
    std::unique_ptr<ReceiptClaim> claim;
    try {
        if (hasDb) {
            // The claim comes before the state is read. The other way round, another workstation
            // could print the receipt between the two steps.
            if (!ZajmijParagon(*c, uid)) {
                FiscalMessageBox(this, QStringLiteral("Informacja"),
                                 {QStringLiteral("Ten paragon jest właśnie drukowany na innym stanowisku."),
                                  FiscalIcon::Information});
                return false;
            }
            // From here on, leaving the method by any return also gives the claim back.
            claim = std::make_unique<ReceiptClaim>(*c, uid);
            switch (StanFiskalny(*c, uid)) {
            case StanParagonu::Wydrukowany:
                FiscalMessageBox(this, QStringLiteral("Informacja"),
                                 {QStringLiteral("Paragon był już drukowany"), FiscalIcon::Information});
                return false;
            case StanParagonu::Oczekuje:
                // The closing command went out but its outcome was never recorded: only the operator, looking at
                // the printer's memory or its last printout, can say whether the receipt exists.
                if (FiscalMessageBox(
                        this, QStringLiteral("Drukowanie paragonu"),
                        {QStringLiteral("Paragon został wysłany do drukarki fiskalnej, ale jego wydruk nie "
                                        "został potwierdzony.\r\nCzy drukarka wydrukowała ten paragon ?"),
                         FiscalIcon::Question},
                        true)) {
                    // The operator's yes settles the receipt as printed, and the method succeeds
                    // without contacting the printer.
                    PotwierdzParagon(*c, uid, true);
                    return true;
                }
                // After a no the receipt is treated like one that was not printed, and the normal
                // print follows.
                PotwierdzParagon(*c, uid, false);
                break;
            case StanParagonu::Niewydrukowany:
                break;
            }
        }
    } catch (...) {
        // Released before the error is handled, so other workstations do not wait for that to
        // finish.
        claim.reset();
        HandleException(this, std::current_exception());
        return false;
    }

    // Must be set before the first pump(), since the events it delivers may call this method
    // again.
    m_printing = true;
    m_btnCancel->setText(QStringLiteral("Anuluj"));
    show();
    raise();
    pump();
    m_listLog->clear();
    m_lines.clear();
    pump();
    log(QStringLiteral("Łączenie z drukarką (%1)...").arg(Port));
    int r = df::Open(Port);
    // A transaction from an earlier print is still open. It is cancelled and the port is opened
    // again, so that r describes the printer after the cancel; anything but OpenReady then counts
    // as a failed connection.
    if (r == DF::OpenInTransaction) {
        log(QStringLiteral("Połączone, transakcja w toku."));
        log(QString());
        CancelPendingTransaction(this);
        df::Close();
        r = df::Open(Port);
    }

    bool result = false;
    // The exception is carried out of the try block, so that closing the port, releasing the claim
    // and resetting m_printing come before it is handled.
    std::exception_ptr error;
    try {
        if (r != DF::OpenReady) {
            log(QStringLiteral("Błąd połączenia z drukarką !"));
        } else {
            log(QStringLiteral("Połączone..."));
            bool clockOk = true;
            if (SprawdzZegar) {
                log(QStringLiteral("Sprawdzanie zegara drukarki..."));
                if (!CheckPrinterClock(this)) {
                    log(QStringLiteral("Niezgodność czasu komputera i drukarki"));
                    clockOk = false;
                }
                // Cleared whatever the comparison gave: a mismatch stops this receipt, and the
                // next attempt goes on without comparing.
                SprawdzZegar = false;
            }
            if (clockOk) {
                log(QStringLiteral("Drukowanie paragonu..."));
                const QList<FiscalReceiptLine> lines = hasDb ? DaneParagonu(*c, uid) : QList<FiscalReceiptLine>();
                if (lines.isEmpty()) {
                    log(QStringLiteral("Błąd otwarcia dokumentu do wydruku"));
                } else {
                    log(QStringLiteral(" ") + lines.first().NrDok);
                    // The header only supplies the description; when it is not found the
                    // description is empty and the receipt is still printed.
                    const auto header = NaglowekDokumentu(*c, uid);
                    const QString description =
                        header ? FiscalDocumentDescription(header->Typ, header->NrDokumentu, header->NrMag) : QString();
                    // DrukujPozycje calls this with the total just before closing the receipt. The
                    // key is captured by value, and each print installs its own function first.
                    m_przedZamknieciem = [c, uid](Currency suma) { ZapiszWyslanie(*c, uid, suma); };
                    const bool wydrukowany = DrukujPozycje(description, lines);
                    m_przedZamknieciem = nullptr;
                    if (wydrukowany) {
                        // If this write throws, the paper receipt already exists but result stays
                        // false. The sending recorded earlier makes the next attempt ask the
                        // operator instead of printing again.
                        ZapiszDrukowanie(*c, uid);
                        log(QStringLiteral("Zafiskalizowano dokument sprzedaży"));
                        // Set before the drawer is opened, so an error there does not turn a
                        // recorded receipt into a failed one.
                        result = true;
                        if (G().DrukarkaMaSzuflade)
                            df::OpenDrawer();
                    }
                }
            }
        }
    } catch (...) {
        error = std::current_exception();
    }
    df::Close();
    log(QStringLiteral("Zamknięto połączenie..."));
    // Given back only after the outcome is written, so the next workstation to claim the receipt
    // reads its final state.
    claim.reset();
    m_printing = false;
    // After a success the window disappears. After a failure it stays open with the log, and the
    // button, now outside printing, just hides it.
    if (result) {
        hide();
    } else {
        ZapiszLog();
        m_btnCancel->setText(QStringLiteral("Zamknij"));
    }
    if (error)
        HandleException(this, error);
    return result;
}

bool TF_DrukParagon::DrukujPozycje(const QString& description, const QList<FiscalReceiptLine>& lines) {
    // The printer is told the number of lines in advance, so the list must not change while it is
    // being sent.
    if (!df::TransactionBegin(int(lines.size()))) {
        log(QStringLiteral("Nie można rozpocząć transakcji"));
        return false;
    }
    // An empty text means ready. The transaction is already open at this point, so a problem has
    // to cancel it.
    const QString problem = CheckPrinterReady(this);
    if (!problem.isEmpty()) {
        log(QStringLiteral("Drukarka nie jest gotowa do druku:\r\n ") + problem);
        AnulujTransakcje();
        return false;
    }
    log(QString());
    Currency total;
    bool failed = false;
    for (const FiscalReceiptLine& line : lines) {
        // A click is noticed before the next line; once the last line has gone out, a stop request
        // no longer changes the outcome.
        if (Przerwij) {
            log(QStringLiteral("Drukowanie przerwane !"));
            failed = true;
            break;
        }
        QString name = line.Nazwa;
        // The amounts are turned into text once, so the log shows the same strings that the
        // printer receives.
        const QString quantity = FiscalQuantityText(line.IloscBrutto);
        const QString ptu = df::GetPTUSymbol(FiscalVatRate(line.Vat) * 100);
        const QString price = FiscalAmountText(line.CenaBrutto);
        const QString value = FiscalAmountText(line.WartoscBrutto);
        log(QStringLiteral("- ") + name);
        log(QStringLiteral("  ilość: %1, vat: %2, cena: %3, wartość: %4").arg(quantity, ptu, price, value));
        // Converted after the full name has been logged; the printer and the queries below use the
        // converted name.
        name = FiscalLineName(name);
        if (!df::TransactionAddLine(name, quantity, ptu, price, value)) {
            log(QStringLiteral("Błąd wysłania linii paragonu !"));
            log(QStringLiteral(" symbol towaru: ") + name);
            log(QStringLiteral(" symbol PTU z bazy drukarki: ") + df::GetVat(name));
            log(QStringLiteral(" symbol PTU ze stawki programu: ") + ptu);
            if (!df::CanBeSell(name, ptu))
                log(QStringLiteral(" towar nie może być sprzedany w stawce innej niż ostatnio przypisanej."));
            // What the printer itself reports, and a value its check of price × quantity cannot accept.
            if (const auto q = Currency::tryParse(quantity);
                q && RoundCurr(*q * RoundCurr(line.CenaBrutto)) != RoundCurr(line.WartoscBrutto))
                log(QStringLiteral(" wartość nie jest równa cenie razy ilość."));
            // Stays empty when there is nothing to report, and the heading is then left out too.
            QString stan;
            GetPrinterStateText(QStringLiteral(" - "), stan);
            if (!stan.isEmpty())
                log(QStringLiteral(" stan drukarki:\r\n") +
                    stan.chopped(stan.endsWith(QStringLiteral("\r\n")) ? 2 : 0));
            failed = true;
            break;
        }
        // Each value is rounded before it is added, so the total is the sum of rounded line values
        // and not a rounded sum.
        total += RoundCurr(line.WartoscBrutto);
        pump();
    }
    log(QString());
    if (failed) {
        AnulujTransakcje();
        return false;
    }
    const QString totalText = FiscalAmountText(total);
    log(QStringLiteral("Suma: ") + totalText);
    log(QString());
    // Recorded before the printer closes the receipt, so a lost answer or write-back never prints it twice.
    if (m_przedZamknieciem) {
        try {
            m_przedZamknieciem(total);
        } catch (...) {
            log(QStringLiteral("Nie zapisano w bazie wysłania paragonu: paragon nie został zamknięty."));
            AnulujTransakcje();
            // Thrown on so that DrukujParagonFiskalny ends the print and handles the error; the
            // transaction is already cancelled by then.
            throw;
        }
    }
    df::TransactionEnd(description, totalText, QStringLiteral("1"), QStringLiteral("01"));
    // With this switch the print counts as successful without asking the printer whether the
    // transaction ended.
    if (HasSwitch(QStringLiteral("/f")))
        return true;
    if (CheckTransactionEnded(this)) {
        log(QStringLiteral("Pomyślnie wydrukowano paragon!"));
        return true;
    }
    QString state;
    GetPrinterStateText(QStringLiteral("- "), state);
    log(QStringLiteral("Błąd zakończenia transakcji"));
    // The final line break is cut off, as log() would turn it into an extra blank row.
    log(state.chopped(state.endsWith(QStringLiteral("\r\n")) ? 2 : 0));
    AnulujTransakcje();
    // Reaching this point with the function set means the sending was recorded, so the document
    // stays pending until the operator answers at the next print.
    if (m_przedZamknieciem)
        log(QStringLiteral("Paragon czeka na potwierdzenie: przed ponownym drukowaniem sprawdź, czy drukarka go "
                           "wydrukowała."));
    return false;
}

QWidget* MakeDrukParagonWindow() {
    // Made without a parent, so no other widget deletes it.
    F_DrukParagon = new TF_DrukParagon;
    return F_DrukParagon;
}

bool DrukujParagonFiskalny(const QString& uid) {
    if (!F_DrukParagon)
        MakeDrukParagonWindow();
    return F_DrukParagon->DrukujParagonFiskalny(uid);
}

} // namespace kalvero
