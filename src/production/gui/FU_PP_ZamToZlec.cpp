/*
 * Makes one production order out of one customer order. PokazZamowienieDoZlecenia opens the window
 * and passes the order to UstawZamowienie, which fills the fields, proposes a number and enables
 * the button; Przeksztalc then checks the dates and the number and has ProdukcjaDb create the
 * document. Until an order with a non-empty uid has been given, m_zrodloUID is empty and
 * Przeksztalc does nothing. The list of customer orders is refreshed through a callback, so this
 * code needs no knowledge of the window that shows it.
 */
#include "FU_PP_ZamToZlec.h"

#include "FU_Dialog.h"
#include "U_DateField.h"
#include "U_DateText.h"
#include "U_Globals.h"
#include "U_MainConnection.h"
#include "U_MyDB.h"
#include "U_ProdukcjaDb.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_WinManager.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

namespace kalvero {

// Returned by reference so that another window can assign its own function. It is empty until
// then, which is why Przeksztalc tests it before the call.
std::function<void()>& TF_PP_ZamToZlec::PobierzZamowienia() {
    static std::function<void()> f;
    return f;
}

TF_PP_ZamToZlec::TF_PP_ZamToZlec(QWidget* parent)
    : TDataWindow(QStringLiteral("F_PP_ZamToZlec"), QStringLiteral("Realizacja zlecenia z zamówienia 1:1"), parent) {
    auto* v = new QVBoxLayout(this);
    auto* opis =
        new QLabel(QStringLiteral("Procedura pozwala na stworzenie Zlecenia produkcyjnego z bieżącego zamówienia "
                                  "w stosunku 1:1 bez tworzenia planu produkcji (wersja uproszczona)"));
    opis->setWordWrap(true);
    v->addWidget(opis);
    auto* zam = new QHBoxLayout;
    zam->addWidget(new QLabel(QStringLiteral("Zamówienie nr:")));
    m_lblZamInfo = new QLabel;
    m_lblZamInfo->setObjectName(QStringLiteral("lblZamInfo"));
    m_lblZamInfo->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    zam->addWidget(m_lblZamInfo, 1);
    v->addLayout(zam);
    auto* g = new QGridLayout;
    m_edNrZlecenia = new QLineEdit;
    m_edNrZlecenia->setObjectName(QStringLiteral("edNrZlecenia"));
    m_edNrZlecenia->setMaxLength(20);
    m_edNrKontraktu = new QLineEdit;
    m_edNrKontraktu->setObjectName(QStringLiteral("edNrKontraktu"));
    // The limits of these fields hold for setText too: a customer's number longer than 50
    // characters is cut to the first 50 when UstawZamowienie puts it here.
    m_edNrKontraktu->setMaxLength(50);
    m_edNazwaZlec = new QLineEdit;
    m_edNazwaZlec->setObjectName(QStringLiteral("edNazwaZlec"));
    m_edNazwaZlec->setMaxLength(30);
    // The order's dates may stay empty; the refusal of a typed one names the caption beside it.
    m_edDataRozp = TDateField::optional(QStringLiteral("edDataRozp"), QStringLiteral("Data rozp."));
    m_edDataZak = TDateField::optional(QStringLiteral("edDataZak"), QStringLiteral("zakończenia"));
    m_edDataReal = TDateField::optional(QStringLiteral("edDataReal"), QStringLiteral("zrealizowania"));
    m_cbNrZZam = new QCheckBox(QStringLiteral("numer zlecenia = numer zamówienia"));
    m_cbNrZZam->setObjectName(QStringLiteral("cbNumerZleceniaZZam"));
    g->addWidget(new QLabel(QStringLiteral("Nr zlecenia")), 0, 0);
    g->addWidget(m_edNrZlecenia, 0, 1);
    g->addWidget(m_cbNrZZam, 0, 2, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Nr kontraktu")), 1, 0);
    g->addWidget(m_edNrKontraktu, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Data rozp.")), 2, 0);
    g->addWidget(m_edDataRozp, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("zakończenia")), 2, 2);
    g->addWidget(m_edDataZak, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("zrealizowania")), 3, 2);
    g->addWidget(m_edDataReal, 3, 3);
    g->addWidget(new QLabel(QStringLiteral("Nazwa zlec.")), 4, 0);
    g->addWidget(m_edNazwaZlec, 4, 1, 1, 3);
    v->addLayout(g);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    m_btn = new QPushButton(QStringLiteral("&Przekształć"));
    m_btn->setObjectName(QStringLiteral("btnPrzeksztalc"));
    m_btn->setToolTip(QStringLiteral("Generuj zlecenie"));
    m_btn->setEnabled(false);
    auto* zamknij = new QPushButton(QStringLiteral("&Zamknij"));
    zamknij->setObjectName(QStringLiteral("btnZamknij"));
    bar->addWidget(m_btn);
    bar->addWidget(zamknij);
    v->addLayout(bar);
    v->addStretch(1);
    connect(m_btn, &QPushButton::clicked, this, [this] { Przeksztalc(); });
    connect(zamknij, &QPushButton::clicked, this, [this] { CloseWindow(); });
    // Either way the text in the field is replaced, also one typed by hand. For source order 125 a
    // tick gives "125", and clearing it brings back the number proposed when the order was set.
    connect(m_cbNrZZam, &QCheckBox::clicked, this,
            [this] { m_edNrZlecenia->setText(m_cbNrZZam->isChecked() ? QString::number(m_nrZrodla) : m_propozycja); });
}

QString TF_PP_ZamToZlec::proponowanyNumer() {
    // Preset so that the field still gets a number when the query inside Guarded fails before it
    // can assign one.
    QString nr = QStringLiteral("Nr 1");
    Guarded([&] { nr = ProdukcjaDb::NowyNrZlecenia(MainConnection(), m_maskaNr, G().CurrentMag, Clock::today()); });
    return nr;
}

void TF_PP_ZamToZlec::UstawZamowienie(const QString& uid, int nr, const QString& nrZamKlienta, int terminRealizacji,
                                      const QDate& data) {
    // Read ahead of the uid test and needed by proponowanyNumer below. Without SysVars the mask is
    // empty.
    m_maskaNr =
        SysVars ? SysVars->GetValueT(QStringLiteral("Zlecenia"), QStringLiteral("MaskaZlecenia")).trimmed() : QString();
    // An empty uid leaves the fields, the button and any order set earlier as they were.
    if (uid.trimmed().isEmpty())
        return;
    m_nrZrodla = nr;
    m_btn->setEnabled(true);
    m_zrodloUID = uid;
    m_edDataRozp->setDate(data);
    // The term is in calendar days: 1 March with a term of 14 gives 15 March. An order with no
    // valid date leaves the field empty. The end date gets no proposal, as nothing passed in gives
    // one.
    m_edDataReal->setDate(data.isValid() ? data.addDays(terminRealizacji) : QDate());
    m_edNrKontraktu->setText(nrZamKlienta);
    // The two texts go in by a single arg call, so a "%1" or "%3" inside the customer's number
    // stays plain text and is not taken for a place to fill.
    m_lblZamInfo->setText(QStringLiteral("%1 z dnia %2, zam. klienta: %3").arg(nr).arg(DateText(data), nrZamKlienta));
    m_propozycja = proponowanyNumer();
    m_edNrZlecenia->setText(m_propozycja);
}

// Goes from the checks that need no database to those that do, and each refusal leaves the window
// open with what was typed.
bool TF_PP_ZamToZlec::Przeksztalc() {
    if (m_zrodloUID.isEmpty())
        return false;
    // A date that is not one makes nothing: the user is told which and corrects it.
    for (TDateField* d : {m_edDataRozp, m_edDataZak, m_edDataReal})
        if (!d->confirm())
            return false;
    // Read once, so the number tested for being taken is the very one that is saved.
    const QString nr = m_edNrZlecenia->text();
    bool zrobione = false;
    try {
        if (ProdukcjaDb::NrZleceniaZajety(MainConnection(), nr)) {
            ShowInformation(QStringLiteral("Numer zamówienia już został zajęty"));
            // Nothing has been written at this point, so the list of orders is not read again.
            return false;
        }
        // The fourth argument is a new random UUID in upper case, with the braces that
        // QUuid::toString() puts round it. Dates left empty are passed on as the fields return
        // them.
        ProdukcjaDb::AutoCreateDokZlec(MainConnection(), G().CurrentMag, m_zrodloUID,
                                       QUuid::createUuid().toString().toUpper(), nr, m_edNrKontraktu->text(),
                                       m_edDataRozp->date(), m_edDataZak->date(), m_edDataReal->date(),
                                       m_edNazwaZlec->text());
        zrobione = true;
    } catch (const EDatabaseError& e) {
        // Shown, and the dialog stays open for another try.
        ShowError(DbErrorText(e));
    }
    // Reached after success and after a database error alike; zrobione carries the result past the
    // catch, so that the list is refreshed in both cases but the window closes in one.
    if (PobierzZamowienia())
        PobierzZamowienia()();
    if (zrobione)
        CloseWindow();
    return zrobione;
}

void PokazZamowienieDoZlecenia(const QString& uid, int nr, const QString& nrZamKlienta, int terminRealizacji,
                               const QDate& data) {
    // The cast gives null when no window of this class comes back, and the call then does nothing.
    if (auto* w = qobject_cast<TF_PP_ZamToZlec*>(ShowMyForm(QStringLiteral("TF_PP_ZamToZlec"))))
        w->UstawZamowienie(uid, nr, nrZamKlienta, terminRealizacji, data);
}

} // namespace kalvero
