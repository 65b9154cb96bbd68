/*
 * Collects the parameters of a transfer of documents or payments to the accounting program, runs
 * it and previews its protocol. The date and suffix feed setDefaultNames, which proposes the
 * output file names, and changes in the fields lead to UpdateState, which shows the fitting rows
 * and enables the run button. btnDoClick copies the fields into a parameter object, hands it to
 * the run with a status callback and keeps the result for the remarks and the protocol. Path,
 * suffix and the previous-version choice are restored when the window is shown and stored when it
 * closes.
 */
#include "FU_TranFK.h"

#include "FU_Dialog.h"
#include "RU_TranFKProt.h"
#include "U_DateField.h"
#include "U_DateText.h"
#include "U_FkWindowParts.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MyDB.h"
#include "U_MyReport.h"
#include "U_RegPrefs.h"
#include "U_TranFKDb.h"
#include "U_TypedDate.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalvero {

// Both variants create the same widgets, so the shared methods can read them without a null test;
// the ones that payments do not use are hidden or left out of the form.
TF_TranFK::TF_TranFK(bool platnosci, QWidget* parent)
    : TDataWindow(platnosci ? QStringLiteral("F_TranFK_Wyc") : QStringLiteral("F_TranFK"),
                  platnosci ? QStringLiteral("Transmisja zapłat do FK") : QStringLiteral("Transmisja dokumentów do FK"),
                  parent),
      m_platnosci(platnosci) {
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Kept because UpdateState hides whole rows through the layout.
    m_form = form;
    m_listTransmisja = new QComboBox;
    m_listTransmisja->setObjectName(QStringLiteral("listTransmisja"));
    m_listTransmisja->addItems({QStringLiteral("1. Nowa"), QStringLiteral("2. Powtórzenie ostatniej")});
    // No kind of transfer is preselected: the run button stays disabled until the user chooses
    // one.
    m_listTransmisja->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Transmisja"), m_listTransmisja);
    m_xPoprz = new QCheckBox(QStringLiteral("poprzednia wersja"));
    m_xPoprz->setObjectName(QStringLiteral("xPoprz"));
    if (!platnosci)
        form->addRow(QString(), m_xPoprz);
    else
        m_xPoprz->hide();
    // Unmasked, so that every form of a date the program reads can be typed.
    m_WDataDo = edit(QStringLiteral("WDataDo"));
    form->addRow(QStringLiteral("Do dnia"), m_WDataDo);
    m_wPrzyrostek = edit(QStringLiteral("wPrzyrostek"), 5);
    if (!platnosci)
        form->addRow(QStringLiteral("Przyrostek plików"), m_wPrzyrostek);
    else
        m_wPrzyrostek->hide();
    m_WMag = new QComboBox;
    m_WMag->setObjectName(QStringLiteral("WMag"));
    form->addRow(QStringLiteral("Dla magazynu"), m_WMag);
    m_xCo = new QComboBox;
    m_xCo->setObjectName(QStringLiteral("xCo"));
    // The scope can also be typed; FkScopeCode turns the text into the code for the run.
    m_xCo->setEditable(true);
    m_xCo->addItems({QStringLiteral("Całość"), QStringLiteral("Sprzedaż"), QStringLiteral("Zakup"),
                     QStringLiteral("Pozostałe dokumenty")});
    m_xCo->setCurrentIndex(-1);
    m_xCo->setEditText(QString());
    if (!platnosci)
        form->addRow(QStringLiteral("Uwzględnić"), m_xCo);
    else
        m_xCo->hide();
    m_WSc = edit(QStringLiteral("WSc"));
    auto* przegl = new QPushButton(QStringLiteral("&Przeglądaj..."));
    przegl->setObjectName(QStringLiteral("Przegl"));
    auto* sc = new QHBoxLayout;
    sc->addWidget(m_WSc, 1);
    sc->addWidget(przegl);
    form->addRow(QStringLiteral("Ścieżka"), sc);
    m_WAlg = edit(QStringLiteral("WAlg"));
    form->addRow(QStringLiteral("Plik księgowań"), m_WAlg);
    m_WRej = edit(QStringLiteral("WRej"));
    m_WRejZ = edit(QStringLiteral("WRejZ"));
    m_WOdb = edit(QStringLiteral("WOdb"));
    m_W_ww = edit(QStringLiteral("W_ww"));
    m_panPliki = new QWidget;
    m_panPliki->setObjectName(QStringLiteral("panPliki"));
    auto* pliki = new QFormLayout(m_panPliki);
    pliki->setContentsMargins(0, 0, 0, 0);
    if (platnosci) {
        form->addRow(QStringLiteral("Plik kontrahentów"), m_WOdb);
    } else {
        pliki->addRow(QStringLiteral("Plik rejestru sprzedaży"), m_WRej);
        pliki->addRow(QStringLiteral("Plik rejestru zakupu"), m_WRejZ);
        pliki->addRow(QStringLiteral("Plik kontrahentów"), m_WOdb);
        pliki->addRow(QStringLiteral("Plik obrotów wewnątrzwspólnotowych"), m_W_ww);
        form->addRow(m_panPliki);
    }
    // The extra file names appear only when "poprzednia wersja" is checked.
    m_panPliki->setVisible(false);
    v->addLayout(form);
    // Cut fields and separators inside fields, listed after a run.
    m_memUwagi = new QPlainTextEdit;
    m_memUwagi->setObjectName(QStringLiteral("memUwagi"));
    m_memUwagi->setReadOnly(true);
    m_memUwagi->setPlaceholderText(QStringLiteral("Uwagi"));
    m_memUwagi->setMaximumHeight(90);
    v->addWidget(m_memUwagi);
    const TFkBottomBar bar = AddFkBottomBar(v, this);
    m_P_Uwagi = bar.status;
    m_P_Uwagi->setText(QStringLiteral("OK"));
    m_btnDo = bar.run;
    QPushButton* close = bar.close;

    for (QLineEdit* e : {m_WSc, m_WAlg, m_WRej, m_WRejZ, m_WOdb, m_W_ww})
        connect(e, &QLineEdit::textChanged, this, [this] { UpdateState(); });
    connect(m_WMag, &QComboBox::activated, this, [this] { UpdateState(); });
    connect(m_xCo, &QComboBox::currentTextChanged, this, [this] { UpdateState(); });
    // Repeating the last transfer hides the date and scope rows, so their values are filled in
    // here: UpdateState still requires a scope for documents, and setDefaultNames needs a valid
    // date to build the names.
    connect(m_listTransmisja, &QComboBox::activated, this, [this](int i) {
        if (i == 1) {
            m_WDataDo->setText(DateText(Clock::today()));
            m_xCo->setEditText(QStringLiteral("Całość"));
            setDefaultNames(true);
        }
        UpdateState();
    });
    // toggled also follows setChecked, so the choice restored in AfterShowData shows the panel
    // too.
    connect(m_xPoprz, &QCheckBox::toggled, this, [this](bool on) {
        m_panPliki->setVisible(on);
        UpdateState();
    });
    connect(m_wPrzyrostek, &QLineEdit::textChanged, this, [this] {
        // With an invalid date setDefaultNames would clear the names, so a change of the suffix is
        // then left without effect on them.
        if (TypedDate(m_WDataDo->text()).isValid())
            setDefaultNames(true);
    });
    // Text that is no date is refused naming the field and stays to be corrected.
    connect(m_WDataDo, &QLineEdit::editingFinished, this, [this] {
        if (!m_WDataDo->text().trimmed().isEmpty())
            if (const auto d = ReadTypedDate(m_WDataDo, QStringLiteral("Do dnia"), false)) {
                // The accepted date is written back in the program's usual form, whichever form
                // was typed, and the file names are rebuilt from it.
                m_WDataDo->setText(DateText(*d));
                setDefaultNames(true);
            }
        UpdateState();
    });
    connect(przegl, &QPushButton::clicked, this, [this] {
        const QString dir =
            ChooseFile(this, {TPytanieOPlik::Folder, QStringLiteral("Wybierz katalog:"), m_WSc->text(), {}, {}, {}});
        if (!dir.isEmpty())
            m_WSc->setText(dir + QLatin1Char('/'));
    });
    connect(m_btnDo, &QPushButton::clicked, this, [this] { btnDoClick(); });
    connect(close, &QPushButton::clicked, this, [this] { CloseWindow(); });
    RememberSize(560, platnosci ? 330 : 470);
}

