/*
 * Shows one client's receivables or liabilities in a grid and writes them to a CSV file.
 * PobierzDane picks the query from Tryb and, for receivables, from the ZrodNal setting; zaladuj
 * then sets the matching columns and fills m_lista, which the grid and the export both read. The
 * client comes either from a caller that sets IDOdbiorcy or from the ID edit through
 * ZmienOdbiorce, which stores the number and reloads. Tryb has to be set before the first load,
 * because values other than 1 and 2 load nothing.
 */
#include "FU_Naleznosci.h"

#include "FU_Dialog.h"
#include "FU_Search.h"
#include "U_ColumnsWhole.h"
#include "U_DataSetModel.h"
#include "U_DateText.h"
#include "U_Globals.h"
#include "U_GridExport.h"
#include "U_Languages.h"
#include "U_MainConnection.h"
#include "U_MyDB.h"
#include "U_Sounds.h"
#include "U_SysVars.h"
#include "U_UserPrefs.h"
#include "U_WinManager.h"
#include "U_WinPrefs.h"
#include "U_WplatyDb.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

namespace kalvero {

namespace {

// Reports a state to the connection's feedback when a handler is set. The methods here send 10
// before reading and 0 afterwards.
void dbState(int state) {
    if (MyDB && MyDB->feedback().dbState)
        MyDB->feedback().dbState(state);
}

// These two must stay above the layouts, which copy them while the file's globals are initialised
// in order of definition.
const QString kMoney = QStringLiteral("#,##0.00");
const QString kDate = QLatin1String(kDateFormat);
constexpr Qt::Alignment L = Qt::AlignLeft, R = Qt::AlignRight, C = Qt::AlignHCenter;

// The layouts of the list by source.
const QList<FieldSetup> kKalvero = {
    {QStringLiteral("Lp"), {}, 0, {}, true, R},
    {QStringLiteral("Typ"), QStringLiteral("Typ dokumentu"), 18, {}, false, L},
    {QStringLiteral("Napis"), QStringLiteral("Opis"), 28, {}, false, L},
    {QStringLiteral("DataF"), QStringLiteral("Data faktury"), 10, kDate, false, C},
    {QStringLiteral("TerminZ"), QStringLiteral("Termin zapłaty"), 10, kDate, false, C},
    {QStringLiteral("KwotaFakt"), QStringLiteral("Kwota faktury"), 16, kMoney, false, R},
    {QStringLiteral("Waluta"), QStringLiteral("Waluta"), 6, {}, false, C},
    {QStringLiteral("KwotaZapl"), QStringLiteral("Zapłacono"), 16, kMoney, false, R},
    {QStringLiteral("Pozostalo"), QStringLiteral("Pozostało"), 16, kMoney, false, R},
    {QStringLiteral("Odbiorca"), QStringLiteral("Odbiorca"), 10, {}, false, R},
};
// The field names have to match the columns returned by the query that zaladuj is given together
// with this layout; the same goes for the other two lists.
const QList<FieldSetup> kVeltrum = {
    {QStringLiteral("Lp"), {}, 0, {}, true, R},
    {QStringLiteral("Napis"), QStringLiteral("Opis"), 0, {}, false, L},
    {QStringLiteral("DataF"), QStringLiteral("Data faktury"), 10, kDate, false, C},
    {QStringLiteral("DniF"), QStringLiteral("Dni do zapłaty"), 8, {}, false, R},
    {QStringLiteral("KwotaWn"), QStringLiteral("Kwota Wn"), 16, kMoney, false, R},
    {QStringLiteral("KwotaMa"), QStringLiteral("Kwota Ma"), 16, kMoney, false, R},
    {QStringLiteral("DataZ"), QStringLiteral("Data zapłaty"), 10, kDate, false, C},
    {QStringLiteral("PrzetermDni"), QStringLiteral("Przeterminowane dni"), 8, {}, false, R},
    {QStringLiteral("NrDowodu"), QStringLiteral("Nr dowodu"), 8, {}, false, L},
    {QStringLiteral("NrPaczki"), QStringLiteral("Nr paczki"), 4, {}, false, L},
    {QStringLiteral("Konto"), QStringLiteral("Konto"), 18, {}, false, L},
};
// The one layout without an Lp column, and the one zaladuj passes to SetColumns with true instead
// of false.
const QList<FieldSetup> kBrantel = {
    {QStringLiteral("Faktura"), QStringLiteral("Faktura"), 20, {}, false, L},
    {QStringLiteral("DataWystawienia"), QStringLiteral("Data wystawienia"), 10, kDate, false, C},
    {QStringLiteral("TerminZaplaty"), QStringLiteral("Termin zapłaty"), 10, kDate, false, C},
    {QStringLiteral("DataZaplaty"), QStringLiteral("Data zapłaty"), 10, kDate, false, C},
    {QStringLiteral("Wn"), QStringLiteral("Kwota Wn"), 16, kMoney, false, R},
    {QStringLiteral("Ma"), QStringLiteral("Kwota Ma"), 16, kMoney, false, R},
};

} // namespace

TF_Naleznosci::TF_Naleznosci(QWidget* parent)
    : TDataWindow(QStringLiteral("F_Naleznosci"), QStringLiteral("Należności"), parent) {
    m_lista = UseDataSet(QStringLiteral("PobierzNaleznosci"), Refresh::None, Refresh::None);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("ID klienta")));
    m_btnSzukaj = new QPushButton(QStringLiteral("Szukaj"));
    m_btnSzukaj->setObjectName(QStringLiteral("btn_IDplatnik"));
    m_edId = new QLineEdit;
    m_edId->setObjectName(QStringLiteral("EdIdOdbiorcy"));
    m_edId->setFixedWidth(80);
    // Routes the edit's focus changes to eventFilter, which picks up search results and reloads
    // the list.
    m_edId->installEventFilter(this);
    m_labNazwa = new QLabel;
    m_labNazwa->setObjectName(QStringLiteral("labNazwa"));
    QFont bold = m_labNazwa->font();
    bold.setBold(true);
    m_labNazwa->setFont(bold);
    top->addWidget(m_btnSzukaj);
    top->addWidget(m_edId);
    top->addWidget(m_labNazwa, 1);
    root->addLayout(top);
    QTableView* grid = MakeGrid(QStringLiteral("dbList"), m_lista);
    // With this policy the grid's right-click menu is made of the actions added to it, here the
    // CSV export.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    // One line per row: long descriptions end with an ellipsis instead of growing the row.
    grid->setWordWrap(false);
    grid->setTextElideMode(Qt::ElideRight);
    auto* csv = new QAction(QStringLiteral("Eksport do CSV"), grid);
    csv->setObjectName(QStringLiteral("mnuSaveCSV"));
    grid->addAction(csv);
    root->addWidget(grid, 1);
    // As wide as the columns need, within the main window: the amounts read without scrolling sideways.
    ShowColumnsWhole(this, grid);
    auto* bottom = new QHBoxLayout;
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->setFrameShape(QFrame::StyledPanel);
    auto* get = new QPushButton(QStringLiteral("Pobierz"));
    get->setObjectName(QStringLiteral("btnGet"));
    auto* close = new QPushButton(QStringLiteral("Zamknij"));
    close->setObjectName(QStringLiteral("btnClose"));
    bottom->addWidget(m_status, 1);
    bottom->addWidget(get);
    bottom->addWidget(close);
    root->addLayout(bottom);

    // ZapiszCSV throws when the file cannot be opened, so the export is started inside Guarded, as
    // the loads are.
    connect(csv, &QAction::triggered, this, [this] { Guarded([this] { eksportujCSV(); }); });
    connect(get, &QPushButton::clicked, this, [this] { Guarded([this] { PobierzDane(); }); });
    connect(close, &QPushButton::clicked, this, [this] { CloseMyForm(this); });
    // The same button is given to ShowSearch here and to FocusNextAfterSearch in Activated. The
    // chosen client is not delivered to this slot: eventFilter fetches it when the ID edit gains
    // focus.
    connect(m_btnSzukaj, &QPushButton::clicked, this, [this] {
        if (F_Search)
            F_Search->ShowSearch(QStringLiteral("tblKlienci"), false, m_btnSzukaj);
    });
    connect(m_edId, &QLineEdit::returnPressed, this, [this] { Guarded([this] { ZmienOdbiorce(); }); });
    RememberSize(400, 420);
}

