#pragma once

#include "U_Currency.h"
#include "U_DataWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QVBoxLayout;

namespace kalvero {

class TZorv_DBEdit;

// The purchase register: the invoices received from the suppliers of the current warehouse with their amount due
// and term, their VAT lines checked against the amount due, and the payments made against them; overdue days and
// the remaining amount are worked out when the list is read.
class TF_tbl_RejZakupu : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_tbl_RejZakupu(QWidget* parent = nullptr);

    // Shows the supplier's invoices (and positions on the one of the stock document, when given).
    void UstawDokument(int idOdbiorcy, const QString& dokTransUID);
    // Reloads the list with the filters (skipped while the header is edited).
    void Wczytaj();
    bool PokazNaleznosciKontrahenta() override;

    QString RejUID() const { return m_rejUID; }
    QString NrFakturyZDokumentu; // proposed for a new header by the stock-document window

    TDataSet* RejDataSet() const { return m_rej; }
    TDataSet* SzczDataSet() const { return m_szcz; }
    TDataSet* WplatyDataSet() const { return m_wplaty; }
    QComboBox* ListTyp() const { return m_listTyp; }
    QComboBox* ListTypDok() const { return m_listTypDok; }
    QLineEdit* EdIDOdbiorcy() const { return m_edFiltr; }
    QComboBox* EdVat() const { return m_edVat; }
    QLabel* LblNiezgodne() const { return m_lblNiezgodne; }
    QLabel* LabSumaSzcz() const { return m_labSumaSzcz; }
    QLabel* LabSumaWplaty() const { return m_labSumaWplaty; }
    QLabel* LabSumaPoz() const { return m_labSumaPoz; }
    QLineEdit* MeTerminRealizacji() const { return m_meTermin; }
    QTabWidget* Pages() const { return m_pages; }
    // The VAT-line check and the remaining amount as they are shown now.
    void SprawdzSzczegoly();
    void PokazPozostalo();
    // Sets TerminDni from a typed due date ("dd-MM-yyyy") while the header is edited; false when no date.
    bool UstawTerminZDaty(const QString& text);

private:
    void headerScrolled();
    void pokazTermin();
    void pokazListySzczegolu();
    void liczVat();
    void budujFiltr(QVBoxLayout* v);
    QTableView* budujStroneFaktur(TDataSource* dsRej);
    void budujStroneSzczegolow(TDataSource* dsSzcz);
    void budujStroneWplat(TDataSource* dsWpl);
    bool headerEditing() const;

    TDataSet* m_rej;
    TDataSet* m_szcz;
    TDataSet* m_wplaty;
    QString m_rejUID;
    int m_filtrIDOdbiorcy = 0;
    QString m_filtrDokTransUID;
    int m_filtrZaplaty = -1;
    Currency m_sumaWplat;
    QTabWidget* m_pages;
    QComboBox* m_listTyp;
    QLineEdit* m_edFiltr;
    QComboBox* m_listTypDok;
    QLabel* m_labNrFa;
    QLabel* m_labNazwaFirmy;
    QLineEdit* m_meTermin;
    TZorv_DBEdit* m_dbEdIDOdbiorcy;
    QWidget* m_panHeader;
    QComboBox* m_edGrupaPod;
    QComboBox* m_edVat;
    QWidget* m_panSzcz;
    QWidget* m_panWplaty;
    QLabel* m_lblNiezgodne;
    QLabel* m_labSumaSzcz;
    QLabel* m_labSumaWplaty;
    QLabel* m_labSumaPoz;
};

} // namespace kalvero