// A maxLength of 0 leaves the line edit's own default limit in place.
QLineEdit* TF_TranFK::edit(const QString& name, int maxLength) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// The object name in the key separates the settings of windows that have different object names.
QString TF_TranFK::section() const {
    return QStringLiteral("WinPrefs\\") + objectName();
}

// Fills the window in the order the values depend on each other: the date and suffix come before
// the file names, and UpdateState comes last.
void TF_TranFK::AfterShowData() {
    m_WMag->clear();
    for (const DbRow& r : MagazynyTransmisji(MyDB->AdoConn1()))
        m_WMag->addItem(
            QStringLiteral("%1 - %2").arg(r.integer(QStringLiteral("Nr_Mag"))).arg(r.str(QStringLiteral("Nazwa"))),
            int(r.integer(QStringLiteral("Nr_Mag"))));
    // The warehouse is chosen by its number; the first one (number 1 when there is one) to begin with.
    const int first = m_WMag->findData(1);
    m_WMag->setCurrentIndex(first >= 0 ? first : (m_WMag->count() ? 0 : -1));
    m_WDataDo->setText(DateText(Clock::today()));
    // Turns the marker of a failed read into empty text, so that it never appears in a field.
    auto read = [this](const char* name) {
        const QString v = ReadRegValue(section(), QString::fromLatin1(name));
        return v == PrefsOperationError ? QString() : v;
    };
    m_WSc->setText(read("Path"));
    if (!m_platnosci) {
        m_wPrzyrostek->setText(read("Przyrostek"));
        m_xPoprz->setChecked(read("PoprzWersja") == QLatin1String("1"));
    }
    // A stored suffix has already built the names through textChanged. This call serves an empty
    // suffix and the payment window, and false keeps the names that are already there.
    setDefaultNames(false);
    UpdateState();
}

