/*
 * Lets the user choose the kind, template, output type, copies and parameters of a document's
 * printout, then prints or previews it. PokazOknoWydruku builds the context from the request and
 * waits until the window is gone. Inside, a change of kind refills the templates and parameter
 * rows, and a change of type refills the templates and copies. Printing collects the controls into
 * m_params, runs the kind's queries with them and renders each copy through the replaceable
 * functions of WydrukOutputs. The template editor takes the same route as far as the queries. The
 * last choices are kept as saved key values.
 */
#include "FU_Wydruk.h"

#include "FU_Dialog.h"
#include "FU_EdytorWzorca.h"
#include "FU_Preview.h"
#include "FU_TextPreview.h"
#include "FU_WydrukSaveDlg.h"
#include "U_AnsiText.h"
#include "U_Common.h"
#include "U_DateField.h"
#include "U_Globals.h"
#include "U_MainConnection.h"
#include "U_MyReport.h"
#include "U_PrintingDb.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_TemplateFormat.h"
#include "U_Trace.h"
#include "U_WinManager.h"
#include "U_WinPrefs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QStringEncoder>
#include <QVBoxLayout>

namespace kalvero {

using namespace templates;

namespace {
// Saved choices: kSection holds the output type and the copies, kDefSection the template last
// printed for a kind and type.
const QString kSection = QStringLiteral("F_Wydruk");
const QString kDefSection = QStringLiteral("F_Wydruk\\deftemplate");
// The first copy carries this text and the later ones kCopy; drukuj passes it on to the templates
// as the copy text.
const QString kOriginal = QStringLiteral("O R Y G I N A Ł");
const QString kCopy = QStringLiteral("K O P I A");
// Height of the window without parameter rows; sizeWindow adds the rows to it.
constexpr int kMinHeight = 293;

// Holds the hook that btnEdytorWzorcaClick calls instead of waiting for the designer to close. It
// is returned by reference so that SetDesignerHook can replace it, and as a local static it exists
// from its first use, whatever the start-up order of other static objects.
std::function<void(TF_EdytorWzorca&)>& designerHook() {
    static std::function<void(TF_EdytorWzorca&)> hook;
    return hook;
}

// Suffix of the saved copies key, so a kind remembers its copies separately for text and graphic
// printouts.
QString typeKey(bool graphic) {
    return graphic ? QStringLiteral("grp") : QStringLiteral("txt");
}

// A row of the parameter panel that shows itself highlighted while its control has the focus.
class TParamRow : public QWidget {
public:
    // The background must be filled automatically, otherwise the palette colour set in setColors
    // would not be painted.
    TParamRow(const QString& caption, QWidget* parent) : QWidget(parent) {
        setFixedHeight(25);
        setAutoFillBackground(true);
        m_label = new QLabel(caption, this);
        m_label->setGeometry(4, 4, 104, 17);
        setColors(false);
    }
    void setColors(bool focused) {
        QPalette p = palette();
        p.setColor(QPalette::Window, focused ? QColor(0xE0, 0xEE, 0xFF) : Qt::white);
        setPalette(p);
        QFont f = m_label->font();
        f.setUnderline(focused);
        m_label->setFont(f);
        QPalette lp = m_label->palette();
        lp.setColor(QPalette::WindowText, focused ? QColor(0, 0, 0x80) : Qt::black);
        m_label->setPalette(lp);
    }

private:
    QLabel* m_label;
};
} // namespace

void TF_Wydruk::SetDesignerHook(std::function<void(TF_EdytorWzorca&)> hook) {
    designerHook() = std::move(hook);
}

// The one shared set of output functions; the reference lets a caller swap any of them. The
// default printing functions return false when MyReport or its hook is missing. The last entry,
// the fiscal receipt, starts empty, so it has to be tested before it is called.
TWydrukOutputs& WydrukOutputs() {
    static TWydrukOutputs o{
        [](const report::TPreparedReport& p) { ShowPreview(p); },
        [](const report::TPreparedReport& p) {
            return MyReport && MyReport->Hooks.printGraphic && MyReport->Hooks.printGraphic(p, 1);
        },
        [](const report::TTextOutput& t) { ShowTextPreview(t); },
        [](const report::TTextOutput& t) {
            return MyReport && MyReport->Hooks.printText && MyReport->Hooks.printText(t, 1);
        },
        {},
    };
    return o;
}

// Builds the controls and connects them, but leaves the lists of kinds and templates empty;
// FirstShow fills them once the window is shown. Until then printing and the editor are disabled.
TF_Wydruk::TF_Wydruk(const TPrintContext& context, bool podglad, QWidget* parent)
    : TDataWindow(QStringLiteral("F_Wydruk"),
                  podglad ? QStringLiteral("Podgląd dokumentu") : QStringLiteral("Wydruk dokumentu"), parent),
      Podglad(podglad), m_params(context) {
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // These two parameters are added to those of the context, so queries and templates can use
    // them. Without SysVars the period is an empty text in quotes.
    m_params.Set(QStringLiteral("OkresSpraw"), AddQuotes(SysVars ? SysVars->BiezacyOkres : QString()));
    m_params.Set(QStringLiteral("CurrentMag"), QString::number(G().CurrentMag));

    auto* rodzaj = new QGroupBox(QStringLiteral("Rodzaj"), this);
    m_listRodzaj = new QListWidget(rodzaj);
    m_listRodzaj->setObjectName(QStringLiteral("listRodzaj"));
    (new QVBoxLayout(rodzaj))->addWidget(m_listRodzaj);
    auto* szablon = new QGroupBox(QStringLiteral("Szablon"), this);
    m_listWzorzec = new QListWidget(szablon);
    m_listWzorzec->setObjectName(QStringLiteral("listWzorzec"));
    m_btnEdytorWzorca = new QPushButton(QStringLiteral("Edytor"), szablon);
    m_btnEdytorWzorca->setObjectName(QStringLiteral("btnEdytorWzorca"));
    m_btnRefresh = new QPushButton(QStringLiteral("Przeładuj"), szablon);
    m_btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    auto* sl = new QVBoxLayout(szablon);
    sl->addWidget(m_listWzorzec);
    auto* sb = new QHBoxLayout;
    sb->addWidget(m_btnEdytorWzorca);
    sb->addWidget(m_btnRefresh);
    sl->addLayout(sb);
    auto* lists = new QHBoxLayout;
    lists->addWidget(rodzaj);
    lists->addWidget(szablon);

    auto* kopie = new QGroupBox(QStringLiteral("Ilość kopii"), this);
    m_listIloscKopii = new QComboBox(kopie);
    m_listIloscKopii->setObjectName(QStringLiteral("listIloscKopii"));
    m_listIloscKopii->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    (new QVBoxLayout(kopie))->addWidget(m_listIloscKopii);
    auto* typ = new QGroupBox(QStringLiteral("Typ wydruku"), this);
    m_listTypWydruku = new QComboBox(typ);
    m_listTypWydruku->setObjectName(QStringLiteral("listTypWydruku"));
    m_listTypWydruku->addItems({QStringLiteral("tekstowy"), QStringLiteral("graficzny")});
    (new QVBoxLayout(typ))->addWidget(m_listTypWydruku);
    auto* row = new QHBoxLayout;
    row->addWidget(kopie);
    row->addWidget(typ);

    m_panParams = new QWidget(this);
    m_panParams->setObjectName(QStringLiteral("panParams"));
    m_paramsLayout = new QVBoxLayout(m_panParams);
    m_paramsLayout->setContentsMargins(0, 0, 0, 0);
    m_paramsLayout->setSpacing(1);

    auto* buttonPanel = new QWidget(this);
    buttonPanel->setObjectName(QStringLiteral("panButtons"));
    buttonPanel->setContextMenuPolicy(Qt::CustomContextMenu);
    m_btnPrint = new QPushButton(QStringLiteral("&Drukuj"), buttonPanel);
    m_btnPrint->setObjectName(QStringLiteral("btnPrint"));
    m_btnPrint->setDefault(true);
    m_btnClose = new QPushButton(QStringLiteral("&Zamknij"), buttonPanel);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* bl = new QHBoxLayout(buttonPanel);
    bl->addStretch();
    bl->addWidget(m_btnPrint);
    bl->addWidget(m_btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(row);
    layout->addWidget(m_panParams);
    layout->addWidget(buttonPanel);

    m_paramsPreview = new QPlainTextEdit(this);
    m_paramsPreview->setObjectName(QStringLiteral("memoParams"));
    m_paramsPreview->setReadOnly(true);
    m_paramsPreview->setToolTip(QStringLiteral("Dwuklik zamyka podgląd"));
    // Mouse events of a text edit arrive at its viewport, so the filter for the closing double
    // click has to sit there and not on the edit itself.
    m_paramsPreview->viewport()->installEventFilter(this);
    m_paramsPreview->hide();

    connect(buttonPanel, &QWidget::customContextMenuRequested, this, [this, buttonPanel](const QPoint& p) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Podgląd parametrów"), this, [this] { showParamsPreview(); });
        menu.exec(buttonPanel->mapToGlobal(p));
    });
    connect(m_listRodzaj, &QListWidget::currentRowChanged, this, [this] { Guarded([this] { kindChanged(); }); });
    connect(m_listTypWydruku, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { typeChanged(); }); });
    // Printing is possible just while a template row is chosen. refillTemplates blocks this signal
    // and therefore sets the button itself.
    connect(m_listWzorzec, &QListWidget::currentRowChanged, this,
            [this] { m_btnPrint->setEnabled(m_listWzorzec->currentRow() >= 0); });
    connect(m_btnPrint, &QPushButton::clicked, this, [this] { Guarded([this] { btnPrintClick(); }); });
    connect(m_btnEdytorWzorca, &QPushButton::clicked, this, [this] { Guarded([this] { btnEdytorWzorcaClick(); }); });
    connect(m_btnRefresh, &QPushButton::clicked, this, [this] { Guarded([this] { btnRefreshClick(); }); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { close(); });
    SetEnterButton(m_btnPrint);

    // Signals are held back while the saved type is restored, because typeChanged would refill
    // lists that have no kind chosen yet.
    m_listTypWydruku->blockSignals(true);
    m_listTypWydruku->setCurrentIndex(LoadKeyValue(kSection, QStringLiteral("Print_type")) == QLatin1String("1") ? 1
                                                                                                                 : 0);
    m_listTypWydruku->blockSignals(false);
    m_btnPrint->setEnabled(false);
    m_btnEdytorWzorca->setEnabled(false);
    setFixedWidth(520);
    sizeWindow();
}

