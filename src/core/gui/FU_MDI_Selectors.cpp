/*
 * Builds the bar where the user picks a database, a warehouse and a work date, and turns each pick
 * into session state. Choosing a database runs SelCurrDBChange, which closes open data sets,
 * clears the session globals, switches and upgrades the connection, reloads the settings and then
 * calls ShowMags. ShowMags fills the warehouse list through ListMags and hands the selected row to
 * SetCurrentMag, which loads that warehouse's parameters. The steps share G(), SysVars and the
 * stored preferences, so a database must be settled before a warehouse can be. buildSelectorBar
 * has to run first, since the other methods use its widgets without checking them.
 */
#include "FU_MDI.h"

#include "FU_Config.h"
#include "FU_DebugWin.h"
#include "FU_Dialog.h"
#include "FU_MDI_p.h"
#include "U_DateField.h"
#include "U_FrameServices.h"
#include "U_Globals.h"
#include "U_MyConfig.h"
#include "U_MyDB.h"
#include "U_Schema.h"
#include "U_SessionDb.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_UserPrefs.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QToolBar>
#include <QTreeView>
#include <functional>

// The main window's database and warehouse selectors with the work date, and the session set-up that runs when
// a database or a warehouse is chosen.

namespace kalvero {

using mdi::msg;

namespace {

// The warehouse selector: while its list is down the menu and the command bar are disabled.
class TWarehouseCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void(bool)> onPopup;
    void showPopup() override {
        m_down = true;
        if (onPopup)
            onPopup(true);
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        // Qt may also call hidePopup with no list down, for instance when the combo itself is
        // hidden. The flag lets onPopup(false) through only after a showPopup, so the callbacks
        // stay paired.
        if (m_down && onPopup)
            onPopup(false);
        m_down = false;
    }

private:
    bool m_down = false;
};

} // namespace

// The callback runs before the base class opens the list, so the popup is laid out from the
// refreshed items.
void TDatabaseCombo::showPopup() {
    if (beforePopup)
        beforePopup();
    QComboBox::showPopup();
}

