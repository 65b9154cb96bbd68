#pragma once

#include <QFrame>
#include <QPlainTextEdit>
#include <QWidget>
#include <functional>
#include <vector>

namespace kalvero {

// Edits a short code one character per cell, as on a printed form; each character is checked against
// its cell by the window, and a hint list can be shown for the cell being edited.
class TZorv_FormatedEdit : public QFrame {
    Q_OBJECT
public:
    explicit TZorv_FormatedEdit(QWidget* parent = nullptr);
    ~TZorv_FormatedEdit() override;

    QString Text() const;
    void setText(const QString& t);
    int ColumnCount() const { return int(m_cells.size()); }
    void setColumnCount(int n);
    bool DeleteCurrentChar = true;
    bool MakeUpperCase = true;
    QString ChageMidSpaces = QStringLiteral("_");
    int ListWidth = 0;
    std::vector<QColor> ColumnColors;

    std::function<void(QObject*, int fieldNr, QChar c, bool& allow)> OnCheckChar;
    std::function<void(QObject*, int fieldNr, QStringList& list)> OnFillList;
    std::function<void(QObject*)> OnChange;

    int CurrentField() const { return m_currentField; }
    int CurrentCell() const { return m_cur; }
    void SelectCell(int i);
    QString Cell(int i) const { return m_cells.at(size_t(i)); }
    int LastFilledCell() const;
    void RepaintCells() { update(); }
    void ShowFillList(bool show);
    QPlainTextEdit* HintList() const { return m_list; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void typeChar(QChar c);
    std::vector<QString> m_cells;
    int m_cur = 0;
    int m_currentField = -1;
    QPlainTextEdit* m_list;
};

enum class TRollDirection { rollDirV, rollDirH };
enum class TRollPanelState { rollMin, rollMax };

// A panel that rolls up to a strip and out again; panels of different groups behave like an accordion.
class TZorv_RollPanel : public QFrame {
    Q_OBJECT
public:
    explicit TZorv_RollPanel(QWidget* parent = nullptr);
    int MinValue = 16, MaxValue = 64;
    TRollDirection RollDir() const { return m_dir; }
    void setRollDir(TRollDirection d);
    TRollPanelState RollState() const { return m_state; }
    void setRollState(TRollPanelState s);
    bool AnimatedRoll = true;
    int AnimSpeed = 10, AnimStepMax = 16, AnimStepMin = 10;
    int GroupIndex = 0;
    bool DisableOnMin = false;
    bool Rolling = false;
    bool RolledUp = false;

    void Expand();
    void Collapse();
    void CollapseOtherGroups();
    static void Pause(int ms);

private:
    void setDim(int v);
    void EnableChildren(bool on);
    TRollDirection m_dir = TRollDirection::rollDirV;
    TRollPanelState m_state = TRollPanelState::rollMax;
};

} // namespace kalvero
