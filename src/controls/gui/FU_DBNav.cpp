/*
 * Puts ten record buttons, a message line and a row counter into one strip and keeps them in step
 * with a dataset. A press goes from the frame's ButtonClick through OnNavClick to NavButtonClick,
 * which runs the hooks and then the handler or DefaultAction. The way back starts at the data
 * source: its signals reach DataChanged, which updates the counter and calls UpdateState, and
 * SetEditMode then switches buttons and focus. The frame holds what is drawn (mask, empty,
 * pending, edit mode), while the navigator has its own m_inEdit so that a change of mode is passed
 * on once.
 */
#include "FU_DBNav.h"

#include "FU_Dialog.h"
#include "U_DbError.h"
#include "U_Languages.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "U_SysExceptions.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace kalvero {

namespace {

// One row of kBtn for a button. The row's index is the number a click carries, so moving a row
// would give one button the texts of another.
struct BtnInfo {
    // Names the button object and builds its language keys: nbtnAdd gives NAV_nbtnAdd and
    // NAV_nbtnAdd_hint.
    const char* component;
    // Key in a navigator's own label lines: "Add" for the caption, "Add_hint" for the tooltip.
    const char* key;
    // Stays when no label line or language text replaces it. The four movement buttons have an
    // empty one and show an icon.
    const char* caption;
    const char* hint;
    // Shown by ButtonClick as soon as the button is pressed, before the work starts.
    const char* status;
};

// In ordinal order.
const BtnInfo kBtn[10] = {
    {"nbtnAdd", "Add", "&Dodaj", "Dodaj nową pozycję", "Dodawanie nowej pozycji"},
    {"nbtnUpdate", "Update", "&Zapisz", "Zapisz zmiany", "Zapisywanie zmian..."},
    {"nbtnEdit", "Edit", "P&opraw", "Popraw bieżącą pozycję", "Edycja bieżącej pozycji"},
    {"nbtnCancel", "Cancel", "&Porzuć", "Porzuć zmiany", "Porzucanie zmian..."},
    {"nbtnDelete", "Delete", "&Usuń", "Usuń bieżącą pozycję", "Usuwanie bieżącej pozycji..."},
    {"nbtnExit", "Exit", "&Zakończ", "Zamknij okno", "OK"},
    {"nbtnFirst", "First", "", "Pierwsza pozycja (ALT + strzałka GÓRA)", "Szukanie pierwszej pozycji..."},
    {"nbtnPrev", "Prev", "", "Poprzednia pozycja  (ALT + strzałka LEWO)", "Szukanie poprzedniej pozycji..."},
    {"nbtnNext", "Next", "", "Następna pozycja  (ALT + strzałka PRAWO)", "Szukanie następnej pozycji..."},
    {"nbtnLast", "Last", "", "Ostatnia pozycja  (ALT + strzałka DÓŁ)", "Szukanie ostatniej pozycji..."},
};

QString U(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

QStringList& NavLanguageLabels() {
    static QStringList list;
    return list;
}

// Starts from an empty list, so a repeated call leaves no old lines behind. It asks for 22 keys:
// two for the panels and two for each of the ten buttons. A navigator reads the list in
// ApplyButtonLabels, so one already built keeps its texts until that runs again.
void FillNavLanguageLabels() {
    QStringList& l = NavLanguageLabels();
    l.clear();
    QStringList keys{QStringLiteral("NAV_MsgPan"), QStringLiteral("NAV_labRecInfo_hint")};
    for (const BtnInfo& b : kBtn)
        keys << QStringLiteral("NAV_") + U(b.component)
             << QStringLiteral("NAV_") + U(b.component) + QStringLiteral("_hint");
    for (const QString& k : keys) {
        const QString t = GetText(k);
        if (!t.isEmpty())
            l << k + QLatin1Char('=') + t;
    }
}

// -------------------------------------------------------------------------------------------- frame

QString TFR_DBNav::StatusText(int button) {
    return button >= 0 && button < 10 ? U(kBtn[button].status) : QString();
}
QString TFR_DBNav::ComponentName(int button) {
    return button >= 0 && button < 10 ? U(kBtn[button].component) : QString();
}

// The buttons sit in m_btnPan without a layout; layoutButtons places them whenever the panel is
// resized. The final UpdateButtons(false) sets browse mode, which hides Update and Cancel, as
// these share their places with Add and Edit.
TFR_DBNav::TFR_DBNav(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("FR_DBNav"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_btnPan = new QWidget(this);
    m_btnPan->setObjectName(QStringLiteral("BtnPan"));
    m_btnPan->setContentsMargins(2, 2, 2, 2);
    outer->addWidget(m_btnPan, 1);
    auto* status = new QWidget(this);
    status->setObjectName(QStringLiteral("StatusPan"));
    // The status line holds a line of text inside the message's sunken frame and the counter's margins: a height
    // fixed in pixels cut the text at its foot under a larger font.
    status->setFixedHeight(std::max(15, status->fontMetrics().height() + 2));
    auto* sl = new QHBoxLayout(status);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(0);
    m_msgPan = new QLabel(QStringLiteral("OK"), status);
    m_msgPan->setObjectName(QStringLiteral("MsgPan"));
    m_msgPan->setFrameShape(QFrame::Panel);
    m_msgPan->setFrameShadow(QFrame::Sunken);
    sl->addWidget(m_msgPan, 1);
    m_recPan = new QFrame(status);
    m_recPan->setObjectName(QStringLiteral("RecPan"));
    m_recPan->setFixedWidth(143);
    m_recPan->setAutoFillBackground(true);
    auto* rl = new QHBoxLayout(m_recPan);
    rl->setContentsMargins(1, 1, 1, 1);
    m_recInfo = new QLabel(QStringLiteral("0/0"), m_recPan);
    m_recInfo->setObjectName(QStringLiteral("labRecInfo"));
    m_recInfo->setAlignment(Qt::AlignCenter);
    // The label must fill its own background, or the colour set by paintRecInfo would not be seen.
    m_recInfo->setAutoFillBackground(true);
    m_recInfo->setToolTip(QStringLiteral("Kolor:\n- zielony: tryb przeglądania\n- czerwony: tryb edycji"));
    rl->addWidget(m_recInfo);
    sl->addWidget(m_recPan);
    outer->addWidget(status);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    m_miCount = m_popup->addAction(QStringLiteral("Pobierz ilość pozycji w tabeli"));
    m_miCount->setObjectName(QStringLiteral("miGetRecordCount"));
    connect(m_miCount, &QAction::triggered, this, [this] {
        if (OnGetRecordCount)
            OnGetRecordCount(this);
    });
    status->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(status, &QWidget::customContextMenuRequested, this,
            [this, status](const QPoint& p) { m_popup->popup(status->mapToGlobal(p)); });

    for (int i = 0; i < 10; ++i) {
        auto* b = new QPushButton(U(kBtn[i].caption), m_btnPan);
        b->setObjectName(U(kBtn[i].component));
        b->setToolTip(U(kBtn[i].hint));
        // A key press goes to the focused button first, so each button is filtered for the
        // Alt+arrow keys.
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, i] { ButtonClick(i); });
        m_buttons[i] = b;
    }
    m_buttons[navbFIRST]->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    m_buttons[navbPREV]->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    m_buttons[navbNEXT]->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    m_buttons[navbLAST]->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    // Right-to-left layout puts the icon after the caption when a label line gives one.
    m_buttons[navbNEXT]->setLayoutDirection(Qt::RightToLeft);
    m_buttons[navbLAST]->setLayoutDirection(Qt::RightToLeft);
    // First and Last take the focus by mouse only, so Tab passes over them although they stand in
    // the chain below.
    m_buttons[navbFIRST]->setFocusPolicy(Qt::ClickFocus);
    m_buttons[navbLAST]->setFocusPolicy(Qt::ClickFocus);
    // Tab order: Exit, Update, Add, Cancel, Edit, Delete, First, Prev, Next, Last.
    const int order[] = {navbEXIT,   navbUPDATE, navbADD,  navbCANCEL, navbEDIT,
                         navbDELETE, navbFIRST,  navbPREV, navbNEXT,   navbLAST};
    for (int i = 0; i + 1 < 10; ++i)
        setTabOrder(m_buttons[order[i]], m_buttons[order[i + 1]]);
    m_btnPan->installEventFilter(this);
    UpdateButtons(false);
}

// Writes straight to the label and leaves the navigator's m_text alone, which is why setText
// compares both. The repaint is immediate because the handler called next may keep the event loop
// waiting.
void TFR_DBNav::ButtonClick(int ordinal) {
    m_msgPan->setText(StatusText(ordinal));
    m_msgPan->repaint();
    if (OnNavClick)
        OnNavClick(this, ordinal);
}

// Three things decide which buttons work: the mode, the mask and whether the dataset is empty.
// Update and Cancel need edit mode, Add and Exit need browse mode, and the rest need browse mode
// and at least one row. Example: browsing an empty dataset with a full mask leaves just Add and
// Exit enabled.
void TFR_DBNav::UpdateButtons(bool inEdit) {
    m_inEdit = inEdit;
    // Bit b of the mask stands for button b: a mask of 5 (binary 101) lets buttons 0 and 2
    // through.
    auto in = [this](int b) { return (m_mask >> b) & 1; };
    for (int b = 0; b < 10; ++b) {
        bool on = false;
        switch (b) {
        case navbUPDATE:
        case navbCANCEL:
            on = inEdit && in(b);
            break;
        case navbADD:
        case navbEXIT:
            on = !inEdit && in(b);
            break;
        default:
            on = !inEdit && in(b) && !m_empty;
        }
        m_buttons[b]->setEnabled(on);
    }
    // Update lies on top of Add and Cancel on top of Edit, so one of each pair must be hidden.
    m_buttons[navbUPDATE]->setVisible(inEdit);
    m_buttons[navbCANCEL]->setVisible(inEdit);
    m_buttons[navbADD]->setVisible(!inEdit);
    m_buttons[navbEDIT]->setVisible(!inEdit);
    paintRecInfo();
    m_miCount->setEnabled(!inEdit);
    m_btnPan->update();
}

// Only the counter's colour depends on this flag, so the buttons are not recomputed.
void TFR_DBNav::setPending(bool pending) {
    if (pending == m_pending)
        return;
    m_pending = pending;
    paintRecInfo();
}

void TFR_DBNav::paintRecInfo() {
    // Green: browsing; red: editing; orange: changes kept but not saved.
    QPalette p = m_recInfo->palette();
    // Editing wins over pending: a row being corrected while others wait to be saved shows red,
    // not orange.
    p.setColor(QPalette::Window, m_inEdit    ? QColor(255, 210, 210)
                                 : m_pending ? QColor(255, 190, 100)
                                             : QColor(100, 255, 190));
    m_recInfo->setPalette(p);
}

// Places are given for a panel 352 units wide and scaled by integer division. At a width of 704
// Delete (112, 56) starts at 224 and is 112 wide, and Exit (296, 56) ends exactly at 704. Units
// 168 to 176 and 288 to 296 stay free as gaps.
void TFR_DBNav::layoutButtons() {
    const int w = m_btnPan->width(), h = m_btnPan->height();
    auto place = [&](int b, int pos, int width) { m_buttons[b]->setGeometry(w * pos / 352, 0, w * width / 352, h); };
    place(navbADD, 0, 56);
    place(navbUPDATE, 0, 56);
    place(navbEDIT, 56, 56);
    place(navbCANCEL, 56, 56);
    place(navbDELETE, 112, 56);
    place(navbFIRST, 176, 24);
    place(navbPREV, 200, 32);
    place(navbNEXT, 232, 32);
    place(navbLAST, 264, 24);
    place(navbEXIT, 296, 56);
}

// Watches the panel for resizing, and the panel and buttons for Alt+arrow. A recognised key is
// consumed by returning true, so the button does not handle it as well. In edit mode no key is
// taken.
bool TFR_DBNav::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_btnPan && event->type() == QEvent::Resize) {
        layoutButtons();
    } else if (event->type() == QEvent::KeyPress && !m_inEdit) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->modifiers() & Qt::AltModifier) {
            int b = -1;
            switch (k->key()) {
            case Qt::Key_Left:
                b = navbPREV;
                break;
            case Qt::Key_Right:
                b = navbNEXT;
                break;
            case Qt::Key_Up:
                b = navbFIRST;
                break;
            case Qt::Key_Down:
                b = navbLAST;
                break;
            default:
                break;
            }
            // The keys act whether or not that button is enabled.
            if (b >= 0) {
                ButtonClick(b);
                return true;
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}

// -------------------------------------------------------------------------------------- navigator

TZorv_DBNav::TZorv_DBNav(QWidget* parent) : QWidget(parent), m_frame(new TFR_DBNav(this)) {
    InstallNavDispatcher();
    setObjectName(QStringLiteral("DBNav"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_frame);
    setFixedHeight(45);
    m_frame->labRecInfo()->setText(QStringLiteral("? / ?"));
    m_frame->OnGetRecordCount = [this](QObject*) { GetRecordCountClick(); };
    // Errors from the click are caught here because an exception must not leave a slot and pass
    // through Qt's event loop.
    m_frame->OnNavClick = [this](QObject*, int button) {
        try {
            NavButtonClick(button);
        } catch (...) {
            HandleException(this, std::current_exception());
        }
    };
    setText(QStringLiteral("OK"));
    ApplyButtonLabels();
}

// The linked lambdas use members of this class, so the links are cut before those members are
// destroyed; QObject's own disconnecting would come only after that.
TZorv_DBNav::~TZorv_DBNav() {
    for (auto& c : m_links)
        disconnect(c);
}

// The window given by setOwnerForm, or else the top-level one. The result is null when the
// navigator is itself top-level, so callers test it. m_ownerForm turns null when its window is
// deleted, and the top-level window is used again.
QWidget* TZorv_DBNav::OwnerForm() const {
    if (m_ownerForm)
        return m_ownerForm;
    QWidget* w = window();
    return w != this ? w : nullptr;
}

// Both texts are compared because ButtonClick and ApplyButtonLabels write to the label without
// touching m_text. Example: with m_text "OK", pressing Next puts "Szukanie następnej pozycji..."
// on the label; a later setText("OK") equals m_text but not the label, so it is still painted.
void TZorv_DBNav::setText(const QString& t) {
    // A new message is painted at once, as a long step may follow it; the message shown already needs no paint.
    if (t == m_text && m_frame->MsgPan()->text() == t)
        return;
    m_text = t;
    m_frame->MsgPan()->setText(t);
    // A message longer than the line is cut on screen: the pointer shows the whole of it.
    m_frame->MsgPan()->setToolTip(t);
    m_frame->MsgPan()->repaint();
}

void TZorv_DBNav::setButtons(TZorvNavButtons b) {
    m_buttonsMask = b;
    m_frame->setMask(b);
}

// The old links are cut first, so the navigator follows one source at a time and setting the same
// source twice does not double the calls. The closing DataChanged shows the present state at once
// if the dataset is open.
void TZorv_DBNav::setDataSource(TDataSource* ds) {
    for (auto& c : m_links)
        disconnect(c);
    m_links.clear();
    m_source = ds;
    if (ds) {
        auto changed = [this] { DataChanged(); };
        m_links << connect(ds, &TDataSource::dataSetChanged, this, changed)
                << connect(ds, &TDataSource::dataSetScrolled, this, changed)
                << connect(ds, &TDataSource::recordChanged, this, changed)
                << connect(ds, &TDataSource::editingChanged, this, changed)
                << connect(ds, &TDataSource::dataSetReplaced, this, changed)
                << connect(ds, &TDataSource::activeChanged, this,
                           [this] {
                               // SetEditMode does nothing when the mode is unchanged, so
                               // EditEnable is set here as well: a dataset opened in browse mode
                               // gets its edit area disabled although m_inEdit was false all
                               // along.
                               DataChanged();
                               if (EditEnable)
                                   EditEnable->setEnabled(m_inEdit);
                           })
                << connect(ds, &QObject::destroyed, this, [this] { setDataSource(nullptr); });
    }
    DataChanged();
}

void TZorv_DBNav::setButtonLabels(const QStringList& lines) {
    m_labels = lines;
    ApplyButtonLabels();
}

// Six captions and ten hints. The movement buttons get hints only, so ApplyButtonLabels gives them
// the empty captions of kBtn.
QStringList TZorv_DBNav::DesignButtonLabels() {
    return {QStringLiteral("Add=&Dodaj"),
            QStringLiteral("Update=&Zapisz"),
            QStringLiteral("Cancel=&Porzuć"),
            QStringLiteral("Delete=&Usuń"),
            QStringLiteral("Exit=&Zakończ"),
            QStringLiteral("Edit=P&opraw"),
            QStringLiteral("Add_hint=Dodaj nową pozycję"),
            QStringLiteral("Update_hint=Zapisz zmiany"),
            QStringLiteral("Cancel_hint=Porzuć zmiany"),
            QStringLiteral("Edit_hint=Popraw bieżącą pozycję"),
            QStringLiteral("Delete_hint=Usuń bieżącą pozycję"),
            QStringLiteral("Exit_hint=Zamknij okno"),
            QStringLiteral("Prev_hint=Poprzednia pozycja  (ALT + strzałka LEWO)"),
            QStringLiteral("Next_hint=Następna pozycja  (ALT + strzałka PRAWO)"),
            QStringLiteral("First_hint=Pierwsza pozycja (ALT + strzałka GÓRA)"),
            QStringLiteral("Last_hint=Ostatnia pozycja  (ALT + strzałka DÓŁ)")};
}

// Texts come in layers and the last one wins: kBtn, then this navigator's m_labels, then the
// program-wide language list. An empty line in m_labels, such as "Add=", does clear the caption,
// while an empty language text is passed over.
void TZorv_DBNav::ApplyButtonLabels() {
    auto lookup = [](const QStringList& lines, const QString& key, bool* present) {
        // The first line with exactly this key is used, and its text runs from the first '=' to
        // the end, so "Add=a=b" gives "a=b". The present flag tells an empty text from a missing
        // key.
        for (const QString& l : lines) {
            const int eq = l.indexOf(QLatin1Char('='));
            if (eq >= 0 && l.left(eq) == key) {
                *present = true;
                return l.mid(eq + 1);
            }
        }
        *present = false;
        return QString();
    };
    const int order[] = {navbADD,  navbUPDATE, navbCANCEL, navbEDIT,  navbDELETE,
                         navbEXIT, navbPREV,   navbNEXT,   navbFIRST, navbLAST};
    for (int b : order) {
        bool present = false;
        const QString key = U(kBtn[b].key);
        QString caption = lookup(m_labels, key, &present);
        m_frame->button(b)->setText(present ? caption : U(kBtn[b].caption));
        QString hint = lookup(m_labels, key + QStringLiteral("_hint"), &present);
        m_frame->button(b)->setToolTip(present ? hint : U(kBtn[b].hint));
    }
    const QStringList& lang = NavLanguageLabels();
    bool present = false;
    QString v = lookup(lang, QStringLiteral("NAV_MsgPan"), &present);
    if (present && !v.isEmpty())
        m_frame->MsgPan()->setText(v);
    v = lookup(lang, QStringLiteral("NAV_labRecInfo_hint"), &present);
    if (present && !v.isEmpty())
        m_frame->labRecInfo()->setToolTip(v);
    if (!lang.isEmpty()) {
        for (int b = 0; b < 10; ++b) {
            const QString key = QStringLiteral("NAV_") + U(kBtn[b].component);
            v = lookup(lang, key, &present);
            if (present && !v.isEmpty())
                m_frame->button(b)->setText(v);
            v = lookup(lang, key + QStringLiteral("_hint"), &present);
            if (present && !v.isEmpty())
                m_frame->button(b)->setToolTip(v);
        }
    }
    m_frame->update();
}

void TZorv_DBNav::BtnClick(int button) {
    // A click made by code is a click: what it meets is told as for a button pressed, never passed to the caller.
    try {
        NavButtonClick(button);
    } catch (...) {
        HandleException(this, std::current_exception());
    }
}

// Runs a whole click. OnBeforeClick may refuse it through cont; otherwise OnClick runs, then
// DBNavHandler or, without one, DefaultAction, and last OnAfterClick. Exit skips OnAfterClick, and
// with ExitClose false it skips the steps between as well. Errors from before OnAfterClick are
// thrown on to the caller, which gives them to HandleException.
void TZorv_DBNav::NavButtonClick(int button) {
    QPushButton* exitBtn = m_frame->button(navbEXIT);
    // Read before any hook runs. An Alt+arrow key or a click made by code can start with Exit
    // focused, and entering edit mode disables Exit, which costs it the focus.
    const bool exitHadFocus = exitBtn->hasFocus();
    auto restoreFocus = [&] {
        if (exitHadFocus && exitBtn->isEnabled() && exitBtn->isVisible())
            exitBtn->setFocus();
    };
    try {
        bool cont = true;
        if (OnBeforeClick)
            OnBeforeClick(this, button, cont);
        if (!cont) {
            setText(QStringLiteral("OK"));
            restoreFocus();
            return;
        }
        if (button != navbEXIT || ExitClose) {
            if (OnClick)
                OnClick(this, button);
            // A handler that is set replaces the default completely: if the form, the source or
            // its OnNavClick is missing, DefaultAction is not tried instead.
            if (DBNavHandler) {
                if (QWidget* form = OwnerForm(); form && m_source && DBNavHandler->OnNavClick)
                    DBNavHandler->OnNavClick(this, button, form, m_source->dataSet());
            } else {
                DefaultAction(button);
            }
        }
        if (OnAfterClick && button != navbEXIT) {
            try {
                OnAfterClick(this, button);
            } catch (...) {
                // An error after the click cancels the edit without a message; the log keeps it.
                LogCaughtError(QStringLiteral("TZorv_DBNav.AfterClick ") + objectName(), std::current_exception());
                if (m_source && m_source->dataSet())
                    RunOptional(QStringLiteral("TZorv_DBNav.AfterClick.Cancel"),
                                [this] { m_source->dataSet()->cancel(); });
            }
        }
    } catch (...) {
        // The throw skips the call at the end, so the focus is given back here, before the error
        // is shown.
        restoreFocus();
        throw;
    }
    restoreFocus();
}

// Exit works without data. The other buttons need an open dataset and otherwise do nothing.
void TZorv_DBNav::DefaultAction(int button) {
    if (button == navbEXIT) {
        if (QWidget* form = OwnerForm())
            form->close();
        return;
    }
    if (!m_source || !m_source->dataSet() || !m_source->dataSet()->active())
        return;
    // The data buttons act as the data module's handler does: one implementation of save, cancel and delete.
    NavDispatch(this, button, OwnerForm(), m_source->dataSet());
}

// Closes the dataset and opens it again. A plain refresh needs it open and tries to return to the
// same row; a full reopen also takes a closed one and does not look for the row.
void TZorv_DBNav::RefreshDataSet(bool fullReopen) {
    if (!m_source || !m_source->dataSet())
        return;
    TDataSet* ds = m_source->dataSet();
    if (!fullReopen && !ds->active())
        return;
    // While controls are disabled DataChanged returns at once, so the closed state and the moves
    // in between are not shown.
    ds->disableControls();
    // Serves only as a sign that there was a row to return to; the search itself goes by uid.
    const auto bm = fullReopen ? 0 : ds->bookmark();
    QString uid;
    // The key is read before close, while the current row is still there.
    if (TField* f = ds->active() ? ds->findField(QStringLiteral("UID")) : nullptr)
        uid = f->asString();
    // Each step is tried on its own so that the dataset ends open wherever it can; what fails is logged.
    const QString step = QStringLiteral("TZorv_DBNav.RefreshDataSet ") + ds->objectName();
    RunOptional(step, [ds] { ds->close(); });
    RunOptional(step, [ds] { ds->open(); });
    // A bookmark does not survive a re-read here; the row is found again by its key when it has one.
    if (!fullReopen && bm && ds->active() && !uid.isEmpty())
        RunOptional(step, [ds, &uid] { ds->locate({QStringLiteral("UID")}, {uid}, loCaseInsensitive); });
    // Must be reached whatever failed above, or the navigator would stop following the data.
    ds->enableControls();
}

// Brings the window to the front, then focuses Exit only if it can take the focus, which
// UpdateButtons rules out in edit mode.
void TZorv_DBNav::FocusExitButton() {
    if (QWidget* f = OwnerForm()) {
        f->raise();
        f->activateWindow();
    }
    if (QPushButton* b = m_frame->button(navbEXIT); b->isEnabled() && b->isVisible())
        b->setFocus();
}

void TZorv_DBNav::FocusAddButton() {
    if (QPushButton* b = m_frame->button(navbADD); b->isEnabled() && b->isVisible())
        b->setFocus();
}

// Does the work of DataChanged even while the dataset's controls are disabled, so a direct call
// takes effect then too.
void TZorv_DBNav::RefreshState() {
    if (m_source && m_source->dataSet() && m_source->dataSet()->active()) {
        TDataSet* ds = m_source->dataSet();
        m_frame->setEmpty(ds->recordCount() == 0);
        ShowRecordInfo(ds);
        UpdateState(ds);
    }
}

// Entry point of the linked signals. A closed dataset, or one with its controls disabled, leaves
// the last shown state standing. setEmpty comes before UpdateState, so hooks run from SetEditMode
// find the buttons already set for the present row count.
void TZorv_DBNav::DataChanged() {
    if (!m_source || !m_source->dataSet() || !m_source->dataSet()->active() || m_source->dataSet()->controlsDisabled())
        return;
    TDataSet* ds = m_source->dataSet();
    m_frame->setEmpty(ds->recordCount() == 0);
    ShowRecordInfo(ds);
    UpdateState(ds);
}

QString TZorv_DBNav::RecordInfo() const {
    return m_frame->labRecInfo()->text();
}

// Row 3 of 12 gives "3 / 12". A row being inserted or an unknown position (-1) gives "? / 12", and
// an empty dataset "? / 0".
void TZorv_DBNav::ShowRecordInfo(TDataSet* ds) {
    QString info;
    if (ds->state() != DataSetState::Insert && ds->recNo() != -1 && ds->recordCount() != 0)
        info = QStringLiteral("%1 / %2").arg(ds->recNo()).arg(ds->recordCount());
    else
        info = QStringLiteral("? / %1").arg(ds->recordCount());
    // Rows held in the batch are not on the server yet: the counter never lets them pass for saved.
    const bool pending = ds->updatesPending();
    if (pending)
        info += QStringLiteral(" nie zapisano");
    m_frame->labRecInfo()->setText(info);
    m_frame->setPending(pending);
}

// Turns the dataset's state into a message and a mode. Edit and Insert both mean edit mode; states
// not named here change neither. With two rows held, browsing shows "Nie zapisano (2) - zapisz
// albo porzuć zmiany".
void TZorv_DBNav::UpdateState(TDataSet* ds) {
    const int pending = ds->updatesPending() ? ds->pendingCount() : 0;
    // recNo counts from 1 and rowPending from 0, so row 3 asks for index 2. The test for at least
    // 1 keeps an unknown position from becoming a negative index.
    const bool rowPending = pending && ds->recNo() >= 1 && ds->rowPending(ds->recNo() - 1);
    switch (ds->state()) {
    case DataSetState::Browse:
        setText(pending ? QStringLiteral("Nie zapisano (%1) - zapisz albo porzuć zmiany").arg(pending)
                        : QStringLiteral("OK"));
        SetEditMode(false);
        break;
    case DataSetState::Edit:
        // A row the server refused comes back here for correcting.
        setText(rowPending ? QStringLiteral("Nie zapisano - popraw i zapisz albo porzuć zmiany")
                           : QStringLiteral("Edycja bieżącej pozycji"));
        SetEditMode(true);
        break;
    case DataSetState::Insert:
        setText(pending ? QStringLiteral("Dodawanie nowej pozycji - nie zapisano (%1)").arg(pending)
                        : QStringLiteral("Dodawanie nowej pozycji"));
        SetEditMode(true);
        break;
    default:
        break;
    }
}

// Acts only on a real change, so going from Edit to Insert, or scrolling while browsing, fires no
// hook and moves no focus.
void TZorv_DBNav::SetEditMode(bool inEdit) {
    if (inEdit == m_inEdit)
        return;
    // Stored before the hooks run, so a nested call with the same mode ends at the test above.
    m_inEdit = inEdit;
    // The buttons come first because FocusExitButton below needs Exit enabled again.
    m_frame->UpdateButtons(inEdit);
    if (OnChangeState)
        OnChangeState(this, inEdit);
    // Must precede the focus change: a control inside a disabled EditEnable reports itself
    // disabled, and EditFocus would be skipped.
    if (EditEnable)
        EditEnable->setEnabled(inEdit);
    if (inEdit) {
        if (EditFocus && EditFocus->isEnabled() && EditFocus->isVisible()) {
            EditFocus->setFocus();
            // A value proposed for the new row is replaced by what the user types, not added to.
            if (auto* line = qobject_cast<QLineEdit*>(EditFocus.data()))
                line->selectAll();
        }
    } else if (BrowseFocus) {
        // A BrowseFocus that cannot take the focus leaves it where it is; Exit gets it only when
        // no BrowseFocus is set.
        if (BrowseFocus->isEnabled() && BrowseFocus->isVisible())
            BrowseFocus->setFocus();
    } else {
        FocusExitButton();
    }
}

// The handler receives a copy of the busy message by reference, and whatever it leaves there is
// shown. If it changes nothing, the busy message stays.
void TZorv_DBNav::GetRecordCountClick() {
    if (OnSetMsgText) {
        setText(QStringLiteral("Pobieranie ilości pozycji..."));
        QString msg = m_text;
        OnSetMsgText(this, msg, true);
        setText(msg);
    } else {
        setText(QStringLiteral("OK"));
    }
}

} // namespace kalvero
