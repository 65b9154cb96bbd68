#pragma once

#include "U_DataWindow.h"
#include "U_KontrolerLinii.h"
#include "U_LiniaDokumentu.h"
#include "U_OrdersGui.h"

#include <QTimer>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace kalvero {

class TIndeksSzukaj;
class TZorv_DBKeyList;
class TZorv_DBNav;

// Customer orders ("ZAMÓWIENIA") of the current warehouse: the list filtered by state and client, the header and
// line editors (lines typed through the stock documents' line), the stock, margin and totals beside them, and the
// three commands that realise the current order: an issue of chosen lines, a production order, the materials list.
class TF_tbl_Zamowienia : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_tbl_Zamowienia(QWidget* parent = nullptr);
    ~TF_tbl_Zamowienia() override;

    // Re-reads the list with the filters (not while the header is edited), keeping the current order.
    void PobierzZamowienia();
    void PobierzPozycje();
    // The state filter's choice (-1: all) and the client typed in the filter box (-1 when unknown).
    void cbStanListChange();
    void SprawdzFiltrKlienta();
    // Leaving the header's client box / the line's item box while editing.
    void SprawdzKlienta();
    void SprawdzIndeks();
    void PokazPodsumowanie();
    // The client's codes of the line's item and the client's quantity (the ordered quantity in the client's unit of
    // the chosen code) while the line is edited; with the codes typed freely, the ordered quantity.
    void PobierzIloscKlienta();
    // A click on a column title of the list: ascending, then descending on the same column.
    void SortujWg(int kolumna);

    void GenerujWydanie();
    void GenerujZlecenie();
    void ZamowienieTowMat();

    void FillReportParams(TReportRequest& request) const override;
    // The import/export command of the main toolbar: the EDI order import, which the program wires at start.
    bool ImportEksportDokumentu() override { return ImportZamowien && ImportZamowien(); }
    static inline std::function<bool()> ImportZamowien;

    QString ZamUID() const { return m_zamUID; }
    int FiltrStatus() const { return m_filtrStatus; }
    int FiltrIDOdbiorcy() const { return m_filtrIDOdbiorcy; }
    bool PominOdswiezenie = false;
    int KolumnaSortu() const { return m_kolumnaSortu; }
    TDataSet* ZamDataSet() const { return m_zam; }
    TDataSet* SzczDataSet() const { return m_szcz; }
    QComboBox* CbStanList() const { return m_cbStanList; }
    QComboBox* ListStan() const { return m_listStan; }
    QLineEdit* EdIdOdbiorcy() const { return m_edIdOdbiorcy; }
    QLabel* LabFirma() const { return m_labFirma; }
    QLabel* Podsumowanie(int i) const { return m_sumy[i]; }
    QLabel* LabStanZam() const { return m_labStanZam; }
    QLabel* LabStanFakt() const { return m_labStanFakt; }
    QLabel* LabMarza() const { return m_labMarza; }
    QLineEdit* EdIndeksKlienta() const { return m_edIndeksKlienta; }
    TZorv_DBKeyList* DbcbIndeksKlienta() const { return m_dbcbIndeksKlienta; }
    // "Config"/"IndeksKlienta" 0: the client's codes are chosen from the client's dictionary.
    bool SlownikIndeksowKlienta() const { return m_slownikKlienta; }
    TIndeksSzukaj* SzukajIndeksu() const { return m_szukajIndeksu; }
    QTabWidget* Strony() const { return m_pages; }
    TZorv_DBNav* NavMain() const { return m_navMain; }
    TZorv_DBNav* NavDetail() const { return m_navDetail; }
    QTimer* CheckTimer() { return &m_timer; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void zamowienieScrolled();
    void pozycjaScrolled();
    void nowyNaglowek();
    void nowaPozycja();
    void pokazDateRealizacji();
    void cenaZmieniona(bool netto);
    void indeksKlientaZmieniony();
    void pokazMarze();
    void budujStroneZamowien(TDataSource* dsZam);
    void budujStronePozycji(TDataSource* dsSzcz);
    bool brakZamowienia();

    TDataSet* m_zam;
    TDataSet* m_szcz;
    TLiniaDokumentu m_linia;
    TKontrolerLinii m_kontroler; // the net and gross prices following each other
    QString m_zamUID;
    int m_filtrStatus = -1;
    int m_filtrIDOdbiorcy = -1;
    int m_kolumnaSortu = -1;
    QTimer m_timer;

    QTabWidget* m_pages;
    QComboBox* m_cbStanList;
    QComboBox* m_listStan;
    QLineEdit* m_edIdOdbiorcy;
    QLabel* m_labFirma;
    QLabel* m_labNrZam;
    QLabel* m_labNazwaFirmy;
    QLineEdit* m_meTerminRealizacji;
    QLineEdit* m_edObslPrac;
    QComboBox* m_edWK;
    QLabel* m_labNazwaIndeksu;
    QLabel* m_labStanZam;
    QLabel* m_labStanFakt;
    QLabel* m_labMarza;
    QLabel* m_sumy[5];
    QTableView* m_gridMain;
    QTableView* m_gridDetail;
    QWidget* m_panKlawisze;
    QLineEdit* m_edIndeksKlienta;
    TZorv_DBKeyList* m_dbcbIndeksKlienta;
    bool m_slownikKlienta = true;
    TIndeksSzukaj* m_szukajIndeksu;
    TZorv_DBNav* m_navMain;
    TZorv_DBNav* m_navDetail;
    OrdersGui::TKolkoNaStrzalki m_kolko;
};

} // namespace kalvero
