/*
 * Asks the user for a report, its parameters and a number of copies, and hands the answers back
 * through the shared MyReport object. The panels are built once in a hidden store; choosing a
 * report moves the ones it lists into the scroll area, fills their lists and then their values
 * from remembered settings, the start values and MyReport's parameters. The buttons save the
 * settings, set the outcome in MyReport and close the window, which deletes itself. RunRepData
 * waits in its own event loop for that deletion, so the outcome is set when it returns.
 */
#include "FU_RepData.h"

#include "FU_Search.h"
#include "FU_tsl_Grupy.h"
#include "U_AsortTreeUi.h"
#include "U_Common.h"
#include "U_DateField.h"
#include "U_DateText.h"
#include "U_Globals.h"
#include "U_MainFrame.h"
#include "U_MyReport.h"
#include "U_PrintingDb.h"
#include "U_RegPrefs.h"
#include "U_ReportHelpers.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_TypedDate.h"
#include "U_WinManager.h"
#include "U_WinPrefs.h"
#include "U_WinRegistrations.h"
#include "ZorvEditors.h"
#include "ZorvFormatedEdit.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kalvero {

namespace {
using P = TParamKind;
const QString kSection = QStringLiteral("F_RepData");
// The warehouse panel: the lists of document codes follow it.
const char* const kWarehouseParam = "NrMag";
// The assortment node the main window's tree chooses.
const char* const kAssortmentParam = "StanWart_Asort";
// The sales-document kind: the templates of that kind are offered.
const char* const kSalesKindParam = "Faktura1_TypDok";
} // namespace

namespace {
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// The button beside a panel's editor, by what the panel does; none for the others.
QString ButtonText(const TReportParam& d) {
    // The search table is tested before the kind, so a panel with one gets the search button
    // whatever its kind. connectPanel tests the same field, which keeps the label and the action
    // of the button in step.
    if (*d.search.table)
        return QStringLiteral("Szukaj");
    if (d.kind == P::Assortment)
        return QStringLiteral("...");
    if (d.kind == P::GroupMask)
        return QStringLiteral("&Wybierz");
    return QString();
}

// The caption a report gives the panel: its own where the report renames it.
QString CaptionIn(const TReportParam& d, const QString& report) {
    // The first entry whose report name is exactly equal wins, case included; a report without an
    // entry gets the general caption.
    for (const auto& [name, caption] : d.captionIn)
        if (report == u(name))
            return u(caption);
    return u(d.caption);
}

// Gives the start value as text, because it goes in through setValue like any remembered value. In
// March the month reads "3", without a leading zero.
QString StartValue(TParamStart start) {
    const QDate today = Clock::today();
    switch (start) {
    case TParamStart::Today:
        return today.toString(G().Fmt.ShortDateFormat);
    case TParamStart::ThisMonth:
        return QString::number(today.month());
    case TParamStart::ThisYear:
        return QString::number(today.year());
    case TParamStart::None:
        break;
    }
    return QString();
}
} // namespace

// ---- panel ----

TParamPanel::TParamPanel(const TReportParam& def, QWidget* parent) : QFrame(parent), m_def(&def) {
    setObjectName(QStringLiteral("panParam_%1").arg(def.index));
    setProperty("Tag", def.index);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    m_caption = new QLabel(QString::fromUtf8(def.caption), this);
    m_caption->setObjectName(QStringLiteral("labParam_%1").arg(def.index));
    m_caption->setMinimumWidth(190);
    row->addWidget(m_caption);
    // The editor has to exist before the next lines name it and add it to the row. The button and
    // the side list are made only for entries that need them, so callers test button() and list()
    // first.
    makeEditor();
    m_editor->setObjectName(QStringLiteral("edParam_%1").arg(def.index));
    row->addWidget(m_editor, 1);
    if (const QString text = ButtonText(def); !text.isEmpty()) {
        m_button = new QPushButton(text, this);
        m_button->setObjectName(QStringLiteral("btnParam_%1").arg(def.index));
        row->addWidget(m_button);
    }
    if (*def.sideQuery) {
        m_list = new QComboBox(this);
        m_list->setObjectName(QStringLiteral("lbParam_%1").arg(def.index));
        m_list->setMinimumWidth(160);
        row->addWidget(m_list);
    }
}

// The editor of the panel's kind; its Tag says how its value reads.
void TParamPanel::makeEditor() {
    const TReportParam& def = *m_def;
    // Sets m_combo and m_editor together: the constructor lays out m_editor, while value() and
    // setValue() work on m_combo.
    auto makeCombo = [&](int tag) {
        m_combo = new QComboBox(this);
        m_combo->setProperty("Tag", tag);
        m_combo->setMinimumWidth(240);
        m_editor = m_combo;
    };
    switch (def.kind) {
    case P::Lookup:
        makeCombo(30);
        break;
    case P::ChoiceIndex:
    case P::ChoiceText:
        makeCombo(def.kind == P::ChoiceIndex ? 1 : 2);
        for (const char* item : def.items)
            m_combo->addItem(QString::fromUtf8(item));
        // A filled combo box would show its first item as if it had been chosen. With -1 the user
        // starts from no choice, which value() reports as "-1" for ChoiceIndex and as an empty
        // text for ChoiceText.
        m_combo->setCurrentIndex(-1);
        break;
    case P::SalesKind:
        makeCombo(10);
        break;
    case P::Edit:
    case P::Employee:
        m_edit = new QLineEdit(this);
        m_edit->setProperty("Tag", 1);
        if (def.maxLength > 0)
            m_edit->setMaxLength(def.maxLength);
        // For an Employee panel this sets only the visible text; value() answers with the hidden
        // key.
        m_edit->setText(QString::fromUtf8(def.initial));
        m_editor = m_edit;
        break;
    case P::MaskEdit:
        m_mask = new TZorv_FormatedEdit(this);
        m_mask->setProperty("Tag", 4);
        m_mask->setColumnCount(18);
        m_editor = m_mask;
        break;
    case P::Date:
    case P::DateOrEmpty:
        // The date field of the document windows: typed dates are read in the program's form or refused.
        m_date = new TDateField(def.kind == P::Date ? Clock::today() : QDate(), this);
        m_date->setFieldLabel(QString::fromUtf8(def.caption));
        m_date->setAllowEmpty(def.kind == P::DateOrEmpty);
        m_date->setProperty("Tag", 1);
        m_editor = m_date;
        break;
    case P::Assortment:
    case P::GroupMask:
        m_display = new QLabel(def.kind == P::GroupMask ? QStringLiteral("Nie wybrane") : QString(), this);
        m_display->setProperty("Tag", 1);
        m_display->setFrameShape(QFrame::StyledPanel);
        m_display->setMinimumWidth(240);
        m_editor = m_display;
        break;
    }
}

