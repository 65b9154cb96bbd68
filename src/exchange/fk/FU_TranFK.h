#pragma once

#include "RU_TranFKProt.h"
#include "U_DataWindow.h"
#include "U_TranFKRun.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kalvero {

// The transfer to the accounting program: documents ("Transmisja dokumentów do FK") or payments ("Transmisja
// zapłat do FK"). One window for both; the payment transfer has no scope, suffix, layout choice or register files.
// The run itself is RunTranFK / RunTranFKWyc; the window collects its parameters, shows its status and remarks,
// and closes after a finished run.
class TF_TranFK : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_TranFK(bool platnosci, QWidget* parent = nullptr);

    // The button-state step: visibility, the run button, default file names.
    void UpdateState();
    // The run of "btnDo"; the window closes after a finished run.
    void btnDoClick();
    const TTranFKResult& LastResult() const { return m_result; }
    // The protocol of the last finished run: its mode, dates, warehouse and files.
    void FillReportParams(TReportRequest& request) const override;

protected:
    void AfterShowData() override;
    void closeEvent(QCloseEvent* e) override;

private:
    QLineEdit* edit(const QString& name, int maxLength = 0);
    void setDefaultNames(bool replace);
    QString section() const;

    bool m_platnosci;
    bool m_filling = false;
    QFormLayout* m_form = nullptr;
    QComboBox* m_listTransmisja = nullptr;
    QCheckBox* m_xPoprz = nullptr;
    QLineEdit* m_WDataDo = nullptr;
    QLineEdit* m_wPrzyrostek = nullptr;
    QComboBox* m_WMag = nullptr;
    QComboBox* m_xCo = nullptr;
    QLineEdit* m_WSc = nullptr;
    QLineEdit* m_WAlg = nullptr;
    QLineEdit* m_WRej = nullptr;
    QLineEdit* m_WRejZ = nullptr;
    QLineEdit* m_WOdb = nullptr;
    QLineEdit* m_W_ww = nullptr;
    QWidget* m_panPliki = nullptr;
    QLabel* m_P_Uwagi = nullptr;
    QPlainTextEdit* m_memUwagi = nullptr;
    QPushButton* m_btnDo = nullptr;
    TTranFKResult m_result;
    TFkProtokolRun m_protokol;
};

// Registers both transfer windows over their menu items.
void InstallTranFKWindow();

} // namespace kalvero
