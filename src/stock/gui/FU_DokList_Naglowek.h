#pragma once

#include "U_MyDB.h"
#include "U_StockExtrasDb.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimeEdit;
class QToolButton;

namespace kalvero {

class TDateField;

class TF_DokList;
class TListaPola;

// The smaller tools around the stock-document window's lists and header page: the order of the document list,
// the colours of the document grid, the information line, the two side panels (the sales document of a document;
// the item and the pallets of a line), the header's shipping row, intra-community codes, payment days, serving
// employee and order number, the invoice series of a new header, the finder's kind of number and the client
// filter. It lives as long as the window and works on the window's own lists and pages.
class TDokListDodatki : public QObject {
    Q_OBJECT
public:
    explicit TDokListDodatki(TF_DokList* w);
    ~TDokListDodatki() override;

    // --- the list ---
    // 0 by document number, 1 by order of entry; the list is read again.
    void UstawSortowanie(int value);
    int SortowanieDok() const;
    // The information line of the current level.
    void UstawInfo();
    // The document grid's columns for the current code.
    QList<FieldSetup> KolumnyDokumentow(bool wszystkieMagazyny) const;
    // The colour of a document row: 0 plain, 1 with a sales document, 2 without its purchase-register entry.
    int KolorWiersza(int row) const;

    // --- side panels: 0 the documents' panel, 1 the lines' panel ---
    // mode 0 a click, 1 setting up, 2 closing.
    void PrzelaczPanelBoczny(int panel, int mode);
    QToolButton* PrzyciskPanelu(int panel) const { return m_btnPanel[panel]; }
    QWidget* PanelBoczny(int panel) const { return m_panel[panel]; }
    QSplitter* Splitter(int panel) const { return m_split[panel]; }
    QLabel* InfoDokumentu() const { return m_infoDok; }
    QLabel* InfoIndeksu() const { return m_infoIndeks; }
    QTabWidget* ZakladkiPozycji() const { return m_zakladkiDS; }
    // The pallet registrations of the current line, on the lines' panel (rebuilt on every line scroll).
    void PokazRejestracjePalet();
    QWidget* RejestracjaPalet() const { return m_palety; }
    // The label of the current line; false when there is none.
    bool DrukujEtykiete();

    // --- the header ---
    void UstawDateZaladunku();
    void DataZaladunkuKlik();
    void DataZaladunkuZmieniona();
    void ZaladujListyWysylki();
    void TerminDniWpisany();
    void TerminZaplatyOpuszczony();
    // The employee found by the search window, or none (null), into the header being edited.
    void UstawPracownika(const QVariant& uid);
    void PokazPracownika();
    // The invoice number the next header of the code gets.
    QString NastepnyNrFaRR() const;
    QCheckBox* CbDataZaladunku() const { return m_cbDataZal; }
    TDateField* DataZaladunku() const { return m_edDataZal; }
    QTimeEdit* CzasZaladunku() const { return m_edCzasZal; }
    QLineEdit* TerminDni() const { return m_edTerminDni; }
    QLineEdit* ObslPracownik() const { return m_edPracownik; }

    // --- finder and client filter ---
    // 0 document number, 1 archive number, 2 order, 3 system order number, 4 production order.
    void UstawRodzajSzukania(int rodzaj);
    int RodzajSzukania() const { return m_rodzajSzukania; }
    bool SzukajDokumentu(const QString& text);
    void UstawPanelFiltru();
    void SzukajOdbiorcy();
    // "null" or the client's number as text.
    QString FiltrOdbiorcy() const { return m_filtrOdbiorcy; }
    QVariant IdFiltruOdbiorcy() const;
    QLineEdit* EdFiltrOdbiorcy() const { return m_edFiltr; }
    QWidget* PanelFiltru() const { return m_panFiltr; }

    // What the window runs when a level has been shown.
    void ListaPokazana();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildListTools();
    void buildSidePanels();
    void buildHeaderRows();
    void buildFinder();
    void kodPrzewiniety();
    void nowyNaglowek(TDataSet& ds);
    void naglowekPrzewiniety();
    void pozycjaPrzewinieta();
    void odbiorcaOpuszczony();
    void pokazInfoDokumentu();
    void pokazInfoIndeksu();
    void esc();
    void naglowekPokazany();
    bool naglowekEdytowany() const;
    TListaPola* lista(const QString& field, const QString& objectName, QWidget* row, QWidget* zamiast);
    QString sekcja() const;

    TF_DokList* w;
    int m_rodzajSzukania = 0;
    QString m_filtrOdbiorcy = QStringLiteral("null");
    bool m_ustawiam = false;

    QAction* m_miWgNru = nullptr;
    QAction* m_miWgKolejnosci = nullptr;
    QSplitter* m_split[2] = {};
    QWidget* m_panel[2] = {};
    QToolButton* m_btnPanel[2] = {};
    QLabel* m_infoDok = nullptr;
    QLabel* m_infoIndeks = nullptr;
    QTabWidget* m_zakladkiDS = nullptr;
    QWidget* m_tsPalety = nullptr;
    QPointer<QWidget> m_palety;
    QPushButton* m_btnEtykieta = nullptr;

    QCheckBox* m_cbDataZal = nullptr;
    TDateField* m_edDataZal = nullptr;
    QTimeEdit* m_edCzasZal = nullptr;
    TListaPola* m_kierowca = nullptr;
    TListaPola* m_pojazd = nullptr;
    TListaPola* m_naczepa = nullptr;
    TListaPola* m_kodTransportu = nullptr;
    TListaPola* m_kodTransakcji = nullptr;
    TListaPola* m_kodWarunkow = nullptr;
    QLineEdit* m_edTerminDni = nullptr;
    QPushButton* m_btnPracownik = nullptr;
    QLineEdit* m_edPracownik = nullptr;
    QPushButton* m_btnNrZlecenia = nullptr;

    QToolButton* m_btnFindType = nullptr;
    QMenu* m_pmFindType = nullptr;
    QWidget* m_panFiltr = nullptr;
    QLineEdit* m_edFiltr = nullptr;
    QPushButton* m_btnFiltr = nullptr;
    QPushButton* m_btnIDOdbiorcy = nullptr;
};

} // namespace kalvero
