/*
 * Holds the fixed catalogue of searchable registers and the lookups that go with it. `Row` builds
 * a plain definition, `WithClientJoin` adds the clients' table to it, and `SearchInfoItems` keeps
 * the finished list for `FindSearchInfo` to walk. The definitions store field lists as
 * comma-separated text, which `split` cuts up on each request. Captions and the day test work from
 * field names alone, regardless of register, so a field name shared by several registers reads the
 * same in each.
 */
#include "U_SearchInfo.h"

#include <QHash>
#include <QSet>
#include <utility>

namespace kalvero {

// Blanks around a name are trimmed and empty entries dropped, not kept as gaps: "A, ,B" gives A
// and B, so B moves up to index 1. Lists that are matched by position must therefore have no empty
// entries.
QStringList TZorv_SearchInfoItem::split(const QString& list) {
    QStringList out;
    for (const QString& s : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty())
            out << s.trimmed();
    return out;
}

namespace {

// The arguments are positional and mostly of one type, so the compiler does not notice two swapped
// texts. The join fields stay empty here; `WithClientJoin` fills them.
TZorv_SearchInfoItem Row(const char* cls, const char* ds, const char* table, const char* keys, const char* result,
                         const char* order, const char* locate, bool period, bool active, const char* fixed,
                         const char* listKey) {
    TZorv_SearchInfoItem i;
    i.FormClass = QString::fromLatin1(cls);
    i.DataSetName = QString::fromLatin1(ds);
    i.Table = QString::fromLatin1(table);
    i.KeyFields = QString::fromLatin1(keys);
    // A null `result` means the result columns are the keys themselves. This reads `KeyFields`, so
    // it has to come after the line that sets it.
    i.ResultFields = result ? QString::fromLatin1(result) : i.KeyFields;
    i.OrderBy = QString::fromLatin1(order);
    i.LocateKey = QString::fromLatin1(locate);
    i.UseOkresSpraw = period;
    i.UseActive = active;
    i.FixedFields = QString::fromLatin1(fixed);
    i.ListKeyField = QString::fromLatin1(listKey);
    return i;
}

// Takes the definition by value and returns the extended copy, so it can wrap a `Row` call
// directly. The labels and types describe the keys in the same order: "Nazwa_firmy,Miasto" goes
// with "Nazwa firmy,Miasto" and "T,T".
TZorv_SearchInfoItem WithClientJoin(TZorv_SearchInfoItem i, const char* keys, const char* labels, const char* types,
                                    bool subquery) {
    // The %s stays in the text as the place for `JoinTable`. The ON clause relies on the aliases
    // TAB and TAB1, and on both tables having IDOdbiorcy.
    i.JoinFmt = QStringLiteral("INNER JOIN %s AS TAB1 ON TAB.IDOdbiorcy = TAB1.IDOdbiorcy");
    i.JoinTable = QStringLiteral("tblKlienci");
    i.JoinKeyFields = QString::fromLatin1(keys);
    i.JoinLabels = QString::fromLatin1(labels);
    i.JoinTypes = QString::fromLatin1(types);
    // Without the subquery the format stays empty, as in the definition for tblZamowienia. Here %s
    // stands for a condition on tblKlienci, not for a table name.
    if (subquery)
        i.JoinSubqueryFmt = QStringLiteral("IDOdbiorcy IN (SELECT IDOdbiorcy FROM tblKlienci WHERE %s)");
    return i;
}

} // namespace

// The list is built once, on the first call, and lives until the program ends, so references and
// pointers into it stay valid.
const std::array<TZorv_SearchInfoItem, SearchInfoCount>& SearchInfoItems() {
    // A new register needs `SearchInfoCount` raised with it: too many rows do not compile, but too
    // few leave blank definitions at the end. The order of the rows matters too, since
    // `FindSearchInfo` returns the first match.
    static const std::array<TZorv_SearchInfoItem, SearchInfoCount> items{
        Row("TF_tbl_KartOp", "q_KartOp", "tblKartOp",
            "WK,Indeks,Nazwa,Opis,KodKreskowy,Nr_katalog,AsortymentNazwa,AsortNamePath,JM,Vat",
            "WK,Indeks,Nazwa,Opis,KodKreskowy,Nr_katalog,JM,^[STAN]^,^[STANZAM]^,^[WYMIAR]^,^[RECEPTURA]^,Vat",
            "Indeks ASC", "UID", false, true, "", ""),
        Row("TF_tbl_Klienci", "q_Klienci", "tblKlienci",
            "IDOdbiorcy,IDPlatnika,NIP_BEZ,Nazwa_Firmy,Miasto,Ulica,Typ_Klienta", nullptr, "Nazwa_Firmy ASC",
            "IDOdbiorcy", false, true, "", ""),
        Row("TF_tbl_Cennik", "tbl_Cennik", "tblCennik", "Typ,WK,Indeks,WazneOd,WazneDo,CenaZbytuNetto,Marza", nullptr,
            "Typ ASC, WK ASC, Indeks ASC", "UID", false, false, "", ""),
        Row("TF_tsl_ObceIndeksy", "tsl_ObceIndeksy", "tslObceIndeksy",
            "IDOdbiorcy,WK,NaszIndeks,ObcyIndeks,ObcyIndeksNazwa", nullptr, "ObcyIndeksNazwa ASC", "ID", false, false,
            "", ""),
        WithClientJoin(Row("TF_tbl_DokSprzedazy", "q_DokSprzedazy", "tblDokSprzedazy",
                           "NrMag,Typ,Prefix,NrDokumentu,Suffix,DataWystawienia,DataSprzedazy,IDOdbiorcy,SposobZaplaty,"
                           "TerminZaplaty",
                           nullptr, "NrDokumentu ASC, DataWystawienia DESC", "UID", true, false, "NrMag,Typ",
                           "NrDokumentu"),
                       "Nazwa_firmy", "Nazwa firmy", "T", true),
        Row("TF_tbl_UpustyKlienta", "q_UpustyKlienta", "tblUpustyKlienta",
            "IDOdbiorcy,Asortyment,WK,Indeks,UpustProcent", nullptr, "Asortyment ASC, WK ASC, Indeks ASC", "UID", false,
            false, "", ""),
        WithClientJoin(
            Row("TF_tsl_NryZlecen", "q_NryZlecen", "tslNryZlecen",
                "IDOdbiorcy,NrZlecenia,NrKontraktu,Nazwa,DataRozpoczecia,DataZakonczenia,DataRealizacji,Opis",
                "IDODbiorcy,NrZlecenia,NrKontraktu,Nazwa,DataRozpoczecia,DataZakonczenia,DataRealizacji,Opis",
                "NrZlecenia DESC, Nazwa ASC", "NrZlecenia", false, false, "", ""),
            "Nazwa_Firmy", "Nazwa firmy", "T", true),
        Row("TF_tsl_SkladoweIndeksu", "tsl_SkladoweIndeksu", "tslSkladoweIndeksu", "WK,Indeks,RodzajWydruku", nullptr,
            "WK ASC, Indeks ASC", "ID", false, false, "", ""),
        WithClientJoin(Row("TF_tbl_Zamowienia", "q_Zamowienia", "tblZamowienia",
                           "Dok_NrMag,Status,IDOdbiorcy,Nr,NrZamKlienta,Data", nullptr, "Nr ASC", "Nr", false, false,
                           "Dok_NrMag,Status,IDOdbiorcy", ""),
                       "Nazwa_firmy,Miasto", "Nazwa firmy,Miasto", "T,T", false),
        Row("TF_tsl_Kolory", "q_Kolory", "tslKolory", "NrKoloru,Nazwa", nullptr, "NrKoloru ASC", "NrKoloru", false,
            false, "", ""),
        Row("TF_tbl_Pracownicy", "tbl_Pracownicy", "tblPracownicy", "NrETO,Nazwisko,Imie", "UID,NrETO,Nazwisko,Imie",
            "Nazwisko ASC", "UID", false, false, "", ""),
    };
    return items;
}

// Class and table are alternatives tested row by row, and the class has no priority over the
// table. For class TF_tbl_Cennik with table tblKlienci the result is the TF_tbl_Klienci row,
// because it stands earlier and its table matches.
const TZorv_SearchInfoItem* FindSearchInfo(const QString& formClass, const QString& table) {
    const QString cls = formClass.trimmed().toUpper();
    const QString tab = table.trimmed().toUpper();
    for (const TZorv_SearchInfoItem& i : SearchInfoItems()) {
        // The empty checks keep a missing argument from equalling a field that a definition leaves
        // blank; with both arguments empty the result is null.
        if ((!cls.isEmpty() && i.FormClass.toUpper() == cls) || (!tab.isEmpty() && i.Table.toUpper() == tab))
            return &i;
    }
    return nullptr;
}

// The comparison is exact, including case, and covers the whole entry: "^[stan]^" or a macro with
// blanks around it is not recognised. Entries that come from `split` are already trimmed.
bool IsSearchMacro(const QString& entry) {
    return entry == QLatin1String("^[STAN]^") || entry == QLatin1String("^[STANZAM]^") ||
           entry == QLatin1String("^[WYMIAR]^") || entry == QLatin1String("^[RECEPTURA]^");
}

// The lookup lowers the field name first, so the spellings Nazwa_Firmy and Nazwa_firmy both give
// "Nazwa firmy". A name without a caption comes back exactly as it was passed, not lowered.
QString SearchFieldCaption(const QString& field) {
    static const QHash<QString, QString> captions = [] {
        // The names on the left must be written in lower case, or the lookup would never find
        // them.
        const std::pair<const char*, const char*> rows[] = {
            {"wk", "WK"},
            {"indeks", "Indeks"},
            {"nazwa", "Nazwa"},
            {"opis", "Opis"},
            {"kodkreskowy", "Kod kreskowy"},
            {"nr_katalog", "Nr katalogowy"},
            {"asortymentnazwa", "Asortyment"},
            {"asortnamepath", "Ścieżka asortymentu"},
            {"asortyment", "Asortyment"},
            {"jm", "JM"},
            {"vat", "VAT"},
            {"idodbiorcy", "ID klienta"},
            {"idplatnika", "ID płatnika"},
            {"nip_bez", "NIP"},
            {"nazwa_firmy", "Nazwa firmy"},
            {"miasto", "Miasto"},
            {"ulica", "Ulica"},
            {"typ_klienta", "Typ klienta"},
            {"typ", "Typ"},
            {"wazneod", "Ważne od"},
            {"waznedo", "Ważne do"},
            {"cenazbytunetto", "Cena zbytu netto"},
            {"marza", "Marża"},
            {"naszindeks", "Nasz indeks"},
            {"obcyindeks", "Obcy indeks"},
            {"obcyindeksnazwa", "Nazwa obcego indeksu"},
            {"nrmag", "Nr mag."},
            {"dok_nrmag", "Nr mag."},
            {"prefix", "Prefix"},
            {"nrdokumentu", "Nr dokumentu"},
            {"suffix", "Suffix"},
            {"datawystawienia", "Data wystawienia"},
            {"datasprzedazy", "Data sprzedaży"},
            {"sposobzaplaty", "Sposób zapłaty"},
            {"terminzaplaty", "Termin zapłaty"},
            {"upustprocent", "Upust (%)"},
            {"nrzlecenia", "Nr zlecenia"},
            {"nrkontraktu", "Nr kontraktu"},
            {"datarozpoczecia", "Data rozpoczęcia"},
            {"datazakonczenia", "Data zakończenia"},
            {"datarealizacji", "Data realizacji"},
            {"rodzajwydruku", "Rodzaj wydruku"},
            {"status", "Status"},
            {"nr", "Nr"},
            {"nrzamklienta", "Nr zam. klienta"},
            {"data", "Data"},
            {"nrkoloru", "Nr koloru"},
            {"nreto", "Nr ETO"},
            {"nazwisko", "Nazwisko"},
            {"imie", "Imię"},
        };
        QHash<QString, QString> h;
        // The captions hold Polish letters, such as those in "Ścieżka asortymentu", and are
        // decoded as UTF-8; the field names are plain ASCII, for which Latin-1 is enough.
        for (const auto& [name, caption] : rows)
            h.insert(QString::fromLatin1(name), QString::fromUtf8(caption));
        return h;
    }();
    return captions.value(field.toLower(), field);
}

// Decides by name alone, without looking at the column's type or value, so a new date field has to
// be added here, in lower case, as well as to its register. DataWystawienia is lowered to
// datawystawienia and found; NrDokumentu is not.
bool SearchFieldIsDay(const QString& field) {
    static const QSet<QString> days = {QStringLiteral("datawystawienia"),
                                       QStringLiteral("datasprzedazy"),
                                       QStringLiteral("terminzaplaty"),
                                       QStringLiteral("datarozpoczecia"),
                                       QStringLiteral("datazakonczenia"),
                                       QStringLiteral("datarealizacji"),
                                       QStringLiteral("data"),
                                       QStringLiteral("wazneod"),
                                       QStringLiteral("waznedo")};
    return days.contains(field.toLower());
}

} // namespace kalvero
