#include "U_MyDB.h"

#include "U_Globals.h"
#include "U_SysExceptions.h"

#include <QHash>

namespace kalvero {

TMyDB* MyDB = nullptr;

namespace {
TMyDB::NavDispatcher& Dispatcher() {
    static TMyDB::NavDispatcher d;
    return d;
}

const char* const kPrefixes[] = {"q_", "tsl_", "tbl_", "tool_", "fks_", "q", "tsl"};
} // namespace

TMyDB::TMyDB(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MyDB"));
    m_qUtils.setParent(this);
    m_qUtils.setConnection(&m_conn);
    m_qUtils.Add(QStringLiteral("TypDokSprzKlienta"));
    m_qUtils.Add(QStringLiteral("CenaZbytuNettoDlaSrProcent"));
    m_navHandler.setObjectName(QStringLiteral("DBNavHandler"));
    m_navHandler.OnNavClick = [this](QObject* sender, int button, QWidget* form, TDataSet* ds) {
        DBNavHandlerNavClick(sender, button, ds, form);
    };
}

TMyDB::~TMyDB() {
    for (auto& e : m_sets)
        RunOptional(QStringLiteral("TMyDB.Destroy ") + e.ds->objectName(), [&e] { e.ds->close(); });
}

void TMyDB::RegisterNavDispatcher(NavDispatcher d) {
    Dispatcher() = std::move(d);
}

void TMyDB::DBNavHandlerNavClick(QObject* sender, int button, TDataSet* ds, QWidget* form) {
    if (sender && sender->inherits("kalvero::TZorv_DBNav") && Dispatcher())
        Dispatcher()(sender, button, form, ds);
}

QString TMyDB::DataSourceNameFor(const QString& name) {
    static const QHash<QString, QString> exceptions{
        {QStringLiteral("q_KodyDok"), QStringLiteral("ds_QKodDok")},
        {QStringLiteral("q_Kolory"), QStringLiteral("ds_qKolory")},
        {QStringLiteral("fksKodWarunkowDostaw"), QStringLiteral("ds_fksKodWarunkowDostaw")},
        {QStringLiteral("fksKodRodzajuTransportu"), QStringLiteral("ds_fksKodRodzajuTransportu")},
        {QStringLiteral("fksKodTransakcjiWew"), QStringLiteral("ds_fksKodTransakcjiWew")},
        {QStringLiteral("q_Cennik"), QStringLiteral("dsCennik")},
        {QStringLiteral("tslKierunkiRozchodu"), QStringLiteral("dsKierunkiRozchodu")},
        {QStringLiteral("qFormatIndeksuZSLP"), QStringLiteral("dsFormatIndeksuZSLP")},
        {QStringLiteral("qFormatIndeksuZSLPLista"), QStringLiteral("dsFormatIndeksuZSLPLista")},
        {QStringLiteral("qNazwyIndeksow"), QStringLiteral("dsNazwyIndeksow")},
        {QStringLiteral("q_NryZlecenSzcz"), QStringLiteral("ds_q_NryZlecenSzcz")},
        {QStringLiteral("q_NryZlecen"), QStringLiteral("ds_q_NryZlecen")},
        {QStringLiteral("q_NryZlecenPrzest"), QStringLiteral("ds_q_NryZlecenPrzest")},
        {QStringLiteral("q_NryZlecenDokumenty"), QStringLiteral("ds_q_NryZlecenDokumenty")},
        {QStringLiteral("tslTypPrzestoju"), QStringLiteral("ds_tslTypPrzestoju")},
        {QStringLiteral("q_SzablonRecepturySzcz"), QStringLiteral("ds_SzablonReceptury_Szcz")},
        {QStringLiteral("q_tblCennik"), QStringLiteral("ds_qtblCennik")},
    };
    if (auto it = exceptions.constFind(name); it != exceptions.constEnd())
        return *it;
    for (const char* p : kPrefixes) {
        const QString prefix = QString::fromLatin1(p);
        if (name.startsWith(prefix))
            return QStringLiteral("ds_") + name.mid(prefix.size());
    }
    return QStringLiteral("ds_") + name;
}

QString TMyDB::SortOrderFor(const QString& name) {
    static const QHash<QString, QString> sorts{
        {QStringLiteral("tsl_Promocje"), QStringLiteral("Aktywna DESC")},
        {QStringLiteral("tsl_PromocjeSzcz"), QStringLiteral("WK, Indeks")},
        {QStringLiteral("tsl_Vat"), QStringLiteral("Aktualny DESC, VAT")},
        {QStringLiteral("tsl_Kraje"), QStringLiteral("IDKraju")},
        {QStringLiteral("tsl_Waluta"), QStringLiteral("IDWaluty")},
        {QStringLiteral("tsl_TypyKL"), QStringLiteral("Typ_Klienta")},
        {QStringLiteral("tsl_KartMag"), QStringLiteral("WK")},
        {QStringLiteral("tsl_Magazyn"), QStringLiteral("Nazwa")},
        {QStringLiteral("tsl_Banki"), QStringLiteral("Nazwa")},
        {QStringLiteral("tsl_BankiWlasne"), QStringLiteral("Nazwa")},
        {QStringLiteral("tsl_SposobyZap"), QStringLiteral("Nazwa")},
        {QStringLiteral("tsl_Regiony"), QStringLiteral("Nazwa")},
        {QStringLiteral("tslKierunkiRozchodu"), QStringLiteral("Nazwa")},
        {QStringLiteral("tsl_JM"), QStringLiteral("JM")},
        {QStringLiteral("tsl_Kolory"), QStringLiteral("NrKoloru")},
        {QStringLiteral("tsl_KursyWalut"), QStringLiteral("Dzien DESC")},
        {QStringLiteral("tsl_KontaKsieg"), QStringLiteral("Konto")},
        {QStringLiteral("tsl_FnCech"), QStringLiteral("Fn_cecha")},
        {QStringLiteral("tsl_Segmenty"), QStringLiteral("SymbolRynku")},
        {QStringLiteral("tsl_Asortyment"), QStringLiteral("Asortyment")},
        {QStringLiteral("tsl_FnDok"), QStringLiteral("Kod")},
        {QStringLiteral("tsl_KodyDok"), QStringLiteral("KodDok")},
        {QStringLiteral("tsl_OdbWew"), QStringLiteral("IDOdbWew")},
        {QStringLiteral("tsl_StatusTowaru"), QStringLiteral("Opis")},
        {QStringLiteral("tsl_RodzajeTowarow"), QStringLiteral("Opis")},
        {QStringLiteral("tsl_StatusKlienta"), QStringLiteral("Symbol")},
        {QStringLiteral("tsl_BlokadaKlienta"), QStringLiteral("Symbol")},
        {QStringLiteral("tslTypPrzestoju"), QStringLiteral("Symbol")},
        {QStringLiteral("tsl_ObceIndeksy"), QStringLiteral("NaszIndeks")},
        {QStringLiteral("tsl_Akwizytorzy"), QStringLiteral("IDAkwizytora")},
        {QStringLiteral("tsl_RodzajeTransportu"), QStringLiteral("Nazwa ASC")},
        {QStringLiteral("tsl_Upusty"), QStringLiteral("Nazwa ASC")},
        {QStringLiteral("tsl_CentraSprzedazy"), QStringLiteral("Nazwa ASC")},
        {QStringLiteral("tool_Notes"), QStringLiteral("Priorytet")},
        {QStringLiteral("tbl_Cennik"), QStringLiteral("Typ ASC, WazneOd DESC")},
        {QStringLiteral("tbl_UpustyKlientaSzcz"), QStringLiteral("IDUpustu ASC")},
        {QStringLiteral("tsl_ZezwoleniaKlienta"), QStringLiteral("DataWydania ASC")},
        {QStringLiteral("tsl_SkladoweIndeksu"), QStringLiteral("WK ASC, Indeks ASC")},
        {QStringLiteral("tsl_SkladoweIndeksuSzcz"), QStringLiteral("WK ASC, Indeks ASC")},
        {QStringLiteral("tbl_OkresySpraw"), QStringLiteral("DataOd DESC")},
        {QStringLiteral("tsl_Kasa"), QStringLiteral("NrKasy")},
        {QStringLiteral("tsl_Grupy"), QStringLiteral("NrBitu")},
        {QStringLiteral("tsl_Trasy"), QStringLiteral("Nr, Nazwa")},
    };
    return sorts.value(name);
}

LockType TMyDB::LockTypeFor(const QString& name) {
    if (name == QLatin1String("q_SzFa_DokTransSzcz"))
        return LockType::Pessimistic;
    static const QStringList optimistic{QStringLiteral("q_Cennik"),
                                        QStringLiteral("tslTypPrzestoju"),
                                        QStringLiteral("qSearch"),
                                        QStringLiteral("q_KlienciIndeksyWydane"),
                                        QStringLiteral("tsl_FunduszeRozwoju"),
                                        QStringLiteral("tbl_Pracownicy"),
                                        QStringLiteral("q_tblCennik"),
                                        QStringLiteral("q_UpustyKlienta")};
    return optimistic.contains(name) ? LockType::Optimistic : LockType::BatchOptimistic;
}

TDataSet* TMyDB::Declare(const DataSetDef& def) {
    Entry e;
    e.ds = std::make_unique<TDataSet>(&m_conn);
    TDataSet* ds = e.ds.get();
    ds->setObjectName(def.name);
    if (!def.table.isEmpty())
        ds->setTableName(def.table);
    else
        ds->setSQL(def.sql);
    ds->Tag = def.tag;
    ds->setLockType(def.lock != LockType::BatchOptimistic ? def.lock : LockTypeFor(def.name));
    const QString sort = def.sort.isEmpty() ? SortOrderFor(def.name) : def.sort;
    ds->setSort(sort);
    ds->AfterOpen = [this](TDataSet& d) { configureKnownFields(d); };
    // Only the module's own datasets get the stamp, and only those marked as dictionaries or main data.
    if (IsBitSet(def.tag, DataSetTag::Dictionary) || IsBitSet(def.tag, DataSetTag::MainData))
        ds->BeforePost = &TMyDB::StampUzytkownik;
    e.source = std::make_unique<TDataSource>(ds);
    e.source->setObjectName(DataSourceNameFor(def.name));
    m_sets.push_back(std::move(e));
    return ds;
}

void TMyDB::configureKnownFields(TDataSet& d) {
    const QString name = d.objectName();
    if (name == QLatin1String("q_Klienci")) {
        if (TField* nip = d.findField(QStringLiteral("NIP")))
            nip->OnChange = [](TField& f) {
                if (TField* bez = f.dataSet().findField(QStringLiteral("NIP_BEZ")))
                    bez->setValue(f.asString().remove(QLatin1Char('-')));
            };
    } else if (name == QLatin1String("q_Cennik")) {
        if (TField* opis = d.findField(QStringLiteral("Opis")))
            opis->OnGetText = [](const TField& f) {
                return f.asString().replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            };
        d.AfterPost = [](TDataSet& ds) {
            try {
                const QString uid = ds.fieldByName(QStringLiteral("uid")).asString();
                ds.disableControls();
                RunOptional(QStringLiteral("TMyDB.AfterPost.Requery ") + ds.objectName(), [&ds] { ds.requery(); });
                ds.enableControls();
                if (ds.active())
                    ds.locate({QStringLiteral("uid")}, {uid});
            } catch (...) {
                // The row is saved; only the re-read after it failed.
                LogCaughtError(QStringLiteral("TMyDB.AfterPost ") + ds.objectName(), std::current_exception());
            }
        };
    }
}

void TMyDB::DeclareModuleDataSets() {
    const uint32_t dict = SetBit(NoBits, DataSetTag::Dictionary);
    const uint32_t main = SetBit(NoBits, DataSetTag::MainData);
    const struct {
        const char* name;
        const char* table;
        const char* sql;
        uint32_t tag;
    } defs[] = {
        {"tsl_Vat", "tslVAT", nullptr, dict},
        {"tsl_Kraje", "tslKraje", nullptr, dict},
        {"tsl_KartMag", "tslKartMag", nullptr, dict},
        {"tsl_Magazyn", "tslMagazyn", nullptr, dict},
        {"tsl_JM", "tslJednostkaMiary", nullptr, dict},
        {"tsl_FnDok", "tslFunkcjeDok", nullptr, dict},
        {"tsl_KodyDok", "tslKodyDok", nullptr, dict},
        {"tbl_OkresySpraw", "tblOkresySpraw", nullptr, dict},
        {"tsl_Kasa", "tslKasa", nullptr, dict},
        // The notes open with the database; the server decides which notes a login reads.
        {"tool_Notes", "toolNotes", nullptr, SetBit(NoBits, DataSetTag::OpenAtChoice)},
        {"q_Wzorce", nullptr, "SELECT * FROM tblWzorce ORDER BY Typ, Nazwa", NoBits},
        // Master lists open on their most recently changed row; the windows replace the statement.
        {"q_KartOp", nullptr, "SELECT * FROM tblKartOp ORDER BY Aktualizacja DESC LIMIT 1", main},
        {"q_Klienci", nullptr, "SELECT * FROM tblKlienci ORDER BY Aktualizacja DESC LIMIT 1", main},
        {"q_KodyDok", nullptr, "SELECT * FROM tslKodyDok ORDER BY Aktualizacja DESC LIMIT 1", main},
        {"q_DokTrans", nullptr, "SELECT * FROM tblDokTrans ORDER BY Aktualizacja DESC LIMIT 1", main},
        {"q_DokTransSzcz", nullptr, "SELECT * FROM tblDokTransSzcz WHERE false", main},
        {"tsl_Kolory", "tslKolory", nullptr, dict},
        {"tsl_ObceIndeksy", "tslObceIndeksy", nullptr, dict},
        {"tsl_SkladoweIndeksu", "tslSkladoweIndeksu", nullptr, dict},
        {"q_DokSprzedazy", nullptr, "SELECT * FROM tblDokSprzedazy ORDER BY Aktualizacja DESC LIMIT 1", main},
        {"q_Zamowienia", nullptr, "SELECT * FROM tblZamowienia ORDER BY Aktualizacja DESC LIMIT 1", main},
        {"q_Kolory", nullptr, "SELECT * FROM tslKolory ORDER BY NrKoloru", main},
        {"q_NryZlecen", nullptr, "SELECT * FROM tslNryZlecen ORDER BY Aktualizacja DESC LIMIT 1", main},
        {"tbl_KlienciObj", "tblKlienciObj", nullptr, main},
        {"tbl_KartOpObj", "tblKartOpObj", nullptr, main},
        {"tbl_Cennik", "tblCennik", nullptr, main},
        {"tbl_Pracownicy", "tblPracownicy", nullptr, 0},
        {"qSearch", nullptr, "", 0},
    };
    for (const auto& d : defs) {
        if (DataSet(QString::fromLatin1(d.name)))
            continue;
        DataSetDef def;
        def.name = QString::fromLatin1(d.name);
        def.table = d.table ? QString::fromLatin1(d.table) : QString();
        def.sql = d.sql ? QString::fromLatin1(d.sql) : QString();
        def.tag = d.tag;
        Declare(def);
    }
}

TDataSet* TMyDB::DataSet(const QString& name) const {
    for (const auto& e : m_sets)
        if (e.ds->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return e.ds.get();
    return nullptr;
}

TDataSource* TMyDB::DataSource(const QString& name) const {
    for (const auto& e : m_sets)
        if (e.source->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return e.source.get();
    return nullptr;
}

QList<TDataSet*> TMyDB::DataSets() const {
    QList<TDataSet*> out;
    for (const auto& e : m_sets)
        out << e.ds.get();
    return out;
}

void TMyDB::StampUzytkownik(TDataSet& ds) {
    if (ds.objectName() == QLatin1String("q_Zamowienia"))
        return;
    // The stamp never blocks a post.
    RunOptional(QStringLiteral("TMyDB.StampUzytkownik ") + ds.objectName(), [&ds] {
        if (TField* f = ds.findField(QStringLiteral("Uzytkownik")))
            f->setValue(G().CurrentUser);
    });
}

bool TMyDB::ActivateTABS() {
    status(msg(QStringLiteral("MSGTXT_11")));
    if (m_fb.dbState)
        m_fb.dbState(5);
    if (m_fb.progressStart)
        m_fb.progressStart(int(m_sets.size()) + 1);
    bool all = true;
    for (auto& e : m_sets) {
        if (IsBitSet(e.ds->Tag, DataSetTag::OpenAtChoice)) {
            status(msg(QStringLiteral("MSGTXT_12")) + QStringLiteral(" '") + e.ds->objectName() + QLatin1Char('\''));
            // A dataset that does not open is reported through the result below.
            RunOptional(QStringLiteral("TMyDB.ActivateTABS ") + e.ds->objectName(), [&e] { e.ds->open(); });
            if (!e.ds->active())
                all = false;
        }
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
    if (!all && m_fb.errorDialog)
        m_fb.errorDialog(QStringLiteral("\r\n") + msg(QStringLiteral("MSGDLG_5")));
    return all;
}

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

QString TMyDB::TypDokSprzKlienta(int idOdbiorcy) {
    TQM_SQL_Item* q = m_qUtils.ItemByName(QStringLiteral("TypDokSprzKlienta"));
    q->ClearSQL();
    q->AddSQL(QStringLiteral("select DomyslnyTypDokSprz from tblKlienci where IDOdbiorcy = ?"));
    q->Params = {idOdbiorcy};
    q->Refresh();
    const QString r = q->Query()->isEmpty() ? QString() : q->Query()->field(0).asString().trimmed();
    q->Close();
    return r;
}

Currency TMyDB::CenaZbytuNettoDlaSrProcent(bool liczycWStu, int wk, const QString& indeks, Currency percent) {
    TQM_SQL_Item* q = m_qUtils.ItemByName(QStringLiteral("CenaZbytuNettoDlaSrProcent"));
    q->ClearSQL();
    q->AddSQL(QStringLiteral("select Fn_CenaSprzedazyDlaMarzy(CAST(? AS integer), CAST(? AS numeric), "
                             "Fn_SredniaCenaZakupu(CAST(? AS integer), CAST(? AS text))) AS cena"));
    q->Params = {liczycWStu ? 1 : 0, percent.toString(), wk,
                 indeks.trimmed().isEmpty() ? QVariant() : QVariant(indeks)};
    q->Refresh();
    if (q->Query()->isEmpty()) {
        q->Close();
        throw EConvertError("CenaZbytuNettoDlaSrProcent: błąd wyniku");
    }
    const auto c = q->Query()->fieldByName(QStringLiteral("cena")).asCurrency();
    q->Close();
    return c.value_or(Currency());
}

} // namespace kalvero
