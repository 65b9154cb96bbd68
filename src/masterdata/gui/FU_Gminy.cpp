/*
 * Shows a hierarchy of symbols as a tree and lets the user add, change and delete its nodes. The
 * rows are loaded once, when the window is first shown; after that each change goes to the
 * database first and, if accepted, is repeated in the tree by hand. m_tryb says which operation is
 * under way and m_bezczynny blocks new ones while the database is being written. A node's symbol
 * is read back from its displayed text, and wstaw uses symbol prefixes to find its place. Changes
 * raise m_zmieniono, which makes closeEvent bring the stored levels up to date.
 */
#include "FU_Gminy.h"

#include "FU_Dialog.h"
#include "U_Languages.h"
#include "U_MainConnection.h"
#include "U_MyDB.h"
#include "U_SysExceptions.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace kalvero {

namespace {
constexpr int RoleObraz = Qt::UserRole + 1; // 0 offered in look-up hints, 1 not

// Draws each icon on first request and keeps it for later calls. The argument indexes a
// two-element array, so it must be 0 or 1.
QIcon obraz(int n) {
    static QIcon icons[2];
    if (icons[n].isNull()) {
        QPixmap pm(12, 12);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(n == 0 ? QColor(0, 110, 0) : QColor(120, 120, 120));
        p.setBrush(n == 0 ? QColor(80, 190, 80) : QColor(215, 215, 215));
        p.drawEllipse(1, 1, 10, 10);
        p.end();
        icons[n] = QIcon(pm);
    }
    return icons[n];
}

// A node's children, as the list of siblings that a node of that parent lies in (the roots for none).
int childCount(QTreeWidget* t, QTreeWidgetItem* parent) {
    return parent ? parent->childCount() : t->topLevelItemCount();
}
QTreeWidgetItem* wezelNa(QTreeWidget* t, QTreeWidgetItem* parent, int i) {
    return parent ? parent->child(i) : t->topLevelItem(i);
}
int indexIn(QTreeWidget* t, QTreeWidgetItem* parent, QTreeWidgetItem* it) {
    return parent ? parent->indexOfChild(it) : t->indexOfTopLevelItem(it);
}
void insertAt(QTreeWidget* t, QTreeWidgetItem* parent, int i, QTreeWidgetItem* it) {
    if (parent)
        parent->insertChild(i, it);
    else
        t->insertTopLevelItem(i, it);
}
// Detaches the node with its subtree without deleting it; the caller must insert it elsewhere or
// delete it.
QTreeWidgetItem* takeAt(QTreeWidget* t, QTreeWidgetItem* parent, int i) {
    return parent ? parent->takeChild(i) : t->takeTopLevelItem(i);
}
} // namespace