// The id becomes the panel's value and the name is only shown. With id 42 and an empty name the
// label reads "42".
void TParamPanel::setAssortment(int id, const QString& name) {
    m_hiddenValue = QString::number(id);
    if (m_display)
        m_display->setText(name.isEmpty() ? m_hiddenValue : name);
}

QString TParamPanel::caption() const {
    return m_caption->text();
}

void TParamPanel::setCaption(const QString& text) {
    m_caption->setText(text);
}

// Returns the value in the text form in which it is remembered and put into the report's
// parameters; setValue reads the same form back. Employee, Assortment and GroupMask answer with
// the hidden key, not with what the panel shows.
QString TParamPanel::value() const {
    switch (m_def->kind) {
    case P::Lookup:
        return m_combo->currentIndex() < 0 ? QString() : m_combo->currentData().toString();
    case P::ChoiceIndex:
        // No choice comes out as "-1" here, so this kind's value does not become empty as the
        // other lists' values do.
        return QString::number(m_combo->currentIndex());
    case P::ChoiceText:
        return m_combo->currentIndex() < 0 ? QString() : m_combo->currentText();
    case P::SalesKind:
        return m_combo->currentIndex() < 0 ? QString() : m_combo->currentData().toString();
    case P::Edit:
        return m_edit->text();
    case P::MaskEdit:
        return m_mask->Text();
    case P::Date:
    case P::DateOrEmpty:
        return DateText(m_date->date());
    case P::Employee:
    case P::Assortment:
    case P::GroupMask:
        return m_hiddenValue;
    }
    return QString();
}

namespace {
// Keys that both read as whole numbers are compared as numbers, the rest as trimmed text without
// regard to case: "a1" matches "A1", while "12" against "12A" falls to the text comparison and
// differs.
bool sameKey(const QString& a, const QString& b) {
    bool okA = false, okB = false;
    const qlonglong x = a.trimmed().toLongLong(&okA), y = b.trimmed().toLongLong(&okB);
    if (okA && okB)
        return x == y; // "0007" names warehouse 7
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

// Selects or shows the value a text stands for, with no error for one that does not fit. Lists
// must be filled beforehand, since only an existing row can be selected.
void TParamPanel::setValue(const QString& text) {
    switch (m_def->kind) {
    case P::Lookup:
    case P::SalesKind: {
        int found = -1;
        // Rows with an empty key are passed over, because sameKey would count them equal to an
        // empty text. The first matching row wins.
        for (int i = 0; i < m_combo->count() && found < 0; ++i)
            if (!m_combo->itemData(i).toString().isEmpty() && sameKey(m_combo->itemData(i).toString(), text))
                found = i;
        // For the sales kind, an empty text is a choice of its own: row 0, the blank row that
        // SalesKindRows puts first. In a Lookup an empty text leaves nothing selected.
        if (found < 0 && m_def->kind == P::SalesKind && text.trimmed().isEmpty())
            found = 0;
        m_combo->setCurrentIndex(found);
        break;
    }
    case P::ChoiceIndex: {
        bool ok = false;
        const int i = text.trimmed().toInt(&ok);
        // With three items "2" selects the last one, while "3" and "abc" select nothing. The "-1"
        // that value() gives for no choice passes through and deselects too.
        m_combo->setCurrentIndex(ok && i < m_combo->count() ? i : -1);
        break;
    }
    case P::ChoiceText:
        m_combo->setCurrentIndex(m_combo->findText(text));
        break;
    case P::Edit:
        m_edit->setText(text);
        break;
    case P::MaskEdit:
        m_mask->setText(text);
        break;
    case P::Date:
    case P::DateOrEmpty: {
        const QDate d = TypedDate(text);
        // A text that gives no valid date empties a DateOrEmpty panel, but turns a Date panel to
        // today, as that kind must hold a date.
        m_date->setDate(d.isValid() || m_def->kind == P::DateOrEmpty ? d : Clock::today());
        break;
    }
    case P::Employee:
        // Only the key is stored here. The name belongs to the caller: takeFound writes it right
        // after this call. An empty key takes the shown name away with it.
        m_hiddenValue = text;
        if (text.isEmpty())
            m_edit->clear();
        break;
    case P::Assortment:
        m_hiddenValue = text;
        m_display->setText(text);
        break;
    case P::GroupMask: {
        m_hiddenValue = text;
        // The label tells only whether some group is chosen, not which. A text that does not
        // convert gives 0 and reads as nothing chosen.
        m_display->setText(text.toULongLong() != 0 ? QStringLiteral("Wybrane") : QStringLiteral("Nie wybrane"));
        break;
    }
    }
}

// Empties lists, edits and the mask edit; dates, the assortment and the group mask keep their
// values through the default branch.
void TParamPanel::clearValue() {
    switch (m_def->kind) {
    case P::Lookup:
    case P::ChoiceIndex:
    case P::ChoiceText:
    case P::SalesKind:
        m_combo->setCurrentIndex(-1);
        break;
    case P::Edit:
    case P::Employee:
        m_edit->clear();
        // The key must go together with the text, or an Employee panel would look empty and still
        // give the old key.
        m_hiddenValue.clear();
        break;
    case P::MaskEdit:
        m_mask->setText(QString());
        break;
    default:
        break;
    }
}

// Refills the combo box and selects the earlier value again if the new rows still have it;
// otherwise nothing is selected. Each pair holds the key, kept as item data, and the text shown.
// Panels without a combo box ignore the call.
void TParamPanel::setListRows(const QList<QPair<QString, QString>>& rows) {
    if (!m_combo)
        return;
    // Without the blocker, clearing, adding and selecting again would each report a change of
    // selection to whatever listens to the combo box.
    const QSignalBlocker block(m_combo);
    // Read before clear(), which would otherwise lose the value to be put back.
    const QString keep = value();
    m_combo->clear();
    for (const auto& [key, text] : rows)
        m_combo->addItem(text, key);
    if (m_def->kind == P::ChoiceText) {
        m_combo->setCurrentIndex(m_combo->findText(keep));
        return;
    }
    setValue(keep);
}

// ---- window ----

bool TF_RepData::IsBitSet(quint64 mask, int bit) {
    // The bounds come first because shifting a 64-bit value by 64 or more, or by a negative count,
    // is undefined in C++. With mask 5, bits 0 and 2 are set and bit 1 is not.
    return bit >= 0 && bit < 64 && ((mask >> bit) & 1u);
}

TF_RepData::TF_RepData(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("F_RepData"));
    setWindowTitle(QStringLiteral("..."));
    // RunRepData waits for the destroyed signal, so closing has to delete the window, not merely
    // hide it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    // Clears the flag left by an earlier run; ok and cancel set it anew.
    if (MyReport)
        MyReport->RepDataZamknij = false;
    auto* v = new QVBoxLayout(this);
    m_header = new QLabel(MyReport ? MyReport->Title : QString(), this);
    m_header->setObjectName(QStringLiteral("labActiveForm"));
    m_header->setAutoFillBackground(true);
    m_header->setStyleSheet(QStringLiteral("background: #808080; color: white; font-weight: bold; padding: 4px;"));
    v->addWidget(m_header);
    auto* nameRow = new QHBoxLayout;
    auto* nameLabel = new QLabel(QStringLiteral("N&azwa"), this);
    m_reports = new QComboBox(this);
    m_reports->setObjectName(QStringLiteral("cbRepList"));
    m_reports->setMinimumWidth(420);
    nameLabel->setBuddy(m_reports);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_reports, 1);
    v->addLayout(nameRow);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("sbParams"));
    m_scroll->setWidgetResizable(true);
    m_visible = new QWidget(m_scroll);
    m_visible->setObjectName(QStringLiteral("panVisibleParams"));
    m_visibleLayout = new QVBoxLayout(m_visible);
    m_visibleLayout->setContentsMargins(0, 0, 0, 0);
    m_visibleLayout->setSpacing(0);
    // The stretch takes up the spare height, so a few panels stay at the top. showParams inserts
    // panels from position 0 and so keeps it last.
    m_visibleLayout->addStretch(1);
    m_scroll->setWidget(m_visible);
    v->addWidget(m_scroll, 1);
    // Holds the panels the chosen report does not use. A panel's parent tells whether it is shown:
    // m_visible for shown, this widget for stored.
    m_store = new QWidget(this);
    m_store->setObjectName(QStringLiteral("panParamsList"));
    m_store->hide();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Ilość kopii"), this));
    m_copies = new QLineEdit(this);
    m_copies->setObjectName(QStringLiteral("EdCopies"));
    m_copies->setMaxLength(2);
    m_copies->setMaximumWidth(40);
    bottom->addWidget(m_copies);
    m_close = new QCheckBox(QStringLiteral("zamknij"), this);
    m_close->setObjectName(QStringLiteral("chkClose"));
    m_close->setChecked(true);
    bottom->addWidget(m_close);
    m_duplicate = new QCheckBox(QStringLiteral("duplikat"), this);
    m_duplicate->setObjectName(QStringLiteral("cbDuplikat"));
    bottom->addWidget(m_duplicate);
    bottom->addStretch(1);
    auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        bottom->addWidget(b);
        return b;
    };
    m_xml = button("btnXmlFile", QStringLiteral("Plik XML"));
    m_clear = button("btnClear", QStringLiteral("Wyczyść"));
    m_yes = button("btnYES", QStringLiteral("&Tak"));
    m_no = button("btnNO", QStringLiteral("&Nie"));
    m_yes->setDefault(true);
    v->addLayout(bottom);

    // The panels must exist before chooseReport runs below, since that moves and fills them.
    buildPanels();
    connect(m_copies, &QLineEdit::editingFinished, this, &TF_RepData::checkCopies);
    connect(m_yes, &QPushButton::clicked, this, &TF_RepData::ok);
    connect(m_no, &QPushButton::clicked, this, &TF_RepData::cancel);
    connect(m_xml, &QPushButton::clicked, this, &TF_RepData::xmlFile);
    connect(m_clear, &QPushButton::clicked, this, &TF_RepData::clearValues);

    if (MyReport)
        m_reports->addItems(MyReport->ReportList);
    const QString initial = initialReport();
    // A name that is not in the list gives -1, so no report is selected and chooseReport gets an
    // empty name.
    m_reports->setCurrentIndex(m_reports->findText(initial, Qt::MatchFixedString));
    chooseReport(m_reports->currentText());
    // Connected only after the explicit call above. Filling and selecting in the list therefore do
    // not start chooseReport by themselves, and the first report is prepared once even when its
    // row was already current.
    connect(m_reports, &QComboBox::currentTextChanged, this, &TF_RepData::chooseReport);
    // The window opens inside the main window's work area: that is the room it has, where there is one.
    QMdiArea* area = MainFrame() ? MainFrame()->mdiArea() : nullptr;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // A work area under 100 pixels in either direction is not used as a measure; the screen is
    // taken, and a fixed size where there is no screen.
    if (area && area->viewport()->width() >= 100 && area->viewport()->height() >= 100)
        fitTo(QRect(QPoint(), area->viewport()->size()));
    else
        fitTo(s ? s->availableGeometry() : QRect(0, 0, 1366, 768));
}

