/*
 * Implements a one-line editor that keeps each character in its own cell, and a panel that rolls
 * open and shut. In the editor, keys, clicks and focus changes move one cursor, m_cur, and copy it
 * to m_currentField, the cell index handed to OnFillList when the hint list is rebuilt. Text()
 * joins the cells and setText() spreads a string over them. The panel's setRollState() closes
 * rival siblings, then resizes the panel stepwise, running the event loop between steps.
 */
#include "ZorvFormatedEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace kalvero {

namespace {
constexpr int CellW = 16, CellH = 17;
}

// The list is a parentless top-level window, so the destructor has to delete it. It must not take
// focus: focusOutEvent hides the list, so a list that became active would close itself on being
// shown.
TZorv_FormatedEdit::TZorv_FormatedEdit(QWidget* parent) : QFrame(parent), m_list(new QPlainTextEdit(nullptr)) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    m_list->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    m_list->setAttribute(Qt::WA_ShowWithoutActivating);
    m_list->setReadOnly(true);
    m_list->setFocusPolicy(Qt::NoFocus);
    QPalette p = m_list->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 224));
    m_list->setPalette(p);
    m_list->hide();
    setColumnCount(18);
}

TZorv_FormatedEdit::~TZorv_FormatedEdit() {
    delete m_list;
}

// Starts over with blank cells and white columns, so text and colours have to be set after this
// call. At least one cell remains, which keeps m_cur and m_cells.back() valid. 18 columns give a
// width of 16 * 18 + 2 = 290 pixels, one pixel being left for the frame on each side.
void TZorv_FormatedEdit::setColumnCount(int n) {
    n = std::max(1, n);
    m_cells.assign(size_t(n), QString());
    ColumnColors.assign(size_t(n), QColor(Qt::white));
    m_cur = 0;
    m_currentField = -1;
    setFixedSize(CellW * n + 2, CellH + 2);
    update();
}

void TZorv_FormatedEdit::SelectCell(int i) {
    m_cur = std::clamp(i, 0, ColumnCount() - 1);
    m_currentField = m_cur;
    update();
}

int TZorv_FormatedEdit::LastFilledCell() const {
    for (int i = ColumnCount() - 1; i >= 0; --i)
        if (!m_cells[size_t(i)].trimmed().isEmpty())
            return i;
    return 0;
}

// A blank cell counts as one space, so inner gaps survive while outer ones are trimmed: the cells
// "A", "", "B" give "A B".
QString TZorv_FormatedEdit::Text() const {
    QString s;
    for (const QString& c : m_cells)
        s += c.trimmed().isEmpty() ? QStringLiteral(" ") : c.trimmed();
    s = s.trimmed();
    return MakeUpperCase ? s.toUpper() : s;
}

void TZorv_FormatedEdit::setText(const QString& t) {
    QString s = MakeUpperCase ? t.toUpper() : t;
    // Trimming comes before the replacement, so outer spaces are dropped and only inner ones turn
    // into ChageMidSpaces. Characters beyond the last column are cut off.
    s = s.trimmed();
    s.replace(QLatin1Char(' '), ChageMidSpaces);
    for (auto& c : m_cells)
        c.clear();
    for (int i = 0; i < s.size() && i < ColumnCount(); ++i)
        m_cells[size_t(i)] = s[i];
    // Runs even when the text is unchanged, so a handler that calls setText() unconditionally
    // would recurse.
    if (OnChange)
        OnChange(this);
    update();
}

void TZorv_FormatedEdit::typeChar(QChar c) {
    if (c == QLatin1Char(' ') && ChageMidSpaces.size() == 1)
        c = ChageMidSpaces[0];
    if (MakeUpperCase && c.unicode() < 128)
        c = c.toUpper();
    bool allow = true;
    // The handler sees the character after the space and case conversions, and can refuse it by
    // clearing allow.
    if (OnCheckChar)
        OnCheckChar(this, m_cur, c, allow);
    if (!allow) {
        QApplication::beep();
        return;
    }
    if (m_cells[size_t(m_cur)].size() <= 1) {
        m_cells[size_t(m_cur)] = c;
        // On the last cell the cursor stays put, so further typing overwrites that cell.
        if (m_cur < ColumnCount() - 1)
            ++m_cur;
    }
    m_currentField = m_cur;
    if (OnChange)
        OnChange(this);
    update();
}