// The window's name is the class name without its first letter: "TfGminy" would give "fGminy".
TfGminy::TfGminy(const TGminyDef& def, QWidget* parent)
    : TDataWindow(QString::fromLatin1(def.klasa).mid(1), QString::fromUtf8(def.tytul), parent), m_def(def) {
    // The question is held in a member, so it can be replaced. "No" is the default button, so a
    // stray Enter does not confirm a deletion.
    Pytanie = [this](const QString& caption, const QString& text) {
        return QMessageBox::question(this, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
               QMessageBox::Yes;
    };
    auto* v = new QVBoxLayout(this);
    m_gora = new QWidget(this);
    m_gora->setObjectName(QStringLiteral("panGora"));
    auto* g = new QHBoxLayout(m_gora);
    g->setContentsMargins(0, 0, 0, 0);
    auto* zwin = new QPushButton(QStringLiteral("-"), m_gora);
    zwin->setObjectName(QStringLiteral("btnZwin"));
    auto* rozwin = new QPushButton(QStringLiteral("+"), m_gora);
    rozwin->setObjectName(QStringLiteral("btnRozwin"));
    for (QPushButton* b : {zwin, rozwin})
        b->setFixedWidth(28);
    m_szukaj = new QLineEdit(m_gora);
    m_szukaj->setObjectName(QStringLiteral("edSzukaj"));
    m_szukaj->setMaxLength(10);
    auto* ls = new QLabel(QStringLiteral("P&rzejdź do symbolu:"), m_gora);
    ls->setBuddy(m_szukaj);
    g->addWidget(zwin);
    g->addWidget(rozwin);
    g->addSpacing(12);
    g->addWidget(ls);
    g->addWidget(m_szukaj);
    g->addStretch(1);
    v->addWidget(m_gora);

    m_drzewo = new QTreeWidget(this);
    m_drzewo->setObjectName(QStringLiteral("tvObiekty"));
    m_drzewo->setHeaderHidden(true);
    m_drzewo->setUniformRowHeights(true);
    v->addWidget(m_drzewo, 1);

    m_dane = new QWidget(this);
    m_dane->setObjectName(QStringLiteral("panDane"));
    auto* d = new QGridLayout(m_dane);
    m_symbol = new QLineEdit(m_dane);
    m_symbol->setObjectName(QStringLiteral("edSymbol"));
    m_symbol->setMaxLength(6);
    m_symbol->setMaximumWidth(90);
    m_nazwa = new QLineEdit(m_dane);
    m_nazwa->setObjectName(QStringLiteral("edNazwa"));
    m_nazwa->setMaxLength(100);
    auto row = [&](int r, const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, m_dane);
        l->setBuddy(w);
        d->addWidget(l, r, 0);
        d->addWidget(w, r, 1);
    };
    row(0, QStringLiteral("Symbol"), m_symbol);
    row(1, QStringLiteral("Nazwa"), m_nazwa);
    // These two controls are created only for definitions with the gminy flag. Code that uses them
    // must first test that flag or the pointer.
    if (m_def.gminy) {
        m_widoczny = new QCheckBox(QStringLiteral("Widoczny na podpowiedziach"), m_dane);
        m_widoczny->setObjectName(QStringLiteral("cbWidoczny"));
        d->addWidget(m_widoczny, 2, 1);
        m_podzial = new QComboBox(m_dane);
        m_podzial->setObjectName(QStringLiteral("cmbPodzial"));
        row(3, QStringLiteral("Dodatkowy podział terytorialny"), m_podzial);
    }
    v->addWidget(m_dane);

    m_przyciski = new QWidget(this);
    m_przyciski->setObjectName(QStringLiteral("panPrzyciski"));
    auto* b = new QHBoxLayout(m_przyciski);
    b->setContentsMargins(0, 0, 0, 0);
    auto button = [&](const QString& text, const char* name) {
        auto* p = new QPushButton(text, m_przyciski);
        p->setObjectName(QString::fromLatin1(name));
        b->addWidget(p);
        return p;
    };
    m_dodaj = button(QStringLiteral("&Dodaj"), "btnDodaj");
    m_usun = button(QStringLiteral("&Usuń"), "btnUsun");
    m_popraw = button(QStringLiteral("P&opraw"), "btnPopraw");
    b->addStretch(1);
    m_zapisz = button(QStringLiteral("&Zapisz"), "btnZapisz");
    m_porzuc = button(QStringLiteral("&Porzuć"), "btnPorzuc");
    m_zakoncz = button(QStringLiteral("&Zakończ"), "btnZakoncz");
    v->addWidget(m_przyciski);

    connect(zwin, &QPushButton::clicked, this, [this] { ZwinWszystko(); });
    connect(rozwin, &QPushButton::clicked, this, [this] { RozwinWszystko(); });
    connect(m_szukaj, &QLineEdit::returnPressed, this, [this] { PrzejdzDoSymbolu(m_szukaj->text()); });
    connect(m_dodaj, &QPushButton::clicked, this, [this] { Dodaj(); });
    connect(m_usun, &QPushButton::clicked, this, [this] { Usun(); });
    connect(m_popraw, &QPushButton::clicked, this, [this] { Popraw(); });
    connect(m_zapisz, &QPushButton::clicked, this, [this] { Zapisz(); });
    connect(m_porzuc, &QPushButton::clicked, this, [this] { Porzuc(); });
    connect(m_zakoncz, &QPushButton::clicked, this, [this] { CloseWindow(); });
    // Esc abandons an edit in progress and does nothing in the other modes.
    SetEscAction([this] {
        if (m_tryb == Tryb::Dodawanie || m_tryb == Tryb::Poprawianie)
            Porzuc();
    });
    // A node being added or changed is typed into the window's own fields: closing asks before dropping it.
    AddOwnEdit([this] { return m_tryb == Tryb::Dodawanie || m_tryb == Tryb::Poprawianie; },
               [this] {
                   m_edytowany = nullptr;
                   ustawTryb(Tryb::Przegladanie);
               });
    ustawTryb(Tryb::Przegladanie);
    resize(560, 520);
}

