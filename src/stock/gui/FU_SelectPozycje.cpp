/*
 * Lets the user tick rows of a list prepared for one stock document and writes the ticked ones
 * into it. The base class runs the whole course: Otworz stores the document's UID, Wczytaj fills
 * the tree from pobierz, and Zapisz calls the write hooks inside one transaction, then poZapisie,
 * then closes the window. The derived pickers supply the columns, the query and the write of a
 * row. A cell keeps its value twice, as visible text and under Qt::UserRole; the row writes read
 * the second through Pole, because the visible text is blanked while a row is written. The
 * functions at the end show a picker by class name and load it.
 */
#include "FU_SelectPozycje.h"

#include "FU_Dialog.h"
#include "U_ColumnsWhole.h"
#include "U_DecimalText.h"
#include "U_FieldColumns.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_StockOps.h"
#include "U_StockOpsDb.h"
#include "U_StockWindowHooks.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"
#include "U_WinPrefs.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kalvero {

namespace {

DbConnection& Conn() {
    return MyDB->AdoConn1();
}

// A number from the database as the list shows it: trailing zeros of the fraction dropped, the decimal comma.
QString PokazLiczbe(const DbRow& r, const QString& pole) {
    QString t = r.str(pole);
    // Zeros are cut only when there is a fraction, otherwise "100" would shrink to "1". With one,
    // "12.500" becomes "12,5", and "3.000" loses its zeros and then the bare point, leaving "3".
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

// The match is exact and case-sensitive, unlike the lookup in Pole. A field found neither here nor
// in Kwota, such as UpustProcent or NrMag, is shown just as it was read.
bool Liczbowe(const QString& pole) {
    static const QStringList pola = {QStringLiteral("Ilosc"), QStringLiteral("IloscKlienta"),
                                     QStringLiteral("IloscBrutto"), QStringLiteral("Jest")};
    return pola.contains(pole);
}

// A price shows its grosz; a quantity only the places it uses.
bool Kwota(const QString& pole) {
    static const QStringList pola = {QStringLiteral("Cena"), QStringLiteral("CenaBrutto"),
                                     QStringLiteral("CenaZakupu")};
    return pola.contains(pole);
}

// The warehouse a correction line is sent with: none for the current warehouse.
std::optional<int> MagazynKorekty(const QString& nrMag) {
    // Text that is no number, the empty text included, also gives no warehouse. With current
    // warehouse 2, "2" and "" both yield nullopt, while "3" yields 3.
    bool ok = false;
    const int n = nrMag.toInt(&ok);
    if (!ok || n == G().CurrentMag)
        return std::nullopt;
    return n;
}

} // namespace

TF_SelectLista::TF_SelectLista(const QString& objectName, const QString& caption, const QList<FieldSetup>& kolumny,
                               QWidget* parent)
    : TDataWindow(objectName, caption, parent), m_kolumny(kolumny) {
    auto* root = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvPozycje"));
    m_list->setRootIsDecorated(false);
    m_list->setAlternatingRowColors(false);
    // The tick column is put in front of the caller's columns, so field i of m_kolumny sits in
    // tree column i + 1. Pole and Wczytaj both count on this shift.
    LayOutColumns(m_list, QList<FieldSetup>{{{}, QStringLiteral("Wybierz")}} + kolumny);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->setToolTip(QStringLiteral("Wybierz pozycje\nENTER - zapisz\nESC - anuluj"));
    root->addWidget(m_list, 1);
    // As wide as its columns need, within the main window, so its rows read without scrolling sideways.
    ShowColumnsWhole(this, m_list);

    // Stays empty here; a derived constructor may add its own controls. Those constructors cast
    // this panel's layout to QHBoxLayout without a check, so the layout type must change together
    // with them.
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("panSterowanie"));
    auto* pv = new QHBoxLayout(m_panel);
    pv->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_panel);

    m_buttons = new QWidget(this);
    m_buttons->setObjectName(QStringLiteral("panPrzyciski"));
    auto* b = new QHBoxLayout(m_buttons);
    b->setContentsMargins(0, 0, 0, 0);
    auto* save = new QPushButton(QStringLiteral("&Zapisz"), m_buttons);
    save->setObjectName(QStringLiteral("btnZapisz"));
    auto* inv = new QPushButton(QStringLiteral("Odwróć"), m_buttons);
    inv->setObjectName(QStringLiteral("btnOdwroc"));
    auto* all = new QPushButton(QStringLiteral("&Wybierz wszystko"), m_buttons);
    all->setObjectName(QStringLiteral("btnWybierzWszystko"));
    auto* cancel = new QPushButton(QStringLiteral("&Anuluj"), m_buttons);
    cancel->setObjectName(QStringLiteral("btnAnuluj"));
    b->addWidget(save);
    b->addWidget(inv);
    b->addWidget(all);
    b->addStretch();
    b->addWidget(cancel);
    root->addWidget(m_buttons);

    connect(save, &QPushButton::clicked, this, [this] { Zapisz(); });
    connect(inv, &QPushButton::clicked, this, [this] { Odwroc(); });
    connect(all, &QPushButton::clicked, this, [this] { WybierzWszystko(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CloseWindow(); });
    SetEnterButton(save);
    SetEscAction([this] { CloseWindow(); });
    RememberSize(545, 350);
}

