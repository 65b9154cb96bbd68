#include "FU_SelectPozDoZam.h"
#include "U_DecimalText.h"

#include "U_Globals.h"
#include "U_GridExport.h"
#include "U_MyDB.h"
#include "U_ProdukcjaDb.h"
#include "U_WinManager.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalvero {

namespace {

DbConnection& conn() {
    return MyDB->AdoConn1();
}

struct TKolumna {
    const char* pole;
    const char* tytul;
    int szerokosc;
};
const TKolumna kKolumny[] = {{"Zam", "", 24},
                             {"Poziom", "Poz", 40},
                             {"WKmat", "WK", 30},
                             {"IndeksMat", "Indeks", 100},
                             {"Nazwa", "Nazwa", 200},
                             {"IloscJM", "Ilość", 70},
                             {"JM", "JM", 40},
                             {"Stan", "Stan", 70},
                             {"IDDostawcy", "ID Dostawcy", 70},
                             {"CenaZakupu", "Ost. cena zak.", 80}};

} // namespace

TF_SelectPozDoZam::TF_SelectPozDoZam(QWidget* parent)
    : TDataWindow(QStringLiteral("F_SelectPozDoZam"), QStringLiteral("Wybierz pozycje do zamówienia"), parent) {
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Numer zamówienia:")));
    m_lblNr = new QLabel;
    m_lblNr->setObjectName(QStringLiteral("lblNrZam"));
    m_lblNr->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    top->addWidget(m_lblNr);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("Wybierz magazyn dla towarów/materiałów:")));
    m_magazyn = new QComboBox;
    m_magazyn->setObjectName(QStringLiteral("lcbMagazyn"));
    top->addWidget(m_magazyn);
    v->addLayout(top);
    m_grid = new QTableWidget;
    m_grid->setObjectName(QStringLiteral("dbgPozycje"));
    m_grid->setColumnCount(int(std::size(kKolumny)));
    QStringList tytuly;
    for (const TKolumna& k : kKolumny)
        tytuly << QString::fromUtf8(k.tytul);
    m_grid->setHorizontalHeaderLabels(tytuly);
    for (int i = 0; i < int(std::size(kKolumny)); ++i)
        m_grid->setColumnWidth(i, kKolumny[i].szerokosc);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    v->addWidget(m_grid, 1);
    auto* bar = new QHBoxLayout;
    auto* odswiez = new QPushButton(QStringLiteral("&Odśwież"));
    odswiez->setObjectName(QStringLiteral("btnOdswiez"));
    auto* wszystko = new QPushButton(QStringLiteral("Wybierz wszystko"));
    wszystko->setObjectName(QStringLiteral("btnWszystko"));
    auto* odwroc = new QPushButton(QStringLiteral("Odwróć"));
    odwroc->setObjectName(QStringLiteral("btnOdwroc"));
    auto* zam = new QPushButton(QStringLiteral("Zamówienie tow./mater."));
    zam->setObjectName(QStringLiteral("btnZamowienie"));
    zam->setEnabled(bool(ZamowTowary()));
    connect(zam, &QPushButton::clicked, this, [this] {
        if (ZamowTowary())
            Guarded([this] { ZamowTowary()(*this); });
    });
    auto* anuluj = new QPushButton(QStringLiteral("&Anuluj"));
    anuluj->setObjectName(QStringLiteral("btnAnuluj"));
    for (QPushButton* b : {odswiez, wszystko, odwroc})
        bar->addWidget(b);
    bar->addStretch(1);
    bar->addWidget(zam);
    bar->addWidget(anuluj);
    v->addLayout(bar);
    connect(odswiez, &QPushButton::clicked, this, [this] { Guarded([this] { Odswiez(); }); });
    connect(wszystko, &QPushButton::clicked, this, [this] { WybierzWszystko(false); });
    connect(odwroc, &QPushButton::clicked, this, [this] { WybierzWszystko(true); });
    connect(anuluj, &QPushButton::clicked, this, [this] { CloseWindow(); });
    SetEscAction([this] { CloseWindow(); });
    connect(m_grid, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu menu(this);
        QAction* csv = menu.addAction(QStringLiteral("Zapisz do CSV"));
        if (menu.exec(m_grid->viewport()->mapToGlobal(p)) == csv)
            Guarded([this] { ZapiszDoCSV(); });
    });
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        // A row with a recipe keeps its mark.
        if (it->column() == 0 && !it->data(Qt::UserRole).toString().isEmpty() && it->checkState() != Qt::Checked) {
            const QSignalBlocker b(m_grid);
            it->setCheckState(Qt::Checked);
        }
    });
    Guarded([this] {
        if (!MyDB)
            return;
        for (const DbRow& r : ProdukcjaDb::Magazyny(conn()))
            m_magazyn->addItem(r.str(QStringLiteral("Nazwa")), r.value(QStringLiteral("Nr_Mag")));
        m_magazyn->setCurrentIndex(m_magazyn->findData(G().CurrentMag));
    });
    RememberSize(545, 350);
}