TfGminy::~TfGminy() = default;

void TfGminy::AfterShowData() {
    if (m_wczytane)
        return;
    // Raised before loading, so showing the window again does not rebuild the tree, even if the
    // first load failed.
    m_wczytane = true;
    wczytaj();
}

void TfGminy::wczytaj() {
    const QList<TGmina> rows = WczytajGminy(MainConnection(), m_def);
    QStringList symbole;
    for (const TGmina& g : rows)
        symbole << g.Symbol;
    // Gives for each row the index of its parent row, negative for a root. The loop below looks
    // the parent up in items, so a parent has to come before its children in rows.
    const QVector<int> rodzice = Rodzice(symbole);
    m_drzewo->setUpdatesEnabled(false);
    m_drzewo->clear();
    QVector<QTreeWidgetItem*> items(rows.size(), nullptr);
    for (int i = 0; i < rows.size(); ++i) {
        auto* it = rodzice[i] < 0 ? new QTreeWidgetItem(m_drzewo) : new QTreeWidgetItem(items[rodzice[i]]);
        ustawWezel(it, rows[i]);
        items[i] = it;
    }
    m_drzewo->setUpdatesEnabled(true);
    if (m_podzial) {
        m_podzial->clear();
        // The empty first entry stands for no division. Dodaj and Popraw select index 0 to mean
        // exactly that.
        m_podzial->addItem(QString(), QString());
        for (const TPodzial& p : ListaPodzialow(MainConnection()))
            m_podzial->addItem(p.Symbol + QStringLiteral("  ") + p.NazwaP, p.Symbol);
    }
}

// The text set here is also the node's only record of its symbol; SymbolWezla takes it out again
// for searching, saving and deleting, so the two formats must agree.
void TfGminy::ustawWezel(QTreeWidgetItem* it, const TGmina& g) {
    it->setText(0, TekstWezla(g, m_def.gminy));
    if (m_def.gminy) {
        const int n = g.Widoczny ? 0 : 1;
        it->setData(0, RoleObraz, n);
        it->setIcon(0, obraz(n));
    }
}

// Walks the whole tree and returns the node whose symbol matches exactly, or null.
QTreeWidgetItem* TfGminy::Wezel(const QString& symbol) const {
    for (QTreeWidgetItemIterator i(m_drzewo); *i; ++i)
        if (SymbolWezla((*i)->text(0)) == symbol)
            return *i;
    return nullptr;
}

// Switches the controls to the given mode. While adding or changing, the tree is disabled, so the
// user cannot move to another node under the open fields. Returning to Przegladanie also raises
// m_bezczynny, which Usun relies on after lowering it.
void TfGminy::ustawTryb(Tryb t) {
    m_tryb = t;
    const bool edycja = t == Tryb::Dodawanie || t == Tryb::Poprawianie;
    for (QPushButton* p : {m_dodaj, m_usun, m_popraw, m_zakoncz})
        p->setVisible(!edycja);
    for (QPushButton* p : {m_zapisz, m_porzuc})
        p->setVisible(edycja);
    m_dane->setVisible(edycja);
    m_gora->setEnabled(t != Tryb::Usuwanie);
    m_przyciski->setVisible(t != Tryb::Usuwanie);
    if (t == Tryb::Przegladanie) {
        m_bezczynny = true;
        m_drzewo->setFocus();
    }
    m_drzewo->setEnabled(!edycja);
}

