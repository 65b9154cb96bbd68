#pragma once

#include "FU_MDWindow.h"

class QComboBox;
class QMenu;

namespace kalvero {

class TZorv_DBEdit;
class TZorv_DBLookupComboBox;

// The posting rules of the transfer: of documents ("Algorytmy transmisji dokumentów", tblTransmisjaFK) or of
// payments ("Algorytmy transmisji zapłat", tblTransmisjaFK_Wyc). One window for both; the payment rules have no
// document code, client status, card index, assortment, payment method, formula or contractor, and no sort or
// formula menus. "Drukuj" previews the rules' printout.
class TF_AlgTranFK : public TMDWindow {
    Q_OBJECT
public:
    explicit TF_AlgTranFK(bool platnosci, QWidget* parent = nullptr);

    // The grid's order: 1 "Magazyn, Lp", 2 "Magazyn, Kod dok., Lp"; the same rule stays current.
    void Sortuj(int order);
    int Sort() const { return m_sort; }
    // Inserts a formula token at the caret (only while the row is edited); the caret goes just inside its
    // parentheses either way.
    void WstawFunkcje(const QString& token);
    // The formula tokens of the function menu.
    static QStringList Funkcje();

protected:
    void FormCreateData() override;
    void EditStateChanged(bool inEdit) override;

private:
    void kodyMagazynu();

    bool m_platnosci;
    int m_sort = 1;
    TZorv_DBEdit* m_xAlg = nullptr;
    TZorv_DBLookupComboBox* m_wMag = nullptr;
    TZorv_DBLookupComboBox* m_kod = nullptr;
    TDataSet* m_kody = nullptr;
    TZorv_DBEdit* m_id = nullptr;
};

void InstallAlgTranFKWindows();

} // namespace kalvero
