/*
 * Runs the import of receivables or payments from a text file of the accounting program, in one
 * window switched by a flag. The user names the file and, for payments, the bank; UpdateState
 * enables the run button once these are given. btnDoClick reads the file into lines, passes them
 * to the import with a status callback and closes the window on success, while a failure leaves it
 * open with a message. A payment import also fills the protocol, which FillReportParams passes to
 * the printout. Only the payment window keeps its folder and bank between sessions.
 */
#include "FU_ImportZFK.h"

#include "FU_Dialog.h"
#include "RU_TranFKProt.h"
#include "U_FkImport.h"
#include "U_FkWindowParts.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MyDB.h"
#include "U_RegPrefs.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalvero {

// The folder starts as the program's own directory, which stays in use until a stored path or a
// chosen file replaces it.
TF_ImportZFK::TF_ImportZFK(bool wplaty, QWidget* parent)
    : TDataWindow(wplaty ? QStringLiteral("F_WplZFK") : QStringLiteral("F_NalezZFK"),
                  wplaty ? QStringLiteral("Przeniesienie wpłat z FK") : QStringLiteral("Przeniesienie należności z FK"),
                  parent),
      m_wplaty(wplaty), m_folder(QCoreApplication::applicationDirPath()) {
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_WZbior = new QLineEdit;
    m_WZbior->setObjectName(QStringLiteral("WZbior"));
    auto* browse = new QPushButton(QStringLiteral("Przeglądaj..."));
    browse->setObjectName(QStringLiteral("Button1"));
    auto* row = new QHBoxLayout;
    row->addWidget(m_WZbior, 1);
    row->addWidget(browse);
    form->addRow(wplaty ? QStringLiteral(" Plik wpłat") : QStringLiteral("Plik należności"), row);
    m_wBank = new QComboBox;
    m_wBank->setObjectName(QStringLiteral("wBank"));
    if (wplaty)
        form->addRow(QStringLiteral(" Bank"), m_wBank);
    else
        m_wBank->hide();
    v->addLayout(form);
    v->addStretch(1);
    const TFkBottomBar bar = AddFkBottomBar(v, this);
    m_P_Uwagi = bar.status;
    m_btnDo = bar.run;
    QPushButton* close = bar.close;
    // textChanged also follows setText, so a file picked by browsing updates the button without a
    // further call.
    connect(m_WZbior, &QLineEdit::textChanged, this, [this] { UpdateState(); });
    // activated comes only from the user's choice, so code that selects a bank has to call
    // UpdateState itself, as AfterShowData does.
    connect(m_wBank, &QComboBox::activated, this, [this] { UpdateState(); });
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString f = ChooseFile(this, {TPytanieOPlik::Otworz,
                                            m_wplaty ? QStringLiteral("Gdzie jest plik z wpłatami?")
                                                     : QStringLiteral("Gdzie jest plik z należnościami?"),
                                            m_wplaty ? m_folder : QCoreApplication::applicationDirPath(),
                                            QStringLiteral("Pliki (*.txt);;Wszystkie (*.*)"),
                                            {},
                                            {}});
        // An empty name means the dialog was cancelled; the file and folder stay as they were.
        if (f.isEmpty())
            return;
        m_WZbior->setText(f);
        if (m_wplaty)
            m_folder = QFileInfo(f).absolutePath();
        m_P_Uwagi->clear();
    });
    connect(m_btnDo, &QPushButton::clicked, this, [this] { btnDoClick(); });
    connect(close, &QPushButton::clicked, this, [this] { CloseWindow(); });
    RememberSize(520, wplaty ? 160 : 130);
}

// The key contains the object name, so windows with different object names keep separate settings.
QString TF_ImportZFK::section() const {
    return QStringLiteral("WinPrefs\\") + objectName();
}

// Restores the payment window's last choices. The bank list is filled first, because the stored
// bank is searched for in it by ID.
void TF_ImportZFK::AfterShowData() {
    if (!m_wplaty)
        return;
    m_wBank->clear();
    for (const DbRow& r : BankiWlasneFK(MyDB->AdoConn1(), G().CurrentMag))
        m_wBank->addItem(r.str(QStringLiteral("Nazwa")), int(r.integer(QStringLiteral("ID"))));
    const QString path = ReadRegValue(section(), QStringLiteral("Path"));
    // Without a readable stored path the folder from the constructor remains.
    if (path != PrefsOperationError)
        m_folder = path;
    bool ok = false;
    const int bank = ReadRegValue(section(), QStringLiteral("Bank")).toInt(&ok);
    // Nothing is selected when the stored value is no number or when findData returns -1 for a
    // bank no longer listed; the run button then waits for a choice.
    m_wBank->setCurrentIndex(ok ? m_wBank->findData(bank) : -1);
    UpdateState();
}

