#pragma once

#include "U_DataSet.h"
#include "U_SearchInfo.h"
#include "U_SearchSql.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTableWidget;

namespace kalvero {

class TZorv_ResultGrid;

// The program's one search window, "Wyszukiwanie zaawansowane": a tool window over the work windows that
// searches one of the registers of the search definitions by typed key values, lists the rows found in the
// data module's query qSearch and hands the chosen row to the window that asked. It lives for the whole run;
// the result stays open after the window hides until CloseResult or the next search.
class TF_Search : public QWidget {
    Q_OBJECT
public:
    explicit TF_Search(QWidget* parent = nullptr);
    ~TF_Search() override;

    // --- read or set by other windows ---
    QPointer<QWidget> OwnerForm;
    int StockNrMag = -1;
    bool OnlyInStock = false;
    QString ResultKeyList;

    void ShowSearch(const QString& tableName, bool locateOnSelect, QAbstractButton* button);
    void InitSearch();
    void SetKeyValue(const QString& fieldName, const QString& value, bool fixed);
    QString GetKeyValue(const QString& fieldName) const;
    QVariant GetResultValue(const QString& fieldName) const;
    TField* GetResultField(const QString& fieldName) const;
    void AssignResultToField(TField* field, const QString& resultFieldName);
    void CloseResult();
    void SearchCurrentRecord(TDataSet* dataSet);
    void CopyKeysToRecord(TDataSet* query);
    QString GetOkresSpraw() const { return m_okres; }
    void DoSearch(bool silent);
    void SetColumnsWidths();

    // --- the steps the window runs itself, open for the windows that drive it ---
    bool LoadDefinition(const QString& className, const QString& tableName);
    void FillKeyGrid();
    bool IsFixedKey(const QString& fieldOrLabel) const;
    QString FieldLabel(const QString& field) const;
    void SelectResult();
    void AddNew();
    void ShowCennik();
    void TitleClick(int column);
    void SaveColumnWidths();
    const TZorv_SearchInfoItem* Definition() const { return m_def; }
    TDataSet* OwnerDataSet() const { return m_ownerDs; }
    TDataSet* Result() const;
    QString WindowSQL() const { return m_windowSql; }
    QVariantList WindowParams() const { return m_windowParams; }
    QString SortField() const { return m_sortField; }
    bool SortAscending() const { return m_sortAsc; }
    QString StatusText() const;

    // --- what the main window provides (installed at start; tests set their own) ---
    // The active work window when it is visible in its normal state, else null.
    static inline std::function<QWidget*()> ActiveChild;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void clearDefinition();
    QString prefsSection() const;
    void loadPrefs();
    void savePrefs();
    void setStatus(const QString& text);
    void reloadPeriods();
    void setResultColumns();
    QString listKeys();
    void autoSort();
    void setOrderBy();
    void appendWithFixedKeys(QWidget* form);
    TDataSet* findOwnerDataSet(QWidget* ownerForm) const;
    QLineEdit* valueEdit(int row) const;
    // A sales document's kind is shown in its key by its name and searched by its code.
    bool isKindKey(const QString& field) const;
    QString keyText(int row) const;
    int rowOfLabel(const QString& label) const;

    // controls
    QWidget* CtrlPan;
    QPushButton* btn_GO;
    QPushButton* btn_Add;
    QCheckBox* cbTyp;
    QCheckBox* cbInKey;
    QCheckBox* cbAktywne;
    QComboBox* listOkresySpraw;
    QPushButton* btnCennik;
    QLabel* TitlePan1;
    QPushButton* btnKeyFields;
    QTableWidget* StrGrid;
    QSplitter* Split;
    QLabel* TitlePan2;
    QPushButton* btnSearchResult;
    TZorv_ResultGrid* dbGRID;
    QStatusBar* SBar;

    // the loaded definition
    const TZorv_SearchInfoItem* m_def = nullptr;
    QPointer<TDataSet> m_ownerDs;
    QStringList m_keyFields, m_resultFields, m_joinKeyFields, m_joinLabels, m_joinTypes, m_fixed;
    QString m_orderBy;
    bool m_locateOnSelect = false;
    QString m_extraKeyValue;
    ColumnTypes m_types, m_joinTypesCat;
    SearchWarehouseRows m_warehouseRows; // the warehouse's size as the planner counts it, while the window is shown

    // sort
    QString m_sortField;
    int m_sortColumn = 0;
    bool m_sortAsc = false;
    bool m_deriveSort = false;
    bool m_sortByTitle = false;

    QString m_okres;
    QString m_windowSql;
    QVariantList m_windowParams;
    QList<QPair<QString, QString>> m_lastKeys; // the keys of the last search, the locate key included
    QStringList m_lastJoinValues;
};

extern TF_Search* F_Search;

} // namespace kalvero
