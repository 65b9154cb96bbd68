#pragma once

#include "U_DataSet.h"
#include "U_MyDB.h"
#include "U_ReportSource.h"
#include "U_WorkWindow.h"

#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <stdexcept>
#include <vector>

class QAbstractButton;
class QColor;
class QTableView;

namespace kalvero {

class TDataSetModel;
class TF_Search;
class TZorv_DBNav;

// Raised while a window is built on something the program does not have (a dataset the data module does
// not hold). The text names the window and the missing part.
class EWindowSetup : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The base of every work window (an MDI child). From one place it gives a window its datasets and data
// sources by name, the browse grid with its model and the navigator, the column set-up kept across re-reads,
// opening and re-reading on show and on activation under the exception handler, Enter and Esc as in a
// dialog, the remembered size, the access level, dataset events released when the window goes, and the
// typed commands the main window, the search window and the print dispatcher call.
class TDataWindow : public QWidget, public IWorkWindow, public IReportSource {
    Q_OBJECT
public:
    // What happens to a dataset when the window is shown or becomes the active window.
    enum class Refresh {
        None,
        Open,   // opened when closed
        Requery // opened when closed, else read again on the same row (not while edited or with unsaved rows)
    };

    TDataWindow(const QString& objectName, const QString& caption, QWidget* parent = nullptr);
    ~TDataWindow() override;

    // --- datasets ---
    // The data module's dataset of that name with its data source. Throws EWindowSetup naming the window and
    // the dataset when the module holds none. The first dataset used is the window's main dataset.
    TDataSet* UseDataSet(const QString& name, Refresh onShow = Refresh::Open, Refresh onActivate = Refresh::None);
    TDataSet* MainDataSet() const;
    TDataSource* MainSource() const;
    // The data source of a dataset the window uses; null for another.
    TDataSource* SourceOf(const TDataSet* ds) const;
    // A dataset of the window by name: one it uses or one it holds itself; null when none.
    virtual TDataSet* FindDataSet(const QString& name) const;

    // --- grid and navigator ---
    // A read-only browse grid over the dataset's data source (the main dataset when null). Titles, widths,
    // formats and hidden columns come from the fields, set up by the data module and by SetColumns.
    QTableView* MakeGrid(const QString& objectName, TDataSet* ds = nullptr);
    QTableView* Grid() const { return m_grid; }
    TDataSetModel* Model() const { return m_model; }
    // The house navigator on the dataset's data source, owned by this window and sending its clicks to the
    // data module's dispatcher.
    TZorv_DBNav* MakeNavigator(TDataSet* ds = nullptr, const QString& objectName = QStringLiteral("DBNav"));
    TZorv_DBNav* Navigator() const { return m_nav; }

    // The window's own column set-up over the data module's, applied on every open and re-read.
    void SetColumns(TDataSet* ds, const QList<FieldSetup>& fields, bool listedOnly = false);
    // Shows or hides one column of the window's grids now and after every re-read.
    void SetColumnVisible(TDataSet* ds, const QString& field, bool visible);
    // Paints one column of the window's grids over the dataset; an invalid colour gives it the window's again.
    void SetColumnColor(TDataSet* ds, const QString& field, const QColor& color);

    // --- dataset events ---
    // Adds a handler to an event of a shared dataset for as long as the window lives. The handler set before
    // (the data module's login stamp, say) runs first; it alone is left when the window goes, so no event
    // ever calls into a window that is gone.
    void SetEvent(TDataSet* ds, TDataSet::Event TDataSet::*event, TDataSet::Event handler);

    // A field the window shows in an editor whose column takes no NULL is refused empty before its row is written,
    // naming the editor's caption (RequireField), unless the database gives it a value itself when it is left out
    // (a number the database assigns): such a field is named here.
    void LeaveEmptyToDatabase(TDataSet* ds, const QString& field);

    // --- keys ---
    // Enter anywhere in the window (except in a multi-line text) presses this button.
    void SetEnterButton(QAbstractButton* button);
    // Esc anywhere in the window runs this.
    void SetEscAction(std::function<void()> action) { m_escAction = std::move(action); }
    // Closes the window the way the window manager does (position and state kept).
    void CloseWindow();

    // Keeps the window's size under "WinPrefs" (besides the position the window manager keeps).
    void RememberSize(int defWidth, int defHeight);

    // The access level the window manager gave the window: AccessFull or AccessReadOnly.
    int AccessLevel() const;
    bool ReadOnly() const;

