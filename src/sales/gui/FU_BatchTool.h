#pragma once

#include "U_DataWindow.h"

#include <QStringList>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kalvero {

// The window of the batch tools that make many documents at once: a parameters page, a list page of ticked rows
// filled from one query, and "Wykonaj", which runs one database call per ticked row, each in its own transaction,
// showing its progress and writing the result into the row. A row that fails is marked and the run goes on.
class TF_BatchTool : public TDataWindow {
    Q_OBJECT
public:
    // Sub-columns of a row: 0 the caption, 1 and 2 its data, 3 the result, 4 the new document's UID.
    enum Column { ColCaption = 0, ColResult = 3, ColNewUID = 4 };
    // A command of the list's popup menu acting on the UID in `column` of a row.
    struct MenuCommand {
        QString text;
        int column;
        std::function<void(const QString& uid)> action;
    };

    TF_BatchTool(const QString& objectName, const QString& caption, const QStringList& headers, QWidget* parent);

    // Fills the list from the query (page 2 shown); every row ticked.
    void LoadList();
    // Runs the ticked rows.
    void Wykonaj();
    void ZaznaczWszystko();
    void Odwroc();

    QTabWidget* PgMain() const { return m_pages; }
    QTreeWidget* ListView() const { return m_list; }
    QPushButton* BtnSave() const { return m_btnSave; }
    QLabel* PanPrg() const { return m_panPrg; }
    QMenu* MnuFaktury() const { return m_menu; }
    // Chooses a popup command as the user does (marks it, acts on the selected row).
    void WybierzPolecenie(int index);

protected:
    // The parameters page's contents.
    QWidget* ParamsPage() const { return m_params; }
    // One row of the list: five texts.
    struct Row {
        QStringList cells;
    };
    virtual QList<Row> Rows() = 0;
    // Whether "Wykonaj" may run besides having rows (the recurring invoices need their parameters).
    virtual bool CanRun() const { return true; }
    virtual void BeforeRun() {}
    // Runs one ticked row: writes its result (and new UID) into the row; may untick it. Throws on a failure.
    virtual void RunRow(QTreeWidgetItem* item) = 0;
    void SetMenu(const QList<MenuCommand>& commands);
    // The text the row shows when its call failed.
    virtual QString FailureText() const { return QStringLiteral("Błąd!!"); }
    void UpdateButtons();

private:
    void act(QTreeWidgetItem* item);
    // Whether every date of the parameters holds one (or is empty where allowed); the first that does not is
    // refused in the user's words, so that nothing is listed or made by a date other than the one shown.
    bool DatesRead();

    QTabWidget* m_pages = nullptr;
    QWidget* m_params = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_btnSave = nullptr;
    QPushButton* m_btnSelectAll = nullptr;
    QPushButton* m_btnInvert = nullptr;
    QLabel* m_panPrg = nullptr;
    QProgressBar* m_prgBar = nullptr;
    QMenu* m_menu = nullptr;
    QList<MenuCommand> m_commands;
    QList<QAction*> m_actions;
    int m_marked = -1;
    bool m_running = false;
};

} // namespace kalvero
