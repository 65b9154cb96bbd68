// The line page's attributes and price tools: the issue margin typed as a percentage, the item found by serial
// number or barcode, the whole stock of an assortment node, colours and expiry dates with their stock, the price
// list and the client's earlier prices, the client discount, packaging and the order-line number.
#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_DokList.h"
#include "FU_Search.h"
#include "U_AsortTree.h"
#include "U_AsortTreeUi.h"
#include "U_CenaPoRabacie.h"
#include "U_DateText.h"
#include "U_DbError.h"
#include "U_DecimalText.h"
#include "U_DialogKinds.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_LiniaDokumentuUi.h"
#include "U_MyDB.h"
#include "U_NavButtons.h"
#include "U_NavDispatch.h"
#include "U_Sounds.h"
#include "U_StockLinesDb.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_UserPrefs.h"
#include "U_WinManager.h"
#include "ZorvEditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

namespace kalvero {

namespace {

DbConnection& Conn() {
    return MyDB->AdoConn1();
}

// Kind number of an issue, with 2 standing in while SysVars is absent or RD_R is not positive.
int RdR() {
    return SysVars && SysVars->RD_R > 0 ? SysVars->RD_R : 2;
}

// Kind number of a receipt, resolved the same way as RdR but with 1 as the fallback.
int RdP() {
    return SysVars && SysVars->RD_P > 0 ? SysVars->RD_P : 1;
}

QString Wal() {
    return SysVars && !SysVars->WAL.isEmpty() ? SysVars->WAL : QStringLiteral("ZŁ");
}

// Looks for a whole entry of a comma-separated list, ignoring case and spaces around it. In "Cena,
// upustprocent" the name UpustProcent is found; in "UpustProcentB" it is not, which a plain
// substring search would get wrong.
bool Nazwane(const QString& definicja, const QString& name) {
    for (const QString& n : definicja.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (n.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A number as plain text with a decimal comma and no trailing zeros.
QString Liczba(Currency c) {
    return c.toString().replace(QLatin1Char('.'), QLatin1Char(','));
}

// The rows handled by these helpers must have a horizontal layout: for another layout the cast
// gives null, and the callers use the result without a test.
QHBoxLayout* Uklad(QWidget* row) {
    return qobject_cast<QHBoxLayout*>(row->layout());
}

// Places a widget at the end of a row, before the row's closing stretch.
void NaKoniec(QWidget* row, QWidget* w) {
    // The row must end with its stretch. With a label, an edit and the stretch the count is 3, so
    // the widget goes to position 2; repeated calls therefore keep the order in which they were
    // made.
    QHBoxLayout* h = Uklad(row);
    h->insertWidget(h->count() - 1, w);
}

// The widget goes directly behind after, so several calls with the same after leave the widgets in
// reverse order of the calls. If after is not in the layout, indexOf gives -1 and the widget
// becomes the first of the row.
void Za(QWidget* row, QWidget* after, QWidget* w) {
    QHBoxLayout* h = Uklad(row);
    h->insertWidget(h->indexOf(after) + 1, w);
}

// Moves the focus to the next control that takes it, as Tab would.
void DalejFokus(QWidget* from) {
    // The focus chain is a ring, so the walk ends when it is back at from; if no control
    // qualifies, the focus stays where it is. Hidden and disabled controls are passed over, which
    // is why callers hide a pick list before calling this.
    for (QWidget* n = from->nextInFocusChain(); n && n != from; n = n->nextInFocusChain())
        if (n->isVisible() && n->isEnabled() && (n->focusPolicy() & Qt::TabFocus)) {
            n->setFocus(Qt::TabFocusReason);
            return;
        }
}

// The position in this list is the search mode: 0 symbol, 1 name, 2 serial number, 3 barcode, 4
// batch. The number is stored in the user's preferences and compared throughout this code, so the
// order must stay, and a new entry also needs the upper bound 4 raised where the mode is limited.
const QStringList& TrybyNazwy() {
    static const QStringList t = {QStringLiteral("symbolu"), QStringLiteral("nazwy"), QStringLiteral("serii"),
                                  QStringLiteral("kodu kr."), QStringLiteral("nr partii")};
    return t;
}

} // namespace

// The widgets and the state of the line page's attributes and price tools.
struct TF_DokList::TPozycjeDodatki : public QObject {
    // The window is the QObject parent, so this object is deleted with it. It serves as event
    // filter for the fields of the line page.
    explicit TPozycjeDodatki(TF_DokList* w) : QObject(w), w(w) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

    TF_DokList* w;
    // the item row
    QToolButton* btnIndeksWg = nullptr;
    QLineEdit* edNrSeryjny = nullptr;
    QLineEdit* edIndeks = nullptr;
    QLineEdit* edIloscB = nullptr;
    QString indeksPoprzedni; // the line's item when its editing began, to tell a changed item
    int tryb = 0;
    // the quantity row: the quantity, and under it the kilometres and cubic metres
    QWidget* panel43 = nullptr;
    QWidget* panel11 = nullptr;
    QWidget* rowIloscM3 = nullptr;
    QLineEdit* edIloscKM = nullptr;
    QLineEdit* edIloscM3 = nullptr;
    // the description row: a memo, or a one-line grade under a flat-rate VAT code
    QPlainTextEdit* edOpisTowaru = nullptr;
    QLineEdit* edOpisGatunekTowaru = nullptr;
    QLabel* labOpis = nullptr;
    // Set while the memo is being filled from the line, so that its textChanged handler does not
    // take this for typing and write the text back.
    bool opisPokazywany = false;
    bool enterWykonany = false; // Enter did the search; leaving the field right after does not repeat it
    // the margin
    QWidget* panMarzaR = nullptr;
    QCheckBox* cbMarzaR = nullptr;
    QLineEdit* edMarzaR = nullptr;
    QLabel* panMarzaPoUpuscie = nullptr;
    QLabel* lblMarzaPoUpuscie = nullptr;
    // The margin as it stood when the field was entered or when a price last produced it. The
    // price is recalculated when the typed margin differs from this value.
    Currency marzaPrzyWejsciu;
    // True while a price derived from the margin is being entered. cenaDodatki then leaves the
    // margin alone; without the flag the typed margin would be replaced by one calculated back
    // from the rounded price.
    bool zmianaCenyZMarzy = false;
    // the assortment
    QWidget* rowAsort = nullptr;
    QPushButton* btnAsortSELECT = nullptr;
    QLabel* labAsort = nullptr;
    QCheckBox* cbAsortPodrzedne = nullptr;
    QPushButton* btnAsortWykonaj = nullptr;
    // -1 means that no node is chosen. RozchodAsortymentu does nothing in that case.
    int wybranyAsortyment = -1;
    // colours and expiry dates
    QLineEdit* edKolor = nullptr;
    QComboBox* cbKolory = nullptr;
    QLineEdit* edTermin = nullptr;
    QComboBox* cbTerminy = nullptr;
    // Row i belongs to entry i of cbTerminy. partie with cbPartie and indeksy with cbIndeksy are
    // paired in the same way, so a list and its combo box have to be filled in the same order.
    DbRows terminy;
    bool wymagaDatyWaznosci = false;
    // This value stands for an item whose shelf life is not given; ustawDateWaznosci replaces it
    // when the database knows the number of days.
    int dniWaznosci = 1000000;
    // prices
    QPushButton* btnCennik = nullptr;
    QPushButton* btnCenaKlienta = nullptr;
    QPushButton* btnPokazCennik = nullptr;
    QMenu* pmCennik = nullptr;
    QLabel* panCenaNettoPoUpuscie = nullptr;
    QLineEdit* edUpPr = nullptr;
    // packaging and orders
    QComboBox* listOpakowania = nullptr;
    QLineEdit* edOpakowaniaIlosc = nullptr;
    // The number of packages the line had when it was put into edit. IloscZOpakowan compares
    // against it, so that merely passing through the field does not overwrite the quantity.
    QString opakIloscWczytana;
    QLineEdit* edPozZam = nullptr;
    QLineEdit* edNrZlecenia = nullptr;
    // The last accepted order number. The next new line starts with it, so an order covering many
    // lines is typed once.
    QString ostatniNrZlecenia;
    // the search window's buttons; the result is taken only by the field whose button opened the search
    QPushButton* btnSzukaj = nullptr;
    QPushButton* btnKolorSzukaj = nullptr;
    QPushButton* btnSzukajNrZlecenia = nullptr;
    QPointer<QAbstractButton> szukajOd;
    QString nrPartiiDoWyboru;      // the batch the batch search found, preselected among the deliveries
    QComboBox* cbPartie = nullptr; // the items several batches were found for
    DbRows partie;
    QComboBox* cbIndeksy = nullptr; // the items a typed symbol or name found, when more than one
    DbRows indeksy;
    void szukajIndeksu(const QString& tekst);
    void wybranoIndeks(int i);
    void ponowListeIndeksow(); // Ctrl+"-": the last list again, at the item the field's text begins
    void szukajWgPartii(const QString& partia);
    void wybranoPartie(const DbRow& r, const QString& partia);
    QVariant wynikSzukania(QPushButton* od, const QString& tabela, const QString& pole);
};

// Hands over the chosen value of the search window, or an invalid value when the window is absent,
// another button opened the search, or the window is now defined for a different table. The
// callers test for null and then leave the line as it is.
QVariant TF_DokList::TPozycjeDodatki::wynikSzukania(QPushButton* od, const QString& tabela, const QString& pole) {
    // A result stays in the search window after it hides: without this a later visit of the field would bring
    // back an old choice over what the user typed since.
    if (!F_Search || szukajOd != od || !F_Search->Definition() ||
        F_Search->Definition()->Table.compare(tabela, Qt::CaseInsensitive) != 0)
        return {};
    // The claim is given up as the result is read, so one search fills the field once and a later
    // visit finds nothing to take.
    szukajOd = nullptr;
    return F_Search->GetResultValue(pole);
}

// Returning true swallows the event, so the edit does not see keys that were handled here. The
// focus branches do their work and fall through to the base class, because the edit itself still
// has to process the focus change. The steps run under Guarded or RunOptional instead of letting
// errors run through Qt's event delivery.
bool TF_DokList::TPozycjeDodatki::eventFilter(QObject* watched, QEvent* event) {
    const auto enter = [event] {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    };
    if (watched == edNrSeryjny && enter()) {
        w->Guarded([this] {
            // The flag has to be set before DalejFokus below: moving the focus away makes the edit
            // emit editingFinished, whose handler would otherwise run the same serial search a
            // second time.
            enterWykonany = true;
            if (tryb == 2)
                w->SzukajWgSerii(edNrSeryjny->text());
            else if (tryb == 3)
                w->SzukajWgKoduKreskowego(edNrSeryjny->text());
        });
        DalejFokus(edNrSeryjny);
        return true;
    }
    if (watched == edIndeks && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Minus &&
        (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier)) {
        w->Guarded([this] { ponowListeIndeksow(); });
        return true;
    }
    if (watched == edIndeks && tryb <= 1 && enter() && !edIndeks->text().trimmed().isEmpty()) {
        const QString tekst = edIndeks->text();
        // The focus is not moved on here, unlike in the barcode and batch modes. With several hits
        // the list takes the focus, and with a single hit wybranoIndeks moves on itself. An empty
        // field is not caught by the condition above, so Enter then reaches the edit as usual.
        w->Guarded([this, tekst] { szukajIndeksu(tekst); });
        return true;
    }
    if (watched == edIndeks && tryb == 3 && enter()) {
        const QString kod = edIndeks->text();
        w->Guarded([this, kod] { w->SzukajWgKoduKreskowego(kod); });
        DalejFokus(edIndeks);
        return true;
    }
    if (watched == edIndeks && tryb == 4 && enter()) {
        const QString partia = edIndeks->text();
        w->Guarded([this, partia] { szukajWgPartii(partia); });
        DalejFokus(edIndeks);
        return true;
    }
    if (watched == edKolor && enter()) {
        w->Guarded([this] { w->ListaKolorow(); });
        return true;
    }
    if (watched == edKolor && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        w->Guarded([] { ShowMyForm(QStringLiteral("TF_tsl_Kolory")); });
        return true;
    }
    if (watched == edTermin && enter()) {
        // The list's first row is taken with its stock.
        w->Guarded([this] {
            w->ListaTerminow();
            if (!terminy.isEmpty()) {
                w->stanTerminu(0, true);
                w->SprawdzTerminWaznosci();
            }
        });
        return true;
    }
    if (event->type() == QEvent::FocusIn && watched == w->m_pola.value(QStringLiteral("cena")))
        w->Guarded([this] { w->cenaWejscie(); });
    // The starting margin is read from the shown text and not from the exact value. A margin of
    // 33.3333 is shown with two decimals, and the same two decimals are read again on leaving, so
    // an untouched field compares as equal and the price stays.
    if (watched == edMarzaR && event->type() == QEvent::FocusIn)
        marzaPrzyWejsciu = LiczbaWpisana(edMarzaR->text());
    if (watched == edIloscB && event->type() == QEvent::FocusIn) {
        // A line with a serial number holds one unit; only a reversing line of a correction may change it.
        w->Guarded([this] {
            // Lines without a serial number are left alone. For the others the quantity is put
            // back to 1 on entering the field, and the lock depends on the document being a
            // correction and on WskaznikZmiany being 1.
            if (!w->pozycjaEdytowana() || w->m_poz->fieldByName(QStringLiteral("UID_KartSeria")).isNull())
                return;
            w->m_poz->fieldByName(QStringLiteral("IloscBrutto")).setValue(QStringLiteral("1"));
            const bool wolno =
                w->m_jestKorekta && w->m_poz->fieldByName(QStringLiteral("WskaznikZmiany")).asInteger() == 1;
            edIloscB->setReadOnly(!wolno);
        });
    } else if (watched == edIloscB && event->type() == QEvent::FocusOut) {
        // One edit serves all lines, so the lock set for a serial number is lifted on leaving; the
        // next line may have a free quantity.
        edIloscB->setReadOnly(false);
    }
    // The search window hands its choice over through the focus: when the focus comes back to the
    // field, the field asks wynikSzukania whether a search started by its own button has a result.
    // The line must be in edit, since the value is written into it.
    if (event->type() == QEvent::FocusIn && w->pozycjaEdytowana()) {
        if (watched == edIndeks)
            RunOptional(QStringLiteral("TF_DokList.EdIndeksEnter"), [this] {
                const QVariant ix = wynikSzukania(btnSzukaj, QStringLiteral("tblKartOp"), QStringLiteral("Indeks"));
                if (ix.isNull() || ix.toString().trimmed().isEmpty())
                    return;
                // After the value is set, IndeksWpisany runs just as after typing, so that
                // whatever depends on the item follows. Setting the field alone would leave the
                // packaging, expiry rules and discount of the former item.
                w->m_poz->fieldByName(QStringLiteral("Indeks")).setValue(ix.toString().trimmed());
                w->IndeksWpisany();
            });
        else if (watched == edKolor)
            RunOptional(QStringLiteral("TF_DokList.edKolorEnter"), [this] {
                const QVariant k =
                    wynikSzukania(btnKolorSzukaj, QStringLiteral("tslKolory"), QStringLiteral("NrKoloru"));
                if (k.isNull())
                    return;
                w->m_poz->fieldByName(QStringLiteral("Kolor")).setValue(k);
                w->stanKoloru();
            });
        else if (watched == edNrZlecenia)
            RunOptional(QStringLiteral("TF_DokList.edNrZleceniaEnter"), [this] {
                const QVariant nr =
                    wynikSzukania(btnSzukajNrZlecenia, QStringLiteral("tslNryZlecen"), QStringLiteral("NrZlecenia"));
                if (!nr.isNull())
                    w->m_poz->fieldByName(QStringLiteral("NrZlecenia")).setValue(nr);
            });
    }
    if (watched == edNrZlecenia && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        w->Guarded([] { ShowMyForm(QStringLiteral("TF_tsl_NryZlecen")); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------------------------ building

QWidget* TF_DokList::wierszLinii(const char* nazwa) const {
    // Rows are registered under "dsrow_" plus the lower-case name, so wierszLinii("kolor") looks
    // up dsrow_kolor. An unknown name gives null.
    return m_wiersze.value(QStringLiteral("dsrow_") + QLatin1String(nazwa));
}

QLineEdit* TF_DokList::poleLinii(const char* nazwa) const {
    // The cast is not checked: the name must belong to a QLineEdit. The card field wk, for
    // instance, is a combo box and has to be fetched from m_pola with its own cast.
    return static_cast<QLineEdit*>(m_pola.value(QLatin1String(nazwa)));
}

void TF_DokList::budujPozycjeDodatki() {
    // The object comes first because the builders below store their widgets in it. Hooks such as
    // kodDodatki and pozycjaDodatki return at once while m_px is null, so they may be called
    // before this point.
    m_px = new TPozycjeDodatki(this);
    budujWierszIndeksu();
    budujWierszAsortymentu();
    // The quantity edit holds one unit for a serial number.
    m_px->edIloscB = poleLinii("iloscbrutto");
    m_px->edIloscB->installEventFilter(m_px);
    budujWierszIlosci();
    budujWierszOpisu();
    // A code that fixes the card refuses another one with its message.
    connect(qobject_cast<QComboBox*>(m_pola.value(QStringLiteral("wk"))), qOverload<int>(&QComboBox::activated), this,
            [this] { Guarded([this] { BlokadaWK(); }); });
    // The filter on the price field is what starts cenaWejscie when the price is entered.
    m_pola.value(QStringLiteral("cena"))->installEventFilter(m_px);
    budujWierszCeny();
    budujWierszeCenZbytu();
    budujWierszUpustu();
    budujWierszKoloru();
    budujWierszTerminu();
    budujWierszOpakowan();
    budujWierszZlecenia();
    budujIndeksKlienta();
}

// The item row: the search mode and the serial-number field.
void TF_DokList::budujWierszIndeksu() {
    TPozycjeDodatki& p = *m_px;
    const QString prefsSekcja = QStringLiteral("WinPrefs\\") + objectName();
    QWidget* rowIndeks = wierszLinii("visible2");
    p.edIndeks = poleLinii("indeks");
    p.btnIndeksWg = new QToolButton(rowIndeks);
    p.btnIndeksWg->setObjectName(QStringLiteral("btnIndeksWg"));
    p.btnIndeksWg->setToolTip(QStringLiteral("Szukaj indeksu wg"));
    p.btnIndeksWg->setPopupMode(QToolButton::InstantPopup);
    p.btnIndeksWg->setMinimumWidth(180);
    auto* menu = new QMenu(p.btnIndeksWg);
    menu->setObjectName(QStringLiteral("pmIndeksWg"));
    for (int i = 0; i < TrybyNazwy().size(); ++i) {
        QAction* a =
            menu->addAction(TrybyNazwy()[i], this, [this, i] { Guarded([this, i] { WybranoTrybSzukania(i); }); });
        a->setObjectName(QStringLiteral("miIndeksWg%1").arg(i));
    }
    p.btnIndeksWg->setMenu(menu);
    // Position 1 is right behind the first widget of the row, so the mode button stands in front
    // of the item field.
    Uklad(rowIndeks)->insertWidget(1, p.btnIndeksWg);
    p.edNrSeryjny = new QLineEdit(rowIndeks);
    p.edNrSeryjny->setObjectName(QStringLiteral("edNrSeryjny"));
    p.edNrSeryjny->setMaximumWidth(170);
    p.edNrSeryjny->setVisible(false);
    p.edNrSeryjny->installEventFilter(m_px);
    connect(p.edNrSeryjny, &QLineEdit::editingFinished, this, [this] {
        Guarded([this] {
            if (m_px->enterWykonany) {
                // The flag covers exactly one leaving of the field. After Enter it is set, the
                // focus change brings control here, and clearing it lets the next real leaving
                // search again.
                m_px->enterWykonany = false;
                return;
            }
            if (!m_px->edNrSeryjny->isVisible() || m_px->edNrSeryjny->text().trimmed().isEmpty())
                return;
            if (m_px->tryb == 2)
                SzukajWgSerii(m_px->edNrSeryjny->text());
        });
    });
    Za(rowIndeks, p.edIndeks, p.edNrSeryjny);
    p.edIndeks->installEventFilter(m_px);
    p.cbPartie = new QComboBox(rowIndeks);
    p.cbPartie->setObjectName(QStringLiteral("cbPartie"));
    p.cbPartie->setMinimumWidth(220);
    p.cbPartie->setVisible(false);
    Za(rowIndeks, p.edIndeks, p.cbPartie);
    connect(p.cbPartie, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        Guarded([this, i] {
            if (!pozycjaEdytowana() || i < 0 || i >= m_px->partie.size())
                return;
            // The text the user searched for travels as a property of the combo box, because
            // wybranoPartie needs it beside the chosen row to find the matching delivery.
            m_px->wybranoPartie(m_px->partie[i], m_px->cbPartie->property("partia").toString());
        });
    });
    p.cbIndeksy = new QComboBox(rowIndeks);
    p.cbIndeksy->setObjectName(QStringLiteral("cbIndeksy"));
    p.cbIndeksy->setMinimumWidth(320);
    p.cbIndeksy->setVisible(false);
    // The three calls of Za insert directly behind edIndeks, so the row finally reads edIndeks,
    // cbIndeksy, cbPartie, edNrSeryjny. The lists and the serial field start hidden and take the
    // place next to the item when they are needed.
    Za(rowIndeks, p.edIndeks, p.cbIndeksy);
    connect(p.cbIndeksy, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { Guarded([this, i] { m_px->wybranoIndeks(i); }); });
    p.btnSzukaj = new QPushButton(QStringLiteral("Szukaj"), rowIndeks);
    p.btnSzukaj->setObjectName(QStringLiteral("btnSzukaj"));
    Uklad(rowIndeks)->insertWidget(Uklad(rowIndeks)->indexOf(p.edIndeks), p.btnSzukaj);
    connect(p.btnSzukaj, &QPushButton::clicked, this, [this] {
        if (!F_Search)
            return;
        Guarded([this] {
            const TField& wk = m_poz->fieldByName(QStringLiteral("WK"));
            F_Search->ShowSearch(QStringLiteral("tblKartOp"), false, m_px->btnSzukaj);
            F_Search->SetKeyValue(QStringLiteral("WK"), wk.asString(), true);
            F_Search->StockNrMag = G().CurrentMag;
            // An issue from a stock-keeping card offers only what is in stock, unless the user wants every item
            // or the issue takes no stock from deliveries.
            F_Search->OnlyInStock = !G().PokazWszystkieIndeksy && m_rodzaj == RdR() && kartaMaStany() && m_metoda != 4;
            // The claim on the result is made after the window has been set up. From here on
            // wynikSzukania accepts a choice for the item field, until it is read or another
            // button starts a search.
            m_px->szukajOd = m_px->btnSzukaj;
        });
    });
    // The stored mode is limited to 0..4 because it indexes TrybyNazwy in the next line; a stored
    // 7 becomes 4 and a negative number 0.
    p.tryb = qBound(0, prefs::ReadInt(prefsSekcja, QStringLiteral("IndeksFindType"), 0), 4);
    p.btnIndeksWg->setText(QStringLiteral("&I. Indeks wg ") + TrybyNazwy()[p.tryb]);
}

// The whole stock of an assortment node, under the item row.
void TF_DokList::budujWierszAsortymentu() {
    TPozycjeDodatki& p = *m_px;
    QWidget* rowIndeks = wierszLinii("visible2");
    auto* pageLayout = qobject_cast<QVBoxLayout*>(rowIndeks->parentWidget()->layout());
    p.rowAsort = new QWidget(rowIndeks->parentWidget());
    p.rowAsort->setObjectName(QStringLiteral("RowPan_Asort"));
    auto* ah = new QHBoxLayout(p.rowAsort);
    ah->setContentsMargins(2, 1, 2, 1);
    auto* al = new QLabel(QStringLiteral("Asortyment"), p.rowAsort);
    al->setFixedWidth(150);
    ah->addWidget(al);
    p.btnAsortSELECT = new QPushButton(QStringLiteral("..."), p.rowAsort);
    p.btnAsortSELECT->setObjectName(QStringLiteral("btnAsortSELECT"));
    p.btnAsortSELECT->setFixedWidth(30);
    p.labAsort = new QLabel(p.rowAsort);
    p.labAsort->setObjectName(QStringLiteral("labAsort"));
    p.labAsort->setMinimumWidth(240);
    p.cbAsortPodrzedne = new QCheckBox(QStringLiteral("podrzędne"), p.rowAsort);
    p.cbAsortPodrzedne->setObjectName(QStringLiteral("cbAsortPodrzedne"));
    p.btnAsortWykonaj = new QPushButton(QStringLiteral("Wykonaj"), p.rowAsort);
    p.btnAsortWykonaj->setObjectName(QStringLiteral("btnAsortWykonaj"));
    p.btnAsortWykonaj->setEnabled(false);
    ah->addWidget(p.btnAsortSELECT);
    ah->addWidget(p.labAsort);
    ah->addWidget(p.cbAsortPodrzedne);
    ah->addWidget(p.btnAsortWykonaj);
    ah->addStretch();
    // The position is looked up at this moment, so the row lands directly under the item row
    // wherever that stands on the page. It stays hidden until kodDodatki meets a document code
    // with RozchodCalegoStanu set.
    pageLayout->insertWidget(pageLayout->indexOf(rowIndeks) + 1, p.rowAsort);
    p.rowAsort->setVisible(false);
    connect(p.btnAsortSELECT, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            TMyAsortTree* tree = TMyAsortTree::Instance();
            // The tree is a shared instance and keeps OnSelect after this call, so the window may
            // be gone when a node is chosen. The QPointer is null then, and the callback does
            // nothing.
            QPointer<TF_DokList> self(this);
            tree->OnSelect = [self](TMyAsortTree*, const TNodeData& node) {
                if (self)
                    self->Guarded([&self, node] { self->WybranoAsortyment(node.Asortyment); });
            };
            tree->ShowTree(nullptr, 0);
        });
    });
    connect(p.btnAsortWykonaj, &QPushButton::clicked, this, [this] { Guarded([this] { RozchodAsortymentu(); }); });
}

// The price row: the price menus and the margin panel, which replaces the plain margin label.
void TF_DokList::budujWierszCeny() {
    TPozycjeDodatki& p = *m_px;
    const QString prefsSekcja = QStringLiteral("WinPrefs\\") + objectName();
    QWidget* rowCena = wierszLinii("visible4");
    if (m_marza) {
        // The pointer is set to null right after the delete, so that a later test of m_marza finds
        // no label instead of a dangling address.
        delete m_marza;
        m_marza = nullptr;
    }
    p.btnCennik = new QPushButton(QStringLiteral("&ceny"), rowCena);
    p.btnCennik->setObjectName(QStringLiteral("btnCennik"));
    p.btnCenaKlienta = new QPushButton(QStringLiteral("&klienta"), rowCena);
    p.btnCenaKlienta->setObjectName(QStringLiteral("btnCenaKlienta"));
    // One menu serves both price buttons. MenuCennika and MenuCenKlienta empty and refill it just
    // before it is shown, so no entries of the other button remain.
    p.pmCennik = new QMenu(this);
    p.pmCennik->setObjectName(QStringLiteral("pmCennik"));
    Za(rowCena, poleLinii("cena"), p.btnCenaKlienta);
    // The second call pushes btnCennik between the price and btnCenaKlienta, which gives the order
    // price, ceny, klienta.
    Za(rowCena, poleLinii("cena"), p.btnCennik);
    auto pokazMenu = [this](QPushButton* b, QMenu* m) { m->popup(b->mapToGlobal(QPoint(0, b->height()))); };
    connect(p.btnCennik, &QPushButton::clicked, this,
            [this, pokazMenu] { Guarded([this, pokazMenu] { pokazMenu(m_px->btnCennik, MenuCennika()); }); });
    connect(p.btnCenaKlienta, &QPushButton::clicked, this,
            [this, pokazMenu] { Guarded([this, pokazMenu] { pokazMenu(m_px->btnCenaKlienta, MenuCenKlienta()); }); });
    p.panMarzaR = new QWidget(rowCena);
    p.panMarzaR->setObjectName(QStringLiteral("panMarzaR"));
    auto* mh = new QHBoxLayout(p.panMarzaR);
    mh->setContentsMargins(8, 0, 0, 0);
    p.cbMarzaR = new QCheckBox(QStringLiteral("marża %"), p.panMarzaR);
    p.cbMarzaR->setObjectName(QStringLiteral("cbMarzaR"));
    // Without a stored choice the margin fields are shown, since the default is 1. The loop
    // further down applies this state once, because the clicked handler reacts to the user alone.
    p.cbMarzaR->setChecked(prefs::ReadInt(prefsSekcja, QStringLiteral("cbMarzaR"), 1) != 0);
    p.edMarzaR = new QLineEdit(p.panMarzaR);
    p.edMarzaR->setObjectName(QStringLiteral("edMarzaR"));
    p.edMarzaR->setMaxLength(6);
    p.edMarzaR->setMaximumWidth(70);
    p.edMarzaR->setAutoFillBackground(true);
    p.lblMarzaPoUpuscie = new QLabel(QStringLiteral("marża po upuście"), p.panMarzaR);
    p.lblMarzaPoUpuscie->setObjectName(QStringLiteral("lblMarzaPoUpuscie"));
    p.panMarzaPoUpuscie = new QLabel(p.panMarzaR);
    p.panMarzaPoUpuscie->setObjectName(QStringLiteral("panMarzaPoUpuscie"));
    p.panMarzaPoUpuscie->setFrameShape(QFrame::StyledPanel);
    p.panMarzaPoUpuscie->setMinimumWidth(60);
    mh->addWidget(p.cbMarzaR);
    mh->addWidget(p.edMarzaR);
    mh->addWidget(p.lblMarzaPoUpuscie);
    mh->addWidget(p.panMarzaPoUpuscie);
    NaKoniec(rowCena, p.panMarzaR);
    p.panMarzaR->setVisible(false);
    connect(p.cbMarzaR, &QCheckBox::clicked, this, [this, prefsSekcja](bool on) {
        prefs::Write(prefsSekcja, QStringLiteral("cbMarzaR"), on ? QStringLiteral("1") : QStringLiteral("0"));
        for (QWidget* x : {static_cast<QWidget*>(m_px->edMarzaR), static_cast<QWidget*>(m_px->panMarzaPoUpuscie),
                           static_cast<QWidget*>(m_px->lblMarzaPoUpuscie)})
            x->setVisible(on);
    });
    for (QWidget* x : {static_cast<QWidget*>(p.edMarzaR), static_cast<QWidget*>(p.panMarzaPoUpuscie),
                       static_cast<QWidget*>(p.lblMarzaPoUpuscie)})
        x->setVisible(p.cbMarzaR->isChecked());
    p.edMarzaR->installEventFilter(m_px);
    // textChanged also fires when the program sets the text, so the colour follows a margin
    // calculated from a price just as it follows typing. Below zero the background is pink, from
    // zero up it is white.
    connect(p.edMarzaR, &QLineEdit::textChanged, this, [this](const QString& t) {
        QPalette pal = m_px->edMarzaR->palette();
        // 14796031 is $E1C4FF: blue E1, green C4, red FF.
        pal.setColor(QPalette::Base, LiczbaWpisana(t) < Currency() ? QColor(0xFF, 0xC4, 0xE1) : QColor(Qt::white));
        m_px->edMarzaR->setPalette(pal);
    });
    connect(p.edMarzaR, &QLineEdit::editingFinished, this, [this] {
        Guarded([this] {
            TPozycjeDodatki& px = *m_px;
            const Currency marza = LiczbaWpisana(px.edMarzaR->text());
            px.edMarzaR->setText(FormatDecimal(marza, 2));
            // An unchanged margin must not touch the price: the way from price to margin and back
            // goes through rounding, and merely tabbing through the field would otherwise shift a
            // price typed by hand.
            if (marza == px.marzaPrzyWejsciu || !pozycjaEdytowana())
                return;
            px.marzaPrzyWejsciu = marza;
            const TField& ind = m_poz->fieldByName(QStringLiteral("Indeks"));
            if (ind.isNull())
                return;
            // A line already saved is in state Edit, a new one in Insert. The same distinction is
            // passed in marzaRozchodu, and both directions have to agree for price and margin to
            // match.
            const bool konkretna = m_poz->state() == DataSetState::Edit;
            Currency cena = StockLinesDb::CenaZMarzy(
                Conn(), G().CurrentMag, int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()), ind.asString(),
                marza, m_poz->fieldByName(QStringLiteral("WybranaDostawaUID")).asString(), konkretna);
            // The price from the margin is in the home currency and the line keeps the document's
            // currency, so it is divided by the rate: 100 at a rate of 4 becomes 25. marzaRozchodu
            // multiplies by the same rate on the way back.
            if (!IsHomeCurrency(waluta()))
                cena = DivByRateRound(cena, kurs());
            px.zmianaCenyZMarzy = true;
            // The destructor clears the flag also when setting the price or CenaWpisana throws. If
            // the flag stayed set, cenaDodatki would stop updating the margin for the rest of the
            // window's life.
            struct Reset {
                bool& b;
                ~Reset() { b = false; }
            } reset{px.zmianaCenyZMarzy};
            m_poz->fieldByName(QStringLiteral("Cena")).setCurrency(cena);
            // The price goes through the same step as a typed one, so its dependent values follow.
            // cenaDodatki sees the flag and leaves the margin as typed.
            CenaWpisana();
            if (marza < Currency())
                PlaySoundCode(QStringLiteral("8"));
        });
    });
}

// The sale-price rows: the calculator of the average sale price, the item's price list beside the gross price.
void TF_DokList::budujWierszeCenZbytu() {
    TPozycjeDodatki& p = *m_px;
    // The sale-price row: the calculator of the average sale price.
    if (QWidget* rowZbytu = wierszLinii("cenazbytunetto")) {
        auto* btnCalcPrice = new QPushButton(QStringLiteral("Kalkuluj"), rowZbytu);
        btnCalcPrice->setObjectName(QStringLiteral("btnCalcPrice"));
        NaKoniec(rowZbytu, btnCalcPrice);
        connect(btnCalcPrice, &QPushButton::clicked, this, [this] { Guarded([this] { KalkulujCene(); }); });
    }

    // The gross-price row: the item's price list.
    QWidget* rowBrutto = wierszLinii("visible5");
    p.btnPokazCennik = new QPushButton(QStringLiteral("ce&nnik"), rowBrutto);
    p.btnPokazCennik->setObjectName(QStringLiteral("btnPokazCennik"));
    NaKoniec(rowBrutto, p.btnPokazCennik);
    connect(p.btnPokazCennik, &QPushButton::clicked, this, [this] { Guarded([this] { PokazCennik(); }); });

    // The sale prices of a line follow each other through the VAT rate while one of them is typed.
    auto* edZbytuNetto = poleLinii("cenazbytunetto");
    auto* edZbytuBrutto = poleLinii("cenazbytubrutto");
    Za(wierszLinii("cenazbytunetto"), edZbytuNetto, new QLabel(QStringLiteral("brutto"), edZbytuNetto->parentWidget()));
    // textEdited is emitted for typing and not for text set by the program. The gross price
    // written here therefore does not start the opposite handler, and the two edits cannot chase
    // each other through rounding.
    connect(edZbytuNetto, &QLineEdit::textEdited, this, [this](const QString& t) {
        Guarded([this, t] {
            if (!pozycjaEdytowana())
                return;
            TField& brutto = m_poz->fieldByName(QStringLiteral("CenaZbytuBrutto"));
            // An empty text, or a conversion that gives no result for the line's VAT, clears the
            // other price instead of leaving one that no longer belongs to the typed value.
            const auto b =
                t.trimmed().isEmpty()
                    ? std::nullopt
                    : CenaBruttoZNetto(LiczbaWpisana(t), m_poz->fieldByName(QStringLiteral("VAT")).asString());
            if (b)
                brutto.setCurrency(*b);
            else
                brutto.clear();
        });
    });
    connect(edZbytuBrutto, &QLineEdit::textEdited, this, [this](const QString& t) {
        Guarded([this, t] {
            if (!pozycjaEdytowana())
                return;
            TField& netto = m_poz->fieldByName(QStringLiteral("CenaZbytuNetto"));
            // The mirror of the net handler: the gross price is the typed one and the net price is
            // derived through the VAT rate, with the same clearing of the counterpart.
            const auto n =
                t.trimmed().isEmpty()
                    ? std::nullopt
                    : CenaNettoZBrutto(LiczbaWpisana(t), m_poz->fieldByName(QStringLiteral("VAT")).asString());
            if (n)
                netto.setCurrency(*n);
            else
                netto.clear();
        });
    });
}

// The discount row: the price after the discount.
void TF_DokList::budujWierszUpustu() {
    TPozycjeDodatki& p = *m_px;
    QWidget* rowUpust = wierszLinii("upustprocent");
    p.edUpPr = poleLinii("upustprocent");
    NaKoniec(rowUpust, new QLabel(QStringLiteral("cena po upuście"), rowUpust));
    p.panCenaNettoPoUpuscie = new QLabel(rowUpust);
    p.panCenaNettoPoUpuscie->setObjectName(QStringLiteral("panCenaNettoPoUpuscie"));
    p.panCenaNettoPoUpuscie->setFrameShape(QFrame::StyledPanel);
    p.panCenaNettoPoUpuscie->setMinimumWidth(80);
    NaKoniec(rowUpust, p.panCenaNettoPoUpuscie);
    connect(p.edUpPr, &QLineEdit::textEdited, this, [this] { Guarded([this] { PokazCenePoUpuscie(); }); });
    connect(p.edUpPr, &QLineEdit::editingFinished, this, [this] {
        Guarded([this] {
            PokazCenePoUpuscie();
            // Storing the discount as the client's own needs the setting ZapUpustKlienta to be 1
            // and a line in edit. The display above is refreshed in either case.
            if (!pozycjaEdytowana() || !SysVars ||
                SysVars->GetValueI(QStringLiteral("SzFa"), QStringLiteral("ZapUpustKlienta")) != 1)
                return;
            const auto upust = m_poz->fieldByName(QStringLiteral("UpustProcent")).asCurrency();
            const TField& ind = m_poz->fieldByName(QStringLiteral("Indeks"));
            // An empty or zero discount is not stored, so a discount kept for the client earlier
            // is not replaced by zero from here. The item and the document must be known, as they
            // form the key together with the card.
            if (!upust || upust->isZero() || ind.isNull() || !m_dok->active() || m_dok->isEmpty())
                return;
            StockLinesDb::ZapiszUpustKlienta(Conn(), int(m_dok->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger()),
                                             int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()), ind.asString(),
                                             *upust);
        });
    });
}

// Colours: Enter lists the values with their stock.
void TF_DokList::budujWierszKoloru() {
    TPozycjeDodatki& p = *m_px;
    QWidget* rowKolor = wierszLinii("kolor");
    p.edKolor = poleLinii("kolor");
    p.edKolor->setToolTip(QStringLiteral("Wpisz wartość, lub wciśnij F2 aby dodać"));
    p.edKolor->installEventFilter(m_px);
    p.cbKolory = new QComboBox(rowKolor);
    p.cbKolory->setObjectName(QStringLiteral("cbKolory"));
    p.cbKolory->setMinimumWidth(260);
    p.cbKolory->setVisible(false);
    Za(rowKolor, p.edKolor, p.cbKolory);
    connect(p.cbKolory, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        Guarded([this, i] {
            if (!pozycjaEdytowana() || i < 0)
                return;
            // The entry's data holds the colour number, while its text also carries the name and
            // the stock. stanKoloru then replaces the quantity with the stock of that colour.
            m_poz->fieldByName(QStringLiteral("Kolor")).setValue(m_px->cbKolory->itemData(i));
            stanKoloru();
        });
    });
    connect(p.edKolor, &QLineEdit::editingFinished, this, [this] { Guarded([this] { stanKoloru(); }); });
    p.btnKolorSzukaj = new QPushButton(QStringLiteral("Szukaj"), rowKolor);
    p.btnKolorSzukaj->setObjectName(QStringLiteral("btnKolorSzukaj"));
    Za(rowKolor, p.cbKolory, p.btnKolorSzukaj);
    connect(p.btnKolorSzukaj, &QPushButton::clicked, this, [this] {
        if (!F_Search)
            return;
        Guarded([this] {
            F_Search->ShowSearch(QStringLiteral("tslKolory"), false, m_px->btnKolorSzukaj);
            m_px->szukajOd = m_px->btnKolorSzukaj;
        });
    });
}

// Expiry dates: Enter lists the dates with their stock.
void TF_DokList::budujWierszTerminu() {
    TPozycjeDodatki& p = *m_px;
    QWidget* rowTermin = wierszLinii("terminprzyddospoz");
    p.edTermin = poleLinii("terminprzyddospoz");
    p.edTermin->setObjectName(QStringLiteral("edTermin"));
    p.edTermin->installEventFilter(m_px);
    p.cbTerminy = new QComboBox(rowTermin);
    p.cbTerminy->setObjectName(QStringLiteral("cbTerminy"));
    p.cbTerminy->setMinimumWidth(220);
    p.cbTerminy->setVisible(false);
    Za(rowTermin, p.edTermin, p.cbTerminy);
    connect(p.cbTerminy, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        Guarded([this, i] {
            // The upper bound matters because ustawDateWaznosci empties terminy without clearing
            // the combo box, so the box can still hold entries that have no row behind them.
            if (!pozycjaEdytowana() || i < 0 || i >= m_px->terminy.size())
                return;
            m_poz->fieldByName(QStringLiteral("TerminPrzydDoSpoz"))
                .setValue(m_px->terminy[i].date(QStringLiteral("TerminWaznosci")));
            stanTerminu(i, true);
            SprawdzTerminWaznosci();
        });
    });
    connect(p.edTermin, &QLineEdit::editingFinished, this, [this] {
        Guarded([this] {
            // The typed date is looked up in the loaded list by passing -1. Its stock becomes the
            // quantity on a new line; on an existing line the stored quantity is kept. The test
            // for an empty list avoids the warning sound of stanTerminu when no list was opened.
            if (pozycjaEdytowana() && !G().ProwadzicPartie && !m_px->terminy.isEmpty())
                stanTerminu(-1, m_poz->state() == DataSetState::Insert);
            SprawdzTerminWaznosci();
        });
    });
}