// The report chosen first: the one asked for, the one last chosen for this window, or the only one; from the
// stock-documents window the report assigned to the document's code.
QString TF_RepData::initialReport() const {
    if (!MyReport)
        return QString();
    const QString active = MyReport->Params.GetString(QStringLiteral("ActiveWindow_ClassName"), QString());
    // (a statement opened while the stock-documents window is active lists none of the code's reports: the rule
    // below chooses for it)
    if (active == QLatin1String("TF_DokList")) {
        const QString kodu = MyReport->Params.GetString(QStringLiteral("KodDok.NazwaRaportu"), QString());
        // The code's report is returned even if the list lacks it, unless the list has exactly one
        // entry. With three reports and no match nothing gets selected; with a single one the rule
        // below selects that one.
        if (m_reports->findText(kodu, Qt::MatchFixedString) >= 0 || m_reports->count() != 1)
            return kodu;
    }
    QString initial =
        MyReport->ReportName.isEmpty() ? MyReport->ReportNameOf(remembered(ownerKey())) : MyReport->ReportName;
    if (m_reports->findText(initial, Qt::MatchFixedString) < 0 && m_reports->count() == 1)
        initial = m_reports->itemText(0);
    return initial;
}

void TF_RepData::fitTo(const QRect& available) {
    // Room left for the title bar and the window frame, which the layout does not know.
    constexpr int frame = 40;
    // The height of everything but the scroll area: header, report row, bottom row and margins.
    const int others = sizeHint().height() - m_scroll->sizeHint().height();
    const int wanted = others + m_visible->sizeHint().height() + 2 * m_scroll->frameWidth();
    // Takes 560 or the wanted height, whichever is greater, each held to the room there is. With
    // 768 available the limit is 728: a wanted height of 400 gives 560, one of 900 gives 728, and
    // the panels then scroll.
    const int height = qMax(qMin(560, available.height() - frame), qMin(wanted, available.height() - frame));
    const int width = qMin(qMax(680, minimumSizeHint().width()), available.width());
    resize(width, height);
}

