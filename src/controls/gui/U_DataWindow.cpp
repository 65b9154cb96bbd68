#include "U_DataWindow.h"

#include "U_ColumnsWhole.h"
#include "U_WinPrefs.h"

#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "U_DataSetModel.h"
#include "U_DialogKinds.h"
#include "U_FieldChecks.h"
#include "U_Globals.h"
#include "U_NavDispatch.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"
#include "ZorvEditors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>

namespace kalvero {

namespace {

// Alt+letter of a work window's button: the window's own buttons come before the main menu's titles while the
// window has the focus (both live in the main window, where Qt would find the key taken twice and press neither).
class MnemonicFilter : public QObject {
public:
    static void install() {
        static MnemonicFilter* filter = nullptr;
        if (!filter && qApp) {
            filter = new MnemonicFilter(qApp);
            qApp->installEventFilter(filter);
        }
    }

protected:
    explicit MnemonicFilter(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (t != QEvent::ShortcutOverride && t != QEvent::KeyPress && t != QEvent::KeyRelease)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (t != QEvent::ShortcutOverride) {
            // The key press that follows the handled override is not typed into the focused editor.
            if (m_swallow && k->key() == m_swallow) {
                if (t == QEvent::KeyRelease)
                    m_swallow = 0;
                return true;
            }
            return false;
        }
        if (k->modifiers() != Qt::AltModifier || k->key() < Qt::Key_0 || k->key() > Qt::Key_Z)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        TDataWindow* window = nullptr;
        for (QWidget* p = w; p && !window; p = p->parentWidget())
            window = qobject_cast<TDataWindow*>(p);
        if (!window)
            return false;
        const QKeySequence wanted(Qt::ALT | Qt::Key(k->key()));
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || !b->isEnabled() || QKeySequence::mnemonic(b->text()) != wanted)
                continue;
            e->accept();
            m_swallow = k->key();
            QTimer::singleShot(0, b, [b] {
                if (b->isVisible() && b->isEnabled())
                    b->click();
            });
            return true;
        }
        return false;
    }

private:
    int m_swallow = 0;
};

// The caption a form or a grid shows beside its item at `at` (an editor, or a row of widgets): the label of its form
// row, or the label left of it in its grid row. Empty when none.
QString CaptionBeside(QLayout* layout, int at) {
    auto labelAt = [](QLayoutItem* item) -> QString {
        auto* l = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        return l ? l->text() : QString();
    };
    if (auto* f = qobject_cast<QFormLayout*>(layout)) {
        int row = -1;
        QFormLayout::ItemRole role = QFormLayout::LabelRole;
        f->getItemPosition(at, &row, &role);
        return row >= 0 && role == QFormLayout::FieldRole ? labelAt(f->itemAt(row, QFormLayout::LabelRole)) : QString();
    }
    if (auto* g = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, col = 0, rs = 0, cs = 0;
        g->getItemPosition(at, &row, &col, &rs, &cs);
        return col > 0 ? labelAt(g->itemAtPosition(row, col - 1)) : QString();
    }
    return {};
}

// The caption of a row of widgets (a layout) in the form `top` holds it in. Empty when none.
QString RowCaption(QLayout* top, QLayout* row) {
    QList<QLayout*> open{top};
    while (!open.isEmpty()) {
        QLayout* layout = open.takeFirst();
        for (int i = 0; i < layout->count(); ++i)
            if (QLayout* inner = layout->itemAt(i)->layout(); inner == row)
                return CaptionBeside(layout, i);
            else if (inner)
                open << inner;
    }
    return {};
}