// Shows a message when the window is read-only. Callers therefore test it last, so the message
// appears only when the operation could otherwise have started.
bool TfGminy::mozeZmieniac() {
    if (!ReadOnly())
        return true;
    ShowDialog(dkInformacja, GetMsg(QStringLiteral("MSGBOX_2")), dbZamknij, nullptr, 1, QStringLiteral("NO BEEP"),
               true);
    return false;
}

void TfGminy::Dodaj() {
    if (!m_bezczynny || m_tryb != Tryb::Przegladanie || !mozeZmieniac())
        return;
    m_symbol->clear();
    m_nazwa->clear();
    if (m_widoczny)
        m_widoczny->setChecked(true);
    if (m_podzial)
        m_podzial->setCurrentIndex(0);
    // No existing node belongs to an addition; Zapisz chooses its path by m_tryb.
    m_edytowany = nullptr;
    ustawTryb(Tryb::Dodawanie);
    m_symbol->setFocus();
}

void TfGminy::Popraw() {
    QTreeWidgetItem* it = m_drzewo->currentItem();
    if (!m_bezczynny || m_tryb != Tryb::Przegladanie || !it || !mozeZmieniac())
        return;
    const QString tekst = it->text(0);
    const QString symbol = SymbolWezla(tekst);
    // The name follows the first " - ": from "0201 - Nowa (A)" reszta becomes "Nowa (A)". Adding 3
    // skips the separator, and 100 is the name field's own limit. Without a separator the name is
    // empty.
    const qsizetype at = tekst.indexOf(QStringLiteral(" - "));
    const QString reszta = at < 0 ? QString() : tekst.mid(at + 3).left(100).trimmed();
    m_symbol->setText(symbol);
    m_nazwa->setText(reszta);
    if (m_def.gminy) {
        m_widoczny->setChecked(it->data(0, RoleObraz).toInt() == 0);
        m_podzial->setCurrentIndex(0);
        // Only a text ending in a bracket can carry a division, so other nodes are filled without
        // a query. If the row is not found, the text after the separator stays as the name.
        if (reszta.endsWith(QLatin1Char(')'))) {
            // The name itself may hold brackets: the row tells name and division apart.
            if (const std::optional<TGmina> g = WczytajGmine(MainConnection(), m_def, symbol)) {
                m_nazwa->setText(g->Nazwa);
                // findData gives -1 for a division that is not in the list, and the empty entry is
                // chosen instead.
                const int i = m_podzial->findData(g->Podzial);
                m_podzial->setCurrentIndex(i < 0 ? 0 : i);
            }
        }
    }
    // Zapisz needs this node to learn the old symbol and to update or move it in the tree.
    m_edytowany = it;
    ustawTryb(Tryb::Poprawianie);
    m_nazwa->setFocus();
}

void TfGminy::Usun() {
    if (!m_bezczynny || m_tryb != Tryb::Przegladanie || !mozeZmieniac())
        return;
    // The mode is held while the question is open, so Dodaj, Popraw and a second Usun return at
    // once. With no current node the method just falls through to browsing again.
    ustawTryb(Tryb::Usuwanie);
    if (QTreeWidgetItem* it = m_drzewo->currentItem()) {
        const QString text =
            QStringLiteral("Na pewno usunąć obiekt \r") + it->text(0) + QStringLiteral("\ri wszystkie jego pochodne?");
        if (Pytanie(QStringLiteral("Kalvero Magazynowy"), text)) {
            // Blocks searching, folding and edits during the database call; ustawTryb at the end
            // raises it again. The node is deleted only after the database accepted, and its whole
            // subtree goes with it.
            m_bezczynny = false;
            // A refused delete is shown and leaves the tree as it was.
            if (Guarded([&] { GminaUsun(MainConnection(), m_def, SymbolWezla(it->text(0))); }))
                delete it;
        }
    }
    m_zmieniono = true;
    ustawTryb(Tryb::Przegladanie);
}