// Gaining focus only changes the text; IDOdbiorcy follows when the edit loses focus or Enter is
// pressed. Losing focus reloads even if the number is unchanged, and Qt also sends that event when
// the whole window is deactivated. The event then goes on to the base class, so the edit still
// handles it.
bool TF_Naleznosci::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_edId) {
        if (e->type() == QEvent::FocusIn && F_Search) {
            // The search window's client, when it has one; a search without a result leaves the edit as it is.
            const QVariant v = F_Search->GetResultValue(QStringLiteral("IDOdbiorcy"));
            if (v.isValid() && !v.isNull())
                m_edId->setText(v.toString());
        } else if (e->type() == QEvent::FocusOut) {
            Guarded([this] { ZmienOdbiorce(); });
        }
    }
    return TDataWindow::eventFilter(watched, e);
}

void TF_Naleznosci::Activated() {
    FocusNextAfterSearch(this, m_btnSzukaj);
}

// Empty text, letters and numbers too large for an int all fail the conversion. IDOdbiorcy then
// becomes 0 and no query runs, so rows loaded earlier stay in the grid.
void TF_Naleznosci::ZmienOdbiorce() {
    bool ok = false;
    const int id = m_edId->text().trimmed().toInt(&ok);
    if (!ok) {
        m_edId->clear();
        IDOdbiorcy = 0;
        return;
    }
    IDOdbiorcy = id;
    PobierzDane();
}