void TF_Wydruk::showEvent(QShowEvent* e) {
    TDataWindow::showEvent(e);
    FirstShow();
    sizeWindow();
}

// Runs its work once. Printing and the editor hide the window and show it again, and without the
// flag each return would reload the kinds and discard the user's choices.
void TF_Wydruk::FirstShow() {
    if (m_shown)
        return;
    m_shown = true;
    btnRefreshClick();
}

// Fills the kinds that belong to the context's document. A single kind is chosen at once; with
// several, the user has to pick. Signals are blocked so that kindChanged runs exactly once, at the
// end, also when no row is chosen. The parameter rows are built anew by it, so values entered in
// them are dropped.
void TF_Wydruk::btnRefreshClick() {
    m_listRodzaj->blockSignals(true);
    m_listRodzaj->clear();
    for (const TWydrukItem& k : KindsOf(m_params.Value(QStringLiteral("Dokument"))))
        m_listRodzaj->addItem(k.name);
    if (m_listRodzaj->count() == 1)
        m_listRodzaj->setCurrentRow(0);
    m_listRodzaj->blockSignals(false);
    kindChanged();
}

// The row's text is the kind's name, put there by btnRefreshClick, and serves as the key for the
// lookup. The result is null while nothing is chosen, so callers have to test it.
const TWydrukItem* TF_Wydruk::WybranyWydruk() const {
    const QListWidgetItem* item = m_listRodzaj->currentItem();
    return item && m_listRodzaj->currentRow() >= 0 ? FindKind(item->text()) : nullptr;
}

