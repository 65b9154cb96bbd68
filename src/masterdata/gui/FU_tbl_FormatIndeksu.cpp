#include "FU_tbl_FormatIndeksu.h"

#include "FU_DBNav.h"
#include "FU_MDI.h"
#include "U_DataSet.h"
#include "U_FormatIndeksu.h"
#include "U_Globals.h"
#include "U_MasterDataDb.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "U_Sounds.h"
#include "ZorvEditors.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace kalvero {

namespace {
// Only digits and Backspace reach the width edit.
class TDigitsOnly : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            const QString t = k->text();
            if (!t.isEmpty() && !t[0].isDigit() && k->key() != Qt::Key_Backspace && t[0].isPrint()) {
                SignalBeep(0);
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }
};
} // namespace

TF_tbl_FormatIndeksu::TF_tbl_FormatIndeksu(QWidget* parent)
    : TMDWindow(QStringLiteral("F_tbl_FormatIndeksu"), QStringLiteral("Format indeksu"), parent) {
    DataSetDef pole;
    if (MyDB && !MyDB->DataSet(QStringLiteral("q_FormatIndeksu"))) {
        pole.name = QStringLiteral("q_FormatIndeksu");
        pole.sql = QStringLiteral("SELECT * FROM tblFormatIndeksu WHERE ID = 1");
        pole.tag = SetBit(NoBits, DataSetTag::MainData);
        MyDB->Declare(pole);
        DataSetDef lista;
        lista.name = QStringLiteral("q_FormatIndeksuLista");
        lista.sql = QStringLiteral("SELECT * FROM tblFormatIndeksuLista WHERE IDPole = 1");
        lista.tag = SetBit(NoBits, DataSetTag::MainData);
        MyDB->Declare(lista);
    }
    m_pole = MyDB ? MyDB->DataSet(QStringLiteral("q_FormatIndeksu")) : nullptr;
    // The 18 positions, one button each, one down at a time.
    m_panelPola = new QWidget(this);
    m_panelPola->setObjectName(QStringLiteral("panPole"));
    auto* pv = new QGridLayout(m_panelPola);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    m_group = new QButtonGroup(this);
    for (int p = 1; p <= FormatIndeksu::Pozycje; ++p) {
        auto* b = new QToolButton(m_panelPola);
        b->setObjectName(QStringLiteral("btnPole%1").arg(p));
        b->setText(QString::number(p));
        b->setCheckable(true);
        b->setFixedSize(30, 26);
        m_group->addButton(b, p);
        m_buttons << b;
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int p) { Try([this, p] { WybierzPole(p); }); });
    pv->addLayout(buttons, 0, 0, 1, 4);
    m_nazwa = new QLineEdit(m_panelPola);
    m_nazwa->setObjectName(QStringLiteral("edNazwaPola"));
    m_nazwa->setMaxLength(30);
    auto* zapisz = new QPushButton(QStringLiteral("zapisz"), m_panelPola);
    zapisz->setObjectName(QStringLiteral("btnZapisz"));
    connect(zapisz, &QPushButton::clicked, this, [this] { Try([this] { Zapisz(); }); });
    pv->addWidget(new QLabel(QStringLiteral("Nazwa pola"), m_panelPola), 1, 0);
    pv->addWidget(m_nazwa, 1, 1);
    pv->addWidget(zapisz, 1, 2);
    m_szer = new QLineEdit(m_panelPola);
    m_szer->setObjectName(QStringLiteral("edSzerokosc"));
    m_szer->setMaxLength(2);
    m_szer->setFixedWidth(48);
    m_szer->installEventFilter(new TDigitsOnly(m_szer));
    connect(m_szer, &QLineEdit::editingFinished, this, [this] { SprawdzSzerokosc(); });
    pv->addWidget(new QLabel(QStringLiteral("Autonumeracja - szerokość pola"), m_panelPola), 2, 0);
    pv->addWidget(m_szer, 2, 1, Qt::AlignLeft);
    MainLayout()->addWidget(m_panelPola);
    MainLayout()->addWidget(new QLabel(QStringLiteral("Lista dopuszczalnych wartości pola indeksu"), this));
    Build(QStringLiteral("q_FormatIndeksuLista"));
    SetGridColumns({QStringLiteral("Wartosc"), QStringLiteral("Nazwa")},
                   {QStringLiteral("Znak"), QStringLiteral("Nazwa")});
    TZorv_DBEdit* znak = MDEdit(Panel(), QStringLiteral("Wartosc"), Source(), 1);
    connect(znak, &QLineEdit::textEdited, znak, [znak](const QString& t) { znak->setText(t.toUpper()); });
    MDRow(PanelLayout(), 0, 0, QStringLiteral("Znak"), znak);
    MDRow(PanelLayout(), 0, 1, QStringLiteral("Nazwa"), MDEdit(Panel(), QStringLiteral("Nazwa"), Source(), 30, true));
    if (TDataSet* ds = DataSet())
        ds->OnNewRecord = [this](TDataSet& d) { d.fieldByName(QStringLiteral("IDPole")).setValue(m_pozycja); };
    Navigator()->OnAfterClick = [this](QObject*, int button) {
        if (button == navbUPDATE || button == navbDELETE)
            paintButtons();
    };
    resize(720, 520);
}

