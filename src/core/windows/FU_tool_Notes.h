#pragma once

#include <QWidget>

class QComboBox;
class QPlainTextEdit;
class QTableView;
class QWidget;

namespace kalvero {

class TDataSet;
class TDataSource;
class TDataSetModel;
class TFieldLink;
class TZorv_DBEdit;
class TZorv_DBNav;

// The notes window: private, public and received notes of the shared notes table. What a login may see is
// decided by the server; the views here only sort the visible notes into the three lists.
class TF_tool_Notes : public QWidget {
    Q_OBJECT
public:
    explicit TF_tool_Notes(QWidget* parent = nullptr);
    ~TF_tool_Notes() override;
    // "PRYWATNE", "PUBLICZNE" or "PRZYSŁANE".
    Q_INVOKABLE void SetView(const QString& view);
    QString View() const;
    TZorv_DBNav* navigator() const { return m_nav; }
    TDataSet* table() const { return m_ds; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void EdTypChange();
    void fillLogins();
    void setEditing(bool editing);

    TDataSet* m_ds = nullptr;
    TDataSource* m_src = nullptr;
    TDataSetModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QComboBox* m_view = nullptr;
    QWidget* m_panel = nullptr;
    TZorv_DBEdit* m_priorytet = nullptr;
    TZorv_DBEdit* m_tytul = nullptr;
    QComboBox* m_users = nullptr;
    QPlainTextEdit* m_tresc = nullptr;
    TFieldLink* m_usersLink = nullptr;
    TFieldLink* m_trescLink = nullptr;
    TZorv_DBNav* m_nav = nullptr;
};

} // namespace kalvero
