#pragma once

#include "FU_MDWindow.h"
#include "U_SessionDb.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kalvero {

// The item-code format ("Format indeksu"): per position of the code its name, the auto-numbered span that
// starts there and the characters allowed in it. The allowed values are the window's dataset; the position's
// name and span are saved by "zapisz".
class TF_tbl_FormatIndeksu : public TMDWindow {
    Q_OBJECT
public:
    explicit TF_tbl_FormatIndeksu(QWidget* parent = nullptr);
    ~TF_tbl_FormatIndeksu() override;
    void WybierzPole(int pozycja);
    int Pozycja() const { return m_pozycja; }
    QLineEdit* NazwaPola() const { return m_nazwa; }
    QLineEdit* Szerokosc() const { return m_szer; }
    QToolButton* Przycisk(int pozycja) const;
    // "zapisz": the position's name and span.
    void Zapisz();
    // Leaving the width edit: the accepted width, or 0.
    void SprawdzSzerokosc();
    const TFormatIndeksLista& Format() const { return m_format; }

protected:
    void FormCreateData() override;
    void EditStateChanged(bool inEdit) override;

private:
    void paintButtons();
    void loadPosition();

    TDataSet* m_pole = nullptr;
    int m_pozycja = 1;
    QButtonGroup* m_group = nullptr;
    QList<QToolButton*> m_buttons;
    QLineEdit* m_nazwa = nullptr;
    QLineEdit* m_szer = nullptr;
    QWidget* m_panelPola = nullptr;
    TFormatIndeksLista m_format;
};

} // namespace kalvero