// A window destroyed without finish() counts as cancelled. After finish() the outcome that ok or
// cancel has set stands.
TF_RepData::~TF_RepData() {
    if (MyReport && !m_finished)
        MyReport->Cancelled = true;
}

// Makes one panel for each table entry that has one, in table order, for the whole life of the
// window. Reports share them, so a value can stay in a panel when another report is chosen.
void TF_RepData::buildPanels() {
    auto* storeLayout = new QVBoxLayout(m_store);
    for (const TReportParam& d : ReportParams()) {
        if (!d.hasPanel)
            continue;
        auto* p = new TParamPanel(d, m_store);
        storeLayout->addWidget(p);
        m_panels << p;
        connectPanel(p);
    }
    // A list or a spin box turns with the wheel only once it has the focus: a wheel turned over it while the list
    // of parameters is scrolled scrolls on, and changes no value unseen.
    for (QWidget* w : m_store->findChildren<QWidget*>())
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)) {
            // StrongFocus accepts focus from Tab and click but not from the wheel. eventFilter
            // then sees an unfocused widget and passes the wheel on to the scroll bar.
            w->setFocusPolicy(Qt::StrongFocus);
            w->installEventFilter(this);
        }
}

TParamPanel* TF_RepData::panel(int index) const {
    for (TParamPanel* p : m_panels)
        if (p->index() == index)
            return p;
    return nullptr;
}

// Gives null for a name without a panel. listArgs and the template readers use the result
// untested, so the parameter table must keep panels for the names they ask for.
TParamPanel* TF_RepData::panel(const char* name) const {
    return panel(ReportParamIndex(u(name)));
}

// Wires a panel once, by what its table entry says, while it still lies in the store. Moving it
// between the store and the scroll area later leaves these connections in place.
void TF_RepData::connectPanel(TParamPanel* p) {
    const TReportParam& d = p->def();
    if (*d.settingItem.first)
        p->combo()->addItem(SysVars ? SysVars->GetValueT(u(d.settingItem.first), u(d.settingItem.second)) : QString());
    if (d.kind == P::Edit || d.kind == P::Employee)
        connect(p->edit(), &QLineEdit::editingFinished, this, [this, i = d.index] { checkEdit(i); });
    // The activated signal comes from the user's choice and not from setCurrentIndex, so setting a
    // value in code does not reload the dependent lists. fillValues therefore calls
    // warehouseChanged itself.
    if (qstrcmp(d.name, kWarehouseParam) == 0)
        connect(p->combo(), &QComboBox::activated, this, &TF_RepData::warehouseChanged);
    if (d.kind == P::SalesKind)
        connect(p->combo(), &QComboBox::activated, this, &TF_RepData::salesKindChanged);
    if (d.templates == TParamTemplates::Text) {
        p->combo()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(p->combo(), &QWidget::customContextMenuRequested, this, [this, p](const QPoint& at) {
            QMenu m;
            m.addAction(QStringLiteral("Edycja"), this, [this] {
                // The flag is set before ok(), so it is already there when the window ends;
                // otherwise this entry takes the same course as the Tak button.
                G().EdycjaWydruku = true;
                ok();
            });
            m.exec(p->combo()->mapToGlobal(at));
        });
    }
    if (QPushButton* b = p->button()) {
        if (*d.search.table) {
            connect(b, &QPushButton::clicked, this, [this, p] { showSearch(p); });
            // Lets eventFilter notice the focus coming back to the edit after a search, which is
            // when the found row is taken.
            p->edit()->installEventFilter(this);
        }
        if (d.kind == P::Assortment)
            connect(b, &QPushButton::clicked, this, &TF_RepData::showAssortmentTree);
        if (d.kind == P::GroupMask)
            connect(b, &QPushButton::clicked, this, [this, i = d.index] { chooseGroups(i); });
    }
    if (QComboBox* reps = p->list())
        connect(reps, &QComboBox::activated, this, [p, reps](int row) {
            // The row's data holds the id and its text the label. The id is added to the
            // comma-separated edit, whose earlier entries are passed along.
            const QString id = reps->itemData(row).toString().trimmed();
            if (!id.isEmpty())
                p->edit()->setText(AddUniqueToList(p->edit()->text(), id, QStringLiteral(",")));
        });
}

// Opens the search for a panel and returns at once. The result is fetched later: Tag 1 on the
// button marks the search as pending until the edit gets the focus again and eventFilter calls
// takeFound.
void TF_RepData::showSearch(TParamPanel* p) {
    if (!F_Search)
        return;
    const TParamSearch& s = p->def().search;
    p->button()->setProperty("Tag", 1);
    F_Search->ShowSearch(u(s.table), false, p->button());
    // The preset goes into the keys of the table just shown: opening a search lays its keys out anew.
    if (*s.presetKey) {
        QString preset = panel(s.presetFrom)->value();
        // Where only the first entry is wanted, a preset such as "12, 15" becomes "12".
        if (s.presetFirstEntry)
            preset = preset.section(QLatin1Char(','), 0, 0).trimmed();
        F_Search->SetKeyValue(u(s.presetKey), preset, false);
    }
}

// The edit entered again after its search takes the row found there.
void TF_RepData::takeFound(TParamPanel* p) {
    const TParamSearch& s = p->def().search;
    // Cleared before the result is read, so the next time the edit gets the focus without a new
    // search nothing is taken again, not even after a search without a result.
    p->button()->setProperty("Tag", 0);
    const QVariant found = F_Search->GetResultValue(u(s.found));
    if (found.isNull())
        return;
    if (s.appends) {
        p->edit()->setText(AddUniqueToList(p->edit()->text(), found.toString().trimmed(), QStringLiteral(",")));
    } else if (p->kind() == P::Employee) {
        // The key goes into the hidden value and the edit shows surname and first name. setValue
        // comes first because an empty key clears the edit.
        p->setValue(found.toString());
        p->edit()->setText(F_Search->GetResultValue(QStringLiteral("Nazwisko")).toString().trimmed() +
                           QLatin1Char(' ') + F_Search->GetResultValue(QStringLiteral("Imie")).toString().trimmed());
    } else {
        p->edit()->setText(found.toString().trimmed());
    }
}

// The shown panels in the order the report lists them, each once even if its index is repeated.
// The parent test drops panels that showParams held back, so they are neither saved nor handed
// over.
QList<TParamPanel*> TF_RepData::shownPanels() const {
    QList<TParamPanel*> out;
    for (int i : m_indices)
        if (TParamPanel* p = panel(i); p && p->parentWidget() == m_visible && !out.contains(p))
            out << p;
    return out;
}

// One section holds several sorts of key: "chkClose" and "Copies" for the window, an owner class
// for its last report class, and the report class, an underscore and the parameter name for a
// value.
QString TF_RepData::remembered(const QString& key) const {
    return LoadKeyValue(kSection, key);
}

