#pragma once

#include "U_DataWindow.h"

#include <QTimer>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QVBoxLayout;

namespace kalvero {

class TZorv_DBNav;

// The production-order register ("ZLECENIA"): the orders of a client in a warehouse with their items (products with
// quantity, price, expected date and recipe), downtimes and the files attached to the items; the summary of what was
// received, issued and sold against each order number; and the issue documents of the recipes' materials.
class TF_tsl_NryZlecen : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_tsl_NryZlecen(QWidget* parent = nullptr);
    ~TF_tsl_NryZlecen() override;

    // Reloads the orders (unless the header is edited), then the items, downtimes and files.
    void PobierzZlecenia();
    void PobierzPozycje();
    void PobierzPrzestoje();
    void PobierzDokumenty();
    // Checks the client typed in the client edit (-1 when unknown) and reloads.
    void SprawdzOdbiorce();
    // The summary query at once (what the 500 ms timer runs).
    void PokazPodsumowanie();
    void UruchomPodsumowanie();

    // The attached-file commands of the documents page.
    void ZaladujPlik();
    void OtworzPlik();

    // Enter in the item edit: one item found by code or name (as the search-type menu says) is taken, several open
    // the search window on the items of the kind.
    void SzukajIndeksu();
    // "Zapisz do CSV" of a page's grid; returns the proposed file name.
    QString ZapiszDoCSV(int strona, const std::function<QString(const QString&, const QString&)>& wybierzPlik = {});

    // A click on a title of the orders grid: sorted by that column, ascending, then descending on the next click.
    void SortujWg(int kolumna);
    int KolumnaSortu() const { return m_kolumnaSortu; }

    // The two issue buttons.
    void GenerujRW();
    void GenerujRWDlaZlecenia();

    void FillReportParams(TReportRequest& request) const override;

    QString ZlecenieUID() const { return m_zlecenieUID; }
    int IDOdbiorcy() const { return m_idOdbiorcy; }
    int NrMag() const { return m_nrMag; }
    TDataSet* ZlecDataSet() const { return m_zlec; }
    TDataSet* SzczDataSet() const { return m_szcz; }
    TDataSet* PrzestDataSet() const { return m_przest; }
    TDataSet* DokDataSet() const { return m_dok; }
    QTabWidget* PageCtrl() const { return m_pages; }
    QLineEdit* EdOdbiorca() const { return m_edOdbiorca; }
    QComboBox* Magazyny() const { return m_magazyn; }
    QCheckBox* TylkoBiezace() const { return m_tylkoBiezace; }
    QCheckBox* CbPodsumowanie() const { return m_cbPodsumowanie; }
    QLabel* LabPodsumowanieInfo() const { return m_labPodsumowanie; }
    QTimer* TimerPodsumowania() { return &m_timer; }
    TZorv_DBNav* NavMain() const { return m_navMain; }
    TZorv_DBNav* NavDetail() const { return m_navDetail; }
    TZorv_DBNav* NavDokumenty() const { return m_navDokumenty; }
    QComboBox* ListReceptura() const { return m_listReceptura; }

protected:
    void AfterShowData() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void zlecenieScrolled();
    void pozycjaScrolled();
    void nowyNaglowek();
    void nowaPozycja();
    void pokazIndeks();
    void wczytajReceptury(bool ustawPierwsza);
    void pokazIloscJednostkowa();
    // The checks of the order's typed dates against each other.
    void sprawdzajDaty();
    void zmianaStrony(int index);
    void ustawPrzyciski();
    void budujFiltry(QVBoxLayout* v);
    void budujStroneZlecen(TDataSource* dsZlec);
    void budujStronePozycji(TDataSource* dsSzcz);
    void budujStronePrzestojow(TDataSource* dsPrzest);
    void budujStroneDokumentow(TDataSource* dsDok);
    QString folderDokumentow() const;
    void poUsunieciuPliku(const QString& plik, const QString& uid);

    TDataSet* m_zlec;
    TDataSet* m_szcz;
    TDataSet* m_przest;
    TDataSet* m_dok;
    QString m_zlecenieUID;
    int m_idOdbiorcy = -1;
    int m_nrMag = -1;
    QString m_maskaNr;
    QString m_usuwanyPlik, m_usuwanyPlikUID;
    int m_poprzedniaStrona = 0;
    bool m_indeksZnany = true;
    QTimer m_timer;

    QTabWidget* m_pages;
    QLineEdit* m_edOdbiorca;
    QPushButton* m_btnPlatnik;
    QLabel* m_labFirma;
    QComboBox* m_magazyn;
    QCheckBox* m_tylkoBiezace;
    QCheckBox* m_cbPodsumowanie;
    QLabel* m_labPodsumowanie;
    QLineEdit* m_edMajster;
    QLineEdit* m_edKierZlec;
    QPushButton* m_btnGenRWDlaZlecenia;
    QPushButton* m_btnGenerujRW;
    QLabel* m_labNazwaIndeksu;
    QLabel* m_lblJM;
    QLabel* m_lblDivInfo;
    QComboBox* m_listReceptura;
    QComboBox* m_edWK;
    QComboBox* m_edSymbol;
    QPushButton* m_btnLoad;
    QPushButton* m_btnOpen;
    QLineEdit* m_edIndeks = nullptr;
    QPushButton* m_btnSzukaj = nullptr;
    QList<QTableView*> m_gridy;
    int m_kolumnaSortu = -1;
    QWidget* m_panEdDokOpis;
    TZorv_DBNav* m_navMain;
    TZorv_DBNav* m_navDetail;
    TZorv_DBNav* m_navPrzestoje;
    TZorv_DBNav* m_navDokumenty;
};

} // namespace kalvero