// The caption a form shows for an editor: the label naming it (or the row of widgets it opens) as its buddy, the label
// of its form row, or the label standing left of it in its grid row or its row of widgets. Empty when none.
QString EditorCaption(QWidget* editor) {
    QWidget* holder = editor->parentWidget();
    QLayout* top = holder ? holder->layout() : nullptr;
    // A label names the editor, or the row of widgets the editor opens.
    const bool opensRow = top && top->indexOf(editor) == 0;
    for (QLabel* l : editor->window()->findChildren<QLabel*>())
        if (l->buddy() == editor || (opensRow && l->buddy() == holder))
            return l->text();
    if (!top)
        return {};
    // The layout holding the editor, searched through the nested layouts of its parent.
    QList<QLayout*> open{top};
    while (!open.isEmpty()) {
        QLayout* layout = open.takeFirst();
        const int at = layout->indexOf(editor);
        if (at < 0) {
            for (int i = 0; i < layout->count(); ++i)
                if (QLayout* inner = layout->itemAt(i)->layout())
                    open << inner;
            continue;
        }
        if (qobject_cast<QFormLayout*>(layout) || qobject_cast<QGridLayout*>(layout))
            return CaptionBeside(layout, at);
        if (qobject_cast<QBoxLayout*>(layout)) {
            // An editor that opens a row of widgets takes the caption the row stands under in its form.
            if (at == 0)
                return RowCaption(top, layout);
            auto* l = qobject_cast<QLabel*>(layout->itemAt(at - 1)->widget());
            return l ? l->text() : QString();
        }
        return {};
    }
    return {};
}

// A caption as a field's name: without the accelerator mark and the closing colon.
QString PlainCaption(QString text) {
    text.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

} // namespace

TDataWindow::TDataWindow(const QString& objectName, const QString& caption, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    setWindowTitle(caption);
    MnemonicFilter::install();
}

TDataWindow::~TDataWindow() {
    release();
}

// --- datasets ----------------------------------------------------------------------------------------------

TDataSet* TDataWindow::UseDataSet(const QString& name, Refresh onShow, Refresh onActivate) {
    TDataSet* ds = MyDB ? MyDB->DataSet(name) : nullptr;
    TDataSource* source = ds ? MyDB->SourceOf(ds) : nullptr;
    if (!ds || !source)
        throw EWindowSetup(QStringLiteral("Okno \"%1\" nie może powstać: moduł danych nie ma zbioru danych \"%2\".")
                               .arg(objectName(), name)
                               .toStdString());
    if (Used* u = used(ds)) {
        u->onShow = onShow;
        u->onActivate = onActivate;
    } else {
        m_used.push_back({ds, source, onShow, onActivate});
    }
    return ds;
}

TDataSet* TDataWindow::MainDataSet() const {
    return m_used.empty() ? nullptr : m_used.front().ds.data();
}

TDataSource* TDataWindow::MainSource() const {
    return m_used.empty() ? nullptr : m_used.front().source.data();
}

TDataSource* TDataWindow::SourceOf(const TDataSet* ds) const {
    for (const Used& u : m_used)
        if (u.ds == ds)
            return u.source;
    return nullptr;
}

TDataWindow::Used* TDataWindow::used(const TDataSet* ds) {
    for (Used& u : m_used)
        if (u.ds == ds)
            return &u;
    return nullptr;
}

