/*
 * Shows a prepared report page by page in a dialog, and prints it, exports it or swaps it for a
 * saved page file. The dialog works on its own m_report: QPrintPreviewWidget asks for pages, paint
 * draws them onto m_printer, and updateStatus copies the resulting page and zoom back into the
 * controls. A new report therefore needs applyPageSize first, then updatePreview, and only then
 * paging. Saving picks the writer from the chosen filter or the name's ending, while printing goes
 * to a hook shared by the whole program or, without one, straight to m_printer.
 */
#include "FU_Preview.h"

#include "FU_Dialog.h"
#include "U_Globals.h"
#include "U_ReportExport.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QResizeEvent>
#include <QShortcut>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalvero {

namespace {
// The one hook of the whole program, shared by all previews. As a local static it is built at
// first use, so it can be set even while other static objects are still being initialised.
std::function<void()>& printHook() {
    static std::function<void()> h;
    return h;
}

// These texts also serve as keys: saveTo and onSave compare the chosen filter with them character
// for character, so any other spelling of the same filter would not be recognised.
const QString kFilterPages = QStringLiteral("Zbiór raportu (*.QRP)");
const QString kFilterPdf = QStringLiteral("Dokument PDF (*.pdf)");

// The export kinds offered after the page file and PDF, by their filters.
struct EksportFilter {
    QString filter;
    report::TEksport kind;
};
// eksportOf hands out pointers into this list and saveTo compares them, so the list has to stay a
// single static object that is not changed after it is built.
const QList<EksportFilter>& eksportFilters() {
    static const QList<EksportFilter> f = {
        {QStringLiteral("Plik tekstowy (*.txt)"), report::TEksport::Tekst},
        {QStringLiteral("Plik CSV (*.csv)"), report::TEksport::Csv},
        {QStringLiteral("Strona HTML (*.html *.htm)"), report::TEksport::Html},
        {QStringLiteral("Skoroszyt programu Excel (*.xlsx)"), report::TEksport::Excel},
        {QStringLiteral("Dokument RTF (*.rtf)"), report::TEksport::Rtf},
    };
    return f;
}
// The export kind of a filter, else of the file's ending.
const EksportFilter* eksportOf(const QString& filter, const QString& file) {
    // The filter is tried against all entries before the name is looked at, so the CSV filter with
    // raport.txt gives Csv. The page file and PDF filters are not in the list and fall through to
    // the ending.
    for (const EksportFilter& e : eksportFilters())
        if (e.filter == filter)
            return &e;
    // Lower case lets RAPORT.CSV match as well, as long as EksportSuffix gives its endings in
    // lower case.
    const QString suffix = QFileInfo(file).suffix().toLower();
    // EksportSuffix gives one ending for each kind, so the second HTML ending, htm, is tested by
    // hand. A name without a known ending gives nullptr.
    for (const EksportFilter& e : eksportFilters())
        if (suffix == report::EksportSuffix(e.kind) ||
            (suffix == QLatin1String("htm") && e.kind == report::TEksport::Html))
            return &e;
    return nullptr;
}

QToolButton* button(QToolBar* bar, const char* name, const QString& text, const QString& hint) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    // Without a hint the button's own text becomes the tooltip, less its shortcut mark: "&Zamknij"
    // shows as "Zamknij".
    b->setToolTip(hint.isEmpty() ? QString(text).remove(QLatin1Char('&')) : hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    return b;
}
} // namespace

// Replaces the earlier hook; an empty function removes it, and printing then falls back to
// m_printer.
void SetPreviewPrintHook(std::function<void()> hook) {
    printHook() = std::move(hook);
}

bool PrintFromPreviewHook() {
    if (!printHook())
        return false;
    printHook()();
    return true;
}

