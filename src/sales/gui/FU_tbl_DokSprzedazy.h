#pragma once

#include "U_Currency.h"
#include "U_DataWindow.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace kalvero {

class TFieldLink;
class TZorv_DBEdit;
class TZorv_DBLookupComboBox;

// The register and editor of sales documents: the documents of one kind of the current warehouse in the loaded
// accounting period, the header of the current one on six pages (its stock documents, lines and totals among them),
// conversion of a receipt to an invoice, the three status indicators switched with a traced reason, and the
// payment, advance settlement, correcting note and note copy of the current document.
// Fills a print request with a sales document: the sales reports' parameters and the template window's document.
void FillSalesDocumentRequest(TReportRequest& r, const QString& uid, const QString& typ, int nrDok, int nrMag,
                              bool editing);

class TF_tbl_DokSprzedazy : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_tbl_DokSprzedazy(QWidget* parent = nullptr);
    ~TF_tbl_DokSprzedazy() override;

    TDataSet* DokDataSet() const { return m_dok; }
    QString DokUID() const { return m_dokUID; }
    // The kind code of the combo's text; empty when none matches.
    QString GetTypDok() const;
    // Selects the kind whose display name equals `name` (ignoring case) and runs the kind change.
    void SetTypDok(const QString& name);
    // The one document to show; cleared by a kind change and an insert.
    void SetFiltrUID(const QString& uid) { m_filtrUID = uid; }
    QString FiltrUID() const { return m_filtrUID; }
    // Loads the list: the kind's documents of the period (`all`), else only FiltrUID when set.
    void LoadMainTab(bool all, bool rebuild);
    void PrzeladujListeSzczegolow();
    // Fetches candidate stock documents for the chosen criterion (page 2).
    void PobierzListeDokTrans();

    // Work-window commands.
    bool GetAllRecords() override;
    void FillReportParams(TReportRequest& request) const override;
    void LoadSearchResult(TDataSet* target, const QString& sql, const QVariantList& params) override;
    void SetSearchDefaults(TF_Search& search) override;
    // The toolbar's "Należności kontrahenta": the client analysis of the current document's client.
    bool PokazNaleznosciKontrahenta() override;

    // Widgets the tests reach.
    QTabWidget* PageCtrl() const { return m_pages; }
    QComboBox* CbTypDok() const { return m_cbTypDok; }
    QTableWidget* GridDokTrans() const { return m_gridDokTrans; }
    QTableWidget* GridSzcz() const { return m_gridSzcz; }
    QTableWidget* GridSuma() const { return m_gridSuma; }
    QComboBox* CbPobierzDokumenty() const { return m_cbKryterium; }
    QLabel* LabDoZap() const { return m_labDoZap; }
    QLabel* LabWagaTowaru() const { return m_labWaga; }
    QLabel* PanListaInfo() const { return m_panListaInfo; }
    // The status indicators' click: 'Z', 'P' or 'D'.
    void KliknijStatus(QChar status);
    void FakturaZParagonu();
    void Wplata();
    void Nota();
    void RozliczenieZaliczek();
    void KopiujNotatke();
    // Ticks or unticks a candidate row as the user's click does; false when refused.
    bool ZaznaczWiersz(int row, bool on);

    // Opens the payments register at a document (the payments library sets it).
    static std::function<bool(const QString& uid, const QString& typ, int nr)> OtworzWplate;

    // The document exports. The export holder takes the window's class name and its document dataset, whose current
    // row is the document; the Word export takes the current document. The exchange libraries set both seams.
    struct TEksportDokumentu {
        QString klasa;
        TDataSet* dane = nullptr;
        QString uid; // the document, for a window without a dataset row of it
    };
    void PrzygotujEksport(TEksportDokumentu& holder) const;
    bool ImportEksportDokumentu() override;
    bool EksportDoWorda() override;
    static std::function<bool(const TEksportDokumentu& holder)> OtworzEksport;
    static std::function<bool(const QString& uid, int nrMag)> EksportujDoWorda;

