#pragma once

#include "U_DataSet.h"
#include "U_DbConnection.h"
#include "U_QMList.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace kalvero {

// Bits of a dataset's Tag word.
namespace DataSetTag {
constexpr int Dictionary = 1;   // stamped before post; closed at database choice; re-read marks dictionaries changed
constexpr int MainData = 2;     // stamped before post; closed at database choice
constexpr int OpenAtChoice = 3; // opened when a database is chosen
constexpr int Requerying = 22;  // a re-read is running
constexpr int SkipRefresh = 23; // the next refresh on activation is skipped (the search handed back a row)
} // namespace DataSetTag

// What the data module shows while it opens and closes datasets; the main window installs it
// (InstallMyDBFeedback). Without it nothing is shown and messages are their keys.
struct MyDBFeedback {
    std::function<QString(const QString& key)> msg;  // a message text by key
    std::function<void(const QString& text)> status; // the main window's status text
    std::function<void(int state)> dbState;          // the database-activity indicator
    std::function<void(int steps)> progressStart;    // the progress window
    std::function<void()> progressStep;
    std::function<void()> progressHide;
    std::function<void(const QString& text)> errorDialog; // kind 1, Zamknij, silent, modal
};

// A dataset the module holds: a table or a query over the one connection.
struct DataSetDef {
    QString name;     // "tsl_Vat", "q_KartOp"
    QString table;    // a table dataset: the table's name
    QString sql;      // a query dataset: its starting statement
    uint32_t tag = 0; // design bits
    QString sort;     // applied on every open
    LockType lock = LockType::BatchOptimistic;
};

// The data module: owns the program's one connection and the datasets every window shares.
class TMyDB : public QObject {
    Q_OBJECT
public:
    explicit TMyDB(QObject* parent = nullptr);
    ~TMyDB() override;
    DbConnection& AdoConn1() { return m_conn; }
    // The connection is closed when the program starts; only the login opens it.
    bool CloseBeforeRun() const { return true; }

    void setFeedback(MyDBFeedback fb) { m_fb = std::move(fb); }
    const MyDBFeedback& feedback() const { return m_fb; }

    // Declares a shared dataset with its data source; the sort order and the locking the module gives
    // that name apply. Datasets with bit 1 or 2 get the login stamped before every post.
    TDataSet* Declare(const DataSetDef& def);
    // Declares the module's shared datasets whose tables the database has.
    void DeclareModuleDataSets();
    TDataSet* DataSet(const QString& name) const;       // null when not declared
    TDataSource* DataSource(const QString& name) const; // by the data source's name ("ds_Vat")
    QList<TDataSet*> DataSets() const;                  // in declaration order
    TZorv_DBNavHandler* DBNavHandler() { return &m_navHandler; }
    TQM_ListSQL* qUtils() { return &m_qUtils; }

    // Opens the datasets marked to open at a database choice; false (after the message) when one failed.
    bool ActivateTABS();
    // Closes every open dataset of bit 1, 2 or 3; errors are swallowed.
    void CloseTABS();

    // The client's default sales-document kind, trimmed; empty when there is no such client.
    QString TypDokSprzKlienta(int idOdbiorcy);
    // The selling price for a margin or mark-up of `percent` over the item's average purchase price.
    Currency CenaZbytuNettoDlaSrProcent(bool liczycWStu, int wk, const QString& indeks, Currency percent);

    // The stamp hooked before post: field Uzytkownik := the login (not for q_Zamowienia); never blocks.
    static void StampUzytkownik(TDataSet& ds);
    // The handler of every navigator click: hands navigator clicks to the dispatcher.
    void DBNavHandlerNavClick(QObject* sender, int button, TDataSet* ds, QWidget* form);

    // The dispatcher the navigator's library registers (NavDispatch).
    using NavDispatcher = std::function<void(QObject* navigator, int button, QWidget* form, TDataSet* ds)>;
    static void RegisterNavDispatcher(NavDispatcher d);

    // The data source's name of a dataset: "ds_" and the name without its prefix, with the module's
    // exceptions ("q_KodyDok" has "ds_QKodDok").
    static QString DataSourceNameFor(const QString& dataSetName);
    // The sort order the module sets when the dataset opens; empty for none.
    static QString SortOrderFor(const QString& dataSetName);
    static LockType LockTypeFor(const QString& dataSetName);

private:
    QString msg(const QString& key) const { return m_fb.msg ? m_fb.msg(key) : key; }
    void status(const QString& text) const {
        if (m_fb.status)
            m_fb.status(text);
    }
    void configureKnownFields(TDataSet& ds);

    DbConnection m_conn;
    MyDBFeedback m_fb;
    TZorv_DBNavHandler m_navHandler;
    TQM_ListSQL m_qUtils;
    struct Entry {
        std::unique_ptr<TDataSet> ds;
        std::unique_ptr<TDataSource> source;
    };
    std::vector<Entry> m_sets;
};

extern TMyDB* MyDB;

} // namespace kalvero
