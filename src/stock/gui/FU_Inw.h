#pragma once

#include "U_DataWindow.h"

#include <QPointer>
#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableView;

namespace kalvero {

class TZorv_DBEdit;
class TZorv_DBCheckBox;

// "Inwentaryzacja": the stocktakings of the current warehouse in the accounting period, their header, the count
// sheets, generating, deleting and loading sheets, and the trial and final settlement. The database builds the
// sheets, computes the differences and makes the settlement documents; the window collects what they need.
class TF_Inw : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_Inw(QWidget* parent = nullptr);
    ~TF_Inw() override;

    int InwID() const { return m_inwId; }
    TDataSet* InwDataSet() const { return m_inw; }
    TDataSet* SpisDataSet() const { return m_spis; }
    QTabWidget* Strony() const { return m_pages; }
    void FillReportParams(TReportRequest& request) const override;
    // Whether the current stocktaking is settled (its lines are then read-only).
    bool Rozliczona() const;

    // Page 3 and 4 commands, also pressed by their buttons.
    void Generuj();
    void UsunArkusz();
    void ImportZKolektora();
    void RozliczenieProbne();
    void RozliczenieOstateczne();
    void OcenPrzyciski();

    // The collector import has booked lines onto a sheet of this stocktaking.
    void PoImporcieZKolektora();

protected:
    void AfterShowData() override;
    void Activated() override;

private:
    QWidget* stronaDane();
    QWidget* stronaSpis();
    QWidget* stronaArkusz();
    QWidget* stronaRozliczenie();
    void wczytajWykaz();
    void poPrzewinieciu();
    void wczytajSpis();
    void wczytajArkusze();
    void wczytajRozliczenie();
    void status(QLabel* l, const QString& text);
    // The checks of the stocktaking's typed dates: within the period, the start no later than the end.
    void sprawdzajDatyInw();
    void znajdzIndeks();
    void zaproponujNumer(bool przychod);
    void sprawdzNumer(bool przychod);
    void wybierzAsortyment(int tag);
    QString okres() const;

    TDataSet* m_inw = nullptr;
    TDataSet* m_spis = nullptr;
    int m_inwId = 0;
    bool m_wgPartii = false;
    QTabWidget* m_pages = nullptr;
    QLabel* m_biezaca = nullptr;
    QLabel* m_asortNazwa = nullptr;
    QComboBox* m_wkInw = nullptr;
    TZorv_DBCheckBox* m_cbPartie = nullptr;
    QWidget* m_panInw = nullptr;
    QWidget* m_panSpis = nullptr;
    QTableView* m_gridSpis = nullptr;
    TZorv_DBNav* m_navSpis = nullptr;
    QComboBox* m_wkSpis = nullptr;
    QList<QWidget*> m_polaPartii;
    QWidget* m_panZnajdz = nullptr;
    QComboBox* m_wkZnajdz = nullptr;
    QLineEdit* m_znajdzIndeks = nullptr;
    QTableWidget* m_znalezione = nullptr;
    bool m_poEnter = false;
    // Page 3.
    QComboBox* m_wkArk = nullptr;
    QLabel* m_asortArk = nullptr;
    QString m_asortymentArk;
    QLineEdit* m_poczLp = nullptr;
    QLineEdit* m_nrArk = nullptr;
    QButtonGroup* m_kolejnosc = nullptr;
    QPushButton* m_generuj = nullptr;
    QPushButton* m_import = nullptr;
    QComboBox* m_arkusze = nullptr;
    QPushButton* m_usun = nullptr;
    QLabel* m_status3 = nullptr;
    // Page 4.
    QLineEdit* m_dataDok = nullptr;
    QComboBox* m_kodPrz = nullptr;
    QComboBox* m_kodRoz = nullptr;
    QLineEdit* m_nrPrz = nullptr;
    QLineEdit* m_nrRoz = nullptr;
    QPushButton* m_probne = nullptr;
    QPushButton* m_ostateczne = nullptr;
    QWidget* m_panRozl = nullptr;
    QLabel* m_status4 = nullptr;
    QPointer<QPushButton> m_szukajOd;
};

} // namespace kalvero