void TF_SelectPozDoZam::UstawZamowienie(const QString& uid, int nr) {
    m_zrodloUID = uid;
    m_nrZrodla = nr;
    m_lblNr->setText(QString::number(nr));
    Odswiez();
}

void TF_SelectPozDoZam::Odswiez() {
    const int mag = WybranyMagazyn();
    const DbRows rows = ProdukcjaDb::ListaPozDoZamZRec(conn(), m_zrodloUID, mag);
    const QSignalBlocker b(m_grid);
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const DbRow& row = rows[r];
        const QString rec = row.str(QStringLiteral("Rec"));
        for (int c = 0; c < int(std::size(kKolumny)); ++c) {
            auto* it = new QTableWidgetItem;
            const QString pole = QString::fromLatin1(kKolumny[c].pole);
            if (c == 0) {
                it->setCheckState(row.boolean(QStringLiteral("Zam")) ? Qt::Checked : Qt::Unchecked);
                it->setData(Qt::UserRole, rec);
            } else if (pole == QLatin1String("IloscJM") || pole == QLatin1String("Stan")) {
                it->setText(FormatDecimal(row.money(pole).value_or(Currency()), 3));
                it->setData(Qt::UserRole, row.str(pole));
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else if (pole == QLatin1String("CenaZakupu")) {
                it->setText(FormatDecimal(row.money(pole).value_or(Currency()), 2));
                it->setData(Qt::UserRole, row.str(pole));
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else {
                it->setText(row.str(pole));
            }
            if (!rec.isEmpty())
                it->setForeground(QColor(0xFF, 0x80, 0x80)); // the colour 8421631 of made materials
            m_grid->setItem(r, c, it);
        }
    }
}

std::function<void(TF_SelectPozDoZam&)>& TF_SelectPozDoZam::ZamowTowary() {
    static std::function<void(TF_SelectPozDoZam&)> f;
    return f;
}

int TF_SelectPozDoZam::WybranyMagazyn() const {
    return m_magazyn->currentIndex() >= 0 ? m_magazyn->currentData().toInt() : G().CurrentMag;
}

QList<TPozycjaDoZamowienia> TF_SelectPozDoZam::Wybrane() const {
    QList<TPozycjaDoZamowienia> out;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const QTableWidgetItem* zam = m_grid->item(r, 0);
        if (!zam || zam->checkState() != Qt::Checked || !zam->data(Qt::UserRole).toString().isEmpty())
            continue;
        bool ok = false;
        const int dostawca = m_grid->item(r, 8)->text().toInt(&ok);
        out.append({m_grid->item(r, 2)->text().toInt(), m_grid->item(r, 3)->text(),
                    m_grid->item(r, 5)->data(Qt::UserRole).toString(),
                    m_grid->item(r, 9)->data(Qt::UserRole).toString(), ok ? dostawca : -1});
    }
    return out;
}

void TF_SelectPozDoZam::WybierzWszystko(bool odwroc) {
    const int od = qMax(0, m_grid->currentRow());
    const QSignalBlocker b(m_grid);
    for (int r = od; r < m_grid->rowCount(); ++r) {
        QTableWidgetItem* it = m_grid->item(r, 0);
        if (!it || !it->data(Qt::UserRole).toString().isEmpty())
            continue;
        it->setCheckState(odwroc ? (it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked) : Qt::Checked);
    }
    m_grid->setCurrentCell(0, 0);
}

QString TF_SelectPozDoZam::ZapiszDoCSV(const std::function<QString(const QString&, const QString&)>& wybierzPlik) {
    const QString nazwa = QStringLiteral("ZamWlasne_") + QString::number(m_nrZrodla);
    ExportGridToCSV(m_grid, nazwa, this, wybierzPlik);
    return nazwa;
}

void PokazMaterialyZamowienia(const QString& uid, int nr) {
    if (auto* w = qobject_cast<TF_SelectPozDoZam*>(ShowMyForm(QStringLiteral("TF_SelectPozDoZam"))))
        w->Guarded([&] { w->UstawZamowienie(uid, nr); });
}

} // namespace kalvero