TDataSet* TDataWindow::FindDataSet(const QString& name) const {
    for (const Used& u : m_used)
        if (u.ds && u.ds->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return u.ds;
    // A window may hold a dataset of its own on the shared connection.
    for (TDataSet* ds : findChildren<TDataSet*>())
        if (ds->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return ds;
    return nullptr;
}

// --- grid and navigator ------------------------------------------------------------------------------------

QTableView* TDataWindow::MakeGrid(const QString& objectName, TDataSet* ds) {
    TDataSource* source = SourceOf(ds ? ds : MainDataSet());
    if (!source)
        throw EWindowSetup(QStringLiteral("Okno \"%1\": siatka \"%2\" bez zbioru danych okna.")
                               .arg(this->objectName(), objectName)
                               .toStdString());
    QTableView* grid = MakeBrowseGrid(this, objectName);
    auto* model = new TDataSetModel(source, grid);
    model->setColumnOrder(columnOrder(source->dataSet()));
    m_models.append({model, source->dataSet()});
    grid->setModel(model);
    FollowCurrentRow(grid, model);
    // The header forgets its sizes on every reset of the model: the widths come back from the fields.
    connect(model, &QAbstractItemModel::modelReset, grid, [this, grid, model] { applyColumnWidths(grid, model); });
    applyColumnWidths(grid, model);
    // A list opens as wide as its columns, as far as the main window's area allows.
    ShowColumnsWhole(this, grid);
    if (!m_grid) {
        m_grid = grid;
        m_model = model;
    }
    return grid;
}

void TDataWindow::applyColumnWidths(QTableView* grid, TDataSetModel* model) {
    const QFontMetrics fm(grid->font());
    const int digit = fm.horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < model->columnCount(); ++c) {
        const TField* f = model->fieldOfColumn(c);
        if (!f)
            continue;
        const int title = fm.horizontalAdvance(f->label()) + 16;
        if (f->DisplayWidth > 0)
            grid->setColumnWidth(c, qMax(title, f->DisplayWidth * digit + 12));
    }
}

QStringList TDataWindow::columnOrder(const TDataSet* ds) const {
    // The order the set-up lists the fields in: the module's, then the window's.
    QStringList order;
    if (const DataSetDef* def = ds ? FindDataSetDef(ds->objectName()) : nullptr)
        for (const FieldSetup& s : def->fields)
            order << s.field;
    for (const FieldSetup& s : m_columns.value(ds))
        if (!order.contains(s.field, Qt::CaseInsensitive))
            order << s.field;
    return order;
}

TZorv_DBNav* TDataWindow::MakeNavigator(TDataSet* ds, const QString& objectName) {
    TDataSource* source = SourceOf(ds ? ds : MainDataSet());
    auto* nav = new TZorv_DBNav(this);
    nav->setObjectName(objectName);
    nav->setOwnerForm(this);
    if (MyDB)
        nav->DBNavHandler = MyDB->DBNavHandler();
    if (source)
        nav->setDataSource(source);
    if (!m_nav)
        m_nav = nav;
    return nav;
}

void TDataWindow::SetColumns(TDataSet* ds, const QList<FieldSetup>& fields, bool listedOnly) {
    if (!ds)
        return;
    const bool first = !m_columns.contains(ds);
    m_columns[ds] = fields;
    m_listedOnly[ds] = listedOnly;
    if (first) {
        const int id = ds->addFieldSetup([this](TDataSet& d) { applyColumns(d); });
        m_released.push_back({ds, [ds = QPointer<TDataSet>(ds), id] {
                                  if (ds)
                                      ds->removeFieldSetup(id);
                              }});
    }
    for (const auto& [model, shown] : std::as_const(m_models))
        if (model && shown == ds)
            model->setColumnOrder(columnOrder(ds));
    if (ds->active()) {
        applyColumns(*ds);
        // The controls take the new columns in.
        ds->disableControls();
        ds->enableControls();
    }
}

void TDataWindow::SetColumnVisible(TDataSet* ds, const QString& field, bool visible) {
    if (!ds)
        return;
    QList<FieldSetup> fields = m_columns.value(ds);
    auto it = std::find_if(fields.begin(), fields.end(),
                           [&](const FieldSetup& s) { return s.field.compare(field, Qt::CaseInsensitive) == 0; });
    if (it == fields.end()) {
        FieldSetup s;
        s.field = field;
        fields.append(s);
        it = fields.end() - 1;
    }
    if (it->hidden == !visible && m_columns.contains(ds))
        return;
    it->hidden = !visible;
    SetColumns(ds, fields, m_listedOnly.value(ds));
}

void TDataWindow::SetColumnColor(TDataSet* ds, const QString& field, const QColor& color) {
    for (const auto& [model, shown] : std::as_const(m_models))
        if (model && shown == ds)
            model->setColumnBackground(field, color.isValid() ? QVariant(color) : QVariant());
}

void TDataWindow::applyColumns(TDataSet& ds) {
    ApplyFieldSetup(ds, m_columns.value(&ds), m_listedOnly.value(&ds));
}

void TDataWindow::nameFieldsByCaptions() {
    for (TFieldLink* link : findChildren<TFieldLink*>()) {
        TDataSet* ds = link->dataSet();
        auto* editor = qobject_cast<QWidget*>(link->parent());
        if (!ds || !editor || link->DataField.isEmpty())
            continue;
        const QString caption = PlainCaption(EditorCaption(editor));
        if (caption.isEmpty())
            continue;
        if (!m_captions.contains(ds)) {
            // After the window's own handlers, which may fill fields before the row is written.
            SetEvent(ds, &TDataSet::BeforePost, [this](TDataSet& d) { requireShownFields(d); });
            const int id = ds->addFieldSetup([this](TDataSet& d) {
                for (const auto& [field, text] : m_captions.value(&d).asKeyValueRange())
                    if (TField* f = d.findField(field))
                        f->EditCaption = text;
            });
            m_released.push_back({ds, [ds = QPointer<TDataSet>(ds), id] {
                                      if (!ds)
                                          return;
                                      ds->removeFieldSetup(id);
                                      for (int i = 0; i < ds->fieldCount(); ++i)
                                          ds->field(i).EditCaption.clear();
                                  }});
        }
        m_captions[ds].insert(link->DataField, caption);
        if (TField* f = ds->active() ? ds->findField(link->DataField) : nullptr)
            f->EditCaption = caption;
    }
}

void TDataWindow::LeaveEmptyToDatabase(TDataSet* ds, const QString& field) {
    m_leftToDatabase[ds].insert(field.toLower());
}

namespace {
// Whether the user can type into the editor now: enabled, writable and not hidden on purpose (a page of tabs not
// shown is still there to be typed into).
bool OfferedForTyping(QWidget* editor, QWidget* window) {
    if (!editor->isEnabled() || editor->property("readOnly").toBool())
        return false;
    for (QWidget* w = editor; w && w != window; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<QStackedWidget*>(w->parentWidget()))
            return false;
    return true;
}
} // namespace

void TDataWindow::requireShownFields(const TDataSet& ds) const {
    for (TFieldLink* link : findChildren<TFieldLink*>()) {
        auto* editor = qobject_cast<QWidget*>(link->parent());
        if (link->dataSet() != &ds || link->DataField.isEmpty() || !editor)
            continue;
        const TField* f = ds.findField(link->DataField);
        if (!f || !f->isNull() || f->ReadOnly || m_leftToDatabase.value(&ds).contains(f->FieldName.toLower()) ||
            !f->required() || !OfferedForTyping(editor, const_cast<TDataWindow*>(this)))
            continue;
        const QString caption = editor->property("Caption").toString();
        RequireField(ds, f->FieldName, caption.isEmpty() ? f->label() : caption, editor);
    }
}

// --- events ------------------------------------------------------------------------------------------------

void TDataWindow::SetEvent(TDataSet* ds, TDataSet::Event TDataSet::*event, TDataSet::Event handler) {
    if (!ds)
        return;
    TDataSet::Event previous = ds->*event;
    // The handler set before (the data module's login stamp, say) still runs, first.
    ds->*event = [previous, handler = std::move(handler)](TDataSet& d) {
        if (previous)
            previous(d);
        if (handler)
            handler(d);
    };
    m_released.push_back({ds, [ds = QPointer<TDataSet>(ds), event, previous] {
                              if (ds)
                                  (*ds).*event = previous;
                          }});
}

void TDataWindow::release() {
    if (m_released.empty())
        return;
    // Newest first, so a handler set twice returns to the one before the window.
    for (auto it = m_released.rbegin(); it != m_released.rend(); ++it)
        it->restore();
    m_released.clear();
}

// --- showing, activation, closing --------------------------------------------------------------------------

bool TDataWindow::Guarded(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (...) {
        HandleException(this, std::current_exception());
        return false;
    }
}

void TDataWindow::RefreshData(bool activation) {
    for (const Used& u : m_used) {
        if (!u.ds)
            continue;
        const Refresh r = activation ? u.onActivate : u.onShow;
        if (r == Refresh::None)
            continue;
        if (!u.ds->active()) {
            u.ds->open();
            continue;
        }
        if (r != Refresh::Requery)
            continue;
        if (activation)
            RefreshOnActivate(u.ds, nullptr);
        else if (!u.ds->isEditing() && !u.ds->updatesPending())
            RequeryKeepRow(u.ds);
    }
}

void TDataWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (e->spontaneous())
        return;
    watchActivation();
    nameFieldsByCaptions();
    // A list box reads its entries whole whichever is chosen, however the window sized it.
    for (QComboBox* box : findChildren<QComboBox*>())
        ShowEntriesWhole(box);
    // The window manager activates a window right after showing it: that activation reads nothing again.
    m_showing = true;
    QTimer::singleShot(0, this, [this] { m_showing = false; });
    Guarded([this] {
        RefreshData(false);
        AfterShowData();
    });
    // Sized once what it shows is in place: captions set from the data widen its bars.
    if (m_rememberedSize.isValid() && !m_sizeLoaded) {
        m_sizeLoaded = true;
        LoadFormSize(this, QStringLiteral("WinPrefs"), m_rememberedSize.width(), m_rememberedSize.height());
    }
}

