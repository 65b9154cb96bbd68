#pragma once

#include "U_DataWindow.h"
#include "U_ProdukcjaDb.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QVBoxLayout;

namespace kalvero {

class TBazaFK;
class TZorv_DBNav;

// "Kalkulacje kosztowe wyrobów gotowych": cost calculations of finished goods, a header per calculation with its
// weight per unit and four lists of cost lines (raw materials from a recipe, and three kinds of overheads from the
// accounting database through the cost-transfer algorithms), their TKW and full unit cost, approval and printout.
class TF_KalkC : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_KalkC(QWidget* parent = nullptr);
    ~TF_KalkC() override;

    // Recalculations: 0 the whole calculation, 1 raw materials, 5, 7, 9 one overhead type. Errors are shown and
    // the window stays as it was. True when done.
    bool Przelicz(int co);
    bool Zatwierdz();
    void PokazFiltr(const ProdukcjaDb::TFiltrKalkulacji& f, const QString& opis);
    void TylkoBiezacyIndeks();
    void WszystkieKalkulacje();
    void Drukuj(int rodzaj);
    void PobierzWykaz();
    void PokazLinie(int strona);
    // The production panel of the header's item and the indicator menu built from it.
    void PokazProdukcje();
    QWidget* PanProd() const { return m_panProd; }
    QMenu* MenuWskaznika() const { return m_pmWsk; }
    QComboBox* OkresProdukcji() const { return m_wOkrP; }

    TDataSet* Wykaz() const { return m_wykaz; }
    TDataSet* Linie(int typ) const;
    QTabWidget* Pages() const { return m_pages; }
    QMenu* MenuPM1() const { return m_pm1; }
    QComboBox* XBaza() const { return m_xBaza; }
    QComboBox* XJK() const { return m_xJK; }
    QLabel* Suma(int typ) const;
    QLabel* Naglowek() const { return m_panNap; }
    int JK() const { return m_jk; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    int biezacyNr() const;
    bool zatwierdzona() const;
    void poZapisieNaglowka();
    void pokazSumy(const ProdukcjaDb::TSumyKalkulacji& s);
    void wczytajJednostki();
    void wczytajReceptury();
    TBazaFK* bazaFK();
    void ustawNawigatory();
    void budujPasek(QVBoxLayout* v);
    void budujStroneWykazu(TDataSource* src);
    QWidget* budujStroneLinii(int i);

    TDataSet* m_wykaz;
    TDataSet* m_linie[4];
    int m_linieNr[4] = {-1, -1, -1, -1};
    ProdukcjaDb::TFiltrKalkulacji m_filtr;
    bool m_nowy = false;
    QString m_nowyUID;
    int m_jk = 0;
    std::unique_ptr<TBazaFK> m_baza;
    QString m_bazaNazwa;
    QTabWidget* m_pages;
    QLabel* m_panNap;
    QLabel* m_sumy[4];
    QComboBox* m_xBaza;
    QComboBox* m_xJK;
    QComboBox* m_edWK;
    QComboBox* m_edReceptura;
    QComboBox* m_edAlg;
    QComboBox* m_edTyp;
    QComboBox* m_edTypFK;
    QMenu* m_pm1;
    QMenu* m_pmWsk;
    QWidget* m_panProd;
    QLabel* m_lblProd;
    QComboBox* m_wOkrP;
    TZorv_DBNav* m_nav;
    TZorv_DBNav* m_navLinie[4];
};

// "Filtrowanie pokazywanych kalkulacji kosztowych wyrobów gotowych": index and name masks for the calculations list.
class TF_KalkC1 : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_KalkC1(QWidget* parent = nullptr);
    void Zastosuj();
    QLineEdit* MInd() const { return m_ind; }
    QLineEdit* MNaz() const { return m_naz; }

private:
    QLineEdit* m_ind;
    QLineEdit* m_naz;
};

} // namespace kalvero