void TF_TranFK::closeEvent(QCloseEvent* e) {
    WriteRegValue(section(), QStringLiteral("Path"), m_WSc->text());
    if (!m_platnosci) {
        WriteRegValue(section(), QStringLiteral("Przyrostek"), m_wPrzyrostek->text());
        WriteRegValue(section(), QStringLiteral("PoprzWersja"),
                      m_xPoprz->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    TDataWindow::closeEvent(e);
}

// Each name is a letter, the date and, for documents, the suffix. With the date text "030524" and
// the suffix "A" the posting file is "D030524A" and the sales register "R030524A"; for payments
// the names are "WD030524" and "WK030524". With replace false only blank fields are filled, but an
// invalid date clears them in either case.
void TF_TranFK::setDefaultNames(bool replace) {
    const QDate d = TypedDate(m_WDataDo->text());
    QList<QPair<QLineEdit*, QString>> names;
    if (m_platnosci)
        names = {{m_WAlg, QStringLiteral("WD")}, {m_WOdb, QStringLiteral("WK")}};
    else
        names = {{m_WAlg, QStringLiteral("D")},
                 {m_WRej, QStringLiteral("R")},
                 {m_WRejZ, QStringLiteral("Z")},
                 {m_WOdb, QStringLiteral("K")},
                 {m_W_ww, QStringLiteral("W")}};
    const QString base =
        d.isValid() ? DateToMMDDYY(d) + (m_platnosci ? QString() : m_wPrzyrostek->text().trimmed()) : QString();
    // Each setText below emits textChanged; the flag keeps UpdateState from judging a half-filled
    // set of names.
    m_filling = true;
    for (auto& [e, letter] : names) {
        if (!d.isValid())
            e->clear();
        else if (replace || e->text().trimmed().isEmpty())
            e->setText(letter + base);
    }
    m_filling = false;
}

// The one place that decides whether a run may start. It is called after changes in the fields and
// again after a run, to restore the button that btnDoClick disabled.
void TF_TranFK::UpdateState() {
    if (m_filling)
        return;
    const bool nowa = m_listTransmisja->currentIndex() == 0;
    // The date and the scope rows (with their captions) only for a new transfer.
    m_form->setRowVisible(m_WDataDo, nowa);
    // The payment form has no scope row, so there is nothing to hide there.
    if (!m_platnosci)
        m_form->setRowVisible(m_xCo, nowa);
    bool ok = m_listTransmisja->currentIndex() >= 0 && m_WMag->currentIndex() >= 0 &&
              !m_WSc->text().trimmed().isEmpty() && !m_WAlg->text().trimmed().isEmpty();
    // Payments need the contractors' file as well as the posting file. Documents need a scope and,
    // with "poprzednia wersja", the sales register and contractors' files; the purchase register
    // and the W_ww file may stay blank.
    if (m_platnosci)
        ok = ok && !m_WOdb->text().trimmed().isEmpty();
    else
        ok = ok && !m_xCo->currentText().trimmed().isEmpty() &&
             (!m_xPoprz->isChecked() || (!m_WRej->text().trimmed().isEmpty() && !m_WOdb->text().trimmed().isEmpty()));
    // The date is checked only for a new transfer, the only kind for which its row is shown.
    if (nowa)
        ok = ok && TypedDate(m_WDataDo->text()).isValid();
    m_btnDo->setEnabled(ok);
}

// Refuses in read-only mode, then takes a snapshot of the fields, so the run works from p and not
// from the widgets.
void TF_TranFK::btnDoClick() {
    if (ReadOnly()) {
        ShowInformation(GetMsg(QStringLiteral("MSGBOX_2")));
        return;
    }
    TTranFKParams p;
    // The position in the list is the mode: 0 is a new transfer, 1 a repetition of the last one.
    // Reordering the entries would change what is run.
    p.tryb = m_listTransmisja->currentIndex();
    p.poprz = m_xPoprz->isChecked();
    p.dataDo = m_WDataDo->text();
    p.nrMag = m_WMag->currentIndex() >= 0 ? m_WMag->currentData().toInt() : 0;
    p.sciezka = m_WSc->text();
    p.alg = m_WAlg->text();
    p.rej = m_WRej->text();
    p.rejZ = m_WRejZ->text();
    p.odb = m_WOdb->text();
    p.ww = m_W_ww->text();
    p.co = FkScopeCode(m_xCo->currentText());
    p.today = Clock::today();
    // Repaints the status line during the run. User input is excluded, so the window cannot be
    // operated while the transfer is working.
    const auto status = [this](const QString& text) {
        m_P_Uwagi->setText(text);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    m_memUwagi->clear();
    m_btnDo->setEnabled(false);
    // Stays false when the run reports a failure or is left by an exception; either way no
    // protocol is made and the window stays open.
    bool done = false;
    Guarded([&] {
        m_result = m_platnosci ? RunTranFKWyc(MyDB->AdoConn1(), p, status) : RunTranFK(MyDB->AdoConn1(), p, status);
        QStringList uwagi = m_result.remarks;
        // A failed run names the database's own reason under its status line.
        if (!m_result.ok && !m_result.detail.isEmpty())
            uwagi.prepend(m_result.detail);
        m_memUwagi->setPlainText(uwagi.join(QLatin1Char('\n')));
        done = m_result.ok;
    });
    UpdateState();
    if (!done)
        return;
    // The protocol of the run: what the window ran goes to the form in its request.
    m_protokol = TFkProtokolRun::OfRun(p, m_result.dataDo);
    PreviewOwnReport(m_platnosci ? QStringLiteral("TTranFK_Wyc_Prot") : QStringLiteral("TTranFK_Prot"));
    // A finished run closes the window, unless its remarks list cut fields the user should read first.
    if (m_result.remarks.isEmpty())
        CloseWindow();
}

void TF_TranFK::FillReportParams(TReportRequest& request) const {
    // Only a finished run has a protocol.
    if (m_result.ok)
        m_protokol.ToParams(request.Params);
}

// Both names create the same class; the flag selects documents or payments.
void InstallTranFKWindow() {
    InstallFormClass(QStringLiteral("TF_TranFK"), QStringLiteral("Transmisja dokumentów do FK"),
                     [] { return new TF_TranFK(false); });
    InstallFormClass(QStringLiteral("TF_TranFK_Wyc"), QStringLiteral("Transmisja zapłat do FK"),
                     [] { return new TF_TranFK(true); });
}

} // namespace kalvero
