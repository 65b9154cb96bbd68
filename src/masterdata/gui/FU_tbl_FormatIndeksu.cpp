/*
 * Edits the format of item indexes in two variants of one window, by numbered position or by named
 * group, with m_def supplying the captions, dataset names and columns of the chosen variant.
 * Picking a position or group loads its name into the upper panel and its allowed values into the
 * list below, and the navigator offers only exit while there is nothing to attach values to. In
 * the position variant, saving a name or changing the values leads to paintButtons, which reads
 * the whole format again, hands it to the main window and redraws the buttons and the frames of
 * the automatic-number spans.
 */
#include "FU_tbl_FormatIndeksu.h"

#include "FU_DBNav.h"
#include "FU_Dialog.h"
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
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace kalvero {

namespace {
// Only digits and Backspace reach the width edit.
class TDigitsOnly : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key: "a" beeps and is dropped, "7" goes through. Arrows have no
    // text and Ctrl combinations give unprintable characters, so they pass too; what Ctrl+V pastes
    // is left to SprawdzSzerokosc.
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
// The window's dataset of that name over the statement, declared in the data module when it has none yet.
TDataSet* declared(const QString& name, const QString& sql) {
    if (!MyDB)
        return nullptr;
    // A dataset that already exists is returned as it is, and the sql argument is then ignored.
    // Without the data module the result is nullptr, which callers have to expect.
    if (TDataSet* ds = MyDB->DataSet(name))
        return ds;
    // A definition found under this name supplies the remaining settings; the name, statement and
    // tag are then overwritten in the copy, so the shared definition is not changed.
    DataSetDef d;
    if (const DataSetDef* row = FindDataSetDef(name))
        d = *row;
    d.name = name;
    d.sql = sql;
    d.tag = SetBit(NoBits, DataSetTag::MainData);
    return MyDB->Declare(d);
}

constexpr int SpanFrameRise = 8;    // the frame's top above the buttons
constexpr int SpanFrameHeight = 20; // down behind the buttons
// paintButtons uses the same value for the captions of span positions, so the two have to be
// changed together for frame and caption to match.
constexpr quint32 SpanColor = 0x004080FF;

} // namespace

// Built on the first call and kept until the program ends, so references to its entries stay
// valid. The first entry is also the fallback of FormatIndeksuDef. In a column the number is the
// length of its edit and the flag turns typed text into capitals. Captions are read as UTF-8
// because of the Polish letters, names as Latin-1.
const QList<TFormatIndeksuDef>& FormatyIndeksu() {
    static const QList<TFormatIndeksuDef> defs = {
        {TFormatKlucz::Pozycja,
         "TF_tbl_FormatIndeksu",
         "Format indeksu",
         "q_FormatIndeksuLista",
         "tblFormatIndeksuLista",
         "IDPole",
         "Lista dopuszczalnych wartości pola indeksu",
         {{"Wartosc", "Znak", 1, true}, {"Nazwa", "Nazwa", 30, false}}},
        {TFormatKlucz::Grupa,
         "TF_tbl_FormatIndeksuZSLP",
         "Format indeksu ZSLP",
         "qFormatIndeksuZSLPLista",
         "tblFormatIndeksuZSLPLista",
         "Grupa",
         "Lista wartości grupy",
         {{"Wartosc", "Wartość", 30, false},
          {"WartoscNazwa", "Opis", 30, false},
          {"RodzajDrewna", "Rodzaj drewna", 1, true}}},
    };
    return defs;
}

const TFormatIndeksuDef& FormatIndeksuDef(TFormatKlucz klucz) {
    for (const TFormatIndeksuDef& d : FormatyIndeksu())
        if (d.klucz == klucz)
            return d;
    return FormatyIndeksu().front();
}

// --- span frames -------------------------------------------------------------------------------------------

TRamkiSpanow::TRamkiSpanow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("shpSpany"));
    // The widget spans the whole panel, so without this attribute it could catch clicks meant for
    // what lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // It covers its parent, behind the buttons.
    parent->installEventFilter(this);
    setGeometry(parent->rect());
    lower();
}

