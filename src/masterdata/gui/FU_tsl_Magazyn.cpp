/*
 * Edits warehouses on four pages: identity, address, parameters with number masks, and a logo kept
 * in the record itself. The constructor builds the pages and binds their editors to one data set,
 * whose scroll and field events call the refresh methods for the logo, the mask previews and the
 * batch check boxes. Mask texts are expanded through the database to show a sample as the user
 * types. The logo methods put the data set into edit themselves and leave the saving to the user.
 * Lookup lists are opened in FormCreateData before the base class loads its data.
 */
#include "FU_tsl_Magazyn.h"

#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_MDI.h"
#include "U_Common.h"
#include "U_DataSet.h"
#include "U_Globals.h"
#include "U_MasterDataDb.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_WinManager.h"
#include "ZorvEditors.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// Describes one placeholder that can be inserted into a mask. The name is plain ASCII and goes
// between angle brackets; the caption holds Polish letters, so it must be read as UTF-8.
struct Marker {
    const char* name;
    const char* caption; // "%2" / "%4" the warehouse, "%y" / "%Y" / "%m" today
};
// Every name in the two lists below needs an entry here, because the menu finds its caption by
// name; a name without one would show as an empty menu item.
const Marker kMarkers[] = {
    {"MAG2", "Magazyn (%2)"},
    {"MAG4", "Magazyn (%4)"},
    {"R2", "Rok (%y)"},
    {"R4", "Rok (%Y)"},
    {"MC", "Miesiąc (%m)"},
    {"DOK", "Typ dokumentu (FK)"},
    {"KD", "Kod dokumentu (XXX)"},
    {"SD", "Symbol dokumentu (XX)"},
    {"NRD4", "Nr dokumentu (XXXX)"},
    {"NRD5", "Nr dokumentu (XXXXX)"},
    {"NNNN", "Numer kolejny (XXX?)"},
    {"CK", "Cyfra kontrolna kodu EAN8/13"},
};
// Offered for Prefix and Suffix. DOK and the two warehouse markers are not offered for the batch
// mask.
const char* const kPrefixMarkers[] = {"MAG2", "MAG4", "R2", "R4", "MC", "DOK"};
const char* const kBatchMarkers[] = {"R2", "R4", "MC", "KD", "SD", "NRD4", "NRD5", "NNNN", "CK"};
const char* const kMaskFields[] = {"Prefix", "Suffix", "MaskaPartii"};

// Captions and previews both take the date from here, so they agree with each other and with the
// application's clock.
QDate today() {
    return Clock::today();
}

} // namespace

// The pages must exist before the events are connected and before EditStateChanged runs, since
// both use their widgets. The two list data sets are only prepared here; FormCreateData opens
// them. Without a database the connection is null and the lookup sources on the pages are null
// too.
TF_tsl_Magazyn::TF_tsl_Magazyn(QWidget* parent)
    : TMDWindow(QStringLiteral("F_tsl_Magazyn"), QStringLiteral("MAGAZYN"), parent) {
    Build(QStringLiteral("tsl_Magazyn"));
    SetGridColumns({QStringLiteral("Nr_Mag"), QStringLiteral("Nazwa"), QStringLiteral("Miasto"),
                    QStringLiteral("MetodaRozchodu"), QStringLiteral("WK")},
                   {QStringLiteral("Nr"), QStringLiteral("Nazwa"), QStringLiteral("Miasto"), QStringLiteral("Metoda"),
                    QStringLiteral("WK")},
                   {4, 30, 20, 6, 4});
    DbConnection* c = MyDB ? &MyDB->AdoConn1() : nullptr;
    m_listaMag = new TDataSet(c, this);
    m_listaMag->setObjectName(QStringLiteral("ListaMag"));
    m_listaMag->setSQL(MagazynyPoNumerzeSql());
    m_srcListaMag = new TDataSource(m_listaMag, this);
    m_listaPP = new TDataSet(c, this);
    m_listaPP->setObjectName(QStringLiteral("ListaPP"));
    m_listaPP->setSQL(TypyPlanuProdukcjiSql());
    m_srcListaPP = new TDataSource(m_listaPP, this);
    buildPages();
    if (TDataSet* ds = DataSet()) {
        // A new warehouse takes its valuation method from the system variable MR/FIFO. A value of
        // zero or less, or no system variables at all, gives method 1, which is FIFO.
        SetEvent(ds, &TDataSet::OnNewRecord, [](TDataSet& d) {
            const int fifo = SysVars ? SysVars->GetValueI(QStringLiteral("MR"), QStringLiteral("FIFO")) : 1;
            d.fieldByName(QStringLiteral("MetodaRozchodu")).setValue(fifo > 0 ? fifo : 1);
            for (const char* f : {"LiczycWStu", "ZakladacCennik", "PozwolNaFa"})
                d.fieldByName(QString::fromLatin1(f)).setValue(true);
            for (const char* f : {"GrupujDostawyFa", "ProwadzicPartie", "UzywajKase", "bMlyn"})
                d.fieldByName(QString::fromLatin1(f)).setValue(false);
        });
        SetEvent(ds, &TDataSet::AfterScroll, [this](TDataSet&) { AfterScroll(); });
    }
    // A null field means the whole record may have changed, so both refreshes run. Otherwise only
    // the matching field counts: refreshBatchBoxes itself writes ProwadzicPartie and PartiaStan,
    // and a signal naming one of those does not call it again.
    if (Source())
        connect(Source(), &TDataSource::recordChanged, this, [this](TField* f) {
            if (!f || f->FieldName.compare(QStringLiteral("MetodaRozchodu"), Qt::CaseInsensitive) == 0)
                refreshBatchBoxes();
            if (!f || f->FieldName.compare(QStringLiteral("FileName"), Qt::CaseInsensitive) == 0)
                refreshLogo();
        });
    EditStateChanged(false);
    resize(820, 640);
}

