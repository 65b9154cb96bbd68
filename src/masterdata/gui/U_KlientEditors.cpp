/*
 * Turns a list of text entries into a data-bound editing panel and keeps two labels on it: the
 * name of the item whose code is in the row, and the name of the chosen assortment node. Build
 * reads the mark before a field, makes the matching editor on the shared data source and files it
 * for Editor. After that signals drive the work: leaving the item code, taking a found item or
 * moving to another row leads to ShowItem, while the tree picker and data changes lead to
 * ShowAsort. Both read the dataset's current row and leave their label blank when there is nothing
 * to name.
 */
#include "U_KlientEditors.h"

#include "FU_MDWindow.h"
#include "FU_Search.h"
#include "U_AsortTreeUi.h"
#include "U_DataSet.h"
#include "U_IndeksSzukaj.h"
#include "U_KlienciDb.h"
#include "U_MasterDataDb.h"
#include "U_MyDB.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"
#include "U_WinPrefs.h"
#include "ZorvEditors.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace kalvero {

namespace {
// Gives null while there is no data module, so a lookup built then is handed no list source.
TDataSource* moduleSource(const char* name) {
    return MyDB ? MyDB->DataSource(TMyDB::DataSourceNameFor(QString::fromLatin1(name))) : nullptr;
}
} // namespace

TKlientEditors::TKlientEditors(QWidget* panel, QGridLayout* grid, TDataSource* src, QString prefsSection)
    : QObject(panel), m_panel(panel), m_grid(grid), m_src(src), m_prefs(std::move(prefsSection)) {}

// Asked anew at each use instead of being stored, so a dataset exchanged on the source is
// followed; callers have to allow for null.
TDataSet* TKlientEditors::ds() const {
    return m_src ? m_src->dataSet() : nullptr;
}

// Keys are lower case, so "wk" and "WK" find the same editor; an unknown field gives null.
QWidget* TKlientEditors::Editor(const QString& field) const {
    return m_editors.value(field.toLower());
}

