/*
 * Runs the search window: the user types key values, the matching rows come up in a grid, and the
 * picked row is located in the work window the search belongs to. ShowSearch loads a search
 * definition, builds one editor per key, and shows the window if the definition's dataset was
 * found. DoSearch turns the editors and tick boxes into a request, has a statement planned for it
 * and opens that in the shared dataset "qSearch", which the grid and the GetResult methods read.
 * SelectResult then hands the statement to the owner's dataset and positions it. The window is
 * hidden, not destroyed, between searches, so its state is reset in ShowSearch and
 * clearDefinition.
 */
#include "FU_Search.h"
#include "U_ColumnsWhole.h"

#include "U_DataWindow.h"
#include "U_DateText.h"
#include "U_Globals.h"
#include "U_MainFrame.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "U_RegPrefs.h"
#include "U_SessionDb.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_WinManager.h"
#include "ZorvGrids.h"
#include "ui_FU_Search.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kalvero {

// A plain pointer that owns nothing: the constructor sets it, and the destructor clears it if it
// still points at the window being destroyed.
TF_Search* F_Search = nullptr;

namespace {

// Result columns that are worked out by the search statement instead of being read from a table.
// setOrderBy must sort them by their alias, and setResultColumns gives them a title and format of
// their own, so the spelling here has to match the result's columns apart from letter case.
const QStringList& ComputedColumns() {
    static const QStringList c{QStringLiteral("Stan"), QStringLiteral("Zamówienie"), QStringLiteral("Wymiar"),
                               QStringLiteral("Rec")};
    return c;
}

// The windows "Dodaj (F2)" can start a new row in (not colours or employees).
const QStringList& AddableClasses() {
    static const QStringList c{QStringLiteral("TF_tbl_KartOp"),       QStringLiteral("TF_tbl_Klienci"),
                               QStringLiteral("TF_tbl_Cennik"),       QStringLiteral("TF_tsl_ObceIndeksy"),
                               QStringLiteral("TF_tbl_DokSprzedazy"), QStringLiteral("TF_tbl_UpustyKlienta"),
                               QStringLiteral("TF_tsl_NryZlecen"),    QStringLiteral("TF_tsl_SkladoweIndeksu"),
                               QStringLiteral("TF_tbl_Zamowienia")};
    return c;
}

// The text promises behaviour coded elsewhere: ENTER is caught in eventFilter, and the
// descending-first order of title clicks comes from TitleClick. Change them together.
QString ResultGridHint() {
    return QStringLiteral("Kliknij zaznaczoną pozycję, lub wciśnij ENTER aby ustawić tę pozycję\n"
                          "jako bieżącą w oknie kartoteki,  jeśli okno kartoteki nie jest w trybie edycji, \n"
                          "lub wyszukiwania danych do edycji.\n"
                          "Kilknij tytuł kolumny, aby ustawić sortowanie malejące.\n"
                          "Drugie kliknięcie tytułu kolumny, ustawia sortowanie rosnące.");
}

// The work window that opened the search window, and its search button, kept beside the search window until it
// closes. The search window stands outside the window area: closing it gives the main window its focus back but
// activates no work window, so the window that asked would never run its activation, where its search button passes
// the focus on to the field that takes the pick. It is activated again here, as when the user switches back to it,
// unless the user has gone on to another work window meanwhile.
class TSearchCaller : public QObject {
public:
    // The search window is the parent, so it deletes this object. The object name is how of()
    // finds it again, so no other direct child of the search window may carry that name.
    explicit TSearchCaller(QWidget* search) : QObject(search) {
        setObjectName(QStringLiteral("SearchCaller"));
        search->installEventFilter(this);
    }
    // The class has no Q_OBJECT macro, so qobject_cast cannot be used on it; the lookup by name is
    // what makes the static_cast valid.
    static TSearchCaller* of(const QWidget* search) {
        return static_cast<TSearchCaller*>(
            search->findChild<QObject*>(QStringLiteral("SearchCaller"), Qt::FindDirectChildrenOnly));
    }
    // Called with two nulls, it forgets the caller, and closing the search window then activates
    // nothing.
    void set(QWidget* caller, QAbstractButton* button) {
        m_caller = caller;
        m_button = button;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The filter sees the hide before the window's own hideEvent runs. The members are copied
        // and cleared first, so one opening leads to at most one activation. The zero timer
        // postpones the work until the event loop is reached again, when hideEvent has already
        // stored the preferences and set SkipRefresh on the owner's dataset. With the caller as
        // the timer's context, nothing runs if it is destroyed meanwhile.
        if (e->type() == QEvent::Hide && m_caller) {
            QPointer<QWidget> caller = m_caller;
            QPointer<QAbstractButton> button = m_button;
            set(nullptr, nullptr);
            QTimer::singleShot(0, caller, [caller, button] { activate(caller, button); });
        }
        return QObject::eventFilter(watched, e);
    }

private:
    static void activate(QWidget* caller, QAbstractButton* button) {
        if (!caller || !caller->isVisible())
            return;
        // Where the focus was in the window; the window area may hand it elsewhere on activation.
        QPointer<QWidget> focused = caller->window()->focusWidget();
        // For a window inside the MDI area, window() is the main window, so the remembered focus
        // may lie in a different child. Such a widget is dropped, or the focus would be put back
        // outside the caller.
        if (focused && focused != caller && !caller->isAncestorOf(focused))
            focused = nullptr;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(caller->parentWidget()); sub && sub->mdiArea()) {
            QMdiArea* area = sub->mdiArea();
            // Another current window means the user has moved on, and that choice is left alone.
            if (area->currentSubWindow() != sub)
                return;
            // Activating a window the area already counts as active changes nothing and sends no
            // activation, so the active window is first cleared and then set again.
            area->setActiveSubWindow(nullptr);
            area->setActiveSubWindow(sub);
        }
        caller->activateWindow();
        // When the window's activation has not passed the focus on from the search button, it is passed on here.
        if (button && button->property("Tag").toInt() == 1) {
            if (focused)
                focused->setFocus(Qt::OtherFocusReason);
            FocusNextAfterSearch(caller, button);
        }
    }

    // Both are guarded pointers, because the work window can be closed while the search window is
    // still open; they then read as null.
    QPointer<QWidget> m_caller;
    QPointer<QAbstractButton> m_button;
};

} // namespace