// No layout manages this widget, so it copies its parent's size on each resize. The event is
// passed on and not consumed, so the parent still handles it.
bool TRamkiSpanow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == parentWidget() && e->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        lower();
    }
    return QWidget::eventFilter(watched, e);
}

// Each pair is a first position, counted from 1, and a length. The pointers are kept, so the
// buttons must live as long as this widget draws.
void TRamkiSpanow::Ustaw(const QList<QToolButton*>& buttons, const QList<QPair<int, int>>& spany) {
    m_buttons = buttons;
    m_spany = spany;
    update();
}

// Frames are worked out from the buttons' present places at each call, so they follow the layout.
// The pair (3, 4) ends at position 6 and runs from the centre of button 3 to that of button 6:
// three steps of 32 pixels, 96 in all. With 18 buttons, (17, 5) is cut at 18, and a length of 0 is
// skipped.
QList<QRect> TRamkiSpanow::Ramki() const {
    QList<QRect> out;
    for (const auto& [first, length] : m_spany) {
        const int last = qMin(first + length - 1, int(m_buttons.size()));
        if (first < 1 || last < first)
            continue;
        const QWidget* a = m_buttons[first - 1];
        const QWidget* b = m_buttons[last - 1];
        // mapTo gives parent coordinates, and subtracting pos() turns them into this widget's own,
        // which the painter uses.
        const QPoint ca = a->mapTo(parentWidget(), a->rect().center()) - pos();
        const QPoint cb = b->mapTo(parentWidget(), b->rect().center()) - pos();
        const int top = a->mapTo(parentWidget(), QPoint(0, 0)).y() - pos().y() - SpanFrameRise;
        // A span of one position has the same centre at both ends and so no width; 2 pixels keep
        // it visible. The frame starts 8 pixels above the button and reaches 12 pixels down behind
        // it.
        out << QRect(ca.x(), top, length == 1 ? 2 : cb.x() - ca.x(), SpanFrameHeight);
    }
    return out;
}

void TRamkiSpanow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(WinColor(SpanColor), 2));
    p.setBrush(Qt::NoBrush);
    for (const QRect& r : Ramki())
        p.drawRect(r);
}

// --- the window --------------------------------------------------------------------------------------------

TF_tbl_FormatIndeksu::TF_tbl_FormatIndeksu(QWidget* parent)
    : TF_tbl_FormatIndeksu(FormatIndeksuDef(TFormatKlucz::Pozycja), parent) {}

// mid(1) drops the leading T, so "TF_tbl_FormatIndeksu" becomes the window name
// "F_tbl_FormatIndeksu". The list dataset is declared before Build is given its name, and the
// new-row handler is set after Build, once there is a dataset to set it on.
TF_tbl_FormatIndeksu::TF_tbl_FormatIndeksu(const TFormatIndeksuDef& def, QWidget* parent)
    : TMDWindow(QString::fromLatin1(def.klasa).mid(1), QString::fromUtf8(def.tytul), parent), m_def(def) {
    const QString lista = QString::fromLatin1(def.lista);
    // Declared on the first position, or on no group.
    if (def.klucz == TFormatKlucz::Pozycja) {
        m_pole = declared(QStringLiteral("q_FormatIndeksu"), PoleFormatuIndeksuDeklaracjaSql());
        declared(lista, WartosciFormatuIndeksuDeklaracjaSql(false));
    } else {
        declared(lista, WartosciFormatuIndeksuDeklaracjaSql(true));
    }
    m_panelPola = new QWidget(this);
    m_panelPola->setObjectName(QStringLiteral("panPole"));
    auto* pv = new QGridLayout(m_panelPola);
    if (def.klucz == TFormatKlucz::Pozycja)
        buildPositions(pv);
    else
        buildGroups(pv);
    MainLayout()->addWidget(m_panelPola);
    MainLayout()->addWidget(new QLabel(QString::fromUtf8(def.opisListy), this));
    Build(lista);
    QStringList fields, labels;
    int col = 0;
    for (const TFormatIndeksuDef::Kolumna& k : def.kolumny) {
        const QString field = QString::fromLatin1(k.pole);
        fields << field;
        labels << QString::fromUtf8(k.tytul);
        TZorv_DBEdit* e = MDEdit(Panel(), field, Source(), k.dlugosc, !k.wielkie && k.dlugosc > 1);
        if (k.wielkie)
            connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                // setText puts the cursor at the end, so its place is restored; otherwise typing
                // in the middle of a word would jump. setText does not raise textEdited, so the
                // handler does not call itself.
                const int at = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(at);
            });
        MDRow(PanelLayout(), 0, col++, QString::fromUtf8(k.tytul), e);
    }
    SetGridColumns(fields, labels);
    // A new value belongs to the chosen position or group.
    SetEvent(DataSet(), &TDataSet::OnNewRecord, [this](TDataSet& d) {
        if (m_def.klucz == TFormatKlucz::Pozycja)
            d.fieldByName(QString::fromLatin1(m_def.poleKlucza)).setValue(m_pozycja);
        else
            d.fieldByName(QString::fromLatin1(m_def.poleKlucza)).setValue(m_grupa.trimmed());
    });
    Navigator()->OnAfterClick = [this](QObject*, int button) {
        // Saving or deleting a value can change which positions have a list, and that shows on the
        // buttons. The group variant has no such buttons.
        if (m_def.klucz == TFormatKlucz::Pozycja && (button == navbUPDATE || button == navbDELETE))
            paintButtons();
    };
    // The name (and width) are typed into the window's own fields: closing asks before dropping them.
    AddOwnEdit(
        [this] { return m_nazwa->text() != m_wczytane.first || (m_szer && m_szer->text() != m_wczytane.second); },
        [] {});
    resize(def.klucz == TFormatKlucz::Pozycja ? 760 : 620, 520);
}