void TfGminy::Zapisz() {
    if (!m_bezczynny || (m_tryb != Tryb::Dodawanie && m_tryb != Tryb::Poprawianie))
        return;
    // Checked before any flag changes, so after the warning the user goes on typing in the same
    // mode. Values made only of spaces count as empty.
    if (m_symbol->text().trimmed().isEmpty() || m_nazwa->text().trimmed().isEmpty()) {
        ShowWarningBox(this, QStringLiteral("Kalvero Magazynowy"), QStringLiteral("Wypełnij Symbol i Nazwę obiektu"));
        return;
    }
    m_zmieniono = true;
    // Stops a second Zapisz or a Porzuc from starting during the write. It is raised again after
    // Guarded for success and failure alike, because the failed edit must remain usable.
    m_bezczynny = false;
    TGmina g;
    g.Symbol = m_symbol->text().trimmed();
    g.Nazwa = m_nazwa->text().trimmed();
    if (m_def.gminy) {
        g.Widoczny = m_widoczny->isChecked();
        g.Podzial = m_podzial->currentData().toString();
    }
    // A refused change is shown; the window keeps what was typed and the tree stays as it was.
    const bool ok = Guarded([&] {
        if (m_tryb == Tryb::Dodawanie) {
            // The database comes first: if it refuses, wstaw is not reached and the tree gets no
            // node without a row.
            GminaDodaj(MainConnection(), m_def, g);
            wstaw(g);
        } else {
            // The symbol field may already hold a new value, so the old one, by which the row is
            // found, comes from the node's text.
            const QString stary = SymbolWezla(m_edytowany->text(0));
            GminaPopraw(MainConnection(), m_def, stary, g);
            // A new symbol can belong elsewhere in the tree. Changing 0201 to 0301 leaves child
            // 020101 under 02, in the old node's place, and wstaw puts the new node under 03. The
            // old node is deleted on the way, so m_edytowany must be cleared.
            if (stary != g.Symbol) {
                usunWezelZachowajDzieci(m_edytowany);
                m_edytowany = nullptr;
                wstaw(g);
            } else {
                ustawWezel(m_edytowany, g);
                m_drzewo->setCurrentItem(m_edytowany);
            }
        }
    });
    m_bezczynny = true;
    // The mark is set after a failure and cleared after a success. Only a success returns to
    // browsing; otherwise the fields stay open with their contents.
    ShowNotSaved(!ok);
    if (ok)
        ustawTryb(Tryb::Przegladanie);
}

// Ends an edit without writing anything. Dodaj and Popraw fill the fields anew, so what was typed
// needs no clearing here.
void TfGminy::Porzuc() {
    if (!m_bezczynny)
        return;
    m_edytowany = nullptr;
    ShowNotSaved(false);
    ustawTryb(Tryb::Przegladanie);
}