// Builds the controls once and wires them up. Nothing can be searched yet: a definition, the key
// rows and the owner's dataset arrive with ShowSearch.
TF_Search::TF_Search(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("F_Search"));
    new TSearchCaller(this);
    // The layout and the fixed properties are in FU_Search.ui; what depends on the program is set here.
    Ui::TF_Search ui;
    // The Ui object lives only until the constructor returns. The widgets it creates belong to
    // this window, so the pointers copied below stay valid.
    ui.setupUi(this);
    CtrlPan = ui.CtrlPan;
    btn_GO = ui.btn_GO;
    btn_Add = ui.btn_Add;
    cbTyp = ui.cbTyp;
    cbInKey = ui.cbInKey;
    cbAktywne = ui.cbAktywne;
    listOkresySpraw = ui.listOkresySpraw;
    btnCennik = ui.btnCennik;
    TitlePan1 = ui.TitlePan1;
    btnKeyFields = ui.btnKeyFields;
    StrGrid = ui.StrGrid;
    Split = ui.Split;
    TitlePan2 = ui.TitlePan2;
    btnSearchResult = ui.btnSearchResult;
    dbGRID = ui.dbGRID;
    SBar = ui.SBar;

    btnCennik->setVisible(false);
    for (QLabel* title : {TitlePan1, TitlePan2})
        title->setContentsMargins(6, 2, 6, 2);
    Split->setStretchFactor(1, 1);
    dbGRID->setToolTip(ResultGridHint());
    dbGRID->verticalHeader()->setFixedWidth(14);
    // The chosen row is navy; a style sheet here would hide the rows' own colours.
    QPalette pal = dbGRID->palette();
    pal.setColor(QPalette::Highlight, QColor(0, 0, 128));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    dbGRID->setPalette(pal);
    setStatus(QStringLiteral("OK"));

    // The search button asks for the sort order to be derived again from the filled keys, which
    // drops an order chosen by a title click. TitleClick clears the same flag before its own
    // search to keep its order.
    connect(btn_GO, &QPushButton::clicked, this, [this] {
        m_deriveSort = true;
        DoSearch(false);
    });
    connect(btn_Add, &QPushButton::clicked, this, &TF_Search::AddNew);
    connect(btnCennik, &QPushButton::clicked, this, &TF_Search::ShowCennik);
    connect(btnKeyFields, &QPushButton::clicked, this, [this] {
        for (int r = 0; r < StrGrid->rowCount(); ++r)
            if (QLineEdit* e = valueEdit(r); e && !e->isReadOnly()) {
                e->setFocus();
                return;
            }
        StrGrid->setFocus();
    });
    connect(btnSearchResult, &QPushButton::clicked, this, [this] {
        if (dbGRID->model())
            dbGRID->setFocus();
    });
    // m_okres follows the box through this signal, so code that refills the box has to block
    // signals or the chosen period is overwritten.
    connect(listOkresySpraw, &QComboBox::currentTextChanged, this, [this](const QString& t) { m_okres = t; });
    connect(dbGRID, &QAbstractItemView::clicked, this, [this](const QModelIndex&) { SelectResult(); });
    // A double-click takes the row as a click does; when its first click took it already, the window is gone.
    connect(dbGRID, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) {
        if (isVisible())
            SelectResult();
    });
    connect(dbGRID->horizontalHeader(), &QHeaderView::sectionClicked, this, &TF_Search::TitleClick);
    // Two filters are needed: key presses arrive at the grid itself, while mouse events arrive at
    // its viewport.
    dbGRID->installEventFilter(this);
    dbGRID->viewport()->installEventFilter(this);

    auto shortcut = [this](const QKeySequence& k, auto fn) {
        auto* s = new QShortcut(k, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, fn);
    };
    // Escape hides the window, so it goes through the same hide handling as a pick: preferences
    // are stored and the caller is activated.
    shortcut(QKeySequence(Qt::Key_Escape), [this] { hide(); });
    shortcut(QKeySequence(Qt::Key_F2), [this] { AddNew(); });
    shortcut(QKeySequence(Qt::ALT | Qt::Key_C), [this] {
        if (btnCennik->isEnabled() && btnCennik->isVisible())
            ShowCennik();
    });

    // The dataset belongs to MyDB and is declared only if the name is not there yet, so a second
    // search window would share the same result.
    if (MyDB && !MyDB->DataSet(QStringLiteral("qSearch"))) {
        DataSetDef def;
        def.name = QStringLiteral("qSearch");
        MyDB->Declare(def);
    }
    if (MyDB)
        dbGRID->setDataSource(MyDB->DataSource(QStringLiteral("ds_Search")));
    // The rows found read without scrolling sideways, as far as the screen allows.
    ShowColumnsWhole(this, dbGRID);
    F_Search = this;
}

TF_Search::~TF_Search() {
    if (F_Search == this)
        F_Search = nullptr;
}

TDataSet* TF_Search::Result() const {
    return MyDB ? MyDB->DataSet(QStringLiteral("qSearch")) : nullptr;
}

QString TF_Search::StatusText() const {
    return SBar->currentMessage();
}

// The repaint is immediate because callers often go straight on to a blocking query; a normal
// update would wait for the event loop and the text would appear too late.
void TF_Search::setStatus(const QString& text) {
    SBar->showMessage(text);
    SBar->repaint();
}

// Gives null for a row outside the grid or without an editor, so callers have to test the result.
QLineEdit* TF_Search::valueEdit(int row) const {
    return qobject_cast<QLineEdit*>(StrGrid->cellWidget(row, 1));
}

namespace {

// A kind of sales document by the name the firm gives it, as the sales windows show it; the code when unnamed.
QString KindName(const QString& code) {
    // KindName and KindCode are a pair: SetKeyValue shows a code as its name, and keyText turns
    // the name back into the code before the search. A code without a name passes through both
    // unchanged.
    const QString name = SysVars ? SysVars->DokSpNazwa(code) : QString();
    return name.isEmpty() ? code : name;
}

// The code of the kind whose name is typed, in any letter case; other text (a code among them) as typed.
QString KindCode(const QString& text) {
    // If two kinds had the same name, the first one in TypyDokSprz would win. Empty text matches
    // no kind and is returned as it is, meaning no key.
    for (const QString& code : TypyDokSprz())
        if (!text.isEmpty() && KindName(code).compare(text, Qt::CaseInsensitive) == 0)
            return code;
    return text;
}

} // namespace

// The table is tested as well as the field, since another table may have a "Typ" column with a
// different meaning.
bool TF_Search::isKindKey(const QString& field) const {
    return m_def && m_def->Table.compare(QLatin1String("tblDokSprzedazy"), Qt::CaseInsensitive) == 0 &&
           field.compare(QLatin1String("Typ"), Qt::CaseInsensitive) == 0;
}

// The value a search uses, as opposed to the text on screen: trimmed, and with a document kind
// turned into its code. Rows past m_keyFields belong to the joined table and are never treated as
// a kind.
QString TF_Search::keyText(int row) const {
    const QLineEdit* e = valueEdit(row);
    const QString v = e ? e->text().trimmed() : QString();
    return row < m_keyFields.size() && isKindKey(m_keyFields[row]) ? KindCode(v) : v;
}

// --- definitions ---

void TF_Search::clearDefinition() {
    // Everything derived from a definition is emptied together, so that fields, fixed keys or a
    // window statement of the last search cannot mix with the next one. m_def and m_ownerDs are
    // both null afterwards, which the other methods test before working.
    m_def = nullptr;
    OwnerForm = nullptr;
    m_ownerDs = nullptr;
    m_keyFields.clear();
    m_resultFields.clear();
    m_joinKeyFields.clear();
    m_joinLabels.clear();
    m_joinTypes.clear();
    m_fixed.clear();
    m_orderBy.clear();
    m_extraKeyValue.clear();
    m_types.clear();
    m_joinTypesCat.clear();
    ResultKeyList.clear();
    m_windowSql.clear();
    m_windowParams.clear();
}

