/*
 * Shows messages one at a time in a single window that is refilled for each of them. ShowMessage()
 * sets text, buttons and height through fill(), then either returns at once or runs a local event
 * loop until a button, Esc or the close button ends in done(). While a modal message is open, a
 * non-modal one is queued and a modal one waits in a nested loop. The finished signal releases
 * both: it clears the busy state, wakes the waiting callers and schedules the queue.
 */
#include "FU_DialogForm.h"

#include "FU_SPLASH.h"
#include "U_Languages.h"
#include "U_Sounds.h"
#include "U_Trace.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>
#include <QTextEdit>
#include <QTimer>
#include <memory>

namespace kalvero {

TF_Dialog* F_Dialog = nullptr;

namespace {

constexpr int DialogWidth = 422;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 25;
constexpr int PlainHeight = 140;
constexpr int PlainButtonTop = 84;
// Added to the height and to the button row when the check box is shown: the window grows from 140
// to 164 and the buttons move from 84 to 108, below the box that occupies 84 to 104.
constexpr int FlagExtra = 24;

struct ButtonDef {
    const char* name;
    const char* caption;
    int result;
};
// By mask bit.
const ButtonDef Buttons[6] = {
    {"BitBtn3", "&Porzuć", mrCancel}, {"BitBtn6", "&Zamknij", mrCancel}, {"BitBtn1", "&Tak", mrYes},
    {"BitBtn2", "&Nie", mrNo},        {"BitBtn4", "&Powtórz", mrRetry},  {"BitBtn5", "Z&ignoruj", mrIgnore},
};
// Mask bits in the order the buttons are laid out and take the focus: Tak, Nie, Porzuć, Powtórz, Zignoruj,
// Zamknij.
const int LayoutOrder[6] = {2, 3, 0, 4, 5, 1};

int normaliseMask(int buttons) {
    // Bits above the sixth have no button and are dropped. The result is never zero, which the
    // division by the number of buttons in fill() relies on.
    const int mask = buttons & 0x3F;
    return mask == 0 ? dbZamknij : mask; // a message without buttons could not be closed
}

QString normaliseText(const QString& text) {
    QString t = text;
    // The pair goes first; replacing lone carriage returns before it would turn each Windows line
    // end into two breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A hyphen inside a word ("dd-mm-rrrr", a date, a document's number) holds its parts together on one line.
    static const QRegularExpression wewnatrz(QStringLiteral("(?<=\\S)-(?=\\S)"));
    // U+2011 is the non-breaking hyphen, so text read back from the memo no longer equals the
    // caller's where a hyphen was replaced. A hyphen with a space beside it is kept and may still
    // end a line.
    t.replace(wewnatrz, QString(QChar(0x2011)));
    return t;
}

} // namespace

TF_Dialog::TF_Dialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("F_Dialog"));
    // Its caption follows the kind of each message; its texts are applied once, here.
    setProperty(NoAutoTranslateProperty, true);
    setFixedSize(DialogWidth, PlainHeight);

    m_memo = new QTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setFocusPolicy(Qt::NoFocus);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QTextOption centred(Qt::AlignHCenter);
    centred.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_memo->document()->setDefaultTextOption(centred);
    m_memo->setGeometry(4, 4, DialogWidth - 8, PlainButtonTop - 8);

    m_dontShow = new QCheckBox(QStringLiteral("nie pokazuj więcej tego okna"), this);
    m_dontShow->setObjectName(QStringLiteral("CheckBox1"));
    m_dontShow->setGeometry(8, PlainButtonTop, DialogWidth - 16, 20);
    m_dontShow->hide();
    connect(m_dontShow, &QCheckBox::toggled, this, [this](bool on) {
        if (m_flag)
            *m_flag = on;
    });

    for (int bit = 0; bit < 6; ++bit) {
        auto* b = new QPushButton(QString::fromUtf8(Buttons[bit].caption), this);
        b->setObjectName(QString::fromLatin1(Buttons[bit].name));
        b->setAutoDefault(true);
        b->resize(ButtonWidth, ButtonHeight);
        b->hide();
        const int result = Buttons[bit].result;
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        m_buttons << b;
    }
    // Connected in the constructor, so it runs before the handler that runModal() adds for each
    // message. The caller's flag is forgotten here because it need not outlive the answer. Only a
    // modal message releases the busy state, and the queue is started from a zero timer so that
    // the current answer is delivered before the window is filled again.
    connect(this, &QDialog::finished, this, [this] {
        m_flag = nullptr;
        if (m_shownModal) {
            m_shownModal = false;
            m_modalBusy = false;
            emit modalFinished();
            if (!m_pending.isEmpty())
                QTimer::singleShot(0, this, [this] { showPending(); });
        }
    });

    SplashIncProgress();
    Translate(this);
}