// Packaging: a number of packages gives the quantity.
void TF_DokList::budujWierszOpakowan() {
    TPozycjeDodatki& p = *m_px;
    QWidget* rowOpak = wierszLinii("id_opakdef");
    QLineEdit* edOpakId = poleLinii("id_opakdef");
    // The edit with the packaging number stays bound to the line but is hidden; the user picks by
    // name in the combo box, which writes the number into the field.
    edOpakId->setVisible(false);
    p.listOpakowania = new QComboBox(rowOpak);
    p.listOpakowania->setObjectName(QStringLiteral("listOpakowania"));
    p.listOpakowania->setMinimumWidth(200);
    Za(rowOpak, edOpakId, p.listOpakowania);
    p.edOpakowaniaIlosc = poleLinii("opakdef_ilosc");
    p.edOpakowaniaIlosc->setObjectName(QStringLiteral("edOpakowaniaIlosc"));
    p.edOpakowaniaIlosc->setMaximumWidth(80);
    Za(rowOpak, p.listOpakowania, new QLabel(QStringLiteral("ilość opak."), rowOpak));
    connect(p.listOpakowania, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        Guarded([this, i] {
            if (!pozycjaEdytowana() || i < 0)
                return;
            m_px->listOpakowania->setCurrentIndex(i);
            // The packaging is written first, because IloscZOpakowan reads both the packaging and
            // the number of packages from the line and not from the widgets.
            m_poz->fieldByName(QStringLiteral("ID_OpakDef")).setValue(m_px->listOpakowania->itemData(i));
            IloscZOpakowan();
        });
    });
    connect(p.edOpakowaniaIlosc, &QLineEdit::editingFinished, this, [this] { Guarded([this] { IloscZOpakowan(); }); });
}

