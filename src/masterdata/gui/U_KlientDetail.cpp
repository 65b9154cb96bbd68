/*
 * Runs one tab of detail rows belonging to a client: a browse grid, an editor panel and a
 * navigator, bound to one dataset that MyDB supplies by name. The constructor wires these parts
 * together and takes the columns, editors, query and new-row defaults from the definition it is
 * given. Load then ties the tab to an owner key and reopens the query for it. That key is also
 * what new rows receive, so Load should come before any insert.
 */
#include "U_KlientDetail.h"
#include "U_DecimalText.h"

#include "FU_DBNav.h"
#include "U_ColumnsWhole.h"
#include "U_DataSet.h"
#include "U_DataSetModel.h"
#include "U_DataWindow.h"
#include "U_KlientEditors.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "U_SysExceptions.h"
#include "U_WinPrefs.h"
#include "ZorvEditors.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace kalvero {

// A money amount shown with its currency ("1234.50 PLN"), edited as a plain number.
void ShowWithCurrency(TDataSet* ds, const QString& field, const QString& currencyField) {
    if (!ds)
        return;
    ds->addFieldSetup([field, currencyField](TDataSet& d) {
        if (TField* f = d.findField(field))
            f->OnGetText = [currencyField](const TField& x) {
                // A null amount gives empty text, not a currency code standing alone.
                if (x.isNull())
                    return QString();
                const std::optional<Currency> c = x.asCurrency();
                // The currency is read each time the text is asked for, so it follows the field's
                // dataset. A code stored as "pln" shows as "PLN"; without a currency field the
                // suffix is empty and trimmed() removes the space left over.
                const QString cur = x.dataSet().findField(currencyField)
                                        ? x.dataSet().findField(currencyField)->asString().toUpper()
                                        : QString();
                return QStringLiteral("%1 %2")
                    .arg(c ? FormatDecimal(*c, 2) : DecimalComma(x.asString()), cur)
                    .trimmed();
            };
    });
}

// --- one detail list ---

TKlientDetail::TKlientDetail(const TKlientDetailDef& def, QWidget* owner) : QWidget(owner), m_def(def), m_owner(owner) {
    setObjectName(QStringLiteral("tab") + QString::fromLatin1(def.dataSet));
    // A missing MyDB and an unknown dataset name both end in the exception below, so the rest of
    // the constructor can rely on m_ds.
    m_ds = MyDB ? MyDB->DataSet(QString::fromLatin1(def.dataSet)) : nullptr;
    if (!m_ds)
        throw EWindowSetup(QStringLiteral("%1: brak zbioru %2")
                               .arg(owner->objectName())
                               .arg(QString::fromLatin1(def.dataSet))
                               .toStdString());
    m_src = new TDataSource(m_ds, this);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    m_grid = MakeBrowseGrid(this, QStringLiteral("dbg") + QString::fromLatin1(def.dataSet));
    auto* model = new TDataSetModel(m_src, this);
    m_grid->setModel(model);
    FollowCurrentRow(m_grid, model);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The window the list stands in is as wide as its columns need, within the main window.
    ShowColumnsWhole(owner, m_grid);
    // Each entry of kolumny reads "field=heading": "Waluta=Currency" shows the field Waluta under
    // the heading Currency. Fields without an entry are hidden.
    auto columns = [this, model] {
        for (int c = 0; c < model->columnCount(); ++c) {
            TField* f = model->fieldOfColumn(c);
            bool shown = false;
            for (const QString& k : m_def.kolumny) {
                if (f && k.section(QLatin1Char('='), 0, 0).compare(f->FieldName, Qt::CaseInsensitive) == 0) {
                    f->DisplayLabel = k.section(QLatin1Char('='), 1);
                    shown = true;
                }
            }
            // Hidden equal to shown means the column is in the wrong state; otherwise it is left
            // untouched.
            if (m_grid->isColumnHidden(c) == shown)
                m_grid->setColumnHidden(c, !shown);
        }
    };
    connect(m_src, &TDataSource::activeChanged, this, columns);
    connect(m_src, &TDataSource::layoutChanged, this, columns);
    v->addWidget(m_grid, 1);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("pan") + QString::fromLatin1(def.dataSet));
    auto* g = new QGridLayout(m_panel);
    m_editors = new TKlientEditors(m_panel, g, m_src, owner->objectName());
    m_editors->Build(def.edytory);
    v->addWidget(m_panel);
    m_nav = new TZorv_DBNav(this);
    m_nav->setObjectName(QStringLiteral("nav") + QString::fromLatin1(def.dataSet));
    m_nav->setOwnerForm(owner);
    if (MyDB)
        m_nav->DBNavHandler = MyDB->DBNavHandler();
    m_nav->setDataSource(m_src);
    m_nav->OnChangeState = [this](QObject*, bool inEdit) {
        // Panel and grid are enabled in turn, so the grid can't be used to change rows during an
        // edit. This precedes the focus change because Qt gives no focus to a disabled widget.
        m_panel->setEnabled(inEdit);
        m_grid->setEnabled(!inEdit);
        QWidget* focus = m_editors->Editor(QString::fromLatin1(m_def.fokus));
        RunOptional(QStringLiteral("TKlientDetail.Focus"), [&] {
            if (inEdit && focus)
                focus->setFocus();
            else if (!inEdit)
                m_grid->setFocus();
        });
        if (m_editors->ItemName() && inEdit)
            m_editors->ItemName()->clear();
    };
    v->addWidget(m_nav);
    m_panel->setEnabled(false);
    // New rows belong to the current client.
    m_ds->OnNewRecord = [this](TDataSet& d) {
        // m_klient is read when the row is created, so the row gets the key of the last successful
        // Load.
        const QVariant wk = LoadFieldValue(m_owner->objectName(), QStringLiteral("WK"));
        if (m_def.nowy)
            m_def.nowy(d, m_klient, wk.isValid() ? wk.toString() : QString());
    };
    if (QString::fromLatin1(def.dataSet) == QLatin1String("q_KlienciLimityKredytowe"))
        ShowWithCurrency(m_ds, QStringLiteral("LimitKredytowy"), QStringLiteral("Waluta"));
}

// Returns false, with key and rows unchanged, during an edit or when the user refuses to drop
// pending rows. In the question, arg() puts the tab title in %1 and a literal "%1" in %2, leaving
// a placeholder for ConfirmDropPendingRows.
bool TKlientDetail::Load(const QVariant& wlasciciel) {
    if (IsEditing(m_ds))
        return false;
    // Rows posted on this tab but not saved are dropped only when the user agrees; else the tab keeps them.
    if (!ConfirmDropPendingRows(
            m_ds, QStringLiteral("\r\nNa zakładce \"%1\" są niezapisane zmiany pozycji (%2).\r\n"
                                 "Czy porzucić te zmiany?")
                      .arg(QString::fromUtf8(m_def.zakladka).remove(QLatin1Char('&')), QStringLiteral("%1"))))
        return false;
    // Stored only after both refusals, so a refused call can't give new rows another owner's key.
    m_klient = wlasciciel;
    ReopenQuery(m_ds, m_def.sql(), {wlasciciel});
    return true;
}

// Disabling the whole tab leaves the children's own flags alone, so unlocking brings back the
// panel and grid states set by OnChangeState.
void TKlientDetail::SetLocked(bool locked) {
    setEnabled(!locked);
}

} // namespace kalvero
