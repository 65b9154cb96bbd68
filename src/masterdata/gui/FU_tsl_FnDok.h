#pragma once

#include "FU_MDWindow.h"

class QComboBox;

namespace kalvero {

// The document functions ("FUNKCJE DOKUMENTÓW"): a function is chosen from the names the settings give, and
// its directions follow from its number.
class TF_tsl_FnDok : public TMDWindow {
    Q_OBJECT
public:
    explicit TF_tsl_FnDok(QWidget* parent = nullptr);
    QComboBox* ListaNazw() const { return m_nazwa; }
    // Chooses the entry of the name list at that index.
    void WybierzNazwe(int index);

protected:
    void FormCreateData() override;

private:
    QComboBox* m_nazwa = nullptr;
};

} // namespace kalvero