// The order row: the order-line number beside the order number.
void TF_DokList::budujWierszZlecenia() {
    TPozycjeDodatki& p = *m_px;
    QWidget* rowZlec = wierszLinii("nrzlecenia");
    p.edNrZlecenia = poleLinii("poz_nrzlecenia");
    auto* pozZam = new TZorv_DBEdit(rowZlec);
    pozZam->setObjectName(QStringLiteral("edPozZam"));
    pozZam->setMaximumWidth(60);
    pozZam->UCase1stLetter = false;
    pozZam->setDataSource(SourceOf(m_poz));
    pozZam->setDataField(QStringLiteral("PozZam"));
    p.edPozZam = pozZam;
    // The edit is registered under the lower-case field name like the other line fields, so that
    // code looking fields up in m_pola finds it too.
    m_pola.insert(QStringLiteral("pozzam"), pozZam);
    Za(rowZlec, p.edNrZlecenia, pozZam);
    Za(rowZlec, p.edNrZlecenia, new QLabel(QStringLiteral("poz."), rowZlec));
    connect(pozZam, &QLineEdit::editingFinished, this, [this] { Guarded([this] { IloscZOpakowan(); }); });
    p.edNrZlecenia->installEventFilter(m_px);
    p.btnSzukajNrZlecenia = new QPushButton(QStringLiteral("Szukaj"), rowZlec);
    p.btnSzukajNrZlecenia->setObjectName(QStringLiteral("btnSzukajNrZlecenia"));
    // Inserted last and directly behind the order number, so the row reads order number, Szukaj,
    // the label "poz." and the line number.
    Za(rowZlec, p.edNrZlecenia, p.btnSzukajNrZlecenia);
    // Orders are looked up only where the warehouse checks them.
    p.btnSzukajNrZlecenia->setVisible(G().KontrolaZlecen);
    connect(p.btnSzukajNrZlecenia, &QPushButton::clicked, this, [this] {
        if (!F_Search)
            return;
        Guarded([this] {
            F_Search->ShowSearch(QStringLiteral("tslNryZlecen"), false, m_px->btnSzukajNrZlecenia);
            // The search is narrowed by the card and item of the line, and by the client if the
            // document has one. As with the item search, the window is opened before its keys are
            // set, and the claim on the result comes last.
            if (m_poz->active()) {
                F_Search->SetKeyValue(QStringLiteral("WK"), m_poz->fieldByName(QStringLiteral("WK")).asString(), true);
                F_Search->SetKeyValue(QStringLiteral("Indeks"), m_poz->fieldByName(QStringLiteral("Indeks")).asString(),
                                      true);
            }
            if (m_dok->active() && !m_dok->isEmpty() && !m_dok->fieldByName(QStringLiteral("IDOdbiorcy")).isNull())
                F_Search->SetKeyValue(QStringLiteral("IDOdbiorcy"),
                                      m_dok->fieldByName(QStringLiteral("IDOdbiorcy")).asString(), false);
            m_px->szukajOd = m_px->btnSzukajNrZlecenia;
        });
    });
    connect(p.edNrZlecenia, &QLineEdit::editingFinished, this, [this] {
        Guarded([this] {
            if (!pozycjaEdytowana())
                return;
            const QString nr = m_poz->fieldByName(QStringLiteral("NrZlecenia")).asString().trimmed();
            // Where orders are not checked, or the field is empty, the value is remembered as it
            // stands; an emptied field thus also stops the next line from inheriting an order.
            if (!G().KontrolaZlecen || nr.isEmpty()) {
                m_px->ostatniNrZlecenia = nr;
                return;
            }
            // There are three outcomes. An open order is remembered for the next line. An unknown
            // or closed one moves the focus to the search button and is forgotten, though the text
            // stays in the line. A database error is logged and shown in the status line, and the
            // remembered number does not change.
            try {
                if (StockLinesDb::ZlecenieOtwarte(Conn(), nr)) {
                    UstawStatus(QStringLiteral("OK"));
                    m_px->ostatniNrZlecenia = nr;
                } else {
                    m_px->btnSzukajNrZlecenia->setFocus();
                    PlaySoundCode(QStringLiteral("2"));
                    UstawStatus(QStringLiteral("Podane zlecenie nie istnieje lub zostało zakończone"));
                    m_px->ostatniNrZlecenia.clear();
                }
            } catch (const EDatabaseError&) {
                LogCaughtError(QStringLiteral("TF_DokList.edNrZleceniaExit"), std::current_exception());
                UstawStatus(QStringLiteral("Wystąpił błąd sprawdzania numeru zlecenia"));
            }
        });
    });
}