void TDataWindow::watchActivation() {
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || m_watchedSub == sub)
        return;
    m_watchedSub = sub;
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
        if ((now & Qt::WindowActive) && !(before & Qt::WindowActive))
            onActivated();
    });
}

void TDataWindow::onActivated() {
    if (m_showing || !isVisible())
        return;
    Guarded([this] {
        RefreshData(true);
        Activated();
    });
}

bool TDataWindow::HasUnsavedChanges() const {
    for (const Used& u : m_used)
        if (u.ds && u.ds->active() && (u.ds->isEditing() || u.ds->updatesPending()))
            return true;
    for (const OwnEdit& o : m_ownEdits)
        if (o.unsaved())
            return true;
    return false;
}

void TDataWindow::AddOwnEdit(std::function<bool()> unsaved, std::function<void()> drop) {
    m_ownEdits.append({std::move(unsaved), std::move(drop)});
}

namespace {
const QString kNotSaved = QStringLiteral(" - nie zapisano");
}

void TDataWindow::ShowNotSaved(bool notSaved) {
    QString t = windowTitle();
    if (t.endsWith(kNotSaved))
        t.chop(kNotSaved.size());
    setWindowTitle(notSaved ? t + kNotSaved : t);
    // The navigator's status line says it too, as it does for a refused row; cleared, it shows its dataset again.
    if (m_nav) {
        if (notSaved)
            m_nav->setText(QStringLiteral("Nie zapisano - popraw i zapisz albo porzuć zmiany"));
        else
            m_nav->RefreshState();
    }
}

