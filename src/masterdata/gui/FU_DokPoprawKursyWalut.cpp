/*
 * Lets the user pick the currency rate for one document and writes the answer to a session
 * variable. Pokaz normalises its arguments, fills the list and shows the window with both buttons
 * locked; poPokazaniu then fetches newer rates if needed and unlocks them. A button click goes
 * through zakoncz, which stores the answer and raises m_zamykanie, the flag closeEvent demands
 * before it lets the window go. The zamkniete signal sent there ends the local event loop in which
 * a modal Pokaz waits.
 */
#include "FU_DokPoprawKursyWalut.h"

#include "FU_MDI.h"
#include "U_DateText.h"
#include "U_KursyDb.h"
#include "U_KursyWalutUi.h"
#include "U_MainConnection.h"
#include "U_MyDB.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_WinManager.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kalvero {

TF_DokPoprawKursyWalut* F_DokPoprawKursyWalut = nullptr;

namespace {
// Column 0 of each list row keeps the rate's ID under this role; WybranyKurs reads it back from
// there.
constexpr int RoleID = Qt::UserRole + 1;

// F2 in the rate list opens the rates window.
class TF2Kursy : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true consumes F2, so the list itself does not get the key; other events pass on.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
            ShowMyForm(QStringLiteral("TF_tsl_KursyWalut"));
            return true;
        }
        return QObject::eventFilter(o, e);
    }
};

} // namespace

TF_DokPoprawKursyWalut::TF_DokPoprawKursyWalut(QWidget* parent)
    : TDataWindow(QStringLiteral("F_DokPoprawKursyWalut"), QStringLiteral("Poprawa kursu waluty"), parent) {
    // CustomizeWindowHint with only the title hint leaves the frame without a close button, in
    // line with closeEvent refusing outside closes.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    F_DokPoprawKursyWalut = this;
    auto* v = new QVBoxLayout(this);
    auto* l = new QLabel(QStringLiteral("Dzień"), this);
    m_lista = new QTreeWidget(this);
    m_lista->setObjectName(QStringLiteral("lkpDzien"));
    m_lista->setRootIsDecorated(false);
    m_lista->setUniformRowHeights(true);
    m_lista->setHeaderLabels({QStringLiteral("Dzień"), QStringLiteral("Nr tabeli"), QStringLiteral("Kurs")});
    m_lista->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The list is the filter's parent, so the filter is destroyed with it.
    m_lista->installEventFilter(new TF2Kursy(m_lista));
    l->setBuddy(m_lista);
    v->addWidget(l);
    v->addWidget(m_lista, 1);
    auto* b = new QHBoxLayout;
    m_zmien = new QPushButton(QStringLiteral("Zmień"), this);
    m_zmien->setObjectName(QStringLiteral("btnZmien"));
    m_zmien->setDefault(true);
    m_pozostaw = new QPushButton(QStringLiteral("Pozostaw"), this);
    m_pozostaw->setObjectName(QStringLiteral("btnPozostaw"));
    b->addStretch(1);
    b->addWidget(m_zmien);
    b->addWidget(m_pozostaw);
    v->addLayout(b);
    SetEnterButton(m_zmien);
    // The answer is the rate's ID and the document's uid joined by a semicolon: rate 57 for
    // document 1203 gives "57;1203". With no row selected the click does nothing.
    connect(m_zmien, &QPushButton::clicked, this, [this] {
        if (const std::optional<int> id = WybranyKurs())
            zakoncz(QStringLiteral("%1;%2").arg(*id).arg(m_uid));
    });
    // An empty value is the answer for keeping the document's rate; it carries no uid.
    connect(m_pozostaw, &QPushButton::clicked, this, [this] { zakoncz(QString()); });
    connect(m_lista, &QTreeWidget::currentItemChanged, this,
            [this] { m_zmien->setEnabled(m_gotowy && WybranyKurs().has_value()); });
    ustawGotowy(false);
    resize(360, 260);
}

TF_DokPoprawKursyWalut::~TF_DokPoprawKursyWalut() {
    // The pointer is cleared only if it still names this window, so destroying another instance
    // leaves it valid.
    if (F_DokPoprawKursyWalut == this)
        F_DokPoprawKursyWalut = nullptr;
}

// A row can be current without being selected, so both are required before its ID counts as a
// choice.
std::optional<int> TF_DokPoprawKursyWalut::WybranyKurs() const {
    const QTreeWidgetItem* it = m_lista->currentItem();
    if (!it || !it->isSelected())
        return std::nullopt;
    return it->data(0, RoleID).toInt();
}

// Until this is called with true, neither button works and zakoncz returns at once, so no answer
// can be given while rates are still loading.
void TF_DokPoprawKursyWalut::ustawGotowy(bool gotowy) {
    m_gotowy = gotowy;
    m_zmien->setEnabled(gotowy && WybranyKurs().has_value());
    m_pozostaw->setEnabled(gotowy);
}

