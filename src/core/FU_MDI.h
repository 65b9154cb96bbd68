#pragma once

#include "U_DbConnection.h"
#include "U_SessionDb.h"

#include <QDateTime>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <functional>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QMdiArea;
class QMenu;
class QShortcut;
class QTimer;
class QToolBar;
class QToolButton;

namespace kalvero {

class TFocusChg;

// The program's MDI frame and owner of the session: after the login it lists the databases, runs the
// database-choice chain and the warehouse choice, keeps the status bar, the work date, the menu with its
// rights, the global hot keys and the close queue of work windows.
class TF_MDI : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_MDI(QWidget* parent = nullptr);
    ~TF_MDI() override;

    QMdiArea* mdiArea() const { return m_mdi; }
    void setStatusText(const QString& text);
    QString statusText() const;
    void setDBState(int state);
    int dbState() const { return m_dbState; }
    void setUserPanel(const QString& login);

    // Session set-up.
    void UserLoggedIN();
    void ShowDataBases();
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

    // The navigator's close button queues its window; the close timer closes one per tick.
    void QueueClose(QWidget* form);

    // The menu item of that object name (also a submenu's item), or nullptr.
    QAction* menuItem(const QString& name) const;
    // Every menu item below the top-level menus, depth first.
    QList<QAction*> menuItemsDepthFirst() const;
    static int itemRight(const QAction* item);
    QMenu* windowMenu() const { return m_menuOkna; }

    QComboBox* SelCurrDB() const { return m_selDB; }
    QComboBox* SelCurrMAG() const { return m_selMag; }
    QDateEdit* dtDataPracy() const { return m_dataPracy; }
    void setSelectorsEnabled(bool enabled);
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

    // The data module's steps of the database chain: close every dataset, and open those marked to open when
    // a database is chosen (false when that fails). Set by the data module.
    static inline std::function<void()> onCloseTabs;
    static inline std::function<bool()> onActivateTabs;

signals:
    void databaseChosen();
    void warehouseChosen();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void buildToolBars();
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
    QDateEdit* m_dataPracy = nullptr;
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
