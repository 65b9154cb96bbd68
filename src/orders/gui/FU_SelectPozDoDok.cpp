#include "FU_SelectPozDoDok.h"

#include "FU_Dialog.h"
#include "U_Currency.h"
#include "U_DbError.h"
#include "U_Globals.h"
#include "U_GridExport.h"
#include "U_MyDB.h"
#include "U_RegPrefs.h"
#include "U_WinManager.h"
#include "U_ZamowieniaDb.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QUuid>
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
    bool edycja;
    int miejsca; // decimals of a number column, -1 text
};
const TKolumna kKolumny[] = {{"Wyb", "", 24, true, -1},
                             {"WK", "WK", 30, false, -1},
                             {"Indeks", "Indeks", 110, false, -1},
                             {"IndeksKlienta", "Indeks klienta", 110, false, -1},
                             {"Nazwa", "Nazwa", 180, false, -1},
                             {"JM", "JM", 36, false, -1},
                             {"IlZam", "Zamówiono", 70, false, 3},
                             {"IlZreal", "Zrealizowano", 70, false, 3},
                             {"Pozostalo", "Pozostało", 70, false, 3},
                             {"DoWydania", "Do wydania", 70, true, 3},
                             {"Stan", "Stan", 70, false, 3},
                             {"CenaReal", "Cena real.", 70, true, 2},
                             {"VAT", "VAT", 36, false, -1},
                             {"Pozycja", "Poz. zam.", 60, true, -1}};

int kolumna(const char* pole) {
    for (int i = 0; i < int(std::size(kKolumny)); ++i)
        if (qstrcmp(kKolumny[i].pole, pole) == 0)
            return i;
    return -1;
}

const QString kSekcja = QStringLiteral("Config");
const QString kKodWZ = QStringLiteral("KodWZDokZam");

} // namespace

std::function<void(const QString&, int)>& TF_SelectPozDoDok::PokazDokument() {
    static std::function<void(const QString&, int)> f = [](const QString& uid, int kod) {
        ShowDocInDokList(uid, true, kod);
    };
    return f;
}

std::function<void()>& TF_SelectPozDoDok::PoWydaniu() {
    static std::function<void()> f;
    return f;
}

std::function<void(const QString&)>& TF_SelectPozDoDok::Komunikat() {
    static std::function<void(const QString&)> f = [](const QString& t) { ShowInformation(t); };
    return f;
}

TF_SelectPozDoDok::TF_SelectPozDoDok(QWidget* parent)
    : TDataWindow(QStringLiteral("F_SelectPozDoDok"), QStringLiteral("Wybierz pozycje do dokumentu"), parent) {
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Numer zamówienia:")));
    m_lblNr = new QLabel;
    m_lblNr->setObjectName(QStringLiteral("lblNrZam"));
    m_lblNr->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    top->addWidget(m_lblNr);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("Wybierz kod dokumentu rozchodu:")));
    m_kod = new QComboBox;
    m_kod->setObjectName(QStringLiteral("lcbKodDok"));
    top->addWidget(m_kod);
    top->addWidget(new QLabel(QStringLiteral("Data")));
    m_data = new QDateEdit(Clock::workDate());
    m_data->setObjectName(QStringLiteral("edDataDok"));
    m_data->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    m_data->setCalendarPopup(true);
    top->addWidget(m_data);
    v->addLayout(top);

    m_grid = new QTableWidget;
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setColumnCount(int(std::size(kKolumny)));
    QStringList tytuly;
    for (const TKolumna& k : kKolumny)
        tytuly << QString::fromUtf8(k.tytul);
    m_grid->setHorizontalHeaderLabels(tytuly);
    for (int i = 0; i < int(std::size(kKolumny)); ++i)
        m_grid->setColumnWidth(i, kKolumny[i].szerokosc);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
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
    m_zapisz = new QPushButton(QStringLiteral("&Zapisz"));
    m_zapisz->setObjectName(QStringLiteral("btnSave"));
    m_zapisz->setEnabled(false);
    auto* anuluj = new QPushButton(QStringLiteral("&Anuluj"));
    anuluj->setObjectName(QStringLiteral("btnAnuluj"));
    for (QPushButton* b : {odswiez, wszystko, odwroc})
        bar->addWidget(b);
    bar->addStretch(1);
    bar->addWidget(m_zapisz);
    bar->addWidget(anuluj);
    v->addLayout(bar);
    connect(odswiez, &QPushButton::clicked, this, [this] { Guarded([this] { Odswiez(); }); });
    connect(wszystko, &QPushButton::clicked, this, [this] { WybierzWszystko(false); });
    connect(odwroc, &QPushButton::clicked, this, [this] { WybierzWszystko(true); });
    connect(m_zapisz, &QPushButton::clicked, this, [this] { Guarded([this] { Zapisz(); }); });
    connect(anuluj, &QPushButton::clicked, this, [this] { CloseWindow(); });
    SetEscAction([this] { CloseWindow(); });
    connect(m_grid, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu menu(this);
        QAction* csv = menu.addAction(QStringLiteral("Zapisz do CSV"));
        if (menu.exec(m_grid->viewport()->mapToGlobal(p)) == csv)
            Guarded([this] { ExportGridToCSV(m_grid, QStringLiteral("EksportDanych"), this); });
    });
    RememberSize(545, 350);
}

