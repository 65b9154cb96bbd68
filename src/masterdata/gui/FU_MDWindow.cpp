#include "FU_MDWindow.h"

#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_MDI.h"
#include "U_DataSet.h"
#include "U_DataSetModel.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MyDB.h"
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
#include <QTableView>
#include <QVBoxLayout>

namespace kalvero {

TDataSet* MasterDataSet(const QString& name, const QString& table, bool dictionary) {
    if (!MyDB)
        return nullptr;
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
    auto* c = new QComboBox(parent);
    c->setObjectName(QStringLiteral("cmb") + field);
    for (const auto& [v, t] : items)
        c->addItem(t, v);
    auto* link = new TFieldLink(c);
    link->setDataSource(src);
    link->DataField = field;
    link->OnDataChange = [c, link] {
        TField* f = link->field();
        c->setCurrentIndex(f && !f->isNull() ? c->findData(int(f->asInteger())) : -1);
    };
    link->OnUpdateRecord = [c, link] {
        if (TField* f = link->field(); f && c->currentIndex() >= 0 && f->asInteger() != c->currentData().toInt())
            f->setValue(c->currentData().toInt());
    };
    QObject::connect(c, &QComboBox::activated, c, [link] {
        if (link->editing() && link->OnUpdateRecord)
            link->OnUpdateRecord();
    });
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

void MDRow(QGridLayout* g, int row, int pair, const QString& caption, QWidget* editor, int span) {
    auto* l = new QLabel(caption, g->parentWidget());
    l->setBuddy(editor);
    g->addWidget(l, row, pair * 2);
    g->addWidget(editor, row, pair * 2 + 1, 1, span * 2 - 1, Qt::AlignLeft);
}

TMDWindow::TMDWindow(const QString& objectName, const QString& caption, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    setWindowTitle(caption);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(4, 4, 4, 4);
}

TMDWindow::~TMDWindow() = default;

void TMDWindow::Build(const QString& dataSetName, bool withGrid) {
    m_ds = MyDB ? MyDB->DataSet(dataSetName) : nullptr;
    m_src = MyDB ? MyDB->DataSource(TMyDB::DataSourceNameFor(dataSetName)) : nullptr;
    if (withGrid) {
        m_grid = MakeBrowseGrid(this, QStringLiteral("dbGrid"));
        m_grid->horizontalHeader()->setStretchLastSection(true);
        m_layout->addWidget(m_grid, 1);
    }
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("panEdit"));
    m_panelLayout = new QGridLayout(m_panel);
    m_layout->addWidget(m_panel);
    m_nav = new TZorv_DBNav(this);
    m_nav->setObjectName(QStringLiteral("Zorv_DBNav1"));
    m_nav->setOwnerForm(this);
    if (MyDB)
        m_nav->DBNavHandler = MyDB->DBNavHandler();
    m_nav->OnChangeState = [this](QObject*, bool inEdit) { EditStateChanged(inEdit); };
    m_layout->addWidget(m_nav);
    if (m_ds && m_src) {
        m_nav->setDataSource(m_src);
        if (m_grid) {
            m_model = new TDataSetModel(m_src, this);
            m_grid->setModel(m_model);
            connect(m_src, &TDataSource::activeChanged, this, [this] { ApplyGridColumns(); });
            connect(m_src, &TDataSource::layoutChanged, this, [this] { ApplyGridColumns(); });
        }
    }
    m_panel->setEnabled(false);
}

int TMDWindow::AccessLevel() const {
    const QVariant v = property("AccessLevel");
    return v.isValid() ? v.toInt() : AccessFull;
}

bool TMDWindow::CheckWriteAccess() {
    if (AccessLevel() == AccessFull)
        return true;
    ShowDialog(dkInformacja, GetMsg(QStringLiteral("MSGBOX_2")), dbZamknij, nullptr, 1, QStringLiteral("NO BEEP"),
               true);
    return false;
}

bool TMDWindow::Try(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (...) {
        HandleException(this, std::current_exception());
        return false;
    }
}

void TMDWindow::SetGridColumns(const QStringList& fields, const QStringList& labels) {
    m_gridFields = fields;
    m_gridLabels = labels;
    ApplyGridColumns();
}

void TMDWindow::ApplyGridColumns() {
    if (!m_model || !m_grid || m_gridFields.isEmpty())
        return;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        TField* f = m_model->fieldOfColumn(c);
        int at = -1;
        for (int i = 0; f && i < m_gridFields.size() && at < 0; ++i)
            if (m_gridFields[i].compare(f->FieldName, Qt::CaseInsensitive) == 0)
                at = i;
        if (at >= 0 && at < m_gridLabels.size())
            f->DisplayLabel = m_gridLabels.at(at);
        m_grid->setColumnHidden(c, at < 0);
    }
    m_grid->horizontalHeader()->viewport()->update();
}

void TMDWindow::FormCreateData() {
    if (m_ds)
        OpenTable(m_ds, false);
}

void TMDWindow::FormActivate() {
    if (m_ds)
        RefreshOnActivate(m_ds, nullptr);
}

void TMDWindow::EditStateChanged(bool inEdit) {
    if (m_panel)
        m_panel->setEnabled(inEdit);
}

void TMDWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!m_created) {
        m_created = true;
        Try([this] { FormCreateData(); });
        ApplyGridColumns();
    }
    if (!m_activationHooked && F_MDI) {
        if (QMdiSubWindow* sub = SubWindowOf(this)) {
            m_activationHooked = true;
            connect(F_MDI->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* w) {
                if (w == sub)
                    Try([this] { FormActivate(); });
            });
        }
    }
}

} // namespace kalvero
