#pragma once

#include "U_CenyDb.h"
#include "U_Currency.h"
#include "U_DataWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QVBoxLayout;

namespace kalvero {

class TZorv_DBLookupComboBox;

// The price-list editor ("Kartoteka cen"): every item of a card with its price rows, filtered by card, item and
// text, with the current row's deliveries and average margin under the list and a margin panel for prices set
// from a stock document. Net and gross of a row follow each other at the item's VAT rate.
class TF_Cennik : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_Cennik(QWidget* parent = nullptr);
    ~TF_Cennik() override;

    void UstawFiltrIndeksu(int wk, const QString& indeks);
    void UsunFiltrIndeksu();
    // The main window's "fetch all rows": the item filter is dropped.
    bool GetAllRecords() override {
        UsunFiltrIndeksu();
        return true;
    }
    void PokazPanelMarzy();
    void Filtruj(bool wszystkie);
    void PobierzTabele();
    // The filter the list was last loaded with (the price-change picker reloads from it).
    FiltrCennika Filtr() const { return m_filtr; }
    // The average-margin tool: the row's net price for the percentage in its box.
    void AktualizujProcent();
    void PobierzDetale();
    // The price-change picker on the rows listed.
    void ZmianaCeny();

    Currency CenaZakupuPanelu, CenaNettoPanelu, CenaBruttoPanelu;
    TDataSet* Lista() const { return m_ds; }
    QComboBox* KartaBox() const { return m_karta; }
    QLineEdit* TekstEdit() const { return m_tekst; }
    QCheckBox* OdPoczatku() const { return m_odPoczatku; }
    QLineEdit* ProcentEdit() const { return m_procent; }
    QLineEdit* MarzaPanelu() const { return m_marzaPanelu; }
    QLineEdit* NettoPanelu() const { return m_nettoPanelu; }
    QLineEdit* BruttoPanelu() const { return m_bruttoPanelu; }
    QWidget* PanelMarzy() const { return m_panelMarzy; }

protected:
    void AfterShowData() override;

private:
    void budujFiltr(QVBoxLayout* root);
    void budujEdycje(QVBoxLayout* root, TDataSource* src);
    void budujPanelMarzy(QVBoxLayout* root);
    void wypelnijIndeksy();
    void setEditing(bool editing);
    void newRow(TDataSet& ds);
    void pokazDaneIndeksu();
    void zmianaTypu(bool clearFields);
    void marzaPaneluExit();
    void nettoPaneluExit();
    void bruttoPaneluExit();

    TDataSet* m_ds = nullptr;
    FiltrCennika m_filtr;
    QWidget* m_filtrPanel = nullptr;
    QComboBox* m_karta = nullptr;
    QComboBox* m_indeks = nullptr;
    QLineEdit* m_tekst = nullptr;
    QCheckBox* m_odPoczatku = nullptr;
    QTableWidget* m_detale = nullptr;
    QLineEdit* m_procent = nullptr;
    QPushButton* m_aktualizujProcent = nullptr;
    QLabel* m_procentLabel = nullptr;
    QWidget* m_editPanel = nullptr;
    QComboBox* m_indeksEdit = nullptr;
    QComboBox* m_typ = nullptr;
    TZorv_DBLookupComboBox* m_typWartosc = nullptr;
    QLabel* m_nazwa = nullptr;
    QLabel* m_vatLabel = nullptr;
    QWidget* m_panelMarzy = nullptr;
    QLineEdit* m_marzaPanelu = nullptr;
    QLineEdit* m_nettoPanelu = nullptr;
    QLineEdit* m_bruttoPanelu = nullptr;
    QTimer* m_timer = nullptr;
    QVariant m_vat; // the edited item's VAT symbol; Null when the item is unknown
    bool m_recalc = false;
    int m_setup = 0;
};

} // namespace kalvero