bool TDataWindow::NotSavedShown() const {
    return windowTitle().endsWith(kNotSaved);
}

void TDataWindow::DropUnsavedChanges() {
    for (const OwnEdit& o : m_ownEdits)
        if (o.unsaved() && o.drop)
            o.drop();
    ShowNotSaved(false);
    for (const Used& u : m_used) {
        if (!u.ds || !u.ds->active())
            continue;
        // The data module keeps the dataset for the next window: what was dropped must not come back there.
        RunOptional(QStringLiteral("TDataWindow.DropUnsavedChanges ") + u.ds->objectName(), [&u] {
            if (u.ds->isEditing())
                u.ds->cancel();
            if (u.ds->updatesPending()) {
                u.ds->cancelBatch();
                RequeryKeepRow(u.ds);
            }
        });
    }
}

void TDataWindow::closeEvent(QCloseEvent* e) {
    if (HasUnsavedChanges()) {
        if (ShowDialog(dkUwaga, QStringLiteral("\r\nW oknie są niezapisane zmiany.\r\nCzy porzucić je i zamknąć okno?"),
                       dbTak | dbNie, nullptr, 3, QStringLiteral("NO BEEP"), true) != mrYes) {
            e->ignore();
            return;
        }
        DropUnsavedChanges();
    }
    QWidget::closeEvent(e);
    if (!e->isAccepted())
        return;
    if (m_rememberedSize.isValid())
        SaveFormSize(this, QStringLiteral("WinPrefs"));
    if (testAttribute(Qt::WA_DeleteOnClose))
        release();
}