void TF_ImportZFK::closeEvent(QCloseEvent* e) {
    if (m_wplaty) {
        WriteRegValue(section(), QStringLiteral("Path"), m_folder);
        // With no bank selected nothing is written, so the bank stored earlier is kept.
        if (m_wBank->currentIndex() >= 0)
            WriteRegValue(section(), QStringLiteral("Bank"), QString::number(m_wBank->currentData().toInt()));
    }
    TDataWindow::closeEvent(e);
}

// Spaces alone do not count as a file name, and the bank matters only for payments.
void TF_ImportZFK::UpdateState() {
    m_btnDo->setEnabled(!m_WZbior->text().trimmed().isEmpty() &&
                        (!m_wplaty || !m_wBank->currentText().trimmed().isEmpty()));
}

// Lets the window repaint while the import holds the event loop. User input is held back, so a
// click cannot start or close anything in the middle of a run.
void TF_ImportZFK::say(const QString& text) {
    m_P_Uwagi->setText(text);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_ImportZFK::btnDoClick() {
    if (ReadOnly()) {
        ShowInformation(GetMsg(QStringLiteral("MSGBOX_2")));
        return;
    }
    say(QString());
    m_WZbior->setText(m_WZbior->text().trimmed());
    const QString file = m_WZbior->text();
    if (file.isEmpty()) {
        say(m_wplaty ? QStringLiteral("Musi być podany plik z wpłatami")
                     : QStringLiteral("Musi być podany plik z należnościami"));
        return;
    }
    say(QStringLiteral("Proszę czekać - wybieram dane do transmisji !!!"));
    QStringList lines;
    // Receives ReadFkFile's own message; when it stays empty after a failure, the general text
    // about an existing file is shown.
    QString utf8;
    if (!ReadFkFile(file, lines, &utf8)) {
        say(!utf8.isEmpty() ? utf8
            : m_wplaty      ? QStringLiteral("Podaj istniejący plik z wpłatami")
                            : QStringLiteral("Podaj istniejący plik z należnościami"));
        return;
    }
    if (lines.isEmpty()) {
        say(QStringLiteral("Brak danych do transmisji (pusty zbiór) !!!"));
        return;
    }
    m_btnDo->setEnabled(false);
    const auto status = [this](const QString& t) { say(t); };
    DbConnection& c = MyDB->AdoConn1();
    TWplatyFK wplaty;
    // Set only after the import has returned, so after an exception the window stays open and no
    // protocol is made.
    bool done = false;
    try {
        if (m_wplaty)
            wplaty = ImportWplatyFK(c, lines, G().CurrentMag, m_wBank->currentData().toInt(), status);
        else
            ImportNaleznosciFK(c, lines, status);
        done = true;
    } catch (const std::exception& e) {
        // The import was rolled back whole; the log keeps why.
        LogCaughtError(objectName(), std::current_exception());
        const auto* db = dynamic_cast<const EDatabaseError*>(&e);
        say(db && ZatrzymanyPrzezInnego(*db) ? TekstZatrzymaniaImportu()
                                             : QStringLiteral("Wystąpił błąd - powtórz !!!"));
    }
    // Enables the button again from the state of the fields, so a failed import can be repeated at
    // once.
    UpdateState();
    if (!done)
        return;
    if (m_wplaty) {
        // A file read again: the user learns which of its lines were booked before and left alone now.
        if (const QString juz = KomunikatJuzZaksiegowanych(wplaty); !juz.isEmpty())
            ShowInformation(juz);
        // Starts from a fresh object, so nothing of an earlier run gets into this protocol.
        m_protokol = TFkProtokolRun();
        m_protokol.nrMag = G().CurrentMag;
        m_protokol.today = Clock::today();
        m_protokol.plik = file;
        m_protokol.wplaty = WplatyProtokolu(wplaty.protokol);
        // Set before the preview is requested, because FillReportParams adds nothing while it is
        // false.
        m_zaksiegowane = true;
        PreviewOwnReport(QStringLiteral("TTranWplZFK_Prot"));
    }
    CloseWindow();
}

// A receivables import leaves the flag false, so its requests get no protocol parameters.
void TF_ImportZFK::FillReportParams(TReportRequest& request) const {
    if (m_zaksiegowane)
        m_protokol.ToParams(request.Params);
}

// Both names create the same class; the flag selects receivables or payments.
void InstallImportZFKWindows() {
    InstallFormClass(QStringLiteral("TF_NalezZFK"), QStringLiteral("Przeniesienie należności z FK"),
                     [] { return new TF_ImportZFK(false); });
    InstallFormClass(QStringLiteral("TF_WplZFK"), QStringLiteral("Przeniesienie wpłat z FK"),
                     [] { return new TF_ImportZFK(true); });
}

} // namespace kalvero
