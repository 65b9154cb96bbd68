/*
 * Shows the accounting periods in a grid and edits the current one in a panel, both working on one
 * data source taken from MyDB. The constructor builds and binds the controls, the navigator's
 * state switches the panel on and off, and the data is opened or refreshed only in showEvent().
 * The data set is not created here and can outlive the window, so the destructor takes back the
 * hook the constructor put on it. Without MyDB the controls are still built, but stay unbound.
 */
#include "FU_tbl_OkresySpraw.h"

#include "FU_DBNav.h"
#include "U_DataSet.h"
#include "U_DataSetModel.h"
#include "U_MyDB.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "ZorvEditors.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// A list of (value, text) bound to an integer field.
QComboBox* boundList(QWidget* parent, const char* name, TDataSource* src, const QString& field,
                     const QList<QPair<int, QString>>& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    for (const auto& [v, t] : items)
        c->addItem(t, v);
    auto* link = new TFieldLink(c);
    link->setDataSource(src);
    link->DataField = field;
    // From field to list: the value is looked up in the items' data, not used as a position. A
    // value the list does not have, or no field at all, leaves nothing selected.
    link->OnDataChange = [c, link] {
        TField* f = link->field();
        c->setCurrentIndex(f ? c->findData(f->value().toInt()) : -1);
    };
    // With nothing selected the field is left as it is; otherwise a value unknown to the list
    // would be overwritten with 0.
    link->OnUpdateRecord = [c, link] {
        if (TField* f = link->field(); f && c->currentIndex() >= 0)
            f->setValue(c->currentData().toInt());
    };
    // activated comes only from the user's choice, not from setCurrentIndex(), so showing a record
    // does not write back to it.
    QObject::connect(c, &QComboBox::activated, c, [link] {
        if (link->editing() && link->OnUpdateRecord)
            link->OnUpdateRecord();
    });
    return c;
}

// Keeps the order of SysVars->Items. Without SysVars, or for an unknown group, the list is empty,
// and a box built from it can show no value.
QList<QPair<int, QString>> sysVarItems(const QString& group) {
    QList<QPair<int, QString>> out;
    if (SysVars)
        for (const TZorv_SysVarsItem& it : SysVars->Items)
            if (it.VAR_Group.compare(group, Qt::CaseInsensitive) == 0)
                out.append({it.VAR_ValueI, it.VAR_ValueT});
    return out;
}

} // namespace

