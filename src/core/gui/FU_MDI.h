#pragma once

#include "U_ColorCalendar.h"
#include "U_Currency.h"
#include "U_DbConnection.h"
#include "U_MainFrame.h"
#include "U_SessionDb.h"

#include <QComboBox>
#include <QDateTime>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QPainter;
class QShortcut;
class QTimer;
class QToolBar;
class QToolButton;

namespace kalvero {

class TDateField;
class TFocusChg;

// The database selector: its list is read again each time it opens.
class TDatabaseCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> beforePopup;
    void showPopup() override;
};

// The program's MDI frame and owner of the session: after the login it lists the databases, runs the
// database-choice chain and the warehouse choice, keeps the status bar, the work date, the menu with its
// rights, the global hot keys and the close queue of work windows. Its units by theme: FU_MDI.cpp (the frame,
// status bar, desktop and close queue), FU_MDI_Menu.cpp (menu, rights, commands, hot keys), FU_MDI_Selectors.cpp
// (database and warehouse choice), FU_MDI_Kasa.cpp (the cash-desk status).
class TF_MDI : public QMainWindow, public TMainFrame {
    Q_OBJECT
public:
    explicit TF_MDI(QWidget* parent = nullptr);
    ~TF_MDI() override;

    // The main frame as the window manager and the services see it.
    QMdiArea* mdiArea() const override { return m_mdi; }
    QMenu* windowMenu() const override { return m_menuOkna; }
    QWidget* frameWindow() override { return this; }
    int menuItemRight(const QString& menuItem) const override;
    void setSelectorsEnabled(bool enabled) override;
    void focusDatabaseSelector() override;
    void setStatusText(const QString& text) override;
    QString statusText() const override;
    void setDBState(int state) override;
    void joinWindowCycle(QWidget* form) override;
    void leaveWindowCycle(QWidget* form) override;
    QString programVersion() const override { return WersjaProgramu; }
    QString databaseVersion() const override { return WersjaBazy; }
    void settingsWindowShown(bool shown) override;
    QTimer* noteCheckTimer() const override { return m_noteCheckTimer; }
    QTimer* noteAlarmTimer() const override { return m_noteAlarmTimer; }
    // The notes button's picture: 0 plain, 1 a new note.
    void SetNotePicture(int picture) override;
    // Makes the loaded settings live: hot keys, the desktop's colour and the note timers' intervals.
    void ApplyConfig() override;

    int dbState() const { return m_dbState; }
    void setUserPanel(const QString& login);

    // Session set-up.
    void UserLoggedIN();
    void ShowDataBases();
    // Reads the server's database list again, keeping the database chosen.
    void RefreshDataBaseList();
    // The database chain; true when it ran to its end.
    bool SelCurrDBChange();
    void SetCurrentMag();
    void ShowMags();
    int ListMags();
    void SetLanguage();
    bool SetClockFromServer();
    void SetMenuForLogin(int moduleNo, const QString& login);
    void GlobalHotKeysActive(bool active);
    bool ConfirmClose();
    void ShowOkresSpraw();
    void ShowKasaStatus();
    void FillListaKas(const DbRows& rows);
    // Applies the hot keys of the user's settings (section "Config").
    void ApplyHotKeySettings();
    // Enables the command buttons that serve windows only when one of those windows exists in the program.
    void UpdateToolButtons();
    bool ConfigOpen = false;

    // Cash desk of the session: its name, state and the day's takings.
    QString GetNazwaKasy();
    Currency GetStanKasy(int nrKasy);
    Currency GetUtargDzienny();
    void RefreshStanKasy();
    void ListaKasClick(int nrKasy);
    // True (after the message) when the warehouse uses a cash desk and the session has none.
    bool KasaNieWybrana(QWidget* owner);
    Currency StanKasy;
    Currency UtargDzienny;
    // False after a failed read: the figures are then not shown, as a 0 would pass for a true state.
    bool StanKasyOdczytany = false;
    QLabel* statKasa() const { return m_kasa; }
    QLabel* panStanKasy() const { return m_stanKasy; }
    QMenu* pmenuListaKas() const { return m_listaKas; }

