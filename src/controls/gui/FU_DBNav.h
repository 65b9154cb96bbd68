#pragma once

#include "U_DataSet.h"
#include "U_NavButtons.h"

#include <QFrame>
#include <QPointer>
#include <QStringList>
#include <functional>

class QPushButton;
class QLabel;
class QMenu;
class QAction;

namespace kalvero {

// Captions and hints for every navigator of the program, lines "key=text" with keys "NAV_" + a frame
// component's name (and + "_hint"). The main window fills it after login (FillNavLanguageLabels).
QStringList& NavLanguageLabels();
// Fills NavLanguageLabels from the language texts; keys without a text are left out, so the built-in
// Polish captions stay.
void FillNavLanguageLabels();

// The frame with the buttons, the message panel and the record counter.
class TFR_DBNav : public QFrame {
    Q_OBJECT
public:
    explicit TFR_DBNav(QWidget* parent = nullptr);
    QPushButton* button(int ordinal) const { return m_buttons[ordinal]; }
    QLabel* MsgPan() const { return m_msgPan; }
    QLabel* labRecInfo() const { return m_recInfo; }
    QFrame* RecPan() const { return m_recPan; }
    QWidget* BtnPan() const { return m_btnPan; }
    QAction* miGetRecordCount() const { return m_miCount; }
    void UpdateButtons(bool inEdit);
    void setMask(TZorvNavButtons m) {
        m_mask = m;
        UpdateButtons(m_inEdit);
    }
    void setEmpty(bool e) {
        if (e == m_empty)
            return;
        m_empty = e;
        UpdateButtons(m_inEdit);
    }
    bool inEdit() const { return m_inEdit; }
    // Changes are held that the server has not taken yet (the counter shows it).
    void setPending(bool pending);
    bool pending() const { return m_pending; }

    std::function<void(QObject* sender, int button)> OnNavClick;
    std::function<void(QObject* sender)> OnGetRecordCount;

    static QString StatusText(int button);
    static QString ComponentName(int button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ButtonClick(int ordinal);
    void layoutButtons();
    void paintRecInfo();

    QPushButton* m_buttons[10] = {};
    QLabel* m_msgPan = nullptr;
    QFrame* m_recPan = nullptr;
    QLabel* m_recInfo = nullptr;
    QWidget* m_btnPan = nullptr;
    QMenu* m_popup = nullptr;
    QAction* m_miCount = nullptr;
    bool m_inEdit = false;
    bool m_empty = false;
    bool m_pending = false;
    TZorvNavButtons m_mask = AllNavButtons;
};

// The record navigator docked at the bottom of a table window.
class TZorv_DBNav : public QWidget, public TNavStatus {
    Q_OBJECT
public:
    explicit TZorv_DBNav(QWidget* parent = nullptr);
    ~TZorv_DBNav() override;

    QString Text() const { return m_text; }
    void setText(const QString& t) override;
    TZorvNavButtons Buttons() const { return m_buttonsMask; }
    void setButtons(TZorvNavButtons b);
    TDataSource* DataSource() const { return m_source; }
    void setDataSource(TDataSource* ds);
    bool ExitClose = true;
    QPointer<QWidget> EditFocus, BrowseFocus, EditEnable;
    QStringList ButtonLabels() const { return m_labels; }
    void setButtonLabels(const QStringList& lines);
    TZorv_DBNavHandler* DBNavHandler = nullptr;
    // The window the navigator belongs to; by default its top-level window when it has a parent.
    void setOwnerForm(QWidget* form) { m_ownerForm = form; }
    QWidget* OwnerForm() const;

    std::function<void(QObject* sender, int button, bool& cont)> OnBeforeClick;
    std::function<void(QObject*sender, int button)> OnClick, OnAfterClick;
    std::function<void(QObject* sender, bool inEdit)> OnChangeState;
    std::function<void(QObject* sender, QString& msgText, bool idle)> OnSetMsgText;

    TFR_DBNav* Frame() const { return m_frame; }
    bool InEdit() const { return m_inEdit; }
    QString RecordInfo() const;

    // Runs the whole click pipeline as if the user pressed the button; errors reach the caller.
    void BtnClick(int button);
    void RefreshState();
    void DefaultAction(int button);
    void FocusExitButton();
    void FocusAddButton();
    void RefreshDataSet(bool fullReopen);
    void ApplyButtonLabels();
    // The built-in 16 lines a navigator placed on a window starts with.
    static QStringList DesignButtonLabels();

private:
    void NavButtonClick(int button);
    void DataChanged();
    void ShowRecordInfo(TDataSet* ds);
    void UpdateState(TDataSet* ds);
    void SetEditMode(bool inEdit);
    void GetRecordCountClick();

    TFR_DBNav* m_frame;
    QString m_text = QStringLiteral("OK");
    TZorvNavButtons m_buttonsMask = AllNavButtons;
    QPointer<TDataSource> m_source;
    QList<QMetaObject::Connection> m_links;
    QStringList m_labels;
    QPointer<QWidget> m_ownerForm;
    bool m_inEdit = false;
};

} // namespace kalvero