// ------------------------------------------------------------------------------------------------ hooks

bool TF_DokList::marzaDozwolona() const {
    // A margin compares the price with the cost of stock, so it is offered for issues from a card
    // that keeps stock and nowhere else. This test guards the panel as well as the margin
    // calculations behind it.
    return m_rodzaj == RdR() && kartaMaStany();
}

void TF_DokList::pokazPanelMarzy() {
    m_px->panMarzaR->setVisible(marzaDozwolona());
}

// Adapts the line page to the current document code: the price buttons belong to issues, the
// assortment row to codes that allow issuing a whole stock, and the description row follows the
// code's VAT setting.
void TF_DokList::kodDodatki() {
    if (!m_px)
        return;
    const bool rozchod = m_rodzaj == RdR();
    m_px->btnCennik->setVisible(rozchod);
    m_px->btnCenaKlienta->setVisible(rozchod);
    m_px->rowAsort->setVisible(m_kody->active() && !m_kody->isEmpty() &&
                               m_kody->fieldByName(QStringLiteral("RozchodCalegoStanu")).asBoolean());
    UstawWierszOpisu();
    // A warehouse that makes its price lists itself needs no price list from a line.
    m_px->btnPokazCennik->setEnabled(!G().ZakladacCennik);
}

// Runs when another line becomes current. The colour and expiry lists are hidden because their
// entries were read for the item of the former line; packaging, the discounted price and the
// client's item code are worked out again.
void TF_DokList::pozycjaDodatki() {
    if (!m_px || !m_poz->active())
        return;
    pokazPanelMarzy();
    m_px->cbKolory->setVisible(false);
    m_px->cbTerminy->setVisible(false);
    listaOpakowan();
    PokazCenePoUpuscie();
    indeksKlientaPozycji();
}

