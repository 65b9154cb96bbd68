#pragma once

#include "U_DataWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kalvero {

class TZorv_DBEdit;
class TZorv_DBLookupComboBox;

// The payments register: headers of one payment kind in the current warehouse (a bank statement, a cash report,
// turnover payments, a day's retail takings or a compensation) and on the second page their lines, each paying one
// sales document with an amount, in the home currency or converted from a foreign one.
class TF_tbl_Wplaty : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_tbl_Wplaty(QWidget* parent = nullptr);
    ~TF_tbl_Wplaty() override;

    // What the printouts read.
    TDataSet* WplDataSet() const { return m_wpl; }
    TDataSet* SzczDataSet() const { return m_szcz; }
    QString WplUID() const { return m_wplUID; }
    QString Typ() const { return m_typ; }
    QString WybraneID() const { return m_wybraneID; }
    QString KodDokSprz() const { return m_kodDokSprz; }
    QString OkresDokSprz() const { return m_okresDokSprz; }
    QString KodDokSprzWywolania;

    // Selects the kind of that code (the first listed when it is not listed) and runs the kind change.
    void UstawTyp(const QString& code);
    // Positions the register to pay one sales document: the kind by the login's cash desk, a new line on the
    // newest header bound to the document by its number.
    void ZaplacDokument(const QString& uid, const QString& typDok, int nrDok);
    // Reloads the headers (keeping the row) and their lines.
    void LoadMainTab();
    void LoadSzczegoly();
    Currency SumaZaplacono() const;

    void FillReportParams(TReportRequest& request) const override;

    // Widgets the tests reach.
    QTabWidget* PageCtrl() const { return m_pages; }
    QComboBox* CbTypWpl() const { return m_cbTypWpl; }
    QComboBox* CbListID() const { return m_cblistID; }
    QComboBox* CbTypDok() const { return m_cbTypDok; }
    QLineEdit* EdDokNr() const { return m_edDokNr; }
    TZorv_DBEdit* EdZaplacono() const { return m_edZaplacono; }
    TZorv_DBEdit* EdKurs() const { return m_edKurs; }
    TZorv_DBEdit* EdKwotaWaluty() const { return m_edKwotaWaluty; }
    TZorv_DBLookupComboBox* EdWaluta() const { return m_edWaluta; }
    QLabel* LabSumaZapl() const { return m_labSumaZapl; }
    QLabel* LabDokInfo() const { return m_labDokInfo; }
    TZorv_DBNav* NavMain() const { return m_navMain; }
    TZorv_DBNav* NavDetail() const { return m_navDetail; }

protected:
    void AfterShowData() override;
    void Activated() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* buildPage1();
    QWidget* buildPage2();
    void cbTypWplChange();
    void cblistIDClick();
    void reloadListID();
    void pageChanged(int page);
    void headerScrolled();
    void lineScrolled();
    void newHeader(TDataSet& ds);
    void newLine(TDataSet& ds);
    void cbTypDokChange();
    void mainStateChanged(bool inEdit);
    void detailStateChanged(bool inEdit);
    void enterDokNr();
    // `tell`: the user moved on from the number (not a dialog taking the focus), so a number that names no
    // document is told.
    void leaveDokNr(bool tell = false);
    void ustawDokument(const QString& uid); // binds the line to a found or given sales document
    void proposeAmount();
    void convert();
    void loadCurrencies();
    void showTotal();
    bool refuseWithoutCashDesk();
    std::optional<int> wybraneIDLiczba() const;

    TDataSet* m_wpl = nullptr;
    TDataSet* m_szcz = nullptr;
    QString m_wplUID, m_typ, m_wybraneID, m_kodDokSprz, m_okresDokSprz;
    QString m_nrDokKlucza; // the number shown for a document given by its key
    bool m_building = false;

    QTabWidget* m_pages = nullptr;
    QWidget* m_panTyp = nullptr;
    QComboBox* m_cbTypWpl = nullptr;
    QLabel* m_labID = nullptr;
    QComboBox* m_cblistID = nullptr;
    QWidget* m_panNaglowek = nullptr;
    QWidget* m_panNrRap = nullptr;
    QWidget* m_panNR = nullptr;
    QWidget* m_panData = nullptr;
    QLabel* m_labNrRap = nullptr;
    QLabel* m_labNR = nullptr;
    TZorv_DBEdit* m_edData = nullptr;
    TZorv_DBEdit* m_edNrRaportu = nullptr;
    TZorv_DBEdit* m_edNR = nullptr;
    QLabel* m_labWplataInfo = nullptr;
    QLabel* m_labSumaZapl = nullptr;
    QTableView* m_gridMain = nullptr;
    TZorv_DBNav* m_navMain = nullptr;

    QWidget* m_panSzcz = nullptr;
    QWidget* m_panTypDok = nullptr;
    QWidget* m_panDokNr = nullptr;
    QWidget* m_panSposob = nullptr;
    QComboBox* m_cbTypDok = nullptr;
    QLineEdit* m_edDokNr = nullptr;
    QPushButton* m_btnSzukaj = nullptr;
    QLabel* m_labDokInfo = nullptr;
    TZorv_DBEdit* m_edZaplacono = nullptr;
    TZorv_DBLookupComboBox* m_edWaluta = nullptr;
    TZorv_DBEdit* m_edKurs = nullptr;
    TZorv_DBEdit* m_edKwotaWaluty = nullptr;
    TZorv_DBLookupComboBox* m_sposoby = nullptr;
    TDataSet* m_waluty = nullptr;
    TDataSet* m_sposobyDs = nullptr;
    QTableView* m_gridDetail = nullptr;
    TZorv_DBNav* m_navDetail = nullptr;
};

} // namespace kalvero
