#pragma once

#include "FU_MDWindow.h"

class QComboBox;

namespace kalvero {

class TZorv_DBEdit;

// The assortment dictionary ("ASORTYMENT"): nodes are added, edited and deleted here; the main window's tree
// panel stays visible meanwhile and follows the current row. A new sub-node goes under the row that was current
// when Add was pressed; the database gives it its identifier and its path of names.
class TF_tsl_Asortyment : public TMDWindow {
    Q_OBJECT
public:
    explicit TF_tsl_Asortyment(QWidget* parent = nullptr);
    ~TF_tsl_Asortyment() override;
    QComboBox* Typ() const { return m_typ; }
    // Chooses "GŁÓWNY" or "PODRZĘDNY" while a row is edited.
    void UstawTyp(const QString& typ);

protected:
    void FormCreateData() override;
    void EditStateChanged(bool inEdit) override;

private:
    void beforeSave();
    QComboBox* m_typ = nullptr;
    TZorv_DBEdit* m_nazwa = nullptr;
    int m_rememberedId = -1;
    QString m_rememberedPath;
};

} // namespace kalvero