void TF_SelectPozDoDok::UstawZamowienie(const QString& uid, int nr, int nrMag, int idOdbiorcy,
                                        const QString& nrZamKlienta, const QDate& dataZam,
                                        const QDate& dataRealizacji) {
    Q_UNUSED(dataZam);
    Q_UNUSED(dataRealizacji); // the database takes both from the order itself
    m_zrodloUID = uid;
    m_nrZrodla = nr;
    m_nrMagDok = nrMag;
    m_idKontrahenta = idOdbiorcy;
    m_nrZamKlienta = nrZamKlienta;
    m_lblNr->setText(QString::number(nr));
    m_kod->clear();
    for (const DbRow& r : ZamowieniaDb::KodyWydania(conn(), nrMag))
        m_kod->addItem(QStringLiteral("%1 %2").arg(r.str(QStringLiteral("KodDok")), r.str(QStringLiteral("Nazwa"))),
                       r.value(QStringLiteral("KodDok")));
    // A remembered code that is not an issue code of this warehouse (kept from a receipt, say) is not used.
    const int zapamietany = m_kod->findData(ReadRegInteger(kSekcja, kKodWZ, -1));
    m_kod->setCurrentIndex(zapamietany >= 0 ? zapamietany : (m_kod->count() > 0 ? 0 : -1));
    Odswiez();
}

void TF_SelectPozDoDok::Odswiez() {
    if (m_zrodloUID.isEmpty())
        return;
    const DbRows rows = ZamowieniaDb::PozycjeDoWydania(conn(), m_zrodloUID, G().MetodaRozchodu);
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const DbRow& row = rows[r];
        for (int c = 0; c < int(std::size(kKolumny)); ++c) {
            const TKolumna& k = kKolumny[c];
            const QString pole = QString::fromLatin1(k.pole);
            auto* it = new QTableWidgetItem;
            if (c == 0) {
                it->setCheckState(row.boolean(pole) ? Qt::Checked : Qt::Unchecked);
                it->setData(Qt::UserRole, row.str(QStringLiteral("UID")));
                it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            } else {
                it->setText(k.miejsca >= 0 ? row.money(pole).value_or(Currency()).toFixed(k.miejsca) : row.str(pole));
                if (k.miejsca >= 0)
                    it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                it->setFlags(k.edycja ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                      : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                if (k.edycja)
                    it->setBackground(QColor(Qt::yellow));
            }
            m_grid->setItem(r, c, it);
        }
    }
    if (!rows.isEmpty())
        m_zapisz->setEnabled(true);
}

void TF_SelectPozDoDok::WybierzWszystko(bool odwroc) {
    const int od = qMax(0, m_grid->currentRow());
    m_grid->setUpdatesEnabled(false);
    for (int r = od; r < m_grid->rowCount(); ++r) {
        QTableWidgetItem* it = m_grid->item(r, 0);
        it->setCheckState(odwroc ? (it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked) : Qt::Checked);
    }
    m_grid->setUpdatesEnabled(true);
    m_grid->setCurrentCell(0, 0);
}

bool TF_SelectPozDoDok::Zapisz() {
    if (m_kod->currentIndex() < 0) {
        Komunikat()(QStringLiteral("Wybierz kod dokumentu rozchodu."));
        return false;
    }
    const int cIl = kolumna("DoWydania"), cCena = kolumna("CenaReal"), cPoz = kolumna("Pozycja");
    QList<ZamowieniaDb::TPozycjaWydania> linie;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        if (m_grid->item(r, 0)->checkState() != Qt::Checked)
            continue;
        // Typed numbers are parsed here; a comma is taken as the decimal point.
        const auto ilosc = Currency::tryParse(m_grid->item(r, cIl)->text().trimmed().replace(QLatin1Char(','), '.'));
        const auto cena = Currency::tryParse(m_grid->item(r, cCena)->text().trimmed().replace(QLatin1Char(','), '.'));
        if (!ilosc || !cena) {
            Komunikat()(QStringLiteral("Nieprawidłowa liczba w pozycji %1.").arg(m_grid->item(r, cPoz)->text()));
            return false;
        }
        if (*ilosc <= Currency())
            continue;
        linie.append({m_grid->item(r, 0)->data(Qt::UserRole).toString(), ilosc->toString(), cena->toString(),
                      m_grid->item(r, cPoz)->text().trimmed()});
    }
    m_dokUID = QUuid::createUuid().toString().toUpper();
    try {
        m_nrDokumentu = ZamowieniaDb::WydajZZamowienia(conn(), m_zrodloUID, m_dokUID, m_kod->currentData().toInt(),
                                                       m_data->date(), linie);
    } catch (const EDatabaseError& e) {
        m_nrDokumentu = -1;
        Komunikat()(QStringLiteral("Nie udało się założyć dokumentu magazynowego, anulowano operację.\n") +
                    e.message());
        return false;
    }
    WriteRegInteger(kSekcja, kKodWZ, m_kod->currentData().toInt());
    if (PoWydaniu())
        PoWydaniu()();
    const QString uid = m_dokUID;
    const int kod = m_kod->currentData().toInt();
    CloseWindow();
    PokazDokument()(uid, kod);
    return true;
}

void TF_SelectPozDoDok::closeEvent(QCloseEvent* e) {
    if (m_kod->currentIndex() >= 0)
        WriteRegInteger(kSekcja, kKodWZ, m_kod->currentData().toInt());
    TDataWindow::closeEvent(e);
}

} // namespace kalvero