bool TF_Wydruk::Graphic() const {
    return m_listTypWydruku->currentIndex() == 1;
}

// A name that matches no row leaves the choice as it is. A new row triggers kindChanged, which
// resets type, template, copies and parameters, so the kind has to be selected before any of
// those.
void TF_Wydruk::SelectKind(const QString& name) {
    const auto found = m_listRodzaj->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty())
        m_listRodzaj->setCurrentItem(found.first());
}

// Any value but 0 means graphic. A real change runs typeChanged, which refills the templates and
// rereads the copies, so call this before SelectTemplate and SetCopies.
void TF_Wydruk::SelectType(int type) {
    m_listTypWydruku->setCurrentIndex(type ? 1 : 0);
}

// Compares the shown name exactly and returns false, with the choice unchanged, when the current
// kind and type have no such template.
bool TF_Wydruk::SelectTemplate(const QString& displayName) {
    for (int i = 0; i < m_listWzorzec->count(); ++i)
        if (m_listWzorzec->item(i)->text() == displayName) {
            m_listWzorzec->setCurrentRow(i);
            return true;
        }
    return false;
}

// Limits the number to the four entries of the list: 7 becomes 4 and selects index 3, 0 becomes 1
// and selects index 0.
void TF_Wydruk::SetCopies(int copies) {
    m_listIloscKopii->setCurrentIndex(qBound(1, copies, 4) - 1);
}

// Rows of the list and entries of m_templates match by position, since refillTemplates fills both
// together. An empty path means no choice, and the code that loads templates then skips loading.
QString TF_Wydruk::ChosenTemplatePath() const {
    const int row = m_listWzorzec->currentRow();
    return row >= 0 && row < m_templates.size() ? m_templates[row].second : QString();
}

// Brings everything that depends on the kind up to date. The output type falls back to the saved
// one, which btnPrintClick writes, so a type picked but not yet printed is given up here.
void TF_Wydruk::kindChanged() {
    m_btnEdytorWzorca->setEnabled(WybranyWydruk() != nullptr);
    refillTemplates();
    rebuildParams();
    // Blocked because typeChanged would do the two steps below by itself; they follow explicitly,
    // so they also run when the index stays the same.
    m_listTypWydruku->blockSignals(true);
    m_listTypWydruku->setCurrentIndex(LoadKeyValue(kSection, QStringLiteral("Print_type")) == QLatin1String("1") ? 1
                                                                                                                 : 0);
    m_listTypWydruku->blockSignals(false);
    // The template list depends on the type, which may just have changed, so it has to be read
    // after the type is restored.
    refillTemplates();
    readCopies();
}

void TF_Wydruk::typeChanged() {
    refillTemplates();
    readCopies();
}

// The key joins kind and type, for example Print_copies_Faktury_grp for graphic invoices. A
// missing or unknown value selects the first entry, one copy.
void TF_Wydruk::readCopies() {
    const TWydrukItem* k = WybranyWydruk();
    if (!k)
        return;
    const QString v =
        LoadKeyValue(kSection, QStringLiteral("Print_copies_") + k->name + QLatin1Char('_') + typeKey(Graphic()));
    const int i = m_listIloscKopii->findText(v);
    m_listIloscKopii->setCurrentIndex(i >= 0 ? i : 0);
}