void TF_tbl_FormatIndeksu::buildPositions(QGridLayout* pv) {
    // The 18 positions, one button each, one down at a time; the spans' frames rise above them.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    // The top margin of 12 pixels leaves room for the frames, which rise 8 pixels above the
    // buttons.
    buttons->setContentsMargins(0, SpanFrameRise + 4, 0, 0);
    m_ramki = new TRamkiSpanow(m_panelPola);
    m_group = new QButtonGroup(this);
    for (int p = 1; p <= FormatIndeksu::Pozycje; ++p) {
        auto* b = new QToolButton(m_panelPola);
        b->setObjectName(QStringLiteral("btnPole%1").arg(p));
        b->setText(QString::number(p));
        b->setCheckable(true);
        b->setFixedSize(30, 26);
        // The group id is the position itself, counted from 1, while m_buttons is counted from 0;
        // other methods therefore use p - 1 for the list and p for the group.
        m_group->addButton(b, p);
        m_buttons << b;
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    // idClicked comes from a click and not from setChecked, so WybierzPole can press the button
    // itself without being called again.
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
    pv->addWidget(zapisz, 1, 2, Qt::AlignLeft);
    m_szer = new QLineEdit(m_panelPola);
    m_szer->setObjectName(QStringLiteral("edSzerokosc"));
    m_szer->setMaxLength(2);
    m_szer->setFixedWidth(48);
    m_szer->installEventFilter(new TDigitsOnly(m_szer));
    connect(m_szer, &QLineEdit::editingFinished, this, [this] { SprawdzSzerokosc(); });
    pv->addWidget(new QLabel(QStringLiteral("Autonumeracja - szerokość pola"), m_panelPola), 2, 0);
    pv->addWidget(m_szer, 2, 1, Qt::AlignLeft);
    pv->setColumnStretch(3, 1);
}

// This variant makes no width edit, which is why the code shared by both variants tests m_szer
// before using it.
void TF_tbl_FormatIndeksu::buildGroups(QGridLayout* pv) {
    m_grupy = new QComboBox(m_panelPola);
    m_grupy->setObjectName(QStringLiteral("lkpGrupa"));
    m_grupy->setMinimumWidth(m_grupy->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 16);
    connect(m_grupy, &QComboBox::activated, this,
            [this](int i) { Try([this, i] { WybierzGrupe(m_grupy->itemText(i)); }); });
    m_nazwa = new QLineEdit(m_panelPola);
    m_nazwa->setObjectName(QStringLiteral("edNazwaGrupy"));
    m_nazwa->setMaxLength(30);
    auto* zapisz = new QPushButton(QStringLiteral("zapisz"), m_panelPola);
    zapisz->setObjectName(QStringLiteral("btnZapisz"));
    connect(zapisz, &QPushButton::clicked, this, [this] { Try([this] { Zapisz(); }); });
    pv->addWidget(new QLabel(QStringLiteral("Grupa"), m_panelPola), 0, 0);
    pv->addWidget(m_grupy, 0, 1, Qt::AlignLeft);
    pv->addWidget(new QLabel(QStringLiteral("Nazwa grupy"), m_panelPola), 1, 0);
    pv->addWidget(m_nazwa, 1, 1);
    pv->addWidget(zapisz, 1, 2, Qt::AlignLeft);
    pv->setColumnStretch(3, 1);
}

TF_tbl_FormatIndeksu::~TF_tbl_FormatIndeksu() = default;

// Takes a position counted from 1 and returns nullptr outside the range, which in the group
// variant means for any number.
QToolButton* TF_tbl_FormatIndeksu::Przycisk(int pozycja) const {
    return pozycja >= 1 && pozycja <= m_buttons.size() ? m_buttons[pozycja - 1] : nullptr;
}

// m_pozycja is set first because loadPosition uses it for the list of values, and the new-row
// handler writes it into new values.
void TF_tbl_FormatIndeksu::WybierzPole(int pozycja) {
    m_pozycja = pozycja;
    m_group->button(pozycja)->setChecked(true);
    if (m_pole && !IsEditing(m_pole))
        ReopenQuery(m_pole, PoleFormatuIndeksuSql(), {pozycja});
    loadPosition();
}

// A position without a row shows empty fields, and a width of 0 or less is shown as blank.
void TF_tbl_FormatIndeksu::loadPosition() {
    const bool has = m_pole && m_pole->active() && !m_pole->isEmpty();
    m_nazwa->setText(has ? m_pole->fieldByName(QStringLiteral("Nazwa")).asString() : QString());
    const int w = has ? int(m_pole->fieldByName(QStringLiteral("AutoNumPrecyzja")).asInteger()) : 0;
    m_szer->setText(w > 0 ? QString::number(w) : QString());
    // Taken after both edits are filled: closing the window compares the edits with this pair, so
    // an older copy would make it ask about changes nobody typed.
    m_wczytane = {m_nazwa->text(), m_szer->text()};
    if (DataSet() && !IsEditing(DataSet()))
        ReopenQuery(DataSet(), WartosciFormatuIndeksuSql(false), {m_pozycja});
    // Values can be kept only for a position that has its row.
    Navigator()->setButtons(has ? AllNavButtons : TZorvNavButtons(1u << navbEXIT));
}

void TF_tbl_FormatIndeksu::WybierzGrupe(const QString& grupa) {
    m_grupa = grupa.trimmed();
    // A group that is not in the list gives -1 from findText, which leaves the box with nothing
    // selected.
    if (m_grupy && m_grupy->currentText() != m_grupa)
        m_grupy->setCurrentIndex(m_grupy->findText(m_grupa));
    m_nazwa->setText(MyDB && !m_grupa.isEmpty() ? NazwaGrupyFormatuIndeksuZSLP(MyDB->AdoConn1(), m_grupa) : QString());
    m_wczytane = {m_nazwa->text(), m_szer ? m_szer->text() : QString()};
    TDataSet* ds = DataSet();
    if (!ds || IsEditing(ds))
        return;
    // With no group chosen there is no list to keep values in.
    if (m_grupa.isEmpty()) {
        ds->close();
        Navigator()->setButtons(TZorvNavButtons(1u << navbEXIT));
        return;
    }
    // Reached only with a group chosen and no value being edited, so all the buttons can be
    // offered and a new value has a group to belong to.
    ReopenQuery(ds, WartosciFormatuIndeksuSql(true), {m_grupa});
    Navigator()->setButtons(AllNavButtons);
}

void TF_tbl_FormatIndeksu::Zapisz() {
    if (!MyDB || !CheckWriteAccess())
        return;
    if (m_def.klucz == TFormatKlucz::Grupa && m_grupa.isEmpty()) {
        ShowInformation(QStringLiteral("Wybierz grupę, której nazwę chcesz zapisać."));
        return;
    }
    // A refused save leaves what was typed in the fields and says it is not saved.
    try {
        if (m_def.klucz == TFormatKlucz::Grupa) {
            UstawNazweGrupyFormatuIndeksuZSLP(MyDB->AdoConn1(), m_grupa, m_nazwa->text(), G().CurrentUser);
        } else {
            bool ok = false;
            // A blank or unreadable width is passed as -1, which keeps it apart from a typed 0.
            const int w = m_szer->text().trimmed().toInt(&ok);
            UstawNazwePolaFormatuIndeksu(MyDB->AdoConn1(), m_pozycja, m_nazwa->text(), ok ? w : -1, G().CurrentUser);
        }
    } catch (...) {
        // The mark is set first and the error thrown on, so that it reaches the Try around the
        // button's click.
        ShowNotSaved(true);
        throw;
    }
    ShowNotSaved(false);
    if (m_def.klucz == TFormatKlucz::Grupa) {
        // Choosing the same group again reloads the stored name and renews m_wczytane, so closing
        // no longer sees an unsaved change. WybierzPole does the same below for a position.
        WybierzGrupe(m_grupa);
        return;
    }
    WybierzPole(m_pozycja);
    paintButtons();
}

// An empty field is left empty and means no automatic number. Other text is replaced with the
// width allowed at this position by m_format, as paintButtons last read it.
void TF_tbl_FormatIndeksu::SprawdzSzerokosc() {
    if (m_szer->text().isEmpty())
        return;
    const int w = FormatIndeksu::DopuszczalnaSzerokosc(m_format, m_pozycja, m_szer->text());
    m_szer->setText(QString::number(w));
}

// Reads the whole format again and not just the changed position, because SprawdzSzerokosc, the
// tooltips and the frames work from m_format.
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
        // The span colour wins over blue when a position is in a span and also has values; the
        // bold, underlined caption still shows that it has a list.
        pal.setColor(QPalette::ButtonText, span     ? WinColor(0x004080FF)
                                           : values ? QColor(Qt::blue)
                                                    : palette().color(QPalette::WindowText));
        b->setPalette(pal);
        b->setToolTip(FormatIndeksu::HintPola(m_format, p));
    }
    QList<QPair<int, int>> spany;
    // Pola is indexed by position from 1. An AutoNumPrecyzja of 4 at position 3 gives the pair {3,
    // 4}, which Ramki draws over positions 3 to 6.
    for (int p = 1; p <= FormatIndeksu::Pozycje; ++p)
        if (const int c = m_format.Pola[p].AutoNumPrecyzja; c > 0)
            spany.append({p, c});
    m_ramki->Ustaw(m_buttons, spany);
}

void TF_tbl_FormatIndeksu::FormCreateData() {
    if (m_def.klucz == TFormatKlucz::Grupa) {
        // The grouped format is brought up to date on the server first; it does not feed the position format.
        if (MyDB) {
            UpdateFormatIndeksuZSLP(MyDB->AdoConn1(), G().CurrentUser);
            m_grupy->clear();
            m_grupy->addItems(FormatIndeksuZSLPGrupy(MyDB->AdoConn1()));
            // Adding items to an empty box selects the first one. Clearing that makes the window
            // start with no group, in step with the empty group passed to WybierzGrupe below.
            m_grupy->setCurrentIndex(-1);
        }
        WybierzGrupe(QString());
        return;
    }
    // Position 1 is loaded at the start, and paintButtons then fills m_format, which the width
    // check depends on.
    WybierzPole(1);
    paintButtons();
}

void TF_tbl_FormatIndeksu::EditStateChanged(bool inEdit) {
    TMDWindow::EditStateChanged(inEdit);
    // While a value is being edited the position or group cannot be changed, so the open row stays
    // with the one it was started under.
    m_panelPola->setEnabled(!inEdit);
}

} // namespace kalvero