// Returns the id the query must use, which is what KlientDlaNaleznosci gives for the id passed in,
// and writes that client's name to the label on the way. As it is called inside the query's
// argument list, the name is set before the list loads.
int TF_Naleznosci::platnik(int id) {
    dbState(10);
    const int wUzyciu = KlientDlaNaleznosci(MainConnection(), id);
    m_labNazwa->setText(NazwaKlientaNaleznosci(MainConnection(), wUzyciu));
    dbState(0);
    return wUzyciu;
}

// Replaces the list's columns and contents. The layout must belong to the query, since the columns
// are set from it before the SQL runs.
void TF_Naleznosci::zaladuj(const TBoundSql& q, Uklad uklad) {
    switch (uklad) {
    case Uklad::Kalvero:
        SetColumns(m_lista, kKalvero, false);
        break;
    case Uklad::Veltrum:
        SetColumns(m_lista, kVeltrum, false);
        break;
    case Uklad::Brantel:
        SetColumns(m_lista, kBrantel, true);
        break;
    }
    dbState(10);
    // The destructor sends state 0 on every way out, including an exception from open() or
    // fetchAll().
    struct Done {
        ~Done() { dbState(0); }
    } done;
    m_lista->close();
    m_lista->setCommandTimeout(G().AdoTimeOut);
    m_lista->setSQL(q.sql, q.params);
    m_lista->open();
    m_lista->fetchAll();
}

// Entry point for callers: they set Tryb, IDOdbiorcy and, where needed, WWalucie, then call this.
// The edit is rewritten from IDOdbiorcy, and setText does not emit returnPressed, so no second
// load starts.
void TF_Naleznosci::PobierzDane() {
    setWindowTitle(QString());
    m_edId->setText(QString::number(IDOdbiorcy));
    // The old name is cleared before the new one is read, so a failed read does not leave the
    // previous client's name above the list. The status turns to "OK" only after zaladuj has
    // returned.
    auto start = [this] {
        m_status->setText(QStringLiteral("Pobieranie..."));
        m_labNazwa->clear();
    };
    // Liabilities use the Kalvero layout whatever ZrodNal says.
    if (Tryb == 2) {
        setWindowTitle(QStringLiteral("Zobowiązania"));
        start();
        zaladuj(Zobowiazania(platnik(IDOdbiorcy)), Uklad::Kalvero);
        m_status->setText(QStringLiteral("OK"));
        return;
    }
    if (Tryb != 1)
        return;
    setWindowTitle(QStringLiteral("Należności"));
    // Without the system variables the source falls back to Kalvero.
    const QString zrodlo = SysVars ? SysVars->DefaultName(QStringLiteral("ZrodNal")) : QStringLiteral("Kalvero");
    switch (ZrodloNaleznosci(zrodlo)) {
    case TZrodloNaleznosci::Kalvero:
        start();
        zaladuj(NaleznosciKalvero(platnik(IDOdbiorcy)), Uklad::Kalvero);
        break;
    case TZrodloNaleznosci::Brantel:
        start();
        // The Brantel query needs a unit number; with 0 the user gets a message and no query is
        // sent.
        if (G().JednFK == 0) {
            ShowDialog(1, QStringLiteral("\n") + GetMsg(QStringLiteral("MSGDLG_55")), 2, nullptr, 0,
                       QStringLiteral("0"), true);
            return;
        }
        zaladuj(
            NaleznosciBrantel(platnik(IDOdbiorcy), G().JednFK, SysVars ? SysVars->BiezacyOkres : QString(), WWalucie),
            Uklad::Brantel);
        break;
    // This source is queried by the client's tax number (NIP) instead of the id, so platnik is not
    // used and the name is read separately. Both reads go between states 10 and 0, and zaladuj
    // then reports its own.
    case TZrodloNaleznosci::Veltrum: {
        start();
        dbState(10);
        m_labNazwa->setText(NazwaPlatnika(MainConnection(), IDOdbiorcy));
        const QString nip = NipPlatnika(MainConnection(), IDOdbiorcy);
        dbState(0);
        zaladuj(NaleznosciVeltrum(nip), Uklad::Veltrum);
        break;
    }
    // No source: the title is already set, but the status and the rows stay as they were.
    case TZrodloNaleznosci::Zadne:
        return;
    }
    m_status->setText(QStringLiteral("OK"));
}