// Lists the templates of the chosen kind, type and current warehouse, and selects the one last
// printed. When that one is no longer listed, nothing is selected and printing stays disabled.
void TF_Wydruk::refillTemplates() {
    m_btnPrint->setEnabled(false);
    m_listWzorzec->blockSignals(true);
    m_listWzorzec->clear();
    m_templates.clear();
    const TWydrukItem* k = WybranyWydruk();
    if (k) {
        m_templates = ListTemplates(*k, Graphic(), G().CurrentMag);
        for (const auto& t : m_templates)
            m_listWzorzec->addItem(t.first);
        // Remembered under G_ or T_ plus the kind's name as a file name with its extension; the
        // list shows names without one, so the extension is cut before comparing and case is
        // ignored.
        const QString remembered =
            LoadKeyValue(kDefSection, (Graphic() ? QStringLiteral("G_") : QStringLiteral("T_")) + k->name);
        if (!remembered.isEmpty())
            for (int i = 0; i < m_templates.size(); ++i)
                if (m_templates[i].first.compare(CutFileExt(remembered), Qt::CaseInsensitive) == 0) {
                    m_listWzorzec->setCurrentRow(i);
                    break;
                }
    }
    m_listWzorzec->blockSignals(false);
    m_btnPrint->setEnabled(m_listWzorzec->currentRow() >= 0);
}

// Replaces the rows with those the chosen kind offers, one TParamRow holding a label and a control
// per parameter. Without a kind the panel ends up empty and the window shrinks to its base height.
void TF_Wydruk::rebuildParams() {
    // The row widget is the control's parent, so deleting it removes the label and the control as
    // well. The list keeps bare pointers to them and is cleared right after.
    for (Param& p : m_paramList)
        delete p.control->parentWidget();
    m_paramList.clear();
    const TWydrukItem* k = WybranyWydruk();
    if (k) {
        for (const TParamDef& d : OfferedParams(*k)) {
            auto* rowWidget = new TParamRow(d.label, m_panParams);
            QWidget* control = nullptr;
            switch (d.type) {
            case TParamType::Check: {
                auto* cb = new QCheckBox(rowWidget);
                // The name is captured by value because `d` ends with its loop pass, while the
                // handler lives as long as the box. Boxes other than pmWgCenEw need no reaction.
                connect(cb, &QCheckBox::toggled, this, [this, name = d.name] {
                    if (name == QLatin1String("pmWgCenEw"))
                        currencyRule();
                });
                control = cb;
                break;
            }
            case TParamType::List: {
                auto* c = new QComboBox(rowWidget);
                c->addItems(d.sqlOrItems.split(QLatin1Char(',')));
                // A combo box selects its first item when filled; -1 keeps the parameter unchosen
                // until the user decides.
                c->setCurrentIndex(-1);
                control = c;
                break;
            }
            case TParamType::ListDB: {
                auto* c = new QComboBox(rowWidget);
                c->installEventFilter(this);
                // Drops the choice in every database list whose query takes this parameter's _noq
                // value, since its old entry may not fit the new value. The activated signal comes
                // from user choices and not from setCurrentIndex, so the resets here set off no
                // further ones.
                connect(c, &QComboBox::activated, this, [this, name = d.name] {
                    for (Param& other : m_paramList)
                        if (other.def.type == TParamType::ListDB &&
                            other.def.sqlArgs.contains(name + QStringLiteral("_noq")))
                            static_cast<QComboBox*>(other.control)->setCurrentIndex(-1);
                });
                control = c;
                break;
            }
            case TParamType::Date: {
                auto* holder = new QWidget(rowWidget);
                auto* tick = new QCheckBox(holder);
                tick->setObjectName(QStringLiteral("tick"));
                auto* date = new TDateField(Clock::today(), holder);
                date->setObjectName(QStringLiteral("date"));
                date->setFieldLabel(d.label);
                auto* hl = new QHBoxLayout(holder);
                hl->setContentsMargins(0, 0, 0, 0);
                hl->addWidget(tick);
                hl->addWidget(date);
                // The fixed width holds against the setGeometry call below, which would otherwise
                // stretch the tick and date across the row.
                holder->setFixedWidth(holder->sizeHint().width());
                control = holder;
                break;
            }
            case TParamType::Text:
                control = new QLineEdit(rowWidget);
                break;
            }
            control->setObjectName(d.name);
            // Leaves 110 pixels for the label and 8 at the right: a panel 500 wide gives a control
            // of 382. The lower limit of 60 covers a panel that has not been laid out yet.
            control->setGeometry(110, 2, qMax(60, m_panParams->width() - 118), 21);
            rowWidget->installEventFilter(this);
            control->installEventFilter(this);
            m_paramsLayout->addWidget(rowWidget);
            m_paramList.push_back({d, control});
        }
    }
    sizeWindow();
    // Done last, because SetParam needs the finished rows. For a kind without pmWgCenEw it finds
    // no control and changes nothing.
    if (m_params.Has(QStringLiteral("WgCenEw")))
        SetParam(QStringLiteral("pmWgCenEw"), m_params.Value(QStringLiteral("WgCenEw")) == QLatin1String("1"));
}

QWidget* TF_Wydruk::ParamControl(const QString& name) const {
    for (const Param& p : m_paramList)
        if (p.def.name == name)
            return p.control;
    return nullptr;
}

// An unknown name gives a null control, all casts fail and nothing happens. In a combo box the
// text has to match an existing entry to be chosen.
void TF_Wydruk::SetParam(const QString& name, const QVariant& value) {
    QWidget* w = ParamControl(name);
    if (auto* cb = qobject_cast<QCheckBox*>(w)) {
        cb->setChecked(value.toBool());
        // The toggled signal is silent when the box already has this state, so the rule is applied
        // here explicitly.
        if (name == QLatin1String("pmWgCenEw"))
            currencyRule();
    } else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(value.toString());
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCurrentText(value.toString());
}