// Inserts a node by its symbol and returns it, relying on siblings being sorted by symbol. For
// 0202 in a tree where 02 holds 0201 and 0203, the loop enters 02 because its symbol is a prefix,
// passes 0201 and stops at 0203; the new node goes before it.
QTreeWidgetItem* TfGminy::wstaw(const TGmina& g) {
    const QString s = g.Symbol.trimmed();
    QTreeWidgetItem* parent = nullptr;
    int i = 0;
    QTreeWidgetItem* stop = nullptr;
    while (i < childCount(m_drzewo, parent)) {
        QTreeWidgetItem* node = wezelNa(m_drzewo, parent, i);
        const QString sym = SymbolWezla(node->text(0));
        // A symbol already in the tree has its node refreshed, so no duplicate appears.
        if (sym == s) {
            ustawWezel(node, g);
            m_drzewo->setCurrentItem(node);
            m_drzewo->setFocus();
            return node;
        }
        // The new symbol begins with this node's symbol, so the search restarts among that node's
        // children.
        if (s.startsWith(sym)) {
            parent = node;
            i = 0;
            continue;
        }
        if (sym.compare(s) > 0) {
            stop = node;
            break;
        }
        ++i;
    }
    auto* it = new QTreeWidgetItem;
    ustawWezel(it, g);
    if (stop) {
        // The new node takes the place of stop, which moves to at + 1, where the loop below
        // begins. Inserting 02 before 0201, 0202 and 03 moves the first two under it and leaves 03
        // as its sibling.
        const int at = indexIn(m_drzewo, parent, stop);
        insertAt(m_drzewo, parent, at, it);
        // The following siblings that belong under the new node move there, in order.
        for (int k = at + 1; k < childCount(m_drzewo, parent);) {
            // Taking a node out brings the next sibling to the same k, so k advances only when a
            // node stays.
            QTreeWidgetItem* sib = wezelNa(m_drzewo, parent, k);
            if (sib->text(0).startsWith(s))
                it->addChild(takeAt(m_drzewo, parent, k));
            else
                ++k;
        }
    } else {
        // No sibling has a greater symbol, or the level is empty, so the node goes last. Symbols
        // that extend it would sort after it, so there are none to move under it.
        insertAt(m_drzewo, parent, childCount(m_drzewo, parent), it);
    }
    if (parent)
        parent->setExpanded(true);
    m_drzewo->setCurrentItem(it);
    m_drzewo->setFocus();
    return it;
}

// Removes one node and puts its children in its place, in their old order. They must be detached
// first, since deleting a tree item deletes the children it still holds. The pointer passed in is
// invalid afterwards.
void TfGminy::usunWezelZachowajDzieci(QTreeWidgetItem* it) {
    QTreeWidgetItem* parent = it->parent();
    int at = indexIn(m_drzewo, parent, it);
    const QList<QTreeWidgetItem*> children = it->takeChildren();
    for (QTreeWidgetItem* c : children)
        insertAt(m_drzewo, parent, at++, c);
    delete it;
}

// Selects the first node, in tree order, whose text cut to the length typed is not less than it.
// For "03" among 02, 0201 and 04 that is 04. If every node is smaller, the last one is chosen;
// blank input does nothing.
void TfGminy::PrzejdzDoSymbolu(const QString& tekst) {
    if (!m_bezczynny)
        return;
    const QString t = tekst.trimmed();
    if (t.isEmpty())
        return;
    QTreeWidgetItem* found = nullptr;
    QTreeWidgetItem* last = nullptr;
    for (QTreeWidgetItemIterator i(m_drzewo); *i; ++i) {
        // The walk goes on after a match because only its end tells which node is last.
        last = *i;
        if (!found && (*i)->text(0).left(t.size()).compare(t) >= 0)
            found = *i;
    }
    if (QTreeWidgetItem* it = found ? found : last) {
        m_drzewo->setCurrentItem(it);
        m_drzewo->scrollToItem(it);
    }
    m_drzewo->setFocus();
}

void TfGminy::ZwinWszystko() {
    if (m_bezczynny)
        m_drzewo->collapseAll();
}

void TfGminy::RozwinWszystko() {
    if (m_bezczynny)
        m_drzewo->expandAll();
}

// The level update runs before the base class decides about closing. The flag is then lowered, so
// a further close event repeats the work only after new changes.
void TfGminy::closeEvent(QCloseEvent* e) {
    if (m_zmieniono) {
        // The levels follow the tree's changes once, when the window closes.
        Guarded([this] { GminaPoziomy(MainConnection(), m_def); });
        m_zmieniono = false;
    }
    TDataWindow::closeEvent(e);
}

} // namespace kalvero
