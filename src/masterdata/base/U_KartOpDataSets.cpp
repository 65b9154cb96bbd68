/*
 * Puts the definitions of the price, recipe, substitute, promotion and related datasets on the
 * data module, so that windows can find them by name. All of them go through one local helper,
 * which merges each with a definition already known, registers the result and then declares it on
 * MyDB. MyDB must exist before the call, otherwise nothing is registered or declared. Datasets the
 * module already has are left as they are, so a repeated call does not replace them.
 */
#include "U_KartOpDataSets.h"

#include "U_Globals.h"
#include "U_MyDB.h"

namespace kalvero {

namespace {

// Either `table` or `sql` is given and the other is null, which leaves that part of the definition
// empty. `lock` is only a default for names without a definition, and `listedOnly` counts only
// together with a field list.
void declare(const char* name, const char* table, const char* sql, uint32_t tag, QList<FieldSetup> fields = {},
             LockType lock = LockType::BatchOptimistic, bool listedOnly = false) {
    const QString n = QString::fromLatin1(name);
    if (!MyDB || MyDB->DataSet(n))
        return;
    DataSetDef d;
    // A known definition is the starting point, so settings not overwritten below survive. Name,
    // table, statement and tag are replaced in every case.
    if (const DataSetDef* known = FindDataSetDef(n))
        d = *known;
    d.name = n;
    d.table = table ? QString::fromLatin1(table) : QString();
    d.sql = sql ? QString::fromUtf8(sql) : QString();
    d.tag = tag;
    // Without a field list the known fields and their listedOnly setting are kept; an empty list
    // does not clear them.
    if (!fields.isEmpty()) {
        d.fields = std::move(fields);
        d.listedOnly = listedOnly;
    }
    // A known definition keeps its own lock type. The test has to come before the registration
    // below, after which the name would count as known.
    if (!FindDataSetDef(n))
        d.lock = lock;
    // The table of definitions holds the field set-up too, so windows show the columns in its order.
    RegisterDataSetDefs({d});
    // The module gets the same merged definition that was just registered, so both agree on fields
    // and lock.
    MyDB->Declare(d);
}

} // namespace

// Two tags are used: Dictionary for the look-up tables and MainData for the rows being edited.
void DeclareKartOpCenyDataSets() {
    const uint32_t dict = SetBit(NoBits, DataSetTag::Dictionary);
    const uint32_t main = SetBit(NoBits, DataSetTag::MainData);
    const QList<FieldSetup> ceny = {{"Typ", "Typ", 14},
                                    {"WazneOd", "Ważne od", 11},
                                    {"WazneDo", "Ważne do", 11},
                                    {"CenaZbytuNetto", "Cena zbytu netto", 12, "0.00"},
                                    {"CenaZbytuBrutto", "Cena zbytu brutto", 12, "0.00"},
                                    {"Waluta", "Waluta", 5},
                                    {"IDOdbiorcy", "ID klienta", 8},
                                    {"Nr_Mag", "Nr mag.", 6},
                                    {"SymbolRynku", "Segment", 6},
                                    {"Promocja", "Promocja", 7}};
    // The condition is false for every row, so the dataset opens with the table's columns but no
    // data until another statement is set. The two price lists ask for Optimistic locking, unlike
    // the BatchOptimistic default of the others.
    declare("q_tblCennik", nullptr, "SELECT * FROM tblCennik WHERE false", main, ceny, LockType::Optimistic, true);
    declare("q_Cennik", nullptr, "SELECT * FROM tblCennik WHERE false", main,
            {{"Cennik", "Cennik", 10},
             {"KartaIndeks", "Indeks", 14},
             {"CenaZbytuNetto", "Cena zbytu netto", 12, "0.00"},
             {"CenaZbytuBrutto", "Cena zbytu brutto", 12, "0.00"},
             {"Waluta", "Waluta", 5},
             {"Nazwa", "Nazwa", 30},
             {"Stan", "Stan", 10, "0.000"},
             {"KartaWK", "WK", 3},
             {"Jm", "Jm", 4},
             {"Vat", "Vat", 4},
             {"WazneOd", "Ważne od", 11},
             {"WazneDo", "Ważne do", 11},
             {"Asortyment", "Asortyment", 16},
             {"Opis", "Opis", 30}},
            LockType::Optimistic, true);
    declare("q_Receptury", nullptr, "SELECT * FROM tblReceptury WHERE false", main,
            {{"Nr", "Nr", 3}, {"Nazwa", "Nazwa", 30}, {"NaIlosc", "Na ilość", 8, "0.000"}, {"Opis", "Opis", 30}},
            LockType::BatchOptimistic, true);
    declare("q_RecepturySzcz", nullptr, "SELECT * FROM tblRecepturySzcz WHERE false", main,
            {{"WK", "WK", 3},
             {"Indeks", "Indeks", 14},
             {"NazwaIndeksu", "Nazwa", 30},
             {"Ilosc", "Ilość", 10, "0.000"},
             {"JM", "JM", 4},
             {"Stan", "Stan", 10, "0.000"},
             {"Rec", "Rec", 3},
             {"Wydajnosc", "Wydajność", 6},
             {"CzasOperacyjny", "Stawka rbg", 8, "0.00"}},
            LockType::BatchOptimistic, true);
    declare("q_Zamienniki", nullptr, "SELECT * FROM tblZamienniki WHERE false", main,
            {{"WK", "WK", 3},
             {"Indeks", "Indeks", 14},
             {"NazwaIndeksu", "Nazwa", 30},
             {"Ilosc", "Ilość", 10, "0.000"},
             {"NaIlosc", "Na ilość", 10, "0.000"}},
            LockType::BatchOptimistic, true);
    declare("qNazwyIndeksow", nullptr, "SELECT * FROM tslNazwyIndeksow WHERE false", main,
            {{"IDJezyka", "Język", 5}, {"Nazwa", "Nazwa", 40}, {"Jm", "Jm", 5}}, LockType::BatchOptimistic, true);
    // Table datasets pass no statement; the table name takes its place.
    declare("tsl_Promocje", "tslPromocje", nullptr, dict,
            {{"ID", "ID", 4},
             {"Aktywna", "Aktywna", 6},
             {"Nazwa", "Nazwa", 24},
             {"Priorytet", "Priorytet", 6},
             {"DataPoczatku", "Rozpoczęcie", 11},
             {"DataKonca", "Zakończenie", 11},
             {"IDOdbiorcy", "ID klienta", 8},
             {"Oplata", "Opłata", 10, "0.00"},
             {"Koszty", "Koszty", 10, "0.00"},
             {"KosztyInne", "Inne", 10, "0.00"}},
            LockType::BatchOptimistic, true);
    // The promotion lines are tagged as main data, although the promotions they belong to are a
    // dictionary.
    declare("tsl_PromocjeSzcz", "tslPromocjeSzcz", nullptr, main,
            {{"WK", "WK", 3},
             {"Indeks", "Indeks", 14},
             {"CenaBazowa", "Cena bazowa", 10, "0.00"},
             {"Rabat", "Rabat", 6, "0.00"},
             {"CenaPoRabacie", "Cena po rabacie", 10, "0.00"},
             {"IloscDlaPromocji", "Ilość", 10, "0.000"},
             {"IloscWykorzystana", "/wykorzystana", 10, "0.000"},
             {"DataDostawy", "Data dostawy", 11},
             {"LiczenieRabatu", "Sposób", 5}},
            LockType::BatchOptimistic, true);
    declare("tsl_SkladoweIndeksuSzcz", "tslSkladoweIndeksuSzcz", nullptr, main,
            {{"WK", "WK", 3},
             {"Indeks", "Indeks", 14},
             {"Ilosc", "Ilość", 10, "0.000"},
             {"ProcentUdzialu", "Procent udziału", 10, "0.0000"},
             {"Nr_mag", "Magazyn", 5},
             {"KodDok", "Kod dok.", 5}},
            LockType::BatchOptimistic, true);
    declare("q_KartSeria", nullptr, "SELECT * FROM tblKartSeria WHERE false", main,
            {{"NrSeryjnyWlasny", "Nr ser. własny", 20},
             {"NrSeryjnyDostawcy", "Nr ser. dostawcy", 20},
             {"IloscMiesGwarancji", "Gwarancja (mies.)", 6},
             {"OpisDodatkowy", "Opis", 24}},
            LockType::BatchOptimistic, true);
    // The extra typed NULL gives the empty result a Nazwa column, which the field list below
    // names.
    declare("q_PM_Prognoza", nullptr, "SELECT *, NULL::varchar AS Nazwa FROM tblPM_Prognoza WHERE false", main,
            {{"Indeks", "Indeks", 14},
             {"Nazwa", "Nazwa", 30},
             {"Data", "Data od", 11},
             {"DataDo", "Data do", 11},
             {"Ilosc", "Ilość", 10, "0.000"}},
            LockType::BatchOptimistic, true);
    // These three pass no field list, so field settings come from a definition already known, if
    // there is one.
    declare("tsl_Segmenty", "tslSegmenty", nullptr, dict);
    declare("tsl_Waluta", "tslWaluta", nullptr, dict);
    declare("tsl_OdbWew", "tslOdbWew", nullptr, dict);
}

} // namespace kalvero