TF_tsl_Magazyn::~TF_tsl_Magazyn() {
    // The warehouse selector shows the warehouses as they are now, refreshed once this window is gone: the refresh
    // may ask the user something, and no event may be handled while the window is half destroyed (the main
    // window's area would delete it a second time).
    if (F_MDI)
        QTimer::singleShot(0, F_MDI, [] {
            // Tested again because this runs on a later pass of the event loop. The lambda
            // captures nothing of the closed window.
            if (F_MDI)
                F_MDI->ShowMags();
        });
}

// Runs once, from the constructor. The tab order matters: EditStateChanged treats indexes 0 to 2
// as editor pages and leaves index 3, the logo, alone, and the tab handler below refreshes on
// indexes 2 and 3. Inserting or moving a page means changing those numbers as well.
void TF_tsl_Magazyn::buildPages() {
    m_pages = new QTabWidget(Panel());
    m_pages->setObjectName(QStringLiteral("pcMagazyn"));
    PanelLayout()->addWidget(m_pages, 0, 0);
    TDataSource* src = Source();
    TDataSource* kartMag = MyDB ? MyDB->DataSource(TMyDB::DataSourceNameFor(QStringLiteral("tsl_KartMag"))) : nullptr;
    TDataSource* kraje = MyDB ? MyDB->DataSource(TMyDB::DataSourceNameFor(QStringLiteral("tsl_Kraje"))) : nullptr;

    // Page 1: identity.
    auto* p1 = new QWidget(m_pages);
    auto* g1 = new QGridLayout(p1);
    auto* nr = MDEdit(p1, QStringLiteral("Nr_Mag"), src, 4);
    // Allows an empty text or up to four digits, which matches the four-digit form of the
    // warehouse number in the MAG4 marker.
    nr->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), nr));
    MDRow(g1, 0, 0, QStringLiteral("Nr"), nr);
    MDRow(g1, 0, 1, QStringLiteral("Nazwa"), MDEdit(p1, QStringLiteral("Nazwa"), src, 30, true));
    MDRow(g1, 1, 0, QStringLiteral("Wirtualny dla"),
          MDLookup(p1, QStringLiteral("WirtDlaMag"), src, m_srcListaMag, QStringLiteral("Nr_mag"),
                   QStringLiteral("Nazwa"), QStringLiteral("TF_tsl_KartMag")));
    MDRow(g1, 1, 1, QStringLiteral("WK"),
          MDLookup(p1, QStringLiteral("WK"), src, kartMag, QStringLiteral("WK"), QStringLiteral("Nazwa"),
                   QStringLiteral("TF_tsl_KartMag")));
    auto* blokada = MDEdit(p1, QStringLiteral("DataBlokady"), src, 10);
    blokada->setPlaceholderText(QStringLiteral("dd-mm-rrrr"));
    MDRow(g1, 2, 0, QStringLiteral("Data blokady"), blokada);
    auto* fa = MDCheck(p1, QStringLiteral("PozwolNaFa"), src);
    MDRow(g1, 2, 1, QStringLiteral("pozwól na faktury w magazynie"), fa);
    MDRow(g1, 3, 1, QStringLiteral("prowadzi proformy"), MDCheck(p1, QStringLiteral("bProformy"), src));
    MDRow(g1, 4, 0, QStringLiteral("Firma"), MDEdit(p1, QStringLiteral("NazwaFirmy"), src, 60), 2);
    MDRow(g1, 5, 0, QStringLiteral("NIP"), MDEdit(p1, QStringLiteral("NIP"), src, 19));
    MDRow(g1, 5, 1, QStringLiteral("REGON"), MDEdit(p1, QStringLiteral("REGON"), src, 14));
    MDRow(g1, 6, 0, QStringLiteral("Kod US"), MDEdit(p1, QStringLiteral("KodUrzedu"), src, 4));
    MDRow(g1, 6, 1, QStringLiteral("Nr jedn. kodującej"), MDEdit(p1, QStringLiteral("NrJednKodujacej"), src, 10));
    g1->setRowStretch(7, 1);
    m_pages->addTab(p1, QStringLiteral("&1. Magazyn"));

    // Page 2: address and contact.
    auto* p2 = new QWidget(m_pages);
    auto* g2 = new QGridLayout(p2);
    MDRow(g2, 0, 0, QStringLiteral("Ulica"), MDEdit(p2, QStringLiteral("Ulica"), src, 40));
    MDRow(g2, 0, 1, QStringLiteral("Nr domu / lokalu"), MDEdit(p2, QStringLiteral("NrDomu"), src, 10));
    MDRow(g2, 1, 1, QString(), MDEdit(p2, QStringLiteral("NrLokalu"), src, 10));
    MDRow(g2, 1, 0, QStringLiteral("Miasto"), MDEdit(p2, QStringLiteral("Miasto"), src, 40, true));
    MDRow(g2, 2, 0, QStringLiteral("Kod pocztowy"), MDEdit(p2, QStringLiteral("Kod_Pocztowy"), src, 10));
    MDRow(g2, 2, 1, QStringLiteral("Poczta"), MDEdit(p2, QStringLiteral("Poczta"), src, 30, true));
    MDRow(g2, 3, 0, QStringLiteral("Gmina"), MDEdit(p2, QStringLiteral("Gmina"), src, 30, true));
    MDRow(g2, 3, 1, QStringLiteral("Powiat"), MDEdit(p2, QStringLiteral("Powiat"), src, 30, true));
    MDRow(g2, 4, 0, QStringLiteral("Województwo"), MDEdit(p2, QStringLiteral("Wojewodztwo"), src, 30, true));
    MDRow(g2, 4, 1, QStringLiteral("Kraj"),
          MDLookup(p2, QStringLiteral("IDKraju"), src, kraje, QStringLiteral("IDKraju"), QStringLiteral("Nazwa"),
                   QStringLiteral("TF_tsl_Kraje")));
    MDRow(g2, 5, 0, QStringLiteral("Tel"), MDEdit(p2, QStringLiteral("Telefon"), src, 24));
    MDRow(g2, 5, 1, QStringLiteral("Fax"), MDEdit(p2, QStringLiteral("Fax"), src, 24));
    MDRow(g2, 6, 0, QStringLiteral("WWW"), MDEdit(p2, QStringLiteral("WWW"), src, 40));
    MDRow(g2, 6, 1, QStringLiteral("E-MAIL"), MDEdit(p2, QStringLiteral("EMAIL"), src, 40));
    g2->setRowStretch(7, 1);
    m_pages->addTab(p2, QStringLiteral("&2. Adres"));

    // Page 3: parameters and masks.
    auto* p3 = new QWidget(m_pages);
    auto* g3 = new QGridLayout(p3);
    // The numbers are the values stored in MetodaRozchodu, not positions in the list. Value 4 has
    // a meaning in refreshBatchBoxes, where it rules out batches, so the numbers must not be
    // reassigned.
    m_metoda = MDIntList(p3, QStringLiteral("MetodaRozchodu"), src,
                         {{1, QStringLiteral("FIFO")},
                          {2, QStringLiteral("LIFO")},
                          {3, QStringLiteral("Wg szczegółowej ewidencji cen rzeczywistych")},
                          {4, QStringLiteral("Wg cen ustalonych (np. średnich)")}});
    // The activated signal comes only from the user's choice; changes made by the program arrive
    // through recordChanged.
    connect(m_metoda, &QComboBox::activated, this, [this] { refreshBatchBoxes(); });
    MDRow(g3, 0, 0, QStringLiteral("Metoda wyceny rozchodu"), m_metoda, 2);
    MDRow(g3, 1, 0, QStringLiteral("Liczyć w stu"), MDCheck(p3, QStringLiteral("LiczycWStu"), src));
    auto* grupuj = MDCheck(p3, QStringLiteral("GrupujDostawyFa"), src);
    grupuj->setToolTip(QStringLiteral("Grupuje dostawy/partie na fakturze"));
    MDRow(g3, 1, 1, QStringLiteral("grupuj dostawy"), grupuj);
    MDRow(g3, 2, 0, QStringLiteral("zakładać cennik"), MDCheck(p3, QStringLiteral("ZakladacCennik"), src));
    MDRow(g3, 2, 1, QStringLiteral("użyj kasy"), MDCheck(p3, QStringLiteral("UzywajKase"), src));
    m_partie = MDCheck(p3, QStringLiteral("ProwadzicPartie"), src);
    // Ticking or clearing the batch box decides at once whether the "partia = stan" box can be
    // used.
    m_partie->OnCBClick = [this](QObject*) { refreshBatchBoxes(); };
    MDRow(g3, 3, 0, QStringLiteral("prowadzi partie"), m_partie);
    m_partiaStan = MDCheck(p3, QStringLiteral("PartiaStan"), src);
    MDRow(g3, 3, 1, QStringLiteral("partia = stan"), m_partiaStan);
    MDRow(g3, 4, 0, QStringLiteral("Rejestracja palet"), MDCheck(p3, QStringLiteral("bRejestracjaPalet"), src));
    MDRow(g3, 4, 1, QStringLiteral("blokuj stan dla zamówienia"),
          MDCheck(p3, QStringLiteral("bBlokujStanDlaZamowienia"), src));
    auto* kontrola = MDCheck(p3, QStringLiteral("KontrolaZlecen"), src);
    kontrola->setToolTip(QStringLiteral("Oznacza, czy mają być kontrolowane numery zleceń"));
    MDRow(g3, 5, 0, QStringLiteral("kontroluj numer zlecenia"), kontrola);
    MDRow(g3, 5, 1, QStringLiteral("zlecenia na FV"), MDCheck(p3, QStringLiteral("ZlecNaFa"), src));
    MDRow(g3, 6, 0, QStringLiteral("planowanie produkcji"),
          MDLookup(p3, QStringLiteral("PP"), src, m_srcListaPP, QStringLiteral("ID"), QStringLiteral("sName")));
    MDRow(g3, 6, 1, QStringLiteral("Młyn"), MDCheck(p3, QStringLiteral("bMlyn"), src));
    MDRow(g3, 7, 0, QStringLiteral("kod"), MDEdit(p3, QStringLiteral("sMlynKod"), src, 10));
    MDRow(g3, 7, 1, QStringLiteral("odsiew"), MDEdit(p3, QStringLiteral("nMlynOdsiew"), src, 10));
    MDRow(g3, 8, 1, QStringLiteral("szczelina"), MDEdit(p3, QStringLiteral("nMlynSzczelina"), src, 10));
    // The last argument picks the marker list: false for the document markers, true for the batch
    // ones.
    g3->addWidget(maskRow(p3, QStringLiteral("Prefix"), QStringLiteral("Prefix"), false), 9, 0, 1, 4);
    g3->addWidget(maskRow(p3, QStringLiteral("Suffix"), QStringLiteral("Suffix"), false), 10, 0, 1, 4);
    g3->addWidget(maskRow(p3, QStringLiteral("MaskaPartii"), QStringLiteral("Maska partii"), true), 11, 0, 1, 4);
    g3->setRowStretch(12, 1);
    m_pages->addTab(p3, QStringLiteral("&3. Parametry"));

    // Page 4: the logo.
    auto* p4 = new QWidget(m_pages);
    auto* v4 = new QVBoxLayout(p4);
    auto* buttons = new QHBoxLayout;
    for (const auto& [name, caption] :
         {std::pair{"btnDodaj", "Dodaj"}, std::pair{"btnZapisz", "Zapisz"}, std::pair{"btnUsun", "Usuń"}}) {
        auto* b = new QPushButton(QString::fromUtf8(caption), p4);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        // The click comes long after the loop has ended, so the lambda keeps its own copy of the
        // name.
        const QString n = QString::fromLatin1(name);
        connect(b, &QPushButton::clicked, this, [this, n] {
            // ZapiszLogo reports a failed write by throwing, and an exception must not escape from
            // a slot into Qt's event loop, so the action runs inside Try.
            Try([this, n] {
                if (n == QLatin1String("btnDodaj"))
                    DodajLogo();
                else if (n == QLatin1String("btnZapisz"))
                    ZapiszLogo();
                else
                    UsunLogo();
            });
        });
    }
    buttons->addStretch(1);
    v4->addLayout(buttons);
    m_logoStatus = new QLabel(QStringLiteral("OK"), p4);
    m_logoStatus->setObjectName(QStringLiteral("lblLogoStatus"));
    v4->addWidget(m_logoStatus);
    m_logo = new QLabel(p4);
    m_logo->setObjectName(QStringLiteral("imgLogo"));
    m_logo->setMinimumSize(240, 160);
    m_logo->setFrameShape(QFrame::StyledPanel);
    m_logo->setAlignment(Qt::AlignCenter);
    v4->addWidget(m_logo, 1);
    m_pages->addTab(p4, QStringLiteral("&4. Logo"));
    // The logo is scaled to the size its label has at that moment, so it is drawn again when its
    // page opens and the label has its place in the layout.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 2 || i == 3) {
            refreshBatchBoxes();
            refreshLogo();
        }
    });
}