void TZorv_FormatedEdit::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Delete:
        // With DeleteCurrentChar the cells to the right keep their columns. Otherwise they close
        // up: A B C D with the cursor on B becomes A C D and a blank.
        if (DeleteCurrentChar) {
            m_cells[size_t(m_cur)] = ChageMidSpaces;
        } else {
            for (int i = m_cur; i + 1 < ColumnCount(); ++i)
                m_cells[size_t(i)] = m_cells[size_t(i + 1)];
            m_cells.back().clear();
        }
        update();
        return;
    case Qt::Key_Home:
        SelectCell(0);
        return;
    case Qt::Key_End:
        SelectCell(LastFilledCell());
        return;
    case Qt::Key_Left:
        SelectCell(m_cur - 1);
        return;
    case Qt::Key_Right:
        SelectCell(m_cur + 1);
        return;
    case Qt::Key_Backspace:
        // The current cell is emptied and the cursor goes one cell left; on the first cell the key is dropped
        // and the cell keeps its character.
        if (m_cur > 0) {
            m_cells[size_t(m_cur)].clear();
            --m_cur;
        }
        m_currentField = m_cur;
        if (OnChange)
            OnChange(this);
        update();
        return;
    default:
        break;
    }
    // Control characters such as Enter, Tab and Escape lie below 32 and go on to the base class.
    if (!e->text().isEmpty() && e->text()[0].unicode() >= 32) {
        typeChar(e->text()[0]);
        return;
    }
    QFrame::keyPressEvent(e);
}

void TZorv_FormatedEdit::keyReleaseEvent(QKeyEvent* e) {
    QFrame::keyReleaseEvent(e);
    m_currentField = m_cur;
    ShowFillList(true);
}

void TZorv_FormatedEdit::mousePressEvent(QMouseEvent* e) {
    // The cell is selected before focus is taken, so the list opened by focusInEvent is already
    // for the clicked cell. The 1 is the frame: x = 17 gives (17 - 1) / 16 = cell 1. SelectCell()
    // clamps clicks beyond the ends.
    SelectCell((e->position().toPoint().x() - 1) / CellW);
    setFocus();
}

void TZorv_FormatedEdit::mouseReleaseEvent(QMouseEvent*) {
    ShowFillList(true);
}

void TZorv_FormatedEdit::focusInEvent(QFocusEvent* e) {
    QFrame::focusInEvent(e);
    m_currentField = m_cur;
    ShowFillList(true);
    update();
}

void TZorv_FormatedEdit::focusOutEvent(QFocusEvent* e) {
    QFrame::focusOutEvent(e);
    m_currentField = m_cur;
    ShowFillList(false);
    update();
}

void TZorv_FormatedEdit::changeEvent(QEvent* e) {
    QFrame::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) {
        m_cur = 0;
        m_currentField = 0;
        update();
    }
}

// Hides the list first, so it stays hidden when there are no lines to show. Callers update
// m_currentField beforehand.
void TZorv_FormatedEdit::ShowFillList(bool show) {
    m_list->hide();
    if (!show)
        return;
    QStringList lines;
    if (OnFillList)
        OnFillList(this, m_currentField, lines);
    m_list->setPlainText(lines.join(QLatin1Char('\n')));
    if (lines.isEmpty())
        return;
    const int w = ListWidth ? ListWidth : width();
    const int h = int(lines.size()) * (m_list->fontMetrics().height() + 1) + 6;
    const QPoint tl = mapToGlobal(QPoint(0, 0));
    const int screenH = screen() ? screen()->geometry().height() : 768;
    // Opens above the editor when there is no room below: with the top at 1000, height 19, h = 100
    // and a screen of 1080, 1119 exceeds 1080, so y is 900.
    const int y = tl.y() + height() + h > screenH ? tl.y() - h : tl.y() + height();
    m_list->setGeometry(tl.x(), y, w, h);
    m_list->show();
}