// Keeps pmWaluta in step with pmWgCenEw. It also collects the parameters first, so m_params holds
// the new state of the boxes even for a kind that has no pmWaluta.
void TF_Wydruk::currencyRule() {
    ZbierzParametry();
    auto* waluta = qobject_cast<QCheckBox*>(ParamControl(QStringLiteral("pmWaluta")));
    auto* wgCenEw = qobject_cast<QCheckBox*>(ParamControl(QStringLiteral("pmWgCenEw")));
    if (!waluta)
        return;
    // Enabled first, so that unticking pmWgCenEw frees the box again. The tick it had before is
    // not brought back.
    waluta->setEnabled(true);
    // A document printed at register prices is never printed in the document's currency.
    if (wgCenEw && wgCenEw->isChecked()) {
        waluta->setChecked(false);
        waluta->setEnabled(false);
    }
}

// Copies the controls into m_params in the textual form that queries and templates take. It has to
// run before anything reads m_params, because apart from currencyRule the controls do not write
// their changes there at once.
void TF_Wydruk::ZbierzParametry() {
    for (const Param& p : m_paramList) {
        const QString& n = p.def.name;
        switch (p.def.type) {
        case TParamType::Check:
            m_params.Set(n,
                         static_cast<QCheckBox*>(p.control)->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case TParamType::Text:
            m_params.Set(n, AddQuotes(static_cast<QLineEdit*>(p.control)->text()));
            break;
        case TParamType::List: {
            auto* c = static_cast<QComboBox*>(p.control);
            // Two values arise: the quoted text under the name and the position under _idx. The
            // third item gives _idx 2; no choice gives an empty quoted text and -1.
            m_params.Set(n, AddQuotes(c->currentIndex() >= 0 ? c->currentText() : QString()));
            m_params.Set(n + QStringLiteral("_idx"), QString::number(c->currentIndex()));
            break;
        }
        case TParamType::ListDB: {
            auto* c = static_cast<QComboBox*>(p.control);
            // The item's data is the key, not the shown text. Key 7 is stored quoted under the
            // name and bare under _noq; with no choice these are two quotes and NULL.
            const QString key = c->currentIndex() >= 0 ? c->currentData().toString() : QString();
            m_params.Set(n, c->currentIndex() >= 0 ? AddQuotes(key) : QStringLiteral("''"));
            m_params.Set(n + QStringLiteral("_noq"), c->currentIndex() >= 0 ? key : QStringLiteral("NULL"));
            break;
        }
        case TParamType::Date: {
            // The tick decides whether the date counts. Unticked, the parameter is a bare NULL,
            // whatever date the field shows.
            const bool ticked = p.control->findChild<QCheckBox*>(QStringLiteral("tick"))->isChecked();
            const QDate d = p.control->findChild<TDateField*>(QStringLiteral("date"))->date();
            m_params.Set(n, ticked ? AddQuotes(d.toString(QStringLiteral("yyyyMMdd"))) : QStringLiteral("NULL"));
            break;
        }
        }
    }
}

// Serves three purposes: closing the parameter preview by a double click, highlighting the row of
// the focused control, and reloading a database list when it gains focus. Apart from that double
// click, events go on to the base class, so the controls still react as usual.
bool TF_Wydruk::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_paramsPreview->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        m_paramsPreview->hide();
        return true;
    }
    for (const Param& p : m_paramList) {
        if (watched != p.control)
            continue;
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            static_cast<TParamRow*>(p.control->parentWidget())->setColors(event->type() == QEvent::FocusIn);
        if (event->type() == QEvent::FocusIn && p.def.type == TParamType::ListDB) {
            // The list is read anew with the values chosen so far, so a code list follows its warehouse.
            ZbierzParametry();
            // The arguments follow the order of sqlArgs, which has to match the order of the
            // query's placeholders.
            QVariantList args;
            for (const QString& a : p.def.sqlArgs)
                args << m_params.Bound(a);
            auto* c = static_cast<QComboBox*>(p.control);
            // The chosen key is noted before clearing and looked up again after loading. If the
            // new rows lack it, findData returns -1 and the list is left without a choice.
            const QString current = c->currentData().toString();
            c->clear();
            Guarded([&] {
                for (const DbRow& r : MainConnection().exec(p.def.sqlOrItems, args)) {
                    QStringList shown;
                    // The shown text joins the listed fields with spaces, so fields "A,B" appear
                    // as their two values side by side, while the key field goes into the item's
                    // data.
                    for (const QString& f : p.def.listFields.split(QLatin1Char(',')))
                        shown << r.str(f.trimmed()).trimmed();
                    c->addItem(shown.join(QLatin1Char(' ')), r.str(p.def.keyField));
                }
            });
            c->setCurrentIndex(c->findData(current));
        }
    }
    return TDataWindow::eventFilter(watched, event);
}

// Each row takes its 25 pixels plus 1 of spacing. Three rows make 78, and the window becomes 293 +
// 78 + 6 = 377 high; without rows it stays at 293. It is then centred vertically in the usable
// screen area, keeping its horizontal place.
void TF_Wydruk::sizeWindow() {
    int h = 0;
    for (const Param& p : m_paramList)
        h += p.control->parentWidget()->height() + 1;
    m_panParams->setFixedHeight(h);
    setFixedHeight(kMinHeight + (h ? h + 6 : 0));
    if (const QScreen* s = screen()) {
        const QRect a = s->availableGeometry();
        move(x(), a.top() + (a.height() - height()) / 2);
    }
}

