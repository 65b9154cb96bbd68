/*
 * Builds the program's datasets from a registry of declarations and keeps them for its lifetime.
 * The registry starts with the core rows, and subsystems replace or add rows by name; Declare
 * turns a definition into a live dataset with its data source, both owned by one entry of m_sets.
 * A live dataset has its own copy of the definition, so a row registered later does not change it.
 * ActivateTABS and CloseTABS choose what to open or close by the tag bits and report through the
 * optional callbacks in m_fb. Navigator clicks pass to one registered dispatcher, and two small
 * lookups run on reusable query items.
 */
#include "U_MyDB.h"

#include "U_DbError.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_SysExceptions.h"

#include <QHash>
#include <algorithm>

namespace kalvero {

// Null until code outside this class sets it; the constructor does not. MainConnection()
// dereferences it without a test, so it must be set before the first use of the connection, while
// RegisterAndDeclareDataSets copes with null.
TMyDB* MyDB = nullptr;

namespace {
// A local static is built on first use, so a dispatcher can be registered during static
// initialisation whatever the order of the source files. It stays empty until then, which the
// click handler checks.
TMyDB::NavDispatcher& Dispatcher() {
    static TMyDB::NavDispatcher d;
    return d;
}

// The first match wins, so the order matters: "q_" must stand before "q" and "tsl_" before "tsl".
// Otherwise "q_Kolory" would lose only its q and give "ds__Kolory".
const char* const kPrefixes[] = {"q_", "tsl_", "tbl_", "tool_", "fks_", "q", "tsl"};

// Datasets with either of these tags get the user stamp in Declare and are closed by CloseTABS.
// Neither tag makes ActivateTABS open them; that takes OpenAtChoice.
const uint32_t kDict = SetBit(NoBits, DataSetTag::Dictionary);
const uint32_t kMain = SetBit(NoBits, DataSetTag::MainData);

// A null pointer becomes an empty text, which is how Declare sees that a part was not given. Only
// the statement is read as UTF-8; names and sort orders must stay within Latin-1.
DataSetDef row(const char* name, const char* table, const char* sql, uint32_t tag, const char* sort = nullptr) {
    DataSetDef d;
    d.name = QString::fromLatin1(name);
    d.table = table ? QString::fromLatin1(table) : QString();
    d.sql = sql ? QString::fromUtf8(sql) : QString();
    d.tag = tag;
    d.sort = sort ? QString::fromLatin1(sort) : QString();
    return d;
}

// Leaves table and statement empty: such a row holds only properties that Declare can add to a
// definition of the same name.
DataSetDef facts(const char* name, const char* sort, const char* source = nullptr,
                 LockType lock = LockType::BatchOptimistic) {
    DataSetDef d = row(name, nullptr, nullptr, NoBits, sort);
    d.source = source ? QString::fromLatin1(source) : QString();
    d.lock = lock;
    return d;
}

// Needed where the derived name would not do: "q_KodyDok" and "tsl_KodyDok" would both become
// "ds_KodyDok", and a lookup by name returns only the first. Like its neighbours it takes and
// returns the row by value, so the calls can be nested.
DataSetDef withSource(DataSetDef d, const char* source) {
    d.source = QString::fromLatin1(source);
    return d;
}

DataSetDef withLock(DataSetDef d, LockType lock) {
    d.lock = lock;
    return d;
}

// The list and the flag are set together because the flag has a meaning only for its list: with
// true, columns not listed are hidden; with false they stay as they are.
DataSetDef withFields(DataSetDef d, QList<FieldSetup> fields, bool listedOnly) {
    d.fields = std::move(fields);
    d.listedOnly = listedOnly;
    return d;
}

// The core's rows: the datasets the core's windows and the search use, and the facts (sort, locking, data
// source) of the module's datasets whose subsystems declare them.
QList<DataSetDef> coreRows() {
    // The table name is put into the text because an identifier cannot be a bound parameter. The
    // names come from the literals below, never from input.
    const QString master = QStringLiteral("SELECT * FROM %1 ORDER BY Aktualizacja DESC LIMIT 1");
    auto latest = [&](const char* name, const char* table) {
        // The temporary byte array lives until the end of this full expression, and row() copies
        // the text before that, so no pointer to it remains.
        return row(name, nullptr, master.arg(QString::fromLatin1(table)).toUtf8().constData(), kMain);
    };
    DataSetDef klienci = latest("q_Klienci", "tblKlienci");
    // Keeps NIP_BEZ in step with NIP: a change to "123-456-78-90" sets it to "1234567890". Only
    // hyphens are removed, so other characters, blanks included, are carried over.
    klienci.fieldEvents = [](TDataSet& d) {
        if (TField* nip = d.findField(QStringLiteral("NIP")))
            nip->OnChange = [](TField& f) {
                // The target is looked up again at each change through the field's own dataset, so
                // no field pointer is held between changes, and a statement without NIP_BEZ does
                // no harm.
                if (TField* bez = f.dataSet().findField(QStringLiteral("NIP_BEZ")))
                    bez->setValue(f.asString().remove(QLatin1Char('-')));
            };
    };
    DataSetDef cennik = withLock(withSource(facts("q_Cennik", nullptr), "dsCennik"), LockType::Optimistic);
    cennik.fieldEvents = [](TDataSet& d) {
        if (TField* opis = d.findField(QStringLiteral("Opis")))
            opis->OnGetText = [](const TField& f) {
                // Changes only the text shown, turning line breaks into blanks so that a
                // description of several lines reads as one; the stored value keeps its breaks.
                return f.asString().replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            };
    };
    // After a post the rows are read again and the saved row is found by its uid, so the user
    // stays on it even if its place in the order has changed.
    cennik.declared = [](TDataSet& d) {
        d.AfterPost = [](TDataSet& ds) {
            try {
                // The uid must be taken before the re-read, as the dataset need not stand on the
                // same row afterwards.
                const QString uid = ds.fieldByName(QStringLiteral("uid")).asString();
                ds.disableControls();
                RunOptional(QStringLiteral("TMyDB.AfterPost.Requery ") + ds.objectName(), [&ds] { ds.requery(); });
                ds.enableControls();
                // The re-read may have left the dataset closed, so the row is looked for only when
                // it is active.
                if (ds.active())
                    ds.locate({QStringLiteral("uid")}, {uid});
            } catch (...) {
                // The row is saved; only the re-read after it failed.
                LogCaughtError(QStringLiteral("TMyDB.AfterPost ") + ds.objectName(), std::current_exception());
            }
        };
    };

    return {
        withFields(row("tsl_Vat", "tslVAT", nullptr, kDict, "Aktualny DESC, Kolejnosc, VAT"),
                   {{"VAT", "VAT", 6}, {"Kolejnosc", {}, 0, {}, true}}, false),
        row("tsl_Kraje", "tslKraje", nullptr, kDict, "IDKraju"),
        row("tsl_KartMag", "tslKartMag", nullptr, kDict, "WK"),
        row("tsl_Magazyn", "tslMagazyn", nullptr, kDict, "Nazwa"),
        row("tsl_JM", "tslJednostkaMiary", nullptr, kDict, "JM"),
        row("tsl_FnDok", "tslFunkcjeDok", nullptr, kDict, "Kod"),
        row("tsl_KodyDok", "tslKodyDok", nullptr, kDict, "KodDok"),
        withFields(row("tbl_OkresySpraw", "tblOkresySpraw", nullptr, kDict, "DataOd DESC"),
                   {{"Symbol", "Symbol", 10},
                    {"DataOd", "Data od", 11},
                    {"DataDo", "Data do", 11},
                    {"DataBlokady", "Data blokady", 12},
                    {"Domyslny", "Domyślny", 8}},
                   true),
        row("tsl_Kasa", "tslKasa", nullptr, kDict, "NrKasy"),
        // The notes open with the database; the server decides which notes a login reads.
        withFields(row("tool_Notes", "toolNotes", nullptr, SetBit(NoBits, DataSetTag::OpenAtChoice), "Priorytet"),
                   {{"Przeczytane", "P", 2},
                    {"Priorytet", "Pri", 4, "000"},
                    {"Tytul", "Tytuł", 30},
                    {"Uzytkownik", "Zapisane przez", 14},
                    {"Aktualizacja", "Data", 16}},
                   true),
        withFields(row("q_Wzorce", nullptr, "SELECT * FROM tblWzorce ORDER BY Typ, Nazwa", kMain),
                   {{"Typ", "Typ", 8}, {"Nazwa", "Nazwa", 16}, {"Opis", "Opis", 24}}, true),
        // Master lists open on their most recently changed row; the windows replace the statement.
        latest("q_KartOp", "tblKartOp"),
        klienci,
        withSource(latest("q_KodyDok", "tslKodyDok"), "ds_QKodDok"),
        latest("q_DokTrans", "tblDokTrans"),
        row("q_DokTransSzcz", nullptr, "SELECT * FROM tblDokTransSzcz WHERE false", kMain),
        row("tsl_Kolory", "tslKolory", nullptr, kDict, "NrKoloru"),
        row("tsl_ObceIndeksy", "tslObceIndeksy", nullptr, kDict, "NaszIndeks"),
        row("tsl_SkladoweIndeksu", "tslSkladoweIndeksu", nullptr, kDict, "WK ASC, Indeks ASC"),
        latest("q_DokSprzedazy", "tblDokSprzedazy"),
        latest("q_Zamowienia", "tblZamowienia"),
        withSource(row("q_Kolory", nullptr, "SELECT * FROM tslKolory ORDER BY NrKoloru", kMain), "ds_qKolory"),
        withSource(latest("q_NryZlecen", "tslNryZlecen"), "ds_q_NryZlecen"),
        row("tbl_KlienciObj", "tblKlienciObj", nullptr, kMain),
        row("tbl_KartOpObj", "tblKartOpObj", nullptr, kMain),
        row("tbl_Cennik", "tblCennik", nullptr, kMain, "Typ ASC, WazneOd DESC"),
        withLock(row("tbl_Pracownicy", "tblPracownicy", nullptr, NoBits), LockType::Optimistic),
        // The search window declares its query itself.
        withLock(facts("qSearch", nullptr), LockType::Optimistic),
        cennik,
        // Facts of datasets their subsystems declare.
        facts("tsl_Promocje", "Aktywna DESC"),
        facts("tsl_PromocjeSzcz", "WK, Indeks"),
        facts("tsl_Waluta", "IDWaluty"),
        facts("tsl_TypyKL", "Typ_Klienta"),
        facts("tsl_Banki", "Nazwa"),
        facts("tsl_BankiWlasne", "Nazwa"),
        facts("tsl_SposobyZap", "Nazwa"),
        facts("tsl_Regiony", "Nazwa"),
        facts("tslKierunkiRozchodu", "Nazwa", "dsKierunkiRozchodu"),
        facts("tsl_KursyWalut", "Dzien DESC"),
        facts("tsl_KontaKsieg", "Konto"),
        facts("tsl_FnCech", "Fn_cecha"),
        facts("tsl_Segmenty", "SymbolRynku"),
        facts("tsl_Asortyment", "Asortyment"),
        facts("tsl_OdbWew", "IDOdbWew"),
        facts("tsl_StatusTowaru", "Opis"),
        facts("tsl_RodzajeTowarow", "Opis"),
        facts("tsl_StatusKlienta", "Symbol"),
        facts("tsl_BlokadaKlienta", "Symbol"),
        facts("tslTypPrzestoju", "Symbol", "ds_tslTypPrzestoju", LockType::Optimistic),
        facts("tsl_Akwizytorzy", "IDAkwizytora"),
        facts("tsl_RodzajeTransportu", "Nazwa ASC"),
        facts("tsl_Upusty", "Nazwa ASC"),
        facts("tsl_CentraSprzedazy", "Nazwa ASC"),
        facts("tbl_UpustyKlientaSzcz", "IDUpustu ASC"),
        facts("tsl_ZezwoleniaKlienta", "DataWydania ASC"),
        facts("tsl_SkladoweIndeksuSzcz", "WK ASC, Indeks ASC"),
        facts("tsl_Grupy", "NrBitu"),
        facts("tsl_Trasy", "Nr, Nazwa"),
        facts("fksKodWarunkowDostaw", nullptr, "ds_fksKodWarunkowDostaw"),
        facts("fksKodRodzajuTransportu", nullptr, "ds_fksKodRodzajuTransportu"),
        facts("fksKodTransakcjiWew", nullptr, "ds_fksKodTransakcjiWew"),
        facts("qFormatIndeksuZSLP", nullptr, "dsFormatIndeksuZSLP"),
        facts("qFormatIndeksuZSLPLista", nullptr, "dsFormatIndeksuZSLPLista"),
        facts("qNazwyIndeksow", nullptr, "dsNazwyIndeksow"),
        facts("q_NryZlecenSzcz", nullptr, "ds_q_NryZlecenSzcz"),
        facts("q_NryZlecenPrzest", nullptr, "ds_q_NryZlecenPrzest"),
        facts("q_NryZlecenDokumenty", nullptr, "ds_q_NryZlecenDokumenty"),
        facts("q_SzablonRecepturySzcz", nullptr, "ds_SzablonReceptury_Szcz"),
        withLock(facts("q_tblCennik", nullptr, "ds_qtblCennik"), LockType::Optimistic),
        withLock(facts("q_SzFa_DokTransSzcz", nullptr), LockType::Pessimistic),
        withLock(facts("q_KlienciIndeksyWydane", nullptr), LockType::Optimistic),
        withLock(facts("tsl_FunduszeRozwoju", nullptr), LockType::Optimistic),
        withLock(facts("q_UpustyKlienta", nullptr), LockType::Optimistic),
    };
}

// The core rows are put in when the registry is first asked for, whichever function asks. A
// subsystem that registers early therefore still finds them and can replace them.
QList<DataSetDef>& registry() {
    static QList<DataSetDef> defs = coreRows();
    return defs;
}

} // namespace

// A definition with a known name takes the place of the whole old row and keeps its position; an
// unknown one goes to the end. Upper and lower case are the same here, as in the lookups by name.
void RegisterDataSetDefs(const QList<DataSetDef>& defs) {
    QList<DataSetDef>& r = registry();
    for (const DataSetDef& d : defs) {
        auto it = std::find_if(r.begin(), r.end(),
                               [&](const DataSetDef& x) { return x.name.compare(d.name, Qt::CaseInsensitive) == 0; });
        if (it != r.end())
            *it = d;
        else
            r.append(d);
    }
}

// The pointer leads into the registry's own list, and adding rows can move that list in memory.
// Use it at once and do not keep it across a call to RegisterDataSetDefs.
const DataSetDef* FindDataSetDef(const QString& name) {
    for (const DataSetDef& d : registry())
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

// Returns a copy, so the caller can go through it while rows are being registered.
QList<DataSetDef> DataSetDefs() {
    return registry();
}

// Sets only what the list gives: an empty caption or format, or a width of 0, leaves the field's
// own value in place. Visibility is the exception and is set for each listed column found.
void ApplyFieldSetup(TDataSet& ds, const QList<FieldSetup>& fields, bool listedOnly) {
    // Everything is hidden first and the loop below shows the listed columns again; in the other
    // order the listed ones would be hidden too.
    if (listedOnly)
        for (int i = 0; i < ds.fieldCount(); ++i)
            ds.field(i).Visible = false;
    for (const FieldSetup& s : fields) {
        // A listed column that the statement does not return is skipped, so one list can serve
        // statements with different columns.
        TField* f = ds.findField(s.field);
        if (!f)
            continue;
        if (!s.caption.isEmpty())
            f->DisplayLabel = s.caption;
        if (s.width > 0)
            f->DisplayWidth = s.width;
        if (!s.format.isEmpty())
            f->DisplayFormat = s.format;
        if (s.align)
            f->Alignment = s.align;
        f->Visible = !s.hidden;
    }
}

// Only the part before the first semicolon counts: "#,##0.00;-0" is a number format, "yyyy-MM-dd"
// is not. The test for an empty format is needed because all_of is true for an empty range.
bool IsNumberColumn(const FieldSetup& column) {
    const QString f = column.format.section(QLatin1Char(';'), 0, 0);
    return !f.isEmpty() && std::all_of(f.begin(), f.end(), [](QChar c) { return QStringLiteral("0#,.").contains(c); });
}

// Tries number, then date, then plain text. A date is recognised by "yy" in the format, so "dd.MM"
// alone falls through to plain text, where a null value gives an empty text.
QString ColumnText(const FieldSetup& column, const QVariant& value) {
    if (IsNumberColumn(column))
        return FormatFieldValue(value, FieldKind::Decimal, column.format);
    if (column.format.contains(QLatin1String("yy")))
        return FormatFieldValue(value, FieldKind::Date, column.format);
    return value.isNull() ? QString() : value.toString();
}

TMyDB::TMyDB(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MyDB"));
    m_qUtils.setParent(this);
    m_qUtils.setConnection(&m_conn);
    // TypDokSprzKlienta and CenaZbytuNettoDlaSrProcent fetch their items by these names and use
    // them without a null test, so the names here and there must stay the same.
    m_qUtils.Add(QStringLiteral("TypDokSprzKlienta"));
    m_qUtils.Add(QStringLiteral("CenaZbytuNettoDlaSrProcent"));
    m_navHandler.setObjectName(QStringLiteral("DBNavHandler"));
    // The event passes the form before the dataset and DBNavHandlerNavClick takes them the other
    // way round, so the last two arguments are swapped on purpose.
    m_navHandler.OnNavClick = [this](QObject* sender, int button, QWidget* form, TDataSet* ds) {
        DBNavHandlerNavClick(sender, button, ds, form);
    };
}

// Closes the datasets while the connection still exists, since members are destroyed only after
// this body has run. Each close is a separate optional step, so trouble with one is not meant to
// keep the rest open.
TMyDB::~TMyDB() {
    for (auto& e : m_sets)
        RunOptional(QStringLiteral("TMyDB.Destroy ") + e.ds->objectName(), [&e] { e.ds->close(); });
}

// There is one dispatcher for the whole program; registering again replaces the earlier one.
void TMyDB::RegisterNavDispatcher(NavDispatcher d) {
    Dispatcher() = std::move(d);
}

// The sender is recognised by its class name as text, so this code needs no header of the
// navigator; renaming that class or its namespace would silently stop the clicks. A click without
// a sender or before a dispatcher is registered is ignored.
void TMyDB::DBNavHandlerNavClick(QObject* sender, int button, TDataSet* ds, QWidget* form) {
    if (sender && sender->inherits("kalvero::TZorv_DBNav") && Dispatcher())
        Dispatcher()(sender, button, form, ds);
}

// A source named in the registry wins; otherwise the name is derived. "tsl_Vat" gives "ds_Vat",
// "qSearch" gives "ds_Search", and a name without a known prefix gets "ds_" in front. The prefixes
// are matched with their case, unlike the registry name.
QString TMyDB::DataSourceNameFor(const QString& name) {
    if (const DataSetDef* d = FindDataSetDef(name); d && !d->source.isEmpty())
        return d->source;
    for (const char* p : kPrefixes) {
        const QString prefix = QString::fromLatin1(p);
        if (name.startsWith(prefix))
            return QStringLiteral("ds_") + name.mid(prefix.size());
    }
    return QStringLiteral("ds_") + name;
}

QString TMyDB::SortOrderFor(const QString& name) {
    const DataSetDef* d = FindDataSetDef(name);
    return d ? d->sort : QString();
}

// An unknown name gets the same answer as a row that sets no lock, so the result does not tell
// whether the dataset is registered.
LockType TMyDB::LockTypeFor(const QString& name) {
    const DataSetDef* d = FindDataSetDef(name);
    return d ? d->lock : LockType::BatchOptimistic;
}

// Tag, table and statement are taken from the argument alone. The dataset returned belongs to
// m_sets, and the caller must not delete it. There is no check for a name already in use: callers
// ask DataSet() first, as a second dataset of that name would never be found by it.
TDataSet* TMyDB::Declare(const DataSetDef& given) {
    // What the caller leaves empty comes from the table's row of that name.
    DataSetDef def = given;
    if (const DataSetDef* known = FindDataSetDef(given.name)) {
        if (def.sort.isEmpty())
            def.sort = known->sort;
        // BatchOptimistic, the default, counts as not given. A caller therefore cannot insist on
        // it when the row says otherwise: for "q_Cennik" the core row's Optimistic would win.
        if (def.lock == LockType::BatchOptimistic)
            def.lock = known->lock;
        if (def.source.isEmpty())
            def.source = known->source;
        // The list and its flag are taken over together. A flag without its list would hide all
        // the columns.
        if (def.fields.isEmpty()) {
            def.fields = known->fields;
            def.listedOnly = known->listedOnly;
        }
        if (!def.fieldEvents)
            def.fieldEvents = known->fieldEvents;
        if (!def.declared)
            def.declared = known->declared;
    }
    Entry e;
    e.ds = std::make_unique<TDataSet>(&m_conn);
    TDataSet* ds = e.ds.get();
    ds->setObjectName(def.name);
    // A table name takes precedence, and the statement is used only when there is none.
    if (!def.table.isEmpty())
        ds->setTableName(def.table);
    else
        ds->setSQL(def.sql);
    ds->Tag = def.tag;
    ds->setLockType(def.lock);
    ds->setSort(def.sort);
    // The lambda holds its own copies because def ends with this call while the dataset keeps the
    // lambda. Captions and widths are set first, so the events step can still override them.
    if (!def.fields.isEmpty() || def.fieldEvents)
        ds->addFieldSetup([fields = def.fields, listedOnly = def.listedOnly, events = def.fieldEvents](TDataSet& d) {
            ApplyFieldSetup(d, fields, listedOnly);
            if (events)
                events(d);
        });
    // Only the module's own datasets get the stamp, and only those marked as dictionaries or main data.
    if (IsBitSet(def.tag, DataSetTag::Dictionary) || IsBitSet(def.tag, DataSetTag::MainData))
        ds->BeforePost = &TMyDB::StampUzytkownik;
    // Runs after the stamp is set, so a hook that assigns BeforePost itself replaces the stamp.
    // The dataset is not yet in m_sets at this point, so the hook must use its argument instead of
    // looking the name up.
    if (def.declared)
        def.declared(*ds);
    e.source = std::make_unique<TDataSource>(ds);
    e.source->setObjectName(def.source.isEmpty() ? DataSourceNameFor(def.name) : def.source);
    // Moving the entry moves only the owning pointers, so ds stays valid now and when the
    // container grows later.
    m_sets.push_back(std::move(e));
    return ds;
}

// Skips names that already have a dataset, so calling it again adds only what is new. The loop
// runs over the registry itself: a declared hook must not register further rows meanwhile, as that
// could move the list.
void TMyDB::DeclareModuleDataSets() {
    for (const DataSetDef& d : registry())
        if (d.declarable() && !DataSet(d.name))
            Declare(d);
}

TDataSet* TMyDB::DataSet(const QString& name) const {
    for (const auto& e : m_sets)
        if (e.ds->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return e.ds.get();
    return nullptr;
}

// Searches by the name of the source, not of the dataset; SourceOf goes from a dataset to its
// source. If two sources share a name, the one declared first is returned.
TDataSource* TMyDB::DataSource(const QString& name) const {
    for (const auto& e : m_sets)
        if (e.source->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return e.source.get();
    return nullptr;
}

// Compares addresses, so a dataset created outside Declare, or a null pointer, gives null.
TDataSource* TMyDB::SourceOf(const TDataSet* ds) const {
    for (const auto& e : m_sets)
        if (e.ds.get() == ds)
            return e.source.get();
    return nullptr;
}

// In the order of declaration. The datasets still belong to this object, so the pointers must not
// outlive it.
QList<TDataSet*> TMyDB::DataSets() const {
    QList<TDataSet*> out;
    for (const auto& e : m_sets)
        out << e.ds.get();
    return out;
}

// Runs just before a post, so the user's name is saved together with the row. Orders are left out
// by name, and a dataset without the column "Uzytkownik" is left as it is.
void TMyDB::StampUzytkownik(TDataSet& ds) {
    if (ds.objectName() == QLatin1String("q_Zamowienia"))
        return;
    // The stamp never blocks a post.
    RunOptional(QStringLiteral("TMyDB.StampUzytkownik ") + ds.objectName(), [&ds] {
        if (TField* f = ds.findField(QStringLiteral("Uzytkownik")))
            f->setValue(G().CurrentUser);
    });
}

// Opens the datasets tagged OpenAtChoice one by one and goes on after a failure, so one unreadable
// table does not keep the others shut. The result is true only if each tagged dataset is active at
// the end.
bool TMyDB::ActivateTABS() {
    status(msg(QStringLiteral("MSGTXT_11")));
    if (m_fb.dbState)
        m_fb.dbState(5);
    if (m_fb.progressStart)
        m_fb.progressStart(int(m_sets.size()));
    bool all = true;
    // A table another user holds (changes or locked) past the bound of a lock wait: the user is told whose doing it
    // is and what to do, not only that a table did not open.
    QString& held = m_held;
    // The name is kept in a member, so it must be cleared here; otherwise a table held during an
    // earlier call would be named again.
    held.clear();
    for (auto& e : m_sets) {
        if (IsBitSet(e.ds->Tag, DataSetTag::OpenAtChoice)) {
            status(msg(QStringLiteral("MSGTXT_12")) + QStringLiteral(" '") + e.ds->objectName() + QLatin1Char('\''));
            // A dataset that does not open is reported through the result below.
            try {
                e.ds->open();
            } catch (const EDatabaseError& err) {
                LogCaughtError(QStringLiteral("TMyDB.ActivateTABS ") + e.ds->objectName(), std::current_exception());
                // Only the first held table is kept, because the message has room for one name.
                // Other database errors leave it empty and lead to the general message.
                if (LockWaitTooLong(err) && held.isEmpty())
                    held = e.ds->objectName();
            } catch (...) {
                LogCaughtError(QStringLiteral("TMyDB.ActivateTABS ") + e.ds->objectName(), std::current_exception());
            }
            // The state decides, not the exception, so an open that returns without an error but
            // leaves the dataset closed also counts as failed.
            if (!e.ds->active())
                all = false;
        }
        // Advances for untagged datasets as well, because the bar was started with the size of
        // m_sets.
        if (m_fb.progressStep)
            m_fb.progressStep();
    }
    if (m_fb.progressStep)
        m_fb.progressStep();
    if (m_fb.progressHide)
        m_fb.progressHide();
    if (m_fb.dbState)
        m_fb.dbState(0);
    status(QStringLiteral("OK"));
    // The dialog comes last, once the progress bar is hidden and the state reset, so the user does
    // not read it over a display that still seems busy.
    if (!all && m_fb.errorDialog)
        m_fb.errorDialog(QStringLiteral("\r\n") +
                         (held.isEmpty() ? msg(QStringLiteral("MSGDLG_5"))
                                         : FormatMsg(msg(QStringLiteral("MSGDLG_TabelaZajeta")), {held})));
    return all;
}

// Closes the active datasets with any of the three tags and leaves the untagged ones, such as
// "tbl_Pracownicy", as they are. The datasets stay declared, so they can be opened again and
// pointers to them remain valid.
void TMyDB::CloseTABS() {
    status(msg(QStringLiteral("MSGTXT_13")));
    if (m_fb.progressStart)
        m_fb.progressStart(int(m_sets.size()));
    for (auto& e : m_sets) {
        const uint32_t t = e.ds->Tag;
        if (e.ds->active() && (IsBitSet(t, DataSetTag::Dictionary) || IsBitSet(t, DataSetTag::MainData) ||
                               IsBitSet(t, DataSetTag::OpenAtChoice))) {
            RunOptional(QStringLiteral("TMyDB.CloseTABS ") + e.ds->objectName(), [&e] { e.ds->close(); });
        }
        if (m_fb.progressStep)
            m_fb.progressStep();
    }
    if (m_fb.progressHide)
        m_fb.progressHide();
    status(QStringLiteral("OK"));
}

// Reuses one query item for each call, so the old statement is cleared before the new one is
// added. An empty result can mean an unknown client or a client with no type set.
QString TMyDB::TypDokSprzKlienta(int idOdbiorcy) {
    TQM_SQL_Item* q = m_qUtils.ItemByName(QStringLiteral("TypDokSprzKlienta"));
    q->ClearSQL();
    q->AddSQL(QStringLiteral("select DomyslnyTypDokSprz from tblKlienci where IDOdbiorcy = ?"));
    q->Params = {idOdbiorcy};
    q->Refresh();
    // The field is read only when there is a row, and the text is copied out before Close() ends
    // the result it comes from.
    const QString r = q->Query()->isEmpty() ? QString() : q->Query()->field(0).asString().trimmed();
    q->Close();
    return r;
}

// The server does the calculation: the inner function takes wk and indeks, and its average price
// goes into the outer one together with the percentage. The parameters follow the order of the
// question marks, so the two lists must be changed together.
Currency TMyDB::CenaZbytuNettoDlaSrProcent(bool liczycWStu, int wk, const QString& indeks, Currency percent) {
    TQM_SQL_Item* q = m_qUtils.ItemByName(QStringLiteral("CenaZbytuNettoDlaSrProcent"));
    q->ClearSQL();
    q->AddSQL(QStringLiteral("select Fn_CenaSprzedazyDlaMarzy(CAST(? AS integer), CAST(? AS numeric), "
                             "Fn_SredniaCenaZakupu(CAST(? AS integer), CAST(? AS text))) AS cena"));
    // The percentage travels as text and is cast to numeric by the server, which avoids the
    // rounding of a binary fraction. A blank index is sent as NULL rather than as an empty text.
    q->Params = {liczycWStu ? 1 : 0, percent.toString(), wk,
                 indeks.trimmed().isEmpty() ? QVariant() : QVariant(indeks)};
    q->Refresh();
    // The item is closed before throwing, because it is shared by later calls and would otherwise
    // keep its query open.
    if (q->Query()->isEmpty()) {
        q->Close();
        throw EConvertError("CenaZbytuNettoDlaSrProcent: błąd wyniku");
    }
    const auto c = q->Query()->fieldByName(QStringLiteral("cena")).asCurrency();
    q->Close();
    // A NULL price becomes a zero amount, so the caller cannot tell a missing price from a price
    // of 0.
    return c.value_or(Currency());
}

// Works both before and after MyDB exists: without it the rows wait in the registry, where
// DeclareModuleDataSets can pick them up. A name that is already live keeps its dataset, so
// pointers held by windows stay good, but the new definition does not reach it.
void RegisterAndDeclareDataSets(const QList<DataSetDef>& defs) {
    RegisterDataSetDefs(defs);
    if (MyDB)
        for (const DataSetDef& d : defs)
            if (!MyDB->DataSet(d.name))
                MyDB->Declare(d);
}

} // namespace kalvero
