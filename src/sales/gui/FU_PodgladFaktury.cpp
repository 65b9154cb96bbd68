/*
 * Fills a read-only window with one sales document: a text with the recipient above a ten-column
 * table of its lines. PokazFakture takes the document's key, reads the header and then the lines,
 * and replaces what the window showed before. The key stays in m_uid, and FillReportParams hands
 * it on, so a report request concerns the document last passed to PokazFakture.
 */
#include "FU_PodgladFaktury.h"

#include "FU_tbl_DokSprzedazy.h"
#include "U_ColumnsWhole.h"
#include "U_DateText.h"
#include "U_MyDB.h"
#include "U_SalesDb.h"
#include "U_SalesKinds.h"
#include "U_SysVars.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalvero {

TF_PodgladFaktury::TF_PodgladFaktury(QWidget* parent)
    : TDataWindow(QStringLiteral("F_PodgladFaktury"), QStringLiteral("Podgląd faktury"), parent) {
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_info = new QPlainTextEdit;
    m_info->setObjectName(QStringLiteral("memInfo"));
    m_info->setReadOnly(true);
    m_info->setMaximumHeight(80);
    top->addWidget(m_info, 1);
    auto* close = new QPushButton(QStringLiteral("Zamknij"));
    close->setObjectName(QStringLiteral("btnClose"));
    top->addWidget(close, 0, Qt::AlignTop);
    v->addLayout(top);
    m_grid = new QTableWidget(0, 10);
    m_grid->setObjectName(QStringLiteral("DBG_PodgladFaktury"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("BW"), QStringLiteral("WK"), QStringLiteral("Indeks"),
                                       QStringLiteral("Nazwa"), QStringLiteral("Ilość"), QStringLiteral("JM"),
                                       QStringLiteral("Cena"), QStringLiteral("VAT"), QStringLiteral("Wartość netto"),
                                       QStringLiteral("Wartość brutto")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    // One width for each column; the column count, the header labels, this array and the loop's
    // limit have to change together.
    const int widths[] = {30, 30, 90, 220, 70, 40, 80, 40, 90, 90};
    for (int i = 0; i < 10; ++i)
        m_grid->setColumnWidth(i, widths[i]);
    v->addWidget(m_grid, 1);
    // As wide as its columns need, within the main window, so its rows read without scrolling sideways.
    ShowColumnsWhole(this, m_grid);
    connect(close, &QPushButton::clicked, this, [this] { CloseWindow(); });
    RememberSize(770, 420);
}

void TF_PodgladFaktury::PokazFakture(const QString& uid) {
    // Stored before the lookup, so a report request carries this key even when no header row is
    // found.
    m_uid = uid;
    DbConnection& c = MyDB->AdoConn1();
    const DbRows h = NaglowekPodgladuFaktury(c, uid);
    // Both parts are emptied before the early return, so a key without a header leaves no
    // recipient or lines of the previous document behind.
    m_info->clear();
    m_grid->setRowCount(0);
    if (h.isEmpty())
        return;
    const DbRow& r = h.first();
    const QString typ = r.str(QStringLiteral("Typ"));
    // The type code is turned into a name through the DokSp values; when SysVars is null the code
    // itself goes into the title.
    const QString nazwa = SysVars ? SysVars->GetValueT(QStringLiteral("DokSp"), typ) : typ;
    // Each arg call fills the lowest markers still left, so the order of the calls matters. Name
    // Faktura, prefix A, number 12 and suffix B give "Podgląd - Faktura nr A/12/B z dnia" and the
    // date.
    setWindowTitle(QStringLiteral("Podgląd - %1 nr %2/%3/%4 z dnia %5")
                       .arg(nazwa, r.str(QStringLiteral("Prefix")))
                       .arg(r.integer(QStringLiteral("NrDokumentu")))
                       .arg(r.str(QStringLiteral("Suffix")), DateText(r.date(QStringLiteral("DataWystawienia")))));
    m_info->setPlainText(QStringLiteral("Odbiorca:\n%1\n%2\n%3 %4")
                             .arg(r.str(QStringLiteral("Nazwa_Firmy")), r.str(QStringLiteral("Ulica")),
                                  r.str(QStringLiteral("Kod_Pocztowy")), r.str(QStringLiteral("Miasto"))));
    const DbRows lines = DokSprzedazySzcz(c, uid);
    // The rows must exist before the loop, because setItem does not add them.
    m_grid->setRowCount(int(lines.size()));
    int i = 0;
    for (const DbRow& l : lines) {
        // The order of the cells has to match the header labels set in the constructor. A quantity
        // or amount without a value falls back to a default Currency, so the formatting has
        // something to work on.
        const QStringList cells = {ZnakZmiany(int(l.integer(QStringLiteral("WskaznikZmiany")))),
                                   l.str(QStringLiteral("WK")),
                                   l.str(QStringLiteral("Indeks")),
                                   l.str(QStringLiteral("Nazwa")),
                                   FormatNumber(l.money(QStringLiteral("Ilosc")).value_or(Currency()), 3),
                                   l.str(QStringLiteral("JM")),
                                   FormatNumber(l.money(QStringLiteral("CenaRN")).value_or(Currency()), 2),
                                   l.str(QStringLiteral("VAT")),
                                   FormatNumber(l.money(QStringLiteral("WartoscNetto")).value_or(Currency()), 2),
                                   FormatNumber(l.money(QStringLiteral("WartoscBrutto")).value_or(Currency()), 2)};
        for (int col = 0; col < cells.size(); ++col)
            m_grid->setItem(i, col, new QTableWidgetItem(cells[col]));
        ++i;
    }
}

void TF_PodgladFaktury::FillReportParams(TReportRequest& r) const {
    FillSalesDocumentRequest(r, m_uid, QString(), 0, -1, false);
}

} // namespace kalvero