// Collects first, so the list shows what a printout would use now. The edit lies in no layout and
// is therefore placed by hand over the whole window with a margin of 8 pixels.
void TF_Wydruk::showParamsPreview() {
    ZbierzParametry();
    m_paramsPreview->setPlainText(m_params.Lines().join(QLatin1Char('\n')));
    m_paramsPreview->setGeometry(rect().adjusted(8, 8, -8, -8));
    m_paramsPreview->show();
    m_paramsPreview->raise();
}

// Runs the chosen kind's queries with m_params as they stand, so callers collect the parameters
// beforehand. Without a kind the result is empty.
TQueryResults TF_Wydruk::openQueries() {
    const TWydrukItem* k = WybranyWydruk();
    if (!k)
        return {};
    Trace(QStringLiteral("TF_Wydruk.OpenQueryList"));
    return OpenQueryList(MainConnection(), *k, m_params);
}

// Answers a template's request for a variable from m_params, the offered parameters, the copy text
// and the version line. It does not collect the controls itself.
QVariant TF_Wydruk::variable(const QString& name, const QString& copyText) const {
    const TWydrukItem* k = WybranyWydruk();
    const QString version =
        QStringLiteral("Kalvero v.") + ProgramVersion() + QStringLiteral("/ DB v.") + G().WersjaBazy;
    return TemplateVariable(name, m_params, k ? OfferedParams(*k) : QList<TParamDef>(), copyText, version);
}

// Remembers the choices, collects the parameters, runs the queries and then decides between the
// fiscal printer, the ordinary printout or both.
void TF_Wydruk::btnPrintClick() {
    const TWydrukItem* k = WybranyWydruk();
    if (!k)
        return;
    const bool wasEnabled = m_btnPrint->isEnabled();
    m_btnPrint->setEnabled(false);
    // Gives the button its former state back on every way out, including the early return for
    // receipts and an exception from the queries or the templates.
    struct Restore {
        QPushButton* b;
        bool on;
        ~Restore() { b->setEnabled(on); }
    } restore{m_btnPrint, wasEnabled};
    // Lets the disabled button be painted, and clicks already waiting meet it in that state, so
    // they cannot start a second printout.
    QApplication::processEvents();
    const bool graphic = Graphic();
    // Saved before any printing, so the choices are remembered even if a later step throws.
    // kindChanged, readCopies and refillTemplates read these keys back.
    SaveKeyValue(kSection, QStringLiteral("Print_type"), graphic ? QStringLiteral("1") : QStringLiteral("0"));
    SaveKeyValue(kSection, QStringLiteral("Print_copies_") + k->name + QLatin1Char('_') + typeKey(graphic),
                 m_listIloscKopii->currentText());
    SaveKeyValue(kDefSection, (graphic ? QStringLiteral("G_") : QStringLiteral("T_")) + k->name,
                 QFileInfo(ChosenTemplatePath()).fileName());
    ZbierzParametry();
    const TQueryResults results = openQueries();
    const QString dok = m_params.Value(QStringLiteral("Dokument"));
    const QString typFa = m_params.Value(QStringLiteral("TypFa"));
    const QString uid = m_params.Bound(QStringLiteral("UID")).toString();
    if (Zadanie.UsesFiscalPrinter()) {
        // With a fiscal printer, a document F or D of type Paragon or FaVatPar goes to it when an
        // output is set. FaVatPar then continues to the ordinary printout below, while Paragon
        // ends here.
        if ((dok == QLatin1String("F") || dok == QLatin1String("D")) &&
            (typFa == QLatin1String("Paragon") || typFa == QLatin1String("FaVatPar")) && WydrukOutputs().fiscalReceipt)
            WydrukOutputs().fiscalReceipt(uid);
        if (typFa == QLatin1String("Paragon"))
            return; // a receipt is printed by the fiscal printer only
    }
    drukuj(results);
}

