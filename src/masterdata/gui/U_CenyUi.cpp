/*
 * Gives the price, recipe and promotion windows their common helpers: look-up lists, filled
 * tables, a write check and the net and gross coupling. The database helpers use MyDB without
 * testing it, so it must exist before they are called.
 */
#include "U_CenyUi.h"

#include "FU_Dialog.h"
#include "U_CenyDb.h"
#include "U_DataSet.h"
#include "U_DataWindow.h"
#include "U_FieldColumns.h"
#include "U_Languages.h"
#include "U_MyDB.h"
#include "U_SysVars.h"
#include "U_WinManager.h"

#include <QHeaderView>
#include <QTableWidget>

namespace kalvero {

TDataSource* MakeListSource(QObject* owner, const QString& sql, const QVariantList& params) {
    auto* ds = new TDataSet(&MyDB->AdoConn1(), owner);
    ds->setSQL(sql, params);
    auto* src = new TDataSource(ds, owner);
    ds->open();
    return src;
}

// Columns are laid out after clear(), which drops the headers too. A field missing from a row
// leaves its cell without an item, so readers must test for null. The caller switches sorting off
// first, because rows would otherwise move while cells are written by row number.
void FillTable(QTableWidget* table, const DbRows& rows, const QList<FieldSetup>& columns) {
    table->clear();
    LayOutColumns(table, columns);
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size(); ++c)
            if (rows[r].has(columns[c].field))
                table->setItem(r, c, ColumnItem(columns[c], ColumnText(columns[c], rows[r].value(columns[c].field))));
    table->resizeColumnsToContents();
}

QString WalutaKrajowa() {
    return SysVars && !SysVars->WAL.isEmpty() ? SysVars->WAL : QStringLiteral("ZŁ");
}

bool CheckWriteAccess(const QWidget* window) {
    // A null window or one without the property counts as writable; only an explicit read-only
    // level refuses.
    const QVariant level = window ? window->property("AccessLevel") : QVariant();
    if (!level.isValid() || level.toInt() != AccessReadOnly)
        return true;
    ShowDialog(dkInformacja, GetMsg(QStringLiteral("MSGBOX_2")), dbZamknij, nullptr, 1, QStringLiteral("NO BEEP"),
               true);
    return false;
}

DbConnection& Conn() {
    return MyDB->AdoConn1();
}

void CoupleNetAndGross(TDataSet& ds, TDataWindow& window, bool& recalc, std::function<std::optional<QString>()> vat,
                       std::function<void()> after) {
    // The handlers keep references to the window and to recalc, so both must live as long as the
    // handlers can run; vat and after are copied.
    auto couple = [&](const QString& from, const QString& to, bool toGross) {
        if (TField* f = ds.findField(from))
            f->OnChange = [&window, &recalc, vat, after, to, toGross](TField& fld) {
                // A typed net price sets recalc and writes the gross price, whose own handler then
                // returns here at once. Changes outside editing are ignored too.
                if (recalc || !fld.dataSet().isEditing())
                    return;
                recalc = true;
                window.Guarded([&] {
                    const auto v = fld.asCurrency();
                    const std::optional<QString> rate = vat();
                    TField& other = fld.dataSet().fieldByName(to);
                    if (!v || !rate)
                        other.clear();
                    else
                        other.setCurrency(toGross ? BruttoZNetto(*v, *rate) : NettoZBrutto(*v, *rate));
                });
                recalc = false;
                if (after)
                    after();
            };
    };
    couple(QStringLiteral("CenaZbytuNetto"), QStringLiteral("CenaZbytuBrutto"), true);
    couple(QStringLiteral("CenaZbytuBrutto"), QStringLiteral("CenaZbytuNetto"), false);
}

} // namespace kalvero
