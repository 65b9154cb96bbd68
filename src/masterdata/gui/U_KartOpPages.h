#pragma once

#include <QObject>
#include <QPointer>

class QBoxLayout;
class QLabel;
class QListWidget;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QWidget;

namespace kalvero {

class TDataSet;
class TDataSource;
class TIndeksSzukaj;
class TDataWindow;
class TZorv_DBNav;

// The item window's pages after the first three ("&5. Stany magazynowe", "&6. Receptury", "&7. Zamienniki",
// "&8. Nazwy obce"), added to the window's page control, and its tools ("Cennik (lewy Alt + C)", "Skopiuj z
// indeksu") in the window's top bar, following its item dataset.
class TKartOpPages : public QObject {
    Q_OBJECT
public:
    // The tools go to the end of `toolBar`, the window's bar above the pages.
    TKartOpPages(QWidget* window, QTabWidget* pages, TDataSet* item, QBoxLayout* toolBar);
    ~TKartOpPages() override;

    // The item's current key; empty code when there is no item.
    int WK() const;
    QString Indeks() const;
    QString UID() const;

    // Page 5.
    void PokazStan();
    void WybierzSzczegoly(int linia);
    // A double-click on a row of the details: a month of line 2 shows its documents; a row naming a document
    // opens the stock-document window at it.
    void SzczegolyDwuklik(int row);
    int Linia() const { return m_linia; }
    void ZapiszStan();
    QTableWidget* Szczegoly() const { return m_details; }
    QListWidget* Linie() const { return m_lines; }
    QLabel* StanLabel() const { return m_summary; }
    // Page 6.
    void WczytajReceptury();
    void OtworzLinie();
    void PokazRozwiniecie();
    void KopiujRecepture();
    QLabel* WartoscReceptury() const { return m_recValue; }
    TDataSet* Receptury() const { return m_rec; }
    // Page 7.
    void WczytajZamienniki();
    TDataSet* Zamienniki() const { return m_subst; }
    TIndeksSzukaj* SzukanieZamiennika() const { return m_substSearch; }
    // Leaving the substitute's code: an item missing from its card is cleared.
    void SprawdzZamiennik();
    // Page 8.
    void WczytajNazwyObce();
    TDataSet* NazwyObce() const { return m_names; }
    // Tools.
    void PokazCennik();
    void SkopiujZIndeksu();
    // The colour picker's receiver: a colour row of quantity 0 for the current item.
    void DodajPozycjeKoloru(const QString& kolor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void itemScrolled();
    void pokazSzczegoly(int linia);
    QString komorka(int row, const QString& field) const;
    QWidget* stockPage();
    QWidget* recipePage();
    QWidget* substitutePage();
    QWidget* namesPage();
    QTableView* grid(QWidget* parent, const QString& name, TDataSet* ds);
    TZorv_DBNav* nav(QWidget* parent, const QString& name, TDataSet* ds);

    QPointer<QWidget> m_window;
    QTabWidget* m_pages;
    TDataSet* m_item;
    TDataSet* m_rec = nullptr;
    TDataSet* m_subst = nullptr;
    TIndeksSzukaj* m_substSearch = nullptr;
    TDataSet* m_names = nullptr;
    int m_stockPage = -1, m_recPage = -1, m_substPage = -1, m_namesPage = -1;
    QLabel* m_summary = nullptr;
    QListWidget* m_lines = nullptr;
    QTableWidget* m_details = nullptr;
    QLabel* m_month = nullptr;
    QLineEdit* m_stan = nullptr;
    QPushButton* m_zapisz = nullptr;
    QPushButton* m_dodaj = nullptr;
    QLabel* m_recValue = nullptr;
    int m_linia = -1;
    int m_mies = 0, m_rok = 0;
};

} // namespace kalvero