void TF_RepData::remember(const QString& key, const QString& value) {
    SaveKeyValue(kSection, key, value);
}

// The key under which initialReport looks for the last report. TF_SzybkaFaktura keeps a choice of
// its own, and a report without an owner form goes by the active class.
QString TF_RepData::ownerKey() const {
    if (!MyReport)
        return QString();
    if (MyReport->ActiveClass == QLatin1String("TF_SzybkaFaktura"))
        return MyReport->ActiveClass;
    return MyReport->OwnerClass.compare(NoFormClass, Qt::CaseInsensitive) == 0 ? MyReport->ActiveClass
                                                                               : MyReport->OwnerClass;
}

// Switches the window to another report. The row comes first, then its indices, then the panels
// and last the values: showParams needs the indices, and fillValues asks which panels are shown.
void TF_RepData::chooseReport(const QString& name) {
    if (!MyReport)
        return;
    MyReport->ReportName = name;
    m_row = MyReport->RowByClass(MyReport->ReportClassNameOf(name));
    m_xml->setEnabled(m_row.ParamClass.compare(NoFormClass, Qt::CaseInsensitive) != 0);
    // The duplicate box belongs to sales documents only. ok() relies on this visibility to decide
    // whether a document may be marked as printed.
    m_duplicate->setVisible(m_row.OwnerClass == QLatin1String("TF_tbl_DokSprzedazy"));
    m_statement = m_row.isStatement();
    m_indices = m_row.parameterIndices();
    showParams();
    fillValues();
    if (m_statement) {
        // A statement starts with one copy whatever is remembered, and saveSettings does not store
        // its number either.
        m_acceptedCopies = 1;
    } else {
        bool ok = false;
        const int n = remembered(QStringLiteral("Copies")).toInt(&ok);
        // A remembered "5" gives 5; a missing entry, "0", "120" or a text that is no number gives
        // 2.
        m_acceptedCopies = ok && n >= 1 && n <= 99 ? n : 2;
    }
    m_copies->setText(QString::number(m_acceptedCopies));
    // The panels are shared by all reports: another report's captions never stay behind.
    for (TParamPanel* p : m_panels)
        if (!p->def().captionIn.empty())
            p->setCaption(CaptionIn(p->def(), name));
}

// Takes all shown panels back to the store, then brings in those of the chosen report in its own
// order.
void TF_RepData::showParams() {
    for (TParamPanel* p : m_panels)
        if (p->parentWidget() == m_visible) {
            // The panel leaves the layout before it changes its parent, so the layout does not go
            // on managing a widget of the store.
            m_visibleLayout->removeWidget(p);
            p->setParent(m_store);
        }
    // With the graphic engine there are no text templates to choose from.
    if (G().RodzajWydrukuRaportu == 0)
        m_templatePanelWithdrawn = true;
    int at = 0;
    for (int i : m_indices) {
        TParamPanel* p = panel(i);
        // Passes over indices without a panel, an index listed a second time, whose panel is
        // already in place, and the text-template panel while it is withdrawn.
        if (!p || p->parentWidget() == m_visible ||
            (p->def().templates == TParamTemplates::Text && m_templatePanelWithdrawn))
            continue;
        p->setParent(m_visible);
        p->setToolTip(QStringLiteral("%1. %2").arg(i).arg(p->caption()));
        m_visibleLayout->insertWidget(at++, p);
        // Qt hides a widget when its parent changes, so it has to be shown again.
        p->show();
    }
    m_scroll->verticalScrollBar()->setValue(0);
}

// Loads the lists of the report's panels; without a connection they stay as they are. Lists that
// depend on the warehouse are read for the value it has now, and fillValues reads them again once
// the values are set.
void TF_RepData::runLoaders() {
    if (!MyReport || !MyReport->Conn)
        return;
    for (TParamPanel* p : m_panels)
        if (m_indices.contains(p->index()))
            loadList(*p);
}

// Gives the arguments a named list query takes, in the order of the query's parameters. A new
// TParamArgs value needs a case here, or its query runs without arguments.
QVariantList TF_RepData::listArgs(TParamArgs args) const {
    switch (args) {
    case TParamArgs::Login:
        return {G().CurrentUser, G().IsSysAdmin ? 1 : 0, G().IDMod};
    case TParamArgs::Warehouse: {
        bool ok = false;
        const int mag = panel(kWarehouseParam)->value().toInt(&ok);
        // With no warehouse chosen the value is empty and does not convert, so -1 goes to the
        // query.
        return {ok ? mag : -1};
    }
    case TParamArgs::Inventory:
        return {MyReport->Params.GetInteger(QStringLiteral("Inw_ID"), 0)};
    case TParamArgs::Period:
        return {SysVars ? SysVars->BiezacyOkres : QString()};
    case TParamArgs::None:
        break;
    }
    return {};
}

namespace {
// A named list's rows as a look-up shows them: the key (its own column where the list has it) and every column,
// the first one right-aligned to the key's width.
QList<QPair<QString, QString>> LookupRows(const DbRows& rows, const TReportParam& d) {
    QList<QPair<QString, QString>> items;
    for (const DbRow& r : rows) {
        const QSqlRecord& rec = r.record();
        const QString keyColumn = QString::fromLatin1(d.key);
        // A list without the named key column uses its first column as the key.
        const QString key = (rec.indexOf(keyColumn) >= 0 ? rec.value(keyColumn) : rec.value(0)).toString().trimmed();
        QStringList shownText;
        for (int i = 0; i < rec.count(); ++i) {
            QString t = rec.value(i).toString().trimmed();
            // Width 4 pads with zeros, other widths with blanks: "7" and "Main" give "0007  Main"
            // at width 4. Only the shown text is padded; the key stays "7". A key longer than the
            // width is not cut.
            if (i == 0 && d.keyWidth > 0)
                t = t.rightJustified(d.keyWidth, d.keyWidth == 4 ? QLatin1Char('0') : QLatin1Char(' '));
            shownText << t;
        }
        items.append({key, shownText.join(QStringLiteral("  "))});
    }
    return items;
}

QList<QPair<QString, QString>> SalesKindRows() {
    // The first row is blank and has an empty key, so the user can go back to no kind; setValue
    // relies on its being row 0.
    QList<QPair<QString, QString>> kinds{{QString(), QString()}};
    for (const QString& k : TypyDokSprz()) {
        // A kind without a name in the settings is shown by its code, so its row does not come out
        // blank.
        const QString name = SysVars ? SysVars->GetValueT(QStringLiteral("DokSp"), k) : QString();
        kinds.append({k, name.isEmpty() ? k : name});
    }
    return kinds;
}

QList<QPair<QString, QString>> SettingsGroupRows(const char* group) {
    QStringList values;
    if (SysVars)
        SysVars->GetGroupList(values, u(group), true, false, false);
    QList<QPair<QString, QString>> rows;
    for (const QString& v : values)
        rows.append({v, v});
    return rows;
}

void LogListError(const QString& list, const std::exception& e) {
    SysExceptions().LogLocalError(QStringLiteral("F_RepData\\") + list, QStringLiteral("exception"),
                                  QString::fromUtf8(e.what()));
}
} // namespace

