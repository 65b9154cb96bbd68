/*
 * Assembles master-data windows from a grid, an editing panel and a navigator over one dataset,
 * and supplies the field-bound editors that fill the panel. The constructor makes just the outer
 * layout; Build has to follow before the panel, the source or the navigator can be used. From then
 * on RefreshData steers the window, opening the table once and re-reading it on activation, while
 * the navigator's state changes switch the panel on and off. MDRows turns a table of row
 * definitions into captions and editors through the smaller MD helpers.
 */
#include "FU_MDWindow.h"

#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_MDI.h"
#include "U_DataSet.h"
#include "U_DataSetModel.h"
#include "U_Globals.h"
#include "U_GrupyMask.h"
#include "U_Languages.h"
#include "U_MyDB.h"
#include "U_NavButtons.h"
#include "U_NavDispatch.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"
#include "ZorvEditors.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace kalvero {

TDataSet* MasterDataSet(const QString& name, const QString& table, bool dictionary) {
    if (!MyDB)
        return nullptr;
    // A dataset already held under this name is returned as it is, so `table` and `dictionary`
    // count only for the call that declares it. The result is null while there is no data module.
    if (TDataSet* ds = MyDB->DataSet(name))
        return ds;
    DataSetDef def;
    def.name = name;
    def.table = table;
    def.tag = dictionary ? SetBit(NoBits, DataSetTag::Dictionary) : SetBit(NoBits, DataSetTag::MainData);
    return MyDB->Declare(def);
}

TZorv_DBEdit* MDEdit(QWidget* parent, const QString& field, TDataSource* src, int maxLength, bool ucase) {
    TZorv_DBEdit* e = MakeDBEdit(parent, QStringLiteral("ed") + field, src, field);
    e->UCase1stLetter = ucase;
    e->NullFieldOnDeleteKey = true;
    if (maxLength > 0) {
        e->setMaxLength(maxLength);
        // The width follows the length within 4 to 40 characters, at three quarters of an "M" each
        // plus 12 pixels. If "M" is 12 pixels wide, length 10 gives 12 * 10 * 3 / 4 + 12 = 102,
        // length 2 counts as 4 and gives 48, and length 100 counts as 40 and gives 372.
        const int chars = qBound(4, maxLength, 40);
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('M')) * chars * 3 / 4 + 12);
    }
    return e;
}

TZorv_DBCheckBox* MDCheck(QWidget* parent, const QString& field, TDataSource* src) {
    TZorv_DBCheckBox* c = MakeDBCheckBox(parent, QStringLiteral("cb") + field, src, field);
    c->setFixedSize(18, 18);
    return c;
}

QComboBox* MDIntList(QWidget* parent, const QString& field, TDataSource* src, const QList<QPair<int, QString>>& items) {
    auto* c = new TZorv_DBKeyList(parent);
    c->setObjectName(QStringLiteral("cmb") + field);
    for (const auto& [v, t] : items)
        c->addItem(t, v);
    c->setDataField(field);
    c->setDataSource(src);
    return c;
}

namespace {
// F2 in a look-up opens the dictionary behind it.
class TF2Opens : public QObject {
public:
    TF2Opens(QString cls, QObject* parent) : QObject(parent), m_cls(std::move(cls)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
            ShowMyForm(m_cls);
            // The key is consumed here, so the look-up itself does not react to F2.
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    QString m_cls;
};
} // namespace

TZorv_DBLookupComboBox* MDLookup(QWidget* parent, const QString& field, TDataSource* src, TDataSource* list,
                                 const QString& keyField, const QString& listField, const QString& f2Class) {
    auto* l = new TZorv_DBLookupComboBox(parent);
    l->setObjectName(QStringLiteral("lkp") + field);
    l->setDataSource(src);
    l->setDataField(field);
    if (list)
        l->setListSource(list, keyField, listField);
    if (!f2Class.isEmpty())
        l->installEventFilter(new TF2Opens(f2Class, l));
    return l;
}

// A pair takes two columns, caption then editor, and a wider span also swallows the caption
// columns it crosses. Pair 1 with span 2 puts the caption in column 2 and the editor in columns 3
// to 5. The layout must already be installed on a widget, which becomes the label's parent. As the
// label's buddy, the editor gets the focus from an "&" shortcut in the caption.
void MDRow(QGridLayout* g, int row, int pair, const QString& caption, QWidget* editor, int span) {
    auto* l = new QLabel(caption, g->parentWidget());
    l->setBuddy(editor);
    g->addWidget(l, row, pair * 2);
    g->addWidget(editor, row, pair * 2 + 1, 1, span * 2 - 1, Qt::AlignLeft);
}

void MDDigits(QLineEdit* e, int digits) {
    e->setMaxLength(digits);
    // The lower bound of 0 lets the field be emptied. For 4 digits the pattern is \d{0,4}, which
    // accepts "" and "0123" but not "12a".
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), e));
}