// The data module's dataset wins over one held by the window itself. Without a definition the
// answer is null, so a non-null m_ownerDs implies a non-null m_def, and SelectResult relies on
// that.
TDataSet* TF_Search::findOwnerDataSet(QWidget* ownerForm) const {
    if (!m_def)
        return nullptr;
    if (MyDB)
        if (TDataSet* ds = MyDB->DataSet(m_def->DataSetName))
            return ds;
    // A window may hold the dataset itself on the shared connection.
    if (auto* w = qobject_cast<TDataWindow*>(ownerForm))
        return w->FindDataSet(m_def->DataSetName);
    return nullptr;
}

// Loads the definition for a window class or for a table, and returns false with everything
// cleared when there is none. True does not mean the window can be shown: the owner's dataset may
// still be missing, so ShowSearch tests m_ownerDs too.
bool TF_Search::LoadDefinition(const QString& className, const QString& tableName) {
    clearDefinition();
    m_def = FindSearchInfo(className, tableName);
    if (!m_def)
        return false;
    const bool items = m_def->Table == QLatin1String("tblKartOp");
    btnCennik->setVisible(items);
    m_keyFields = m_def->keyFields();
    m_resultFields = m_def->resultFields();
    m_joinKeyFields = m_def->joinKeyFields();
    m_joinLabels = m_def->joinLabels();
    m_joinTypes = m_def->joinTypes();
    // Fixed keys apply when the search was asked for by window class. A search by table name
    // starts with all keys free, until SetKeyValue fixes one.
    if (tableName.trimmed().isEmpty())
        m_fixed = m_def->fixedFields();
    OwnerForm = FindOpenForm(m_def->FormClass);
    m_ownerDs = findOwnerDataSet(OwnerForm);
    listOkresySpraw->setVisible(m_def->UseOkresSpraw);
    m_orderBy = m_def->OrderBy;
    // These counts belong to the previous definition's searches, so they are dropped; DoSearch
    // passes the member to the planner by address.
    m_warehouseRows = {};
    if (MyDB) {
        try {
            m_types = ReadColumnTypes(MyDB->AdoConn1(), m_def->Table);
            if (!m_def->JoinTable.isEmpty())
                m_joinTypesCat = ReadColumnTypes(MyDB->AdoConn1(), m_def->JoinTable);
        } catch (...) {
            // Without the catalogue every key is matched as text; the search then reports what the server says.
            LogCaughtError(QStringLiteral("TF_Search.ColumnTypes ") + m_def->Table, std::current_exception());
        }
    }
    return true;
}

// The caption comes from the owner's field when its dataset is open, otherwise from the general
// captions. It also serves as the lookup key for grid rows, so the text should not change between
// FillKeyGrid and a later SetKeyValue or GetKeyValue.
QString TF_Search::FieldLabel(const QString& field) const {
    if (m_ownerDs && m_ownerDs->active())
        if (TField* f = m_ownerDs->findField(field); f && !f->DisplayLabel.isEmpty())
            return f->DisplayLabel;
    return SearchFieldCaption(field);
}