TF_tbl_OkresySpraw::TF_tbl_OkresySpraw(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("F_tbl_OkresySpraw"));
    setWindowTitle(QStringLiteral("ROK OBROTOWY"));
    m_ds = MyDB ? MyDB->DataSet(QStringLiteral("tbl_OkresySpraw")) : nullptr;
    TDataSource* src = MyDB ? MyDB->DataSource(TMyDB::DataSourceNameFor(QStringLiteral("tbl_OkresySpraw"))) : nullptr;
    auto* v = new QVBoxLayout(this);
    m_grid = MakeBrowseGrid(this, QStringLiteral("dbgOkresy"));
    v->addWidget(m_grid, 1);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("panEdit"));
    auto* g = new QGridLayout(m_panel);
    auto edit = [&](const char* name, const char* field) {
        return MakeDBEdit(m_panel, QString::fromLatin1(name), src, QString::fromLatin1(field));
    };
    auto check = [&](const char* name, const char* field, const QString&) {
        return MakeDBCheckBox(m_panel, QString::fromLatin1(name), src, QString::fromLatin1(field));
    };
    // Each row holds two caption and editor pairs: col 0 fills grid columns 0 and 1, col 1 fills 2
    // and 3. Only a col 1 call moves to the next row, so "Symbol" and "Domyślny" share row 0 and
    // "Data od" starts row 1. A left entry must therefore be followed by its right one, unless it
    // is the last.
    int row = 0;
    auto add = [&](const QString& caption, QWidget* w, int col = 0) {
        g->addWidget(new QLabel(caption, m_panel), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
        if (col == 1)
            ++row;
    };
    add(QStringLiteral("Symbol"), edit("edSymbol", "Symbol"));
    add(QStringLiteral("Domyślny"), check("cbDomyslny", "Domyslny", QString()), 1);
    add(QStringLiteral("Data od"), edit("edDataOd", "DataOd"));
    add(QStringLiteral("do"), edit("edDataDo", "DataDo"), 1);
    add(QStringLiteral("Data blokady"), edit("edDataBlokady", "DataBlokady"));
    add(QStringLiteral("Numerowanie faktur w ramach magazynu"),
        check("cbNumeracjaCiagla", "NumeracjaCiagla", QString()), 1);
    add(QStringLiteral("Sposób liczenia faktury"),
        boundList(m_panel, "cbSposobLiczeniaFa", src, QStringLiteral("SposobLiczeniaFa"),
                  sysVarItems(QStringLiteral("SpLiczFa"))));
    add(QStringLiteral("Sposób liczenia paragonu"),
        boundList(m_panel, "cbSposobLiczeniaPar", src, QStringLiteral("SposobLiczeniaPar"),
                  sysVarItems(QStringLiteral("SpLiczPa"))),
        1);
    add(QStringLiteral("Kolejność na fakturze"),
        boundList(m_panel, "cbKolejnoscNaFa", src, QStringLiteral("KolejnoscNaFa"),
                  {{0, QStringLiteral("wg wprowadzania")},
                   {1, QStringLiteral("wg symboli indeksów")},
                   {2, QStringLiteral("alfabetycznie")}}));
    // The values start at 1, so they differ from the positions: the 1 given to a new record
    // selects the first item, index 0.
    add(QStringLiteral("Faktury eksportowe"),
        boundList(m_panel, "cbFakturyEksportowe", src, QStringLiteral("FakturyEksportowe"),
                  {{1, QStringLiteral("kurs * wartość faktury")}, {2, QStringLiteral("kurs * cena na fakturze")}}),
        1);
    add(QStringLiteral("Poziom opłaty skarbowej"), edit("edPoziomOplatySk", "PoziomOplatySk"));
    add(QStringLiteral("% opłaty skarb."), edit("edProcentOplatySk", "ProcentOplatySk"), 1);
    add(QStringLiteral("zaokrągl. podatku"), edit("edZaokragPodatku", "ZaokragPodatku"));
    v->addWidget(m_panel);
    m_nav = new TZorv_DBNav(this);
    m_nav->setObjectName(QStringLiteral("DBNav"));
    m_nav->setOwnerForm(this);
    if (MyDB)
        m_nav->DBNavHandler = MyDB->DBNavHandler();
    // The panel's fields take input only while the navigator reports editing; the window starts
    // with them disabled.
    m_nav->OnChangeState = [this](QObject*, bool inEdit) { m_panel->setEnabled(inEdit); };
    v->addWidget(m_nav);
    if (m_ds && src) {
        m_nav->setDataSource(src);
        m_model = new TDataSetModel(src, this);
        m_grid->setModel(m_model);
        // A new period values export invoices by the invoice's value, orders items by their symbols and
        // numbers invoices within the warehouse.
        m_ds->OnNewRecord = [](TDataSet& ds) {
            ds.fieldByName(QStringLiteral("FakturyEksportowe")).setValue(1);
            ds.fieldByName(QStringLiteral("KolejnoscNaFa")).setValue(1);
            ds.fieldByName(QStringLiteral("NumeracjaCiagla")).setValue(true);
        };
    }
    m_panel->setEnabled(false);
    resize(640, 480);
}

// Records added through the data set after this window is gone must not get its defaults.
TF_tbl_OkresySpraw::~TF_tbl_OkresySpraw() {
    if (m_ds)
        m_ds->OnNewRecord = nullptr;
}

void TF_tbl_OkresySpraw::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!m_ds)
        return;
    try {
        // A widget can be shown many times in its life. A closed set is opened and an open one is
        // read again, but one being edited is left alone, so that an unsaved row is not disturbed.
        if (!m_ds->active())
            m_ds->open();
        else if (!m_ds->isEditing())
            m_ds->requery();
        if (m_model) {
            // Compared with the field name in lower case, so a name added here must be lower case
            // too. The columns come from the model's fields, hence the hiding after the data is
            // opened; a column without a field is hidden as well.
            const QStringList shown = {QStringLiteral("symbol"), QStringLiteral("dataod"), QStringLiteral("datado"),
                                       QStringLiteral("datablokady"), QStringLiteral("domyslny")};
            for (int c = 0; c < m_model->columnCount(); ++c) {
                TField* f = m_model->fieldOfColumn(c);
                m_grid->setColumnHidden(c, !f || !shown.contains(f->FieldName.toLower()));
            }
        }
    } catch (...) {
        HandleException(this, std::current_exception());
    }
}

} // namespace kalvero
