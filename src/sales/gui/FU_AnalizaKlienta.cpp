/*
 * Builds a window with one client's header and three tabs, each a grid with a total, and fills it
 * from the main connection. PokazAnalizeKlienta gets the window, sets IDOdbiorcy and runs Wczytaj
 * under Guarded. Wczytaj reads the client, the receivables, the orders and the production orders
 * in turn, and takes each grid and its total from the same rows. The constructor loads nothing, so
 * IDOdbiorcy has to be set before Wczytaj. ZapiszDoCSV exports the grid that has the focus and
 * puts the same id in the file name.
 */
#include "FU_AnalizaKlienta.h"
#include "U_DecimalText.h"

#include "U_Globals.h"
#include "U_GridExport.h"
#include "U_MainConnection.h"
#include "U_MyDB.h"
#include "U_SalesBrowse.h"
#include "U_SalesIIDb.h"
#include "U_Sounds.h"
#include "U_SysVars.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// The label shows 0.00 until Wczytaj writes the first real total into it.
QLabel* total(const QString& name) {
    auto* l = new QLabel(QStringLiteral("0.00"));
    l->setObjectName(name);
    l->setMinimumWidth(90);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    return l;
}

// The grid has stretch 1 and takes the spare height, while the optional widget above it and the
// total row below keep their own. The layouts make all these widgets children of the page, so they
// are deleted with it.
QWidget* page(QTableWidget* grid, const QString& caption, QLabel* sum, QWidget* extra = nullptr) {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    if (extra)
        v->addWidget(extra);
    v->addWidget(grid, 1);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(new QLabel(caption));
    h->addWidget(sum);
    v->addLayout(h);
    return w;
}

// A row for which f gives nullopt is left out, which is how a caller excludes rows from a total.
Currency suma(const DbRows& rows, const std::function<std::optional<Currency>(const DbRow&)>& f) {
    Currency s;
    for (const DbRow& r : rows)
        if (const auto v = f(r))
            s += *v;
    return s;
}

} // namespace

TF_AnalizaKlienta::TF_AnalizaKlienta(QWidget* parent)
    : TDataWindow(QStringLiteral("F_AnalizaKlienta"), QStringLiteral("Analiza klienta"), parent) {
    auto* v = new QVBoxLayout(this);
    m_nazwa = new QLabel(QStringLiteral("-"));
    m_nazwa->setObjectName(QStringLiteral("panKlient_NazwaFirmy"));
    m_nazwa->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; font-size: 12pt; }"));
    m_dane = new QLabel(QStringLiteral("-"));
    m_dane->setObjectName(QStringLiteral("panKlient_DaneFirmy"));
    v->addWidget(m_nazwa);
    v->addWidget(m_dane);
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("PageControl"));
    m_nalez = SiatkaPrzegladu(QStringLiteral("dgNalez"));
    m_zam = SiatkaPrzegladu(QStringLiteral("gridZamowienia"));
    m_zlec = SiatkaPrzegladu(QStringLiteral("gridZlecenia"));
    auto* param = new QWidget;
    param->setObjectName(QStringLiteral("panNalezParam"));
    auto* ph = new QHBoxLayout(param);
    ph->setContentsMargins(0, 0, 0, 0);
    // The box is created although its panel is hidden, because Wczytaj sets it and CbWaluta hands
    // it out.
    m_waluta = new QCheckBox(QStringLiteral("Pokazuj należności w walucie"));
    m_waluta->setObjectName(QStringLiteral("cbWaluta"));
    ph->addWidget(m_waluta);
    // The currency view belongs to the accounting database's receivables, which this program does not read.
    param->hide();
    m_doZaplaty = total(QStringLiteral("lblDoZaplaty"));
    m_wartoscZam = total(QStringLiteral("lblWartoscZam"));
    m_zlecDoReal = total(QStringLiteral("lblZlecDoReal"));
    m_pages->addTab(page(m_nalez, QStringLiteral("Do zapłaty"), m_doZaplaty, param), QStringLiteral("&1. Należności"));
    m_pages->addTab(page(m_zam, QStringLiteral("Wartość zamówień"), m_wartoscZam),
                    QStringLiteral("&2. Portfel zamówień"));
    m_pages->addTab(page(m_zlec, QStringLiteral("Zlecenia do realizacji:"), m_zlecDoReal),
                    QStringLiteral("&3. Analiza zleceń"));
    v->addWidget(m_pages, 1);
    auto* close = new QPushButton(QStringLiteral("&Zamknij"));
    close->setObjectName(QStringLiteral("btnCancel"));
    v->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, [this] { CloseWindow(); });
    SetEscAction([this] { CloseWindow(); });
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    // The action does not know which grid the menu was opened on; ZapiszDoCSV works that out from
    // the focus.
    menu->addAction(QStringLiteral("Zapisz do CSV"), this, [this] { Guarded([this] { ZapiszDoCSV(); }); });
    // One menu serves the three grids, so each connection captures its own grid: the point arrives
    // in that grid's viewport coordinates and has to be mapped to the screen from there.
    for (QTableWidget* g : {m_nalez, m_zam, m_zlec}) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this,
                [g, menu](const QPoint& p) { menu->popup(g->viewport()->mapToGlobal(p)); });
    }
    RememberSize(545, 350);
}

