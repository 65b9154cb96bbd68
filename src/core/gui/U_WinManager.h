#pragma once

#include <QDate>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QAbstractItemView;
class QMdiSubWindow;

namespace kalvero {

// The window manager: the registry of work window classes, opening and closing them in the main window's MDI
// area with the session's checks, and the status line. Window preferences are in U_WinPrefs.h, grid export in
// U_GridExport.h; the main window is reached through U_MainFrame.h.

// Every work window class the program can open, keyed by class name. `menuItem` names the menu item whose
// right gives the window its access level; a class registered with `noMenuRight` is open to every login.
// A class that is not registered is refused to every login except an administrator.
struct FormClassInfo {
    QString className;  // "TF_DokList"
    QString globalName; // "F_DokList": the window's object name and its preferences key
    QString caption;
    QString menuItem; // "miTB_DokList"
    bool needsWarehouse = true;
    bool noMenuRight = false;
    std::function<QWidget*()> factory;
    bool placeholder = false; // the factory makes a stand-in: the window's own unit is not written yet
};
// Registers a window class with its real factory (the class is no placeholder from then on).
void RegisterFormClass(const FormClassInfo& info);
// Registers a stand-in for a window whose unit is not written yet; a later RegisterFormClass replaces it.
void RegisterPlaceholderClass(const FormClassInfo& info);
// Whether the class is registered with a real window.
bool IsFormClassBuilt(const QString& className);
const FormClassInfo* FindFormClass(const QString& className);
// Registers a window's real factory over what the menu already declared for the class (its menu item and rights
// stay): the class name, its global name (the class name without the leading "T") and its caption; a class the menu
// does not declare is opened under the rights of menuItemWhenNone. With noMenuRight the window is open to every
// login (a picker that writes only into its caller's row, say).
void InstallFormClass(const QString& cls, const QString& caption, std::function<QWidget*()> factory,
                      const QString& menuItemWhenNone = QString(), bool noMenuRight = false);
// Declares a window class of the menu: its rights come from that menu item. A class no subsystem has installed
// yet stands as a placeholder until it is.
void DeclareMenuFormClass(const QString& cls, const QString& menuItem, const QString& caption);
// The windows that open without a warehouse chosen (dictionaries of warehouses and countries, the notes, the
// statements' parameter window).
bool FormClassNeedsWarehouse(const QString& cls);
QStringList RegisteredFormClasses();

// The access level a window is given: 0 none, 1 full, 2 read-only. Work windows read it from their
// "AccessLevel" property and refuse changes at 2.
constexpr int AccessNone = 0;
constexpr int AccessFull = 1;
constexpr int AccessReadOnly = 2;

// Opens a work window (or brings the open one to the front) after the session checks; nullptr when refused.
QWidget* ShowMyForm(const QString& formClass, bool restoreState = false);
bool IsFormOpen(const QString& formClass);
QWidget* FindOpenForm(const QString& formClass);
// The work window's class name.
QString FormClassOf(const QWidget* form);
// Closes a work window, remembering its position and state. With `noClose` the caller closes it itself.
void CloseMyForm(QWidget* form, bool noClose = false);
QString LastClosedFormClass();
int GetFormAccessLevel(const QString& formClass);

void SetStatusText(const QString& text);
QString StatusText();
void SetDBState(int state);
// The state shown while the connection to the server is lost (it stays until the connection is back).
constexpr int DBStateLost = 12;
QString DBStateText(int state);
void ShowGreeting(bool welcome);
bool ShowWindowConflict(const QString& formClass);
bool CheckDatabaseSelected();
bool CheckWarehouseSelected();
// Tells where printing goes (no printer: PDF files); printing and previews are never refused for it.
bool CheckPrinterInstalled();
void RefreshWindowMenu(const QString& exceptCaption = QString());

bool FocusNextAfterSearch(QWidget* form, QAbstractButton* button);
bool CheckDateInPeriod(bool weekBefore, const QDate& date);
// Why a document cannot be dated `date` in the session's accounting period; empty when it can (U_SessionDb.h).
QString PeriodRefusal(bool weekBefore, const QDate& date);
int PrecyzjaJednostkiMiary(const QString& jm, int def);
bool UprawnionyDoKasy();

void ShowDocInDokList(const QString& uid, bool isIssue, int kodDok);

// The sub-window holding a work window.
QMdiSubWindow* SubWindowOf(QWidget* form);

} // namespace kalvero

namespace kalvero {
// Fills a message text's "%s" / "%d" / "%.3d" places in order (the language file keeps that notation).
QString FormatText(const QString& format, const QVariantList& args);
} // namespace kalvero