QChar TF_Naleznosci::SeparatorCSV() {
    const QString s = prefs::Read(QStringLiteral("Config"), QStringLiteral("Separator CSV"));
    return s.isEmpty() ? QLatin1Char(';') : s.at(0);
}

// Chooses the target file and leaves the writing to ZapiszCSV. The empty list is caught here so
// that the user is not asked for a file name in vain.
void TF_Naleznosci::eksportujCSV() {
    if (!m_lista->active() || m_lista->isEmpty()) {
        ShowDialog(2, QStringLiteral("Nie ma żadnych rekordów do wyeksportowania!"), 2, nullptr, 0,
                   QStringLiteral("NO BEEP"), true);
        return;
    }
    // Falls back to the application data folder itself when the subfolder cannot be created.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Eksporty");
    if (!QDir().mkpath(folder))
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The suggested file name is the window title, which PobierzDane sets according to Tryb.
    QString target = ChooseFileToSave(this, QString(), folder + QLatin1Char('/') + windowTitle(),
                                      QStringLiteral("Pliki tekstowe (*.csv *.txt)"));
    if (target.isEmpty())
        return;
    // Only a name without a suffix is extended: "lista" becomes "lista.csv", while "lista.txt" is
    // kept.
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".csv");
    ZapiszCSV(target);
}

// Repeats the check for an empty list because it is public and can be called without the file
// dialog. A file that cannot be opened raises an exception, which the caller has to handle.
bool TF_Naleznosci::ZapiszCSV(const QString& fileName) {
    if (!m_lista->active() || m_lista->isEmpty()) {
        ShowDialog(2, QStringLiteral("Nie ma żadnych rekordów do wyeksportowania!"), 2, nullptr, 0,
                   QStringLiteral("NO BEEP"), true);
        return false;
    }
    const QChar sep = SeparatorCSV();
    QTableView* grid = Grid();
    TDataSetModel* model = Model();
    QList<int> fields;
    QStringList titles;
    // Here c is a position on screen, and logicalIndex turns it into the model's column, so the
    // file follows columns the user has moved: if column 4 was dragged to the front, c = 0 gives
    // 4. Hidden columns and columns without a field are left out. Fields and titles grow together,
    // which keeps the header aligned with the values.
    for (int c = 0; c < model->columnCount(); ++c) {
        const int logical = grid->horizontalHeader()->logicalIndex(c);
        if (grid->isColumnHidden(logical))
            continue;
        const TField* f = model->fieldOfColumn(logical);
        if (!f)
            continue;
        fields << f->index();
        titles << f->label();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TDataSet::Bookmark keep = m_lista->bookmark();
    grid->setUpdatesEnabled(false);
    // Puts back the current record, the grid's repainting and the cursor on every way out,
    // including the throw below when the file cannot be opened.
    struct Restore {
        TF_Naleznosci* w;
        QTableView* grid;
        TDataSet::Bookmark keep;
        ~Restore() {
            if (keep && w->Lista()->bookmarkValid(keep))
                w->Lista()->gotoBookmark(keep);
            grid->setUpdatesEnabled(true);
            QApplication::restoreOverrideCursor();
        }
    } restore{this, grid, keep};
    QFile file(fileName);
    // Truncate empties an existing file as soon as it opens, before the rows are collected.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(QStringLiteral("Nie można zapisać pliku %1").arg(fileName).toStdString());
    // A value holding the separator, a quote or a line break is quoted, so every row keeps its columns.
    QString text = CsvLine(titles, sep);
    m_lista->fetchAll();
    for (int r = 0; r < m_lista->recordCount(); ++r) {
        QStringList vals;
        for (int f : fields) {
            const QVariant v = m_lista->valueAt(r, f);
            TField& fld = m_lista->field(f);
            // A null becomes an empty cell. Dates are written in ISO form, such as 2024-03-05,
            // whatever format the grid uses, and other values as their plain text without the
            // grid's money pattern.
            vals << (v.isNull()                    ? QString()
                     : fld.Kind == FieldKind::Date ? v.toDate().toString(Qt::ISODate)
                                                   : v.toString());
        }
        // The line break goes before each row, so the header needs none of its own and the file
        // does not end with an empty line.
        text += QStringLiteral("\r\n") + CsvLine(vals, sep);
    }
    file.write(text.toUtf8());
    return true;
}

} // namespace kalvero