void TF_AnalizaKlienta::Wczytaj() {
    DbConnection& c = MainConnection();
    SetDBState(10);
    const auto k = KlientInfo(c, IDOdbiorcy);
    // An unknown client only changes the header to dashes and the sound played; the three lists
    // below are still read for the id.
    if (k) {
        m_nazwa->setText(k->nazwa);
        // The condition covers both tests, so the currency from the settings stands in only when
        // the client has none and SysVars exists. If that currency is "PLN", a client with "EUR"
        // ticks the box, while "pln" or an empty currency leaves it clear.
        const QString wal = k->waluta.isEmpty() && SysVars ? SysVars->WAL : k->waluta;
        m_waluta->setChecked(SysVars && wal.compare(SysVars->WAL, Qt::CaseInsensitive) != 0);
        m_dane->setText(kalvero::DaneFirmy(*k));
        PlaySoundCode(QStringLiteral("3"));
    } else {
        m_nazwa->setText(QStringLiteral("-"));
        m_dane->setText(QStringLiteral("-"));
        PlaySoundCode(QStringLiteral("2"));
    }
    // The receivables this program keeps; the closing "Razem" row is the procedure's own total.
    const DbRows nal = NaleznosciOdbiorcy(c, IDOdbiorcy);
    WypelnijSiatke(
        m_nalez, nal,
        {{QStringLiteral("Napis"), QStringLiteral("Dokument"), 18},
         {QStringLiteral("Typ"), QStringLiteral("Typ"), 14},
         {QStringLiteral("DataWystawienia"), QStringLiteral("Data wystawienia"), 10, kData, false, Qt::AlignHCenter},
         {QStringLiteral("TerminZaplaty"), QStringLiteral("Termin zapłaty"), 10, kData, false, Qt::AlignHCenter},
         {QStringLiteral("Brutto"), QStringLiteral("Brutto"), 12, kKwota, false, Qt::AlignRight},
         {QStringLiteral("Zaplacono"), QStringLiteral("Zapłacono"), 12, kKwota, false, Qt::AlignRight},
         {QStringLiteral("Pozostalo"), QStringLiteral("Pozostało"), 12, kKwota, false, Qt::AlignRight}});
    // The 1 is the position of the Typ column in the list above, so moving that column means
    // changing this number. The call comes after the grid is filled, since it needs the rows in
    // place.
    NazwijTypyDokSprz(m_nalez, 1);
    // The closing total row stands out from the documents.
    for (int r = 0; r < m_nalez->rowCount(); ++r)
        if (WartoscWiersza(m_nalez, r, QStringLiteral("Napis")).toString() == QLatin1String("Razem"))
            for (int c = 0; c < m_nalez->columnCount(); ++c)
                if (QTableWidgetItem* it = m_nalez->item(r, c)) {
                    // The cell's own font is copied and set back with only the weight changed, so
                    // its family and size stay.
                    QFont f = it->font();
                    f.setBold(true);
                    it->setFont(f);
                }
    // The "Razem" row already holds the total of the others, so it is left out here: documents of
    // 100 and 50 with a closing 150 must give 150, not 300.
    m_doZaplaty->setText(FormatDecimal(suma(nal,
                                            [](const DbRow& r) {
                                                return r.str(QStringLiteral("Napis")) == QLatin1String("Razem")
                                                           ? std::nullopt
                                                           : r.money(QStringLiteral("Pozostalo"));
                                            }),
                                       2));
    // Orders and production orders are asked for by current warehouse and client, whereas the
    // receivables call above is given the client alone.
    const DbRows zam = ZamowieniaOdbiorcy(c, G().CurrentMag, IDOdbiorcy);
    WypelnijSiatke(m_zam, zam,
                   {{QStringLiteral("Nr"), QStringLiteral("Numer zamówienia"), 20},
                    {QStringLiteral("Data"), QStringLiteral("Z dnia"), 10, kData, false, Qt::AlignHCenter},
                    {QStringLiteral("DataReal"), QStringLiteral("Data real."), 10, kData, false, Qt::AlignHCenter},
                    {QStringLiteral("SumaZamowien"), QStringLiteral("Wartość"), 16, kKwota, false, Qt::AlignRight},
                    {QStringLiteral("WalutaZamowien"), QStringLiteral("Wal"), 4}});
    m_wartoscZam->setText(
        FormatDecimal(suma(zam, [](const DbRow& r) { return r.money(QStringLiteral("SumaZamowien")); }), 2));
    const DbRows zlec = ZleceniaOdbiorcy(c, G().CurrentMag, IDOdbiorcy);
    // Shortens the five amount columns below. Field names are plain ASCII, so Latin-1 reads them
    // correctly, but the captions hold Polish letters and need UTF-8.
    auto kw = [](const char* f, const char* l) {
        return FieldSetup(QString::fromLatin1(f), QString::fromUtf8(l), 16, kKwota, false, Qt::AlignRight);
    };
    WypelnijSiatke(
        m_zlec, zlec,
        {{QStringLiteral("NrZlecenia"), QStringLiteral("Numer zlecenia"), 20},
         {QStringLiteral("Nazwa"), QStringLiteral("Nazwa zlec."), 30, {}, false, Qt::AlignHCenter},
         {QStringLiteral("DataRozpoczecia"), QStringLiteral("Data rozp."), 10, kData, false, Qt::AlignHCenter},
         {QStringLiteral("DataZakonczenia"), QStringLiteral("Data zak."), 10, kData, false, Qt::AlignHCenter},
         {QStringLiteral("DataRealizacji"), QStringLiteral("Data zreal."), 10, kData, false, Qt::AlignHCenter},
         {QStringLiteral("Waluta"), QStringLiteral("Wal"), 4},
         kw("WartoscZlecenia", "Wartość zlec."),
         kw("WartoscPW", "Wartość PW zlec."),
         kw("WartoscWZBezFV", "Wart. WZ do zafakt."),
         kw("WartoscWZzFV", "Wart. zafakt. WZ wg zlec."),
         kw("WartoscWZzFVWgCenZFV", "Wart. zafakt. WZ")});
    // Each order adds its value less the value of its invoiced issues, with a missing amount taken
    // as 0: 1000 with 400 invoiced adds 600, and 1000 with none adds 1000. An order invoiced above
    // its value lowers the total.
    m_zlecDoReal->setText(
        FormatDecimal(suma(zlec,
                           [](const DbRow& r) -> std::optional<Currency> {
                               return r.money(QStringLiteral("WartoscZlecenia")).value_or(Currency()) -
                                      r.money(QStringLiteral("WartoscWZzFV")).value_or(Currency());
                           }),
                      2));
    SetDBState(0);
}