// Renders the chosen template once per copy from the given query results and sends each copy to
// the preview or the printer. A template that cannot be loaded ends the run with EConvertError.
void TF_Wydruk::drukuj(const TQueryResults& results) {
    ZbierzParametry();
    const bool invoice = m_params.Value(QStringLiteral("Dokument")) == QLatin1String("F");
    const QString uid = m_params.Bound(QStringLiteral("UID")).toString();
    // Stands outside the copy loops, so a call registers one duplicate however many copies are
    // printed.
    if (invoice && m_params.Value(QStringLiteral("pmDuplikat")) == QLatin1String("1"))
        InsertDuplicate(MainConnection(), uid, G().CurrentUser, G().DataPracy);
    if (invoice && SysVars && SysVars->GetValueI(QStringLiteral("DokMag"), QStringLiteral("BlokujPoWydruku")) == 1)
        MarkSalesDocumentPrinted(MainConnection(), uid);

    const QString path = ChosenTemplatePath();
    // A preview shows a single copy whatever the list says. Otherwise the list's text is the
    // number, with 1 in place of anything that is not positive.
    const int copies = Podglad                                       ? 1
                       : m_listIloscKopii->currentText().toInt() > 0 ? m_listIloscKopii->currentText().toInt()
                                                                     : 1;
    const TWydrukItem* k = WybranyWydruk();
    if (Graphic()) {
        TGraphicTemplate t;
        QString error;
        if (!path.isEmpty() && !t.load(path, &error))
            throw EConvertError(
                (QStringLiteral("Nie można wczytać szablonu ") + path + QStringLiteral(": ") + error).toStdString());
        // Every page starts as printed; just the invoice flags below can switch pages off, and the
        // first page is not among them.
        std::vector<bool> visible(t.pages.size(), true);
        if (k && k->name == QLatin1String("Faktury") && t.pages.size() > 1) {
            const report::TReportTable head = results.value(QStringLiteral("qNaglowek"));
            // Changes a page when the template has it and the header query returned a row with
            // that column; otherwise the page stays visible. With 3 pages, DrukowacHDI 0 and
            // DrukowacSJ 1, the result is shown, hidden, shown, and the calls for pages 3 and 4
            // have no effect.
            auto flag = [&head](const char* col, size_t page, std::vector<bool>& v) {
                if (page < v.size() && head.rowCount() > 0 && head.columnIndex(QLatin1String(col)) >= 0)
                    v[page] = head.value(0, QLatin1String(col)).toInt() == 1;
            };
            flag("DrukowacHDI", 1, visible);
            flag("DrukowacSJ", 2, visible);
            flag("DrukowacINNE", 3, visible);
            flag("DrukowacINNE", 4, visible);
        }
        // The layouts are built anew for each copy because the copy text, which differs between
        // the first and the rest, is resolved through the variable callback.
        for (int copy = 0; copy < copies; ++copy) {
            TTemplateData data;
            data.results = &results;
            const QString copyText = copy == 0 ? kOriginal : kCopy;
            data.variable = [this, copyText](const QString& n) { return variable(n, copyText); };
            data.function = TemplateFunction;
            auto layouts = BuildGraphicLayouts(t, data, visible);
            // The renderer takes plain pointers; `layouts` keeps ownership and has to outlive the
            // rendering.
            std::vector<report::TReportLayout*> raw;
            for (auto& l : layouts)
                raw.push_back(l.get());
            const report::TPreparedReport prepared = report::TReportRenderer().Render(raw);
            if (Podglad) {
                // This window stays on top of others, so it is hidden while the preview is open.
                // Processing events lets it disappear first, and the later show keeps the choices,
                // as FirstShow does its work once.
                hide();
                QApplication::processEvents();
                WydrukOutputs().previewGraphic(prepared);
                show();
            } else {
                QApplication::processEvents();
                WydrukOutputs().printGraphic(prepared);
            }
        }
        return;
    }
    for (int copy = 0; copy < copies; ++copy) {
        TTemplateData data;
        data.results = &results;
        data.function = TemplateFunction;
        QVariantMap vars;
        const QString copyText = copy == 0 ? kOriginal : kCopy;
        // Text layouts receive their variables as a ready map instead of a callback, so all of
        // them are resolved ahead: these four for any kind, then the offered parameters not yet in
        // the map.
        for (const QString& n : {QStringLiteral("COPYTEXT"), QStringLiteral("pmWaluta"), QStringLiteral("pmWgCenEw"),
                                 QStringLiteral("pmWersja")})
            vars.insert(n, variable(n, copyText));
        if (k)
            for (const TParamDef& d : OfferedParams(*k))
                if (!vars.contains(d.name))
                    vars.insert(d.name, variable(d.name, copyText));
        auto layout = BuildTextLayout(data, vars);
        QString why;
        if (!path.isEmpty() && !layout->loadTemplate(path, &why))
            throw EConvertError(
                (QStringLiteral("Nie można wczytać szablonu ") + path + QStringLiteral(": ") + why).toStdString());
        // Set after loading, so these two settings hold whatever the template brought along.
        layout->linesPerPage = 60;
        layout->ejectPageAfterPrint = true;
        const report::TTextOutput out = report::RenderText(*layout);
        if (Podglad) {
            hide();
            QApplication::processEvents();
            WydrukOutputs().previewText(out);
            show();
        } else {
            QApplication::processEvents();
            WydrukOutputs().printText(out);
        }
    }
}

// Lets the user pick a target in the warehouse's or the default template folder, while `write`
// does the actual writing. Returns the path when the dialog reports 1, and an empty text when it
// does not or no kind is chosen.
QString TF_Wydruk::saveTemplate(const std::function<bool(const QString&)>& write) {
    const TWydrukItem* k = WybranyWydruk();
    if (!k)
        return QString();
    TF_WydrukSaveDlgData d;
    d.katalogMag = KatalogWzorcowPR(false, G().CurrentMag);
    d.katalogDomyslny = KatalogWzorcowPR(true, G().CurrentMag);
    d.wybranyWzorzec = ChosenTemplatePath();
    d.rozszerzenie = TemplateExtension(*k, Graphic());
    d.write = write;
    QString path;
    return PokazZapiszSzablon(d, &path) == 1 ? path : QString();
}