TF_Preview::TF_Preview(const report::TPreparedReport& report, QWidget* parent)
    : QDialog(parent), m_report(report), m_printer(QPrinter::HighResolution) {
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(m_report.title.isEmpty() ? QStringLiteral("Podgląd wydruku")
                                            : QStringLiteral("Podgląd wydruku - ") + m_report.title);
    // The page size has to be on m_printer before the preview widget is given that printer and
    // draws for it.
    applyPageSize();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The page and zoom buttons and the commands stand in one row where the width allows, in two rows where it does
    // not, so that no button is ever cut off.
    m_bars = new QBoxLayout(QBoxLayout::LeftToRight);
    m_bars->setSpacing(0);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("barPages"));
    m_commandBar = new QToolBar(this);
    m_commandBar->setObjectName(QStringLiteral("barCommands"));
    m_bars->addWidget(bar);
    m_bars->addWidget(m_commandBar, 1);
    layout->addLayout(m_bars);
    m_view = new QPrintPreviewWidget(&m_printer, this);
    m_view->setObjectName(QStringLiteral("PreviewPages"));
    layout->addWidget(m_view, 1);
    auto* status = new QStatusBar(this);
    m_progress = new QLabel(status);
    m_progress->setObjectName(QStringLiteral("labProgress"));
    m_progress->setMinimumWidth(60);
    m_pageInfo = new QLabel(status);
    m_pageInfo->setObjectName(QStringLiteral("labPageInfo"));
    status->addWidget(m_progress);
    status->addWidget(m_pageInfo, 1);
    layout->addWidget(status);

    m_wholePage = button(bar, "btnWholePage", QStringLiteral("Cała strona"), QStringLiteral("Pokaż całą stronę"));
    m_fitWidth = button(bar, "btnFitWidth", QStringLiteral("Szerokość"), QStringLiteral("Dopasuj szerokość"));
    m_wholePage->setCheckable(true);
    m_fitWidth->setCheckable(true);
    bar->addSeparator();
    auto* zoomLabel = new QLabel(QStringLiteral(" Powiększenie "), bar);
    bar->addWidget(zoomLabel);
    m_zoom = new QSpinBox(bar);
    m_zoom->setObjectName(QStringLiteral("edZoom"));
    m_zoom->setRange(15, 300);
    m_zoom->setSingleStep(5);
    m_zoom->setValue(15);
    m_zoom->setSuffix(QStringLiteral(" %"));
    m_zoom->setToolTip(QStringLiteral("Powiększenie"));
    bar->addWidget(m_zoom);
    bar->addSeparator();
    QToolButton* first = button(bar, "btnFirst", QStringLiteral("|<"), QStringLiteral("Pierwsza strona"));
    QToolButton* prior = button(bar, "btnPrior", QStringLiteral("<"), QStringLiteral("Poprzednia strona"));
    QToolButton* next = button(bar, "btnNext", QStringLiteral(">"), QStringLiteral("Następna strona"));
    QToolButton* last = button(bar, "btnLast", QStringLiteral(">|"), QStringLiteral("Ostatnia strona"));
    m_setup = button(m_commandBar, "btnPrinterSetup", QStringLiteral("Ustawienia drukarki"), QString());
    QToolButton* print = button(m_commandBar, "btnPrint", QStringLiteral("Drukuj"), QString());
    QToolButton* save = button(m_commandBar, "btnSave", QStringLiteral("Zapisz raport"), QString());
    QToolButton* load = button(m_commandBar, "btnLoad", QStringLiteral("Ładuj raport"), QString());
    m_commandBar->addSeparator();
    QToolButton* close = button(m_commandBar, "btnClose", QStringLiteral("&Zamknij"), QString());

    // Connected before the first updatePreview below, because the widget gets its pages only
    // through this signal.
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, &TF_Preview::paint);
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, &TF_Preview::updateStatus);
    connect(m_wholePage, &QToolButton::clicked, this, [this] {
        m_view->fitInView();
        // A checkable button toggles on every click, so a second click would release it while the
        // view still fits the page. Setting both states by hand keeps exactly the active mode
        // pressed.
        m_wholePage->setChecked(true);
        m_fitWidth->setChecked(false);
        updateStatus();
    });
    connect(m_fitWidth, &QToolButton::clicked, this, [this] {
        m_view->fitToWidth();
        m_fitWidth->setChecked(true);
        m_wholePage->setChecked(false);
        updateStatus();
    });
    connect(m_zoom, &QSpinBox::valueChanged, this, [this](int v) {
        // The box holds whole percents and the view a fraction. With a factor of 0.8735 and 87 in
        // the box the difference is 0.35, so the view is left alone; 90 differs by 2.65 and
        // switches to a custom zoom of 0.9, which releases both fit buttons.
        if (std::abs(m_view->zoomFactor() * 100 - v) >= 1) {
            m_view->setZoomMode(QPrintPreviewWidget::CustomZoom);
            m_view->setZoomFactor(v / 100.0);
            m_fitWidth->setChecked(false);
            m_wholePage->setChecked(false);
        }
    });
    connect(first, &QToolButton::clicked, this, [this] { goToPage(1); });
    // No check for the first or last page is needed here, since goToPage limits the number.
    connect(prior, &QToolButton::clicked, this, [this] { goToPage(currentPage() - 1); });
    connect(next, &QToolButton::clicked, this, [this] { goToPage(currentPage() + 1); });
    connect(last, &QToolButton::clicked, this, [this] { goToPage(pageCount()); });
    connect(m_setup, &QToolButton::clicked, this, &TF_Preview::onPrinterSetup);
    connect(print, &QToolButton::clicked, this, &TF_Preview::onPrint);
    connect(save, &QToolButton::clicked, this, &TF_Preview::onSave);
    connect(load, &QToolButton::clicked, this, &TF_Preview::onLoad);
    connect(close, &QToolButton::clicked, this, &QDialog::accept);

    // The shortcuts belong to the dialog, so paging does not depend on the page view having the
    // focus.
    auto key = [this](QKeySequence k, std::function<void()> f) {
        connect(new QShortcut(k, this), &QShortcut::activated, this, std::move(f));
    };
    key(QKeySequence(Qt::Key_PageUp), [this] { goToPage(currentPage() - 1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { goToPage(1); });
    key(QKeySequence(Qt::Key_PageDown), [this] { goToPage(currentPage() + 1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { goToPage(pageCount()); });
    key(QKeySequence(Qt::Key_Home), [this] { goToPage(1); });
    key(QKeySequence(Qt::Key_End), [this] { goToPage(pageCount()); });

    resize(900, 700);
    m_view->fitToWidth();
    m_fitWidth->setChecked(true);
    m_view->updatePreview();
    updateStatus();
}

void TF_Preview::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    int need = 0;
    // Adds up the preferred widths of both bars: 520 and 430 need 950, so a window 900 wide puts
    // them in two rows. Every item of m_bars must be a widget, because a spacer or nested layout
    // would give a null pointer here.
    for (int i = 0; i < m_bars->count(); ++i)
        need += m_bars->itemAt(i)->widget()->sizeHint().width();
    m_bars->setDirection(width() >= need ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

// Turns the report's page size into millimetres: a width of 8 times UnitsPerInch gives 203.2 mm.
// An empty size leaves the printer's current paper. Full page with zero margins puts the origin at
// the paper's corner, so report coordinates count from there.
void TF_Preview::applyPageSize() {
    const QSizeF mm(m_report.pageSize.width() * 25.4 / report::UnitsPerInch,
                    m_report.pageSize.height() * 25.4 / report::UnitsPerInch);
    if (mm.isValid() && !mm.isEmpty())
        m_printer.setPageSize(QPageSize(mm, QPageSize::Millimeter));
    m_printer.setFullPage(true);
    m_printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void TF_Preview::paint(QPrinter* printer) {
    QPainter p(printer);
    // Device dots for one report unit: at 600 dpi, UnitsPerInch units cover 600 dots, one inch on
    // paper.
    const double scale = printer->logicalDpiX() / report::UnitsPerInch;
    for (int i = 0; i < m_report.pageCount(); ++i) {
        // The painter has already opened the first page, so a break is due only before the later
        // ones; one before page 0 would put a blank sheet in front.
        if (i > 0)
            printer->newPage();
        m_report.paintPage(p, i, scale);
    }
}

int TF_Preview::currentPage() const {
    return m_view->currentPage();
}

// This is the number of pages the widget has drawn, not the number in m_report, so it follows a
// new report only once updatePreview has run.
int TF_Preview::pageCount() const {
    return m_view->pageCount();
}

int TF_Preview::zoom() const {
    return m_zoom->value();
}

// Goes through the box, whose change signal moves the view. The box limits the value to its range,
// so 500 becomes 300.
void TF_Preview::setZoom(int percent) {
    m_zoom->setValue(percent);
}

void TF_Preview::goToPage(int page) {
    // Also protects the clamp below, which needs an upper limit of at least 1. With pages present,
    // 0 becomes 1 and a number past the end becomes the last page.
    if (pageCount() <= 0)
        return;
    m_view->setCurrentPage(std::clamp(page, 1, pageCount()));
    updateStatus();
}

void TF_Preview::updateStatus() {
    m_pageInfo->setText(QStringLiteral("Strona %1 z %2").arg(currentPage()).arg(pageCount()));
    // Without the blocker the rounded value would come back as a zoom the user had typed and end
    // the fit mode.
    const QSignalBlocker block(m_zoom);
    // Rounds to the box's step of 5: a factor of 0.87 gives 17.4, then 17, then 85. Only the
    // number shown is rounded; the view stays at 87 %.
    m_zoom->setValue(std::clamp(int(std::lround(m_view->zoomFactor() * 100 / 5.0) * 5), 15, 300));
}

bool TF_Preview::saveTo(const QString& chosen, const QString& filter) {
    // The kind chosen decides the file's ending as well as its contents.
    auto withSuffix = [&chosen](const QString& suffix) {
        QString f = chosen;
        const QFileInfo info(f);
        if (info.suffix().compare(suffix, Qt::CaseInsensitive) != 0) {
            if (info.suffix().compare(QLatin1String("QRP"), Qt::CaseInsensitive) == 0)
                f.chop(4);
            f += QLatin1Char('.') + suffix;
        }
        return f;
    };
    QString file = chosen;
    if (filter == kFilterPdf || file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        file = withSuffix(QStringLiteral("pdf"));
        // Stored before writing, so that after a failure onSave can name the file with its final
        // ending.
        m_savedFile = file;
        return report::WritePdf(m_report, file);
    }
    if (const EksportFilter* e = eksportOf(filter, file)) {
        // Both pointers come from the same list, so this asks whether the ending already belongs
        // to the chosen kind. A page named a.htm keeps its name as HTML, whereas raport.txt under
        // the CSV filter gets a further ending.
        if (eksportOf(QString(), file) != e)
            file = withSuffix(report::EksportSuffix(e->kind));
        m_savedFile = file;
        return report::WriteEksport(m_report, file, e->kind, G().SeparatorCSV);
    }
    m_savedFile = file;
    return m_report.save(file);
}

bool TF_Preview::loadFrom(const QString& file) {
    // Loaded into a separate report first, so a missing or unreadable file leaves the one on
    // screen as it was.
    report::TPreparedReport r;
    if (!QFile::exists(file) || !r.load(file)) {
        ShowDialog(dkInformacja, QStringLiteral("\r\nZbiór nie istnieje"), dbZamknij, nullptr, 0, QStringLiteral("8"),
                   true);
        return false;
    }
    m_report = std::move(r);
    // The new paper size must be set before the pages are drawn again, and they must be drawn
    // before goToPage can count them.
    applyPageSize();
    m_view->updatePreview();
    // A loaded page file is printed as it is; its printer settings are those it was made with.
    m_setup->setEnabled(false);
    goToPage(1);
    return true;
}

void TF_Preview::onSave() {
    // Preselects the page file filter; passed by address below, it is then what tells saveTo which
    // kind was chosen.
    QString selected = kFilterPages;
    QStringList filterList{kFilterPages, kFilterPdf};
    for (const EksportFilter& e : eksportFilters())
        filterList << e.filter;
    const QString filters = filterList.join(QStringLiteral(";;"));
    FileQuestion q{TPytanieOPlik::Zapisz,
                   QStringLiteral("Zapisz raport"),
                   QString(),
                   filters,
                   QStringLiteral("QRP"),
                   [](const QString& f) {
                       if (f == kFilterPdf)
                           return QStringLiteral("pdf");
                       // With an empty name only the filter can decide; one that is not an export
                       // kind leaves the page file ending.
                       const EksportFilter* e = eksportOf(f, QString());
                       return e ? report::EksportSuffix(e->kind) : QStringLiteral("QRP");
                   }};
    const QString file = ChooseFile(this, q, &selected);
    if (file.isEmpty())
        return;
    if (!saveTo(file, selected))
        ShowDialog(dkBlad, QStringLiteral("\r\nNie można zapisać pliku ") + m_savedFile, dbZamknij, nullptr, 0,
                   QStringLiteral("0"), true);
}

void TF_Preview::onLoad() {
    QString selected = kFilterPages;
    const QString file = ChooseFile(
        this, {TPytanieOPlik::Otworz, QStringLiteral("Ładuj raport"), QString(), kFilterPages, {}, {}}, &selected);
    if (!file.isEmpty())
        loadFrom(file);
}

void TF_Preview::onPrint() {
    // The hook takes over the whole job when set; otherwise the report is painted directly on
    // m_printer.
    if (!PrintFromPreviewHook())
        m_report.paintTo(m_printer);
}

void TF_Preview::onPrinterSetup() {
    // Works on m_printer itself, so accepted settings are kept there for paintTo. Nothing is
    // printed here.
    QPrintDialog d(&m_printer, this);
    d.setWindowTitle(QStringLiteral("Ustawienia drukarki"));
    d.exec();
}

// The dialog lives on the stack and exec blocks, so it is gone when the function returns.
void ShowPreview(const report::TPreparedReport& report) {
    TF_Preview w(report);
    w.setWindowState(Qt::WindowMaximized);
    w.exec();
}

} // namespace kalvero