QString TF_AnalizaKlienta::ZapiszDoCSV() {
    QWidget* f = QApplication::focusWidget();
    QTableWidget* grid = nullptr;
    QString name;
    const std::pair<QTableWidget*, const char*> grids[] = {
        {m_nalez, "Naleznosci_"}, {m_zam, "Zamowienia_"}, {m_zlec, "Zlecenia_"}};
    // The focus may be on the grid itself or on a widget inside it, such as a cell editor, so
    // ancestors are tested too. The focus widget is null when nothing in the application has the
    // focus.
    for (const auto& [g, prefix] : grids)
        if (f && (f == g || g->isAncestorOf(f))) {
            grid = g;
            name = QString::fromLatin1(prefix) + QString::number(IDOdbiorcy);
        }
    if (!grid)
        return {};
    // For client 57 and the orders grid the proposed name is "Zamowienia_57", without an
    // extension. It is returned as proposed, not as a sign of what the export did.
    ExportGridToCSV(grid, name, this);
    return name;
}

void PokazAnalizeKlienta(int idOdbiorcy) {
    // The cast gives null when no window comes back or it is of another type, and then nothing is
    // loaded.
    auto* w = qobject_cast<TF_AnalizaKlienta*>(ShowMyForm(QStringLiteral("TF_AnalizaKlienta")));
    if (!w)
        return;
    // Lets the window appear before the queries hold up the event loop. The second call does the
    // same for the filled grids before the window takes the focus.
    QApplication::processEvents();
    w->IDOdbiorcy = idOdbiorcy;
    w->Guarded([w] { w->Wczytaj(); });
    QApplication::processEvents();
    w->setFocus();
}

} // namespace kalvero
