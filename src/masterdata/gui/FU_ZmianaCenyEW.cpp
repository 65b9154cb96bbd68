/*
 * Changes or deletes the recorded price of one index, in the current warehouse or in several, and
 * shows its last change and price history. Zmien collects the warehouses and passes them one by
 * one to zmienWMagazynie, which calls wykonaj for the database work. The server may refuse a
 * change by its test; the user's answer is kept in m_pomin and m_niePytaj, which hold for the rest
 * of that run. UstawPrzyciski derives the button states from the input fields, and
 * OdswiezInformacje rereads the information page after edits and changes.
 */
#include "FU_ZmianaCenyEW.h"
#include "U_DateField.h"
#include "U_DecimalText.h"

#include "FU_Dialog.h"
#include "U_CenyDb.h"
#include "U_CenyUi.h"
#include "U_DateText.h"
#include "U_DbError.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MasterDataDb.h"
#include "U_RecepturyDb.h"
#include "U_SessionDb.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

namespace kalvero {

TF_ZmianaCenyEW::TF_ZmianaCenyEW(QWidget* parent)
    : TDataWindow(QStringLiteral("F_ZmianaCenyEW"), QStringLiteral("Zmiana ceny ewidencyjnej"), parent) {
    auto* root = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    m_kod = new QComboBox(this);
    m_kod->setObjectName(QStringLiteral("dblcKod"));
    m_wk = new QComboBox(this);
    m_wk->setObjectName(QStringLiteral("dblcWK"));
    m_indeks = new QLineEdit(this);
    m_indeks->setObjectName(QStringLiteral("edIndeks"));
    m_indeks->setMaxLength(18);
    // setText moves the cursor to the end, so its position is put back; otherwise typing in the
    // middle of the code would jump. textEdited is not emitted for setText, so the handler does
    // not call itself.
    connect(m_indeks, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = m_indeks->cursorPosition();
        m_indeks->setText(t.toUpper());
        m_indeks->setCursorPosition(pos);
        UstawPrzyciski();
    });
    m_nazwa = new QLabel(this);
    m_nazwa->setObjectName(QStringLiteral("lbNazwa"));
    m_data = new TDateField(this);
    m_data->setObjectName(QStringLiteral("dtData"));
    m_data->setFieldLabel(QStringLiteral("Data"));
    m_cena = new QLineEdit(this);
    m_cena->setObjectName(QStringLiteral("edCena"));
    m_magazyny = new QCheckBox(QStringLiteral("magazyny"), this);
    m_magazyny->setObjectName(QStringLiteral("cbMagazyny"));
    f->addRow(QStringLiteral("Kod"), m_kod);
    f->addRow(QStringLiteral("WK"), m_wk);
    f->addRow(QStringLiteral("Indeks"), m_indeks);
    f->addRow(QString(), m_nazwa);
    f->addRow(QStringLiteral("Data"), m_data);
    f->addRow(QStringLiteral("Nowa cena"), m_cena);
    f->addRow(QString(), m_magazyny);
    root->addLayout(f);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcZmiana"));
    // Created without a parent, as is the log below; addTab hands both to the tab widget, which
    // then owns them.
    auto* info = new QWidget;
    auto* iv = new QVBoxLayout(info);
    auto* last = new QFormLayout;
    m_nrDok = new QLabel(info);
    m_nrDok->setObjectName(QStringLiteral("lbNrDokumentu"));
    m_ostCena = new QLabel(info);
    m_ostCena->setObjectName(QStringLiteral("lbCena"));
    m_ostData = new QLabel(info);
    m_ostData->setObjectName(QStringLiteral("lbData"));
    last->addRow(QStringLiteral("Nr dokumentu"), m_nrDok);
    last->addRow(QStringLiteral("Cena"), m_ostCena);
    last->addRow(QStringLiteral("Data"), m_ostData);
    iv->addLayout(last);
    m_historia = new QTableWidget(info);
    m_historia->setObjectName(QStringLiteral("dbgHistoria"));
    m_historia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_historia->verticalHeader()->hide();
    iv->addWidget(m_historia, 1);
    m_pages->addTab(info, QStringLiteral("&1. Informacje"));
    m_log = new QPlainTextEdit;
    m_log->setObjectName(QStringLiteral("memoKomunikaty"));
    m_log->setReadOnly(true);
    m_pages->addTab(m_log, QStringLiteral("&2. Komunikaty"));
    root->addWidget(m_pages, 1);