QPushButton* TF_Dialog::button(int maskBit) const {
    // Expects exactly one bit; a combination such as "Tak" with "Nie" matches no button and gives
    // null.
    for (int bit = 0; bit < 6; ++bit) {
        if (maskBit == (1 << bit))
            return m_buttons[bit];
    }
    return nullptr;
}

QPushButton* TF_Dialog::defaultButtonWidget() const {
    if (m_defaultCode >= 0 && m_defaultCode <= 5 && (m_shownMask & (1 << m_defaultCode)))
        return m_buttons[m_defaultCode];
    // Code 6, or a button that is not shown: the last shown one in the layout order.
    QPushButton* last = nullptr;
    // For "Tak" and "Nie" with code 6 the loop passes "Tak" and ends on "Nie", which is returned.
    for (int bit : LayoutOrder) {
        if (m_shownMask & (1 << bit))
            last = m_buttons[bit];
    }
    return last;
}

void TF_Dialog::fill(int kind, const QString& text, int buttons, bool* dontShowFlag, int defaultButton) {
    const int mask = normaliseMask(buttons);
    int height = PlainHeight;
    int buttonTop = PlainButtonTop;
    // Must come before setChecked() below: its toggled signal writes through m_flag and would
    // otherwise change the flag of the previous message's caller.
    m_flag = nullptr;
    if (dontShowFlag) {
        height += FlagExtra;
        buttonTop += FlagExtra;
        m_dontShow->setChecked(*dontShowFlag);
        m_dontShow->show();
        m_flag = dontShowFlag;
    } else {
        m_dontShow->hide();
    }
    setFixedSize(DialogWidth, height);

    setWindowTitle(QString());
    m_memo->clear();
    for (QPushButton* b : m_buttons) {
        b->hide();
        b->setDefault(false);
        b->move(b->x(), buttonTop);
    }
    setWindowTitle(DialogCaption(kind));
    m_memo->setPlainText(normaliseText(text));

    int shown = 0;
    for (int bit = 0; bit < 6; ++bit) {
        if (mask & (1 << bit))
            ++shown;
    }
    // Each button is centred in an equal share of the width. Two buttons give a step of 211 and a
    // first left edge of 105 - 40 = 65, so they stand at 65 and 276; a single one stands at 171.
    const int step = DialogWidth / shown;
    int left = step / 2 - ButtonWidth / 2;
    for (int bit : LayoutOrder) {
        if (!(mask & (1 << bit)))
            continue;
        m_buttons[bit]->move(left, buttonTop);
        m_buttons[bit]->show();
        left += step;
    }
    m_shownMask = mask;
    m_defaultCode = defaultButton;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height / 2));
}

void TF_Dialog::focusDefault() {
    for (QPushButton* b : m_buttons)
        b->setDefault(false);
    if (QPushButton* b = defaultButtonWidget()) {
        b->setDefault(true);
        b->setFocus(Qt::OtherFocusReason);
    }
}

void TF_Dialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    focusDefault();
}

