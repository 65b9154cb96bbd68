/*
 * Keeps named sets of cost formulas on two pages: the first lists the sets, the second edits the
 * formula lines of the set that is current on the first. The lines are not read with the window
 * but when the second page is opened, by the set's Nr, and m_nrLinii remembers whose lines are
 * loaded. A line's Typ is shown by radio buttons that are not bound to the data, so it is carried
 * by hand both ways: a click writes the field, a scroll sets the button. The formula field has its
 * own menu, which puts account functions in at the cursor.
 */
#include "FU_KosztyFK.h"

#include "FU_DBNav.h"
#include "U_NavDispatch.h"
#include "U_ProdukcjaDb.h"
#include "ZorvEditors.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kalvero {

TF_KosztyFK::TF_KosztyFK(QWidget* parent)
    : TDataWindow(QStringLiteral("F_KosztyFK"), QStringLiteral("Algorytmy przeniesienia kosztów z FK"), parent) {
    m_alg = UseDataSet(QStringLiteral("qAlg"), Refresh::None, Refresh::None);
    m_alg->setUpdateTable(QStringLiteral("tblKalkC_aFK"));
    m_alg->setKeyFields({QStringLiteral("Nr")});
    m_alg1 = UseDataSet(QStringLiteral("qAlg1"), Refresh::None, Refresh::None);
    m_alg1->setUpdateTable(QStringLiteral("tblKalkC_aFK1"));
    m_alg1->setKeyFields({QStringLiteral("UID")});
    SetColumns(m_alg,
               {{QStringLiteral("Nr"), QStringLiteral("Nr"), 5},
                {QStringLiteral("Nazwa"), QStringLiteral("Nazwa algorytmów"), 40}},
               true);
    SetColumns(m_alg1,
               {{QStringLiteral("Lp"), QStringLiteral("Lp"), 4},
                {QStringLiteral("Typ1"), QStringLiteral("Koszty"), 12},
                {QStringLiteral("Nazwa"), QStringLiteral("Nazwa"), 24},
                {QStringLiteral("Algorytm"), QStringLiteral("Algorytm"), 50}},
               true);
    auto* v = new QVBoxLayout(this);
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    v->addWidget(m_pages);
    {
        auto* p = new QWidget;
        p->setObjectName(QStringLiteral("Ts1"));
        auto* pv = new QVBoxLayout(p);
        auto* ed = new QGroupBox(QStringLiteral(" Nazwa algorytmów"));
        ed->setObjectName(QStringLiteral("panEd1"));
        auto* h = new QHBoxLayout(ed);
        h->addWidget(MakeDBEdit(ed, QStringLiteral("xNazwa"), SourceOf(m_alg), QStringLiteral("Nazwa")));
        pv->addWidget(MakeGrid(QStringLiteral("DBG1"), m_alg), 1);
        pv->addWidget(ed);
        TZorv_DBNav* nav = MakeNavigator(m_alg, QStringLiteral("dbNav"));
        nav->EditEnable = ed;
        pv->addWidget(nav);
        m_pages->addTab(p, QStringLiteral("Wykaz"));
    }
    {
        auto* p = new QWidget;
        p->setObjectName(QStringLiteral("Ts2"));
        auto* pv = new QVBoxLayout(p);
        m_nazwa = new QLabel;
        m_nazwa->setObjectName(QStringLiteral("lNazwa"));
        m_nazwa->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
        pv->addWidget(m_nazwa);
        pv->addWidget(MakeGrid(QStringLiteral("DBG2"), m_alg1), 1);
        auto* ed = new QWidget;
        ed->setObjectName(QStringLiteral("panEd2"));
        auto* g = new QGridLayout(ed);
        TDataSource* src = SourceOf(m_alg1);
        g->addWidget(new QLabel(QStringLiteral("Lp")), 0, 0);
        g->addWidget(MakeDBEdit(ed, QStringLiteral("xLp"), src, QStringLiteral("Lp")), 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Nazwa")), 0, 2);
        g->addWidget(MakeDBEdit(ed, QStringLiteral("xNazwa1"), src, QStringLiteral("Nazwa")), 0, 3);
        g->addWidget(new QLabel(QStringLiteral("Algorytm")), 1, 0);
        m_xAlg = MakeDBEdit(ed, QStringLiteral("xAlg"), src, QStringLiteral("Algorytm"));
        // Replaces the line edit's standard context menu with a signal, which is connected below
        // to open m_pmp.
        m_xAlg->setContextMenuPolicy(Qt::CustomContextMenu);
        g->addWidget(m_xAlg, 1, 1, 1, 3);
        auto* koszty = new QGroupBox(QStringLiteral(" Koszty "));
        koszty->setObjectName(QStringLiteral("rgTyp"));
        auto* kh = new QHBoxLayout(koszty);
        m_typ = new QButtonGroup(this);
        const struct {
            int typ;
            const char* tekst;
        } typy[] = {{5, "bezpośrednie  zmienne"}, {7, "wydziałowe stałe"}, {9, "pozostałe"}};
        for (const auto& t : typy) {
            auto* r = new QRadioButton(QString::fromUtf8(t.tekst));
            r->setObjectName(QStringLiteral("rbTyp%1").arg(t.typ));
            // The button's id is the value of Typ itself, so idClicked can store its argument as
            // it comes and button(7) finds "wydziałowe stałe" with no table between them. A new
            // type needs an entry in typy and nothing else here.
            m_typ->addButton(r, t.typ);
            kh->addWidget(r);
        }
        g->addWidget(koszty, 2, 0, 1, 4);
        pv->addWidget(ed);
        TZorv_DBNav* nav = MakeNavigator(m_alg1, QStringLiteral("Zorv_DBNav1"));
        nav->EditEnable = ed;
        pv->addWidget(nav);
        m_pages->addTab(p, QStringLiteral("Algorytmy"));
        // idClicked comes from the user's clicks and not from setChecked, so the AfterScroll
        // handler can move the mark without writing Typ back to the line.
        connect(m_typ, &QButtonGroup::idClicked, this, [this](int typ) {
            if (m_alg1->isEditing())
                m_alg1->fieldByName(QStringLiteral("Typ")).setValue(typ);
        });
    }
    m_pmp = new QMenu(this);
    m_pmp->setObjectName(QStringLiteral("PMp"));
    const struct {
        const char* funkcja;
        const char* tekst;
    } funkcje[] = {{"Wn()", "Wn(Maska konta)  - Wn okresu"},
                   {"Ma()", "Ma(Maska konta) - Ma okresu"},
                   {"SaldoWn()", "SaldoWn(Maska konta) - saldo Wn okresu"},
                   {"SaldoMa()", "SaldoMa(Maska konta) - saldo Ma okresu"}};
    for (const auto& f : funkcje) {
        // The action runs long after the loop has ended, so the lambda holds its own copy of the
        // name.
        const QString fn = QString::fromLatin1(f.funkcja);
        m_pmp->addAction(QString::fromUtf8(f.tekst), this, [this, fn] { WstawFunkcje(fn); });
    }
    // Has no handler: the entry is a hint on the allowed characters, and choosing it inserts
    // nothing.
    m_pmp->addAction(QStringLiteral("Można wpisać znaki:  + - * / ( ) "));
    connect(m_xAlg, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_pmp->popup(m_xAlg->mapToGlobal(p)); });

    // Nr ties the new line to its set and has no editor on the page, so it must be filled in here;
    // PokazLinie asks for lines by that number. Typ starts as 5, the first of the three buttons.
    SetEvent(m_alg1, &TDataSet::AfterInsert, [this](TDataSet& ds) {
        ds.fieldByName(QStringLiteral("Nr")).setValue(m_alg->value(QStringLiteral("Nr")));
        ds.fieldByName(QStringLiteral("Typ")).setValue(5);
    });
    // With no current line the mark goes to 5, the same type a new line gets. button() returns
    // null for a number that has no button, and then the mark stays where it was.
    SetEvent(m_alg1, &TDataSet::AfterScroll, [this](TDataSet& ds) {
        if (QAbstractButton* b = m_typ->button(
                int(ds.active() && !ds.isEmpty() ? ds.fieldByName(QStringLiteral("Typ")).asInteger() : 5)))
            b->setChecked(true);
    });
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int i) {
        if (i != 1)
            return;
        // Lines need a set to belong to, so the page is refused when there is none or when the set
        // is still being edited. Going back to page 0 raises currentChanged again, and that inner
        // call ends at the test of i above.
        if (!m_alg->active() || m_alg->isEmpty() || m_alg->isEditing()) {
            m_pages->setCurrentIndex(0);
            return;
        }
        Guarded([this] { PokazLinie(); });
    });
    Guarded([this] {
        const TBoundSql q = ProdukcjaDb::AlgorytmyFK();
        m_alg->setSQL(q.sql, q.params);
        m_alg->open();
    });
    m_pages->setCurrentIndex(0);
    RememberSize(560, 420);
}

