/*
 * Carries two sets of settings between their stores and the program: a user's own between the
 * preferences and the session globals, and the database-wide ones between the system variables and
 * the table toolSysVars. A user's values go from ReadUserConfig into a struct, which
 * WriteUserConfig stores and ApplyUserConfig puts into force; neither of these two calls the
 * other, so a change that must be both kept and felt at once needs both. Database settings are
 * written in one transaction, measured against what the system variables held before. The
 * remaining functions check or convert the text of single fields and depend on their arguments
 * alone, except the table lookup, which asks the server.
 */
#include "U_MyConfig.h"

#include "U_Globals.h"
#include "U_RegPrefs.h"
#include "U_SysVars.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace kalvero {

namespace {

const QString kConfig = QStringLiteral("Config");

// The default replaces only the error marker that the read returns. An empty stored text comes
// back empty, so a hot key the user cleared stays cleared instead of returning to its default.
QString readText(const char* name, const QString& def) {
    const QString v = ReadRegValue(kConfig, QString::fromLatin1(name));
    return v == PrefsOperationError ? def : v;
}

// Falls back to the default twice: on the error marker and on text that is no whole number, so
// "abc" or "" gives def and " 7 " gives 7. The range is not checked here; callers clamp where it
// matters.
int readInt(const char* name, int def) {
    const QString v = ReadRegValue(kConfig, QString::fromLatin1(name));
    if (v == PrefsOperationError)
        return def;
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    return ok ? n : def;
}

// Booleans are "1"/"0"; only "0" reads as false.
bool readBool(const char* name, bool def) {
    const QString v = ReadRegValue(kConfig, QString::fromLatin1(name));
    if (v == PrefsOperationError)
        return def;
    // An empty text, "no" and "false" therefore all read as true, while " 0 " is false because
    // blanks are trimmed first.
    return v.trimmed() != QLatin1String("0");
}

void writeText(const char* name, const QString& v) {
    WriteRegValue(kConfig, QString::fromLatin1(name), v);
}
void writeInt(const char* name, int v) {
    writeText(name, QString::number(v));
}
// These two digits are what readBool tells apart. Writing another word for false would make it
// read back as true.
void writeBool(const char* name, bool v) {
    writeText(name, v ? QStringLiteral("1") : QStringLiteral("0"));
}

// On failure *out keeps its old value, so callers initialise it first. A sign is accepted, and a
// number too large for int, such as 3000000000, counts as no number.
bool isWholeNumber(const QString& t, int* out = nullptr) {
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    if (ok && out)
        *out = n;
    return ok;
}

} // namespace

// ApplyUserConfig takes just the first character of the chosen item as the separator, so an item
// must begin with the separator itself. The first item is also the one ReadUserConfig stores when
// none is set.
const QStringList& SeparatorCSVItems() {
    static const QStringList items = {QStringLiteral("; - średnik"), QStringLiteral(", - przecinek")};
    return items;
}