// Expects a non-empty field name in each entry, since its first character is read unchecked, and a
// column count above zero, since it divides by it. The entry "#Indeks=Kod" splits into the mark
// "#", the field "Indeks" and the caption "Kod".
void TKlientEditors::Build(const QStringList& entries, int columns) {
    int i = 0;
    for (const QString& e : entries) {
        QString field = e.section(QLatin1Char('='), 0, 0);
        const QString caption = e.section(QLatin1Char('='), 1);
        // Whatever is not a letter counts as a mark and is cut off the name, so a field name
        // cannot begin with a digit or an underscore. A mark that no branch below knows ends in a
        // plain edit.
        const QChar kind = field.at(0).isLetter() ? QChar() : field.at(0);
        if (!kind.isNull())
            field = field.mid(1);
        QWidget* w = nullptr;
        QWidget* focusable = nullptr;
        if (kind == QLatin1Char('!')) {
            w = MDCheck(m_panel, field, m_src);
        } else if (kind == QLatin1Char('$')) {
            auto* l = MDLookup(m_panel, field, m_src, moduleSource("tsl_KartMag"), QStringLiteral("WK"),
                               QStringLiteral("Nazwa"), QStringLiteral("TF_tsl_KartMag"));
            l->setToolTip(QStringLiteral("Wybierz kartotekę"));
            // The activated signal comes from the user's choice and not from a value set by code,
            // so scrolling through rows leaves the remembered card file alone.
            connect(l, &QComboBox::activated, this, [this, field] {
                TDataSet* d = ds();
                if (d && d->isEditing() && !d->fieldByName(field).isNull() && !m_prefs.isEmpty())
                    SaveFieldValue(m_prefs, QStringLiteral("WK"), d->fieldByName(field).asString());
            });
            w = l;
        } else if (kind == QLatin1Char('&')) {
            w = MDLookup(m_panel, field, m_src, moduleSource("tsl_Waluta"), QStringLiteral("IDWaluty"),
                         QStringLiteral("IDWaluty"), QStringLiteral("TF_tsl_Waluta"));
        } else if (kind == QLatin1Char('^')) {
            w = MDLookup(m_panel, field, m_src, moduleSource("tsl_Upusty"), QStringLiteral("ID"),
                         QStringLiteral("Nazwa"), QStringLiteral("TF_tsl_Upusty"));
        } else if (kind == QLatin1Char('+')) {
            w = MDLookup(m_panel, field, m_src, moduleSource("tsl_Trasy"), QStringLiteral("Nr"),
                         QStringLiteral("Nazwa"), QStringLiteral("TF_tsl_Trasy"));
        } else if (kind == QLatin1Char('~')) {
            w = MDLookup(m_panel, field, m_src, moduleSource("tsl_JM"), QStringLiteral("JM"), QStringLiteral("JM"),
                         QStringLiteral("TF_tsl_JM"));
        } else if (kind == QLatin1Char('%')) {
            QList<QPair<int, QString>> items;
            if (MyDB)
                // A list that cannot be read is said, not left empty without a word.
                RunGuarded(m_panel, [&items] {
                    for (const DbRow& r : TypyCykliczne(MyDB->AdoConn1()))
                        items.append({int(r.integer(QStringLiteral("ID"))), r.str(QStringLiteral("sName"))});
                });
            w = MDIntList(m_panel, field, m_src, items);
        } else if (kind == QLatin1Char('@')) {
            auto* row = new QWidget(m_panel);
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            m_asortBtn = new QPushButton(QStringLiteral("..."), row);
            m_asortBtn->setObjectName(QStringLiteral("btnAsortyment"));
            m_asortBtn->setFixedWidth(32);
            m_asortName = new QLabel(row);
            m_asortName->setObjectName(QStringLiteral("lblAsort"));
            m_asortName->setMinimumWidth(240);
            h->addWidget(m_asortBtn);
            h->addWidget(m_asortName, 1);
            // The link belongs to the label and goes with it; it keeps the name in step when the
            // row or its value changes.
            auto* link = new TFieldLink(m_asortName);
            link->setDataSource(m_src);
            link->DataField = field;
            link->OnDataChange = [this] { ShowAsort(); };
            connect(m_asortBtn, &QPushButton::clicked, this, [this, field] {
                TMyAsortTree* t = TMyAsortTree::Instance();
                // The tree is reached through a shared instance, so the handler is set again on
                // each click: the choice then goes to the panel that opened the tree last.
                t->OnSelect = [this, field](TMyAsortTree*, const TNodeData& n) {
                    // The dataset is asked again at the moment of choosing, because editing may
                    // have ended while the tree was open; the choice is then dropped.
                    TDataSet* d = ds();
                    if (!d || !d->isEditing())
                        return;
                    m_panel->setFocus();
                    m_asortBtn->setFocus();
                    d->fieldByName(field).setValue(n.Asortyment);
                    ShowAsort();
                };
                TDataSet* d = ds();
                RunOptional(QStringLiteral("TKlientEditors.ShowTree"),
                            [&] { t->ShowTree(d && d->isEditing() ? d->findField(field) : nullptr, -1); });
            });
            w = row;
            focusable = m_asortBtn;
        } else {
            TZorv_DBEdit* ed =
                MDEdit(m_panel, field, m_src, kind == QLatin1Char('#') ? 18 : 0, kind == QLatin1Char('*'));
            w = ed;
            if (kind == QLatin1Char('#')) {
                m_indeks = ed;
                m_itemField = field;
                ed->installEventFilter(this);
                // Enter finds the item by code or by name (the edit's right-click menu), per list.
                m_szukaj = new TIndeksSzukaj(ed, ds(), m_panel, m_prefs + QStringLiteral("_IndeksFindType"), field);
                // Taking an item from the search is followed by the same check and report as
                // leaving the editor, so the listener need not tell the two apart.
                m_szukaj->OnTaken = [this] {
                    const bool found = ShowItem();
                    if (OnItemChecked)
                        OnItemChecked(found);
                };
                // Qt emits this on Enter as well as on loss of focus, so one code may be checked
                // more than once; OnItemChecked has to bear repeated calls.
                connect(ed, &QLineEdit::editingFinished, this, [this] {
                    const bool found = ShowItem();
                    if (OnItemChecked)
                        OnItemChecked(found);
                });
                auto* link = new TFieldLink(ed);
                link->setDataSource(m_src);
                link->DataField = field;
                // Refreshes the name while browsing. During editing the two handlers above do it,
                // which keeps the database query and the sound out of plain data changes.
                link->OnDataChange = [this] {
                    TDataSet* d = ds();
                    if (d && !d->isEditing())
                        ShowItem();
                };
            } else if (kind == QLatin1Char('*')) {
                ed->setToolTip(QStringLiteral("<Ulica> - wypełnia bieżącą ulicą\n<Mies>  - wypełnia nazwą bieżącego "
                                              "miesiąca"));
                auto* row = new QWidget(m_panel);
                auto* h = new QHBoxLayout(row);
                h->setContentsMargins(0, 0, 0, 0);
                h->addWidget(ed, 1);
                auto* wstaw = new QPushButton(QStringLiteral("wstaw"), row);
                wstaw->setObjectName(QStringLiteral("btnWstaw"));
                auto* menu = new QMenu(wstaw);
                menu->setObjectName(QStringLiteral("mnuWstaw"));
                for (const auto& [text, marker] : {std::pair{"Miesiąc ", "MIES"}, std::pair{"Ulica", "Ulica"}})
                    menu->addAction(QString::fromUtf8(text), ed, [ed, m = QString::fromLatin1(marker)] {
                        ed->setFocus();
                        // The marker goes to the end of the text, not to the cursor: "Czynsz "
                        // with the second menu entry becomes "Czynsz <Ulica>".
                        ed->setText(ed->text() + QLatin1Char('<') + m + QLatin1Char('>'));
                        // setText does not emit textEdited, so it is emitted by hand; without it,
                        // listeners waiting for the user's typing would miss the inserted marker.
                        emit ed->textEdited(ed->text());
                    });
                connect(wstaw, &QPushButton::clicked, wstaw,
                        [wstaw, menu] { menu->popup(wstaw->mapToGlobal(QPoint(0, wstaw->height()))); });
                h->addWidget(wstaw);
                w = row;
                focusable = ed;
            }
        }
        // For the composite rows the inner button or edit is filed, not the container, so that
        // Editor returns something that can take the focus.
        m_editors.insert(field.toLower(), focusable ? focusable : w);
        MDRow(m_grid, i / columns, i % columns, caption, w);
        ++i;
        if (kind == QLatin1Char('#')) {
            // The item's name and unit on a line of their own below the code.
            const int row = (i + columns - 1) / columns;
            // With two columns and the code in cell 2, i is now 3: the label goes to row (3 + 1) /
            // 2 = 2 and i moves on to 6, the start of row 3. A code in cell 3 gives the same row,
            // so the label does not share a row with editors.
            m_itemName = new QLabel(m_panel);
            m_itemName->setObjectName(QStringLiteral("lblNazwaIndeksu"));
            m_grid->addWidget(m_itemName, row, 1, 1, columns * 2 - 1);
            i = (row + 1) * columns;
        }
    }
}