// Opens the designer on the chosen template, or on an empty one when none is chosen, and hides
// this window meanwhile. The queries run just to tell the designer which columns each of them
// offers.
void TF_Wydruk::btnEdytorWzorcaClick() {
    if (!WybranyWydruk())
        return;
    ZbierzParametry();
    TQueryResults results;
    // `results` is assigned after all queries have succeeded; if they throw, it stays empty and
    // the designer gets no columns.
    RunOptional(QStringLiteral("TF_Wydruk.Edytor"), [&] { results = openQueries(); });
    const QString path = ChosenTemplatePath();
    auto* designer = new TF_EdytorWzorca(Graphic());
    designer->setAttribute(Qt::WA_DeleteOnClose);
    designer->setWindowModality(Qt::ApplicationModal);
    designer->FileName = path;
    for (auto it = results.cbegin(); it != results.cend(); ++it)
        designer->Columns.insert(it.key(), it->columns());
    if (Graphic()) {
        TGraphicTemplate t = TGraphicTemplate::Empty();
        QString error;
        if (!path.isEmpty() && !t.load(path, &error))
            ShowWarning(QStringLiteral("Nie można wczytać szablonu ") + path + QStringLiteral(": ") + error);
        // Unlike in drukuj, a template that fails to load brings a warning and not an exception,
        // so the designer still opens. One without pages is replaced by the empty template.
        designer->LoadGraphic(t.pages.empty() ? TGraphicTemplate::Empty() : t);
    } else if (!path.isEmpty()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            try {
                designer->LoadText(DecodeAnsiFile(f.readAll(), path));
            } catch (const EPlikUtf8& e) {
                // The refusal names the template and the line.
                ShowWarning(QStringLiteral("Nie można wczytać szablonu. ") + QString::fromUtf8(e.what()));
            }
        }
    }
    // Called by the designer to save. The inner function writes its current content in the format
    // of its type and reports success, and the path returned is empty if nothing was saved.
    designer->OnSave = [this, designer] {
        return saveTemplate([designer](const QString& target) {
            if (designer->Graphic())
                return designer->Template().save(target);
            // QSaveFile writes to a temporary file and replaces the target at commit, so a failed
            // save leaves the existing template as it was.
            QSaveFile f(target);
            QStringEncoder enc("windows-1250");
            QString text = designer->Text();
            // Reducing CRLF to LF first keeps existing pairs from growing a second CR when every
            // LF is widened in the next step.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            return f.open(QIODevice::WriteOnly) && f.write(enc.encode(text)) >= 0 && f.commit();
        });
    };
    designer->setWindowTitle(QStringLiteral("Edytor szablonu - ") + (path.isEmpty() ? QStringLiteral("nowy") : path));
    hide();
    QEventLoop loop;
    // The designer deletes itself on closing, and its destruction ends the wait. Its pointer is
    // invalid after that, so it is not used below the loop.
    connect(designer, &QObject::destroyed, &loop, &QEventLoop::quit);
    designer->show();
    if (designerHook())
        designerHook()(*designer);
    else
        loop.exec();
    show();
}

// Supplies the context builder in `templates` with database lookups and shows its warning, if any.
// A request without a window name gives an empty context, which PokazOknoWydruku answers with
// false.
TPrintContext KontekstWydruku(const TReportRequest& request) {
    if (request.Window.isEmpty())
        return {};
    TContextLookup lookup;
    // Both lookups start from a neutral value, false or an empty text, and return it when their
    // query yields nothing.
    lookup.fillsPurchasePrices = [](int kodDok) {
        bool on = false;
        RunOptional(QStringLiteral("KontekstWydruku.WypelnicCenaZak"),
                    [&] { on = CodeFillsPurchasePrices(MainConnection(), G().CurrentMag, kodDok); });
        return on;
    };
    lookup.salesType = [](const QString& uid) {
        QString typ;
        RunOptional(QStringLiteral("KontekstWydruku.Typ"), [&] { typ = SalesDocumentType(MainConnection(), uid); });
        return typ;
    };
    QString warning;
    // The qualified name picks the function that does the deciding; this one wraps it with the
    // same name and a different parameter list.
    const TPrintContext c = templates::KontekstWydruku(request.Window, request, request.CurrentMag, lookup, &warning);
    if (!warning.isEmpty())
        ShowWarningBox(nullptr, QString(), warning);
    Trace(QStringLiteral("KontekstWydruku: ") + c.Text());
    return c;
}

// Returns true after the window has been shown and closed, whether or not anything was printed.
// False means it was not opened: it is switched off, a check failed, the context is empty, or the
// request comes from TF_Inw.
bool PokazOknoWydruku(bool podglad, const TReportRequest& asked) {
    if (!G().NoweOknoWydruku)
        return false;
    if (!CheckDatabaseSelected() || !CheckWarehouseSelected() || !CheckPrinterInstalled())
        return false;
    // The print's start has had the window fill the request; one that comes unfilled is filled here, once.
    const TReportRequest request = asked.Filled || !MyReport ? asked : MyReport->FillRequest(asked);
    const TPrintContext c = KontekstWydruku(request);
    if (c.IsEmpty())
        return false;
    if (c.Value(QStringLiteral("PrintActiveWindow")) == QLatin1String("TF_Inw"))
        return false; // stocktakings always print through the report forms
    auto* w = new TF_Wydruk(c, podglad);
    // Has to be set before the window is shown, because btnPrintClick asks it whether a fiscal
    // printer is used.
    w->Zadanie = request;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // Closing deletes the window, and that ends the loop. Hiding it for a preview or the editor
    // does not, so the wait lasts through those.
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->show();
    loop.exec();
    return true;
}

} // namespace kalvero