// Resets what belonged to the previous line before the new one is filled. The line must already
// accept values, because the order number and the order-line number are written into it here. The
// remembered order number and the search mode are deliberately carried over.
void TF_DokList::nowaPozycjaDodatki() {
    TPozycjeDodatki& p = *m_px;
    p.wybranyAsortyment = -1;
    p.labAsort->clear();
    p.btnAsortWykonaj->setEnabled(false);
    p.cbAsortPodrzedne->setChecked(false);
    p.dniWaznosci = 1000000;
    p.wymagaDatyWaznosci = false;
    p.edNrSeryjny->clear();
    // With an empty previous item, the first item entered counts as a change in indeksDodatki, and
    // the choice of delivery starts from nothing.
    p.indeksPoprzedni.clear();
    p.edMarzaR->clear();
    p.marzaPrzyWejsciu = Currency();
    p.opakIloscWczytana.clear();
    if (!p.ostatniNrZlecenia.isEmpty())
        m_poz->fieldByName(QStringLiteral("NrZlecenia")).setValue(p.ostatniNrZlecenia);
    m_poz->fieldByName(QStringLiteral("PozZam")).setValue(NastepnaPozZamDokumentu());
    p.listOpakowania->clear();
}

// Follows a newly taken item through the line. The order matters at the end: the discount is
// written before PokazCenePoUpuscie, which reads it from the line, and the packaging is loaded for
// the item that is now in the field.
void TF_DokList::indeksDodatki() {
    if (!pozycjaEdytowana())
        return;
    const int wk = int(m_poz->fieldByName(QStringLiteral("WK")).asInteger());
    const QString indeks = m_poz->fieldByName(QStringLiteral("Indeks")).asString();
    // Another item on an issue by actual prices: its delivery is to be chosen again from its own list.
    const bool zmiana = indeks.compare(m_px->indeksPoprzedni, Qt::CaseInsensitive) != 0;
    m_px->indeksPoprzedni = indeks;
    if (zmiana && m_rodzaj == RdR() && m_metoda == 3 && kartaMaStany()) {
        m_poz->fieldByName(QStringLiteral("WybranaDostawaUID")).clear();
        m_cbDostawy->setCurrentIndex(-1);
    }
    ustawWyborCeny();
    // The client's discount on the item, when the code shows discounts.
    if (Nazwane(m_defFoot, QStringLiteral("UpustProcent")) && m_dok->active() && !m_dok->isEmpty() &&
        !m_dok->fieldByName(QStringLiteral("IDOdbiorcy")).isNull()) {
        const QString u = StockLinesDb::UpustKlienta(
            Conn(), int(m_dok->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger()), wk, indeks);
        // An item without a discount for this client gets an empty discount, so that the one of
        // the former item does not remain. If the code does not show the discount or the document
        // has no client, the field is not touched.
        m_poz->fieldByName(QStringLiteral("UpustProcent")).setValue(u.isEmpty() ? QVariant() : QVariant(u));
    }
    listaOpakowan();
    pokazPanelMarzy();
    // The argument true asks for a new date, because another item has another shelf life. When an
    // existing line is opened, stanDodatki passes false and the stored date stays.
    if (WierszWidoczny(QStringLiteral("dsrow_"), QStringLiteral("TerminPrzydDoSpoz")))
        ustawDateWaznosci(true);
    PokazCenePoUpuscie();
}

// Called when the line enters or leaves edit. The pick lists are closed and the quantity unlocked
// in both directions, since they belong to the editing just ended or to none yet.
void TF_DokList::stanDodatki(bool inEdit) {
    if (!m_px || m_level != 3)
        return;
    TPozycjeDodatki& p = *m_px;
    p.cbKolory->setVisible(false);
    p.cbTerminy->setVisible(false);
    p.cbPartie->setVisible(false);
    p.cbIndeksy->setVisible(false);
    p.edIloscB->setReadOnly(false);
    if (inEdit && m_poz->state() == DataSetState::Edit) {
        // An existing line put into edit: its stored package count, its expiry date's rules and, on an issue by
        // actual prices, the item's deliveries as they stand now.
        p.opakIloscWczytana = m_poz->fieldByName(QStringLiteral("OpakDef_ilosc")).asString();
        // Remembering the stored item lets the user confirm the same item again without losing the
        // delivery; indeksDodatki clears the delivery when the item differs from this one.
        p.indeksPoprzedni = m_poz->fieldByName(QStringLiteral("Indeks")).asString();
        if (WierszWidoczny(QStringLiteral("dsrow_"), QStringLiteral("TerminPrzydDoSpoz")))
            ustawDateWaznosci(false);
        if (m_metoda == 3)
            zaladujDostawy(true);
    }
    if (inEdit)
        UstawWierszIlosci();
    ustawWyborCeny();
    if (inEdit)
        UstawTrybSzukania();
    else {
        // Outside editing the page shows the item field and its search button whatever the search
        // mode is. The serial field belongs to editing, and UstawTrybSzukania brings it back with
        // the next edit.
        p.edNrSeryjny->setVisible(false);
        p.edIndeks->setVisible(true);
        p.btnSzukaj->setVisible(true);
    }
    PokazCenePoUpuscie();
}

void TF_DokList::cenaDodatki() {
    if (!m_px)
        return;
    PokazCenePoUpuscie();
    // A "było" line with its purchase price typed under actual prices stands on its own delivery.
    if (pozycjaEdytowana() && m_metoda == 3 && m_poz->fieldByName(QStringLiteral("WskaznikZmiany")).asInteger() == -1 &&
        m_poz->fieldByName(QStringLiteral("CenaZakupu")).asCurrency().value_or(Currency()) > Currency())
        m_poz->fieldByName(QStringLiteral("WybranaDostawaUID"))
            .setValue(m_poz->fieldByName(QStringLiteral("UID")).value());
    // The margin is recalculated for a price that did not come from the margin itself, on an issue
    // from a stock card, and while the line can be edited.
    if (m_px->zmianaCenyZMarzy || !marzaDozwolona() || !pozycjaEdytowana())
        return;
    const auto cena = m_poz->fieldByName(QStringLiteral("Cena")).asCurrency();
    if (!cena || m_poz->fieldByName(QStringLiteral("Indeks")).isNull())
        return;
    const Currency marza = marzaRozchodu(*cena);
    m_px->edMarzaR->setText(FormatDecimal(marza, 2));
    // The calculated margin becomes the new starting value, so a later leaving of the margin field
    // does not take it for something the user typed.
    m_px->marzaPrzyWejsciu = marza;
    if (marza < Currency())
        PlaySoundCode(QStringLiteral("8"));
}

Currency TF_DokList::marzaRozchodu(Currency cena) {
    // The cost side is in the home currency, so a foreign price is multiplied by the rate first:
    // 25 at a rate of 4 is compared as 100. The chosen delivery is passed along, so that the
    // margin can refer to it.
    const Currency wKraju = IsHomeCurrency(waluta()) ? cena : MulByRateRound(cena, kurs());
    return StockLinesDb::MarzaRozchodu(
        Conn(), G().CurrentMag, int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()),
        m_poz->fieldByName(QStringLiteral("Indeks")).asString(), wKraju,
        m_poz->fieldByName(QStringLiteral("WybranaDostawaUID")).asString(), m_poz->state() == DataSetState::Edit);
}

// ------------------------------------------------------------------------------------------------ item search

int TF_DokList::TrybSzukania() const {
    return m_px ? m_px->tryb : 0;
}

void TF_DokList::WybranoTrybSzukania(int tryb) {
    // The mode is limited to the entries of TrybyNazwy and stored at once, so the window opens
    // with it the next time, even if no line is edited now.
    m_px->tryb = qBound(0, tryb, 4);
    prefs::Write(QStringLiteral("WinPrefs\\") + objectName(), QStringLiteral("IndeksFindType"),
                 QString::number(m_px->tryb));
    m_px->btnIndeksWg->setText(QStringLiteral("&I. Indeks wg ") + TrybyNazwy()[m_px->tryb]);
    if (pozycjaEdytowana()) {
        if (m_poz->state() == DataSetState::Insert)
            m_poz->fieldByName(QStringLiteral("UID_KartSeria")).clear();
        else
            IndeksWpisany();
        UstawTrybSzukania();
    }
}

// Shows the field that fits the search mode and moves the focus there: the serial field in mode 2,
// the item field in the others. Outside editing it sets the visibility and leaves the focus alone.
void TF_DokList::UstawTrybSzukania() {
    TPozycjeDodatki& p = *m_px;
    p.edIloscB->setReadOnly(false);
    const bool seria = p.tryb == 2;
    p.edIndeks->setVisible(!seria);
    p.edNrSeryjny->setVisible(seria);
    // Only a search by symbol or name has use for the search window.
    p.btnSzukaj->setVisible(!pozycjaEdytowana() || p.tryb <= 1);
    if (!pozycjaEdytowana())
        return;
    if (seria) {
        // The line stores the UID of the serial card, not the number, so the number to show is
        // fetched through it.
        p.edNrSeryjny->setText(
            StockLinesDb::NrSeryjny(Conn(), m_poz->fieldByName(QStringLiteral("UID_KartSeria")).asString()));
        p.edNrSeryjny->setFocus();
    } else {
        p.edIndeks->setFocus();
    }
}

void TF_DokList::SzukajWgSerii(const QString& nr) {
    if (!pozycjaEdytowana() || nr.trimmed().isEmpty())
        return;
    // Item and serial card are cleared before the lookup, so a miss leaves the line without an
    // item and not with the former one beside a wrong serial number. The card is kept in that
    // case.
    m_poz->fieldByName(QStringLiteral("Indeks")).clear();
    m_poz->fieldByName(QStringLiteral("UID_KartSeria")).clear();
    const auto s = StockLinesDb::SeriaWStanie(Conn(), nr);
    if (!s) {
        PlaySoundCode(QStringLiteral("2"));
        UstawStatus(QStringLiteral("Nie znaleziono numeru seryjnego w stanie magazynu"));
        return;
    }
    // Card, item and serial card are all in place before IndeksWpisany runs, because the steps
    // behind it read the card together with the item. The quantity follows afterwards with its own
    // IloscWpisana.
    m_poz->fieldByName(QStringLiteral("WK")).setValue(s->wk);
    m_poz->fieldByName(QStringLiteral("Indeks")).setValue(s->indeks);
    m_poz->fieldByName(QStringLiteral("UID_KartSeria")).setValue(s->uidKartSeria);
    IndeksWpisany();
    // One unit a serial number.
    m_poz->fieldByName(QStringLiteral("IloscBrutto")).setValue(QStringLiteral("1"));
    IloscWpisana();
}