    // The desktop: colour, calendars, cash figures and notices, painted in this order.
    void BackPaintPaint(QPainter& p, const QSize& area);
    void RepaintBackground();
    void SetCalendarsDate(const QDate& date);
    void CalendarRefreshTick();
    TZorvColorCalendar Calendars[6];
    qint64 CalendarDay = 0;
    // Where calendar k is painted for a desktop of that size (laid out as when painted).
    QRect CalendarRect(int k, const QSize& area);

    QTimer* calendarTimer() const { return m_calendarTimer; }
    QToolButton* btnNote() const { return m_btnNote; }

    // The navigator's close button queues its window; the close timer closes one per tick.
    void QueueClose(QWidget* form);

    // The menu item of that object name (also a submenu's item), or nullptr.
    QAction* menuItem(const QString& name) const;
    // Every menu item below the top-level menus, depth first.
    QList<QAction*> menuItemsDepthFirst() const;
    static int itemRight(const QAction* item);

    QComboBox* SelCurrDB() const { return m_selDB; }
    QComboBox* SelCurrMAG() const { return m_selMag; }
    TDateField* dtDataPracy() const { return m_dataPracy; }
    QShortcut* hotKey(int n) const { return m_hotKeys[n]; }

    TFocusChg* FocusChg = nullptr;
    QMap<QString, QString> StatusLines;
    QList<QPointer<QWidget>> OknaDoZamkniecia;
    bool CloseTimerBusy = false;
    bool Zamykanie = false;
    bool DictChanged = false;
    bool HotKeysLocked = false;
    QString WersjaProgramu;
    QString WersjaBazy;
    TFormatIndeksLista FormatIndeksu;
    // The close timer's tick; tests call it directly.
    void CloseTimerTick();

    // What the subsystems add to the window (the datasets of the database chain, search, printing, the desktop's
    // figures) comes through the objects registered in U_FrameServices.h.

signals:
    void databaseChosen();
    void warehouseChosen();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutCalendars(const QSize& area, int& w);
    void PaintCalendars(QPainter& p, const QSize& area);
    void PaintStanKasy(QPainter& p, const QSize& area);
    void PaintStatusLines(QPainter& p, const QSize& area);
    void buildMenu();
    // Built in FU_MDI_Menu.cpp: the menu with its rights, the command bar and the hot keys.
    void buildCommandBar();
    // Built in FU_MDI_Selectors.cpp: the database, warehouse and work-date selectors.
    void buildSelectorBar();
    void buildStatusBar();
    void resetMenuRights();
    void applyInvoicingItems();
    void onMenuItem(const QString& name);
    void onWorkDateChanged();
    void onHotKey(int n);
    void toggleNotes();
    void fillWindowMenu();
    bool SetCurrentDB(const QString& name);
    DbConnection& conn();

    QMdiArea* m_mdi;
    QToolBar* m_commands = nullptr;
    QToolBar* m_selectors = nullptr;
    QComboBox* m_selDB = nullptr;
    QComboBox* m_selMag = nullptr;
    TDateField* m_dataPracy = nullptr;
    QLabel* m_statusText = nullptr;
    QLabel* m_user = nullptr;
    QLabel* m_dbStateImage = nullptr;
    QLabel* m_info = nullptr;
    QLabel* m_okres = nullptr;
    QLabel* m_kasa = nullptr;
    QLabel* m_stanKasy = nullptr;
    QMenu* m_menuOkna = nullptr;
    QMenu* m_listaKas = nullptr;
    QShortcut* m_hotKeys[6] = {};
    QTimer* m_closeTimer = nullptr;
    QTimer* m_noteCheckTimer = nullptr;
    QTimer* m_noteAlarmTimer = nullptr;
    QTimer* m_calendarTimer = nullptr;
    QToolButton* m_btnNote = nullptr;
    bool m_noteToggleRunning = false;
    bool m_exitConfirmed = false;
    bool m_settingDate = false;
    int m_dbState = 0;
};

extern TF_MDI* F_MDI;

} // namespace kalvero
