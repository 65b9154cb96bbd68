/*
 * Assigns document functions their number, name and directions from one choice in a list.
 * FormCreateData fills that list from the settings, adding names from the table's own rows for
 * numbers the settings leave out. WybierzNazwe then writes the chosen entry into the row being
 * edited: the text as it stands, the number read from it, and the P and R flags that belong to the
 * number.
 */
#include "FU_tsl_FnDok.h"

#include "U_DataSet.h"
#include "U_KodyDok.h"
#include "U_MasterDataDb.h"
#include "U_MyDB.h"
#include "ZorvEditors.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>

namespace kalvero {

TF_tsl_FnDok::TF_tsl_FnDok(QWidget* parent)
    : TMDWindow(QStringLiteral("F_tsl_FnDok"), QStringLiteral("FUNKCJE DOKUMENTÓW"), parent) {
    Build(QStringLiteral("tsl_FnDok"));
    SetGridColumns(
        {QStringLiteral("Kod"), QStringLiteral("Nazwa"), QStringLiteral("P"), QStringLiteral("R")},
        {QStringLiteral("Kod"), QStringLiteral("Nazwa"), QStringLiteral("Przychód"), QStringLiteral("Rozchód")});
    auto* kod = MDEdit(Panel(), QStringLiteral("Kod"), Source(), 2);
    // Lets through at most two digits; an empty field is accepted too, so it can be cleared while
    // typing.
    kod->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), kod));
    MDRow(PanelLayout(), 0, 0, QStringLiteral("Kod"), kod);
    m_nazwa = new QComboBox(Panel());
    m_nazwa->setObjectName(QStringLiteral("cmbNazwa"));
    m_nazwa->setMinimumWidth(300);
    MDRow(PanelLayout(), 1, 0, QStringLiteral("Nazwa"), m_nazwa);
    PanelLayout()->setColumnStretch(1, 1);
    connect(m_nazwa, &QComboBox::activated, this, [this](int i) { Try([this, i] { WybierzNazwe(i); }); });
    resize(520, 420);
}

// Ignored outside an edit and for an index beyond the list. An entry without a readable number
// gives Kod 0. If no direction is known for the number, P and R keep the values they had.
void TF_tsl_FnDok::WybierzNazwe(int index) {
    TDataSet* ds = DataSet();
    if (!ds || !ds->isEditing() || index < 0 || index >= m_nazwa->count())
        return;
    const QString text = m_nazwa->itemText(index);
    ds->fieldByName(QStringLiteral("Nazwa")).setValue(text);
    const int n = KodyDok::NumerFunkcji(text);
    ds->fieldByName(QStringLiteral("Kod")).setValue(n < 0 ? 0 : n);
    bool p = false, r = false;
    if (KodyDok::KierunekFunkcji(n, p, r)) {
        ds->fieldByName(QStringLiteral("P")).setValue(p);
        ds->fieldByName(QStringLiteral("R")).setValue(r);
    }
}

void TF_tsl_FnDok::FormCreateData() {
    m_nazwa->clear();
    if (MyDB) {
        // The names of functions 1 to 32 as the settings give them.
        const DbRows rows = NazwyFunkcjiDokZUstawien(MyDB->AdoConn1());
        // The map keeps its keys sorted, so the list comes out in order of number whichever source
        // gave the name.
        QMap<int, QString> names;
        for (const DbRow& r : rows) {
            bool ok = false;
            // Skips the two-letter prefix of the variable's name: "FD16" gives 16. A rest that is
            // no number leaves ok false and the row is passed over.
            const int n = r.str(QStringLiteral("VAR_Name")).mid(2).toInt(&ok);
            if (ok && n >= 1 && n <= 32)
                names.insert(n, r.str(QStringLiteral("VAR_ValueT")));
        }
        // A function the settings do not name keeps the name its row has.
        for (const DbRow& r : FunkcjeDok(MyDB->AdoConn1())) {
            const int n = int(r.integer(QStringLiteral("Kod")));
            QString nazwa = r.str(QStringLiteral("Nazwa"));
            // WybierzNazwe stores the whole entry, number included, so the prefix is cut off here.
            // Without this "07. Name" would be listed as "07. 07. Name".
            if (KodyDok::NumerFunkcji(nazwa) == n)
                nazwa = nazwa.mid(nazwa.indexOf(QLatin1Char('.')) + 1).trimmed();
            if (n >= 1 && n <= 32 && !names.contains(n) && !nazwa.isEmpty())
                names.insert(n, nazwa);
        }
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            m_nazwa->addItem(QStringLiteral("%1. %2").arg(it.key(), 2, 10, QLatin1Char('0')).arg(it.value()));
    }
    // No entry is preselected.
    m_nazwa->setCurrentIndex(-1);
    TMDWindow::FormCreateData();
}

} // namespace kalvero
