#pragma once

#include "U_DialogKinds.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QPushButton;
class QTextEdit;

namespace kalvero {

// The program's one message dialog ("F_Dialog"): caption by kind, a read-only text, up to six buttons
// spread evenly, an optional "nie pokazuj więcej tego okna" box. A modal message that comes while another is
// open waits until that one is answered; a non-modal one is shown after it.
class TF_Dialog : public QDialog {
    Q_OBJECT
public:
    explicit TF_Dialog(QWidget* parent = nullptr);

    int ShowMessage(int kind, const QString& text, int buttons, bool* dontShowFlag, int defaultButton,
                    const QString& soundCode, bool modal);
    // A modal message is being shown.
    bool isModalBusy() const { return m_modalBusy; }
    // Non-modal messages waiting for the modal one to close.
    int pendingCount() const { return int(m_pending.size()); }
    // The button of a mask bit.
    QPushButton* button(int maskBit) const;
    // The button the default-button code gives the focus to.
    QPushButton* defaultButtonWidget() const;
    QTextEdit* memo() const { return m_memo; }
    QCheckBox* dontShowBox() const { return m_dontShow; }

    // Esc and the window's close button answer as the cancel buttons do.
    void reject() override;

signals:
    // The modal message has been answered.
    void modalFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Pending {
        int kind;
        QString text;
        int buttons;
        int defaultButton;
        QString soundCode;
    };
    void fill(int kind, const QString& text, int buttons, bool* dontShowFlag, int defaultButton);
    int runModal();
    void showPending();
    void focusDefault();

    QTextEdit* m_memo;
    QCheckBox* m_dontShow;
    QList<QPushButton*> m_buttons; // by mask bit
    bool* m_flag = nullptr;
    int m_defaultCode = dbLastShown;
    int m_shownMask = 0;
    bool m_modalBusy = false;
    bool m_shownModal = false;
    QList<Pending> m_pending;
};

extern TF_Dialog* F_Dialog;

} // namespace kalvero