// A field passed as its own fallback takes its default from the struct's initialiser. Further down
// some defaults are repeated as literals, so changing one of those means changing the header and
// this function together.
TUserConfig ReadUserConfig() {
    TUserConfig c;
    c.HotKeyCtrl = readText("HotKey_CTRL", c.HotKeyCtrl);
    c.BkgColor = readInt("BkgColor", c.BkgColor);
    c.HotKeySearch = readText("HotKey_SEARCH", c.HotKeySearch);
    c.HotKeyNotes = readText("HotKey_NOTES", c.HotKeyNotes);
    // A number out of range is pulled to the nearest end, so 7 becomes 2 and -1 becomes 0; text
    // that is no number takes the default.
    c.MsgSoundOut = qBound(0, readInt("MsgSoundOut", c.MsgSoundOut), 2);
    // The lower bound of one minute keeps a stored 0 from becoming an interval of no length; 90 is
    // cut to 60.
    c.NoteTime = qBound(1, readInt("noteTIME", c.NoteTime), 60);
    c.NoteAlarm = qBound(1, readInt("noteALARM", c.NoteAlarm), 60);
    c.NewNoteAction = qBound(0, readInt("NewNoteAction", c.NewNoteAction), 2);
    c.HotKeyPrint = readText("HotKey_PRINT", c.HotKeyPrint);
    c.HotKeyPreview = readText("HotKey_PRINTPREVIEW", c.HotKeyPreview);
    c.DF_ComPort = readText("DF_ComPort", QString());
    c.ShowDokSprzAfterAutoCreate = readBool("ShowDokSprzAfterAutoCreate", c.ShowDokSprzAfterAutoCreate);
    c.WywolujStaryCennik = readBool("WywolujStaryCennik", c.WywolujStaryCennik);
    // Read without readText because an empty text must count as missing here, and readText would
    // pass it through. This is the one setting for which reading the configuration can also write
    // to the preferences.
    const QString sep = ReadRegValue(kConfig, QStringLiteral("Separator CSV"));
    if (sep == PrefsOperationError || sep.isEmpty()) {
        c.SeparatorCSV = SeparatorCSVItems().first();
        writeText("Separator CSV", c.SeparatorCSV);
    } else {
        c.SeparatorCSV = sep;
    }
    c.RodzajWydrukuRaportu = qMax(0, readInt("RodzajWydrukuRaportu", 0));
    const QString timeout = readText("AdoTimeOut", QString());
    int t = 0;
    // The parse comes first, so t is compared only once it holds a number. "0" and "45" are kept,
    // while "-1", "abc" and an empty text give 300.
    c.AdoTimeOut = isWholeNumber(timeout, &t) && t >= 0 ? t : 300;
    c.AutoCheckZam = readBool("AutoCheckZam", false);
    c.JednFK = readInt("JednFK", 0);
    c.UzyjDrukarkiFiskalnej = readBool("UzyjDrukarkiFiskalnej", true);
    c.DrukarkaMaSzuflade = readBool("DrukarkaMaSzuflade", true);
    c.PobierzKursyWalutPrzyStarcie = readBool("PobierzKursyWalutPrzyStarcie", false);
    c.NoweOknoWydruku = readBool("NoweOknoWydruku", false);
    c.MenuZawszeWidoczne = readBool("MenuZawszeWidoczne", true);
    c.PokazWszystkieIndeksy = readBool("PokazWszystkieIndeksy", false);
    c.StanKasyNaPulpicie = readBool("StanKasyNaPulpicie", false);
    c.CentrumSprzedazy = readInt("CentrumSprzedazy", 0);
    c.ShowCalendarOnDesktop = readBool("ShowCalendarOnDesktop", false);
    return c;
}

// The key names must stay the same as in ReadUserConfig, or a saved value would never be found
// again. Nothing is clamped on the way out: a NoteTime of 90 is stored as 90 and becomes 60 at the
// next read.
void WriteUserConfig(const TUserConfig& c) {
    writeText("HotKey_CTRL", c.HotKeyCtrl);
    writeText("HotKey_SEARCH", c.HotKeySearch);
    writeText("HotKey_NOTES", c.HotKeyNotes);
    writeText("HotKey_PRINT", c.HotKeyPrint);
    writeText("HotKey_PRINTPREVIEW", c.HotKeyPreview);
    writeInt("BkgColor", c.BkgColor);
    writeInt("MsgSoundOut", c.MsgSoundOut);
    writeInt("noteTIME", c.NoteTime);
    writeInt("noteALARM", c.NoteAlarm);
    writeInt("NewNoteAction", c.NewNoteAction);
    writeText("DF_ComPort", c.DF_ComPort);
    writeBool("ShowDokSprzAfterAutoCreate", c.ShowDokSprzAfterAutoCreate);
    writeBool("WywolujStaryCennik", c.WywolujStaryCennik);
    writeText("Separator CSV", c.SeparatorCSV);
    writeInt("RodzajWydrukuRaportu", c.RodzajWydrukuRaportu);
    writeInt("AdoTimeOut", c.AdoTimeOut);
    writeBool("AutoCheckZam", c.AutoCheckZam);
    writeInt("JednFK", c.JednFK);
    writeBool("UzyjDrukarkiFiskalnej", c.UzyjDrukarkiFiskalnej);
    writeBool("DrukarkaMaSzuflade", c.DrukarkaMaSzuflade);
    writeBool("PobierzKursyWalutPrzyStarcie", c.PobierzKursyWalutPrzyStarcie);
    writeBool("NoweOknoWydruku", c.NoweOknoWydruku);
    writeBool("MenuZawszeWidoczne", c.MenuZawszeWidoczne);
    writeBool("PokazWszystkieIndeksy", c.PokazWszystkieIndeksy);
    writeBool("StanKasyNaPulpicie", c.StanKasyNaPulpicie);
    writeInt("CentrumSprzedazy", c.CentrumSprzedazy);
    writeBool("ShowCalendarOnDesktop", c.ShowCalendarOnDesktop);
}