void TF_DokPoprawKursyWalut::WczytajIWybierz() {
    m_lista->clear();
    const QList<TKursWaluty> kursy = KursyWaluty(MainConnection(), m_waluta);
    // The first row is taken as the newest, so this relies on KursyWaluty listing the latest day
    // first. An empty list gives an invalid date, which makes poPokazaniu fetch.
    m_najnowszy = kursy.isEmpty() ? QDate() : kursy.first().Dzien;
    const std::optional<int> wybrany = KursDlaDokumentu(MainConnection(), m_waluta, m_data);
    QTreeWidgetItem* current = nullptr;
    for (const TKursWaluty& k : kursy) {
        auto* it = new QTreeWidgetItem(m_lista, {DateText(k.Dzien), k.NrTabeli, KursOpis(k.Kurs, k.Przelicznik)});
        it->setData(0, RoleID, k.ID);
        it->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        if (wybrany && k.ID == *wybrany)
            current = it;
    }
    if (current) {
        m_lista->setCurrentItem(current);
        m_lista->scrollToItem(current);
    } else {
        // Without a rate for the document no row may stay chosen; WybranyKurs then returns nothing
        // and "Zmień" stays disabled until the user picks a row.
        m_lista->setCurrentItem(nullptr);
        m_lista->clearSelection();
    }
    m_zmien->setEnabled(m_gotowy && current);
}

void TF_DokPoprawKursyWalut::Pokaz(const QString& waluta, const QString& uid, bool modal, const QDate& data) {
    const QString kod = waluta.trimmed().toUpper();
    const QString id = uid.trimmed();
    // The home currency is the setting's symbol ("ZŁ") or its code, which the bank's tables never quote.
    const QString home = SysVars ? SysVars->WAL.trimmed() : QString();
    // The window is not shown for a blank currency, a blank uid or the home currency, and even a
    // modal call returns at once without touching the session variable.
    if (kod.isEmpty() || id.isEmpty() || kod == QLatin1String("PLN") ||
        (!home.isEmpty() && kod.compare(home, Qt::CaseInsensitive) == 0))
        return;
    // The window is reused and may still be ready from the previous document, so it is locked
    // before the new data goes in.
    ustawGotowy(false);
    m_data = data;
    m_waluta = kod;
    m_uid = id;
    setWindowTitle(QStringLiteral("Poprawa kursu waluty %1").arg(kod));
    // If the rates cannot be read, the window is not shown by this call and no answer is stored.
    if (!Guarded([this] { WczytajIWybierz(); }))
        return;
    if (F_MDI && F_MDI->isVisible())
        move(F_MDI->mdiArea()->mapToGlobal(QPoint(32, 32)));
    setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    m_zamykanie = false;
    show();
    raise();
    activateWindow();
    // The zero timer lets Pokaz finish showing the window before the fetch starts. For a modal
    // call it fires inside the loop below, so it has to be queued before exec.
    QTimer::singleShot(0, this, [this] { poPokazaniu(); });
    if (modal) {
        // Holds the caller until the user has answered. Destroying the window also ends the loop,
        // which would otherwise wait for a signal that can no longer come.
        QEventLoop loop;
        connect(this, &TF_DokPoprawKursyWalut::zamkniete, &loop, &QEventLoop::quit);
        connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void TF_DokPoprawKursyWalut::poPokazaniu() {
    // Rates newer than the last stored one may be published: fetch them first.
    if (!m_najnowszy.isValid() || m_najnowszy < m_data) {
        // With the newest rate from 10 May, a document of 12 May triggers the fetch and one of 10
        // May does not. The list is then read again, which also resets the selection to the
        // document's rate.
        AktualizujKursyWalut_pobierz();
        if (isVisible())
            Guarded([this] { WczytajIWybierz(); });
    }
    // Unlocks the window whether or not a fetch was needed, since its buttons are the only way to
    // close it.
    ustawGotowy(true);
}

void TF_DokPoprawKursyWalut::zakoncz(const QString& wartosc) {
    if (!m_gotowy)
        return;
    // If the variable cannot be written, the window stays open and the user can try again.
    const bool ok = Guarded([&wartosc] {
        if (SysVars)
            SysVars->SetSessionVar(QStringLiteral("KursDlaDokSprz"), wartosc);
        else
            MainConnection().setSessionVar(QStringLiteral("KursDlaDokSprz"), wartosc);
    });
    if (!ok)
        return;
    m_zamykanie = true;
    close();
}

void TF_DokPoprawKursyWalut::closeEvent(QCloseEvent* e) {
    // Only "Zmień" and "Pozostaw" close it: the document must learn which rate it takes.
    if (!m_zamykanie) {
        e->ignore();
        return;
    }
    // Lowered again so that the next use of the same window starts protected.
    m_zamykanie = false;
    TDataWindow::closeEvent(e);
    if (e->isAccepted())
        emit zamkniete();
}

TF_DokPoprawKursyWalut* DokPoprawKursyWalut() {
    // The constructor stores the new window in F_DokPoprawKursyWalut, so the result of new need
    // not be kept here.
    if (!F_DokPoprawKursyWalut)
        new TF_DokPoprawKursyWalut(F_MDI);
    return F_DokPoprawKursyWalut;
}

void PokazPoprawKursuDokumentu(const QString& waluta, const QString& uid, bool modal, const QDate& data) {
    DokPoprawKursyWalut()->Pokaz(waluta, uid, modal, data);
}

} // namespace kalvero