TF_tbl_FormatIndeksu::~TF_tbl_FormatIndeksu() {
    if (TDataSet* ds = DataSet())
        ds->OnNewRecord = nullptr;
}

QToolButton* TF_tbl_FormatIndeksu::Przycisk(int pozycja) const {
    return pozycja >= 1 && pozycja <= m_buttons.size() ? m_buttons[pozycja - 1] : nullptr;
}

void TF_tbl_FormatIndeksu::WybierzPole(int pozycja) {
    m_pozycja = pozycja;
    m_group->button(pozycja)->setChecked(true);
    if (m_pole && !IsEditing(m_pole))
        ReopenQuery(m_pole, QStringLiteral("SELECT * FROM tblFormatIndeksu WHERE ID = ?"), {pozycja});
    loadPosition();
}

void TF_tbl_FormatIndeksu::loadPosition() {
    const bool has = m_pole && m_pole->active() && !m_pole->isEmpty();
    m_nazwa->setText(has ? m_pole->fieldByName(QStringLiteral("Nazwa")).asString() : QString());
    const int w = has ? int(m_pole->fieldByName(QStringLiteral("AutoNumPrecyzja")).asInteger()) : 0;
    m_szer->setText(w > 0 ? QString::number(w) : QString());
    if (DataSet() && !IsEditing(DataSet()))
        ReopenQuery(DataSet(), QStringLiteral("SELECT * FROM tblFormatIndeksuLista WHERE IDPole = ?"), {m_pozycja});
    // Values can be kept only for a position that has its row.
    Navigator()->setButtons(has ? AllNavButtons : TZorvNavButtons(1u << navbEXIT));
}

void TF_tbl_FormatIndeksu::Zapisz() {
    if (!MyDB || !CheckWriteAccess())
        return;
    bool ok = false;
    const int w = m_szer->text().trimmed().toInt(&ok);
    UstawNazwePolaFormatuIndeksu(MyDB->AdoConn1(), m_pozycja, m_nazwa->text(), ok ? w : -1, G().CurrentUser);
    WybierzPole(m_pozycja);
    paintButtons();
}

void TF_tbl_FormatIndeksu::SprawdzSzerokosc() {
    if (m_szer->text().isEmpty())
        return;
    const int w = FormatIndeksu::DopuszczalnaSzerokosc(m_format, m_pozycja, m_szer->text());
    m_szer->setText(QString::number(w));
}

void TF_tbl_FormatIndeksu::paintButtons() {
    if (MyDB)
        PobierzDaneFormatuIndeksu(MyDB->AdoConn1(), m_format);
    // The main window's copy is the one the item window reads.
    if (F_MDI)
        F_MDI->FormatIndeksu = m_format;
    for (int p = 1; p <= FormatIndeksu::Pozycje; ++p) {
        QToolButton* b = m_buttons[p - 1];
        QFont f = b->font();
        const bool values = FormatIndeksu::MaListeWartosci(m_format, p);
        f.setBold(values);
        f.setUnderline(values);
        b->setFont(f);
        QPalette pal = b->palette();
        const bool span = FormatIndeksu::PoleAutoNum(m_format, p);
        pal.setColor(QPalette::ButtonText, span     ? WinColor(0x004080FF)
                                           : values ? QColor(Qt::blue)
                                                    : palette().color(QPalette::WindowText));
        b->setPalette(pal);
        b->setToolTip(FormatIndeksu::HintPola(m_format, p));
    }
}

void TF_tbl_FormatIndeksu::FormCreateData() {
    WybierzPole(1);
    paintButtons();
}

void TF_tbl_FormatIndeksu::EditStateChanged(bool inEdit) {
    TMDWindow::EditStateChanged(inEdit);
    m_panelPola->setEnabled(!inEdit);
}

} // namespace kalvero
