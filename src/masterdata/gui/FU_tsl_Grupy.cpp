#include "FU_tsl_Grupy.h"

#include "FU_DBNav.h"
#include "U_ColumnsWhole.h"
#include "U_DataSet.h"
#include "U_GrupyMask.h"
#include "U_MasterDataDb.h"
#include "U_MyDB.h"
#include "U_WinManager.h"
#include "U_WinPrefs.h"
#include "ZorvEditors.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kalvero {

namespace {
// A bit's weight as the user reads it: 2 to the power of its number. The column keeps bit 63 as the most negative
// 64-bit value, which is what the sum needs, but shown that way it would read as a negative weight.
QString WagaTekst(qint64 waga) {
    return QString::number(static_cast<quint64>(waga));
}
} // namespace

TF_tsl_Grupy::TF_tsl_Grupy(QWidget* parent)
    : TMDWindow(QStringLiteral("F_tsl_Grupy"), QStringLiteral("GRUPY"), parent) {
    m_tabela = new QComboBox(this);
    m_tabela->setObjectName(QStringLiteral("cmbTabela"));
    for (const TPozycjaGrupy& p : PozycjeGrup)
        m_tabela->addItem(QString::fromUtf8(p.nazwa));
    m_tabela->setCurrentIndex(-1);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Tabela"), this));
    h->addWidget(m_tabela);
    h->addStretch(1);
    MainLayout()->addLayout(h);
    connect(m_tabela, &QComboBox::textActivated, this, [this](const QString& t) { WybierzTabele(t); });
    Build(QStringLiteral("tsl_Grupy"));
    SetGridColumns({QStringLiteral("NrBitu"), QStringLiteral("Opis"), QStringLiteral("Waga")},
                   {QStringLiteral("Nr"), QStringLiteral("Opis"), QStringLiteral("Waga")});
    if (TDataSet* ds = DataSet())
        ds->addFieldSetup([](TDataSet& d) {
            if (TField* waga = d.findField(QStringLiteral("Waga")))
                waga->OnGetText = [](const TField& f) { return f.isNull() ? QString() : WagaTekst(f.asInteger()); };
        });
    MDRow(PanelLayout(), 0, 0, QStringLiteral("Opis"), MDEdit(Panel(), QStringLiteral("Opis"), Source(), 30, true));
    Navigator()->setButtons(AllNavButtons & ~TZorvNavButtons((1u << navbADD) | (1u << navbDELETE)));
    resize(480, 560);
}

void TF_tsl_Grupy::WybierzTabele(const QString& shown) {
    TDataSet* ds = DataSet();
    if (!ds)
        return;
    // The filter's value is one of the two fixed table names, never the typed text.
    ds->setFilter(QStringLiteral("Tabela = '%1'").arg(TabelaGrupyDlaNazwy(shown)));
    ds->setFiltered(true);
}

void TF_tsl_Grupy::FormCreateData() {
    if (MyDB)
        for (const TPozycjaGrupy& p : PozycjeGrup)
            UtworzListeBitow(MyDB->AdoConn1(), QString::fromLatin1(p.tabela));
    WybierzTabele(QString());
    TMDWindow::FormCreateData();
}

TF_SelectGrupy::TF_SelectGrupy(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("F_SelectGrupy"));
    setWindowTitle(QStringLiteral("Wybierz grupy"));
    auto* v = new QVBoxLayout(this);
    m_lista = new QTreeWidget(this);
    m_lista->setObjectName(QStringLiteral("clbGrupy"));
    m_lista->setHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Opis"), QStringLiteral("Waga")});
    m_lista->setRootIsDecorated(false);
    m_lista->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    v->addWidget(m_lista, 1);
    // As wide as its columns need, within the main window, so its rows read without scrolling sideways.
    ShowColumnsWhole(this, m_lista);
    auto* close = new QPushButton(QStringLiteral("Zamknij"), this);
    close->setObjectName(QStringLiteral("btnZamknij"));
    connect(close, &QPushButton::clicked, this, [this] { Zamknij(); });
    v->addWidget(close, 0, Qt::AlignRight);
    resize(420, 520);
}

void TF_SelectGrupy::Ustaw(const QString& tabela, TDataSet* ds, bool zPola, qint64 maska) {
    m_tabela = tabela;
    m_ds = ds;
    m_zPola = zPola;
    if (zPola && ds && ds->active() && ds->findField(QStringLiteral("Grupy")))
        maska = ds->fieldByName(QStringLiteral("Grupy")).asInteger();
    if (!MyDB)
        return;
    const DbRows rows = PobierzGrupy(MyDB->AdoConn1(), tabela);
    // Without rows the list keeps what it held.
    if (rows.isEmpty())
        return;
    m_lista->clear();
    for (const DbRow& r : rows) {
        const int bit = int(r.integer(QStringLiteral("NrBitu")));
        // A group nobody has named is no choice to offer; one the value already holds stays, so it is kept.
        if (r.str(QStringLiteral("Opis")).trimmed().isEmpty() && !GrupyMask::Bit(maska, bit))
            continue;
        auto* it = new QTreeWidgetItem(m_lista, {QString::number(bit), r.str(QStringLiteral("Opis")),
                                                 WagaTekst(r.integer(QStringLiteral("Waga")))});
        it->setData(2, Qt::UserRole, r.integer(QStringLiteral("Waga")));
        it->setCheckState(0, GrupyMask::Bit(maska, bit) ? Qt::Checked : Qt::Unchecked);
    }
    m_lista->setFocus();
    if (m_lista->topLevelItemCount() > 0)
        m_lista->setCurrentItem(m_lista->topLevelItem(0));
}

qint64 TF_SelectGrupy::Wynik() const {
    QList<qint64> wagi;
    for (int i = 0; i < m_lista->topLevelItemCount(); ++i)
        if (m_lista->topLevelItem(i)->checkState(0) == Qt::Checked)
            wagi << m_lista->topLevelItem(i)->data(2, Qt::UserRole).toLongLong();
    return GrupyMask::Suma(wagi);
}

void TF_SelectGrupy::Zamknij() {
    const qint64 wynik = Wynik();
    if (m_zPola) {
        // Written back only into a row being edited; a row in browse state stays as it is.
        if (m_ds && m_ds->isEditing() && m_ds->findField(QStringLiteral("Grupy")))
            m_ds->fieldByName(QStringLiteral("Grupy")).setValue(wynik);
    } else if (OnResult) {
        OnResult(m_tabela, wynik);
    }
    if (FindOpenForm(QStringLiteral("TF_SelectGrupy")) == this)
        CloseMyForm(this);
    else
        close();
}

void TF_SelectGrupy::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Zamknij();
        return;
    }
    QWidget::keyPressEvent(e);
}

TF_SelectGrupy* PokazWybierzGrupy(const QString& tabela, TDataSet* ds, bool zPola, qint64 maska) {
    auto* w = qobject_cast<TF_SelectGrupy*>(ShowMyForm(QStringLiteral("TF_SelectGrupy")));
    if (w)
        w->Ustaw(tabela, ds, zPola, maska);
    return w;
}

} // namespace kalvero