// Finds the column by field name, not by caption: TF_SelectPozKor has two columns captioned
// "Indeks" that hold different fields. The value comes from Qt::UserRole, so it is still there
// after Zapisz has blanked the visible text. An unknown field name gives an empty string, with no
// error.
QString TF_SelectLista::Pole(QTreeWidgetItem* item, const QString& pole) const {
    for (int i = 0; i < m_kolumny.size(); ++i)
        if (m_kolumny[i].field.compare(pole, Qt::CaseInsensitive) == 0)
            return item->data(i + 1, Qt::UserRole).toString();
    return {};
}

void TF_SelectLista::Otworz(const QString& dokUid) {
    // Must be set before Wczytaj, since the pobierz overrides query by m_dokUid.
    m_dokUid = dokUid;
    Wczytaj();
    m_list->setFocus();
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

void TF_SelectLista::Wczytaj() {
    Guarded([&] {
        // The rows are fetched before the list is cleared, so a query that throws leaves the
        // present rows in place.
        const DbRows rows = pobierz();
        if (rows.isEmpty())
            return;
        m_list->clear();
        for (const DbRow& r : rows) {
            auto* it = new QTreeWidgetItem(m_list);
            it->setCheckState(0, zaznaczone() ? Qt::Checked : Qt::Unchecked);
            for (int i = 0; i < m_kolumny.size(); ++i) {
                const QString& pole = m_kolumny[i].field;
                // Kwota is tested first, then Liczbowe. The formatted text, not the raw database
                // value, is also what goes under Qt::UserRole, which is why the row writes pass
                // numbers through LiczbaDoBazy.
                const QString t = Kwota(pole)      ? MoneyText(r.str(pole))
                                  : Liczbowe(pole) ? PokazLiczbe(r, pole)
                                                   : r.str(pole);
                it->setText(i + 1, t);
                // What the row was read with, kept apart from what it shows (emptied while it is written).
                it->setData(i + 1, Qt::UserRole, t);
            }
            // Called last, when the row already has its tick, texts and kept values, so an
            // override can restyle or change a complete row.
            dodano(it, r);
        }
    });
}

void TF_SelectLista::WybierzWszystko() {
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

void TF_SelectLista::Odwroc() {
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = m_list->topLevelItem(i);
        it->setCheckState(0, it->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

bool TF_SelectLista::Zapisz() {
    if (ReadOnly()) {
        ShowWarning(QStringLiteral("Masz dostęp tylko do odczytu. Zmiany w tym oknie są niedozwolone."));
        return false;
    }
    // The ticked rows are gathered before writing starts. Ticks changed while events are processed
    // in the loop below therefore do not alter what is written, and both passes go over the same
    // rows.
    QList<QTreeWidgetItem*> wiersze;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->checkState(0) == Qt::Checked)
            wiersze << m_list->topLevelItem(i);
    // oznacz processes pending events during the write. With both panels disabled, a click there
    // can neither start a second write nor reload the list, which would delete the items that
    // wiersze points to.
    m_buttons->setEnabled(false);
    m_panel->setEnabled(false);
    // Marks a row's progress in the tick column. "..." also blanks the other columns, and they
    // stay blank under the later marks; IloscWpisana recognises a row being written by this same
    // text. Processing events lets the mark appear while the loop is still running.
    auto oznacz = [this](QTreeWidgetItem* it, const QString& znak) {
        if (znak == QLatin1String("..."))
            for (int c = 1; c < m_list->columnCount(); ++c)
                it->setText(c, QString());
        it->setText(0, znak);
        QApplication::processEvents();
    };
    const bool ok = Guarded([&] {
        DbConnection& c = Conn();
        DbTransaction tx(c);
        // Runs inside the transaction, so whatever an override does here is undone too if a later
        // row fails. It also runs when no row is ticked.
        przedZapisem(c);
        for (QTreeWidgetItem* it : wiersze) {
            oznacz(it, QStringLiteral("..."));
            zapiszWiersz(c, it);
            oznacz(it, dwaPrzebiegi() ? QStringLiteral("---") : QStringLiteral("Ok"));
        }
        // The second pass starts only after every ticked row has been through the first. If two
        // rows shared a key, handling them one by one would run the second row's removal after the
        // first row's addition.
        if (dwaPrzebiegi())
            for (QTreeWidgetItem* it : wiersze) {
                zapiszWierszDrugi(c, it);
                oznacz(it, QStringLiteral("Ok"));
            }
        // Reached only when no step has thrown; an exception leaves the block before this line and
        // makes ok false.
        tx.commit();
    });
    m_buttons->setEnabled(true);
    m_panel->setEnabled(true);
    if (!ok) {
        // Nothing was written: show the rows as they are again.
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            // The texts come back from Qt::UserRole without a new query, blanked or not. The ticks
            // are not touched, so the user can try again with the same choice.
            QTreeWidgetItem* it = m_list->topLevelItem(i);
            it->setText(0, QString());
            for (int c = 1; c < m_list->columnCount(); ++c)
                it->setText(c, it->data(c, Qt::UserRole).toString());
        }
        return false;
    }
    // The data is already committed here, so nothing done in poZapisie can take it back. It runs
    // before the window closes and still has m_dokUid at hand.
    poZapisie();
    CloseWindow();
    return true;
}

void TF_SelectLista::poZapisie() {
    // The first call returns the hook, the second pair of parentheses below runs it. While no hook
    // is set, nothing is reloaded.
    if (OdswiezPozycjeSzybkiejSprzedazyHook())
        RunOptional(QStringLiteral("TF_SelectLista.OdswiezPozycje"), [] { OdswiezPozycjeSzybkiejSprzedazyHook()(); });
}

// --- standing items ---

TF_SelectStaleIndeksy::TF_SelectStaleIndeksy(QWidget* parent)
    : TF_SelectLista(QStringLiteral("F_SelectStaleIndeksy"), QStringLiteral("Wybierz pozycje stałych indeksów"),
                     {{QStringLiteral("Nazwa"), QStringLiteral("Nazwa")},
                      {QStringLiteral("Indeks"), QStringLiteral("Indeks")},
                      {QStringLiteral("Cena"), QStringLiteral("Cena")},
                      {QStringLiteral("Ilosc"), QStringLiteral("Ilość")},
                      {QStringLiteral("UID"), QStringLiteral("UID"), 0, {}, true}},
                     parent) {}

DbRows TF_SelectStaleIndeksy::pobierz() {
    return StockOpsDb::ListaStalychIndeksow(Conn(), m_dokUid);
}

void TF_SelectStaleIndeksy::zapiszWiersz(DbConnection& c, QTreeWidgetItem* item) {
    // Only the item's UID and its price go into the copy. The Ilosc column is there for the user
    // to see and is not passed on.
    StockOpsDb::KopiujStalyIndeks(c, Pole(item, QStringLiteral("UID")), m_dokUid, G().CurrentUser,
                                  LiczbaDoBazy(Pole(item, QStringLiteral("Cena"))));
}

// --- lines to correct ---

TF_SelectPozKor::TF_SelectPozKor(QWidget* parent)
    : TF_SelectLista(QStringLiteral("F_SelectPozKor"), QStringLiteral("Wybierz pozycje do korekty"),
                     {{QStringLiteral("Nazwa"), QStringLiteral("Nazwa")},
                      {QStringLiteral("IndeksKlienta"), QStringLiteral("Indeks")},
                      {QStringLiteral("Cena"), QStringLiteral("Cena")},
                      {QStringLiteral("IloscKlienta"), QStringLiteral("Ilość")},
                      {QStringLiteral("NrMag"), QStringLiteral("Magazyn")},
                      {QStringLiteral("UID"), QStringLiteral("SourceUID"), 0, {}, true},
                      {QStringLiteral("WK"), QStringLiteral("WK"), 0, {}, true},
                      {QStringLiteral("CenaBrutto"), QStringLiteral("CenaBrutto"), 0, {}, true},
                      {QStringLiteral("CenaZakupu"), QStringLiteral("CenaZakupu"), 0, {}, true},
                      {QStringLiteral("Indeks"), QStringLiteral("Indeks"), 0, {}, true},
                      {QStringLiteral("IloscBrutto"), QStringLiteral("Ilość brutto")},
                      {QStringLiteral("UpustProcent"), QStringLiteral("UpustProcent"), 0, {}, true}},
                     parent) {}

DbRows TF_SelectPozKor::pobierz() {
    return StockOpsDb::ListaPozycjiDoKorekty(Conn(), m_dokUid);
}

void TF_SelectPozKor::zapiszWiersz(DbConnection& c, QTreeWidgetItem* item) {
    const std::optional<int> mag = MagazynKorekty(Pole(item, QStringLiteral("NrMag")));
    const QString zrodlo = Pole(item, QStringLiteral("UID"));
    // A row with a source UID is copied from that line. A row without one is built below from the
    // values kept in the list, so the columns read there must stay in the constructor's list: a
    // missing one would silently come through as empty text.
    if (!zrodlo.isEmpty()) {
        StockOpsDb::KorektaKopiujPozycje(c, zrodlo, m_dokUid, mag);
        return;
    }
    StockOpsDb::TPozycjaKorekty p;
    // toInt gives 0 for text that is no number, so an empty WK is sent as 0.
    p.wk = Pole(item, QStringLiteral("WK")).toInt();
    p.indeks = Pole(item, QStringLiteral("Indeks"));
    p.indeksKlienta = Pole(item, QStringLiteral("IndeksKlienta"));
    p.cena = LiczbaDoBazy(Pole(item, QStringLiteral("Cena")));
    p.cenaBrutto = LiczbaDoBazy(Pole(item, QStringLiteral("CenaBrutto")));
    p.cenaZakupu = LiczbaDoBazy(Pole(item, QStringLiteral("CenaZakupu")));
    p.iloscBrutto = LiczbaDoBazy(Pole(item, QStringLiteral("IloscBrutto")));
    p.iloscKlienta = LiczbaDoBazy(Pole(item, QStringLiteral("IloscKlienta")));
    p.upustProcent = LiczbaDoBazy(Pole(item, QStringLiteral("UpustProcent")));
    StockOpsDb::KorektaTworzPozycje(c, p, m_dokUid, mag);
}

// --- invoices of a correction over a period ---

TF_SelectFakKorOkr::TF_SelectFakKorOkr(QWidget* parent)
    : TF_SelectLista(QStringLiteral("F_SelectFakKorOkr"), QStringLiteral("Wybierz faktury do korekty okresowej"),
                     {{QStringLiteral("Typ"), QStringLiteral("Typ")},
                      {QStringLiteral("KodDok"), QStringLiteral("Kod dok.")},
                      {QStringLiteral("Prefix"), QStringLiteral("Prefix")},
                      {QStringLiteral("NrDokumentu"), QStringLiteral("Nr dokumentu")},
                      {QStringLiteral("Suffix"), QStringLiteral("Suffix")},
                      {QStringLiteral("DataWystawienia"), QStringLiteral("Data wystawienia")},
                      {QStringLiteral("UID"), QStringLiteral("UID"), 0, {}, true}},
                     parent) {
    // Safe to cast only because the base constructor, which has already run, gave the panel a
    // QHBoxLayout.
    auto* h = static_cast<QHBoxLayout*>(panelSterowania()->layout());
    m_pomin = new QLineEdit(panelSterowania());
    m_pomin->setObjectName(QStringLiteral("edPomin"));
    m_pomin->setToolTip(QStringLiteral("Np. 350, 530, 110"));
    m_wszystkie = new QCheckBox(QStringLiteral("wszystkie Płatnika"), panelSterowania());
    m_wszystkie->setObjectName(QStringLiteral("cbWszystkiePlatnika"));
    auto* odswiez = new QPushButton(QStringLiteral("&Odśwież"), panelSterowania());
    odswiez->setObjectName(QStringLiteral("btnOdswiez"));
    h->addWidget(new QLabel(QStringLiteral("Pomiń z kodami:"), panelSterowania()));
    h->addWidget(m_pomin, 1);
    h->addWidget(m_wszystkie);
    h->addWidget(odswiez);
    // Reloading applies the current filter fields. Rows that come back are new items and start
    // ticked, so ticks the user had removed are lost; an empty answer keeps the old rows and their
    // ticks.
    connect(odswiez, &QPushButton::clicked, this, [this] { Wczytaj(); });
}

DbRows TF_SelectFakKorOkr::pobierz() {
    return StockOpsDb::ListaFakturDoKorekty(Conn(), m_dokUid, m_pomin->text(), m_wszystkie->isChecked());
}

void TF_SelectFakKorOkr::przedZapisem(DbConnection& c) {
    // Comes before the first DodajFaktureKorekty and in the same transaction, so a failing row
    // also undoes this step.
    StockOpsDb::UsunFakturyKorekty(c, m_dokUid);
}

void TF_SelectFakKorOkr::zapiszWiersz(DbConnection& c, QTreeWidgetItem* item) {
    StockOpsDb::DodajFaktureKorekty(c, m_dokUid, Pole(item, QStringLiteral("UID")));
}

void TF_SelectFakKorOkr::poZapisie() {
    // The base version is not called, so the quick-sale lines are not reloaded here. The UID is
    // copied because the queued call runs after this window has been told to close. Using qApp as
    // its context, not this window, keeps the call alive even if the window is destroyed first.
    const QString uid = m_dokUid;
    // The invoices are chosen: their lines are picked next.
    QMetaObject::invokeMethod(
        qApp, [uid] { OtworzPozycjeDoKorekty(uid); }, Qt::QueuedConnection);
}

// --- packaging ---

TF_SelectOpakowania::TF_SelectOpakowania(QWidget* parent)
    : TF_SelectLista(QStringLiteral("F_SelectOpakowania"), QStringLiteral("Wybierz opakowania do rozliczenia"),
                     {{QStringLiteral("Nazwa"), QStringLiteral("Nazwa")},
                      {QStringLiteral("WK"), QStringLiteral("WK")},
                      {QStringLiteral("Indeks"), QStringLiteral("Indeks")},
                      {QStringLiteral("Jest"), QStringLiteral("Jest")},
                      {QStringLiteral("Ilosc"), QStringLiteral("Ilość")},
                      {QStringLiteral("Towar"), QStringLiteral("Towar")}},
                     parent) {
    auto* h = static_cast<QHBoxLayout*>(panelSterowania()->layout());
    m_ilosc = new QLineEdit(panelSterowania());
    m_ilosc->setObjectName(QStringLiteral("edIlosc"));
    m_ilosc->setMaximumWidth(120);
    m_ilosc->setAlignment(Qt::AlignRight);
    h->addWidget(new QLabel(QStringLiteral("Ilość"), panelSterowania()));
    h->addWidget(m_ilosc);
    h->addStretch();
    connect(Lista(), &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* cur) {
        // There is no current item when the list is emptied, for example on a reload. Column 5 is
        // Ilosc: it is the fifth field, after Nazwa, WK, Indeks and Jest, and column 0 is the
        // tick. IloscWpisana uses the same number, so reordering the columns means changing both.
        if (cur)
            m_ilosc->setText(cur->text(5));
    });
    connect(m_ilosc, &QLineEdit::editingFinished, this, [this] { IloscWpisana(); });
}

void TF_SelectOpakowania::IloscWpisana() {
    QTreeWidgetItem* it = Lista()->currentItem();
    // A row under "..." is just being written and has its texts blanked, so its quantity must not
    // change now.
    if (!it || it->text(0) == QLatin1String("..."))
        return;
    const QString t = LiczbaZPrzecinkiem(m_ilosc->text()) ? m_ilosc->text().trimmed() : QStringLiteral("0");
    it->setText(5, t);
    // The kept value has to follow the text: the second pass reads the quantity from here through
    // Pole, and a failed write restores the column from here. Setting the text alone would show
    // the new number but write the old one.
    it->setData(5, Qt::UserRole, t);
}

DbRows TF_SelectOpakowania::pobierz() {
    return StockOpsDb::ListaOpakowan(Conn(), m_dokUid);
}

void TF_SelectOpakowania::dodano(QTreeWidgetItem* item, const DbRow& r) {
    // Dodatkowe is not among the list's columns, so it can be read only here, while the database
    // row is at hand.
    if (!r.boolean(QStringLiteral("Dodatkowe")))
        return;
    // Packaging no goods of the document need.
    for (int c = 0; c < Lista()->columnCount(); ++c) {
        item->setBackground(c, QColor(0xF0, 0xF0, 0xF8));
        item->setForeground(c, QColor(0x80, 0x80, 0xC0));
    }
}

void TF_SelectOpakowania::zapiszWiersz(DbConnection& c, QTreeWidgetItem* item) {
    // First pass: the removal is keyed by WK and Indeks, without the quantity, which only the
    // second pass uses.
    StockOpsDb::UsunOpakowania(c, m_dokUid, Pole(item, QStringLiteral("WK")).toInt(),
                               Pole(item, QStringLiteral("Indeks")));
}

void TF_SelectOpakowania::zapiszWierszDrugi(DbConnection& c, QTreeWidgetItem* item) {
    // The quantity is the one last entered for the row, or the one loaded if the user changed
    // nothing.
    StockOpsDb::DodajOpakowanie(c, m_dokUid, Pole(item, QStringLiteral("WK")).toInt(),
                                Pole(item, QStringLiteral("Indeks")), LiczbaDoBazy(Pole(item, QStringLiteral("Ilosc"))),
                                G().CurrentUser);
}

// --- opening ---

namespace {
template <class T> T* Otworz(const QString& cls, const QString& dokUid) {
    // If ShowMyForm gives no window, or one of another class, the cast yields null; nothing is
    // loaded then and the caller receives null.
    auto* w = qobject_cast<T*>(ShowMyForm(cls));
    if (w)
        w->Otworz(dokUid);
    return w;
}
} // namespace

TF_SelectStaleIndeksy* OtworzStaleIndeksy(const QString& dokUid) {
    return Otworz<TF_SelectStaleIndeksy>(QStringLiteral("TF_SelectStaleIndeksy"), dokUid);
}

TF_SelectPozKor* OtworzPozycjeDoKorekty(const QString& dokUid) {
    return Otworz<TF_SelectPozKor>(QStringLiteral("TF_SelectPozKor"), dokUid);
}

TF_SelectFakKorOkr* OtworzFakturyKorektyOkresowej(const QString& dokUid) {
    return Otworz<TF_SelectFakKorOkr>(QStringLiteral("TF_SelectFakKorOkr"), dokUid);
}

TF_SelectOpakowania* OtworzOpakowania(const QString& dokUid, bool zaznaczWszystkie) {
    auto* w = qobject_cast<TF_SelectOpakowania*>(ShowMyForm(QStringLiteral("TF_SelectOpakowania")));
    if (w) {
        w->Otworz(dokUid);
        // Must follow Otworz, because the rows exist only after loading and this picker creates
        // them unticked.
        if (zaznaczWszystkie)
            w->WybierzWszystko();
    }
    return w;
}

} // namespace kalvero
