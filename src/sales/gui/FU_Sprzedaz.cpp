/*
 * Finds goods by text into a list the database holds for the session, takes the quantities and
 * gross prices typed in the grid, and has the chosen rows turned into a stock issue with its sales
 * document. An accepted cell is written back at once, so the choice that the summary adds up and
 * the save uses is in the database, and the grid can be reloaded freely. Client, kind, code and
 * terms are read from the form at the moment of saving. After a save the list is emptied and
 * TF_SzybkaFaktura is opened on the new document.
 */
#include "FU_Sprzedaz.h"
#include "U_DateField.h"
#include "U_DecimalText.h"

#include "FU_Dialog.h"
#include "FU_SzybkaFaktura.h"
#include "U_FieldChecks.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MyDB.h"
#include "U_QuickSaleDb.h"
#include "U_RegPrefs.h"
#include "U_SalesBrowse.h"
#include "U_SalesDb.h"
#include "U_SalesKinds.h"
#include "U_Sounds.h"
#include "U_StockDb.h"
#include "U_SysVars.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

namespace kalvero {

namespace {

const QString kWinName = QStringLiteral("F_Sprzedaz");
// The order is that of the grid's columns, so the header labels and the field names in
// wczytajListe must follow it. kKolumn stands last and gives the number of columns.
enum Kolumna { kIlosc, kCena, kNazwa, kStan, kAsortyment, kUsluga, kKolumn };

// Quantities and prices are typed with a comma but compared and parsed with a point: " 12,50 "
// becomes "12.50".
QString liczba(const QString& text) {
    return text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
}

} // namespace

// The widgets are made and connected first and the lists are filled last. The combo boxes and the
// check box are connected through activated and clicked, which Qt sends for the user's actions and
// not for changes made by code, so filling the lists starts no lookup or reload.
TF_Sprzedaz::TF_Sprzedaz(QWidget* parent) : TDataWindow(kWinName, QStringLiteral("Sprzedaż"), parent) {
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* labSzukaj = new QLabel(QStringLiteral("&Szukaj"));
    m_edSearch = new QLineEdit;
    m_edSearch->setObjectName(QStringLiteral("edSearch"));
    m_edSearch->setPlaceholderText(QStringLiteral("indeks, nazwa lub kod kreskowy + Enter"));
    labSzukaj->setBuddy(m_edSearch);
    m_btnFind = new QPushButton(QStringLiteral("Szukaj"));
    m_btnFind->setObjectName(QStringLiteral("btnFind"));
    m_cbFilter = new QCheckBox(QStringLiteral("pokaż tylko wybrane"));
    m_cbFilter->setObjectName(QStringLiteral("cbFilter"));
    top->addWidget(labSzukaj);
    top->addWidget(m_edSearch, 1);
    top->addWidget(m_btnFind);
    top->addWidget(m_cbFilter);
    v->addLayout(top);
    m_grid = new QTableWidget(0, kKolumn);
    m_grid->setObjectName(QStringLiteral("gridSearch"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Ilość"), QStringLiteral("Cena brutto"), QStringLiteral("Nazwa"),
                                       QStringLiteral("Stan"), QStringLiteral("Asortyment"), QStringLiteral("Usługa")});
    m_grid->horizontalHeader()->setSectionResizeMode(kNazwa, QHeaderView::Stretch);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                            QAbstractItemView::EditKeyPressed);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int kolumna) { Guarded([this, kolumna] { SortujWg(kolumna); }); });
    v->addWidget(m_grid, 1);
    m_labSearchInfo = new QLabel(QStringLiteral(" ? "));
    m_labSearchInfo->setObjectName(QStringLiteral("labSearchInfo"));
    m_labSearchInfo->setFrameShape(QFrame::StyledPanel);
    v->addWidget(m_labSearchInfo);

    auto* g = new QGridLayout;
    m_edIDOdbiorcy = new QLineEdit;
    m_edIDOdbiorcy->setObjectName(QStringLiteral("edIDOdbiorcy"));
    m_edIDOdbiorcy->setFixedWidth(70);
    m_edNazwaOdbiorcy = new QLineEdit;
    m_edNazwaOdbiorcy->setObjectName(QStringLiteral("edNazwaOdbiorcyEdit"));
    m_listOdbiorcy = new QComboBox;
    m_listOdbiorcy->setObjectName(QStringLiteral("edNazwaOdbiorcyList"));
    // Takes the place of the name edit when there are clients to pick from; picking one hides it
    // and brings the edit back.
    m_listOdbiorcy->hide();
    m_listTypDok = new QComboBox;
    m_listTypDok->setObjectName(QStringLiteral("listTypDok"));
    m_listKodyDok = new QComboBox;
    m_listKodyDok->setObjectName(QStringLiteral("listKodyDok"));
    m_listSposobZaplaty = new QComboBox;
    m_listSposobZaplaty->setObjectName(QStringLiteral("listSposobZaplaty"));
    m_edTerminZaplaty = new TDateField;
    m_edTerminZaplaty->setObjectName(QStringLiteral("edTerminZaplaty"));
    m_edTerminZaplaty->setFieldLabel(QStringLiteral("Termin"));
    m_edTerminDni = new QLineEdit;
    m_edTerminDni->setObjectName(QStringLiteral("edTerminDni"));
    m_edTerminDni->setFixedWidth(50);
    m_edOpisFa = new QLineEdit;
    m_edOpisFa->setMaxLength(255); // the document's description column: typing stops there, nothing is cut later
    m_edOpisFa->setObjectName(QStringLiteral("edOpisFa"));
    g->addWidget(new QLabel(QStringLiteral("Odbiorca")), 0, 0);
    auto* kl = new QHBoxLayout;
    kl->addWidget(m_edIDOdbiorcy);
    kl->addWidget(m_edNazwaOdbiorcy, 1);
    kl->addWidget(m_listOdbiorcy, 1);
    g->addLayout(kl, 0, 1, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Typ dokumentu")), 1, 0);
    g->addWidget(m_listTypDok, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Domyślny kod")), 1, 2);
    g->addWidget(m_listKodyDok, 1, 3, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Sposób zapłaty")), 2, 0);
    g->addWidget(m_listSposobZaplaty, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Termin")), 2, 2);
    g->addWidget(m_edTerminZaplaty, 2, 3);
    g->addWidget(m_edTerminDni, 2, 4);
    g->addWidget(new QLabel(QStringLiteral("dni")), 2, 5);
    g->addWidget(new QLabel(QStringLiteral("Opis")), 3, 0);
    g->addWidget(m_edOpisFa, 3, 1, 1, 5);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    v->addLayout(g);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    m_btnSave = new QPushButton(QStringLiteral("Zapisz"));
    m_btnSave->setObjectName(QStringLiteral("btnSave"));
    m_btnClose = new QPushButton(QStringLiteral("&Zamknij"));
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    b->addWidget(m_btnSave);
    b->addWidget(m_btnClose);
    v->addLayout(b);

    connect(m_edSearch, &QLineEdit::returnPressed, this, [this] { Guarded([this] { Szukaj(); }); });
    connect(m_btnFind, &QPushButton::clicked, this, [this] { Guarded([this] { Szukaj(); }); });
    connect(m_cbFilter, &QCheckBox::clicked, this, [this] { Guarded([this] { PrzeladujListe(); }); });
    connect(m_grid, &QTableWidget::cellChanged, this,
            [this](int r, int c) { Guarded([this, r, c] { komorkaZmieniona(r, c); }); });
    // editingFinished comes on Enter and again when the focus leaves. The modified flag lets a
    // typed number be looked up once, and since setText resets that flag, a number put in by code
    // starts no lookup here.
    connect(m_edIDOdbiorcy, &QLineEdit::editingFinished, this, [this] {
        if (m_edIDOdbiorcy->isModified()) {
            m_edIDOdbiorcy->setModified(false);
            Guarded([this] { edIDOdbiorcyExit(); });
        }
    });
    connect(m_edNazwaOdbiorcy, &QLineEdit::returnPressed, this, [this] {
        Guarded([this] {
            KlienciZNazwy(conn(), m_edNazwaOdbiorcy, m_edIDOdbiorcy, m_listOdbiorcy, [](const DbRow& r) {
                return QStringLiteral("%1  %2  %3")
                    .arg(r.str(QStringLiteral("Nazwa_Firmy")), r.str(QStringLiteral("NIP")),
                         r.str(QStringLiteral("Miasto")));
            });
        });
    });
    // The picked entry carries the client's number as its data. The number goes into the edit and
    // through edIDOdbiorcyExit, so a client found by name gets the same check and the same payment
    // terms as one typed by number.
    connect(m_listOdbiorcy, &QComboBox::activated, this, [this](int i) {
        Guarded([this, i] {
            m_edIDOdbiorcy->setText(m_listOdbiorcy->itemData(i).toString());
            m_listOdbiorcy->hide();
            m_edNazwaOdbiorcy->show();
            edIDOdbiorcyExit();
        });
    });
    connect(m_edTerminZaplaty, &TDateField::dateChanged, this, [this] { terminZmieniony(); });
    connect(m_edTerminDni, &QLineEdit::textEdited, this, [this] { dniZmienione(); });
    // Days that are no number are told when the edit is left, and stay to be corrected.
    connect(m_edTerminDni, &QLineEdit::editingFinished, this, [this] {
        std::optional<int> dni;
        ReadTypedWhole(m_edTerminDni, QStringLiteral("Termin"), dni);
    });
    connect(m_btnSave, &QPushButton::clicked, this, [this] { Guarded([this] { Zapisz(); }); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { CloseWindow(); });

    // The session's list is created before anything can search or count in it. The blank first
    // payment method matters too: edIDOdbiorcyExit falls back to index 0 when a client has no
    // known method.
    Guarded([this] {
        QuickSaleDb::UtworzListeTowarow(conn());
        m_listSposobZaplaty->addItem(QString());
        m_listSposobZaplaty->addItems(QuickSaleDb::SposobyZaplaty(conn()));
        for (const DbRow& r : QuickSaleDb::KodyDokSprzedazy(conn(), G().CurrentMag))
            m_listKodyDok->addItem(
                QStringLiteral("%1  %2").arg(r.str(QStringLiteral("KodDok")), r.str(QStringLiteral("Nazwa"))),
                r.value(QStringLiteral("KodDok")));
        for (const char* k : {"FaVat", "FaVatPar", "Paragon"}) {
            const QString code = QString::fromLatin1(k);
            m_listTypDok->addItem(SysVars ? SysVars->DokSpNazwa(code) : code, code);
        }
        // No kind is preselected. Until the user picks one, Zapisz passes an empty kind and
        // otworzDokument opens nothing.
        m_listTypDok->setCurrentIndex(-1);
    });
    m_edTerminZaplaty->setDate(Clock::today());
    terminZmieniony();
    RememberSize(700, 500);
}

TF_Sprzedaz::~TF_Sprzedaz() = default;

// The connection is asked for at each use instead of being kept in a member.
DbConnection& TF_Sprzedaz::conn() const {
    return MyDB->AdoConn1();
}

// Brings back the document code remembered by closeEvent. A code no longer offered in this
// warehouse is not found, and the selection stays as the constructor left it.
void TF_Sprzedaz::AfterShowData() {
    const QString kod = ReadRegValue(QStringLiteral("WinPrefs\\") + kWinName, QStringLiteral("listKodyDok"));
    const int i = m_listKodyDok->findData(kod.toInt());
    if (i >= 0)
        m_listKodyDok->setCurrentIndex(i);
    m_edSearch->setFocus();
}

void TF_Sprzedaz::closeEvent(QCloseEvent* e) {
    WriteRegString(QStringLiteral("WinPrefs\\") + kWinName, QStringLiteral("listKodyDok"),
                   m_listKodyDok->currentData().toString());
    TDataWindow::closeEvent(e);
}

// Refills the session's list from the search text and shows it whole.
void TF_Sprzedaz::Szukaj() {
    m_labSearchInfo->setText(QStringLiteral(" Wyszukiwanie... "));
    // Lets the "Wyszukiwanie..." text be painted before the query blocks the window. User input is
    // held back, so a second click cannot start another search inside this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QuickSaleDb::SzukajTowarow(conn(), G().CurrentMag, m_edSearch->text());
    // setChecked does not send clicked, so the filter is taken off without a reload of its own and
    // the list is read once, by the next call.
    m_cbFilter->setChecked(false);
    PrzeladujListe();
}

void TF_Sprzedaz::PrzeladujListe() {
    // A fresh list starts with the most stock on top.
    m_sortKolumna = kStan;
    m_sortMalejaco = true;
    wczytajListe();
}

// The rows are read again in the new order instead of being sorted in the grid. After a fresh list
// (Stan, descending) a click on Stan gives ascending, and a click on Nazwa then starts ascending.
void TF_Sprzedaz::SortujWg(int kolumna) {
    if (kolumna < 0 || kolumna >= kKolumn)
        return;
    m_sortMalejaco = kolumna == m_sortKolumna ? !m_sortMalejaco : false;
    m_sortKolumna = kolumna;
    wczytajListe();
}

// Fills the grid from the session's list in the current order. The item's identity, service flag
// and uncut stock go into the name cell's user roles, where komorkaZmieniona reads them.
void TF_Sprzedaz::wczytajListe() {
    static const char* const pola[kKolumn] = {"ilosc", "cena", "nazwa", "stan", "asortyment", "usluga"};
    // Setting an item makes the grid send cellChanged. Without this flag each loaded cell would be
    // taken for one typed by the user and written back to the database.
    m_ladowanie = true;
    const auto rows = QuickSaleDb::ListaTowarow(conn(), m_cbFilter->isChecked(),
                                                QString::fromLatin1(pola[m_sortKolumna]), m_sortMalejaco);
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const auto& t = rows.at(r);
        auto item = [&](int col, const QString& text, bool editable) {
            auto* it = new QTableWidgetItem(text);
            if (!editable)
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            if (col <= kCena || col == kStan)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, col, it);
            return it;
        };
        item(kIlosc, DecimalComma(ObetnijIlosc(t.ilosc, 3)), true);
        item(kCena, t.cena ? FormatDecimal(*t.cena, 2) : QString(), true);
        QTableWidgetItem* n = item(kNazwa, t.nazwa, false);
        // The roles are read by the same offsets in komorkaZmieniona: WK, index, service flag,
        // stock. The stock is kept here as it came, because the Stan column shows it cut to three
        // places.
        n->setData(Qt::UserRole, t.wk);
        n->setData(Qt::UserRole + 1, t.indeks);
        n->setData(Qt::UserRole + 2, t.usluga);
        n->setData(Qt::UserRole + 3, t.stan);
        item(kStan, ObetnijIlosc(t.stan, 3), false);
        item(kAsortyment, t.asortyment, false);
        item(kUsluga, t.usluga ? QStringLiteral("Tak") : QStringLiteral("Nie"), false);
    }
    m_grid->horizontalHeader()->setSortIndicatorShown(!rows.isEmpty());
    m_grid->horizontalHeader()->setSortIndicator(m_sortKolumna,
                                                 m_sortMalejaco ? Qt::DescendingOrder : Qt::AscendingOrder);
    m_ladowanie = false;
    podsumowanie();
}

// Checks a typed quantity or price and writes the whole row's choice. Text that is no number
// brings the list back without a message, while a negative quantity or one above the stock is
// refused with a warning first.
void TF_Sprzedaz::komorkaZmieniona(int row, int col) {
    if (m_ladowanie || (col != kIlosc && col != kCena))
        return;
    QTableWidgetItem* n = m_grid->item(row, kNazwa);
    if (!n)
        return;
    const int wk = n->data(Qt::UserRole).toInt();
    const QString indeks = n->data(Qt::UserRole + 1).toString();
    const bool usluga = n->data(Qt::UserRole + 2).toBool();
    const QString stan = n->data(Qt::UserRole + 3).toString();
    QString ilosc = liczba(m_grid->item(row, kIlosc)->text());
    // A quantity cell that has been cleared means nothing chosen, the same as 0.
    if (ilosc.isEmpty())
        ilosc = QStringLiteral("0");
    const QString cenaTekst = liczba(m_grid->item(row, kCena)->text());
    auto odrzuc = [&](const char* text, const char* caption) {
        ShowWarningBox(this, GetMsg(QString::fromLatin1(caption)), GetMsg(QString::fromLatin1(text)));
        // The refused row goes back to what the list holds once the grid has closed its editor.
        QTimer::singleShot(0, this, [this] { Guarded([this] { PrzeladujListe(); }); });
    };
    // The comparison has no value when the text is no number, which is how a mistyped quantity is
    // told from zero. An empty price is allowed and is passed on as no price.
    const auto zero = PorownajIlosci(ilosc, QStringLiteral("0"));
    const auto cena = cenaTekst.isEmpty() ? std::optional<Currency>() : Currency::tryParse(cenaTekst);
    if (!zero || (!cenaTekst.isEmpty() && !cena)) {
        QTimer::singleShot(0, this, [this] { Guarded([this] { PrzeladujListe(); }); });
        return;
    }
    if (*zero < 0)
        return odrzuc("MSGBOX_12", "MSGBOX_12a");
    // Services have no stock to run out of. For goods with stock 5, a quantity of 7 compares as
    // less than zero and is refused; 5 passes. A quantity of 0 passes even with no stock, so a
    // choice can be taken back.
    if (!usluga) {
        if (*zero != 0 && PorownajIlosci(stan, QStringLiteral("0")).value_or(0) == 0)
            return odrzuc("MSGBOX_13", "MSGBOX_13a");
        if (PorownajIlosci(stan, ilosc).value_or(0) < 0)
            return odrzuc("MSGBOX_14", "MSGBOX_13a");
    }
    QuickSaleDb::ZapiszWybor(conn(), wk, indeks, ObetnijIlosc(ilosc, 3), cena);
    podsumowanie();
}

// The number of rows comes from the grid, but the chosen items and their value come from the
// database, so they also count items that the current view may leave out.
void TF_Sprzedaz::podsumowanie() {
    const int n = m_grid->rowCount();
    const QString ile = n > 0 ? QStringLiteral("Pozycji: %1.").arg(n) : QStringLiteral("Lista jest pusta.");
    const auto p = QuickSaleDb::PodsumowanieWybranych(conn());
    const QString wyb = p.brutto != Currency()
                            ? QStringLiteral("Wybranych towarów: %1, wartość netto: %2, wartość brutto: %3")
                                  .arg(p.wybrane)
                                  .arg(FormatDecimal(p.netto, 2), FormatDecimal(p.brutto, 2))
                            : QStringLiteral("Nie wybrano towarów");
    m_labSearchInfo->setText(QStringLiteral(" %1 %2 ").arg(ile, wyb));
}

// Looks up the typed client and offers that client's terms. m_idOdbiorcy holds the number only
// when the client exists and is -1 otherwise, and that is the value Zapisz and otworzDokument use,
// not the text in the edit.
void TF_Sprzedaz::edIDOdbiorcyExit() {
    bool ok = false;
    const int id = m_edIDOdbiorcy->text().trimmed().toInt(&ok);
    const auto k = ok ? KlientSprz(conn(), id) : std::nullopt;
    if (k) {
        m_idOdbiorcy = id;
        m_edNazwaOdbiorcy->setText(k->nazwa.trimmed());
        PlaySoundCode(QStringLiteral("3"));
    } else {
        // A number that names no client stays typed to be corrected, and the user is told why it is not taken.
        m_idOdbiorcy = -1;
        m_edNazwaOdbiorcy->clear();
        PlaySoundCode(QStringLiteral("2"));
        if (const QString t = m_edIDOdbiorcy->text().trimmed(); !t.isEmpty())
            TellRefused(m_edIDOdbiorcy, QStringLiteral("Odbiorca"),
                        QStringLiteral("podany odbiorca (nr %1) nie istnieje").arg(t));
    }
    // The terms offered are the client's own payment method and days to pay.
    m_listSposobZaplaty->setCurrentIndex(0);
    m_edTerminZaplaty->setDate(Clock::today());
    if (const auto w = k ? QuickSaleDb::WarunkiKlienta(conn(), id) : std::nullopt) {
        // A method that is not in the list gives -1, which qMax turns into the blank entry 0.
        m_listSposobZaplaty->setCurrentIndex(
            qMax(0, m_listSposobZaplaty->findText(w->sposobZaplaty, Qt::MatchFixedString)));
        m_edTerminZaplaty->setDate(Clock::today().addDays(w->dni));
    }
    terminZmieniony();
}

// Shows the date as days from today, with a past date shown as 0. On the 10th, a date of the 24th
// gives 14 and a date of the 3rd gives 0.
void TF_Sprzedaz::terminZmieniony() {
    m_dniBusy = true;
    m_edTerminDni->setText(QString::number(qMax<qint64>(0, Clock::today().daysTo(m_edTerminZaplaty->date()))));
    m_dniBusy = false;
}

void TF_Sprzedaz::dniZmienione() {
    if (m_dniBusy)
        return;
    // No days is payment today; days that are no number change nothing and stay as typed.
    const QString t = m_edTerminDni->text().trimmed();
    bool ok = false;
    const int dni = t.toInt(&ok);
    if (!ok && !t.isEmpty())
        return;
    m_dniBusy = true;
    m_edTerminZaplaty->setDate(Clock::today().addDays(ok ? dni : 0));
    m_dniBusy = false;
}

// Saves under an identity that outlives a lost answer. A refusal by the database drops the
// identity and passes the error on; a broken connection keeps it for the next attempt; an answer
// clears it. Only a save that returned a document empties the list and opens the result.
bool TF_Sprzedaz::Zapisz() {
    m_btnSave->setEnabled(false);
    m_btnClose->setEnabled(false);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The destructor enables the buttons again on every way out, including the early returns and
    // the rethrown error.
    struct Wlacz {
        TF_Sprzedaz* w;
        ~Wlacz() {
            w->m_btnSave->setEnabled(true);
            w->m_btnClose->setEnabled(true);
        }
    } wlacz{this};
    // The save's identity is made before the first attempt and kept until an answer comes, so a retry after a lost
    // answer finds what that attempt saved instead of selling again.
    const bool ponowienie = !m_uidZapisu.isEmpty();
    if (!ponowienie)
        m_uidZapisu = QUuid::createUuid().toString().toUpper();
    QuickSaleDb::TNowaSprzedaz s;
    s.uid = m_uidZapisu;
    s.nrMag = G().CurrentMag;
    // A missing choice is passed as -1 for the code and an empty string for the kind, and days
    // that are no number as 0. The form itself refuses none of these.
    s.kodDok = m_listKodyDok->currentIndex() >= 0 ? m_listKodyDok->currentData().toInt() : -1;
    s.idOdbiorcy = m_idOdbiorcy;
    s.typ = m_listTypDok->currentIndex() >= 0 ? m_listTypDok->currentData().toString() : QString();
    s.sposobZaplaty = m_listSposobZaplaty->currentText();
    bool ok = false;
    s.dni = m_edTerminDni->text().trimmed().toInt(&ok);
    if (!ok)
        s.dni = 0;
    s.opis = m_edOpisFa->text();
    s.login = G().CurrentUser;
    bool wczesniej = false;
    QString dokTrans;
    try {
        dokTrans = QuickSaleDb::UtworzDokument(conn(), s, &wczesniej);
    } catch (const EDatabaseError&) {
        // A connection that still works means the database answered with a refusal, so the next
        // save is a new sale and gets a new identity. On a broken one it is unknown whether the
        // sale was stored, so the identity stays.
        if (!conn().isBroken()) {
            m_uidZapisu.clear(); // refused: nothing was saved
            throw;
        }
        ShowWarningBox(this, GetMsg(QStringLiteral("MSGBOX_SprzedazZapisTytul")),
                       GetMsg(QStringLiteral("MSGBOX_SprzedazNiepewna")));
        return false;
    }
    m_uidZapisu.clear();
    if (dokTrans.isEmpty())
        return false;
    // After a retry the user is told which attempt made the document: wczesniej says whether it
    // was already there from the earlier one.
    if (ponowienie)
        ShowWarningBox(this, GetMsg(QStringLiteral("MSGBOX_SprzedazZapisTytul")),
                       GetMsg(wczesniej ? QStringLiteral("MSGBOX_SprzedazZapisanaWczesniej")
                                        : QStringLiteral("MSGBOX_SprzedazZapisanaTeraz")));
    // s.uid is a copy of its own, so it still holds the identity after m_uidZapisu was cleared
    // above.
    m_nowyUID = s.uid;
    QuickSaleDb::WyczyscListeTowarow(conn());
    m_edSearch->clear();
    m_cbFilter->setChecked(false);
    PrzeladujListe();
    m_edSearch->setFocus();
    otworzDokument();
    return true;
}

// Opens the quick sale with the kind, code and client still standing in this form, which is why
// Zapisz does not clear them. PokazDokument returns false when the kind is unknown there or the
// document is not among the rows listed, and the user is then warned.
void TF_Sprzedaz::otworzDokument() {
    auto* w = qobject_cast<TF_SzybkaFaktura*>(ShowMyForm(QStringLiteral("TF_SzybkaFaktura")));
    if (!w || !w->isVisible() || m_listTypDok->currentIndex() < 0)
        return;
    const int kod = m_listKodyDok->currentIndex() >= 0 ? m_listKodyDok->currentData().toInt() : -1;
    if (!w->PokazDokument(m_listTypDok->currentData().toString(), kod, m_idOdbiorcy, m_nowyUID))
        ShowWarningBox(this, GetMsg(QStringLiteral("MSGBOX_15a")), GetMsg(QStringLiteral("MSGBOX_15")));
}

} // namespace kalvero
