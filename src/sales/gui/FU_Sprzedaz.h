#pragma once

#include "U_DataWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kalvero {

class TDateField;

// "Sprzedaż": the fastest road to an invoice or receipt. Items are found by text into the session's list, the
// quantities (and gross prices if wanted) typed into the grid; "Zapisz" has the database make the stock issue and the
// sales document from the chosen rows in one step, and the quick sale opens on the new document.
class TF_Sprzedaz : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_Sprzedaz(QWidget* parent = nullptr);
    ~TF_Sprzedaz() override;

    void Szukaj();
    void PrzeladujListe();
    // A click on a column title: that column again reverses the order, another one starts ascending.
    void SortujWg(int kolumna);
    void edIDOdbiorcyExit();
    // Creates the documents; true when the database made them.
    bool Zapisz();

    QTableWidget* Grid() const { return m_grid; }
    QLabel* SearchInfo() const { return m_labSearchInfo; }
    QString NowyUID() const { return m_nowyUID; }
    // The identity of a save whose answer was lost (empty when none): the next save repeats it.
    QString ZapisBezOdpowiedzi() const { return m_uidZapisu; }

protected:
    void AfterShowData() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void komorkaZmieniona(int row, int col);
    void wczytajListe();
    void podsumowanie();
    void terminZmieniony();
    void dniZmienione();
    void otworzDokument();
    DbConnection& conn() const;

    int m_idOdbiorcy = -1;
    bool m_ladowanie = false;
    bool m_dniBusy = false;
    int m_sortKolumna = 3;
    bool m_sortMalejaco = true;
    QString m_nowyUID;
    QString m_uidZapisu;
    QLineEdit* m_edSearch = nullptr;
    QPushButton* m_btnFind = nullptr;
    QCheckBox* m_cbFilter = nullptr;
    QTableWidget* m_grid = nullptr;
    QLabel* m_labSearchInfo = nullptr;
    QLineEdit* m_edIDOdbiorcy = nullptr;
    QLineEdit* m_edNazwaOdbiorcy = nullptr;
    QComboBox* m_listOdbiorcy = nullptr;
    QComboBox* m_listTypDok = nullptr;
    QComboBox* m_listKodyDok = nullptr;
    QComboBox* m_listSposobZaplaty = nullptr;
    TDateField* m_edTerminZaplaty = nullptr;
    QLineEdit* m_edTerminDni = nullptr;
    QLineEdit* m_edOpisFa = nullptr;
    QPushButton* m_btnSave = nullptr;
    QPushButton* m_btnClose = nullptr;
};

} // namespace kalvero