// Fills the panel's list, or the list beside it, from where its entry says.
void TF_RepData::loadList(TParamPanel& p) {
    // The sources are tested one after another, and one that supplies rows later replaces the
    // earlier ones. The side list is filled separately.
    const TReportParam& d = p.def();
    if (d.kind == P::SalesKind)
        p.setListRows(SalesKindRows());
    if (*d.settingsGroup)
        p.setListRows(SettingsGroupRows(d.settingsGroup));
    if (*d.query) {
        // A failed query is logged and the window goes on. The rows are read completely before
        // setListRows is called, so the list keeps its former content.
        try {
            p.setListRows(LookupRows(ParamListRows(*MyReport->Conn, u(d.query), listArgs(d.args)), d));
        } catch (const std::exception& e) {
            LogListError(d.args == TParamArgs::Warehouse ? QStringLiteral("KodyDok") : u(d.query), e);
        }
    }
    if (QComboBox* side = p.list()) {
        side->clear();
        try {
            // Column 1 is the text shown and column 0 the id that connectPanel adds to the edit.
            for (const DbRow& r : ParamListRows(*MyReport->Conn, u(d.sideQuery), {}))
                side->addItem(r.record().value(1).toString().trimmed(), r.record().value(0).toString().trimmed());
        } catch (const std::exception& e) {
            LogListError(u(d.sideQuery), e);
        }
        // Adding the first item selects it, so the selection is taken off: this list only offers
        // entries to add and has no value of its own.
        side->setCurrentIndex(-1);
    }
}

void TF_RepData::loadCodeLists() {
    if (!MyReport || !MyReport->Conn)
        return;
    for (TParamPanel* p : m_panels)
        if (p->def().args == TParamArgs::Warehouse && m_indices.contains(p->index()))
            loadList(*p);
}

// Today's date, month or year into the panels that start from them: the month and year only where nothing was
// remembered, the date over anything.
void TF_RepData::giveStartValues(bool today) {
    for (TParamPanel* p : m_panels) {
        const TParamStart start = p->def().start;
        // The test for an empty value applies to the month and year only. A month panel holding
        // "5" keeps it and an empty one gets the current month, whereas a date is replaced in any
        // case.
        if (today ? start == TParamStart::Today
                  : (start == TParamStart::ThisMonth || start == TParamStart::ThisYear) && p->value().isEmpty())
            p->setValue(StartValue(start));
    }
}

// The order decides which value wins, as each step overwrites the one before: lists, remembered
// values, month and year for empty panels, the parameters in MyReport, today's date, then what
// depends on the warehouse and the templates.
void TF_RepData::fillValues() {
    const QString cls = MyReport ? MyReport->ReportClassNameOf(m_row.Nazwa) : QString();
    const QString closeText = remembered(QStringLiteral("chkClose"));
    // With nothing remembered yet the box is checked; only a stored value other than "1" clears
    // it.
    m_close->setChecked(closeText.isEmpty() || closeText == QLatin1String("1"));
    // The lists come before the values, since setValue can select only rows that are already
    // there.
    runLoaders();
    const QList<TParamPanel*> shown = shownPanels();
    for (TParamPanel* p : shown) {
        const QString v = remembered(cls + QLatin1Char('_') + ReportParamName(p->index()));
        if (!v.isEmpty())
            p->setValue(v);
    }
    giveStartValues(false);
    if (MyReport)
        for (TParamPanel* p : shown) {
            const QString v = MyReport->Params.GetString(ReportParamName(p->index()), QString());
            if (!v.trimmed().isEmpty())
                p->setValue(v); // the current document wins over remembered values
        }
    giveStartValues(true);
    // runLoaders read the code lists before the warehouse had its final value, so they are read
    // again for the one now chosen.
    if (m_indices.contains(ReportParamIndex(u(kWarehouseParam))))
        warehouseChanged();
    // The templates are filtered by the sales kind and the document code, so both must have their
    // values by now.
    reloadTemplates();
    // Handles pending events before returning, so other slots may run inside this call.
    QCoreApplication::processEvents();
}

// Reads the lists that depend on the warehouse again and sets their values anew, as the reload may
// have dropped them. A value in MyReport's parameters is set after the remembered one and so wins,
// as in fillValues.
void TF_RepData::warehouseChanged() {
    loadCodeLists();
    const QString cls = MyReport ? MyReport->ReportClassNameOf(m_row.Nazwa) : QString();
    for (TParamPanel* p : m_panels) {
        if (!p->def().retakenWithWarehouse || !m_indices.contains(p->index()))
            continue;
        const QString name = u(p->def().name);
        const QString v = remembered(cls + QLatin1Char('_') + name);
        if (!v.isEmpty())
            p->setValue(v);
        const QString handed = MyReport ? MyReport->Params.GetString(name, QString()) : QString();
        if (!handed.trimmed().isEmpty())
            p->setValue(handed);
    }
}

void TF_RepData::salesKindChanged() {
    reloadTemplates();
}

// Lists the names of the *.prt files that fit the chosen report, sales kind and document code.
// Files whose names ParseTextTemplateFile does not accept are left out.
QStringList TF_RepData::textTemplates() const {
    QStringList out;
    const QString kind = panel(kSalesKindParam)->value();
    const bool receiptReport = m_row.Rodzaj == 1;
    bool ok = false;
    // A report with Rodzaj 1 takes the code from the KodDokP panel, the others from KodDokR. A
    // value that is no number becomes -1, which below means any code.
    int code = panel(receiptReport ? "KodDokP" : "KodDokR")->value().toInt(&ok);
    if (!ok)
        code = -1;
    const QDir dir(GetTemplatesDir());
    for (const QString& f : dir.entryList({QStringLiteral("*.prt")}, QDir::Files, QDir::Name)) {
        QString type, name;
        bool receipt = false;
        int fileCode = -1;
        if (!ParseTextTemplateFile(f, type, receipt, fileCode, name))
            continue;
        const bool document = type.compare(QLatin1String("Dokument"), Qt::CaseInsensitive) == 0;
        // Two ways in: a template of a sales kind must match the chosen kind, while a "Dokument"
        // template needs a TF_DokList report, the same receipt flag and the code. With code 5 a
        // file for 6 is left out; with -1 both pass.
        if ((!document && type.compare(kind, Qt::CaseInsensitive) == 0) ||
            (document && m_row.OwnerClass == QLatin1String("TF_DokList") && receipt == receiptReport &&
             (code == -1 || fileCode == code)))
            out << name;
    }
    return out;
}