    auto* b = new QHBoxLayout;
    m_zmien = new QPushButton(QStringLiteral("Z&mień"), this);
    m_zmien->setObjectName(QStringLiteral("btnZmien"));
    m_usun = new QPushButton(QStringLiteral("Usuń"), this);
    m_usun->setObjectName(QStringLiteral("btnUsun"));
    m_zamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    m_zamknij->setObjectName(QStringLiteral("btnZamknij"));
    b->addWidget(m_zmien);
    b->addWidget(m_usun);
    b->addStretch();
    b->addWidget(m_zamknij);
    root->addLayout(b);
    m_status = new QLabel(QStringLiteral("OK"), this);
    m_status->setObjectName(QStringLiteral("lbStatus"));
    root->addWidget(m_status);

    connect(m_kod, &QComboBox::currentIndexChanged, this, [this] { UstawPrzyciski(); });
    // activated fires only for a choice by the user, so filling the box in AfterShowData starts no
    // query. The document code box uses currentIndexChanged instead, since it only affects the
    // buttons.
    connect(m_wk, &QComboBox::activated, this, [this] {
        UstawPrzyciski();
        OdswiezInformacje();
    });
    connect(m_indeks, &QLineEdit::editingFinished, this, [this] { OdswiezInformacje(); });
    connect(m_cena, &QLineEdit::textEdited, this, [this] { UstawPrzyciski(); });
    connect(m_cena, &QLineEdit::editingFinished, this, [this] { NormalizujCene(); });
    connect(m_zmien, &QPushButton::clicked, this, [this] { Zmien(); });
    connect(m_usun, &QPushButton::clicked, this, [this] { Usun(); });
    connect(m_zamknij, &QPushButton::clicked, this, [this] { CloseWindow(); });
    UstawPrzyciski();
    RememberSize(460, 480);
}

// Runs after each showing and rebuilds both boxes, so a choice made earlier is dropped. The index,
// price and warehouse tick are left as they were.
void TF_ZmianaCenyEW::AfterShowData() {
    m_wk->clear();
    m_kod->clear();
    Guarded([&] {
        for (const KartaMag& k : ListaKartMag(Conn()))
            m_wk->addItem(k.nazwa, k.wk);
        for (const DbRow& r : KodyDokRodzaju(Conn(), G().CurrentMag, 1, 16))
            m_kod->addItem(r.str(QStringLiteral("KodDok")) + QStringLiteral(" ") + r.str(QStringLiteral("Nazwa")),
                           int(r.integer(QStringLiteral("KodDok"))));
    });
    // Adding the first item to an empty box selects it, so the selection is cleared here and the
    // user must pick the WK. The document code does default to its first entry.
    m_wk->setCurrentIndex(-1);
    m_kod->setCurrentIndex(m_kod->count() > 0 ? 0 : -1);
    m_data->setDate(Clock::today());
    m_pages->setCurrentIndex(0);
    UstawPrzyciski();
}