// Changes the session globals and stores nothing. The five hot keys are not among the values
// copied, so code that needs them must take them from the struct.
void ApplyUserConfig(const TUserConfig& c) {
    SessionGlobals& g = G();
    g.MsgSoundOut = c.MsgSoundOut;
    g.NoteTime = c.NoteTime;
    g.NoteAlarm = c.NoteAlarm;
    g.NewNoteAction = c.NewNoteAction;
    // The port is kept in two forms, so "COM3" gives the number 3 beside the text; an empty text
    // gives 0, meaning no port.
    g.DF_ComPort = ComPortNumber(c.DF_ComPort);
    g.DF_ComPortText = c.DF_ComPort;
    g.ShowDokSprzAfterAutoCreate = c.ShowDokSprzAfterAutoCreate;
    g.WywolujStaryCennik = c.WywolujStaryCennik;
    // "; - średnik" gives ';' and ", - przecinek" gives ','. The test for an empty text comes
    // first because at(0) needs at least one character.
    g.SeparatorCSV = c.SeparatorCSV.isEmpty() ? QLatin1Char(';') : c.SeparatorCSV.at(0);
    g.RodzajWydrukuRaportu = c.RodzajWydrukuRaportu;
    g.AdoTimeOut = c.AdoTimeOut;
    g.AutoCheckZam = c.AutoCheckZam;
    g.JednFK = c.JednFK;
    g.UzyjDrukarkiFiskalnej = c.UzyjDrukarkiFiskalnej;
    g.DrukarkaMaSzuflade = c.DrukarkaMaSzuflade;
    g.PobierzKursyWalutPrzyStarcie = c.PobierzKursyWalutPrzyStarcie;
    g.NoweOknoWydruku = c.NoweOknoWydruku;
    g.MenuZawszeWidoczne = c.MenuZawszeWidoczne;
    g.PokazWszystkieIndeksy = c.PokazWszystkieIndeksy;
    g.StanKasyNaPulpicie = c.StanKasyNaPulpicie;
    g.CentrumSprzedazy = c.CentrumSprzedazy;
    g.ShowCalendarOnDesktop = c.ShowCalendarOnDesktop;
    g.BkgColor = c.BkgColor;
}

// Takes what follows "COM" as the number: " com12 " gives 12, while "COM", "COM0", "COM17" and
// "LPT1" give 0. Since 0 stands for no port, callers need no separate validity flag.
int ComPortNumber(const QString& text) {
    const QString t = text.trimmed().toUpper();
    if (!t.startsWith(QLatin1String("COM")))
        return 0;
    bool ok = false;
    const int n = t.mid(3).toInt(&ok);
    return ok && n >= 1 && n <= 16 ? n : 0;
}

// Builds the result character by character and stops at the first one that does not fit, so it
// returns the longest correct start: "com3x" gives "COM3" and "cx" gives "C". Four characters are
// the most it returns, so "com12" becomes "COM1".
QString FilterComPortText(const QString& text) {
    const QString t = text.toUpper();
    static const QString prefix = QStringLiteral("COM");
    QString out;
    for (int i = 0; i < t.size() && i < 4; ++i) {
        const QChar ch = t.at(i);
        if (i < 3) {
            if (ch != prefix.at(i))
                return out; // a wrong letter cuts the text back to what was right
        } else if (ch < QLatin1Char('1') || ch > QLatin1Char('9')) {
            // A fourth character outside 1 to 9 is left off, so "COM0" falls back to "COM" and the
            // user can go on typing.
            return out;
        }
        out += ch;
    }
    return out;
}

