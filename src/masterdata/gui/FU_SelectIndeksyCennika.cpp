#include "FU_SelectIndeksyCennika.h"
#include "U_ColumnsWhole.h"
#include "U_DecimalText.h"

#include "U_CenyUi.h"
#include "U_DataSet.h"
#include "U_DbConnection.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"
#include "U_WinPrefs.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kalvero {

namespace {
constexpr int kUidColumn = 6;
// Price rows per call of the change: large enough that the calls cost nothing beside the UPDATE, small enough
// that the lines show the progress.
constexpr int kCzescZmiany = 5000;
} // namespace

TF_SelectIndeksyCennika::TF_SelectIndeksyCennika(QWidget* parent)
    : TDataWindow(QStringLiteral("F_SelectIndeksyCennika"), QStringLiteral("Wybierz pozycje cennika"), parent) {
    auto* root = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvPozycje"));
    m_list->setRootIsDecorated(false);
    // Every line is one text line high; with heights taken as uniform, marking a line does not measure the lines
    // above it (a whole card file's picker has hundreds of thousands of lines).
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({QStringLiteral("Wybierz"), QStringLiteral("Cennik"), QStringLiteral("Nazwa"),
                             QStringLiteral("Indeks"), QStringLiteral("Cena zbytu netto"),
                             QStringLiteral("Cena zbytu brutto"), QStringLiteral("UID")});
    m_list->setColumnHidden(kUidColumn, true);
    m_list->setToolTip(QStringLiteral("Wybierz pozycje\nENTER - zapisz\nESC - anuluj"));
    root->addWidget(m_list, 1);
    // As wide as its columns need, within the main window, so its rows read without scrolling sideways.
    ShowColumnsWhole(this, m_list);

    auto* g = new QGridLayout;
    m_procent = new QLineEdit(QStringLiteral("0,0"), this);
    m_procent->setObjectName(QStringLiteral("edProcentNowaCena"));
    m_procent->setMaxLength(5);
    m_procentTyp = new QLineEdit(QStringLiteral("0,0"), this);
    m_procentTyp->setObjectName(QStringLiteral("edProcentNowaCenaWgTypu"));
    m_procentTyp->setMaxLength(5);
    m_typ = new QComboBox(this);
    m_typ->setObjectName(QStringLiteral("cbTypCennika"));
    m_typ->addItem(QString());
    RunOptional(QStringLiteral("TF_SelectIndeksyCennika.Typy"), [this] {
        for (const TypCennika& t :
             TypyCennika(Conn(), {QStringLiteral("CY"), QStringLiteral("KL"), QStringLiteral("OD"),
                                  QStringLiteral("SR"), QStringLiteral("PR")}))
            m_typ->addItem(t.tekst, t.kod);
    });
    g->addWidget(new QLabel(QStringLiteral("Zmiana ceny"), this), 0, 0);
    g->addWidget(m_procent, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("% w stosunku do aktualnej"), this), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Zmiana ceny"), this), 1, 0);
    g->addWidget(m_procentTyp, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("% w stosunku do cennika"), this), 1, 2);
    g->addWidget(m_typ, 1, 3);
    root->addLayout(g);

    m_buttons = new QWidget(this);
    auto* b = new QHBoxLayout(m_buttons);
    b->setContentsMargins(0, 0, 0, 0);
    auto* all = new QPushButton(QStringLiteral("&Wybierz wszystko"), m_buttons);
    all->setObjectName(QStringLiteral("btnWybierzWszystko"));
    auto* inv = new QPushButton(QStringLiteral("Odwróć"), m_buttons);
    inv->setObjectName(QStringLiteral("btnOdwroc"));
    auto* run = new QPushButton(QStringLiteral("&Wykonaj"), m_buttons);
    run->setObjectName(QStringLiteral("btnWykonaj"));
    auto* cancel = new QPushButton(QStringLiteral("&Anuluj"), m_buttons);
    cancel->setObjectName(QStringLiteral("btnAnuluj"));
    b->addWidget(all);
    b->addWidget(inv);
    b->addStretch();
    b->addWidget(run);
    b->addWidget(cancel);
    root->addWidget(m_buttons);

    connect(all, &QPushButton::clicked, this, [this] { WybierzWszystko(); });
    connect(inv, &QPushButton::clicked, this, [this] { Odwroc(); });
    connect(run, &QPushButton::clicked, this, [this] { Wykonaj(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CloseWindow(); });
    connect(m_procent, &QLineEdit::editingFinished, this, [this] { normalizuj(m_procent); });
    connect(m_procentTyp, &QLineEdit::editingFinished, this, [this] { normalizuj(m_procentTyp); });
    connect(m_typ, &QComboBox::activated, this, [this] {
        if (m_typ->currentData().toString().isEmpty())
            m_procentTyp->setText(QStringLiteral("0,0"));
    });
    SetEnterButton(run);
    SetEscAction([this] { CloseWindow(); });
    RememberSize(545, 350);
}

TF_SelectIndeksyCennika::~TF_SelectIndeksyCennika() {
    // A focused percentage box loses its focus while the window's widgets are destroyed; its "editing
    // finished" must not reach this window then.
    m_procent->disconnect(this);
    m_procentTyp->disconnect(this);
}

