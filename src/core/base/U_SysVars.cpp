/*
 * Keeps the program's settings in memory: rows of toolSysVars are read into Items, and lookups by
 * group and name are answered from that list. Init drives the start by loading the rows, adding
 * the built-in ones the database lacks, and then fetching the period and the sales document names.
 * The getters read only memory and the setters write only the database, so a changed value shows
 * up after ReloadGroup or LoadAll. The period and the cash desk are fetched over the same
 * connection and passed on to the server as session variables. Init uses BiezacyOkres as it finds
 * it, so PobierzBiezacyOkresSpraw has to run earlier for the current period to be loaded.
 */
#include "U_SysVars.h"

#include "U_Globals.h"
#include "U_MyDB.h"

#include <QHash>

namespace kalvero {

// Null until an instance is assigned, so code that may run before then has to test it.
TZorv_SysVars* SysVars = nullptr;

// Rows that must exist in toolSysVars, matched by group and name. A row added here reaches an
// existing database at the next Init, if the login may write its group. Changing a text or number
// here does not alter a database that already has the row, because only absent rows are inserted.
// Some groups, such as RD and FD, flag no default, so a default lookup finds nothing there unless
// the database sets one.
const QVector<SysVarDefault>& BuiltInSysVars() {
    // Built once on the first call and shared afterwards, so the returned reference stays valid
    // for the rest of the run.
    static const QVector<SysVarDefault> rows = {
        {"MR", "FIFO", "FIFO", 1, true, "Metoda rozchodu"},
        {"MR", "LIFO", "LIFO", 2, false, "Metoda rozchodu"},
        {"MR", "MANUAL", "Ręczny", 3, false, "Metoda rozchodu"},
        {"MR", "EW", "Wg cen ewidencyjnych", 4, false, "Metoda rozchodu"},
        {"RD", "P", "Przychód", 1, false, "Rodzaj dokumentu"},
        {"RD", "R", "Rozchód", 2, false, "Rodzaj dokumentu"},
        {"FD", "FD1", "Zakup", 1, false, "Funkcja dokumentu"},
        {"FD", "FD2", "Sprzedaż", 2, false, "Funkcja dokumentu"},
        {"FD", "FD9", "Inwentaryzacja", 9, false, "Funkcja dokumentu"},
        {"FD", "FD12", "Bilans otwarcia", 12, false, "Funkcja dokumentu"},
        {"FD", "FD13", "Rozchód", 13, false, "Funkcja dokumentu"},
        {"FD", "FD14", "Przychód", 14, false, "Funkcja dokumentu"},
        {"FD", "FD16", "Zmiana ceny ewidencyjnej", 16, false, "Funkcja dokumentu"},
        {"WAL", "PL", "ZŁ", 1, true, "Waluta"},
        {"KRoz", "KR1", "Reklama", 1, false, "Kierunek rozchodu"},
        {"KRoz", "KR2", "Darowizna", 2, false, "Kierunek rozchodu"},
        {"KRoz", "KR3", "Reprezentacja", 3, false, "Kierunek rozchodu"},
        {"KRoz", "KR4", "Potrzeby własne", 4, false, "Kierunek rozchodu"},
        {"TC", "PR", "Promocyjny", 0, false, "Typ cennika"},
        {"TC", "KL", "Dla klienta", 1, false, "Typ cennika"},
        {"TC", "SR", "Segment rynkowy", 2, false, "Typ cennika"},
        {"TC", "OD", "Oddziałowy", 3, false, "Typ cennika"},
        {"TC", "CY", "Centralny", 4, false, "Typ cennika"},
        {"KMag", "T", "Towary", 1, true, "Prowadzi stany"},
        {"KMag", "U", "Usługi", 2, false, "NIE prowadzi stanów"},
        {"KMag", "OpKa", "Opakowania kaucjonowane", 3, false, "Prowadzi stany"},
        {"KMag", "OpWy", "Opakowania wypożyczone", 4, false, "Prowadzi stany"},
        {"KMag", "Inne", "Inne", 5, false, "Prowadzi stany"},
        {"KMag", "Transport", "Transport", 6, false, "NIE prowadzi stanów"},
        {"DokSp", "FaVat", "Faktura Vat", 1, false, "Dokument sprzedaży"},
        {"DokSp", "FaVatPar", "Faktura Vat z paragonem", 2, false, "Dokument sprzedaży"},
        {"DokSp", "FaKor", "Faktura korekta", 3, false, "Dokument sprzedaży"},
        {"DokSp", "Paragon", "Paragon fiskalny", 4, false, "Dokument sprzedaży"},
        {"DokSp", "FaKorPar", "Faktura korekta do FaVat z par", 5, false, "Dokument sprzedaży"},
        {"DokSp", "KorPar", "Korekta paragonu", 6, false, "Dokument sprzedaży"},
        {"DokSp", "FaDoPar", "Faktura do paragonu", 7, false, "Dokument sprzedaży"},
        {"ZrodNal", "Kalvero", "Kalvero", 1, true, "Źródło należności"},
        {"ZrodNal", "Brantel", "Brantel", 2, false, "Źródło należności"},
        {"ZrodNal", "Veltrum", "Veltrum", 3, false, "Źródło należności"},
        {"ZamState", "Deleted", "Odrzucone", 0, true, "Stan zamówienia"},
        {"ZamState", "Waiting", "Oczekujące", 1, false, "Stan zamówienia"},
        {"ZamState", "InProgress", "W trakcie realizacji", 2, false, "Stan zamówienia"},
        {"ZamState", "Completed", "Zrealizowane", 3, false, "Stan zamówienia"},
        {"ZamState", "Proforma", "Pro-Forma", 4, false, "Stan zamówienia"},
        {"ZamState", "Production", "W produkcji", 5, false, "Stan zamówienia"},
        {"ActEMail", "Deleted", "SQL Serwer email - Zamówienie odrzucone", 0, true, "Akcja"},
        {"ActEMail", "Waiting", "SQL Serwer email - Zamówienie oczekujące", 1, false, "Akcja"},
        {"ActEMail", "InProgress", "SQL Serwer email - Zamówienie w trakcie realizacji", 2, false, "Akcja"},
        {"ActEMail", "Completed", "SQL Serwer email - Zamówienie zrealizowane", 3, false, "Akcja"},
        {"ZamEMail", "From", "zamowienia@firma.example", 0, false, "Zwrotny adres email zamówienia"},
        {"ZamEMail", "Subject", "Serwis Obsługi Klienta", 0, false, "Temat automatycznego maila"},
        {"GrupaPod", "A", "Zakupy opod. dla sprzedazy opod.", 1, true, "Grupa podatku"},
        {"GrupaPod", "B", "Zakupy inwestycyjne", 2, false, "Grupa podatku"},
        {"GrupaPod", "C", "Zakupy za które nie przysługuje odliczenie podatku", 3, false, "Grupa podatku"},
        {"GrupaPod", "D", "Zakupy opod. dla sprzedaży opod. i zwolnionej", 4, false, "Grupa podatku"},
        {"GrupaPod", "E", "Zakupy związane ze sprzedażą nie podlegającą VAT", 5, false, "Grupa podatku"},
        {"GrupaPdW", "K", "VAT odliczany bezpośrednio", 1, false, "Grupa podatku walutowego"},
        {"GrupaPdW", "L", "VAT do rozliczenia", 2, false, "Grupa podatku walutowego"},
        {"GrupaPdW", "M", "VAT nie odliczany", 3, false, "Grupa podatku walutowego"},
        {"SpLiczFa", "OdSumy", "VAT liczony od końcowej wartości", 1, true, "Sposób wyliczania VATu"},
        {"SpLiczFa", "OdNetto", "VAT liczony od każdej pozycj", 2, false, "Sposób wyliczania VATu"},
        {"SpLiczPa", "OdSumy", "VAT liczony od końcowej wartości", 1, true, "Sposób wyliczania VATu"},
        {"SpLiczPa", "OdBrutto", "VAT liczony od każdej pozycji", 2, false, "Sposób wyliczania VATu"},
        {"ZakresOd", "IDOdbiorcy_Start", "", -1, false, "Zakres numerów autonumeracji IDOdbiorcy"},
        {"ZakresOd", "IDOdbiorcy_Stop", "", -1, false, "Zakres numerów autonumeracji IDOdbiorcy"},
        {"TypUpOdb", "F", "Faktura", 1, false, "Typ upoważnienia odbiorcy"},
        {"TypUpOdb", "T", "Towar", 2, false, "Typ upoważnienia odbiorcy"},
        {"TypUpOdb", "M", "Faktura i towar", 3, false, "Typ upoważnienia odbiorcy"},
        {"LmtWKlnt", "G", "Limit wazności", 10000, false, "Procentowy limit ważności dla wszystkich klientów"},
        {"FaRR", "FormatNru", "NNNNNN/YYYY", 0, false, "Format automatycznego numeru faktury"},
        {"Etykiety", "NrPalety", "value", 1, false, "Nr palety"},
        {"WalDoPob", "wybrane", "", 0, false, "Waluty do automatycznego pobrania"},
        {"WalDoPob", "ostatnia_tabela", "", 0, false, "Symbol ostatnio pobranej tabeli"},
        {"WalDoPob", "ostatnia_data", "", 0, false, "Data ostatnio pobranej tabeli"},
        {"LmtDniZw", "opoznienie", "", 0, false, "Opóźnienie dni zapłaty"},
        {"Kasa", "DefTypOp", "", 0, false, "Domyslny typ operacji"},
        {"SzFa", "Upust", "", 1, false, "Czy pamiętać upust pozycji"},
        {"SzFa", "ZapUpustKlienta", "", 1, false, "Czy zapamiętać upust klienta dla indeksu"},
        {"Zlecenia", "ZlecInHdr", "0", 0, false, "Skąd pobierać numer zlecenia"},
        {"Zlecenia", "MaskaZlecenia", "", 0, false, "Maska numeru zlecenia"},
        {"Zlecenia", "SciezkaDokum", "", 0, false, "Ścieżka do dokumentów zlecenia"},
        {"Zamow", "AutoNumPoz", "", 1, false, "Autom. numeruj poz. zamówień"},
        {"KartMag", "NazwaIloscNetto", "Ilość netto", 0, false, "Nazwa dla pola Ilość netto"},
        {"DokMag", "PamietacIndeks", "", 0, false, "Czy pamiętać indeks"},
        {"DokMag", "BlokujPoWydruku", "", 0, false, "Blokować dokument po wystawieniy faktury"},
        {"RozlWody", "MainMeter", "", 0, false, "Indeks dla licznika głównego"},
        {"RozlWody", "MainMeterCWU", "", 0, false, "Indeks dla CWU licznika głównego"},
        {"RozlWody", "SubMeter1", "", 0, false, "Indeks dla podlicznika 1"},
        {"RozlWody", "SubMeter2", "", 0, false, "Indeks dla podlicznika 2"},
        {"RozlWody", "SubMeter3", "", 0, false, "Indeks dla podlicznika 3"},
        {"RozlWody", "Sewage", "", 0, false, "Indeks dla rozliczenia ścieków"},
        {"RozlWody", "WaterFee", "", 0, false, "Indeks dla abonamentu za wodę"},
        {"RozlWody", "SewageFee", "", 0, false, "Indeks dla abonamentu za ścieki"},
        {"RozlWody", "WK", "", 0, false, "Kartoteka rozliczeń"},
        {"KartOp", "AutoNumIndeks", "", 1, false, "Autonumeracja indeksu"},
        {"Nota", "FormatNr", "", 1, false, "Format noty"},
        {"Config", "IndeksKlienta", "", 0, false, "Indeksy klienta bez słownika"},
        {"EDI", "DeliveryDate", "", 0, false, "Czy data dostawy z faktury"},
    };
    return rows;
}

TZorv_SysVars::TZorv_SysVars() {
    // Reserves room only; the list stays empty, and lookups find nothing, until LoadAll runs.
    Items.reserve(98);
}

// An explicitly set connection wins over the main one. Without it MyDB must already exist, since
// it is dereferenced unchecked.
DbConnection& TZorv_SysVars::conn() {
    return m_conn ? *m_conn : MyDB->AdoConn1();
}

void TZorv_SysVars::status(const QString& text) {
    if (onStatus)
        onStatus(text);
}

// Can be run again: the counter, the list and the names are all rebuilt. The closing "OK" status
// is sent only when every step got through, as an error raised on the way leaves the method first.
void TZorv_SysVars::Init() {
    status(QStringLiteral("MSGTXT_41"));
    m_inserted = 0;
    LoadAll();
    // The second load picks up the rows just inserted, including any that another workstation
    // added in the meantime, and recomputes the fields derived from them.
    if (InsertMissingDefaults())
        LoadAll();
    // Also sets the OkresSpraw session variable and fires onPeriodLoaded, so that callback runs
    // before the document names below are refreshed.
    PobierzOkresSpraw(BiezacyOkres);
    DokSpNazwy = QStringList();
    // Twenty blank slots, so an index without a name yields an empty text. Slot 0 stays blank
    // because the names start at 1.
    for (int i = 0; i < 20; ++i)
        DokSpNazwy << QString();
    const QStringList& kinds = TypyDokSprz();
    // The kind at position 0 goes to slot 1 and the one at position 6 to slot 7; further kinds are
    // not cached. DokSpNazwa relies on the same shift and the same limit of seven.
    for (int i = 0; i < kinds.size() && i < 7; ++i)
        DokSpNazwy[i + 1] = GetValueT(QStringLiteral("DokSp"), kinds[i]);
    status(QStringLiteral("OK"));
}

void TZorv_SysVars::LoadAll() {
    // The query runs before Items is cleared, so if it raises an error the previous settings stay
    // in place. The order by ID matters too: where several rows match a lookup, the one with the
    // lowest ID wins.
    const DbRows rows =
        conn().exec(QStringLiteral("SELECT DefaultValue, VAR_Group, VAR_Name, VAR_ValueT, VAR_ValueI, VAR_Description "
                                   "FROM toolSysVars ORDER BY ID"));
    Items.clear();
    Items.reserve(rows.size());
    for (const DbRow& r : rows) {
        TZorv_SysVarsItem it;
        it.DefaultValue = r.boolean(QStringLiteral("DefaultValue"));
        it.VAR_Group = r.str(QStringLiteral("VAR_Group"));
        it.VAR_Name = r.str(QStringLiteral("VAR_Name"));
        it.VAR_ValueT = r.str(QStringLiteral("VAR_ValueT"));
        it.VAR_ValueI = qint32(r.integer(QStringLiteral("VAR_ValueI")));
        it.VAR_Description = r.str(QStringLiteral("VAR_Description"));
        Items.append(it);
    }
    // The fields from here on are copies of values in Items, taken after the list is complete.
    // ReloadGroup does not refresh them, so a change to one of these groups needs a full LoadAll.
    // With the built-in rows WAL becomes "ZŁ", the text of the group's default row.
    WAL = GetValueT(QStringLiteral("WAL"), QString(), true);
    RD_P = GetValueI(QStringLiteral("RD"), QStringLiteral("P"));
    RD_R = GetValueI(QStringLiteral("RD"), QStringLiteral("R"));
    // FD is indexed by the number in the name, so it needs at least 33 elements and element 0 is
    // not filled. Numbers without a row give an empty text: the built-in rows have FD2 and FD9 but
    // nothing between them.
    for (int n = 1; n <= 32; ++n)
        FD[n] = GetValueT(QStringLiteral("FD"), QStringLiteral("FD%1").arg(n));
    ZamEMailFrom = GetValueT(QStringLiteral("ZamEMail"), QStringLiteral("From"));
    ZamEMailSubject = GetValueT(QStringLiteral("ZamEMail"), QStringLiteral("Subject"));
}

// Compares the built-in rows with Items, so LoadAll must have run first. The result tells whether
// rows were absent, not whether they were inserted: a login without write rights still gets true,
// and so a second load.
bool TZorv_SysVars::InsertMissingDefaults() {
    bool missing = false;
    // Per group: whether this login may write it (the database refuses the others).
    QHash<QString, bool> writable;
    // Rights are asked once per group, and only for groups with something absent. If all four MR
    // rows are lacking, the first one runs the query and the other three use the stored answer.
    for (const SysVarDefault& d : BuiltInSysVars()) {
        if (IndexOfVar(QString::fromUtf8(d.group), QString::fromUtf8(d.name)) >= 0)
            continue;
        // Set before the rights check, since a row this login may not write can still be supplied
        // by another workstation before the reload.
        missing = true;
        const QString group = QString::fromUtf8(d.group).toUpper();
        auto it = writable.find(group);
        if (it == writable.end())
            it = writable.insert(
                group, conn()
                           .scalar(QStringLiteral("SELECT Fn_UstawienieDoZapisu(?)"), {QString::fromUtf8(d.group)})
                           .toBool());
        // Skipping a refused group avoids an insert the database would reject, which would stop
        // the remaining groups from being filled.
        if (!*it)
            continue;
        if (InsertVar(d))
            ++m_inserted;
    }
    return missing;
}

// True only when this call added the row. On a conflict the statement affects 0 rows, so
// m_inserted does not count rows that others inserted.
bool TZorv_SysVars::InsertVar(const SysVarDefault& d) {
    // Another workstation may have inserted the row meanwhile: the unique key decides, nothing is doubled.
    return conn().execAffected(
               QStringLiteral(
                   "INSERT INTO toolSysVars (DefaultValue, VAR_Group, VAR_Name, VAR_ValueT, VAR_ValueI, "
                   "VAR_Description) VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (VAR_Group, VAR_Name) DO NOTHING"),
               {d.isDefault, QString::fromUtf8(d.group), QString::fromUtf8(d.name), QString::fromUtf8(d.valueT),
                d.valueI, QString::fromUtf8(d.description)}) > 0;
}

// The search behind the getters: ignores case and returns the position of the first match, or -1.
// With useDefault the name is ignored and the first flagged row of the group is taken, so ("MR",
// "", true) finds FIFO with the built-in rows. The position is good only until the next LoadAll
// rebuilds the list.
int TZorv_SysVars::IndexOfVar(const QString& group, const QString& name, bool useDefault) const {
    const QString g = group.toUpper();
    const QString n = name.toUpper();
    for (int i = 0; i < Items.size(); ++i) {
        const TZorv_SysVarsItem& it = Items[i];
        if (it.VAR_Group.toUpper() != g)
            continue;
        if (useDefault ? it.DefaultValue : it.VAR_Name.toUpper() == n)
            return i;
    }
    return -1;
}

// An empty result means either that there is no such row or that its text is blank; use IndexOfVar
// where the difference matters.
QString TZorv_SysVars::GetValueT(const QString& group, const QString& name, bool useDefault) const {
    const int i = IndexOfVar(group, name, useDefault);
    return i < 0 ? QString() : Items[i].VAR_ValueT;
}

// -1 stands for a row not found, but it can also be a stored value: both ZakresOd rows are built
// in with -1.
int TZorv_SysVars::GetValueI(const QString& group, const QString& name, bool useDefault) const {
    const int i = IndexOfVar(group, name, useDefault);
    return i < 0 ? -1 : Items[i].VAR_ValueI;
}

// Reverse lookup from the displayed text to the name, ignoring case: ("KMag", "towary") gives "T"
// with the built-in rows. Empty when nothing matches.
QString TZorv_SysVars::NameByValueT(const QString& group, const QString& text) const {
    for (const auto& it : Items)
        if (it.VAR_Group.compare(group, Qt::CaseInsensitive) == 0 &&
            it.VAR_ValueT.compare(text, Qt::CaseInsensitive) == 0)
            return it.VAR_Name;
    return QString();
}

// Reverse lookup by number: ("MR", 3) gives "MANUAL" with the built-in rows. It identifies a row
// only in groups whose numbers differ; in RozlWody, where the built-in numbers are all 0, the
// first row is returned.
QString TZorv_SysVars::NameByValueI(const QString& group, int value) const {
    for (const auto& it : Items)
        if (it.VAR_Group.compare(group, Qt::CaseInsensitive) == 0 && it.VAR_ValueI == value)
            return it.VAR_Name;
    return QString();
}

QString TZorv_SysVars::DefaultName(const QString& group) const {
    const int i = IndexOfVar(group, QString(), true);
    return i < 0 ? QString() : Items[i].VAR_Name;
}

// Produces one flat list in which the requested fields of a row follow each other, so the caller
// must step by the number of fields asked for. For MR with text and number it starts FIFO, 1,
// LIFO, 2. The group must be spelled exactly as stored, because this comparison respects case.
void TZorv_SysVars::GetGroupList(QStringList& list, const QString& group, bool withValueT, bool withValueI,
                                 bool withDescription) const {
    list.clear();
    for (const auto& it : Items) {
        if (it.VAR_Group != group)
            continue;
        if (withValueT)
            list << it.VAR_ValueT;
        if (withValueI)
            list << QString::number(it.VAR_ValueI);
        if (withDescription)
            list << it.VAR_Description;
    }
}

// Answers from the names cached by the last Init, so a text changed since then is not seen here.
// The code must match exactly, including case. The size check keeps a call made before Init from
// reading past the empty list.
QString TZorv_SysVars::DokSpNazwa(const QString& code) const {
    const QStringList& kinds = TypyDokSprz();
    for (int i = 0; i < kinds.size() && i < 7; ++i)
        if (kinds[i] == code && i + 1 < DokSpNazwy.size())
            return DokSpNazwy[i + 1];
    return QString();
}

// The inverse of DokSpNazwa, but it reads Items directly: it sees texts refreshed by ReloadGroup
// and covers every kind, not just the first seven. Blanks around the text are ignored, while case
// must match.
QString TZorv_SysVars::DokSpKod(const QString& text) const {
    const QString t = text.trimmed();
    for (const QString& code : TypyDokSprz())
        if (GetValueT(QStringLiteral("DokSp"), code) == t)
            return code;
    return QString();
}

// Refreshes the text and number of rows already in Items. Default flags and descriptions are left
// alone, and rows new to the database are skipped until LoadAll. True means the database has rows
// for the group, even if nothing changed; the group is compared in SQL as passed, so its case
// counts on the usual PostgreSQL collations.
bool TZorv_SysVars::ReloadGroup(const QString& group) {
    const DbRows rows = conn().exec(
        QStringLiteral("SELECT VAR_Name, VAR_ValueT, VAR_ValueI FROM toolSysVars WHERE VAR_Group = ?"), {group});
    for (const DbRow& r : rows) {
        const int i = IndexOfVar(group, r.str(QStringLiteral("VAR_Name")));
        if (i < 0)
            continue;
        Items[i].VAR_ValueT = r.str(QStringLiteral("VAR_ValueT"));
        Items[i].VAR_ValueI = qint32(r.integer(QStringLiteral("VAR_ValueI")));
    }
    return !rows.isEmpty();
}

// An update only: when no row has this group and name, nothing is written and no row is created.
// Group and name go to SQL as given, without the case folding of the getters.
void TZorv_SysVars::SetValueT(const QString& group, const QString& name, const QString& text) {
    conn().exec(QStringLiteral("UPDATE toolSysVars SET VAR_ValueT = ? WHERE VAR_Group = ? AND VAR_Name = ?"),
                {text, group, name});
}

void TZorv_SysVars::SetValueI(const QString& group, const QString& name, int value) {
    conn().exec(QStringLiteral("UPDATE toolSysVars SET VAR_ValueI = ? WHERE VAR_Group = ? AND VAR_Name = ?"),
                {value, group, name});
}

// Touches the named row alone, so the caller has to clear the flag of the former default itself.
// If LIFO is flagged while FIFO, earlier by ID, keeps its flag, DefaultName still gives FIFO.
// ReloadGroup does not read this flag; only LoadAll brings it into memory.
void TZorv_SysVars::SetDefaultValue(const QString& group, const QString& name, bool flag) {
    conn().exec(QStringLiteral("UPDATE toolSysVars SET DefaultValue = ? WHERE VAR_Group = ? AND VAR_Name = ?"),
                {flag, group, name});
}

void TZorv_SysVars::PobierzBiezacyOkresSpraw() {
    // Cleared first, so a failed query or an empty answer leaves no symbol rather than the
    // previous one.
    BiezacyOkres.clear();
    const DbRows rows = conn().exec(QStringLiteral("SELECT Fn_BiezacyOkresSpraw()::text AS Symbol"));
    if (!rows.isEmpty())
        BiezacyOkres = rows.first().str(QStringLiteral("Symbol"));
}

// An empty OkresSpraw.Symbol afterwards means the period was not found. The dates are replaced
// only when a row is found, so test Symbol before using them.
void TZorv_SysVars::PobierzOkresSpraw(const QString& symbol) {
    OkresSpraw.Symbol.clear();
    const DbRows rows = conn().exec(
        QStringLiteral("SELECT DataOd, DataDo, DataBlokady FROM tblOkresySpraw WHERE Symbol = ?"), {symbol});
    if (!rows.isEmpty()) {
        const DbRow& r = rows.first();
        OkresSpraw.Symbol = symbol;
        OkresSpraw.DataOd = r.date(QStringLiteral("DataOd"));
        OkresSpraw.DataDo = r.date(QStringLiteral("DataDo"));
        // A null column becomes an invalid QVariant, which lets callers tell "no such date" from a
        // real one.
        OkresSpraw.DataBlokady =
            r.isNull(QStringLiteral("DataBlokady")) ? QVariant() : QVariant(r.date(QStringLiteral("DataBlokady")));
    }
    // Sent even when the symbol is empty, so the server does not keep working with the previous
    // period. The callback comes last and can rely on both the fields and the session variable
    // being set.
    SetSessionVar(QStringLiteral("OkresSpraw"), OkresSpraw.Symbol);
    if (onPeriodLoaded)
        onPeriodLoaded();
}

void TZorv_SysVars::PobierzKasy() {
    NrKasy = -1;
    const DbRows rows = conn().callProc(QStringLiteral("sp_ListaKasUzytkownika"), {G().CurrentUser});
    // A desk is chosen automatically only when the user has exactly one. With none or several
    // NrKasy stays -1, and onCashDesks receives the rows to deal with the choice.
    if (rows.size() == 1)
        NrKasy = int(rows.first().integer(QStringLiteral("NrKasy")));
    if (onCashDesks)
        onCashDesks(rows);
    // Written after the callback, so a number the callback puts into NrKasy is the one the server
    // gets. Without a choice the text "-1" is sent.
    SetSessionVar(QStringLiteral("Kasa"), QString::number(NrKasy));
}

void TZorv_SysVars::CreateTableForSessionVars() {
    conn().createSessionTable();
}

// Values travel as text, so numbers have to be converted first, as PobierzKasy does. The call uses
// conn(), the same connection as this object's other statements.
void TZorv_SysVars::SetSessionVar(const QString& name, const QString& value) {
    conn().callProc(QStringLiteral("sp_SetSessionVar"), {name, value});
}

} // namespace kalvero