// Accepts either a field name or its caption, ignoring letter case.
bool TF_Search::IsFixedKey(const QString& fieldOrLabel) const {
    for (const QString& f : m_fixed)
        if (f.compare(fieldOrLabel, Qt::CaseInsensitive) == 0 ||
            FieldLabel(f).compare(fieldOrLabel, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Rows are found by the caption in column 0. If two keys had the same caption, the upper row would
// be returned; -1 means no such row.
int TF_Search::rowOfLabel(const QString& label) const {
    for (int r = 0; r < StrGrid->rowCount(); ++r)
        if (QTableWidgetItem* it = StrGrid->item(r, 0); it && it->text().compare(label, Qt::CaseInsensitive) == 0)
            return r;
    return -1;
}

// Rebuilds the key rows from the loaded definition: first the main table's keys, then the joined
// table's. This order is a rule, since row r is key r while r is below m_keyFields.size(), and
// join key r - size after that. With 5 main keys, row 6 is join key 1, and DoSearch reads the rows
// the same way.
void TF_Search::FillKeyGrid() {
    // The editors of the last definition go at once, so nothing finds a stale key by its name.
    for (int r = 0; r < StrGrid->rowCount(); ++r)
        delete StrGrid->cellWidget(r, 1);
    StrGrid->clearContents();
    QStringList labels;
    for (const QString& f : m_keyFields)
        labels << FieldLabel(f);
    labels << m_joinLabels;
    StrGrid->setRowCount(int(labels.size()));
    int widest = 0;
    for (int r = 0; r < labels.size(); ++r) {
        auto* item = new QTableWidgetItem(labels[r]);
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(QColor(255, 255, 180));
        item->setForeground(Qt::black);
        StrGrid->setItem(r, 0, item);
        widest = qMax(widest, StrGrid->fontMetrics().horizontalAdvance(labels[r]));
        auto* edit = new QLineEdit(StrGrid);
        edit->setObjectName(QStringLiteral("key_") + (r < m_keyFields.size()
                                                          ? m_keyFields[r]
                                                          : m_joinKeyFields.value(r - int(m_keyFields.size()))));
        edit->setFrame(false);
        // A fixed key is shown but cannot be typed in or reached with Tab. Join keys have no fixed
        // state, hence the test on the row number.
        const bool fixed = r < m_keyFields.size() && IsFixedKey(m_keyFields[r]);
        edit->setReadOnly(fixed);
        edit->setFocusPolicy(fixed ? Qt::NoFocus : Qt::StrongFocus);
        edit->setStyleSheet(fixed ? QStringLiteral("background: silver; color: black;")
                                  : QStringLiteral("background: white; color: black;"));
        connect(edit, &QLineEdit::returnPressed, this, [this] {
            m_deriveSort = true;
            DoSearch(false);
        });
        StrGrid->setCellWidget(r, 1, edit);
    }
    StrGrid->setColumnWidth(0, widest + 8 + 4);
    // Chains the free editors one after another from the keys' title button, skipping fixed ones,
    // so Tab moves straight down the values the user can change.
    QWidget* prev = btnKeyFields;
    for (int r = 0; r < StrGrid->rowCount(); ++r)
        if (QLineEdit* e = valueEdit(r); e && !e->isReadOnly()) {
            setTabOrder(prev, e);
            prev = e;
        }
}

// Sets a key's value and whether it is fixed; a window calls this from SetSearchDefaults. The list
// of fixed keys is updated even if the key has no row. Passing false releases a key the definition
// had fixed, and the editor's look and focus policy are then brought in line.
void TF_Search::SetKeyValue(const QString& fieldName, const QString& value, bool fixed) {
    bool present = false;
    for (int i = 0; i < m_fixed.size(); ++i)
        if (m_fixed[i].compare(fieldName, Qt::CaseInsensitive) == 0) {
            present = true;
            if (!fixed)
                m_fixed.removeAt(i);
            break;
        }
    if (fixed && !present)
        m_fixed << fieldName;
    const int r = rowOfLabel(FieldLabel(fieldName));
    if (r < 0)
        return;
    if (QLineEdit* e = valueEdit(r)) {
        e->setText(isKindKey(fieldName) ? KindName(value) : value);
        const bool isFixed = r < m_keyFields.size() && IsFixedKey(m_keyFields[r]);
        e->setReadOnly(isFixed);
        e->setFocusPolicy(isFixed ? Qt::NoFocus : Qt::StrongFocus);
        e->setStyleSheet(isFixed ? QStringLiteral("background: silver; color: black;")
                                 : QStringLiteral("background: white; color: black;"));
    }
}

// For a document kind this returns the code, the reverse of what SetKeyValue displays. Other
// values come back untrimmed, and a key without a row gives an empty string.
QString TF_Search::GetKeyValue(const QString& fieldName) const {
    const int r = rowOfLabel(FieldLabel(fieldName));
    if (r >= 0 && r < m_keyFields.size() && isKindKey(m_keyFields[r]))
        return keyText(r);
    const QLineEdit* e = r >= 0 ? valueEdit(r) : nullptr;
    return e ? e->text() : QString();
}

// --- opening ---

void TF_Search::InitSearch() {
    setStatus(QStringLiteral("Inicjalizacja obiektów wyszukiwania..."));
    // The old result is closed and its statement emptied, so rows of an earlier search are not
    // shown under the new keys.
    if (TDataSet* q = Result()) {
        RunOptional(QStringLiteral("TF_Search.InitSearch"), [q] {
            q->close();
            q->setSQL(QString());
        });
    }
    reloadPeriods();
}

void TF_Search::reloadPeriods() {
    if (!MyDB || !MyDB->AdoConn1().isOpen())
        return;
    const QString keep = m_okres;
    SetDBState(10);
    QStringList symbols;
    // Without the list the search runs over every period.
    RunOptional(QStringLiteral("TF_Search.Periods"),
                [&symbols] { symbols = ListOkresySprawSymbols(MyDB->AdoConn1()); });
    SetDBState(0);
    // Clearing and refilling the box would otherwise fire currentTextChanged and overwrite
    // m_okres. If the kept period is not in the new list, indexOf gives -1 and the box shows no
    // choice, while m_okres still holds the period.
    const QSignalBlocker block(listOkresySpraw);
    listOkresySpraw->clear();
    listOkresySpraw->addItems(symbols);
    listOkresySpraw->setCurrentIndex(int(symbols.indexOf(keep)));
}

// Opens the search for a given table, or for the active work window when tableName is blank. The
// order matters: the definition supplies the keys, FillKeyGrid makes their editors, and show()
// then runs loadPrefs, which puts the focus in one of them. SetSearchDefaults comes last because
// it writes into those editors.
void TF_Search::ShowSearch(const QString& tableName, bool locateOnSelect, QAbstractButton* button) {
    StockNrMag = G().CurrentMag;
    OnlyInStock = false;
    m_sortField.clear();
    m_sortColumn = 0;
    m_sortAsc = false;
    m_deriveSort = true;
    m_sortByTitle = false;
    dbGRID->SetSortColumn(-1, true);

    QString current = SysVars ? SysVars->BiezacyOkres : QString();
    // The database is asked for the current period only when the system variables hold none.
    if (current.isEmpty() && MyDB && MyDB->AdoConn1().isOpen()) {
        RunOptional(QStringLiteral("TF_Search.CurrentPeriod"),
                    [&current] { current = BiezacyOkresSpraw(MyDB->AdoConn1()); });
    }
    m_okres = current;

    QWidget* active = nullptr;
    if (ActiveChild) {
        active = ActiveChild();
    } else if (TMainFrame* frame = MainFrame(); frame && frame->mdiArea()) {
        // The main window's active child, even while this window (outside the MDI area) has the focus.
        QMdiSubWindow* sub = frame->mdiArea()->currentSubWindow();
        if (sub && sub->isVisible() && !sub->isMinimized() && !sub->isMaximized())
            active = sub->widget();
    }
    // The work window that asked: the one holding the search button, else the active one. It is activated again
    // when this window closes.
    QWidget* caller = nullptr;
    // Walks up from the button through its parents until a data window is found. A null button
    // ends the loop at once, and the active window is used instead.
    for (QWidget* w = button; w && !caller; w = w->parentWidget())
        caller = qobject_cast<TDataWindow*>(w);
    if (!caller)
        caller = active;

    bool loaded = false;
    if (!tableName.trimmed().isEmpty()) {
        loaded = LoadDefinition(QString(), tableName.trimmed());
    } else {
        if (active)
            loaded = LoadDefinition(FormClassOf(active), QString());
        else
            clearDefinition();
        // The dataset is required as well as the definition, because a pick has to be located in
        // it.
        if (!loaded || !m_ownerDs) {
            // Said where the user looks, instead of a key that does nothing.
            hide();
            SetStatusText(QStringLiteral("Wyszukiwanie niedostępne: bieżące okno nie ma definicji wyszukiwania."));
        }
    }
    PlaySoundCode(QStringLiteral("5"));
    InitSearch();
    m_locateOnSelect = locateOnSelect;
    FillKeyGrid();
    if (loaded && m_ownerDs) {
        // The caller is recorded before the window is shown, so that it is known however soon the
        // window is hidden again.
        TSearchCaller::of(this)->set(caller, button);
        show();
        raise();
        activateWindow();
        if (button)
            button->setProperty("Tag", 1);
        setStatus(QStringLiteral("Wpisz wartości kluczowe dla wyszukiwania"));
        if (tableName.trimmed().isEmpty())
            if (auto* w = qobject_cast<TDataWindow*>(OwnerForm.data()))
                w->SetSearchDefaults(*this);
    }
}

// --- searching ---

void TF_Search::autoSort() {
    // Sorts by the first filled key that is not fixed. A filled fixed key is remembered on the way
    // but does not stop the loop: with a fixed key in row 0 and a free one in row 2, row 2 wins.
    // If only fixed keys are filled, the last of them is used and no title is marked as sorted.
    // With no main key filled, the previous m_orderBy remains.
    m_sortField.clear();
    m_sortColumn = -1;
    m_sortAsc = true;
    for (int i = 0; i < m_keyFields.size(); ++i) {
        const QLineEdit* e = valueEdit(i);
        if (!e || e->text().trimmed().isEmpty())
            continue;
        m_sortField = m_keyFields[i];
        if (!IsFixedKey(m_keyFields[i])) {
            m_sortColumn = -1;
            for (int c = 0; c < m_resultFields.size(); ++c)
                if (m_resultFields[c].compare(m_sortField, Qt::CaseInsensitive) == 0)
                    m_sortColumn = c;
            break;
        }
    }
    if (!m_sortField.isEmpty())
        setOrderBy();
    m_deriveSort = false;
}

// Builds the ORDER BY text from m_sortField and m_sortAsc. A plain field is prefixed with its
// table's alias: "Indeks" ascending gives TAB.Indeks ASC, and a joined field gets TAB1 instead.
void TF_Search::setOrderBy() {
    const QString dir = m_sortAsc ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    for (const QString& c : ComputedColumns())
        if (c.compare(m_sortField, Qt::CaseInsensitive) == 0) {
            // Computed columns are ordered by their name in the result.
            const QString alias = c == QStringLiteral("Zamówienie") ? c : c.toLower();
            // Quoted names are case-sensitive on the server, so the alias must match the result's
            // spelling exactly: "Stan" descending becomes "stan" DESC, while "Zamówienie" keeps
            // its capital.
            m_orderBy = QLatin1Char('"') + alias + QLatin1Char('"') + dir;
            return;
        }
    bool join = false;
    for (const QString& j : m_joinKeyFields)
        join = join || j.compare(m_sortField, Qt::CaseInsensitive) == 0;
    m_orderBy = (join ? QStringLiteral("TAB1.") : QStringLiteral("TAB.")) + m_sortField + dir;
}

// Runs the search with the current keys. In silent mode no status text or sound is produced and
// the grid is not laid out; the rows are then read through GetResultValue and similar methods.
// Without a definition or the owner's dataset it does nothing.
void TF_Search::DoSearch(bool silent) {
    repaint();
    if (!m_def || !m_ownerDs)
        return;
    TDataSet* q = Result();
    if (!q)
        return;
    // The old result is closed before the keys are checked, so a search with no keys also leaves
    // the grid without rows.
    RunOptional(QStringLiteral("TF_Search.DoSearch.Close"), [q] { q->close(); });
    QList<QPair<QString, QString>> keys;
    bool any = false;
    for (int i = 0; i < m_keyFields.size(); ++i) {
        const QString v = keyText(i);
        keys << qMakePair(m_keyFields[i], v);
        any = any || !v.isEmpty();
    }
    // The value set by SearchCurrentRecord is added as one more key on the locate field. It counts
    // as a filled key, so the search runs even when all editors are empty.
    if (!m_extraKeyValue.isEmpty() && !m_def->LocateKey.isEmpty()) {
        keys << qMakePair(m_def->LocateKey, m_extraKeyValue);
        any = true;
    }
    QStringList joins;
    for (int j = 0; j < m_joinKeyFields.size(); ++j) {
        const QLineEdit* e = valueEdit(int(m_keyFields.size()) + j);
        joins << (e ? e->text().trimmed() : QString());
        any = any || !joins.last().isEmpty();
    }
    // At least one filled key is required; otherwise the search would ask for the whole table.
    if (!any) {
        if (!silent)
            setStatus(QStringLiteral("Wpisz wartości kluczowe dla wyszukiwania"));
        return;
    }
    // SelectResult and CopyKeysToRecord work from these copies, so text typed after the search
    // does not affect what a pick does.
    m_lastKeys = keys;
    m_lastJoinValues = joins;
    if (!silent)
        setStatus(QStringLiteral("Szukanie..."));
    if (m_deriveSort)
        autoSort();

    SearchRequest r;
    r.def = m_def;
    r.keys = keys;
    r.joinValues = joins;
    r.fixedKeys = m_fixed;
    r.andKeys = cbTyp->isChecked();
    r.anywhere = cbInKey->isChecked();
    r.activeOnly = cbAktywne->isChecked();
    // An empty choice falls back to the system's period when the system variables exist.
    r.periodSymbol = m_okres.isEmpty() && SysVars ? SysVars->OkresSpraw.Symbol : m_okres;
    r.stockNrMag = StockNrMag;
    r.onlyInStock = OnlyInStock;
    r.orderBy = m_orderBy;
    for (const QString& f : m_keyFields)
        r.labels.insert(f.toLower(), FieldLabel(f));
    try {
        // The planner is asked how many items the keys find before the statement is chosen, so a key the server
        // cannot read fails there as it would in the search itself.
        const SearchStatement st = PlanSearchStatement(MyDB->AdoConn1(), r, m_types, m_joinTypesCat, &m_warehouseRows);
        // The planner may supply a separate statement for the owner's window. It is kept with its
        // parameters until a row is picked; when it is empty, SelectResult uses the result's own
        // statement.
        m_windowSql = st.windowSql;
        m_windowParams = st.windowParams;
        q->setSQL(st.sql, st.params);
        q->open();
        q->fetchAll();
    } catch (const ESearchValueError& e) {
        if (!silent) {
            PlaySoundCode(QStringLiteral("2"));
            setStatus(e.message());
        }
        return;
    } catch (...) {
        // A key the server cannot read as its column's type: the status line says so.
        LogCaughtError(QStringLiteral("TF_Search.DoSearch"), std::current_exception());
        RunOptional(QStringLiteral("TF_Search.DoSearch.Close"), [q] { q->close(); });
        if (!silent) {
            PlaySoundCode(QStringLiteral("2"));
            setStatus(QStringLiteral("Wartość klucza została podana błędnie"));
        }
        return;
    }
    // Filled before the silent return, because a silent caller needs the key list too.
    ResultKeyList = listKeys();
    if (silent)
        return;
    setResultColumns();
    SetColumnsWidths();
    // The column is looked up by name, since m_sortColumn counts positions in the definition's
    // field list and not in the grid.
    if (m_sortColumn >= 0 && !m_sortField.isEmpty() && dbGRID->dataModel())
        dbGRID->SetSortColumn(dbGRID->dataModel()->columnOfField(m_sortField), m_sortAsc);
    else
        dbGRID->SetSortColumn(-1, true);
    if (!q->isEmpty()) {
        btnCennik->setEnabled(true);
        PlaySoundCode(QStringLiteral("3"));
        setStatus(QStringLiteral("Znalezionych pozycji: ") + QString::number(q->recordCount()));
        // The first row is selected only while the window is visible, so a search run in the
        // background does not move the focus.
        if (isVisible()) {
            dbGRID->setFocus();
            dbGRID->selectRow(0);
        }
    } else {
        btnCennik->setEnabled(false);
        PlaySoundCode(QStringLiteral("2"));
        setStatus(QStringLiteral("Nie znaleziono żadnych pozycji"));
    }
}

// Joins the list key of all found rows into one string. Values are sorted as text and each is
// followed by a comma, the last one too: 9, 10 and 2 give "10,2,9,". The walk moves the dataset's
// cursor, so it is set back to the first row.
QString TF_Search::listKeys() {
    TDataSet* q = Result();
    if (!m_def || m_def->ListKeyField.isEmpty() || !q || !q->active() || q->isEmpty())
        return QString();
    TField* f = q->findField(m_def->ListKeyField);
    if (!f)
        return QString();
    QStringList values;
    q->first();
    while (!q->eof()) {
        values << f->asString();
        q->next();
    }
    values.sort();
    q->first();
    QString out;
    for (const QString& v : values)
        out += v + QLatin1Char(',');
    return out;
}

void TF_Search::setResultColumns() {
    TDataSet* q = Result();
    if (!q || !q->active())
        return;
    // All fields start hidden and are shown again by name, because the result also holds the whole
    // table row.
    for (int i = 0; i < q->fieldCount(); ++i)
        q->field(i).Visible = false;
    // Makes the first field of that name visible and returns it, or null if there is none. The
    // result can hold a column twice, and stopping at the first keeps the second copy hidden.
    auto show = [q](const QString& name) -> TField* {
        for (int i = 0; i < q->fieldCount(); ++i)
            if (q->field(i).FieldName.compare(name, Qt::CaseInsensitive) == 0) {
                q->field(i).Visible = true;
                return &q->field(i);
            }
        return nullptr;
    };
    QStringList shown = m_resultFields;
    for (const QString& k : m_keyFields)
        if (!shown.contains(k, Qt::CaseInsensitive))
            shown << k;
    for (const QString& name : shown) {
        if (IsSearchMacro(name))
            continue;
        if (!m_keyFields.contains(name, Qt::CaseInsensitive))
            continue;
        TField* f = show(name);
        if (f && f->DisplayLabel.isEmpty())
            f->DisplayLabel = SearchFieldCaption(name); // the server folds names to lower case
        // The result takes the titles and formats the target window gives its own fields.
        if (f && m_ownerDs && m_ownerDs->active())
            if (TField* o = m_ownerDs->findField(name)) {
                if (!o->DisplayLabel.isEmpty())
                    f->DisplayLabel = o->DisplayLabel;
                f->DisplayFormat = o->DisplayFormat;
                f->DisplayWidth = o->DisplayWidth;
            }
    }
    for (const QString& c : ComputedColumns())
        if (TField* f = show(c)) {
            f->DisplayLabel = c;
            f->DisplayWidth = c == QLatin1String("Rec") ? 3 : 14;
            if (c == QLatin1String("Stan") || c == QStringLiteral("Zamówienie"))
                f->DisplayFormat = QStringLiteral("0.000");
        }
    for (int j = 0; j < m_joinKeyFields.size(); ++j) {
        TField* f = nullptr;
        // Searched from the last column backwards, so that for a name present in both tables the
        // rightmost one is taken.
        for (int i = q->fieldCount() - 1; i >= 0 && !f; --i)
            if (q->field(i).FieldName.compare(m_joinKeyFields[j], Qt::CaseInsensitive) == 0)
                f = &q->field(i);
        if (!f)
            continue;
        f->Visible = true;
        f->DisplayLabel = m_joinLabels.value(j, f->FieldName);
        f->Alignment = m_joinTypes.value(j) == QLatin1String("T") ? Qt::AlignLeft : Qt::AlignRight;
    }
    // A sales document's kind is read by its name ("Faktura VAT"), as the sales windows show it, not by its code.
    // The result holds the key columns and then the whole row, so the kind comes twice: both are named.
    if (isKindKey(QStringLiteral("Typ")))
        for (int i = 0; i < q->fieldCount(); ++i)
            if (isKindKey(q->field(i).FieldName))
                q->field(i).OnGetText = [](const TField& f) { return KindName(f.asString()); };
    // A day reads as a date where the target window gives it no form of its own.
    for (int i = 0; i < q->fieldCount(); ++i)
        if (TField& f = q->field(i);
            f.Kind == FieldKind::DateTime && f.DisplayFormat.isEmpty() && SearchFieldIsDay(f.FieldName))
            f.DisplayFormat = QLatin1String(kDateFormat);
    // Sent once, after the last field has its visibility, title and format, so listeners do not
    // act on a half-prepared layout.
    emit q->layoutChanged();
}

// Each width starts from a default for the field's kind, is replaced by a stored width if there is
// one, and is finally raised to fit the title. With digits 7 pixels wide, a numeric field of
// display width 3 gets 7 * 3 + 8 = 29, while one of width 14 would need 106 and is capped at 80.
void TF_Search::SetColumnsWidths() {
    TDataSetModel* model = dbGRID->dataModel();
    if (!model || !m_def)
        return;
    const QString section = QStringLiteral("WinPrefs\\F_Search\\Grid\\") + m_def->Table;
    const QFontMetrics fm = dbGRID->horizontalHeader()->fontMetrics();
    for (int c = 0; c < model->columnCount(); ++c) {
        TField* f = model->fieldOfColumn(c);
        if (!f)
            continue;
        int w = 130;
        if (f->isNumeric())
            w = qMin(80, f->DisplayWidth > 0 ? fm.horizontalAdvance(QLatin1Char('0')) * f->DisplayWidth + 8 : 80);
        else if (f->Kind == FieldKind::Boolean)
            w = 50;
        else if (f->Kind == FieldKind::Date || f->Kind == FieldKind::DateTime)
            w = 90;
        else if (f->FieldName.toLower() == QLatin1String("opis"))
            w = 100;
        // -1 stands for nothing stored, so a stored 0 still counts as a width, though the title's
        // minimum below applies to it as well.
        const int stored = ReadRegInteger(section, QStringLiteral("width_") + f->FieldName, -1);
        if (stored >= 0)
            w = stored;
        w = qMax(w, fm.horizontalAdvance(f->label()) + 16 + 10);
        dbGRID->setColumnWidth(c, w);
    }
}

// Widths are kept per table and field name, the same keys SetColumnsWidths reads. An empty or
// closed result is skipped, so its layout does not replace the stored widths.
void TF_Search::SaveColumnWidths() {
    TDataSetModel* model = dbGRID->dataModel();
    TDataSet* q = Result();
    if (!model || !m_def || !q || !q->active() || q->isEmpty())
        return;
    const QString section = QStringLiteral("WinPrefs\\F_Search\\Grid\\") + m_def->Table;
    for (int c = 0; c < model->columnCount(); ++c)
        if (TField* f = model->fieldOfColumn(c))
            WriteRegInteger(section, QStringLiteral("width_") + f->FieldName, dbGRID->columnWidth(c));
}

// Sorts by the clicked column by running the search again with a new ORDER BY. A newly clicked
// column starts descending and a second click turns it ascending. A column autoSort already sorted
// ascending therefore becomes descending on its first click.
void TF_Search::TitleClick(int column) {
    TDataSetModel* model = dbGRID->dataModel();
    TField* f = model ? model->fieldOfColumn(column) : nullptr;
    if (!f)
        return;
    if (f->FieldName.compare(m_sortField, Qt::CaseInsensitive) == 0) {
        m_sortAsc = !m_sortAsc;
    } else {
        m_sortField = f->FieldName;
        m_sortAsc = false;
    }
    m_sortColumn = column;
    // Must be cleared before DoSearch, or autoSort would replace the clicked column with the first
    // filled key.
    m_deriveSort = false;
    setOrderBy();
    DoSearch(false);
    if (dbGRID->dataModel()) {
        // The search has reopened the result, so the column is looked up again by field name
        // before it is marked and made current.
        const int col = dbGRID->dataModel()->columnOfField(m_sortField);
        dbGRID->SetSortColumn(col, m_sortAsc);
        if (col >= 0 && dbGRID->model()->rowCount() > 0)
            dbGRID->setCurrentIndex(dbGRID->model()->index(0, col));
    }
    dbGRID->setFocus();
}

// --- the result ---

QVariant TF_Search::GetResultValue(const QString& fieldName) const {
    // Reads from the result's current row. An empty or closed result, an unknown field and an
    // error all give an invalid QVariant, so callers cannot tell these cases apart.
    try {
        TDataSet* q = Result();
        if (!q || !q->active() || q->isEmpty())
            return {};
        TField* f = q->findField(fieldName);
        return f ? f->value() : QVariant();
    } catch (...) {
        LogCaughtError(QStringLiteral("TF_Search.GetResultValue ") + fieldName, std::current_exception());
        return {};
    }
}

// The returned field belongs to the result dataset, so it should be used at once and not kept
// across another search.
TField* TF_Search::GetResultField(const QString& fieldName) const {
    try {
        TDataSet* q = Result();
        if (!q || !q->active() || q->isEmpty())
            return nullptr;
        return q->findField(fieldName);
    } catch (...) {
        LogCaughtError(QStringLiteral("TF_Search.GetResultField ") + fieldName, std::current_exception());
        return nullptr;
    }
}

// Copies a value from the found row into a field being edited. Outside edit state nothing happens,
// and a null result leaves the field as it was instead of clearing it.
void TF_Search::AssignResultToField(TField* field, const QString& resultFieldName) {
    RunOptional(QStringLiteral("TF_Search.AssignResultToField ") + resultFieldName, [&] {
        if (!field || !IsInEditState(&field->dataSet()))
            return;
        const QVariant v = GetResultValue(resultFieldName);
        if (!v.isNull())
            field->setValue(v);
    });
}

void TF_Search::CloseResult() {
    RunOptional(QStringLiteral("TF_Search.CloseResult"), [this] {
        if (TDataSet* q = Result())
            q->close();
    });
}

// Looks up one record by the locate key of the loaded definition, taking the value from the given
// dataset's current row. The search is silent, and its row is then read through GetResultValue or
// AssignResultToField.
void TF_Search::SearchCurrentRecord(TDataSet* dataSet) {
    RunOptional(QStringLiteral("TF_Search.SearchCurrentRecord"), [&] {
        if (!dataSet || !dataSet->active() || !m_def || m_def->LocateKey.isEmpty())
            return;
        TField* f = dataSet->findField(m_def->LocateKey);
        if (!f)
            return;
        m_extraKeyValue = f->asString().trimmed();
        DoSearch(true);
    });
}

// Fills a record being edited with the keys of the last search, so they need not be typed again.
// It applies only if the record's dataset has the same name as the owner's and the owner is not a
// plain table.
void TF_Search::CopyKeysToRecord(TDataSet* query) {
    try {
        if (!query || !IsInEditState(query) || !m_ownerDs || m_ownerDs->isTable())
            return;
        PlaySoundCode(QStringLiteral("6"));
        if (query->objectName().compare(m_ownerDs->objectName(), Qt::CaseInsensitive) != 0)
            return;
        for (const auto& [field, value] : m_lastKeys) {
            // m_lastKeys may also contain the locate key added by SearchCurrentRecord; it is
            // copied only if it is one of the definition's own keys.
            if (!m_keyFields.contains(field, Qt::CaseInsensitive))
                continue;
            // A key the record cannot take is left for the user to type.
            RunOptional(QStringLiteral("TF_Search.CopyKeysToRecord ") + field,
                        [&] { query->fieldByName(field).setValue(value.isEmpty() ? QVariant() : QVariant(value)); });
        }
    } catch (...) {
        LogCaughtError(QStringLiteral("TF_Search.CopyKeysToRecord"), std::current_exception());
    }
}

// Takes the grid's current row. Without m_locateOnSelect the window merely closes, and whoever
// opened it reads the row from the result. Otherwise the owner's dataset is loaded with the found
// rows and moved to the picked one. An owner in edit state refuses the pick, since moving it would
// disturb the record being edited.
void TF_Search::SelectResult() {
    if (!m_locateOnSelect) {
        hide();
        return;
    }
    TDataSet* q = Result();
    if (!q || !q->active() || q->isEmpty() || !m_ownerDs || IsInEditState(m_ownerDs))
        return;
    QStringList fields;
    QVariantList values;
    // The values come from the picked row, not from what was typed, because a typed key may be
    // just part of a value. Empty values are left out, and a field listed twice, such as a locate
    // key that is also a search key, is used once.
    for (const auto& [field, typed] : m_lastKeys) {
        Q_UNUSED(typed);
        TField* f = q->findField(field);
        const QString v = f ? f->asString().trimmed() : QString();
        if (!v.isEmpty() && !fields.contains(field, Qt::CaseInsensitive)) {
            fields << field;
            values << v;
        }
    }
    // Read before the owner is reloaded and kept as text for the row-by-row search further down.
    TField* lk = q->findField(m_def->LocateKey);
    const QString locateValue = lk ? lk->asString() : QString();
    if (!m_ownerDs->isTable()) {
        // The target's list is read again with the found rows: rows posted there but not saved would go.
        if (!ConfirmDropPendingRows(m_ownerDs, QStringLiteral("\r\nW oknie są niezapisane zmiany pozycji (%1).\r\n"
                                                              "Czy porzucić te zmiany i pokazać wybraną pozycję?"))) {
            setStatus(QStringLiteral("Niezapisane zmiany w oknie - zapisz je lub porzuć"));
            return;
        }
        const QString sql = m_windowSql.isEmpty() ? q->sql() : m_windowSql;
        const QVariantList params = m_windowSql.isEmpty() ? q->params() : m_windowParams;
        try {
            // A data window loads the rows through its own method; any other form has its dataset
            // closed, given the statement and reopened here.
            if (auto* w = qobject_cast<TDataWindow*>(OwnerForm.data())) {
                w->LoadSearchResult(m_ownerDs, sql, params);
            } else {
                m_ownerDs->close();
                m_ownerDs->setSQL(sql, params);
                m_ownerDs->open();
            }
        } catch (...) {
            // The window keeps its rows; the row is looked for among them below.
            LogCaughtError(QStringLiteral("TF_Search.SelectResult.Load"), std::current_exception());
        }
    }
    setStatus(QStringLiteral("Szukanie wybranej pozycji..."));
    try {
        if (!m_ownerDs->active())
            m_ownerDs->open();
        // Only the keys the target's rows carry can position it.
        QStringList have;
        QVariantList haveValues;
        // The two lists must stay in step, so a field the owner lacks is skipped together with its
        // value.
        for (int i = 0; i < fields.size(); ++i)
            if (m_ownerDs->findField(fields[i])) {
                have << fields[i];
                haveValues << values[i];
            }
        if (!have.isEmpty() && m_ownerDs->locate(have, haveValues, loCaseInsensitive)) {
            hide();
            return;
        }
        // Second attempt when the keys do not position the owner: its rows are walked from the
        // first, comparing the locate key as text. If no row matches, the search window stays open
        // and the status line says so.
        m_ownerDs->first();
        while (!m_ownerDs->eof()) {
            if (TField* f = m_ownerDs->findField(m_def->LocateKey); f && f->asString() == locateValue) {
                hide();
                return;
            }
            m_ownerDs->next();
        }
    } catch (...) {
        LogCaughtError(QStringLiteral("TF_Search.SelectResult.Locate"), std::current_exception());
    }
    setStatus(QStringLiteral("Nie znaleziono..."));
}

// Opens the definition's window and starts a new row there. Classes outside AddableClasses are
// ignored without a message.
void TF_Search::AddNew() {
    if (!m_def || !AddableClasses().contains(m_def->FormClass))
        return;
    try {
        if (QWidget* form = ShowMyForm(m_def->FormClass))
            appendWithFixedKeys(form);
    } catch (...) {
        HandleException(this, std::current_exception());
    }
}

void TF_Search::appendWithFixedKeys(QWidget* form) {
    try {
        TDataSet* ds = findOwnerDataSet(form);
        // A row is appended only from browse state, so a record already being edited or inserted
        // there is not disturbed.
        if (!ds || ds->state() != DataSetState::Browse)
            return;
        ds->append();
        // Fixed keys define which rows the window is about, so the new row receives them; free
        // keys are not copied. An empty value is stored as null.
        for (const QString& f : m_fixed) {
            // A key the new record cannot take is left for the user to type.
            RunOptional(QStringLiteral("TF_Search.AddNew ") + f, [&] {
                const QString v = GetKeyValue(f);
                ds->fieldByName(f).setValue(v.isEmpty() ? QVariant() : QVariant(v));
            });
        }
    } catch (...) {
        HandleException(this, std::current_exception());
    }
}

// Shows the prices of the item in the picked row. The item's key and index are read while the
// result is at hand, and the window is hidden before the price list is raised, because it stays on
// top of other windows.
void TF_Search::ShowCennik() {
    TDataSet* q = Result();
    if (!q || !q->active() || q->isEmpty())
        return;
    QWidget* w = ShowMyForm(QStringLiteral("TF_tbl_Cennik"));
    const QVariant wk = GetResultValue(QStringLiteral("WK"));
    const QString indeks = GetResultValue(QStringLiteral("Indeks")).toString();
    // The price list is where the user goes next, not back to the window that asked.
    TSearchCaller::of(this)->set(nullptr, nullptr);
    hide();
    if (w && w->isVisible()) {
        w->raise();
        if (auto* prices = qobject_cast<TDataWindow*>(w))
            prices->ShowItemPrices(wk.toInt(), indeks);
    }
}

// --- window ---

QString TF_Search::prefsSection() const {
    // Each owner dataset has its own section, so position, size and tick boxes are remembered per
    // kind of search; without an owner the general section is used.
    QString s = QStringLiteral("WinPrefs\\F_Search");
    if (m_ownerDs)
        s += QLatin1Char('\\') + m_ownerDs->objectName();
    return s;
}

// Runs on each showing, after the key rows have been built. Missing settings fall back to the
// defaults given here.
void TF_Search::loadPrefs() {
    const QString s = prefsSection();
    move(ReadRegInteger(s, QStringLiteral("Position.Left"), 8), ReadRegInteger(s, QStringLiteral("Position.Top"), 160));
    resize(ReadRegInteger(s, QStringLiteral("Width"), 622), ReadRegInteger(s, QStringLiteral("Height"), 342));
    // The stored height leaves out 20 pixels of the upper pane, which are added here and taken off
    // again in savePrefs. With 76 stored and a splitter 300 high, the panes get 96 and 204. The
    // lower limit on the total leaves the result pane at least 60.
    const int gridHeight = ReadRegInteger(s, QStringLiteral("StringGridHeight"), 76);
    const int total = qMax(Split->height(), gridHeight + 80);
    Split->setSizes({gridHeight + 20, total - gridHeight - 20});
    auto check = [&s](QCheckBox* c, const char* name) {
        // Any stored value other than "0" ticks the box.
        c->setChecked(ReadRegValue(s, QString::fromLatin1(name)) != QLatin1String("0"));
    };
    check(cbTyp, "AndOnSumFields");
    check(cbInKey, "WildCardSearch");
    check(cbAktywne, "ActiveRecords");
    // The values' column takes what the captions leave (it stretches): sized here it would outgrow the grid once a
    // scroll bar takes its room, and the keys would scroll sideways.
    const int row = ReadRegInteger(s, QStringLiteral("FocusOnRow"), -1);
    QLineEdit* e = row >= 0 ? valueEdit(row) : nullptr;
    if (!e || e->isReadOnly())
        for (int r = 0; r < StrGrid->rowCount() && (!e || e->isReadOnly()); ++r)
            e = valueEdit(r);
    if (e)
        e->setFocus();
}

void TF_Search::savePrefs() {
    const QString s = prefsSection();
    WriteRegInteger(s, QStringLiteral("Position.Left"), x());
    WriteRegInteger(s, QStringLiteral("Position.Top"), y());
    WriteRegInteger(s, QStringLiteral("Width"), width());
    WriteRegInteger(s, QStringLiteral("Height"), height());
    if (!Split->sizes().isEmpty())
        WriteRegInteger(s, QStringLiteral("StringGridHeight"), qMax(0, Split->sizes().constFirst() - 20));
    WriteRegBool(s, QStringLiteral("AndOnSumFields"), cbTyp->isChecked());
    WriteRegBool(s, QStringLiteral("WildCardSearch"), cbInKey->isChecked());
    WriteRegBool(s, QStringLiteral("ActiveRecords"), cbAktywne->isChecked());
    // The row is stored only while one of the key editors has the focus; otherwise the previously
    // stored row stays.
    for (int r = 0; r < StrGrid->rowCount(); ++r)
        if (QLineEdit* e = valueEdit(r); e && e->hasFocus()) {
            WriteRegInteger(s, QStringLiteral("FocusOnRow"), r);
            WriteRegInteger(s, QStringLiteral("FocusOnCol"), 1);
        }
}

// The preferences are applied after the base class has handled the event. They depend on m_ownerDs
// for their section, so a definition must be loaded before the window is shown.
void TF_Search::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    loadPrefs();
}

// Every way of closing ends here, whether a pick, Escape or the price list, so the preferences are
// stored in this one place.
void TF_Search::hideEvent(QHideEvent* e) {
    savePrefs();
    // The target window keeps the row just handed to it instead of re-reading its list when activated.
    if (m_ownerDs)
        m_ownerDs->Tag = SetBit(m_ownerDs->Tag, DataSetTag::SkipRefresh);
    if (OwnerForm)
        OwnerForm->update();
    QWidget::hideEvent(e);
}

bool TF_Search::eventFilter(QObject* watched, QEvent* e) {
    if (watched == dbGRID && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            SelectResult();
            // Returning true keeps the key from the grid, which would otherwise handle Enter
            // itself after the row has been taken.
            return true;
        }
    }
    // The filter runs before the grid handles the release, so the widths are stored before a click
    // on a row can hide the window.
    if (watched == dbGRID->viewport() && e->type() == QEvent::MouseButtonRelease)
        SaveColumnWidths();
    return QWidget::eventFilter(watched, e);
}

} // namespace kalvero
