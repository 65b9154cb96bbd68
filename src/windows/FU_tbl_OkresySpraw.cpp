/*
 * Builds the editing window for accounting periods: a grid above, a panel of bound editors below
 * it and a navigator at the bottom. The editors and the grid work on the window's one main
 * dataset, so the panel follows the grid's current row. The navigator decides when the panel can
 * be used, and the dataset's new-record event fills in the starting values. Choices stored as
 * integers are shown as texts, partly from fixed lists and partly from the system variables.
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
    // The integer is kept as the item's data and the text is only shown, so captions can change
    // without touching stored rows. The items are added before the field and source are set, so
    // the list already has its entries when it is bound.
    auto* c = new TZorv_DBKeyList(parent);
    c->setObjectName(QString::fromLatin1(name));
    for (const auto& [v, t] : items)
        c->addItem(t, v);
    c->setDataField(field);
    c->setDataSource(src);
    return c;
}

// Picks one group of the system variables, in their own order and with the group name compared
// without regard to case. If the variables are not loaded the result is empty, and the list bound
// to it has nothing to choose from.
QList<QPair<int, QString>> sysVarItems(const QString& group) {
    QList<QPair<int, QString>> out;
    if (SysVars)
        for (const TZorv_SysVarsItem& it : SysVars->Items)
            if (it.VAR_Group.compare(group, Qt::CaseInsensitive) == 0)
                out.append({it.VAR_ValueI, it.VAR_ValueT});
    return out;
}

} // namespace

TF_tbl_OkresySpraw::TF_tbl_OkresySpraw(QWidget* parent)
    : TDataWindow(QStringLiteral("F_tbl_OkresySpraw"), QStringLiteral("ROK OBROTOWY"), parent) {
    // Opened when the window is shown, read again when it becomes active.
    TDataSet* ds = UseDataSet(QStringLiteral("tbl_OkresySpraw"), Refresh::Requery, Refresh::Requery);
    TDataSource* src = MainSource();
    auto* v = new QVBoxLayout(this);
    v->addWidget(MakeGrid(QStringLiteral("dbgOkresy")), 1);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("panEdit"));
    auto* g = new QGridLayout(m_panel);
    auto edit = [&](const char* name, const char* field) {
        return MakeDBEdit(m_panel, QString::fromLatin1(name), src, QString::fromLatin1(field));
    };
    auto check = [&](const char* name, const char* field) {
        return MakeDBCheckBox(m_panel, QString::fromLatin1(name), src, QString::fromLatin1(field));
    };
    int row = 0;
    // Places a label and its editor in one of two column pairs: col 0 uses grid columns 0 and 1,
    // col 1 uses 2 and 3. Only col 1 moves on to the next row, so a left-hand entry must come
    // before its right-hand one. "Symbol" and "Domyślny" thus share row 0, and "Data od" opens row
    // 1. Two left-hand entries in a row would land in the same cells.
    auto add = [&](const QString& caption, QWidget* w, int col = 0) {
        g->addWidget(new QLabel(caption, m_panel), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
        if (col == 1)
            ++row;
    };
    add(QStringLiteral("Symbol"), edit("edSymbol", "Symbol"));
    add(QStringLiteral("Domyślny"), check("cbDomyslny", "Domyslny"), 1);
    add(QStringLiteral("Data od"), edit("edDataOd", "DataOd"));
    add(QStringLiteral("do"), edit("edDataDo", "DataDo"), 1);
    add(QStringLiteral("Data blokady"), edit("edDataBlokady", "DataBlokady"));
    add(QStringLiteral("Numerowanie faktur w ramach magazynu"), check("cbNumeracjaCiagla", "NumeracjaCiagla"), 1);
    add(QStringLiteral("Sposób liczenia faktury"),
        boundList(m_panel, "cbSposobLiczeniaFa", src, QStringLiteral("SposobLiczeniaFa"),
                  sysVarItems(QStringLiteral("SpLiczFa"))));
    add(QStringLiteral("Sposób liczenia paragonu"),
        boundList(m_panel, "cbSposobLiczeniaPar", src, QStringLiteral("SposobLiczeniaPar"),
                  sysVarItems(QStringLiteral("SpLiczPa"))),
        1);
    // The numbers are what the field stores, so an entry may be moved or reworded but must keep
    // its number. The new-record event below relies on them as well.
    add(QStringLiteral("Kolejność na fakturze"),
        boundList(m_panel, "cbKolejnoscNaFa", src, QStringLiteral("KolejnoscNaFa"),
                  {{0, QStringLiteral("wg wprowadzania")},
                   {1, QStringLiteral("wg symboli indeksów")},
                   {2, QStringLiteral("alfabetycznie")}}));
    add(QStringLiteral("Faktury eksportowe"),
        boundList(m_panel, "cbFakturyEksportowe", src, QStringLiteral("FakturyEksportowe"),
                  {{1, QStringLiteral("kurs * wartość faktury")}, {2, QStringLiteral("kurs * cena na fakturze")}}),
        1);
    add(QStringLiteral("Poziom opłaty skarbowej"), edit("edPoziomOplatySk", "PoziomOplatySk"));
    add(QStringLiteral("% opłaty skarb."), edit("edProcentOplatySk", "ProcentOplatySk"), 1);
    add(QStringLiteral("zaokrągl. podatku"), edit("edZaokragPodatku", "ZaokragPodatku"));
    v->addWidget(m_panel);
    TZorv_DBNav* nav = MakeNavigator();
    // The panel is open only while the navigator reports an edit, so fields cannot be typed into
    // while rows are merely browsed.
    nav->OnChangeState = [this](QObject*, bool inEdit) { m_panel->setEnabled(inEdit); };
    v->addWidget(nav);
    // A new period values export invoices by the invoice's value, orders items by their symbols and numbers
    // invoices within the warehouse.
    SetEvent(ds, &TDataSet::OnNewRecord, [](TDataSet& d) {
        // These values are set on the record before the user sees it and can still be changed in
        // the panel. Both 1s must stay among the entries of the lists above, or the new row would
        // show no choice there.
        d.fieldByName(QStringLiteral("FakturyEksportowe")).setValue(1);
        d.fieldByName(QStringLiteral("KolejnoscNaFa")).setValue(1);
        d.fieldByName(QStringLiteral("NumeracjaCiagla")).setValue(true);
    });
    // Locked from the start, until the navigator first reports an edit.
    m_panel->setEnabled(false);
    resize(640, 480);
}

} // namespace kalvero