void MDRows(QWidget* page, QGridLayout* g, std::span<const TMDRowDef> rows, TDataSource* src,
            const std::function<TDataSource*(const char*)>& lists, const std::function<QWidget*(const char*)>& own) {
    for (const TMDRowDef& r : rows) {
        const QString field = QString::fromLatin1(r.field);
        QWidget* editor = nullptr;
        switch (r.editor) {
        case TMDEditor::Edit:
        case TMDEditor::Upper:
            editor = MDEdit(page, field, src, r.size, r.editor == TMDEditor::Upper);
            break;
        case TMDEditor::Digits: {
            TZorv_DBEdit* e = MDEdit(page, field, src, r.size);
            MDDigits(e, r.size);
            editor = e;
            break;
        }
        case TMDEditor::Check:
            editor = MDCheck(page, field, src);
            break;
        case TMDEditor::Lookup:
            // The list is asked for by name here, so `lists` must be callable when the table has a
            // Lookup row.
            editor = MDLookup(page, field, src, lists(r.list), QString::fromLatin1(r.key), QString::fromLatin1(r.shown),
                              r.f2 ? QString::fromLatin1(r.f2) : QString());
            break;
        case TMDEditor::Own:
            // `own` may be left empty as long as the table has no Own row; calling an empty
            // std::function throws std::bad_function_call.
            editor = own(r.field);
            break;
        }
        // The caption is read as UTF-8 because it can hold Polish letters, while field names are
        // read as Latin-1.
        MDRow(g, r.row, r.pair, QString::fromUtf8(r.caption), editor, r.span);
    }
}

TMDWindow::TMDWindow(const QString& objectName, const QString& caption, QWidget* parent)
    : TDataWindow(objectName, caption, parent) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(4, 4, 4, 4);
}

TMDWindow::~TMDWindow() = default;

void TMDWindow::Build(const QString& dataSetName, bool withGrid) {
    // The loader protocol opens and re-reads the dataset itself.
    TDataSet* ds = UseDataSet(dataSetName, Refresh::None, Refresh::None);
    if (withGrid) {
        QTableView* grid = MakeGrid(QStringLiteral("dbGrid"), ds);
        grid->horizontalHeader()->setStretchLastSection(true);
        // One line a row: a long name is cut at the column's edge, never wrapped into a taller row.
        grid->setWordWrap(false);
        // The stretch factor gives the grid the spare height, and the panel and navigator keep
        // what they need.
        m_layout->addWidget(grid, 1);
    }
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("panEdit"));
    m_panelLayout = new QGridLayout(m_panel);
    m_layout->addWidget(m_panel);
    TZorv_DBNav* nav = MakeNavigator(ds, QStringLiteral("Zorv_DBNav1"));
    // The call is virtual, so a derived window's own version runs. One that does not call the base
    // version has to enable the panel itself.
    nav->OnChangeState = [this](QObject*, bool inEdit) { EditStateChanged(inEdit); };
    m_layout->addWidget(nav);
    m_panel->setEnabled(false);
    // Columns given before Build were only remembered, as there was no dataset yet, and are
    // applied now.
    if (!m_gridColumns.isEmpty())
        SetColumns(ds, m_gridColumns, true);
}

bool TMDWindow::CheckWriteAccess() {
    if (!ReadOnly())
        return true;
    ShowDialog(dkInformacja, GetMsg(QStringLiteral("MSGBOX_2")), dbZamknij, nullptr, 1, QStringLiteral("NO BEEP"),
               true);
    return false;
}

void TMDWindow::SetGridColumns(const QStringList& fields, const QStringList& labels, const QList<int>& widths) {
    m_gridColumns.clear();
    // QList::value() returns a default past the end, so shorter lists are allowed: three fields
    // with widths {10} get 10, 0 and 0, and a missing label is empty.
    for (int i = 0; i < fields.size(); ++i)
        m_gridColumns.append(FieldSetup(fields.at(i), labels.value(i), widths.value(i)));
    if (DataSet())
        SetColumns(DataSet(), m_gridColumns, true);
}

void TMDWindow::ApplyGridColumns() {
    if (DataSet() && !m_gridColumns.isEmpty())
        SetColumns(DataSet(), m_gridColumns, true);
}

// An override that replaces this step without calling it must open the main dataset itself.
void TMDWindow::FormCreateData() {
    if (DataSet())
        OpenTable(DataSet(), false);
}

void TMDWindow::FormActivate() {
    if (DataSet())
        RefreshOnActivate(DataSet(), nullptr);
}

void TMDWindow::EditStateChanged(bool inEdit) {
    if (m_panel)
        m_panel->setEnabled(inEdit);
}

// Activation re-reads on each call, whereas the other path works once and later calls do nothing.
// The flag is set before FormCreateData runs, so a nested call cannot open the table a second
// time.
void TMDWindow::RefreshData(bool activation) {
    if (activation) {
        FormActivate();
    } else if (!m_created) {
        m_created = true;
        FormCreateData();
    }
}

// Call it after Build, since without a source nothing is connected. `scrolled` must be callable,
// and the label has to live as long as the window because the connection keeps its pointer.
void TMDWindow::ShowGroupsOfRow(QLabel* label, std::function<void()> scrolled) {
    if (!Source())
        return;
    connect(Source(), &TDataSource::recordChanged, this, [this, label, scrolled](TField* f) {
        // A null field stands for the whole record and refreshes the label, as does a change of
        // "Grupy"; other fields are ignored. A closed or empty dataset is shown as mask 0, so no
        // field is read without a row.
        if (!f || f->FieldName.compare(QStringLiteral("Grupy"), Qt::CaseInsensitive) == 0)
            label->setText(GrupyMask::Opis(DataSet()->active() && !DataSet()->isEmpty()
                                               ? DataSet()->fieldByName(QStringLiteral("Grupy")).asInteger()
                                               : 0));
        // While a row is edited the label still follows it, but `scrolled` is held back.
        if (!f && !DataSet()->isEditing())
            scrolled();
    });
}

// Needs the navigator made by Build. The handler is assigned, not added, so a second call replaces
// the first check. For buttons other than navbUPDATE `cont` is left as it came.
void TMDWindow::CheckBeforeUpdate(std::function<bool()> check) {
    Navigator()->OnBeforeClick = [check](QObject*, int button, bool& cont) {
        if (button == navbUPDATE)
            cont = check();
    };
}

} // namespace kalvero
