#pragma once

#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

class QTableView;

namespace kalvero {

class TDataSet;
class TDataSource;
class TKlientEditors;
class TZorv_DBNav;

// One list kept per client (or per another owner) shown on a tab: everything that sets it apart from the others.
struct TKlientDetailDef {
    const char* zakladka;    // the tab's caption
    const char* dataSet;     // the data module's query
    QString (*sql)();        // its statement for one client (the client number bound)
    const char* poleKlienta; // the column holding the client
    QStringList kolumny;     // grid: field=title
    QStringList edytory;     // panel: field=caption, a leading "!" marks a check box, "#" an item code
    const char* fokus;       // the editor focused on entering edit
    std::function<void(TDataSet&, const QVariant& wlasciciel, const QString& wkZapamietany)>
        nowy; // a new row's defaults
};

// One such list: its grid, its editing panel and its navigator over a query of the owner's rows.
class TKlientDetail : public QWidget {
    Q_OBJECT
public:
    TKlientDetail(const TKlientDetailDef& def, QWidget* owner);
    const TKlientDetailDef& Def() const { return m_def; }
    TDataSet* DataSet() const { return m_ds; }
    TZorv_DBNav* Navigator() const { return m_nav; }
    // Reloads the client's rows; nothing happens while a row of this list is edited.
    bool Load(const QVariant& wlasciciel);
    void SetLocked(bool locked);
    TKlientEditors* Editors() const { return m_editors; }

private:
    const TKlientDetailDef& m_def;
    QWidget* m_owner;
    TDataSet* m_ds = nullptr;
    TDataSource* m_src = nullptr;
    TZorv_DBNav* m_nav = nullptr;
    QWidget* m_panel = nullptr;
    QTableView* m_grid = nullptr;
    TKlientEditors* m_editors = nullptr;
    QVariant m_klient;
};

// A money amount shown with its currency ("1234.50 PLN") while edited as a plain number.
void ShowWithCurrency(TDataSet* ds, const QString& field, const QString& currencyField);

} // namespace kalvero
