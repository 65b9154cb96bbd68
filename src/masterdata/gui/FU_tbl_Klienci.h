#pragma once

#include "FU_MDWindow.h"
#include "U_KlientDetail.h"
#include "U_MainTabLoader.h"

#include <QUrl>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kalvero {

class TF_DBObject;
class TZorv_DBEdit;

const std::vector<TKlientDetailDef>& KlientDetailDefs();

// The client register ("KONTRAHENCI"): every trading partner, keyed by the client number. Only part of the
// table is loaded (the master windows' loader); the tabs edit the client row, its bank accounts and files, and
// the detail lists kept per client, which follow the current client.
class TF_tbl_Klienci : public TMDWindow {
    Q_OBJECT
public:
    explicit TF_tbl_Klienci(QWidget* parent = nullptr);
    ~TF_tbl_Klienci() override;

    void LoadMainTab(const QString& sql, bool allRows, const QVariantList& params = {});
    // The search window's rows go through the loader, so a client being edited keeps its rows.
    void LoadSearchResult(TDataSet* target, const QString& sql, const QVariantList& params) override;
    // The main window's "Pobierz wszystkie pozycje".
    bool GetAllRecords();
    TDataSet* KlienciDataSet() const { return DataSet(); }
    int IDOdbiorcy() const { return m_idOdbiorcy; }
    QString BiezacyUID() const { return m_uid; }
    QTabWidget* Pages() const { return m_pages; }
    TKlientDetail* Detail(int i) const { return m_details.value(i); }
    QUrl LinkWWW() const { return m_www; }
    QUrl LinkEMail() const { return m_email; }
    QString Tytul() const;
    QString GroupLabel() const;
    QString EmployeeName() const;
    QPlainTextEdit* NotesMemo() const { return m_memo; }

    // The checks of the navigator's Save; false when the save must not happen.
    bool CheckBeforeSave();
    // Leaving the payer field and the postal code.
    void PayerLeft();
    void PostalCodeLeft();
    // The "www" and "e-mail" labels.
    void OpenWWW();
    void OpenEMail();
    // Tab 9.
    void NotatkaPopraw();
    void NotatkaZapisz();
    void NotatkaAnuluj();
    // "Pokaż" beside the client's permits.
    void PokazZezwolenia();
    // The current client for its card, and the clients the window has loaded for the list.
    void FillReportParams(TReportRequest& request) const override;

protected:
    void FormCreateData() override;
    void FormActivate() override;
    void EditStateChanged(bool inEdit) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildPages();
    void buildTitle();
    void buildClientPage();
    QPushButton* buildTradePage();
    void buildOtherPage(QPushButton* btnZezw);
    void buildNotePage();
    QWidget* payerRow();
    QWidget* insuranceRow();
    QWidget* employeeRow();
    QWidget* groupsRow();
    // A look-up's list: the window's own communes and sales kinds, or the data module's list of that name.
    TDataSource* listSource(const char* list);
    void afterScroll();
    void newClientDefaults(TDataSet& d);
    void readNote();
    void readEmployee();
    void takeEmployee();
    void clearEmployee();
    void refreshLimitEnabled();
    void attachmentsCleanUp();

    TMainTabLoader m_loader;
    QString m_uid;
    QString m_nipPrzedEdycja;
    int m_idOdbiorcy = 0;
    QUrl m_www, m_email;
    QTabWidget* m_pages = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_lblWWW = nullptr;
    QLabel* m_lblEMail = nullptr;
    QLabel* m_grupy = nullptr;
    QLineEdit* m_pracownik = nullptr;
    TDataSet* m_gminy = nullptr;
    QString m_bankiUid;
    bool m_requerying = false;
    // While the list is being read again, the rows it passes over get no follow-up; it runs once for the row shown.
    bool m_loading = false;
    QWidget* m_titlePanel = nullptr;
    QWidget* m_tab1 = nullptr;
    QWidget* m_tab2 = nullptr;
    QWidget* m_ownBank = nullptr;
    TZorv_DBEdit* m_id = nullptr;
    TZorv_DBEdit* m_nip = nullptr;
    TZorv_DBEdit* m_platnik = nullptr;
    TZorv_DBEdit* m_limit = nullptr;
    TF_DBObject* m_files = nullptr;
    QList<TKlientDetail*> m_details;
    QPlainTextEdit* m_memo = nullptr;
    QPushButton* m_popraw = nullptr;
    QPushButton* m_zapisz = nullptr;
    QPushButton* m_anuluj = nullptr;
    bool m_noteExists = false;
    TDataSet* m_banki = nullptr;
    TDataSet* m_dokSp = nullptr;
};

} // namespace kalvero