void TZorv_FormatedEdit::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    QPainter p(this);
    const QColor outline(24, 96, 156), silver(192, 192, 192);
    for (int i = 0; i < ColumnCount(); ++i) {
        const QRect r(1 + i * CellW, 1, CellW, CellH);
        QColor bg = ColumnColors[size_t(i)];
        if (i == m_cur && hasFocus())
            bg = bg == QColor(Qt::white)
                     ? QColor(255, 255, 192)
                     : QColor(std::max(0, bg.red() - 17), std::max(0, bg.green() - 17), std::max(0, bg.blue() - 17));
        if (!isEnabled())
            bg = Qt::white;
        p.fillRect(r, bg);
        const QColor line = i == m_cur ? outline : silver;
        if (i == m_cur && hasFocus()) {
            p.setPen(line);
            p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 4, 4);
        }
        if (isEnabled()) {
            p.setPen(line);
            p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
        }
        p.setPen(palette().color(QPalette::Text));
        p.drawText(r, Qt::AlignCenter, m_cells[size_t(i)]);
    }
}

// ------------------------------------------------------------------------------------------- roll

TZorv_RollPanel::TZorv_RollPanel(QWidget* parent) : QFrame(parent) {}

// Events are handled while waiting, so other code can run in the middle of a roll; Rolling is true
// during that time.
void TZorv_RollPanel::Pause(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, ms);
}

void TZorv_RollPanel::setDim(int v) {
    if (m_dir == TRollDirection::rollDirV)
        setFixedHeight(v);
    else
        setFixedWidth(v);
}

void TZorv_RollPanel::EnableChildren(bool on) {
    for (QWidget* w : findChildren<QWidget*>())
        w->setEnabled(on);
}

// The loop stops short of MaxValue and the final setDim() lands on it exactly: from 20 to 100 in
// steps of 30 it shows 20, 50, 80, then 100. AnimStepMax must be positive or the loop does not
// end.
void TZorv_RollPanel::Expand() {
    Rolling = true;
    if (AnimatedRoll) {
        int size = MinValue;
        do {
            setDim(size);
            repaint();
            Pause(AnimSpeed);
            size += AnimStepMax;
        } while (size < MaxValue);
    }
    setDim(MaxValue);
    RolledUp = false;
    Rolling = false;
    if (DisableOnMin)
        EnableChildren(true);
}

void TZorv_RollPanel::Collapse() {
    Rolling = true;
    if (AnimatedRoll) {
        int size = MaxValue;
        do {
            setDim(size);
            repaint();
            Pause(AnimSpeed);
            size -= AnimStepMin;
        } while (size > MinValue);
    }
    setDim(MinValue);
    RolledUp = true;
    Rolling = false;
    if (DisableOnMin)
        EnableChildren(false);
}

void TZorv_RollPanel::CollapseOtherGroups() {
    if (!parentWidget())
        return;
    for (auto* sib : parentWidget()->findChildren<TZorv_RollPanel*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Panels of the same group stay open, and those with GroupIndex 0 are left alone.
        if (sib != this && sib->GroupIndex > 0 && sib->GroupIndex != GroupIndex && !sib->RolledUp) {
            sib->Collapse();
            // Collapse() does not touch m_state, so it is set here to match.
            sib->m_state = TRollPanelState::rollMin;
        }
    }
}

void TZorv_RollPanel::setRollState(TRollPanelState s) {
    if (s == TRollPanelState::rollMax) {
        if (GroupIndex > 0)
            CollapseOtherGroups();
        Expand();
    } else {
        Collapse();
    }
    m_state = s;
}

void TZorv_RollPanel::setRollDir(TRollDirection d) {
    const bool anim = AnimatedRoll;
    AnimatedRoll = false;
    // Must run before m_dir changes, because setDim() sizes along the current direction. Animation
    // is switched off for this one call.
    Expand();
    AnimatedRoll = anim;
    // The old direction is free again.
    if (m_dir == TRollDirection::rollDirV) {
        setMaximumHeight(QWIDGETSIZE_MAX);
        setMinimumHeight(0);
    } else {
        setMaximumWidth(QWIDGETSIZE_MAX);
        setMinimumWidth(0);
    }
    m_dir = d;
}

} // namespace kalvero
