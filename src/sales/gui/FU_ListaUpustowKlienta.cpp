/*
 * Spreads a client's declared discounts over one sales document: a row per discount, each with an
 * editable percent and the amount it takes off. The constructor builds an empty window; Wczytaj
 * takes the document, client and value from the owner window and must run before anything can be
 * edited or applied. Loaded and typed percents both go through UstawProcent, which ends in
 * summary, so the rows and totals stay in step. Amounts rest on m_wartosc as read at load, so a
 * changed document needs another Wczytaj. Aktualizuj writes the percents and amounts held in
 * m_items.
 */
#include "FU_ListaUpustowKlienta.h"

#include "FU_tbl_DokSprzedazy.h"
#include "U_CenaPoRabacie.h"
#include "U_MyDB.h"
#include "U_SalesDb.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kalvero {

namespace {
QString pct(Currency c) {
    return FormatNumber(c, 2);
}
} // namespace

TF_ListaUpustowKlienta::TF_ListaUpustowKlienta(TF_tbl_DokSprzedazy* owner, QWidget* parent)
    : TDataWindow(QStringLiteral("F_ListaUpustowKlienta"), QStringLiteral("Lista upustów klienta"), parent),
      m_owner(owner) {
    auto* v = new QVBoxLayout(this);
    m_klientLab = new QLabel(QStringLiteral("Odbiorca"));
    m_klientLab->setObjectName(QStringLiteral("labKlient"));
    QFont f = m_klientLab->font();
    f.setBold(true);
    m_klientLab->setFont(f);
    v->addWidget(m_klientLab);
    auto* sum = new QGridLayout;
    sum->addWidget(new QLabel(QStringLiteral("Podsumowanie")), 0, 0);
    sum->addWidget(new QLabel(QStringLiteral(" %")), 0, 1);
    sum->addWidget(new QLabel(QStringLiteral("max. %")), 0, 2);
    sum->addWidget(new QLabel(QStringLiteral(" kwota")), 0, 3);
    m_sumU = new QLabel(QStringLiteral("0,00"));
    m_sumU->setObjectName(QStringLiteral("labPodUpust"));
    // summary colours this label through the palette's Window role, which a QLabel paints only
    // with this switched on.
    m_sumU->setAutoFillBackground(true);
    m_sumMax = new QLabel(QStringLiteral("0,00"));
    m_sumMax->setObjectName(QStringLiteral("labPodUpustMax"));
    m_sumK = new QLabel(QStringLiteral("0,00"));
    m_sumK->setObjectName(QStringLiteral("labPodUpustKwota"));
    sum->addWidget(m_sumU, 1, 1);
    sum->addWidget(m_sumMax, 1, 2);
    sum->addWidget(m_sumK, 1, 3);
    auto* panSum = new QWidget;
    panSum->setObjectName(QStringLiteral("panPodsumowanie"));
    panSum->setLayout(sum);
    v->addWidget(panSum);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("listaScrollBox"));
    scroll->setWidgetResizable(true);
    m_listHost = new QWidget;
    m_list = new QVBoxLayout(m_listHost);
    // Rows are inserted at their own index, ahead of this stretch, which keeps them packed at the
    // top.
    m_list->addStretch(1);
    scroll->setWidget(m_listHost);
    v->addWidget(scroll, 1);
    auto* b = new QHBoxLayout;
    m_status = new QLabel(QStringLiteral("OK"));
    m_status->setObjectName(QStringLiteral("panStatus"));
    b->addWidget(m_status, 1);
    auto* upd = new QPushButton(QStringLiteral("Aktualizuj"));
    upd->setObjectName(QStringLiteral("btnUpustyUpdate"));
    m_close = new QPushButton(QStringLiteral("&Zamknij"));
    m_close->setObjectName(QStringLiteral("btnClose"));
    b->addWidget(upd);
    b->addWidget(m_close);
    v->addLayout(b);
    connect(upd, &QPushButton::clicked, this, [this] { Aktualizuj(); });
    connect(m_close, &QPushButton::clicked, this, [this] { CloseWindow(); });
    RememberSize(460, 360);
}