// Expects a current row in m_alg; the page handler checks this before it calls. The name is set on
// each call, even when the lines are kept, because the set may have been renamed since. Going from
// set 3 to the list and back to 3 keeps the open lines, while going to 4 runs the query again.
void TF_KosztyFK::PokazLinie() {
    const int nr = int(m_alg->fieldByName(QStringLiteral("Nr")).asInteger());
    m_nazwa->setText(m_alg->fieldByName(QStringLiteral("Nazwa")).asString());
    if (m_alg1->active() && nr == m_nrLinii)
        return;
    const TBoundSql q = ProdukcjaDb::AlgorytmyFKLinie(nr);
    ReopenQuery(m_alg1, q.sql, q.params);
    // Stored after the query, so if reopening throws, the new set is not taken for loaded and the
    // next call tries again.
    m_nrLinii = nr;
}

void TF_KosztyFK::WstawFunkcje(const QString& funkcja) {
    if (!m_alg1->isEditing())
        return;
    const QString t = m_xAlg->text();
    // Taken before setText, which moves the cursor to the end of the text.
    const int pos = m_xAlg->cursorPosition();
    m_xAlg->setText(t.left(pos) + funkcja + t.mid(pos));
    // setText does not emit textEdited as typing does, so the field is given the new formula
    // directly.
    m_alg1->fieldByName(QStringLiteral("Algorytm")).setValue(m_xAlg->text());
    // With "2*", the cursor at 2 and "Wn()", the text becomes "2*Wn()"; the bracket is at index 2
    // of the function, so the cursor goes to 2 + 2 + 1 = 5, ready for the account mask.
    m_xAlg->setCursorPosition(pos + int(funkcja.indexOf(QLatin1Char('('))) + 1);
}

} // namespace kalvero