QStringList TF_RepData::rtfTemplates() const {
    QStringList out;
    const QString kind = panel(kSalesKindParam)->value();
    const QDir dir(GetTemplatesDir());
    for (const QString& f : dir.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name)) {
        QString type, name;
        bool header = false;
        // Only files marked as headers are offered, and only those of the chosen sales kind.
        if (ParseRtfTemplateFile(f, type, header, name) && header && type.compare(kind, Qt::CaseInsensitive) == 0)
            out << name;
    }
    return out;
}

void TF_RepData::reloadTemplates() {
    const QString cls = MyReport ? MyReport->ReportClassNameOf(m_row.Nazwa) : QString();
    for (TParamPanel* p : m_panels) {
        const TParamTemplates templates = p->def().templates;
        if (templates == TParamTemplates::None || !m_indices.contains(p->index()))
            continue;
        QList<QPair<QString, QString>> rows;
        for (const QString& n : templates == TParamTemplates::Text ? textTemplates() : rtfTemplates())
            rows.append({n, n});
        p->setListRows(rows);
        // Set after the refill, so the remembered template takes the place of the selection
        // setListRows carried over.
        const QString v = remembered(cls + QLatin1Char('_') + u(p->def().name));
        if (!v.isEmpty())
            p->setValue(v);
    }
}

// Accepts 1 to 99 and otherwise puts the last accepted number back: with 2 accepted, typing "0" or
// nothing shows 2 again. A typed "05" becomes "5".
void TF_RepData::checkCopies() {
    bool ok = false;
    const int n = m_copies->text().trimmed().toInt(&ok);
    if (ok && n >= 1 && n <= 99)
        m_acceptedCopies = n;
    m_copies->setText(QString::number(m_acceptedCopies));
}

