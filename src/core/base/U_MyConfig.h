#pragma once

#include "U_DbConnection.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace kalvero {

class TZorv_SysVars;

// The per-user settings of the preferences section "Config", with their defaults for a new user.
struct TUserConfig {
    QString HotKeyCtrl = QStringLiteral("F11");
    QString HotKeySearch = QStringLiteral("F10");
    QString HotKeyNotes = QStringLiteral("F9");
    QString HotKeyPrint = QStringLiteral("F5");
    QString HotKeyPreview = QStringLiteral("F8");
    int BkgColor = 12282186; // the desktop's colour as 0x00BBGGRR
    int MsgSoundOut = 0;
    int NoteTime = 3;  // minutes between note checks
    int NoteAlarm = 5; // minutes between reminders
    int NewNoteAction = 0;
    QString DF_ComPort; // "COM1" .. "COM9", or empty
    bool ShowDokSprzAfterAutoCreate = true;
    bool WywolujStaryCennik = true;
    QString SeparatorCSV = QStringLiteral("; - średnik");
    int RodzajWydrukuRaportu = 0;
    int AdoTimeOut = 300;
    bool AutoCheckZam = false;
    int JednFK = 0;
    bool UzyjDrukarkiFiskalnej = true;
    bool DrukarkaMaSzuflade = true;
    bool PobierzKursyWalutPrzyStarcie = false;
    bool NoweOknoWydruku = false;
    bool MenuZawszeWidoczne = true;
    bool PokazWszystkieIndeksy = false;
    bool StanKasyNaPulpicie = false;
    int CentrumSprzedazy = 0;
    bool ShowCalendarOnDesktop = false;
};

// The two CSV separators offered.
const QStringList& SeparatorCSVItems();

// Reads the section "Config"; a missing CSV separator is written at once with the first item.
TUserConfig ReadUserConfig();
// Writes every value: Booleans as "1"/"0", numbers as decimal text, hot keys as their key text.
void WriteUserConfig(const TUserConfig& c);
// Makes the settings the session's globals.
void ApplyUserConfig(const TUserConfig& c);

// The port number of a port text "COM" + 1..16; 0 for anything else.
int ComPortNumber(const QString& text);
// The port field as the user types: upper-cased and held to "COM" followed by one digit 1 to 9.
QString FilterComPortText(const QString& text);
// What leaving the port field keeps: the text when it is a whole port name, else empty.
QString ComPortOnLeave(const QString& text);
// A hot key is dropped when it repeats another of the five or is F1 to F4.
bool HotKeyAllowed(const QString& key, const QStringList& otherKeys);
// The preview of an order-number mask for warehouse 1 on a date; over 20 characters it says so.
QString MaskPreview(const QString& mask, const QDate& date);

// The client range: both texts are numbers and the start is below the end, or one of them is empty.
// Returns the pair to keep (texts emptied where the check fails).
struct ClientRange {
    QString start;
    QString stop;
};
ClientRange CheckClientRange(const QString& start, const QString& stop);

// The database-wide settings the settings window edits.
struct TDbConfig {
    QString ZrodNal; // the name of the default receivables source
    int IDOdbiorcyStart = -1;
    int IDOdbiorcyStop = -1;
    int LmtWKlnt = -1; // percent × 100
    QString FormatFaRR;
    QString FormatNoty;
    int OpoznienieZaplaty = 0;
    QString KasaDefTypOp;
    bool BlokujPoWydruku = false;
    bool PodpowiadajUpust = false;
    bool ZapUpustKlienta = false;
    bool PamietacIndeks = false;
    bool AutoNumIndeks = false;
    bool IndeksKlienta = false;
    bool AutoNumPozZam = false;
    QString NazwaIloscNetto;
    QString MaskaZlecenia;
    bool ZlecInHdr = false;
    QString SciezkaDokum;
    QString ZamEMailFrom;
    QString ZamEMailSubject;
    QString OkresSpraw; // the accounting period in force
};

TDbConfig ReadDbConfig(const TZorv_SysVars& vars);
// Writes every setting and the period in force in one transaction; texts are trimmed. The administrator's
// settings are written only when they changed, so a clerk can save the rest; a refused write leaves
// everything as it was. Throws EDatabaseError.
void WriteDbConfig(DbConnection& conn, TZorv_SysVars& vars, const TDbConfig& c);

// The validity limit as shown (value ÷ 100, up to two decimals, decimal comma) and as read back from a text
// (× 100, whole part; a text that is no number gives 10000; an empty text -1).
QString LimitToText(int value);
int LimitFromText(const QString& text);

// Whether the database has a table (for lists that other parts of the program bring).
bool TableExists(DbConnection& conn, const QString& table);

} // namespace kalvero