// Builds one line of the parameters page: the label, the mask editor, the "wstaw" menu of markers
// and the preview label. The editor and preview are stored at index 0 for Prefix, 1 for Suffix and
// 2 for any other field. WstawZnacznik repeats this mapping and refreshPreviews relies on index 2
// being the batch mask, so the three must stay in step.
QWidget* TF_tsl_Magazyn::maskRow(QWidget* page, const QString& field, const QString& label, bool batch) {
    auto* row = new QWidget(page);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* l = new QLabel(label, row);
    l->setMinimumWidth(90);
    h->addWidget(l);
    const int idx = field == QLatin1String("Prefix") ? 0 : field == QLatin1String("Suffix") ? 1 : 2;
    TZorv_DBEdit* e = MDEdit(row, field, Source(), 30);
    m_maski[idx] = e;
    h->addWidget(e);
    auto* wstaw = new QToolButton(row);
    wstaw->setObjectName(QStringLiteral("btnWstaw") + field);
    wstaw->setText(QStringLiteral("wstaw"));
    auto* menu = new QMenu(wstaw);
    const auto addItems = [&](const auto& names) {
        for (const char* n : names) {
            // The item starts without text; its data holds the marker name, by which the menu
            // finds the caption each time it opens.
            QAction* a = menu->addAction(QString());
            a->setData(QString::fromLatin1(n));
            // The pointer n can be captured as it is, because it points to a string literal that
            // lives as long as the program.
            connect(a, &QAction::triggered, this, [this, field, n] { WstawZnacznik(field, QString::fromLatin1(n)); });
        }
    };
    if (batch)
        addItems(kBatchMarkers);
    else
        addItems(kPrefixMarkers);
    // The captions show the current values just before the menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // Without an open, non-empty data set the number is 0, so the captions show 00 and 0000.
        const int nrMag = DataSet() && DataSet()->active() && !DataSet()->isEmpty()
                              ? int(DataSet()->fieldByName(QStringLiteral("Nr_Mag")).asInteger())
                              : 0;
        const QDate d = today();
        // For warehouse 7 the captions read "Magazyn (07)" and "Magazyn (0007)"; in March the
        // month shows as 03. Padding never cuts, so warehouse 123 shows 123 even in the two-digit
        // caption. The replacement is case-sensitive, which keeps %y and %Y apart. Captions
        // without a placeholder, such as "Typ dokumentu (FK)", pass through unchanged.
        for (QAction* a : menu->actions())
            for (const Marker& m : kMarkers)
                if (a->data().toString() == QLatin1String(m.name))
                    a->setText(
                        QString::fromUtf8(m.caption)
                            .replace(QStringLiteral("%2"), QString::number(nrMag).rightJustified(2, QLatin1Char('0')))
                            .replace(QStringLiteral("%4"), QString::number(nrMag).rightJustified(4, QLatin1Char('0')))
                            .replace(QStringLiteral("%y"), d.toString(QStringLiteral("yy")))
                            .replace(QStringLiteral("%Y"), d.toString(QStringLiteral("yyyy")))
                            .replace(QStringLiteral("%m"), d.toString(QStringLiteral("MM"))));
    });
    wstaw->setMenu(menu);
    wstaw->setPopupMode(QToolButton::InstantPopup);
    h->addWidget(wstaw);
    m_podglad[idx] = new QLabel(row);
    m_podglad[idx]->setObjectName(QStringLiteral("lblPodglad") + field);
    m_podglad[idx]->setMinimumWidth(260);
    h->addWidget(m_podglad[idx], 1);
    // Connected after the preview label has been stored, since refreshPreviews writes to it. A
    // change in one mask refreshes all three previews.
    connect(e, &QLineEdit::textChanged, this, [this] { refreshPreviews(); });
    return row;
}

