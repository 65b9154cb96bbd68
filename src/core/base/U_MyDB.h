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

// How one field of a dataset shows in grids: set up again on every open and re-read of the dataset. The plain
// grids that windows fill from rows themselves are laid out from the same rows.
struct FieldSetup {
    FieldSetup(QString f = {}, QString c = {}, int w = 0, QString fmt = {}, bool h = false, Qt::Alignment a = {})
        : field(std::move(f)), caption(std::move(c)), width(w), format(std::move(fmt)), hidden(h), align(a) {}
    // A column whose width is given in pixels (the pickers' grids are laid out to the pixel).
    static FieldSetup InPixels(QString f, QString c, int px, QString fmt = {}) {
        FieldSetup s(std::move(f), std::move(c), 0, std::move(fmt));
        s.pixels = px;
        return s;
    }
    QString field;
    QString caption; // the column title; the field name when empty
    int width = 0;   // in characters; 0: chosen from the type
    QString format;  // display format ("000", "0.00", "dd-mm-yyyy")
    bool hidden = false;
    Qt::Alignment align; // none: chosen from the type (numbers to the right)
    int pixels = 0;      // a width in pixels, taken before `width`; 0: none
};

// One row of the data module's table of datasets: a table or a query over the one connection, its design
// bits, sort, locking, data source and field set-up. Empty parts are derived from the name.
struct DataSetDef {
    DataSetDef() = default;
    DataSetDef(QString n, QString t, QString q, uint32_t bits = 0, QString s = {},
               LockType l = LockType::BatchOptimistic)
        : name(std::move(n)), table(std::move(t)), sql(std::move(q)), tag(bits), sort(std::move(s)), lock(l) {}
    QString name;     // "tsl_Vat", "q_KartOp"
    QString table;    // a table dataset: the table's name
    QString sql;      // a query dataset: its starting statement
    uint32_t tag = 0; // design bits
    QString sort;     // applied on every open
    LockType lock = LockType::BatchOptimistic;
    QString source;                             // the data source's name; empty: "ds_" and the name without its prefix
    QList<FieldSetup> fields;                   // titles, widths, formats, hidden columns
    bool listedOnly = false;                    // fields not listed in `fields` are hidden
    std::function<void(TDataSet&)> fieldEvents; // field events set on every open (OnChange, OnGetText)
    std::function<void(TDataSet&)> declared;    // dataset events set once, when the module declares it

    // Declared by DeclareModuleDataSets: the row names a table or a statement. Rows without either only
    // give the facts (sort, locking, source, fields) a window uses when it declares the dataset itself.
    bool declarable() const { return !table.isEmpty() || !sql.isEmpty(); }
};

// The table of dataset definitions. The core's rows are there from the start; each subsystem adds its own
// rows once at start (a row of a name already there replaces it).
void RegisterDataSetDefs(const QList<DataSetDef>& defs);
const DataSetDef* FindDataSetDef(const QString& name); // ignoring case; null when none
QList<DataSetDef> DataSetDefs();                       // in registration order

// Applies a field set-up to the open dataset's fields.
void ApplyFieldSetup(TDataSet& ds, const QList<FieldSetup>& fields, bool listedOnly);
// A value as a column of that set-up shows it: numbers and dates by its format, anything else as it is.
QString ColumnText(const FieldSetup& column, const QVariant& value);
// Whether the column's format is a number's ("0.00", "#,##0.000"): such columns stand to the right.
bool IsNumberColumn(const FieldSetup& column);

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

    // Declares a shared dataset with its data source; what `def` leaves empty comes from the table of
    // definitions' row of that name. Datasets with bit 1 or 2 get the login stamped before every post.
    TDataSet* Declare(const DataSetDef& def);
    // Declares every declarable row of the table of definitions not declared yet.
    void DeclareModuleDataSets();
    TDataSet* DataSet(const QString& name) const;       // null when not declared
    TDataSource* DataSource(const QString& name) const; // by the data source's name ("ds_Vat")
    TDataSource* SourceOf(const TDataSet* ds) const;    // the data source of a declared dataset
    QList<TDataSet*> DataSets() const;                  // in declaration order
    TZorv_DBNavHandler* DBNavHandler() { return &m_navHandler; }
    TQM_ListSQL* qUtils() { return &m_qUtils; }

    // Opens the datasets marked to open at a database choice; false (after the message) when one failed. A table
    // another user held past the bound of a lock wait is named in the message, with what to do.
    bool ActivateTABS();
    // The dataset whose table another user held at the last ActivateTABS; empty when none did.
    QString HeldTable() const { return m_held; }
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

    // The data source's name of a dataset: its row's, else "ds_" and the name without its prefix.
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

    DbConnection m_conn;
    MyDBFeedback m_fb;
    QString m_held;
    TZorv_DBNavHandler m_navHandler;
    TQM_ListSQL m_qUtils;
    struct Entry {
        std::unique_ptr<TDataSet> ds;
        std::unique_ptr<TDataSource> source;
    };
    std::vector<Entry> m_sets;
};

extern TMyDB* MyDB;

// Registers a subsystem's rows and declares in the data module, when there is one, those it does not hold yet.
void RegisterAndDeclareDataSets(const QList<DataSetDef>& defs);

} // namespace kalvero
