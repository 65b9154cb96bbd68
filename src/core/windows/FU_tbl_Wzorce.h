#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace kalvero {

class TDataSet;
class TDataSetModel;
class TFieldLink;
class TZorv_DBNav;

// The text templates ("WZORCE"): a list filtered by type with its editing panel, and the template's text.
class TF_tbl_Wzorce : public QWidget {
    Q_OBJECT
public:
    explicit TF_tbl_Wzorce(QWidget* parent = nullptr);
    ~TF_tbl_Wzorce() override;
    // Lists the rows of a type, or every row for an empty type; nothing while a row is edited.
    void ApplyFilter(const QString& type);
    void FillTypes();
    // Writes the text box into the current row's FileData.
    void SaveText();
    TZorv_DBNav* navigator() const { return m_nav; }
    TDataSet* table() const { return m_ds; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void setEditing(bool editing);
    void showText();

    TDataSet* m_ds = nullptr;
    TDataSetModel* m_model = nullptr;
    QTabWidget* m_pages = nullptr;
    QComboBox* m_filter = nullptr;
    QPushButton* m_all = nullptr;
    QTableView* m_grid = nullptr;
    QWidget* m_panel = nullptr;
    QComboBox* m_action = nullptr;
    TFieldLink* m_actionLink = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLineEdit* m_textName = nullptr;
    QPushButton* m_saveText = nullptr;
    TZorv_DBNav* m_nav = nullptr;
    TFieldLink* m_textLink = nullptr;
    bool m_textChanged = false;
};

} // namespace kalvero