// Adds a marker to the mask named by the field, starting an edit if none is running. With "AB" in
// the editor and marker R4 the mask becomes "AB<R4>".
void TF_tsl_Magazyn::WstawZnacznik(const QString& mask, const QString& marker) {
    const int idx = mask == QLatin1String("Prefix") ? 0 : mask == QLatin1String("Suffix") ? 1 : 2;
    TZorv_DBEdit* e = m_maski[idx];
    TDataSet* ds = DataSet();
    if (!e || !ds || !ds->active())
        return;
    e->setFocus();
    if (!ds->isEditing())
        ds->edit();
    // Appended at the end of the text, not at the cursor.
    const QString text = e->text() + QLatin1Char('<') + marker + QLatin1Char('>');
    // The field is set as well as the editor, so the record holds the new mask without waiting for
    // the user to leave the editor.
    ds->fieldByName(mask).setValue(text);
    e->setText(text);
    refreshPreviews();
}

// Expands each mask for the current warehouse and today's date and shows the result beside it.
// Checking the first label is enough to know that the rows exist, because buildPages creates all
// three before any data is loaded. This runs on every text change and every scroll, and each run
// expands three masks over the database connection.
void TF_tsl_Magazyn::refreshPreviews() {
    TDataSet* ds = DataSet();
    if (!MyDB || !m_podglad[0])
        return;
    // Stays empty when there is no row or its number is null, so the expansion can tell "no number
    // yet" from warehouse 0.
    std::optional<int> nrMag;
    if (ds && ds->active() && !ds->isEmpty() && !ds->fieldByName(QStringLiteral("Nr_Mag")).isNull())
        nrMag = int(ds->fieldByName(QStringLiteral("Nr_Mag")).asInteger());
    for (int i = 0; i < 3; ++i) {
        const QString mask = m_maski[i] ? m_maski[i]->text() : QString();
        QString sample;
        try {
            sample = PodgladMaski(MyDB->AdoConn1(), mask, nrMag, today());
        } catch (...) {
            // The preview only shows; a mask the database cannot expand is marked and saved as typed.
            LogCaughtError(QStringLiteral("TF_tsl_Magazyn.PodgladMaski"), std::current_exception());
            // The loop goes on after a failure, so one bad mask does not hide the previews of the
            // others.
            sample = QStringLiteral("?");
        }
        QString text = QStringLiteral(" podgląd: ") + sample;
        // The limit applies to the expanded sample, not to the mask as typed. Prefix and Suffix
        // may give 20 characters and the batch mask 10; a batch sample of 11 gets the warning. It
        // is only a notice: nothing here blocks the save.
        if (sample.size() > (i == 2 ? 10 : 20))
            text += QStringLiteral(" (maska jest za długa!!!)");
        m_podglad[i]->setText(text);
    }
}