void TF_DokList::SzukajWgKoduKreskowego(const QString& kod) {
    if (!pozycjaEdytowana() || kod.trimmed().isEmpty())
        return;
    // The item is cleared first for the same reason as in the serial search: an unknown barcode
    // must not leave the previous item standing as if it had been scanned.
    m_poz->fieldByName(QStringLiteral("Indeks")).clear();
    const auto found = StockLinesDb::IndeksWgKoduKreskowego(Conn(), kod);
    if (!found) {
        PlaySoundCode(QStringLiteral("2"));
        UstawStatus(QStringLiteral("Brak pozycji dla podanego kodu kreskowego"));
        return;
    }
    // The line keeps its card: only the item is taken.
    m_poz->fieldByName(QStringLiteral("Indeks")).setValue(found->second);
    IndeksWpisany();
}

// Searches by symbol or name and leads to one of three ends: nothing found gives a sound and a
// message, one hit is taken at once, and several hits open the list. Unlike the serial and barcode
// searches it does not clear the item on a miss.
void TF_DokList::TPozycjeDodatki::szukajIndeksu(const QString& tekst) {
    nrPartiiDoWyboru.clear();
    cbIndeksy->setVisible(false);
    if (!w->pozycjaEdytowana() || tekst.trimmed().isEmpty())
        return;
    w->UstawStatus(QStringLiteral("Szukanie indeksu..."));
    try {
        indeksy = StockLinesDb::PobierzIndeksy(Conn(), G().CurrentMag,
                                               int(w->m_poz->fieldByName(QStringLiteral("WK")).asInteger()), tekst,
                                               tryb, w->m_rodzaj);
    } catch (const EDatabaseError&) {
        LogCaughtError(QStringLiteral("TF_DokList.SzukajIndeksu"), std::current_exception());
        // The old result is dropped after an error, so that Ctrl and minus cannot bring back a
        // list that does not belong to the last search.
        indeksy.clear();
        w->UstawStatus(QStringLiteral("Wystąpił błąd szukania indeksu"));
        return;
    }
    if (indeksy.isEmpty()) {
        PlaySoundCode(QStringLiteral("2"));
        w->UstawStatus(QStringLiteral("Brak pozycji dla podanego indeksu"));
        return;
    }
    w->UstawStatus(QStringLiteral("Znalezionych podobnych pozycji: %1").arg(indeksy.size()));
    if (indeksy.size() == 1) {
        wybranoIndeks(0);
        return;
    }
    // Several items fit: the list drops down under the field for the user to pick one.
    cbIndeksy->clear();
    for (const DbRow& r : indeksy)
        cbIndeksy->addItem(QStringLiteral("%1  %2  (%3 %4)")
                               .arg(r.str(QStringLiteral("Indeks")), r.str(QStringLiteral("Nazwa")),
                                    FormatNumber(r.money(QStringLiteral("Stan")).value_or(Currency()), 3),
                                    r.str(QStringLiteral("JM"))));
    // The first entry is preselected, so Enter accepts it. The handler is connected to activated,
    // which fires also when the user confirms the entry that is already current; a change signal
    // would stay silent there.
    cbIndeksy->setCurrentIndex(0);
    cbIndeksy->setVisible(true);
    cbIndeksy->setFocus();
    cbIndeksy->showPopup();
}

void TF_DokList::TPozycjeDodatki::ponowListeIndeksow() {
    if (!w->pozycjaEdytowana() || indeksy.isEmpty())
        return;
    // Looks for the first item that begins with the text in the field, ignoring case. With AA1,
    // AB2 and AB3 in the list, the text ab stops at position 1. An empty text, or one that fits
    // nothing, selects the first entry. The combo box was merely hidden, so its entries are still
    // there.
    const QString poczatek = edIndeks->text().trimmed();
    int at = 0;
    for (int i = 0; i < indeksy.size() && !poczatek.isEmpty(); ++i)
        if (indeksy.at(i).str(QStringLiteral("Indeks")).startsWith(poczatek, Qt::CaseInsensitive)) {
            at = i;
            break;
        }
    cbIndeksy->setCurrentIndex(at);
    cbIndeksy->setVisible(true);
    cbIndeksy->setFocus();
    cbIndeksy->showPopup();
}

bool TF_DokList::listaIndeksowOtwarta() const {
    return m_px && m_px->cbIndeksy && m_px->cbIndeksy->isVisible();
}

void TF_DokList::TPozycjeDodatki::wybranoIndeks(int i) {
    if (!w->pozycjaEdytowana() || i < 0 || i >= indeksy.size())
        return;
    // The list is hidden before the focus moves on, because DalejFokus would accept a visible list
    // as the next control. The walk starts at the item field, so the user lands behind the item
    // and not behind the list.
    cbIndeksy->setVisible(false);
    w->m_poz->fieldByName(QStringLiteral("Indeks")).setValue(indeksy.at(i).str(QStringLiteral("Indeks")));
    w->IndeksWpisany();
    DalejFokus(edIndeks);
}

void TF_DokList::TPozycjeDodatki::szukajWgPartii(const QString& partia) {
    // The batch of an earlier search is forgotten first, as cenaWejscie would otherwise preselect
    // a delivery by it for an unrelated item.
    nrPartiiDoWyboru.clear();
    if (!w->pozycjaEdytowana() || partia.trimmed().isEmpty())
        return;
    w->UstawStatus(QStringLiteral("Szukanie indeksu..."));
    const DbRows rows = StockLinesDb::IndeksyWgPartii(
        Conn(), G().CurrentMag, int(w->m_poz->fieldByName(QStringLiteral("WK")).asInteger()), partia);
    if (rows.isEmpty()) {
        w->m_poz->fieldByName(QStringLiteral("Indeks")).clear();
        PlaySoundCode(QStringLiteral("2"));
        w->UstawStatus(QStringLiteral("Znalezionych podobnych pozycji: 0"));
        return;
    }
    if (rows.size() > 1) {
        // Several items carry such a batch: the user picks one from the list.
        w->m_poz->fieldByName(QStringLiteral("Indeks")).clear();
        w->UstawStatus(QStringLiteral("Znalezionych podobnych pozycji: %1").arg(rows.size()));
        // The rows are kept for the combo box, whose handler picks from them by position. No entry
        // is current at the start, as the item was cleared above and stays empty until the user
        // chooses.
        partie = rows;
        cbPartie->clear();
        for (const DbRow& r : rows)
            cbPartie->addItem(
                QStringLiteral("Nr partii %1  %2").arg(r.str(QStringLiteral("X")), r.str(QStringLiteral("Indeks"))));
        cbPartie->setCurrentIndex(-1);
        cbPartie->setVisible(true);
        cbPartie->setProperty("partia", partia.trimmed());
        return;
    }
    wybranoPartie(rows.first(), partia);
}

void TF_DokList::TPozycjeDodatki::wybranoPartie(const DbRow& r, const QString& partia) {
    cbPartie->setVisible(false);
    // The full batch number found is kept for cenaWejscie, while the search below uses the text
    // that was typed.
    nrPartiiDoWyboru = r.str(QStringLiteral("X"));
    w->m_poz->fieldByName(QStringLiteral("Indeks")).setValue(r.str(QStringLiteral("Indeks")));
    // IndeksWpisany has to run before the deliveries are searched, because the loop must see those
    // of the new item and not of the former one.
    w->IndeksWpisany();
    // A new line issued from chosen deliveries starts at the delivery of that batch.
    if (w->m_metoda != 3 || w->m_poz->state() != DataSetState::Insert)
        return;
    // The first delivery whose batch begins with the typed text is taken: 12 matches 12/A as well
    // as 123, whichever stands first. If none matches, the choice is left to cenaWejscie.
    for (int i = 0; i < w->m_linia.Dostawy().size(); ++i)
        if (w->m_linia.Dostawy().at(i).nrPartii.startsWith(partia.trimmed())) {
            w->WybierzDostawe(i);
            return;
        }
}

// ------------------------------------------------------------------------------------------------ assortment

void TF_DokList::WybranoAsortyment(int asortyment) {
    if (!pozycjaEdytowana())
        return;
    // The choice is merely recorded here; the lines are created by the separate button, so the
    // user can still set whether subordinate nodes are included.
    m_px->wybranyAsortyment = asortyment;
    m_px->labAsort->setText(StockLinesDb::NazwaAsortymentu(Conn(), asortyment));
    m_px->btnAsortWykonaj->setEnabled(true);
    m_px->btnAsortSELECT->setFocus();
}

void TF_DokList::RozchodAsortymentu() {
    if (!m_px || m_px->wybranyAsortyment == -1)
        return;
    // The node is copied because the stored choice is reset before the database call. One choice
    // therefore produces lines at most once, and a second run needs a new choice in the tree.
    const int id = m_px->wybranyAsortyment;
    const bool podrzedne = m_px->cbAsortPodrzedne->isChecked();
    // The line in edit is cancelled through the navigator's own button, so the usual steps of a
    // cancel run. The database adds the lines itself, and the half-filled one has no part in them.
    if (m_poz->isEditing())
        Navigator()->Frame()->button(navbCANCEL)->click();
    m_px->wybranyAsortyment = -1;
    m_px->btnAsortWykonaj->setEnabled(false);
    const int dodane = StockLinesDb::RozchodAsortymentu(Conn(), id, m_dokUid, podrzedne);
    UstawStatus(QStringLiteral("Dodano pozycji: %1").arg(dodane));
    // The new lines are shown in the list: the page is switched first, then the lines are read,
    // the navigator is brought in step and the grid gets the focus.
    m_pages->setCurrentWidget(m_tsLista);
    SetFilter(3);
    Navigator()->RefreshState();
    m_grids[2]->setFocus();
}

// ------------------------------------------------------------------------------------------------ colours

void TF_DokList::ListaKolorow() {
    TPozycjeDodatki& p = *m_px;
    if (!m_poz->active())
        return;
    // The typed text goes into the query together with the document kind, warehouse, card and
    // item, so the list holds colours that fit this line. No hit hides the list and gives a sound.
    const DbRows rows = StockLinesDb::ListaKolorow(Conn(), p.edKolor->text(), m_rodzaj, G().CurrentMag,
                                                   int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()),
                                                   m_poz->fieldByName(QStringLiteral("Indeks")).asString());
    p.cbKolory->clear();
    if (rows.isEmpty()) {
        p.cbKolory->setVisible(false);
        PlaySoundCode(QStringLiteral("2"));
        return;
    }
    for (const DbRow& r : rows)
        p.cbKolory->addItem(QStringLiteral("%1  %2  stan %3")
                                .arg(r.str(QStringLiteral("Kolor")), r.str(QStringLiteral("Nazwa")),
                                     Liczba(r.money(QStringLiteral("Stan")).value_or(Currency()))),
                            r.value(QStringLiteral("Kolor")));
    p.cbKolory->setCurrentIndex(0);
    p.cbKolory->setVisible(true);
    if (pozycjaEdytowana()) {
        // The first colour is written at once along with its stock, so the user has to act only
        // when another one is wanted. Outside editing the list is shown for information.
        m_poz->fieldByName(QStringLiteral("Kolor")).setValue(rows.first().value(QStringLiteral("Kolor")));
        stanKoloru();
    }
}

void TF_DokList::stanKoloru() {
    if (!pozycjaEdytowana())
        return;
    const TField& kolor = m_poz->fieldByName(QStringLiteral("Kolor"));
    if (kolor.isNull() || m_poz->fieldByName(QStringLiteral("Indeks")).isNull())
        return;
    const auto stan =
        StockLinesDb::StanKoloru(Conn(), G().CurrentMag, int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()),
                                 m_poz->fieldByName(QStringLiteral("Indeks")).asString(), kolor.asString());
    // The stock of the colour becomes the quantity, replacing what was there; a colour without a
    // stock record gives 0. Without a colour or an item the quantity is left alone.
    m_poz->fieldByName(QStringLiteral("IloscBrutto")).setValue(stan.value_or(QStringLiteral("0")));
}

// ------------------------------------------------------------------------------------------------ expiry dates

