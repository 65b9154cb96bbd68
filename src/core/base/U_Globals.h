#pragma once

#include "U_DateText.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace kalvero {

// The number and date formats are fixed here and never follow the system locale.
struct Formats {
    QString CurrencySymbol = QStringLiteral("ZŁ");
    int CurrencyDecimals = 2;
    QChar ThousandSeparator = QLatin1Char('.');
    QChar DecimalSeparator = QLatin1Char(',');
    QChar DateSeparator = QLatin1Char('-');
    QString ShortDateFormat = QLatin1String(kDateFormat);
    QString LongDateFormat = QStringLiteral("dddd MMMM yyyy");
    QChar TimeSeparator = QLatin1Char(':');
    QString ShortTimeFormat = QStringLiteral("HH:mm:ss");
    // The log's times: fixed, so records read alike on every machine (no zone, no locale's form).
    QString LongTimeFormat = QStringLiteral("HH:mm:ss");
    int HintHidePause = 10000;
};

// The one clock of the program, so that date rules can be tested on fixed dates.
class Clock {
public:
    static QDate today();
    static QDateTime now();
    // The session's work date (the date new documents get), today when none is chosen.
    static QDate workDate();
    // Tests fix "now"; an invalid value returns to the real clock.
    static void setFixedNow(const QDateTime& when);
};

// What every part of the program shares for one session.
struct SessionGlobals {
    Formats Fmt;

    QString CurrentUser;
    QString CurrentDB;
    QDate DataPracy;
    int CurrentMag = -1;
    int WirtDlaMag = -1;
    int MetodaRozchodu = -1; // 1 FIFO, 2 LIFO, 3 actual prices, 4 standard prices
    bool LiczycWStu = false;
    bool ZakladacCennik = false;
    bool UzywajKase = false;
    bool RejestracjaPalet = false;
    bool ProwadzicPartie = false;
    bool PartiaStan = false;
    bool RozchodWgPartii = false;
    bool ZSLP = false;
    bool KontrolaZlecen = true;
    bool PozwolNaFa = true;
    bool IsSysAdmin = false;
    int IDMod = -1;
    int IDModKasa = -1;
    int MsgSoundOut = 0; // 0 tones, 1 recorded sounds, 2 silent
    int NewNoteAction = 0;
    int JednFK = 0;
    int DF_ComPort = 0;
    bool UzyjDrukarkiFiskalnej = true;
    bool DrukarkaMaSzuflade = false;
    bool NoweOknoWydruku = false;
    bool MenuZawszeWidoczne = true;
    bool PokazWszystkieIndeksy = true;
    int AdoTimeOut = 300;
    bool ShowDokSprzAfterAutoCreate = true;
    bool WywolujStaryCennik = false;
    bool PobierzKursyWalutPrzyStarcie = false;
    bool AutoCheckZam = false;
    bool ShowCalendarOnDesktop = false;
    int NoteTime = 3;  // minutes between note checks
    int NoteAlarm = 5; // minutes between reminders
    QString DF_ComPortText;
    QChar SeparatorCSV = QLatin1Char(';');
    int RodzajWydrukuRaportu = 0;
    bool StanKasyNaPulpicie = false;
    int CentrumSprzedazy = 0;
    QString NazwaCentrumSprzedazy;
    int BkgColor = 12282186; // the desktop's colour as 0x00BBGGRR
    bool EdycjaWydruku = false;
    QString TempDir;
    QString OSVersionInfo; // empty when the platform's version could not be read
    QString WersjaBazy;    // the database version the main window read
};

SessionGlobals& G();

// Sets the formats and every global to its start value. Runs first, before any window exists.
void InitGlobals();

// The temporary folder: TMP, else TEMP, else empty.
QString GetTempDir();
QString GetOSVersion();

// The seven sales-document kinds, in their fixed order.
const QStringList& TypyDokSprz();
// Display formats of quantities by number of decimals 0..3.
const QStringList& FormatyPrecyzji();
bool IsCorrectionType(const QString& kind);
bool IsParagonType(const QString& kind);

QString ProgramVersion();
// The main window's caption: the program's name, its version and the kind of installation.
QString MainWindowCaption(const QString& version);
// "Kalvero v.<program> / DB v.<database>"
QString GetVersionText();

// Command-line switches "/x", "/x:value" or "/x=value". The program's own path (the first argument)
// and file paths such as "/data/x" are never taken for switches.
void SetCommandLine(const QStringList& arguments);
bool HasSwitch(const QString& sw);
QString GetSwitchValue(const QString& sw);

// Bits of the Tag words; n is taken modulo 32.
inline uint32_t SetBit(uint32_t value, int n) {
    return value | (1u << (unsigned(n) % 32));
}
inline uint32_t ClearBit(uint32_t value, int n) {
    return value & ~(1u << (unsigned(n) % 32));
}
inline bool IsBitSet(uint32_t value, int n) {
    return (value >> (unsigned(n) % 32)) & 1u;
}
constexpr uint32_t NoBits = 0;
// The mark a linked net or gross price field carries while code recomputes it.
inline bool IsRecalcTag(int tag) {
    return tag == 255;
}
constexpr bool StockPricesVisible = true;
constexpr bool StockPricesHidden = false;

// Formats a date or time in the program's fixed formats.
QString FormatShortDate(const QDate& d);
QString FormatShortTime(const QTime& t);
QString FormatLongTime(const QTime& t);

} // namespace kalvero