void TF_SelectIndeksyCennika::normalizuj(QLineEdit* e) {
    e->setText(ProcentTekst(ProcentZmiany(e->text())));
}

void TF_SelectIndeksyCennika::PokazZmianeCen(const FiltrCennika& filtr, std::function<void()> poZmianie) {
    m_filtr = filtr;
    m_poZmianie = std::move(poZmianie);
    QApplication::processEvents();
    WczytajPozycje();
    m_list->setFocus();
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

void TF_SelectIndeksyCennika::WczytajPozycje() {
    Guarded([&] {
        const DbRows rows = Conn().exec(PozycjeZmianyCenSql(), PozycjeZmianyCenParams(m_filtr));
        if (rows.isEmpty())
            return;
        m_list->clear();
        // Added at once: one insertion for the view, not one per line.
        QList<QTreeWidgetItem*> linie;
        linie.reserve(rows.size());
        for (const DbRow& r : rows) {
            auto* it = new QTreeWidgetItem;
            linie << it;
            it->setCheckState(0, Qt::Unchecked);
            it->setText(1, r.str(QStringLiteral("Cennik")));
            it->setText(2, r.str(QStringLiteral("Nazwa")));
            it->setText(3, r.str(QStringLiteral("KartaIndeks")));
            it->setText(4, FormatDecimal(r.money(QStringLiteral("CenaZbytuNetto")).value_or(Currency()), 2));
            it->setText(5, FormatDecimal(r.money(QStringLiteral("CenaZbytuBrutto")).value_or(Currency()), 2));
            it->setText(kUidColumn, r.str(QStringLiteral("UID")));
        }
        m_list->addTopLevelItems(linie);
        // Each column as wide as its title and its first lines.
        for (int c = 0; c < kUidColumn; ++c)
            m_list->resizeColumnToContents(c);
    });
}

void TF_SelectIndeksyCennika::naWszystkichLiniach(const std::function<void(QTreeWidgetItem*)>& zmiana,
                                                  const QList<QTreeWidgetItem*>& linie) {
    // The list's model tells the view of every changed cell by finding the line's row, which a line never told
    // before costs a search of the whole list: changed line by line, a million lines take hours. The lines change
    // unannounced and the view paints them again once.
    {
        const QSignalBlocker cisza(m_list->model());
        if (linie.isEmpty()) {
            for (int i = 0; i < m_list->topLevelItemCount(); ++i)
                zmiana(m_list->topLevelItem(i));
        } else {
            for (QTreeWidgetItem* it : linie)
                zmiana(it);
        }
    }
    m_list->viewport()->update();
}

void TF_SelectIndeksyCennika::WybierzWszystko() {
    naWszystkichLiniach([](QTreeWidgetItem* it) { it->setCheckState(0, Qt::Checked); });
}

void TF_SelectIndeksyCennika::Odwroc() {
    naWszystkichLiniach([](QTreeWidgetItem* it) {
        it->setCheckState(0, it->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
}

void TF_SelectIndeksyCennika::Wykonaj() {
    if (!CheckWriteAccess(this))
        return;
    normalizuj(m_procent);
    normalizuj(m_procentTyp);
    m_buttons->setEnabled(false);
    m_list->setEnabled(false);
    const Currency procent = ProcentZmiany(m_procent->text());
    const Currency procentTyp = ProcentZmiany(m_procentTyp->text());
    const QString typ = m_typ->currentData().toString();
    QList<QTreeWidgetItem*> zaznaczone;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->checkState(0) == Qt::Checked)
            zaznaczone << m_list->topLevelItem(i);
    auto oznacz = [this](const QList<QTreeWidgetItem*>& linie, const QString& tekst) {
        naWszystkichLiniach(
            [&tekst](QTreeWidgetItem* it) {
                for (int c = 1; c < kUidColumn; ++c)
                    it->setText(c, QString());
                it->setText(0, tekst);
            },
            linie);
    };
    // The whole selection changes in one transaction, all or nothing; it is sent in parts so that the lines can
    // show how far it went. The list is repainted without an event-loop pass: no click or timer elsewhere may
    // write through this connection into the open transaction.
    Guarded([&] {
        DbTransaction tx(Conn());
        for (qsizetype od = 0; od < zaznaczone.size(); od += kCzescZmiany) {
            const QList<QTreeWidgetItem*> czesc = zaznaczone.mid(od, kCzescZmiany);
            QStringList uids;
            uids.reserve(czesc.size());
            for (QTreeWidgetItem* it : czesc)
                uids << it->text(kUidColumn);
            oznacz(czesc, QStringLiteral("..."));
            m_list->viewport()->repaint();
            ZmianaCenyIndeksowCennika(Conn(), uids, procent, procentTyp, typ);
            oznacz(czesc, QStringLiteral("Ok"));
        }
        tx.commit();
    });
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (m_poZmianie)
        m_poZmianie();
    WczytajPozycje();
    m_buttons->setEnabled(true);
    m_list->setEnabled(true);
}

} // namespace kalvero