QString TF_tsl_Magazyn::PodgladPrefix() const {
    return m_podglad[0] ? m_podglad[0]->text() : QString();
}
QString TF_tsl_Magazyn::PodgladSuffix() const {
    return m_podglad[1] ? m_podglad[1]->text() : QString();
}
QString TF_tsl_Magazyn::PodgladPartii() const {
    return m_podglad[2] ? m_podglad[2]->text() : QString();
}

// Keeps the two batch settings consistent with the valuation method: method 4 excludes batches,
// and "partia = stan" needs batches to be on. Box states are updated in any mode, but fields are
// cleared only during an edit, so browsing never changes a record. Switching to method 4 while
// editing a warehouse with both flags set clears ProwadzicPartie first and PartiaStan next.
void TF_tsl_Magazyn::refreshBatchBoxes() {
    TDataSet* ds = DataSet();
    if (!m_partie || !ds || !ds->active())
        return;
    const bool editing = ds->isEditing();
    // The combo box is read first, so a choice just made counts even if the field does not hold it
    // yet. The field is used when nothing is selected in the list.
    const int metoda = m_metoda->currentIndex() >= 0
                           ? m_metoda->currentData().toInt()
                           : int(ds->fieldByName(QStringLiteral("MetodaRozchodu")).asInteger());
    const bool partieOk = metoda != 4;
    m_partie->setEnabled(partieOk);
    if (!partieOk && editing && ds->fieldByName(QStringLiteral("ProwadzicPartie")).asBoolean())
        ds->fieldByName(QStringLiteral("ProwadzicPartie")).setValue(false);
    // Testing partieOk as well makes the result false for method 4 even if the check box still
    // shows the old tick.
    const bool partie = partieOk && (m_partie->State() == TCheckState::Checked);
    m_partiaStan->setEnabled(partie);
    if (!partie && editing && ds->fieldByName(QStringLiteral("PartiaStan")).asBoolean())
        ds->fieldByName(QStringLiteral("PartiaStan")).setValue(false);
}

