#pragma once

#include "U_DataWindow.h"
#include "U_IntrastatXml.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kalvero {

// "Tworzenie pliku XML": the Intrastat declaration file of the parameters the parameter window's "Plik XML" left
// behind. The user picks a folder and a name; a written file closes the window.
class TF_IntrastatXML : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_IntrastatXML(const TMyVarItems& params, QWidget* parent = nullptr);

    void bltScClick();
    void btnYESClick();
    void btnNOClick();
    bool TworzXML(QStringList& lines);
    const TIntrastatParams& Params() const { return m_p; }

protected:
    void AfterShowData() override;

private:
    void say(const QString& text);
    QString section() const;

    TIntrastatParams m_p;
    bool m_paramsOk = false;
    QLineEdit* m_xXMLs = nullptr;
    QLineEdit* m_xXMLp = nullptr;
    QLabel* m_paUwagi = nullptr;
    QLabel* m_paUw1 = nullptr;
    QWidget* m_paKlawisze = nullptr;
};

void InstallIntrastatXMLWindow();

} // namespace kalvero
