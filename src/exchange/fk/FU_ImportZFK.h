#pragma once

#include "RU_TranFKProt.h"
#include "U_DataWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kalvero {

// The imports from the accounting program: its receivables ("Przeniesienie należności z FK", into
// tblNaleznosciFK) or the payments it booked ("Przeniesienie wpłat z FK", into the payments register, with the
// bank they came to and a protocol). One window for both; each import is one transaction, and a finished one closes
// the window.
class TF_ImportZFK : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_ImportZFK(bool wplaty, QWidget* parent = nullptr);

    void btnDoClick();
    void UpdateState();
    QString Folder() const { return m_folder; }
    // The protocol of the payments the last import booked: the file and its lines booked.
    void FillReportParams(TReportRequest& request) const override;

protected:
    void AfterShowData() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void say(const QString& text);
    QString section() const;

    bool m_wplaty;
    QString m_folder;
    QLineEdit* m_WZbior = nullptr;
    QComboBox* m_wBank = nullptr;
    QLabel* m_P_Uwagi = nullptr;
    QPushButton* m_btnDo = nullptr;
    TFkProtokolRun m_protokol;
    bool m_zaksiegowane = false;
};

void InstallImportZFKWindows();

} // namespace kalvero