void TF_tsl_Magazyn::setLogoStatus(const QString& text) {
    m_logoStatus->setText(text);
}

QString TF_tsl_Magazyn::LogoStatus() const {
    return m_logoStatus ? m_logoStatus->text() : QString();
}

// Tells whether the last refreshLogo managed to decode and show a picture; an empty logo and an
// unreadable one both give false.
bool TF_tsl_Magazyn::LogoShown() const {
    return m_logoOk;
}

// Starts by clearing the picture and the flag, so every early return leaves no logo from the
// previous record on screen. A record with no FileName counts as having no logo, whatever FileData
// holds.
void TF_tsl_Magazyn::refreshLogo() {
    TDataSet* ds = DataSet();
    m_logo->clear();
    m_logoOk = false;
    if (!ds || !ds->active() || ds->isEmpty())
        return;
    const QString name = ds->fieldByName(QStringLiteral("FileName")).asString();
    if (name.isEmpty())
        return;
    setLogoStatus(QStringLiteral("Otwieranie zbioru '%1' do podglądu").arg(QFileInfo(name).fileName()));
    // The picture is read from the stored bytes; its stored name never becomes a path.
    QImage img;
    // No format is passed, so Qt recognises it from the bytes themselves and the extension of the
    // stored name does not matter.
    if (!img.loadFromData(ds->fieldByName(QStringLiteral("FileData")).value().toByteArray())) {
        setLogoStatus(QStringLiteral("Błąd otwarcia zbioru do podglądu"));
        return;
    }
    setLogoStatus(QStringLiteral("Otwarty, ładowanie do okna"));
    // The picture keeps its proportions: 480 x 160 pixels in a 240 x 160 label becomes 240 x 80.
    m_logo->setPixmap(QPixmap::fromImage(img).scaled(m_logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_logoOk = true;
    setLogoStatus(QStringLiteral("OK"));
}

// Puts a chosen picture into the current record without posting it, so the change is kept or
// dropped with the rest of the edit. Write access is checked before the file dialog opens, and
// cancelling the dialog changes nothing.
void TF_tsl_Magazyn::DodajLogo() {
    TDataSet* ds = DataSet();
    if (!ds || !ds->active() || !CheckWriteAccess())
        return;
    const QStringList files = ChooseFilesToOpen(this, QStringLiteral("Obrazki (*.jpg *.jpeg *.bmp *.png)"));
    if (files.isEmpty())
        return;
    // Several files are refused outright rather than quietly taking the first.
    if (files.size() > 1) {
        setLogoStatus(QStringLiteral("Można dodać tylko jeden zbiór obrazka"));
        return;
    }
    setLogoStatus(QStringLiteral("Dodawanie zbioru '%1'").arg(files.first()));
    QFile f(files.first());
    // The file is opened and read before the data set goes into edit, so a file that cannot be
    // opened leaves the record as it was.
    if (!f.open(QIODevice::ReadOnly)) {
        setLogoStatus(QStringLiteral("Błąd. Dodanie zbioru nie powiodło się"));
        return;
    }
    const QByteArray data = f.readAll();
    if (!ds->isEditing())
        ds->edit();
    // Only the base name is stored: "obrazy/logo.png" becomes "logo.png".
    ds->fieldByName(QStringLiteral("FileName")).setValue(QFileInfo(files.first()).fileName());
    ds->fieldByName(QStringLiteral("FileData")).setValue(data);
    setLogoStatus(QStringLiteral("OK"));
    // Setting FileName can already trigger a refresh through recordChanged, when FileData is not
    // yet replaced. This call comes after both fields are set and shows the new picture.
    refreshLogo();
}

// Copies the stored logo to a file the user chooses. It only reads the record, so it needs neither
// an edit nor write access. A record without a file name, or a cancelled dialog, ends it silently.
void TF_tsl_Magazyn::ZapiszLogo() {
    TDataSet* ds = DataSet();
    if (!ds || !ds->active() || ds->isEmpty())
        return;
    // Only the base name is offered; the user picks the folder.
    const QString base = QFileInfo(ds->fieldByName(QStringLiteral("FileName")).asString()).fileName();
    if (base.isEmpty())
        return;
    const QString target = ChooseFileToSave(this, QString(), base);
    if (target.isEmpty())
        return;
    setLogoStatus(QStringLiteral("Zapis zbioru do pliku"));
    QFile f(target);
    // An open or write error is thrown with the target path and the reason; the button's handler
    // runs this inside Try. The status line then keeps the text set just before.
    if (!f.open(QIODevice::WriteOnly) || f.write(ds->fieldByName(QStringLiteral("FileData")).value().toByteArray()) < 0)
        throw std::runtime_error(QStringLiteral("Nie można zapisać zbioru '%1': %2")
                                     .arg(target, FileErrorText(f, QIODevice::WriteOnly))
                                     .toStdString());
    setLogoStatus(QStringLiteral("OK"));
}

// Clears the name and the bytes together in the edited record; like adding a logo, it does not
// post. The refresh then finds an empty name and leaves the picture blank.
void TF_tsl_Magazyn::UsunLogo() {
    TDataSet* ds = DataSet();
    if (!ds || !ds->active() || ds->isEmpty() || !CheckWriteAccess())
        return;
    if (!ds->isEditing())
        ds->edit();
    ds->fieldByName(QStringLiteral("FileName")).clear();
    ds->fieldByName(QStringLiteral("FileData")).clear();
    refreshLogo();
}

// Brings everything that is not a plain bound editor in line with the current record. It runs on
// each move of the data set and once at the end of FormCreateData.
void TF_tsl_Magazyn::AfterScroll() {
    refreshLogo();
    refreshPreviews();
    refreshBatchBoxes();
}

// The dictionaries and lists behind the lookup fields are opened before the base class loads the
// warehouses, so the lookups have their rows when the first record appears.
void TF_tsl_Magazyn::FormCreateData() {
    if (MyDB) {
        OpenTable(MyDB->DataSet(QStringLiteral("tsl_KartMag")), false);
        OpenTable(MyDB->DataSet(QStringLiteral("tsl_Kraje")), false);
    }
    m_listaMag->open();
    m_listaPP->open();
    TMDWindow::FormCreateData();
    m_pages->setCurrentIndex(0);
    // Called directly because selecting page 0 does not refresh anything: the tab handler reacts
    // only to the last two pages.
    AfterScroll();
}

// Called from the constructor to start with locked editors, and again with each change of the edit
// state. The panel has to be enabled first, because in Qt a child of a disabled widget stays
// disabled.
void TF_tsl_Magazyn::EditStateChanged(bool inEdit) {
    // The pages stay reachable while browsing; their editors are enabled only while editing.
    Panel()->setEnabled(true);
    // The logo page, index 3, is left out so that its buttons work while browsing: saving needs no
    // edit, and adding or removing starts one.
    for (int i = 0; i < 3; ++i)
        m_pages->widget(i)->setEnabled(inEdit);
    // An edit begins on the identity page, where the number and name are.
    if (inEdit)
        m_pages->setCurrentIndex(0);
    refreshBatchBoxes();
}

} // namespace kalvero