void TDataWindow::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && e->modifiers() == Qt::NoModifier && m_enterButton && m_enterButton->isVisible() &&
        m_enterButton->isEnabled()) {
        m_enterButton->click();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Esc first gives up the edit in progress, as the navigator's Porzuć does.
        for (TZorv_DBNav* nav : findChildren<TZorv_DBNav*>()) {
            TDataSet* ds = nav->DataSource() ? nav->DataSource()->dataSet() : nullptr;
            QPushButton* cancel = nav->Frame()->button(navbCANCEL);
            if (IsEditing(ds) && cancel->isVisible() && cancel->isEnabled()) {
                Guarded([nav] { nav->BtnClick(navbCANCEL); });
                e->accept();
                return;
            }
        }
        if (m_escAction) {
            m_escAction();
            e->accept();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}

void TDataWindow::SetEnterButton(QAbstractButton* button) {
    // Out of line: the header's users need not see the button class whole.
    m_enterButton = button;
}

void TDataWindow::CloseWindow() {
    if (SubWindowOf(this))
        CloseMyForm(this);
    else
        close();
}

void TDataWindow::PreviewOwnReport(const QString& formClass) const {
    // The request as a print's start fills it: the window names what it prints, the form reads only that.
    if (IPrintService* service = PrintService())
        service->Preview(formClass, FillReportRequest(TReportRequest::ForOwner(ReportOwnerClass()), this, QString(),
                                                      G().CurrentMag));
}

bool TDataWindow::RefusePrintWhileEditing(TReportRequest& r, const TDataSet* document) {
    if (!document || !document->isEditing())
        return false;
    r.Refusal = ReportRefusalEditing;
    r.Template.Refusal = TemplateRefusalPick;
    return true;
}

void TDataWindow::RememberSize(int defWidth, int defHeight) {
    m_rememberedSize = QSize(defWidth, defHeight);
}

int TDataWindow::AccessLevel() const {
    const QVariant level = property("AccessLevel");
    return level.isValid() ? level.toInt() : AccessFull;
}

bool TDataWindow::ReadOnly() const {
    return AccessLevel() == AccessReadOnly;
}

// --- the search window -------------------------------------------------------------------------------------

void TDataWindow::SetSearchDefaults(TF_Search& search) {
    Q_UNUSED(search);
}

void TDataWindow::LoadSearchResult(TDataSet* target, const QString& sql, const QVariantList& params) {
    if (!target)
        return;
    target->close();
    target->setSQL(sql, params);
    target->open();
}

QString TDataWindow::ReportOwnerClass() const {
    const QString cls = FormClassOf(this);
    return cls.isEmpty() ? QStringLiteral("T") + objectName() : cls;
}

bool TDataWindow::ShowItemPrices(int wk, const QString& indeks) {
    Q_UNUSED(wk);
    Q_UNUSED(indeks);
    return false;
}

} // namespace kalvero
