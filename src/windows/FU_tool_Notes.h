#pragma once

#include "U_DataWindow.h"
#include "U_ToolNotes.h"

class QComboBox;
class QPlainTextEdit;

namespace kalvero {

class TFieldLink;
class TZorv_DBEdit;

// The notes window: private, public and received notes of the shared notes table. What a login may see is
// decided by the server; the views here only sort the visible notes into the three lists.
class TF_tool_Notes : public TDataWindow, public INotesWindow {
    Q_OBJECT
public:
    explicit TF_tool_Notes(QWidget* parent = nullptr);
    // "PRYWATNE", "PUBLICZNE" or "PRZYSŁANE".
    void SetView(const QString& view) override;
    QString View() const;
    TZorv_DBNav* navigator() const { return Navigator(); }
    TDataSet* table() const { return MainDataSet(); }

protected:
    void AfterShowData() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void EdTypChange();
    void fillLogins();
    void setEditing(bool editing);

    void showReadColumn(bool on);

    TDataSet* m_ds = nullptr;
    QComboBox* m_view = nullptr;
    QWidget* m_panel = nullptr;
    TZorv_DBEdit* m_priorytet = nullptr;
    TZorv_DBEdit* m_tytul = nullptr;
    QComboBox* m_users = nullptr;
    QPlainTextEdit* m_tresc = nullptr;
    TFieldLink* m_usersLink = nullptr;
    TFieldLink* m_trescLink = nullptr;
};

} // namespace kalvero