    // Whether a dataset of the window is edited or holds changes not saved yet.
    bool HasUnsavedChanges() const;
    // Gives up every edit and unsaved change of the window's datasets (they are the data module's: the next
    // window over them must not find them), and of the window's own edits.
    void DropUnsavedChanges();
    // A window that edits through fields and a save button of its own, not through a dataset, names what is still
    // unsaved: closing asks before dropping it, as for datasets, and `drop` gives it up.
    void AddOwnEdit(std::function<bool()> unsaved, std::function<void()> drop);
    // Marks the window's title while a save of its own fields stands refused, so that what was typed never looks
    // saved; cleared when it is saved or given up.
    void ShowNotSaved(bool notSaved);
    bool NotSavedShown() const;

    // Runs a step; an error goes to the program's exception handler. False when the step failed.
    bool Guarded(const std::function<void()>& step);

    // --- the search window ---
    // Presets search keys for this window when the search opens for it (SetKeyValue, not fixed).
    virtual void SetSearchDefaults(TF_Search& search);
    // Reloads the window's list with the search's statement before the found row is located in `target`.
    // By default the target dataset is reopened on the statement.
    virtual void LoadSearchResult(TDataSet* target, const QString& sql, const QVariantList& params);
    // Shows one item's prices (the price-list window).
    virtual bool ShowItemPrices(int wk, const QString& indeks);

    // --- printing ---
    // The class the window manager opened the window as ("TF_DokList"); "T" and the object name otherwise.
    QString ReportOwnerClass() const override;
    QString ReportCaption() const override { return windowTitle(); }
    // A printable window fills the print request with its current document (the report forms' parameters, the
    // template window's document, or why it cannot print now); the base prints nothing of its own.
    void FillReportParams(TReportRequest&) const override {}

    // Previews the window's own report form `formClass` at once, through the print service, over the request the
    // window fills (FillReportParams): a note issued, a stocktaking settled, a transfer's protocol.
    void PreviewOwnReport(const QString& formClass) const;

protected:
    // A document being edited is not printed: its printout would not show what is typed. Gives the request the
    // refusals for the report forms and the template window and returns true while `document` is edited.
    static bool RefusePrintWhileEditing(TReportRequest& request, const TDataSet* document);
    // Opens or re-reads the datasets as their Refresh says; `activation` tells which moment it is.
    virtual void RefreshData(bool activation);
    // Called after the datasets were refreshed on show; the window's own steps (filters, lists).
    virtual void AfterShowData() {}
    // Called when the window becomes the active MDI child, after its datasets were refreshed.
    virtual void Activated() {}

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct Used {
        QPointer<TDataSet> ds;
        QPointer<TDataSource> source;
        Refresh onShow;
        Refresh onActivate;
    };
    struct Released {
        QPointer<TDataSet> ds;
        std::function<void()> restore;
    };
    Used* used(const TDataSet* ds);
    void applyColumns(TDataSet& ds);
    // Gives the fields edited in the window the captions their editors stand under, so that a refusal names a
    // field the user sees only in an editor as the window does.
    void nameFieldsByCaptions();
    // Refuses the row `ds` is posting while a field that an editor of the window offers for typing is empty and its
    // column needs a value.
    void requireShownFields(const TDataSet& ds) const;
    void applyColumnWidths(QTableView* grid, TDataSetModel* model);
    QStringList columnOrder(const TDataSet* ds) const;
    void watchActivation();
    void onActivated();
    void release();

    std::vector<Used> m_used;
    std::vector<Released> m_released;
    QHash<const TDataSet*, QList<FieldSetup>> m_columns;
    QHash<const TDataSet*, bool> m_listedOnly;
    QHash<const TDataSet*, QHash<QString, QString>> m_captions;
    QHash<const TDataSet*, QSet<QString>> m_leftToDatabase; // field names in lower case
    QTableView* m_grid = nullptr;
    TDataSetModel* m_model = nullptr;
    QList<QPair<QPointer<TDataSetModel>, const TDataSet*>> m_models;
    TZorv_DBNav* m_nav = nullptr;
    QPointer<QAbstractButton> m_enterButton;
    std::function<void()> m_escAction;
    struct OwnEdit {
        std::function<bool()> unsaved;
        std::function<void()> drop;
    };
    QList<OwnEdit> m_ownEdits;
    QSize m_rememberedSize;
    bool m_sizeLoaded = false;
    bool m_showing = false;
    QPointer<QWidget> m_watchedSub;
};

} // namespace kalvero