void TF_DokList::ListaTerminow() {
    TPozycjeDodatki& p = *m_px;
    // Where the warehouse keeps batches, expiry dates are not chosen through this list, and
    // stanTerminu has the same test.
    if (G().ProwadzicPartie || !m_poz->active())
        return;
    p.terminy =
        StockLinesDb::ListaTerminow(Conn(), G().CurrentMag, int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()),
                                    m_poz->fieldByName(QStringLiteral("Indeks")).asString());
    p.cbTerminy->clear();
    if (p.terminy.isEmpty()) {
        p.cbTerminy->setVisible(false);
        PlaySoundCode(QStringLiteral("2"));
        return;
    }
    for (const DbRow& r : p.terminy)
        p.cbTerminy->addItem(QStringLiteral("%1  stan %2")
                                 .arg(DateText(r.date(QStringLiteral("TerminWaznosci"))),
                                      Liczba(r.money(QStringLiteral("Stan")).value_or(Currency()))));
    p.cbTerminy->setCurrentIndex(0);
    p.cbTerminy->setVisible(true);
    // Writes just the date of the first row; the callers decide about the quantity through
    // stanTerminu.
    if (pozycjaEdytowana())
        m_poz->fieldByName(QStringLiteral("TerminPrzydDoSpoz"))
            .setValue(p.terminy.first().date(QStringLiteral("TerminWaznosci")));
}

// The stock of the expiry date chosen in the list (row -1: the row of the line's date) becomes the quantity when
// `zIloscia` and the packaging row does not set it.
void TF_DokList::stanTerminu(int row, bool zIloscia) {
    TPozycjeDodatki& p = *m_px;
    if (G().ProwadzicPartie)
        return;
    if (p.terminy.isEmpty()) {
        PlaySoundCode(QStringLiteral("2"));
        return;
    }
    if (row < 0) {
        // The row is found by comparing dates, and the loop ends as soon as row is no longer
        // negative. If the line's date is third in the list, row becomes 2. A date that is not in
        // the list leaves the quantity as it is.
        const QDate d = m_poz->fieldByName(QStringLiteral("TerminPrzydDoSpoz")).asDate();
        for (int i = 0; i < p.terminy.size() && row < 0; ++i)
            if (p.terminy[i].date(QStringLiteral("TerminWaznosci")) == d)
                row = i;
        if (row < 0)
            return;
    }
    // If the packaging row is shown, the quantity is a product of the number of packages, so the
    // stock of the date must not overwrite it.
    if (zIloscia && pozycjaEdytowana() && !WierszWidoczny(QStringLiteral("dsrow_"), QStringLiteral("ID_OpakDef")))
        m_poz->fieldByName(QStringLiteral("IloscBrutto"))
            .setValue(p.terminy[row].money(QStringLiteral("Stan")).value_or(Currency()).toString());
}

// When an item is taken or a line put into edit: whether the item keeps an expiry date, its shelf life and, on a
// new receipt line, the date the shelf life gives.
void TF_DokList::ustawDateWaznosci(bool nowaData) {
    TPozycjeDodatki& p = *m_px;
    const int wk = int(m_poz->fieldByName(QStringLiteral("WK")).asInteger());
    const QString indeks = m_poz->fieldByName(QStringLiteral("Indeks")).asString();
    // The loaded dates belonged to the former item or line and are dropped first, whatever the new
    // item requires.
    p.terminy.clear();
    p.wymagaDatyWaznosci = !indeks.isEmpty() && StockLinesDb::ProwadziDateWaznosci(Conn(), wk, indeks);
    p.edTermin->setEnabled(p.wymagaDatyWaznosci);
    if (!p.wymagaDatyWaznosci) {
        // An item without an expiry date must not carry one over from the item before. The test is
        // needed because the field can be changed only while the line is in edit.
        if (pozycjaEdytowana())
            m_poz->fieldByName(QStringLiteral("TerminPrzydDoSpoz")).clear();
        return;
    }
    p.dniWaznosci = 1000000;
    const auto dni = StockLinesDb::DniWaznosci(Conn(), wk, indeks);
    if (!dni)
        return;
    // From here the shelf life is known. If the database gives none, the method has already
    // returned with 1000000 in place and the date untouched.
    p.dniWaznosci = *dni;
    if (nowaData && m_rodzaj == RdP()) {
        const QDate dzien = Clock::workDate();
        // The date counts from the program's working day: 1 March and a shelf life of 30 days give
        // 31 March. The field is written without a test for editing, so a caller passing true must
        // have the line in edit, as indeksDodatki ensures.
        m_poz->fieldByName(QStringLiteral("TerminPrzydDoSpoz")).setValue(dzien.addDays(p.dniWaznosci));
    }
}

// Compares the remaining shelf life of an issued item with what the client demands and shows a
// message when it falls short. It is a warning: neither the date nor the quantity is changed, and
// the line can still be saved.
void TF_DokList::SprawdzTerminWaznosci() {
    TPozycjeDodatki& p = *m_px;
    if (!pozycjaEdytowana() || m_rodzaj != RdR() || !p.wymagaDatyWaznosci)
        return;
    const QDate termin = m_poz->fieldByName(QStringLiteral("TerminPrzydDoSpoz")).asDate();
    if (!termin.isValid() || !m_dok->active() || m_dok->isEmpty())
        return;
    const Currency limit =
        StockLinesDb::LimitWaznosciKlienta(Conn(), int(m_dok->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger()),
                                           int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()),
                                           m_poz->fieldByName(QStringLiteral("Indeks")).asString());
    const int n =
        BrakWaznosci(p.dniWaznosci, limit, m_dok->fieldByName(QStringLiteral("Data_wystawienia")).asDate(), termin);
    if (n <= 0)
        return;
    // The raw value of a Currency counts ten-thousandths, so a limit of 30 has the raw value
    // 300000 and gives 30 here; a fraction is cut off for the message.
    const qint64 l = limit.raw() / 10000;
    ShowDialog(dkBlad, FormatMsg(GetMsg(QStringLiteral("MSGDLG_20")), {n, p.dniWaznosci, l}), dbZamknij, nullptr, 6,
               QStringLiteral("8"), true);
}

// ------------------------------------------------------------------------------------------------ prices

QMenu* TF_DokList::MenuCennika() {
    QMenu* m = m_px->pmCennik;
    m->clear();
    const TField& ind = m_poz->fieldByName(QStringLiteral("Indeks"));
    DbRows rows;
    if (m_poz->active() && !ind.isNull())
        rows = StockLinesDb::ListaCennika(Conn(), int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()),
                                          ind.asString(), Wal(), waluta());
    // The caption is also the data: WybranoCene reads the price back from the text in front of the
    // first colon. Whoever changes this format has to change the reading with it.
    for (const DbRow& r : rows) {
        QAction* a = m->addAction(r.money(QStringLiteral("CenaZbytuNetto")).value_or(Currency()).toFixed(2) +
                                  QStringLiteral(": ") + r.str(QStringLiteral("Cennik")));
        connect(a, &QAction::triggered, this, [this, a] { Guarded([this, a] { WybranoCene(a->text()); }); });
    }
    // The disabled entry tells the user that the list is empty and has no action behind it.
    if (rows.isEmpty())
        m->addAction(QStringLiteral("Brak pozycji cennika"))->setEnabled(false);
    return m;
}

QMenu* TF_DokList::MenuCenKlienta() {
    QMenu* m = m_px->pmCennik;
    m->clear();
    const TField& ind = m_poz->fieldByName(QStringLiteral("Indeks"));
    DbRows rows;
    if (m_poz->active() && !ind.isNull() && m_dok->active() && !m_dok->isEmpty())
        rows =
            StockLinesDb::CenyKlienta(Conn(), int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()), ind.asString(),
                                      int(m_dok->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger()), waluta());
    // An entry reads, for example, "10.00: EUR Up: 5%  CPU: 9.50: EUR z" and the date. The first
    // colon ends the price, and the part between "Up:" and the percent sign is the discount; the
    // price after the discount and the date are for the user.
    for (const DbRow& r : rows) {
        const QString wal = r.str(QStringLiteral("Waluta"));
        // The discount is written exactly: the caption is read back into the line.
        const QString text =
            r.money(QStringLiteral("Cena")).value_or(Currency()).toFixed(2) + QStringLiteral(": ") + wal +
            QStringLiteral(" Up: ") + r.money(QStringLiteral("UpustProcent")).value_or(Currency()).toString() +
            QStringLiteral("% ") + QStringLiteral(" CPU: ") +
            r.money(QStringLiteral("CenaPoUpuscie")).value_or(Currency()).toFixed(2) + QStringLiteral(": ") + wal +
            QStringLiteral(" z ") + DateText(r.date(QStringLiteral("Data_Wystawienia")));
        QAction* a = m->addAction(text);
        connect(a, &QAction::triggered, this, [this, a] { Guarded([this, a] { WybranoCene(a->text()); }); });
    }
    if (rows.isEmpty())
        m->addAction(QStringLiteral("Brak sprzedaży towaru"))->setEnabled(false);
    return m;
}

void TF_DokList::WybranoCene(const QString& caption) {
    if (!pozycjaEdytowana())
        return;
    const QString t = caption.trimmed();
    // In "10.00: EUR Up: 5%" the first colon is at 5, so the price is the text 10.00. "Up:" is at
    // 11 and the percent sign at 16, so two characters from 14 on give the discount 5. The search
    // is case-sensitive, so "CPU:" is not mistaken for it.
    const int dw = int(t.indexOf(QLatin1Char(':')));
    if (dw >= 0) {
        m_poz->fieldByName(QStringLiteral("Cena")).setCurrency(LiczbaWpisana(t.left(dw)));
        CenaWpisana();
    }
    const int up = int(t.indexOf(QLatin1String("Up:")));
    const int proc = int(t.indexOf(QLatin1Char('%')));
    // Captions of the price list normally carry no discount part, and the discount of the line
    // then stays as it was.
    if (up >= 0 && proc > up) {
        m_poz->fieldByName(QStringLiteral("UpustProcent")).setCurrency(LiczbaWpisana(t.mid(up + 3, proc - up - 3)));
        PokazCenePoUpuscie();
    }
}

void TF_DokList::PokazCenePoUpuscie() {
    if (!m_px)
        return;
    TPozycjeDodatki& p = *m_px;
    // An empty line list with a first line being inserted still has values to show, so editing
    // counts beside a list that is not empty.
    const bool sa = m_poz->active() && (!m_poz->isEmpty() || m_poz->isEditing());
    Currency cena;
    const auto c0 = sa ? m_poz->fieldByName(QStringLiteral("Cena")).asCurrency() : std::nullopt;
    if (sa) {
        const Currency c = c0.value_or(Currency());
        // While the discount is typed its text counts.
        const Currency u = p.edUpPr->hasFocus()
                               ? LiczbaWpisana(p.edUpPr->text())
                               : m_poz->fieldByName(QStringLiteral("UpustProcent")).asCurrency().value_or(Currency());
        cena = CenaPoRabacie(c, u);
    }
    p.panCenaNettoPoUpuscie->setText(Liczba(cena));
    // The margin after the discount is cleared first and filled when there is a price, an item and
    // a stock issue. marzaRozchodu asks the database, and as this method runs for each typed
    // character of the discount, further queries added here would be repeated just as often.
    p.panMarzaPoUpuscie->clear();
    if (c0 && marzaDozwolona() && !m_poz->fieldByName(QStringLiteral("Indeks")).isNull())
        p.panMarzaPoUpuscie->setText(FormatDecimal(marzaRozchodu(cena), 2));
}

// ------------------------------------------------------------------------------------------------ packaging

void TF_DokList::listaOpakowan() {
    TPozycjeDodatki& p = *m_px;
    // The old packagings go first, so an item without any, or a code that hides the packaging row,
    // ends with an empty list and not with that of the former item.
    m_linia.WyczyscOpakowania();
    const TField& ind = m_poz->fieldByName(QStringLiteral("Indeks"));
    const bool widoczny = WierszWidoczny(QStringLiteral("dsrow_"), QStringLiteral("ID_OpakDef"));
    if (widoczny && m_poz->active() && (!m_poz->isEmpty() || m_poz->isEditing()) && !ind.isNull())
        m_linia.ZaladujOpakowania(int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()), ind.asString());
    PokazOpakowania(p.listOpakowania, m_linia,
                    m_poz->active() ? m_poz->fieldByName(QStringLiteral("ID_OpakDef")).value() : QVariant(), true);
    // While the line is in edit, both packaging controls are usable only if the item has a
    // packaging to choose. Outside editing their state is left as it is.
    if (pozycjaEdytowana()) {
        p.listOpakowania->setEnabled(!m_linia.Opakowania().isEmpty());
        p.edOpakowaniaIlosc->setEnabled(!m_linia.Opakowania().isEmpty());
    }
}