// Comparing with the whole upper-cased input tells a complete name from one the filter had to cut.
// "com1" is kept as "COM1", but "com12" filters to "COM1", differs from "COM12" and is emptied.
QString ComPortOnLeave(const QString& text) {
    const QString t = FilterComPortText(text);
    return t.size() == 4 && t == text.toUpper() ? t : QString();
}

// An empty key is always allowed, so several actions may go without one. The caller must leave the
// key's own entry out of otherKeys, or it would clash with itself. Letter case is ignored in both
// tests.
bool HotKeyAllowed(const QString& key, const QStringList& otherKeys) {
    if (key.isEmpty())
        return true;
    static const QStringList reserved = {QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3"),
                                         QStringLiteral("F4")};
    if (reserved.contains(key, Qt::CaseInsensitive))
        return false;
    return !otherKeys.contains(key, Qt::CaseInsensitive);
}

// For the mask "<MAG2>/<R4>/NNN" and a day in 2024 the text goes through "01/2024/NNN" to
// "01/2024/000".
QString MaskPreview(const QString& mask, const QDate& date) {
    QString p = mask;
    p.replace(QStringLiteral("<MAG2>"), QStringLiteral("01"));
    p.replace(QStringLiteral("<MAG4>"), QStringLiteral("0001"));
    p.replace(QStringLiteral("<R2>"), date.toString(QStringLiteral("yy")));
    p.replace(QStringLiteral("<R4>"), date.toString(QStringLiteral("yyyy")));
    p.replace(QStringLiteral("<MC>"), date.toString(QStringLiteral("MM")));
    // The brackets go only after the placeholders were replaced, since those are found by their
    // brackets. An unknown placeholder loses its brackets and shows its name, so "<X>" becomes
    // "X".
    p.remove(QLatin1Char('<'));
    p.remove(QLatin1Char('>'));
    p.replace(QLatin1Char('N'), QLatin1Char('0'));
    // The length is that of the finished preview, not of the mask with its placeholders: 20
    // characters still pass, 21 get the note.
    if (p.size() > 20)
        p += QStringLiteral(" (maska jest za długa!!!)");
    return p;
}

// Each end is judged alone first, then the pair. "100" and "200" are kept, "abc" and "200" leave
// only the end, and "200" and "100" or "5" and "5" empty both, as the start must be strictly
// lower.
ClientRange CheckClientRange(const QString& start, const QString& stop) {
    ClientRange r{start.trimmed(), stop.trimmed()};
    int a = 0, b = 0;
    if (!r.start.isEmpty() && !isWholeNumber(r.start, &a))
        r.start.clear();
    if (!r.stop.isEmpty() && !isWholeNumber(r.stop, &b))
        r.stop.clear();
    // The emptiness tests come before the comparison because a or b is still 0 when its text was
    // empty or was cleared above.
    if (!r.start.isEmpty() && !r.stop.isEmpty() && a >= b) {
        r.start.clear();
        r.stop.clear();
    }
    return r;
}

