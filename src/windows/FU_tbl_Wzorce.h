#pragma once

#include "U_DataWindow.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kalvero {

class TFieldLink;

// The text templates ("WZORCE"): a list filtered by type with its editing panel, and the template's text.
class TF_tbl_Wzorce : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_tbl_Wzorce(QWidget* parent = nullptr);
    // Lists the rows of a type, or every row for an empty type; nothing while a row is edited.
    void ApplyFilter(const QString& type);
    void FillTypes();
    // Writes the text box into the current row's FileData.
    void SaveText();
    TZorv_DBNav* navigator() const { return Navigator(); }
    TDataSet* table() const { return m_ds; }

protected:
    void AfterShowData() override;

private:
    void setEditing(bool editing);
    void showText();

    TDataSet* m_ds = nullptr;
    QTabWidget* m_pages = nullptr;
    QComboBox* m_filter = nullptr;
    QPushButton* m_all = nullptr;
    QWidget* m_panel = nullptr;
    QComboBox* m_action = nullptr;
    TFieldLink* m_actionLink = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLineEdit* m_textName = nullptr;
    QPushButton* m_saveText = nullptr;
    TFieldLink* m_textLink = nullptr;
    bool m_textChanged = false;
};

} // namespace kalvero