protected:
    void AfterShowData() override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Offers the rate window for the currency of a candidate row (foreign currencies only).
    void zaproponujKurs(int row);
    void buildTop(QWidget* host);
    QWidget* buildPage1();
    QWidget* buildPage2();
    QWidget* buildPage3();
    QWidget* buildPage4();
    QWidget* buildPage5();
    QWidget* buildPage6();
    void kindChanged();
    void stateChanged(bool inEdit);
    void afterScroll();
    void afterInsert();
    void clientChanged();
    void pobierzInfoKlienta();
    void loadPersonsAndVehicles();
    void criterionChanged();
    void fillStockGrid(const DbRows& rows, bool candidates);
    void pobierzListeDodanychDokTrans();
    void pobierzSzczegoly();
    void pobierzPodsumowanie();
    void selectLine(int row);
    void applyLine();
    void terminDniChanged();
    // Why a typed issue (or sale) date cannot be taken: outside the accounting period; empty when it can.
    QString dateRefusal(bool sale, const QVariant& value) const;
    void updateStatusWidgets();
    bool editing() const;
    bool dokumentGotowy();
    int currentClient() const;
    QString money(Currency c) const;

    TDataSet* m_dok = nullptr;
    QString m_dokUID, m_filtrUID, m_walutaDok;
    int m_bankKlienta = -1;
    bool m_trybPlatnika = false;
    Currency m_sumaNetto, m_sumaBrutto;
    bool m_loading = false;

    QTabWidget* m_pages = nullptr;
    QComboBox* m_cbTypDok = nullptr;
    QPushButton* m_btnWplata = nullptr;
    QPushButton* m_btnZ = nullptr;
    QPushButton* m_btnP = nullptr;
    QPushButton* m_btnD = nullptr;
    QLabel* m_labD = nullptr;
    QLabel* m_labKasaInfo = nullptr;
    QPushButton* m_btnFaZPar = nullptr;
    QPushButton* m_btnRozliczenie = nullptr;
    QPushButton* m_btnNota = nullptr;
    QWidget* m_typDokPan = nullptr;
    QWidget* m_tabPan1 = nullptr;
    QLabel* m_labFirma = nullptr;
    QLabel* m_lblDataDost = nullptr;
    QLineEdit* m_edTerminDni = nullptr;
    QWidget* m_panPrzyczyna = nullptr;
    QComboBox* m_faktureOdebral = nullptr;
    QComboBox* m_towarOdebral = nullptr;
    QComboBox* m_pojazd = nullptr;
    TZorv_DBLookupComboBox* m_bank = nullptr;
    TZorv_DBEdit* m_edNrDok = nullptr;
    TZorv_DBEdit* m_edDataWyst = nullptr;
    TZorv_DBEdit* m_edDataSprz = nullptr;
    TZorv_DBEdit* m_edTermin = nullptr;
    QPlainTextEdit* m_notatka = nullptr;
    TFieldLink* m_notatkaLink = nullptr;
    // Page 2.
    QWidget* m_selectPan = nullptr;
    QComboBox* m_cbKryterium = nullptr;
    QWidget* m_panNumery = nullptr;
    QLabel* m_labNumery = nullptr;
    QComboBox* m_cbNumery = nullptr;
    QWidget* m_panDni = nullptr;
    QComboBox* m_cbDni = nullptr;
    QLabel* m_panListaInfo = nullptr;
    QTableWidget* m_gridDokTrans = nullptr;
    // Page 3.
    QTableWidget* m_gridSzcz = nullptr;
    QWidget* m_updatePan = nullptr;
    QLabel* m_labIndeks = nullptr;
    QLabel* m_labUpdateCena = nullptr;
    QLineEdit* m_edCena = nullptr;
    QLineEdit* m_edUpust = nullptr;
    QComboBox* m_lstVat = nullptr;
    QCheckBox* m_chkAll = nullptr;
    QPushButton* m_btnListaUpustow = nullptr;
    QPushButton* m_btnSzczUpdate = nullptr;
    struct LineChange;
    std::unique_ptr<LineChange> m_line;
    // Page 4.
    QTableWidget* m_gridSuma = nullptr;
    QLabel* m_labWaga = nullptr;
    QLabel* m_labDoZap = nullptr;
};

// Opens the sales-documents window at one document: the kind's display name, then the document alone.
bool PokazDokumentSprzedazy(const QString& uid);

} // namespace kalvero
