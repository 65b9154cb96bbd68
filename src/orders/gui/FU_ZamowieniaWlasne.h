#pragma once

#include "U_DataWindow.h"
#include "U_OrdersGui.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;

namespace kalvero {

class TDateField;

class TZorv_DBNav;

// "Zamówienia własne": orders to suppliers, current or archived, with the header and line editors, the generator
// that fills an order from minimum stocks, archiving of fully received orders and the receipt made from an order
// through the picker. Lines carry a "usuń" link that deletes them at once.
class Tf_ZamowieniaWlasne : public TDataWindow {
    Q_OBJECT
public:
    explicit Tf_ZamowieniaWlasne(QWidget* parent = nullptr);
    ~Tf_ZamowieniaWlasne() override;

    // Re-reads the list (not while the header is edited), keeping the current order; then its lines.
    void PobierzZamowieniaWlasne();
    void PobierzPozycje();
    // Leaving the supplier box / the line's item box while editing.
    void SprawdzDostawce();
    void SprawdzIndeks();
    // The payment days typed while editing set the payment date from the delivery date (today without one).
    void UstawTerminZDni();
    void UstawAsortyment(int asortyment);
    void Generuj();
    void ArchiwizujZrealizowane();
    void WygenerujPZ();
    // The "usuń" link of the current line.
    void UsunPozycje();
    void SortujWg(QTableView* grid, int kolumna);

    void FillReportParams(TReportRequest& request) const override;

    QString ZamWlUID() const { return m_zamWlUID; }
    int WybranyAsortyment() const { return m_asortyment; }
    TDataSet* ZamWlDataSet() const { return m_zam; }
    TDataSet* SzczDataSet() const { return m_szcz; }
    QTabWidget* Strony() const { return m_pages; }
    QTabWidget* StronyNaglowka() const { return m_pagesMain; }
    QTabWidget* StronyPozycji() const { return m_pagesDetail; }
    QCheckBox* CbArchiwalne() const { return m_cbArchiwalne; }
    QComboBox* KodGenerowania() const { return m_listKodyDok; }
    TDateField* DataOd() const { return m_edDataOd; }
    QLineEdit* TerminDni() const { return m_edTerminDni; }
    QLabel* LinkUsun() const { return m_link; }
    QTableView* GridMain() const { return m_gridMain; }
    QTableView* GridDetail() const { return m_gridDetail; }
    TZorv_DBNav* NavMain() const { return m_navMain; }
    TZorv_DBNav* NavDetail() const { return m_navDetail; }
    QWidget* PanGenerowanie() const { return m_panGenerowanie; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void pokazLiczbePozycji();
    void zamowienieScrolled();
    void pozycjaScrolled();
    void nowyNaglowek();
    void nowaPozycja();
    void pokazTerminDni();
    void polozLink();
    void budujStroneZamowien(TDataSource* dsZam);
    void budujStronePozycji(TDataSource* dsSzcz);
    bool brakZamowienia();

    TDataSet* m_zam;
    TDataSet* m_szcz;
    QString m_zamWlUID;
    int m_asortyment = -1;
    QString m_ostatniNrZlec;
    int m_ostatniNrZam = 0;
    bool m_wczytywanie = false;

    QTabWidget* m_pages;
    QTabWidget* m_pagesMain;
    QTabWidget* m_pagesDetail;
    QTableView* m_gridMain;
    QTableView* m_gridDetail;
    QCheckBox* m_cbArchiwalne;
    QLabel* m_labFirma;
    QLineEdit* m_edTerminDni;
    QLineEdit* m_edObslPrac;
    QComboBox* m_listMagazyn;
    QComboBox* m_listSposobyZaplat;
    QWidget* m_panGenerowanie;
    QComboBox* m_listKodyDok;
    TDateField* m_edDataOd;
    QLabel* m_labAsortyment;
    QComboBox* m_listEdWk;
    QLabel* m_labNazwa;
    QLabel* m_labJM;
    QLabel* m_link;
    TZorv_DBNav* m_navMain;
    TZorv_DBNav* m_navDetail;
    OrdersGui::TKolkoNaStrzalki m_kolko;
};

} // namespace kalvero