void TF_Dialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Coming back to the window returns the focus to the default button, even if the user had
    // moved it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        focusDefault();
}

// Esc and the window's close button answer as the cancel buttons do.
void TF_Dialog::reject() {
    // "Porzuć" is tested first so that a message with both it and "Nie" is cancelled, not refused.
    // With only "Tak" and "Nie", Esc gives mrNo, one of the answers the caller asked for.
    if (m_shownMask & dbPorzuc)
        done(mrCancel);
    else if (m_shownMask & dbNie)
        done(mrNo);
    else
        done(mrCancel);
}

int TF_Dialog::runModal() {
    m_modalBusy = true;
    m_shownModal = true;
    setWindowModality(Qt::ApplicationModal);
    // The result is taken when this message is answered: a message shown later through the same window must
    // not change it.
    auto result = std::make_shared<int>(0);
    auto answered = std::make_shared<bool>(false);
    QEventLoop loop;
    // Shared so that the handler can disconnect itself on the first answer, before a later message
    // finishes through the same window.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &QDialog::finished, &loop, [result, answered, connection, &loop](int r) {
        *result = r;
        *answered = true;
        QObject::disconnect(*connection);
        loop.quit();
    });
    QPointer<TF_Dialog> self(this);
    show();
    raise();
    activateWindow();
    // An answer that arrives while the window is being shown has already called quit(), which has
    // no effect on a loop not yet running; entering it then would wait forever.
    if (!*answered)
        loop.exec(QEventLoop::DialogExec);
    QObject::disconnect(*connection);
    if (!self)
        return 0;
    return *result;
}

int TF_Dialog::ShowMessage(int kind, const QString& text, int buttons, bool* dontShowFlag, int defaultButton,
                           const QString& soundCode, bool modal) {
    if (m_modalBusy) {
        if (!modal) {
            // It cannot wait: it is shown when the open message has been answered.
            Trace(QStringLiteral("TF_Dialog: komunikat czeka na zamknięcie poprzedniego: %1").arg(text.trimmed()));
            // The caller's flag is not queued, since its bool may be gone by the time the message
            // is shown. The cue is kept and plays only then.
            m_pending.append({kind, text, buttons, defaultButton, soundCode});
            return 0;
        }
        // A modal caller waits for its answer until the open message has been answered.
        Trace(QStringLiteral("TF_Dialog: komunikat czeka na zamknięcie poprzedniego: %1").arg(text.trimmed()));
        QPointer<TF_Dialog> self(this);
        // Tested again after each wake-up, because one modalFinished can wake several waiting
        // callers and the first to go on makes the window busy again.
        while (self && self->m_modalBusy) {
            QEventLoop wait;
            connect(this, &TF_Dialog::modalFinished, &wait, &QEventLoop::quit);
            connect(this, &QObject::destroyed, &wait, &QEventLoop::quit);
            wait.exec(QEventLoop::DialogExec);
        }
        if (!self)
            return 0;
    }
    if (isVisible()) {
        // A non-modal message is replaced by the new one.
        m_flag = nullptr;
        // hide() does not emit finished, so the flag is cleared by hand above. Hiding is also
        // needed because a change of modality takes effect only when the window is shown anew, and
        // because showEvent() then sets the focus for the new buttons.
        hide();
    }
    fill(kind, text, buttons, dontShowFlag, defaultButton);
    PlaySoundCode(soundCode);
    if (modal)
        return runModal();
    setWindowModality(Qt::NonModal);
    show();
    raise();
    return 0;
}

void TF_Dialog::showPending() {
    // Takes messages in order of arrival and stops as soon as a modal one is open; the rest stay
    // queued until its finished handler schedules this again.
    while (!m_pending.isEmpty() && !m_modalBusy) {
        const Pending p = m_pending.takeFirst();
        ShowMessage(p.kind, p.text, p.buttons, nullptr, p.defaultButton, p.soundCode, false);
    }
}

} // namespace kalvero