void TF_ListaUpustowKlienta::Wczytaj() {
    // The parent of EdU is the row's panel, so deleting it takes the edit, its connection and the
    // labels with it. This has to precede clear(), because m_items holds the pointers.
    for (TPozycjaUpustuKlienta& p : m_items)
        delete p.EdU->parentWidget();
    m_items.clear();
    m_uid.clear();
    m_klient = -1;
    m_wartosc = Currency();
    if (!m_owner || !MyDB)
        return;
    DbConnection& c = MyDB->AdoConn1();
    m_uid = m_owner->DokUID();
    TDataSet* ds = m_owner->DokDataSet();
    // A closed dataset or a null client leaves m_klient at -1, and the load ends below without
    // rows.
    if (ds && ds->active() && !ds->fieldByName(QStringLiteral("IDOdbiorcy")).isNull())
        m_klient = int(ds->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger());
    m_wartosc = WartoscFaktury(c, m_uid);
    if (m_klient < 0)
        return;
    const auto k = KlientSprz(c, m_klient);
    m_klientLab->setText(k ? k->nazwa : QStringLiteral("Odbiorca"));
    Currency maxSum;
    int row = 0;
    for (const TUpustKlienta& u : UpustyKlienta(c, m_klient)) {
        TPozycjaUpustuKlienta p;
        p.IDUpustu = u.idUpustu;
        p.Nazwa = u.nazwa;
        p.Procent = u.procent;
        // A negative limit counts as zero.
        p.Limit = u.limit < Currency() ? Currency() : u.limit;
        // The limit is an amount, turned here into a share of the document's value: a limit of 50
        // on a value of 200 gives 100 * 50 / 200 = 25 percent. A zero limit or a zero value gives
        // 0, which also keeps the division away from zero.
        p.MaxProcent = p.Limit.isZero() || m_wartosc.isZero()
                           ? Currency()
                           : RoundCurr(Currency::fromUnits(100) * p.Limit / m_wartosc);
        auto* panel = new QWidget;
        panel->setObjectName(QStringLiteral("panListItem%1").arg(row));
        auto* l = new QHBoxLayout(panel);
        auto* title = new QLabel(u.nazwa);
        title->setMinimumWidth(160);
        l->addWidget(title);
        l->addWidget(new QLabel(QStringLiteral(" %")));
        p.EdU = new QLineEdit(pct(p.Procent));
        p.EdU->setObjectName(QStringLiteral("EdU%1").arg(row));
        p.EdU->setFixedWidth(70);
        l->addWidget(p.EdU);
        l->addWidget(new QLabel(QStringLiteral("max. %")));
        p.LabMP = new QLabel(pct(p.MaxProcent));
        l->addWidget(p.LabMP);
        l->addWidget(new QLabel(QStringLiteral(" kwota")));
        p.LabK = new QLabel(QStringLiteral("0,00 ZŁ"));
        l->addWidget(p.LabK);
        m_list->insertWidget(row, panel);
        // The slot keeps the row number and not a reference to p, which is a local copy. Rows are
        // only appended or cleared together, so the number stays right while the edit exists.
        connect(p.EdU, &QLineEdit::editingFinished, this, [this, row] { UstawProcent(row, m_items[row].EdU->text()); });
        maxSum += p.MaxProcent;
        m_items << p;
        ++row;
    }
    m_sumMax->setText(pct(maxSum));
    // Runs only after every row is in m_items, since UstawProcent refuses a row beyond the list
    // and summary adds up all of them. It also fills Kwota, which the loop above leaves at zero.
    for (int i = 0; i < m_items.size(); ++i)
        UstawProcent(i, m_items[i].EdU->text());
}

// Accepts a comma or a dot as the decimal mark, so "12,5" is parsed as 12.5. Unreadable or
// negative text plays a sound and becomes 0. With a document value of 200 and 10 percent, Kwota is
// 200 - 180 = 20.
void TF_ListaUpustowKlienta::UstawProcent(int row, const QString& text) {
    if (row < 0 || row >= m_items.size())
        return;
    TPozycjaUpustuKlienta& p = m_items[row];
    auto v = Currency::tryParse(QString(text).trimmed().replace(QLatin1Char(','), QLatin1Char('.')));
    Currency value = v ? RoundCurr(*v) : Currency();
    if (!v || value < Currency()) {
        PlaySoundCode(QStringLiteral("8"));
        value = Currency();
    }
    // Writes back the accepted number; setText does not emit editingFinished, so this does not
    // call the method again.
    p.EdU->setText(pct(value));
    p.Procent = value;
    // The value less the discount, rounded once as a line's price after its discount is.
    p.Kwota = m_wartosc - CenaPoRabacie(m_wartosc, value);
    p.LabK->setText(FormatMoney(p.Kwota, QStringLiteral("ZŁ")));
    summary();
}

// Percents are added, not compounded: rows of 10 and 20 show 30.
void TF_ListaUpustowKlienta::summary() {
    Currency u, k;
    for (const TPozycjaUpustuKlienta& p : m_items) {
        u += p.Procent;
        k += p.Kwota;
    }
    m_sumU->setText(pct(u));
    m_sumK->setText(FormatMoney(k, QStringLiteral("ZŁ")));
    // The bounds are strict and tested from the highest down: exactly 25 stays yellow, exactly 50
    // keeps the lighter red, and only above 75 comes white on red.
    QColor bg = Qt::yellow, fg = Qt::black;
    if (u > Currency::fromUnits(75))
        bg = Qt::red, fg = Qt::white;
    else if (u > Currency::fromUnits(50))
        bg = QColor(255, 120, 120), fg = Qt::yellow;
    else if (u > Currency::fromUnits(25))
        bg = QColor(255, 160, 160);
    QPalette pal = m_sumU->palette();
    pal.setColor(QPalette::Window, bg);
    pal.setColor(QPalette::WindowText, fg);
    m_sumU->setPalette(pal);
}

void TF_ListaUpustowKlienta::Aktualizuj() {
    m_status->setText(QStringLiteral("Aktualizacja..."));
    m_close->setEnabled(false);
    QList<TUdzielonyUpust> list;
    for (const TPozycjaUpustuKlienta& p : m_items)
        list << TUdzielonyUpust{p.IDUpustu, p.Procent, p.Kwota};
    // An exception while applying skips both the reload and the sound. The owner is tested again
    // because m_owner is a QPointer and turns null once that window is destroyed.
    Guarded([&] {
        ZastosujUpustyKlienta(MyDB->AdoConn1(), m_uid, m_klient, list);
        if (m_owner)
            m_owner->PrzeladujListeSzczegolow();
        PlaySoundCode(QStringLiteral("3"));
    });
    m_status->setText(QStringLiteral("OK"));
    m_close->setEnabled(true);
}

} // namespace kalvero