// Turns 1250 into "12,5", 1205 into "12,05" and 1200 into "12". The value -1 gives the empty text,
// which LimitFromText reads back as -1.
QString LimitToText(int value) {
    if (value == -1)
        return QString();
    // value is percent × 100: integer arithmetic keeps 12,5 exactly 12,5.
    const int whole = value / 100;
    const int frac = std::abs(value % 100);
    QString t = QString::number(whole);
    if (frac != 0) {
        // The padding to two digits keeps 12,05 apart from 12,5: a remainder of 5 must become "05"
        // before trailing zeros are cut. As the remainder is not 0, the loop always stops at a
        // digit.
        QString f = QStringLiteral("%1").arg(frac, 2, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        t += QLatin1Char(',') + f;
    }
    return t;
}

int LimitFromText(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty())
        return -1;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Up to six digits before the point keep the result within int: 999999,99 gives 99999999. A
    // sign does not match, so "-5" counts as no number and gives 10000, while "12," matches with
    // an empty fraction.
    static const QRegularExpression number(QStringLiteral("^(\\d{1,6})(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = number.match(t);
    if (!m.hasMatch())
        return 10000;
    // Adding two zeros and then cutting to two digits covers a fraction of any length: "5" becomes
    // "50", an empty one "00", and "129" becomes "12", so further digits are dropped without
    // rounding.
    const QString frac = (m.captured(2) + QStringLiteral("00")).left(2);
    return m.captured(1).toInt() * 100 + frac.toInt();
}

TDbConfig ReadDbConfig(const TZorv_SysVars& v) {
    TDbConfig c;
    auto t = [&](const char* g, const char* n) { return v.GetValueT(QString::fromLatin1(g), QString::fromLatin1(n)); };
    auto i = [&](const char* g, const char* n) { return v.GetValueI(QString::fromLatin1(g), QString::fromLatin1(n)); };
    c.ZrodNal = v.DefaultName(QStringLiteral("ZrodNal"));
    c.IDOdbiorcyStart = i("ZakresOd", "IDOdbiorcy_Start");
    c.IDOdbiorcyStop = i("ZakresOd", "IDOdbiorcy_Stop");
    c.LmtWKlnt = i("LmtWKlnt", "G");
    c.FormatFaRR = t("FaRR", "FormatNru");
    c.FormatNoty = t("Nota", "FormatNr");
    c.OpoznienieZaplaty = i("LmtDniZw", "opoznienie");
    c.KasaDefTypOp = t("Kasa", "DefTypOp");
    // Only the value 1 switches this flag on, whereas the number flags below accept anything but
    // 0; a stored 2 would be off here and on there.
    c.BlokujPoWydruku = i("DokMag", "BlokujPoWydruku") == 1;
    c.PodpowiadajUpust = i("SzFa", "Upust") != 0;
    c.ZapUpustKlienta = i("SzFa", "ZapUpustKlienta") != 0;
    c.PamietacIndeks = i("DokMag", "PamietacIndeks") != 0;
    c.AutoNumIndeks = i("KartOp", "AutoNumIndeks") != 0;
    c.IndeksKlienta = i("Config", "IndeksKlienta") != 0;
    c.AutoNumPozZam = i("Zamow", "AutoNumPoz") != 0;
    c.NazwaIloscNetto = t("KartMag", "NazwaIloscNetto");
    c.MaskaZlecenia = t("Zlecenia", "MaskaZlecenia");
    // This flag is kept as text, not as a number, so WriteDbConfig must write it through setT.
    c.ZlecInHdr = t("Zlecenia", "ZlecInHdr") == QLatin1String("1");
    c.SciezkaDokum = t("Zlecenia", "SciezkaDokum");
    c.ZamEMailFrom = v.ZamEMailFrom;
    c.ZamEMailSubject = v.ZamEMailSubject;
    c.OkresSpraw = v.BiezacyOkres;
    return c;
}

// The old values come from vars, not from a fresh read of the table. A statement that throws
// leaves the function before the commit, and vars is not touched until after it.
void WriteDbConfig(DbConnection& conn, TZorv_SysVars& vars, const TDbConfig& c) {
    const TDbConfig old = ReadDbConfig(vars);
    DbTransaction tx(conn);
    // Only a setting whose value changes is written: a login may save the window while holding the right to some
    // of its settings only, and what it did not change is not its to write.
    auto setI = [&](const char* g, const char* n, int value) {
        // IS DISTINCT FROM treats NULL as a value, so a row holding NULL is updated too, which <>
        // would skip. The statement never inserts: a setting without a row in toolSysVars is not
        // stored.
        conn.exec(QStringLiteral("UPDATE toolSysVars SET VAR_ValueI = ? WHERE VAR_Group = ? AND VAR_Name = ? "
                                 "AND VAR_ValueI IS DISTINCT FROM ?"),
                  {value, QString::fromLatin1(g), QString::fromLatin1(n), value});
    };
    // COALESCE stands in the comparison as well, so a null text is compared as the '' it would be
    // stored as. Otherwise a row already holding '' would be rewritten on each save.
    auto setT = [&](const char* g, const char* n, const QString& value) {
        // An empty field is an empty text, never a missing one.
        conn.exec(QStringLiteral("UPDATE toolSysVars SET VAR_ValueT = COALESCE(?, '') WHERE VAR_Group = ? AND "
                                 "VAR_Name = ? AND VAR_ValueT IS DISTINCT FROM COALESCE(?, '')"),
                  {value.trimmed(), QString::fromLatin1(g), QString::fromLatin1(n), value.trimmed()});
    };
    // One default row per group: marking the chosen source clears the flag of the others in the same step.
    if (c.ZrodNal != old.ZrodNal && !c.ZrodNal.isEmpty())
        conn.exec(
            QStringLiteral("UPDATE toolSysVars SET DefaultValue = (VAR_Name = ?::citext) "
                           "WHERE VAR_Group = 'ZrodNal' AND DefaultValue IS DISTINCT FROM (VAR_Name = ?::citext)"),
            {c.ZrodNal, c.ZrodNal});
    // An empty end of the range empties the other one too.
    const bool rangeOk = c.IDOdbiorcyStart >= 0 && c.IDOdbiorcyStop >= 0;
    setI("ZakresOd", "IDOdbiorcy_Start", rangeOk ? c.IDOdbiorcyStart : -1);
    setI("ZakresOd", "IDOdbiorcy_Stop", rangeOk ? c.IDOdbiorcyStop : -1);
    setI("LmtWKlnt", "G", c.LmtWKlnt);
    setT("FaRR", "FormatNru", c.FormatFaRR);
    setT("Nota", "FormatNr", c.FormatNoty);
    setI("LmtDniZw", "opoznienie", c.OpoznienieZaplaty);
    setT("Kasa", "DefTypOp", c.KasaDefTypOp);
    setI("DokMag", "BlokujPoWydruku", c.BlokujPoWydruku ? 1 : 0);
    setI("SzFa", "Upust", c.PodpowiadajUpust ? 1 : 0);
    setI("SzFa", "ZapUpustKlienta", c.ZapUpustKlienta ? 1 : 0);
    setI("DokMag", "PamietacIndeks", c.PamietacIndeks ? 1 : 0);
    setI("KartOp", "AutoNumIndeks", c.AutoNumIndeks ? 1 : 0);
    setI("Config", "IndeksKlienta", c.IndeksKlienta ? 1 : 0);
    setI("Zamow", "AutoNumPoz", c.AutoNumPozZam ? 1 : 0);
    setT("KartMag", "NazwaIloscNetto", c.NazwaIloscNetto);
    setT("Zlecenia", "MaskaZlecenia", c.MaskaZlecenia);
    setT("Zlecenia", "ZlecInHdr", c.ZlecInHdr ? QStringLiteral("1") : QStringLiteral("0"));
    setT("Zlecenia", "SciezkaDokum", c.SciezkaDokum);
    // Compared here so that an unchanged sender sends no statement at all. Both sides are trimmed
    // because setT stores trimmed text; a stray blank would otherwise count as a change.
    if (c.ZamEMailFrom.trimmed() != old.ZamEMailFrom.trimmed())
        setT("ZamEMail", "From", c.ZamEMailFrom);
    if (c.ZamEMailSubject.trimmed() != old.ZamEMailSubject.trimmed())
        setT("ZamEMail", "Subject", c.ZamEMailSubject);
    // An empty period is skipped because the statement would clear the default mark of the periods
    // and set none. With a symbol it marks that period and clears the others in one step.
    if (!c.OkresSpraw.isEmpty() && c.OkresSpraw != old.OkresSpraw)
        conn.exec(QStringLiteral("UPDATE tblOkresySpraw SET Domyslny = (Symbol = ?::citext) "
                                 "WHERE Domyslny IS DISTINCT FROM (Symbol = ?::citext)"),
                  {c.OkresSpraw, c.OkresSpraw});
    tx.commit();
    // Set after the commit, so a failed save leaves the session in the period it had; an empty
    // choice keeps the current one.
    vars.BiezacyOkres = c.OkresSpraw.isEmpty() ? vars.BiezacyOkres : c.OkresSpraw;
}

// to_regclass answers NULL for an unknown name instead of raising an error, so the question is
// harmless inside a transaction. It finds any relation of that name, a view too. Names are
// lower-cased as PostgreSQL stores unquoted ones.
bool TableExists(DbConnection& conn, const QString& table) {
    return !conn.scalar(QStringLiteral("SELECT to_regclass(?)::text"), {table.toLower()}).isNull();
}

} // namespace kalvero
