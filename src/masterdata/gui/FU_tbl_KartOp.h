#pragma once

#include "FU_MDWindow.h"
#include "U_MainTabLoader.h"
#include "U_NavDispatch.h"
#include "U_SessionDb.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;

namespace kalvero {

class TF_DBObject;
class TZorv_DBEdit;
class TZorv_DBLookupComboBox;
class TZorv_FormatedEdit;
struct TNodeData;

// The item catalogue ("INDEKSY WŁASNE"): the firm's own items, keyed by catalogue and code. Only part of the
// table is loaded (the loader protocol of the master windows); a new item gets its defaults and a proposed
// code, and the checks before saving refuse a code taken in its catalogue.
class TF_tbl_KartOp : public TMDWindow {
    Q_OBJECT
public:
    explicit TF_tbl_KartOp(QWidget* parent = nullptr);
    ~TF_tbl_KartOp() override;

    void LoadMainTab(const QString& sql, bool allRows, const QVariantList& params = {});
    TDataSet* KartOpDataSet() const { return DataSet(); }
    QString KartOpUID() const { return m_uid; }
    bool FormattedCode() const { return m_formatted; }
    TZorv_FormatedEdit* FormattedEdit() const { return m_fmtEdit; }
    TZorv_DBEdit* CodeEdit() const { return m_indeks; }
    QTabWidget* Pages() const { return m_pages; }
    QString AsortLabel() const;
    QString GroupLabel() const;
    // The checks of the navigator's Save; false when the save must not happen.
    bool CheckBeforeSave();
    // F4: the last saved item's values into the item being edited.
    void CopyLastSaved();
    // The next number of the auto-numbered span starting at a position (1..18) put into the formatted code.
    void NumerGrupy(int pozycja);
    // The assortment tree's pick.
    void AsortPicked(const TNodeData& node);
    void OpenGroupPicker();
    const TFormatIndeksLista& Format() const { return m_format; }

    // Page 4: the files attached to the item.
    TF_DBObject* Files() const { return m_files; }
    // The search window's rows go through the loader, so an item being edited keeps its rows.
    void LoadSearchResult(TDataSet* target, const QString& sql, const QVariantList& params) override;

    // The main window's "Pobierz wszystkie pozycje".
    bool GetAllRecords() override;
    // The item printouts read the current item.
    void FillReportParams(TReportRequest& request) const override;

protected:
    void FormCreateData() override;
    void FormActivate() override;
    void EditStateChanged(bool inEdit) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildPages();
    void buildItemPage();
    void buildDescriptionPage();
    void buildPackagePage();
    QWidget* codeEditor(QWidget* p1);
    QWidget* assortmentRow(QWidget* p1);
    QWidget* groupsRow(QWidget* p1);
    // A look-up's list: the window's own document kinds, tax groups and norms, or the data module's list of that
    // name.
    TDataSource* listSource(const char* list);
    void afterScroll();
    void newItemDefaults(TDataSet& d);
    void salesUnitFollowsUnit(TDataSet& d);
    void refreshKWiURequired();
    void attachmentsCleanUp();
    QString codeTyped() const;
    void setCode(const QString& code);
    void offerNextCode(DbConnection& c);
    void offerAfterRefusedSave();

    TMainTabLoader m_loader;
    QString m_uid;
    bool m_formatted = false;
    TFormatIndeksLista m_format;
    VarItems m_lastSaved;
    QTabWidget* m_pages = nullptr;
    TZorv_DBEdit* m_indeks = nullptr;
    TZorv_FormatedEdit* m_fmtEdit = nullptr;
    QLabel* m_asort = nullptr;
    QLabel* m_header = nullptr;
    QHBoxLayout* m_topBar = nullptr;
    QLabel* m_grupy = nullptr;
    QPushButton* m_btnAsort = nullptr;
    TZorv_DBLookupComboBox* m_wk = nullptr;
    TZorv_DBLookupComboBox* m_vat = nullptr;
    TZorv_DBLookupComboBox* m_kwiu = nullptr;
    TDataSet* m_hdi = nullptr;
    TDataSet* m_gtu = nullptr;
    TDataSet* m_normy = nullptr;
    TF_DBObject* m_files = nullptr;
    bool m_showingCode = false;
    QString m_followedUnit; // the unit the new item's sales unit was last set to by itself
};

} // namespace kalvero