// F2 in the item code is consumed here and does not reach the edit; other events pass on
// untouched.
bool TKlientEditors::eventFilter(QObject* o, QEvent* e) {
    if (o == m_indeks && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
        ShowMyForm(QStringLiteral("TF_tbl_KartOp"));
        return true;
    }
    return QObject::eventFilter(o, e);
}

// Gives 0 also when the panel was built without an item code entry.
int TKlientEditors::LookUpItem(const QString& text) {
    return m_szukaj ? m_szukaj->Szukaj(text) : 0;
}

QStringList TKlientEditors::Matches() const {
    return m_szukaj ? m_szukaj->Znalezione() : QStringList();
}

// False covers both an unknown code and a check that could not be made: no label, no active
// dataset, no row, or an empty card file or code.
bool TKlientEditors::ShowItem() {
    TDataSet* d = ds();
    if (!m_itemName || !MyDB || !d || !d->active())
        return false;
    QString text;
    bool found = false;
    // The returns inside leave just the lambda, so the label is still set below and an earlier
    // item's name does not linger.
    RunOptional(QStringLiteral("TKlientEditors.PobierzDaneIndeksu"), [&] {
        // A row being added to an empty list has to pass, hence the second condition.
        if (d->isEmpty() && !d->isEditing())
            return;
        const TField& wk = d->fieldByName(QStringLiteral("WK"));
        const QString indeks = d->fieldByName(m_itemField).asString();
        if (wk.isNull() || indeks.trimmed().isEmpty())
            return;
        const auto item = PobierzDaneIndeksu(MyDB->AdoConn1(), int(wk.asInteger()), indeks);
        found = item.has_value();
        // The sound answers an entry being edited; moving through stored rows stays silent.
        if (d->isEditing())
            PlaySoundCode(found ? QStringLiteral("3") : QStringLiteral("2"));
        if (item)
            text = item->Nazwa + QStringLiteral("  [") + item->JM + QLatin1Char(']');
    });
    m_itemName->setText(text);
    return found;
}

// The name starts empty and is written whatever happens, so a row without a node clears the label.
void TKlientEditors::ShowAsort() {
    TDataSet* d = ds();
    if (!m_asortName)
        return;
    QString name;
    if (d && d->active() && (!d->isEmpty() || d->isEditing()) && MyDB)
        RunOptional(QStringLiteral("TKlientEditors.GetAsortFullName"), [&] {
            // The column is fixed here, while the picker writes the field of its own entry, so the
            // "@" entry has to name this column for the label to follow the choice.
            const TField& f = d->fieldByName(QStringLiteral("Asortyment"));
            if (!f.isNull())
                name = AsortFullName(MyDB->AdoConn1(), int(f.asInteger()));
        });
    m_asortName->setText(name);
}

} // namespace kalvero