QStringList TF_ZmianaCenyEW::Log() const {
    return m_log->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TF_ZmianaCenyEW::log(const QString& line) {
    m_log->appendPlainText(line);
}

// Deleting needs a document code, a WK and an index; changing needs a price as well. Zmien also
// relies on this state as its input check, so a new required field belongs here.
void TF_ZmianaCenyEW::UstawPrzyciski() {
    const bool wybrane = m_kod->currentIndex() >= 0 && m_wk->currentIndex() >= 0;
    m_zmien->setEnabled(wybrane && !m_indeks->text().trimmed().isEmpty() && !m_cena->text().trimmed().isEmpty());
    m_usun->setEnabled(wybrane && !m_indeks->text().trimmed().isEmpty());
}

// Accepts a comma or a point, so "12,5" is parsed as 12.5 and shown with two decimals. Text that
// is not a number empties the field, which in turn disables the change button.
void TF_ZmianaCenyEW::NormalizujCene() {
    const auto c = Currency::tryParse(m_cena->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')));
    m_cena->setText(c ? FormatDecimal(RoundCurr(*c), 2) : QString());
    UstawPrzyciski();
}

// Does nothing until the document code, WK and index are all given, leaving the earlier details on
// display. It always asks about the current warehouse, even when called after a change in another
// one.
void TF_ZmianaCenyEW::OdswiezInformacje() {
    if (m_kod->currentIndex() < 0 || m_wk->currentIndex() < 0 || m_indeks->text().trimmed().isEmpty())
        return;
    const int wk = m_wk->currentData().toInt();
    const QString indeks = m_indeks->text().trimmed();
    m_status->setText(QStringLiteral("Pobieranie informacji o ostatniej zmianie ceny EW..."));
    Guarded([&] {
        const auto ost = OstatniaZmianaCenyEW(Conn(), G().CurrentMag, wk, indeks);
        // Set before the result is examined, because the branch for no earlier change replaces it
        // with its own message.
        m_status->setText(QStringLiteral("OK"));
        if (!ost) {
            PlaySoundCode(QStringLiteral("2"));
            m_status->setText(QStringLiteral("Nie zmieniano jeszcze ceny ewidencyjnej dla podanego indeksu"));
            m_nrDok->clear();
            m_ostCena->clear();
            m_ostData->clear();
        } else {
            PlaySoundCode(QStringLiteral("3"));
            m_nrDok->setText(ost->str(QStringLiteral("Nr_Dokum")) + ost->str(QStringLiteral("Suffix")));
            m_ostCena->setText(FormatDecimal(ost->money(QStringLiteral("Cena")).value_or(Currency()), 2));
            m_ostData->setText(DateText(ost->date(QStringLiteral("Data_Wystawienia"))));
        }
        // The history and the name are loaded in both cases, so an index without an earlier change
        // still shows its name.
        FillTable(m_historia, HistoriaCenIndeksu(Conn(), G().CurrentMag, wk, indeks),
                  {{QStringLiteral("Data"), QStringLiteral("Data"), 0, QStringLiteral("dd-mm-yyyy")},
                   {QStringLiteral("Cena"), QStringLiteral("Cena"), 0, QStringLiteral("0.00")}});
        const auto n = NazwaIndeksu(Conn(), wk, indeks);
        m_nazwa->setText(n ? n->nazwa : QString());
    });
}

void TF_ZmianaCenyEW::Zmien() {
    if (!CheckWriteAccess(this))
        return;
    // Must come before the button test: a price that cannot be parsed is emptied here, the button
    // goes disabled, and the run stops before anything is sent.
    NormalizujCene();
    if (!m_zmien->isEnabled())
        return;
    m_log->clear();
    m_pages->setCurrentIndex(1);
    // Consent to skip the test, and the wish not to be asked again, last for one run only; each
    // new run starts with the test on.
    m_niePytaj = false;
    m_pomin = false;
    QList<int> magazyny;
    try {
        magazyny = MagazynyZmianyCenyEW(Conn(), G().CurrentMag, m_magazyny->isChecked());
    } catch (...) {
        // If the warehouse list cannot be read, the change still goes ahead, but for the current
        // warehouse alone.
        LogCaughtError(QStringLiteral("TF_ZmianaCenyEW.ListaMagazynow"), std::current_exception());
        log(QStringLiteral("Błąd pobrania listy magazynów"));
        magazyny = {G().CurrentMag};
    }
    for (int mag : magazyny)
        if (!zmienWMagazynie(mag))
            break;
    log(QStringLiteral("Zakończone"));
}

// The result tells the loop in Zmien whether to go on, not whether the price changed. False comes
// only from an error in wykonaj; a warehouse without a matching document code or index is logged
// and passed over with true.
bool TF_ZmianaCenyEW::zmienWMagazynie(int nrMag) {
    QString info;
    RunOptional(QStringLiteral("TF_ZmianaCenyEW.Info"), [&] {
        info = ZmianaCenyIndeksInfo(Conn(), nrMag, m_kod->currentData().toInt(), m_wk->currentData().toInt(),
                                    m_indeks->text());
    });
    if (info.isEmpty()) {
        log(QStringLiteral("Nie można wykonać zmiany ceny w magazynie %1 (brak kodu dok lub indeksu)").arg(nrMag));
        return true;
    }
    log(QStringLiteral("Zmiana ceny dla:"));
    log(QStringLiteral("- ") + info);
    // Consent given for an earlier warehouse applies here too, so the tested attempt is left out.
    if (m_pomin)
        return wykonaj(nrMag, true);
    if (!wykonaj(nrMag, false))
        return false;
    // m_pomin was false above, so true now means the user agreed during this very call and the
    // change is repeated without the test. With warehouses 1, 2 and 3 and consent at 1, warehouse
    // 1 is attempted twice, 2 and 3 once each. After a "no" the warehouse stays unchanged and the
    // loop continues.
    return !m_pomin || wykonaj(nrMag, true);
}

// Makes one attempt in one warehouse. A refusal by the server's test still returns true, with
// m_pomin telling the caller whether to repeat; any other error is shown and returns false, which
// ends the run.
bool TF_ZmianaCenyEW::wykonaj(int nrMag, bool pominTest) {
    m_status->setText(QStringLiteral("Zmiana ceny ewidencyjnej..."));
    m_zmien->hide();
    m_usun->hide();
    m_zamknij->setEnabled(false);
    // Restores the buttons and status. Every way out must call it, or the window would stay
    // without its buttons and with closing disabled; the error paths do so before the message
    // appears.
    auto back = [&] {
        m_zmien->show();
        m_usun->show();
        m_zamknij->setEnabled(true);
        m_status->setText(QStringLiteral("OK"));
    };
    try {
        // An empty QTime with a valid date gives midnight, so the price is dated from the start of
        // the day. The price is parsed inside the try, so a parse failure takes the general error
        // path below.
        ZmianaCenyEW(Conn(), nrMag, m_kod->currentData().toInt(), m_wk->currentData().toInt(), m_indeks->text(),
                     QDateTime(m_data->date(), QTime()),
                     Currency::parse(m_cena->text().replace(QLatin1Char(','), QLatin1Char('.'))), pominTest);
        log(QStringLiteral("- zmieniono w magazynie %1").arg(nrMag));
    } catch (const EDatabaseError& e) {
        // Only the marker in the message text separates a refusal by the test from other database
        // errors, so it has to match what the server sends.
        if (!e.message().contains(QLatin1String("MSG_TEST_1"))) {
            back();
            HandleException(this, std::current_exception());
            return false;
        }
        // The server's test refused the change: the user may repeat it without the test.
        log(QStringLiteral("- ") + DbErrorText(e));
        // Once the user has chosen not to be asked again, later refusals in the run are only
        // logged and m_pomin keeps its value.
        if (!m_niePytaj) {
            PlaySoundCode(QStringLiteral("0"));
            if (ShowDialog(dkUwaga, GetMsg(QStringLiteral("MSGDLG_41")), dbTak | dbNie, &m_niePytaj, 2, QString(),
                           true) == mrYes)
                m_pomin = true;
        }
    } catch (...) {
        back();
        HandleException(this, std::current_exception());
        return false;
    }
    back();
    // Blocks the window's thread for half a second, so nothing is repainted or clicked meanwhile.
    QThread::msleep(500);
    OdswiezInformacje();
    return true;
}

// Works on the current warehouse only, whatever the warehouse box says, and sends neither the date
// nor the price. The user has to confirm first.
void TF_ZmianaCenyEW::Usun() {
    if (!CheckWriteAccess(this))
        return;
    if (ShowDialog(dkUwaga, QStringLiteral("\n") + GetMsg(QStringLiteral("MSGDLG_42")), dbTak | dbNie, nullptr, 2,
                   QString(), true) != mrYes)
        return;
    m_status->setText(QStringLiteral("Usuwanie ceny ewidencyjnej..."));
    Guarded([&] {
        ZmianaCenyEW_Usuwanie(Conn(), G().CurrentMag, m_kod->currentData().toInt(), m_wk->currentData().toInt(),
                              m_indeks->text());
    });
    m_status->setText(QStringLiteral("OK"));
    // Reads the last change and the history again, so the page shows what remains after the
    // deletion.
    OdswiezInformacje();
}

} // namespace kalvero