void TF_MDI::buildSelectorBar() {
    addToolBarBreak();
    m_selectors = addToolBar(QStringLiteral("Sesja"));
    m_selectors->setObjectName(QStringLiteral("ToolBar2"));
    m_selectors->setMovable(false);
    auto* lDb = new QLabel(QStringLiteral("  Baza "), m_selectors);
    m_selectors->addWidget(lDb);
    auto* selDB = new TDatabaseCombo(m_selectors);
    // A database made since the list was read (from the command line, say) shows when the list is opened.
    selDB->beforePopup = [this] { RefreshDataBaseList(); };
    m_selDB = selDB;
    m_selDB->setObjectName(QStringLiteral("SelCurrDB"));
    m_selDB->setToolTip(QStringLiteral("Wybierz bieżącą bazę"));
    m_selDB->setMinimumWidth(200);
    m_selDB->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_selectors->addWidget(m_selDB);
    // activated comes from the user's choice and not from setCurrentIndex. Code that selects a row
    // itself, as ShowDataBases and ShowMags do, must therefore call the handler too.
    connect(m_selDB, qOverload<int>(&QComboBox::activated), this, [this] { SelCurrDBChange(); });
    m_selectors->addWidget(new QLabel(QStringLiteral("   Jednostka "), m_selectors));
    auto* mag = new TWarehouseCombo(m_selectors);
    mag->setObjectName(QStringLiteral("SelCurrMAG"));
    mag->setMinimumWidth(240);
    mag->setMaxVisibleItems(32);
    // Column 0 holds the warehouse number as text and column 1 the name, which is what the closed
    // combo shows. ShowMags, ListMags and SetCurrentMag cast the model to this type without a
    // check and take the number from column 0.
    auto* model = new QStandardItemModel(0, 2, mag);
    model->setHorizontalHeaderLabels({QStringLiteral("Nr_mag"), QStringLiteral("Nazwa")});
    mag->setModel(model);
    mag->setModelColumn(1);
    auto* view = new QTreeView(mag);
    view->setRootIsDecorated(false);
    view->setHeaderHidden(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAllColumnsShowFocus(true);
    mag->setView(view);
    mag->onPopup = [this](bool down) {
        for (QAction* a : menuBar()->actions())
            a->setEnabled(!down);
        m_commands->setEnabled(!down);
    };
    m_selMag = mag;
    m_selectors->addWidget(m_selMag);
    connect(m_selMag, qOverload<int>(&QComboBox::activated), this, [this] { SetCurrentMag(); });
    m_selMag->installEventFilter(this);
    m_selectors->addWidget(new QLabel(QStringLiteral("   Data pracy "), m_selectors));
    m_dataPracy = new TDateField(Clock::today(), m_selectors);
    m_dataPracy->setObjectName(QStringLiteral("dtDataPracy"));
    m_dataPracy->setFieldLabel(QStringLiteral("Data pracy"));
    // As wide as a date, not the rest of the bar.
    m_dataPracy->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_selectors->addWidget(m_dataPracy);
    // A whole date inside the period is the work date at once, so a window opened before the edit is left gets
    // it; the refusal of one outside the period waits until the user is done typing.
    connect(m_dataPracy, &TDateField::dateChanged, this, [this](const QDate& d) {
        const TZorv_OkresSpraw& o = SysVars->OkresSpraw;
        // A period with either end invalid sets no limit, so the date is taken as it is. While
        // onWorkDateChanged puts its own date in the field, m_settingDate keeps this handler out;
        // that method writes DataPracy itself.
        if (!m_settingDate && (!o.DataOd.isValid() || !o.DataDo.isValid() || (o.DataOd <= d && d <= o.DataDo)))
            G().DataPracy = d;
    });
    connect(m_dataPracy, &TDateField::dateEntered, this, &TF_MDI::onWorkDateChanged);
}

void TF_MDI::setSelectorsEnabled(bool enabled) {
    m_selDB->setEnabled(enabled);
    m_selMag->setEnabled(enabled);
}

void TF_MDI::focusDatabaseSelector() {
    m_selDB->setFocus();
}

// --- Session set-up -------------------------------------------------------------------------------------

void TF_MDI::UserLoggedIN() {
    Trace(QStringLiteral("TF_MDI.UserLoggedIN"));
    setStatusText(msg("MSGTXT_1"));
    repaint();
    SetLanguage();
    // Cleared before the check, so a warning left by an earlier login disappears once the clocks
    // agree.
    StatusLines[QStringLiteral("SetClockFromServer")] = QString();
    if (!SetClockFromServer())
        StatusLines[QStringLiteral("SetClockFromServer")] =
            QStringLiteral("Data/czas tego komputera nie jest zsynchronizowana z serwerem !");
    m_mdi->viewport()->update();
    SysExceptions().WriteInfo2Log(
        QStringLiteral("Program START. Version:%1. User:%2").arg(WersjaProgramu, G().CurrentUser));
}

void TF_MDI::SetLanguage() {
    // The server's messages reach the user through the program's own error texts, so the session needs no
    // language of its own; the step keeps its place in the sequence.
    setStatusText(msg("MSGTXT_34"));
    setStatusText(QStringLiteral("OK"));
}

// Returns true when ClocksAgree accepts the local and the server time. A failed query is shown to
// the user and counts as disagreement, so UserLoggedIN then sets its warning line. The database
// state goes back to 0 on both paths.
bool TF_MDI::SetClockFromServer() {
    // The workstation's clock is never set by the program: it is compared with the server's.
    setStatusText(msg("MSGTXT_32"));
    bool agree = false;
    try {
        SetDBState(10);
        const QDateTime server = ServerNow(conn());
        SetDBState(0);
        agree = ClocksAgree(Clock::now(), server);
    } catch (const std::exception&) {
        SetDBState(0);
        ShowError(QStringLiteral("\r\n") + msg("MSGDLG_29"));
        agree = false;
    }
    setStatusText(QStringLiteral("OK"));
    return agree;
}

void TF_MDI::RefreshDataBaseList() {
    if (!MyDB || !conn().isOpen())
        return;
    // The names are read into a local list first, so a failed read leaves the selector as it was.
    QStringList names;
    if (!RunOptional(QStringLiteral("TF_MDI.RefreshDataBaseList"), [&] { names = ListDatabases(conn()); }))
        return;
    // Compared in upper case, so "beta" sorts before "Delta"; a plain comparison would put the
    // capital first.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.toUpper() < b.toUpper(); });
    const QVariant current = m_selDB->currentData();
    // Clearing and refilling moves the current index; with signals blocked, nobody takes that for
    // a new selection.
    const QSignalBlocker block(m_selDB);
    m_selDB->clear();
    for (const QString& n : names)
        m_selDB->addItem(n.toUpper(), n);
    // The selection is restored by the stored name, not by row, since rows shift when databases
    // appear. A database that is gone from the list gives -1, which shows no selection but leaves
    // the session untouched.
    m_selDB->setCurrentIndex(current.isValid() ? m_selDB->findData(current) : -1);
}

void TF_MDI::ShowDataBases() {
    Trace(QStringLiteral("TF_MDI.ShowDataBases"));
    setStatusText(msg("MSGTXT_26"));
    m_selDB->clear();
    try {
        SetDBState(10);
        QStringList names = ListDatabases(conn());
        SetDBState(0);
        std::sort(names.begin(), names.end(),
                  [](const QString& a, const QString& b) { return a.toUpper() < b.toUpper(); });
        for (const QString& n : names)
            m_selDB->addItem(n.toUpper(), n);
    } catch (...) {
        SetDBState(0);
        HandleException(this, std::current_exception());
    }
    // Adding the first item to an empty combo makes it current, so the selection is taken back
    // until the remembered name has been looked up.
    m_selDB->setCurrentIndex(-1);
    const QString last = prefs::Read(QStringLiteral("DataBase"), QStringLiteral("Current"));
    if (!last.isEmpty()) {
        // Case is ignored, and with two names differing only in case the later row wins. With no
        // match the index is -1 and SelCurrDBChange still runs: it clears the session globals and
        // returns false.
        int found = -1;
        for (int i = 0; i < m_selDB->count(); ++i)
            if (m_selDB->itemData(i).toString().compare(last, Qt::CaseInsensitive) == 0)
                found = i;
        m_selDB->setCurrentIndex(found);
        SelCurrDBChange();
        // Comes after SelCurrDBChange because ShowMags may have moved the focus to the warehouse
        // selector.
        m_selDB->setFocus();
    }
    setStatusText(QStringLiteral("OK"));
}

// Returns false for an empty name without a message. Any exception from the name check, the switch
// or the upgrade is reported here and also becomes false, so the caller needs no handler of its
// own.
bool TF_MDI::SetCurrentDB(const QString& name) {
    if (name.isEmpty())
        return false;
    setStatusText(msg("MSGTXT_25"));
    bool ok = true;
    try {
        // Checked before the connection moves, so a refused name is never opened.
        Schema::refuseForeignDatabaseName(name);
        conn().useDatabase(name);
        // A database older than the program is brought up to date; a newer one, or one that is not the
        // program's, is refused with its reason and left untouched.
        Schema::upgradeProgramDatabase(conn());
    } catch (...) {
        ok = false;
        HandleException(this, std::current_exception());
        // The login stays connected to the server, without a database chosen.
        RunOptional(QStringLiteral("TF_MDI.SetCurrentDB.Leave"),
                    [this] { conn().useDatabase(QStringLiteral("postgres")); });
    }
    setStatusText(QStringLiteral("OK"));
    return ok;
}

// Returns true once the whole set-up has run. On each failing exit CurrentDB is left empty, which
// ShowMags takes as having no database.
bool TF_MDI::SelCurrDBChange() {
    const QString step = QStringLiteral("TF_MDI.SelCurrDBChange: ");
    Trace(step + QStringLiteral("start"));
    repaint();
    // The data sets are closed while the connection is still on the previous database.
    for (TFrameServices* s : FrameServices())
        s->closeDataSets();
    // Hot keys stay off until the settings are loaded further down; a return before that point
    // leaves them locked.
    GlobalHotKeysActive(false);
    HotKeysLocked = true;
    SessionGlobals& g = G();
    g.CurrentDB.clear();
    ResetWarehouseGlobals(g);
    m_selMag->setCurrentIndex(-1);
    const QString name = m_selDB->currentIndex() >= 0 ? m_selDB->currentData().toString() : QString();
    if (!SetCurrentDB(name)) {
        Trace(step + QStringLiteral("SetCurrentDB failed"));
        return false;
    }
    bool activated = true;
    for (TFrameServices* s : FrameServices())
        activated = s->activateDataSets() && activated;
    if (!activated) {
        // A table another user holds has been named with what to do; choosing another database would not help.
        if (!MyDB || MyDB->HeldTable().isEmpty())
            ShowError(QStringLiteral("\r\n") + msg("MSGDLG_2"), QStringLiteral("0"));
        return false;
    }
    // Stored before the remaining set-up, so the choice is remembered for the next ShowDataBases
    // even if a later step throws.
    prefs::Write(QStringLiteral("DataBase"), QStringLiteral("Current"), name);
    g.CurrentDB = name;
    try {
        Trace(step + QStringLiteral("SysVars"));
        // The connection is handed over before the calls that follow on SysVars. This block must
        // also come before ShowMags, because SetCurrentMag stores the warehouse with
        // SetSessionVar.
        SysVars->setConnection(&conn());
        SysVars->CreateTableForSessionVars();
        SysVars->PobierzBiezacyOkresSpraw();
        SysVars->PobierzKasy();
        SysVars->Init();
        Trace(step + QStringLiteral("LoadMyCONFIG"));
        if (F_Config) {
            F_Config->LoadMyCONFIG();
        } else {
            ApplyUserConfig(ReadUserConfig());
            ApplyConfig();
        }
        HotKeysLocked = false;
        GlobalHotKeysActive(true);
        m_noteCheckTimer->start();
        SetCalendarsDate(Clock::today());
        m_calendarTimer->start();
        setStatusText(msg("MSGTXT_28"));
        g.IsSysAdmin = CheckSysAdminLogin(conn());
        setStatusText(QStringLiteral("OK"));
        // -1 is used when nothing is stored. IDMod and IsSysAdmin must be set by now, as both
        // SetMenuForLogin and the warehouse query in ListMags depend on them.
        g.IDMod = prefs::ReadInt(QStringLiteral("Config"), QStringLiteral("IDMod"), -1);
        g.IDModKasa = prefs::ReadInt(QStringLiteral("Config"), QStringLiteral("IDModKasa"), -1);
        ShowKasaStatus();
        resetMenuRights();
        if (!g.IsSysAdmin) {
            SetMenuForLogin(g.IDMod, g.CurrentUser);
        }
        Trace(step + QStringLiteral("ShowMags"));
        ShowMags();
        WersjaBazy = GetDBVersion(conn());
        g.WersjaBazy = WersjaBazy;
        PobierzDaneFormatuIndeksu(conn(), FormatIndeksu);
        // A failed download is reported and leaves the chosen database as it is.
        if (G().PobierzKursyWalutPrzyStarcie)
            for (TFrameServices* s : FrameServices())
                RunGuarded(this, [s] { s->downloadRates(); });
        ShowGreeting(true);
        Trace(step + QStringLiteral("done"));
        // Emitted even when no warehouse was selected. If ShowMags did select one, warehouseChosen
        // has already been emitted before this signal.
        emit databaseChosen();
        return true;
    } catch (...) {
        SetDBState(0);
        HandleException(this, std::current_exception());
        // CurrentDB was filled in before the try block, so it has to be emptied again here.
        g.CurrentDB.clear();
        setStatusText(QStringLiteral("OK"));
        return false;
    }
}

void TF_MDI::ShowMags() {
    if (G().CurrentDB.isEmpty() || G().CurrentDB.toUpper() == QLatin1String("MASTER"))
        return;
    if (!conn().isOpen()) {
        ShowWarning(QStringLiteral("\r\n") + msg("MSGDLG_25"));
        m_selDB->setFocus();
        return;
    }
    setStatusText(msg("MSGTXT_27"));
    // 1 means the list has rows, 0 that it is empty, -1 that reading failed. The last branch thus
    // serves -1 for everyone and 0 for a login that is not an administrator.
    const int r = ListMags();
    if (r == 1) {
        const QString last = prefs::Read(QStringLiteral("Magazyn"), QStringLiteral("Current"));
        bool ok = false;
        const int key = last.toInt(&ok);
        // Only a warehouse of the login's own list can be chosen again.
        int row = -1;
        auto* model = static_cast<QStandardItemModel*>(m_selMag->model());
        // Numbers are compared, not texts: a remembered "7" matches the item "0007". If the stored
        // text is empty or not a number, ok is false and the loop does not run.
        for (int i = 0; ok && i < model->rowCount(); ++i)
            if (model->item(i, 0)->text().toInt() == key)
                row = i;
        // With none remembered (a new firm's first login) the only warehouse there is needs no choosing.
        if (row < 0 && model->rowCount() == 1)
            row = 0;
        m_selMag->setCurrentIndex(row);
        // Called for row -1 as well, where it resets the warehouse globals.
        SetCurrentMag();
        if (m_selMag->isEnabled() && m_selMag->isVisible() && !m_selMag->hasFocus())
            m_selMag->setFocus();
    } else if (r == 0 && G().IsSysAdmin) {
        // A new database has no warehouse yet: its administrator works on and is told where to make one.
        ResetWarehouseGlobals(G());
        ShowDialog(dkInformacja,
                   QStringLiteral("\r\nW tej bazie nie ma jeszcze żadnego magazynu.\r\nZałóż pierwszy magazyn: "
                                  "Słowniki, 1. MAGAZYN, 1. Magazyny."),
                   dbZamknij, nullptr, 0, QStringLiteral("NO BEEP"), true);
    } else {
        ResetWarehouseGlobals(G());
        if (r == -1)
            ShowError(QStringLiteral("\r\n") + msg("MSGDLG_26"));
        else
            ShowWarning(QStringLiteral("\r\n") + msg("MSGDLG_27"));
        m_selDB->setFocus();
    }
    setStatusText(QStringLiteral("OK"));
}

int TF_MDI::ListMags() {
    auto* model = static_cast<QStandardItemModel*>(m_selMag->model());
    // Emptied before the query, so a failed read cannot leave the previous database's warehouses
    // on offer.
    model->removeRows(0, model->rowCount());
    try {
        SetDBState(10);
        const DbRows rows = ListMagsRows(conn(), G().CurrentUser, G().IsSysAdmin, G().IDMod);
        SetDBState(0);
        for (const DbRow& r : rows) {
            // Padded to four digits: 7 becomes "0007", while 12345 keeps its five.
            auto* nr = new QStandardItem(
                QStringLiteral("%1").arg(r.integer(QStringLiteral("Nr_mag")), 4, 10, QLatin1Char('0')));
            auto* name = new QStandardItem(r.str(QStringLiteral("Nazwa")));
            // The model takes ownership of both items.
            model->appendRow({nr, name});
        }
        if (auto* view = qobject_cast<QTreeView*>(m_selMag->view()))
            view->resizeColumnToContents(0);
        return rows.isEmpty() ? 0 : 1;
    } catch (...) {
        // The caller tells the user that the list could not be read.
        LogCaughtError(QStringLiteral("TF_MDI.ListMags"), std::current_exception());
        SetDBState(0);
        return -1;
    }
}

void TF_MDI::SetCurrentMag() {
    SessionGlobals& g = G();
    auto* model = static_cast<QStandardItemModel*>(m_selMag->model());
    const int row = m_selMag->currentIndex();
    try {
        // Thrown so that a missing selection takes the same reset path as a failed load.
        if (row < 0 || row >= model->rowCount())
            throw std::runtime_error("no warehouse chosen");
        const int mag = model->item(row, 0)->text().toInt();
        g.CurrentMag = mag;
        setStatusText(msg("MSGTXT_33"));
        if (!LoadWarehouseParams(conn(), mag, g))
            throw std::runtime_error("the warehouse has no row");
        SysVars->SetSessionVar(QStringLiteral("Magazyn"), QString::number(mag));
        setStatusText(FormatText(msg("MSGTXT_3"), {g.CurrentUser, mag}));
        // Reached after the parameters and the session variable are set, so a warehouse that
        // failed to load is not remembered.
        prefs::Write(QStringLiteral("Magazyn"), QStringLiteral("Current"), QString::number(mag));
        setStatusText(QStringLiteral("OK"));
        emit warehouseChosen();
    } catch (const std::exception&) {
        setStatusText(msg("MSGTXT_4"));
        ResetWarehouseGlobals(g);
        m_selMag->setCurrentIndex(-1);
    }
    // Run after success and failure alike, since the warehouse globals have changed either way.
    applyInvoicingItems();
    ShowKasaStatus();
}

void TF_MDI::onWorkDateChanged() {
    if (m_settingDate)
        return;
    const QDate d = m_dataPracy->date();
    const TZorv_OkresSpraw& o = SysVars->OkresSpraw;
    // Both ends of the period are inclusive.
    if (!o.DataOd.isValid() || !o.DataDo.isValid() || (o.DataOd <= d && d <= o.DataDo)) {
        G().DataPracy = d;
        return;
    }
    // setDate can emit dateChanged, and the flag keeps both date handlers from reacting to it. A
    // date outside the period, whether too early or too late, is replaced by the period's last
    // day.
    m_settingDate = true;
    m_dataPracy->setDate(o.DataDo);
    m_settingDate = false;
    ShowInformation(QStringLiteral("Data pracy musi zawierać się w roku obrotowym, zmień rok obrotowy bądź ustaw "
                                   "prawidłowo datę"));
    m_dataPracy->setFocus();
    G().DataPracy = o.DataDo;
}

void TF_MDI::ShowOkresSpraw() {
    const TZorv_OkresSpraw& o = SysVars->OkresSpraw;
    m_okres->setText(QStringLiteral(" %1 ").arg(o.Symbol));
    // A null DataBlokady is shown as "NIE", otherwise as its date.
    m_okres->setToolTip(
        QStringLiteral("Od: %1\r\nDo: %2\r\nBlokada: %3")
            .arg(FormatShortDate(o.DataOd), FormatShortDate(o.DataDo),
                 o.DataBlokady.isNull() ? QStringLiteral("NIE") : FormatShortDate(o.DataBlokady.toDate())));
}

} // namespace kalvero
