#pragma once

#include "U_DbConnection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace kalvero {

// One cached row of toolSysVars.
struct TZorv_SysVarsItem {
    bool DefaultValue = false;
    QString VAR_Group;
    QString VAR_Name;
    QString VAR_ValueT;
    qint32 VAR_ValueI = 0;
    QString VAR_Description;
};

// The accounting period loaded for the session.
struct TZorv_OkresSpraw {
    QString Symbol;
    QDate DataOd;
    QDate DataDo;
    QVariant DataBlokady; // a QDate, or null when the period has no lock date
};

// One of the built-in rows a database must hold.
struct SysVarDefault {
    const char* group;
    const char* name;
    const char* valueT;
    int valueI;
    bool isDefault;
    const char* description;
};
// The 98 built-in rows, in the order they are inserted.
const QVector<SysVarDefault>& BuiltInSysVars();

// The database-wide settings of toolSysVars held in memory, with the accounting period in force, the login's
// cash desk and the names of the sales-document kinds. Lookups read the cache; writes go to the database.
class TZorv_SysVars {
public:
    TZorv_SysVars();

    // The connection the settings are read through (the data module's when none is set).
    void setConnection(DbConnection* conn) { m_conn = conn; }

    // Hooks of the main window: the status text (a message key such as "MSGTXT_41", or "OK"), the period
    // indicator, the cash-desk list and indicator.
    std::function<void(const QString&)> onStatus;
    std::function<void()> onPeriodLoaded;
    std::function<void(const DbRows&)> onCashDesks;

    void Init();
    void LoadAll();
    // Inserts the built-in rows the cache lacks; true when any was missing. A login that is not an
    // administrator leaves the administrator's settings to the administrator (the database refuses them).
    bool InsertMissingDefaults();
    int insertedCount() const { return m_inserted; }

    QString GetValueT(const QString& group, const QString& name, bool useDefault = false) const;
    int GetValueI(const QString& group, const QString& name, bool useDefault = false) const;
    int IndexOfVar(const QString& group, const QString& name, bool useDefault = false) const;
    QString NameByValueT(const QString& group, const QString& text) const;
    QString NameByValueI(const QString& group, int value) const;
    QString DefaultName(const QString& group) const;
    void GetGroupList(QStringList& list, const QString& group, bool withValueT, bool withValueI,
                      bool withDescription) const;
    QString DokSpNazwa(const QString& code) const;
    QString DokSpKod(const QString& text) const;

    bool ReloadGroup(const QString& group);
    void SetValueT(const QString& group, const QString& name, const QString& text);
    void SetValueI(const QString& group, const QString& name, int value);
    void SetDefaultValue(const QString& group, const QString& name, bool flag);

    void PobierzBiezacyOkresSpraw();
    void PobierzOkresSpraw(const QString& symbol);
    void PobierzKasy();
    void CreateTableForSessionVars();
    void SetSessionVar(const QString& name, const QString& value);

    QVector<TZorv_SysVarsItem> Items;
    QString FD[33]; // entries 1..32
    QString WAL;
    int RD_P = -1;
    int RD_R = -1;
    QString BiezacyOkres;
    TZorv_OkresSpraw OkresSpraw;
    int NrKasy = -1;
    QString ZamEMailFrom;
    QString ZamEMailSubject;
    QStringList DokSpNazwy; // 20 entries, 1..7 used

private:
    DbConnection& conn();
    void status(const QString& text);
    bool InsertVar(const SysVarDefault& d);
    DbConnection* m_conn = nullptr;
    int m_inserted = 0;
};

extern TZorv_SysVars* SysVars;

} // namespace kalvero