void TF_DokList::IloscZOpakowan() {
    if (!m_px || !pozycjaEdytowana())
        return;
    TPozycjeDodatki& p = *m_px;
    const TField& id = m_poz->fieldByName(QStringLiteral("ID_OpakDef"));
    // Both an empty number and 0 mean that no packaging is chosen, and the quantity is then the
    // user's own.
    if (id.isNull() || id.asInteger() == 0)
        return;
    const QString ile = m_poz->fieldByName(QStringLiteral("OpakDef_ilosc")).asString();
    const auto ilosc = m_linia.IloscZOpakowan(int(id.asInteger()), LiczbaWpisana(ile));
    if (!ilosc)
        return;
    // A new line takes the calculated quantity each time. On an existing line the number of
    // packages must differ from the one it was opened with: a line stored with 4 packages and a
    // quantity corrected by hand keeps that quantity when the field is merely passed through.
    const bool zmiana = m_poz->state() == DataSetState::Insert || PorownajIlosci(ile, p.opakIloscWczytana) != 0;
    if (!zmiana)
        return;
    m_poz->fieldByName(QStringLiteral("IloscBrutto")).setValue(ilosc->toString());
    // During IloscWpisana the flag marks the quantity as set by the program and not typed. The
    // rollback object restores its former value also when the step throws.
    const QScopedValueRollback<bool> zProgramu(m_iloscZProgramu, true);
    IloscWpisana();
}

QString TF_DokList::NastepnaPozZamDokumentu() {
    // A document not yet known has no last number, so the numbering starts from an empty text;
    // otherwise it continues from the last one stored for the document.
    if (m_dokUid.isEmpty())
        return NastepnaPozZam(QString());
    return NastepnaPozZam(StockLinesDb::OstatniaPozZam(Conn(), m_dokUid));
}

// ------------------------------------------------------------------------------------------------ quantity and
// description rows

// The quantity row holds the quantity (Panel43) and, under it, the kilometres (Panel11) and the cubic metres.
void TF_DokList::budujWierszIlosci() {
    TPozycjeDodatki& p = *m_px;
    QWidget* row = m_wiersze.value(QStringLiteral("dsrow_visible3"));
    QHBoxLayout* h = Uklad(row);
    p.panel43 = new QWidget(row);
    p.panel43->setObjectName(QStringLiteral("Panel43"));
    auto* h43 = new QHBoxLayout(p.panel43);
    h43->setContentsMargins(0, 0, 0, 0);
    // The row's content moves into Panel43 item by item. takeAt hands over ownership of the layout
    // item: a widget gets a new item from addWidget, so the old one is deleted, while a stretch is
    // passed on as it is and must not be deleted.
    while (QLayoutItem* it = h->takeAt(0)) {
        if (QWidget* x = it->widget()) {
            h43->addWidget(x);
            delete it;
        } else {
            h43->addItem(it);
        }
    }
    if (auto* caption = qobject_cast<QLabel*>(h43->itemAt(0)->widget()))
        caption->setText(QStringLiteral("Ilość / nr partii"));
    auto* kolumna = new QWidget(row);
    auto* v = new QVBoxLayout(kolumna);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(p.panel43);
    // Builds one labelled line under the quantity, with an edit bound to a field of the line, and
    // returns the line and the edit. The lower-case key makes both fields reachable in m_pola:
    // ILosc_m3 is registered as ilosc_m3.
    auto podwiersz = [&](const char* name, const char* caption, const char* edit, const char* field) {
        auto* r = new QWidget(kolumna);
        r->setObjectName(QLatin1String(name));
        auto* rh = new QHBoxLayout(r);
        rh->setContentsMargins(0, 0, 0, 0);
        auto* l = new QLabel(QString::fromUtf8(caption), r);
        l->setFixedWidth(150);
        rh->addWidget(l);
        auto* e = new TZorv_DBEdit(r);
        e->setObjectName(QLatin1String(edit));
        e->setMaximumWidth(170);
        e->UCase1stLetter = false;
        e->setDataSource(SourceOf(m_poz));
        e->setDataField(QLatin1String(field));
        m_pola.insert(QString::fromLatin1(field).toLower(), e);
        rh->addWidget(e);
        rh->addStretch();
        v->addWidget(r);
        return std::pair<QWidget*, QLineEdit*>{r, e};
    };
    std::tie(p.panel11, p.edIloscKM) = podwiersz("Panel11", "Ilość km", "edIloscKM", "Ilosc_km");
    std::tie(p.rowIloscM3, p.edIloscM3) = podwiersz("DSRow_Ilosc_m3", "Ilość m3", "edIloscM3", "ILosc_m3");
    // The row's layout was emptied by the loop above, so the column becomes its single content and
    // carries the quantity on top with the two extra lines below.
    h->addWidget(kolumna);
    UstawWierszIlosci();
}

// At the start and after every Add or Edit only the quantity shows; kilometres and cubic metres are not typed.
void TF_DokList::UstawWierszIlosci() {
    TPozycjeDodatki& p = *m_px;
    p.panel11->setVisible(false);
    p.rowIloscM3->setVisible(false);
    p.edIloscKM->setEnabled(false);
    p.edIloscM3->setEnabled(false);
}

// The description row: the line's Opis as a memo, or as a one-line grade.
void TF_DokList::budujWierszOpisu() {
    TPozycjeDodatki& p = *m_px;
    QWidget* row = m_wiersze.value(QStringLiteral("dsrow_opis"));
    // The first widget of the row is its caption, which UstawWierszOpisu switches between Opis and
    // Gatunek; nothing may be inserted in front of it before this point.
    p.labOpis = qobject_cast<QLabel*>(Uklad(row)->itemAt(0)->widget());
    p.edOpisGatunekTowaru = static_cast<QLineEdit*>(m_pola.value(QStringLiteral("poz_opis")));
    p.edOpisGatunekTowaru->setObjectName(QStringLiteral("edOpisGatunekTowaru"));
    p.edOpisTowaru = new QPlainTextEdit(row);
    p.edOpisTowaru->setObjectName(QStringLiteral("edOpisTowaru"));
    p.edOpisTowaru->setMaximumWidth(480);
    // Without this the Tab key would type a tab into the description, and the keyboard path
    // through the page would end here.
    p.edOpisTowaru->setTabChangesFocus(true);
    Za(row, p.edOpisGatunekTowaru, p.edOpisTowaru);
    // The memo has no binding of its own, so this link connects it to the field Opis: OnDataChange
    // brings the line's text into the memo, and the textChanged handler below carries typing back.
    auto* link = new TFieldLink(p.edOpisTowaru);
    link->setDataSource(SourceOf(m_poz));
    link->DataField = QStringLiteral("Opis");
    auto pokaz = [this, link] {
        TPozycjeDodatki& px = *m_px;
        TField* f = link->field();
        const QString t = f ? f->asString() : QString();
        // Equal texts are skipped because setPlainText resets the cursor and the undo history.
        // Each typed character comes back through the link, and without this test the cursor would
        // jump while writing.
        if (t == px.edOpisTowaru->toPlainText())
            return;
        px.opisPokazywany = true;
        px.edOpisTowaru->setPlainText(t);
        px.opisPokazywany = false;
    };
    link->OnDataChange = pokaz;
    connect(p.edOpisTowaru, &QPlainTextEdit::textChanged, this, [this, link] {
        TPozycjeDodatki& px = *m_px;
        TField* f = link->field();
        // Text is written when it comes from the user and the link is in edit. The flag excludes
        // filling by the program, which would otherwise count as a change of the line.
        if (px.opisPokazywany || !f || !link->editing())
            return;
        const QString t = px.edOpisTowaru->toPlainText();
        // An emptied memo is stored as null and not as an empty text.
        if (t != f->asString())
            Guarded([f, t] { f->setValue(t.isEmpty() ? QVariant() : QVariant(t)); });
    });
    UstawWierszOpisu();
}

// Chooses between the two editors of the same field Opis: the one-line grade with a row 25 high
// when m_vatRyczalt holds a text, otherwise the memo with a row 50 high. It is called again with
// each code, since the setting can differ between codes.
void TF_DokList::UstawWierszOpisu() {
    TPozycjeDodatki& p = *m_px;
    QWidget* row = m_wiersze.value(QStringLiteral("dsrow_opis"));
    // A flat-rate VAT code describes the line's grade in one line instead.
    const bool gatunek = !m_vatRyczalt.trimmed().isEmpty();
    p.labOpis->setText(gatunek ? QStringLiteral("Gatunek") : QStringLiteral("Opis"));
    row->setFixedHeight(gatunek ? 25 : 50);
    p.edOpisGatunekTowaru->setVisible(gatunek);
    p.edOpisTowaru->setVisible(!gatunek);
}

// ------------------------------------------------------------------------------------------------ card and price entry

void TF_DokList::BlokadaWK() {
    // A code without a required card leaves the choice free.
    if (!pozycjaEdytowana() || m_wymaganyWK.isNull())
        return;
    TField& wk = m_poz->fieldByName(QStringLiteral("WK"));
    if (!wk.isNull() && wk.asInteger() == m_wymaganyWK.toLongLong())
        return;
    // The required card is put back before the exception is thrown, so the line is already
    // consistent when the message appears. The caller's Guarded shows the refusal.
    wk.setValue(m_wymaganyWK.toInt());
    // The refused card is not the user's last choice either.
    prefs::Write(QStringLiteral("WinPrefs\\") + objectName(), QStringLiteral("SavedValueOf_WK"), wk.asString());
    throw EDataSetError("Nie można zmieniać wartości WK ustawionej w słowniku Kodów Dokumentu");
}

// Whether the line's price may only be one of its deliveries' prices.
bool TF_DokList::cenaZListy() const {
    // All conditions must hold: a line in edit, an item, a card that keeps stock and the rule
    // Wybor. Without an item there are no deliveries to choose from, so the price stays open.
    return pozycjaEdytowana() && !m_poz->fieldByName(QStringLiteral("Indeks")).isNull() && kartaMaStany() &&
           regula(QStringLiteral("Wybor"));
}

void TF_DokList::iloscDodatki() {
    ustawWyborCeny();
}

// A price only from the list is not typed: the net and gross prices and the margin are read-only.
void TF_DokList::ustawWyborCeny() {
    if (!m_px)
        return;
    // The state is worked out anew on each call, because it depends on the item, the card and the
    // edit state. The hooks for item, quantity and editing all end up here, which also unlocks the
    // fields when the condition no longer holds. A field that is absent yields null in the cast
    // and is skipped.
    const bool zListy = cenaZListy();
    for (QWidget* x : {m_pola.value(QStringLiteral("cena")), m_pola.value(QStringLiteral("cenabrutto")),
                       static_cast<QWidget*>(m_px->edMarzaR)})
        if (auto* e = qobject_cast<QLineEdit*>(x))
            e->setReadOnly(zListy);
}

// Entering the price of a new line issued by actual prices: one delivery is taken at once; of several, the list
// opens, at the batch the batch search found.
void TF_DokList::cenaWejscie() {
    const QList<TDostawa>& dostawy = m_linia.Dostawy();
    if (m_metoda != 3 || !m_poz->active() || m_poz->state() != DataSetState::Insert || dostawy.isEmpty())
        return;
    if (dostawy.size() == 1) {
        // A delivery that is already current is not taken a second time, so coming back to the
        // price does not overwrite what was entered since.
        if (m_cbDostawy->currentIndex() != 0)
            WybierzDostawe(0);
        return;
    }
    if (m_cbDostawy->currentIndex() >= 0)
        return; // chosen already
    const QString partia = m_px->nrPartiiDoWyboru;
    // A unit found by its serial number came with a known delivery.
    const int seria = dostawaSeriiDoWyboru();
    if (seria >= 0)
        m_cbDostawy->setCurrentIndex(seria);
    else if (!partia.isEmpty())
        for (int i = 0; i < dostawy.size(); ++i)
            if (dostawy.at(i).nrPartii.startsWith(partia)) {
                // This just marks the entry; WybierzDostawe is not called. The user confirms the
                // delivery in the list that opens below. On the next visit of the price the index
                // is no longer negative, so the list does not open again by itself.
                m_cbDostawy->setCurrentIndex(i);
                break;
            }
    if (m_cbDostawy->isVisible())
        m_cbDostawy->showPopup();
}

} // namespace kalvero