namespace {
// A discount or a rate, typed with a comma or a point; shown with two decimals and the program's comma.
void CheckAmount(QLineEdit* e, const QString& text, TParamCheck check) {
    const auto v = Currency::tryParse(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
    const bool percent = check == TParamCheck::Percent;
    // The fallback is written first and replaced only if the amount passes: empty for a
    // percentage, "1,00" for a rate. A percentage must lie strictly between -100 and 100, so "100"
    // is cleared; a rate must be above zero. With a comma as separator "7.5" becomes "7,50".
    e->setText(percent ? QString() : QStringLiteral("1,00"));
    if (v && (percent ? *v > Currency::fromUnits(-100) && *v < Currency::fromUnits(100) : *v > Currency()))
        e->setText(v->toFixed(2).replace(QLatin1Char('.'), G().Fmt.DecimalSeparator));
}

void CheckClient(QLineEdit* e, const QString& text) {
    bool ok = false;
    const int id = text.toInt(&ok);
    // An empty edit is allowed and stays so, without a sound or a query.
    if (text.isEmpty())
        return;
    if (!ok) {
        e->clear();
        return;
    }
    // A missing connection or a failed query leaves this false, so the id is then treated like one
    // that does not exist: the other sound is played and the edit is cleared.
    bool exists = false;
    try {
        exists = MyReport && MyReport->Conn && ClientExists(*MyReport->Conn, id);
    } catch (const std::exception& ex) {
        SysExceptions().LogLocalError(QStringLiteral("F_RepData\\SprawdzIDOdbiorcy"), QStringLiteral("exception"),
                                      QString::fromUtf8(ex.what()));
    }
    PlaySoundCode(exists ? QStringLiteral("3") : QStringLiteral("2"));
    if (!exists)
        e->clear();
}

// A month or a year within its bounds, else today's.
void CheckDatePart(QLineEdit* e, const QString& text, int low, int high, int today) {
    bool ok = false;
    const int n = text.toInt(&ok);
    // Month "13" or an empty text gives the current month, and "03" is rewritten as "3".
    e->setText(QString::number(ok && n >= low && n <= high ? n : today));
}
} // namespace

// Runs when an edit is finished and corrects its text in place, so value() afterwards reads the
// corrected one. Panels without a line edit are passed over.
void TF_RepData::checkEdit(int index) {
    TParamPanel* p = panel(index);
    if (!p || !p->edit())
        return;
    QLineEdit* e = p->edit();
    const QString text = e->text().trimmed();
    bool whole = false;
    switch (p->def().check) {
    case TParamCheck::Percent:
    case TParamCheck::Rate:
        CheckAmount(e, text, p->def().check);
        break;
    case TParamCheck::WholeNumber:
        text.toInt(&whole);
        // "12a" is cleared with a beep, while an empty edit is accepted.
        if (!whole && !text.isEmpty()) {
            e->clear();
            SignalBeep(0);
        }
        break;
    case TParamCheck::Client:
        CheckClient(e, text);
        break;
    case TParamCheck::Month:
        CheckDatePart(e, text, 1, 12, Clock::today().month());
        break;
    case TParamCheck::Year:
        CheckDatePart(e, text, 1900, 2100, Clock::today().year());
        break;
    case TParamCheck::None:
        break;
    }
}

// Stores the window's settings and writes the number of copies and the report name to MyReport.
// Both ok and cancel call it, so the values are kept after a cancelled run too.
void TF_RepData::saveSettings() {
    if (!MyReport)
        return;
    remember(QStringLiteral("chkClose"), m_close->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // Brings an unchecked entry in the copies field into range before the text is stored and the
    // number handed on.
    checkCopies();
    if (!m_statement)
        remember(QStringLiteral("Copies"), m_copies->text());
    MyReport->Copies = m_acceptedCopies;
    MyReport->ReportName = m_reports->currentText();
    const QString cls = MyReport->ReportClassNameOf(MyReport->ReportName);
    QString owner = MyReport->OwnerClassNameOf(cls);
    if (MyReport->ActiveClass == QLatin1String("TF_SzybkaFaktura"))
        owner = MyReport->ActiveClass;
    // Stores the report class, not its name, under the owner; initialReport reads it back through
    // ownerKey.
    if (!owner.isEmpty())
        remember(owner, cls);
    // Empty values are stored as well. They replace an older value, and fillValues later treats
    // them as nothing remembered.
    for (TParamPanel* p : shownPanels())
        remember(cls + QLatin1Char('_') + ReportParamName(p->index()), p->value());
}

// Writes the shown panels' values into MyReport's parameters and replaces those of the same name.
// It does not test MyReport; ok and xmlFile do so before calling.
void TF_RepData::putParams() {
    for (TParamPanel* p : shownPanels())
        MyReport->Params.SetValue(ReportParamName(p->index()), p->value());
}

void TF_RepData::showAssortmentTree() {
    TMyAsortTree* t = TMyAsortTree::Instance();
    // The tree is a shared instance and may call back after the panel is gone; the QPointer is
    // then null and the selection is dropped.
    QPointer<TParamPanel> target(panel(kAssortmentParam));
    t->OnSelect = [target](TMyAsortTree*, const TNodeData& n) {
        if (target)
            target->setAssortment(n.Asortyment, n.AsortNamePath + n.Nazwa);
    };
    t->ShowTree(nullptr, ReportParamIndex(u(kAssortmentParam)));
    // Tells finish() that the tree has to be hidden and its callback removed.
    m_treeShown = true;
}

void TF_RepData::chooseGroups(int index) {
    TParamPanel* p = panel(index);
    if (!p)
        return;
    bool ok = false;
    qint64 mask = p->value().trimmed().toLongLong(&ok);
    // An empty or unreadable value opens the selection with no group chosen.
    if (!ok)
        mask = 0;
    const QString table = u(p->def().groupTable);
    // The mask comes back to the panel, never into a dataset's field.
    if (TF_SelectGrupy* w = PokazWybierzGrupy(table, nullptr, false, mask)) {
        // The answer comes later through OnResult, when the panel may no longer exist, hence the
        // guarded pointer.
        QPointer<TParamPanel> target(p);
        w->OnResult = [target](const QString&, qint64 chosen) {
            if (target)
                target->setValue(QString::number(chosen));
        };
    }
}

void TF_RepData::finish() {
    // Set before closing, because the destructor reads it and would otherwise turn an accepted run
    // into a cancelled one.
    m_finished = true;
    if (m_treeShown) {
        // The tree was shown for this window only.
        TMyAsortTree* t = TMyAsortTree::Instance();
        // The callback is taken off before the tree is hidden, so a later selection no longer
        // reaches this window's panel.
        t->OnSelect = nullptr;
        t->HidePanel();
        m_treeShown = false;
    }
    // A window inside the main window's work area is closed through the window manager, a
    // free-standing one directly.
    if (SubWindowOf(this))
        CloseMyForm(this);
    else
        close();
}

// Only a panel with a date field has anything to confirm; the others agree at once.
bool TParamPanel::confirm() {
    return !m_date || m_date->confirm();
}

bool TF_RepData::paramsConfirmed() {
    // Stops at the first panel that refuses, so the ones after it are not asked in this pass.
    for (TParamPanel* p : shownPanels())
        if (!p->confirm())
            return false;
    return true;
}

// Accepts the run. Dates are confirmed before anything is stored, so a refused one leaves the
// window open and MyReport as it was. Then the settings and parameters are written, the duplicate
// or printed mark goes to the database, and the window closes.
void TF_RepData::ok() {
    if (!MyReport || !paramsConfirmed())
        return;
    saveSettings();
    putParams();
    MyReport->Cancelled = false;
    MyReport->RepDataZamknij = m_close->isChecked();
    // Read after putParams, so a shown panel for this parameter would already have supplied its
    // value.
    const QString uid = MyReport->Params.GetString(QStringLiteral("DokSprz_UID"), QString());
    try {
        if (m_duplicate->isChecked() && MyReport->Conn) {
            InsertDuplicate(*MyReport->Conn, uid, G().CurrentUser, Clock::workDate());
            MyReport->Params.SetValue(QStringLiteral("Duplikat"), 1);
        } else {
            // Written in this case as well, so a 1 from an earlier run does not stay in the
            // parameters.
            MyReport->Params.SetValue(QStringLiteral("Duplikat"), 0);
        }
        // A sales document counts as printed once its printout has been asked for.
        if (SysVars && SysVars->GetValueI(QStringLiteral("DokMag"), QStringLiteral("BlokujPoWydruku")) == 1 &&
            m_duplicate->isVisibleTo(this) && MyReport->Conn)
            MarkSalesDocumentPrinted(*MyReport->Conn, uid);
    } catch (...) {
        // The window closes on a failure too, which lets RunRepData's loop end; the exception then
        // goes on to the caller.
        finish();
        throw;
    }
    finish();
}

// Ends the run as cancelled, but keeps what was entered for the next time. RepDataZamknij is set
// whatever the "zamknij" box says.
void TF_RepData::cancel() {
    if (!MyReport)
        return;
    saveSettings();
    MyReport->Cancelled = true;
    MyReport->RepDataZamknij = true;
    finish();
}

// Hands the report's row and a set of parameters to MyReport for the XML file, then leaves through
// cancel(), so the run itself ends as cancelled.
void TF_RepData::xmlFile() {
    if (!MyReport || !paramsConfirmed())
        return;
    putParams();
    MyReport->RaportXML = m_row;
    // Cleared first, so parameters from an earlier XML request do not mix with these.
    MyReport->ParametryXML.Clear();
    MyReport->ParametryXML.AddFrom(MyReport->Params);
    cancel();
}

void TF_RepData::clearValues() {
    for (TParamPanel* p : shownPanels())
        p->clearValue();
}

bool TF_RepData::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && !w->hasFocus() && (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w))) {
            // The scroll bar gets the wheel event directly, and returning true keeps it from the
            // list or spin box, whose value therefore stays.
            QCoreApplication::sendEvent(m_scroll->verticalScrollBar(), event);
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn && F_Search)
        for (TParamPanel* p : m_panels)
            if (watched == p->edit() && *p->def().search.table && p->button()->property("Tag").toInt() == 1) {
                // Reached when the edit gets the focus while its button still has Tag 1, that is,
                // after showSearch. takeFound resets the Tag, and the focus event then goes its
                // normal way.
                takeFound(p);
                break;
            }
    return QWidget::eventFilter(watched, event);
}

void RegisterRepDataWindow() {
    // Open to every login without a warehouse: the statement it serves checks its own rights.
    InstallFormClass(
        QStringLiteral("TF_RepData"), QStringLiteral("..."), [] { return new TF_RepData; }, QString(), true);
    SetFormOpensWithoutWarehouse(QStringLiteral("TF_RepData"));
}

// Shows the window and returns only when it has been destroyed, while the program goes on handling
// events. The outcome is then in MyReport: Cancelled, RepDataZamknij and the parameters.
void RunRepData(const QString& caption) {
    QWidget* w = ShowMyForm(QStringLiteral("TF_RepData"));
    if (!w)
        return;
    w->setWindowTitle(caption);
    QPointer<QWidget> alive(w);
    QEventLoop loop;
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Starting the loop after the window is gone would wait for a destroyed signal that cannot
    // come any more.
    if (alive)
        loop.exec();
}

} // namespace kalvero
