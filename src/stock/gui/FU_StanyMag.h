#pragma once

#include "U_DataWindow.h"
#include "U_StanyMagDb.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QSplitter;
class QTableView;
class QToolButton;
class QTreeWidget;

namespace kalvero {

// "Stany magazynowe": the items of one card file of the current warehouse that match a typed name, code or serial
// number, with their stock and orders, and for the chosen item one of nine detail views (deliveries, documents,
// monthly turnover, stock per warehouse, documents in the period, colour, expiry-date, serial-number and location
// records). Colour, expiry and location stock may be corrected by hand where the user may.
class TF_StanyMag : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_StanyMag(QWidget* parent = nullptr);
    ~TF_StanyMag() override;

    void PobierzStany();
    void PobierzSzczegoly(TWidokStanow widok, int wk, const QString& indeks, bool szczegolyDostaw);
    void OdswiezSzczegoly();
    void DodajPozycjeKoloru(const QString& kolor);
    bool WybierzWK(int wk);
    // Opens the window at a stock-document line: its item's documents, positioned on that document.
    void PokazStanyDlaPozycji(int wk, const QString& indeks, const QString& dokUid);
    // Enter on a detail row: drill down a month, or open the row's document.
    void OtworzWiersz();
    void Wroc(); // back from one month to the months
    void SortujWg(int column);
    void KopiujZListy(int co); // 0 code, 1 name, 2 stock
    void EksportCSV();
    void ZapiszStan();
    QString Indeks() const { return m_indeks; }
    QString Status() const;
    QString TytulSzczegolow() const;
    TDataSet* Szczegoly() const { return m_szcz; }
    QTreeWidget* Lista() const { return m_lista; }

protected:
    void AfterShowData() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int wk() const;
    TWidokStanow widok() const;
    void ustawStatus(const QString& text);
    void wybranoPozycje();
    void zmienionoWidok();
    void ustawPoleFiltru();
    void ustawTytulSzczegolow();
    void pokazPanelZmianyStanu();
    void zapiszUstawienia();
    void wczytajUstawienia();
    void szukajWSzczegolach();
    void pokazCennik(const QString& indeks);

    TDataSet* m_szcz = nullptr;
    QString m_indeks;
    int m_szukajWg = 1;
    QString m_poleFiltru;
    bool m_wTrakcieOdczytu = false;
    int m_kolumnaSortowana = -1;
    bool m_rozwiniety = false;
    int m_miesiac = -1;
    int m_rok = -1;
    QToolButton* m_btnGet = nullptr;
    QToolButton* m_btnCompare = nullptr;
    QToolButton* m_btnSzczDostawy = nullptr;
    QSpinBox* m_spin = nullptr;
    QComboBox* m_cboLista = nullptr;
    QComboBox* m_listStany = nullptr;
    QComboBox* m_comboWK = nullptr;
    QPushButton* m_btnByField = nullptr;
    QLineEdit* m_edIndeks = nullptr;
    QWidget* m_panStan = nullptr;
    QLineEdit* m_edStan = nullptr;
    QPushButton* m_btnZapiszStan = nullptr;
    QPushButton* m_btnDodaj = nullptr;
    QLabel* m_labIndeks = nullptr;
    QTreeWidget* m_lista = nullptr;
    QSplitter* m_splitter = nullptr;
    QLabel* m_labSzcz = nullptr;
    QLabel* m_lblFiltr = nullptr;
    QLineEdit* m_edSearch = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_status = nullptr;
};

// The stock-document window's "1. Stany magazynowe": the browser opened at the item and document of a line.
void PokazStanyDlaPozycji(int wk, const QString& indeks, const QString& dokUid);

} // namespace kalvero
