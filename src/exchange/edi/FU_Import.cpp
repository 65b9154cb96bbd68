/*
 * Imports orders from the XML files of a folder, one file at a time. ScanFolder fills m_files and
 * the visible list together, each item keeping its index into m_files; btnImportClick walks the
 * checked items, hands each path to ImportOrderFile with the chosen document code, and moves the
 * imported file away. The first file that fails ends the run, and those after it are not touched.
 * Two static hooks link the window to the rest of the program: AskRounding asks about quantities
 * that do not fill whole packages, and ZamowienieDodane receives the UID of each imported order.
 */
#include "FU_Import.h"

#include "FU_Dialog.h"
#include "U_EdiChecks.h"
#include "U_EdiDb.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MyDB.h"
#include "U_RegPrefs.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kalvero {

// Answers 1 for up, -1 for down; any other value keeps the quantity. It can be replaced, or
// emptied to import without asking.
std::function<int(const QString&, const QString&, const QString&)> TF_Import::AskRounding =
    [](const QString& info, const QString& up, const QString& down) {
        TF_ImportRoundDialog d(info, up, down, QApplication::activeWindow());
        d.exec();
        return d.Choice();
    };
std::function<void(const QString&)> TF_Import::ZamowienieDodane;

TF_ImportRoundDialog::TF_ImportRoundDialog(const QString& info, const QString& up, const QString& down, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("F_ImportRoundDialog"));
    setWindowTitle(QStringLiteral("Zaokrąglanie ilości do pełnych opakowań"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* v = new QVBoxLayout(this);
    auto* lab = new QLabel(info);
    lab->setObjectName(QStringLiteral("labInfo"));
    lab->setAlignment(Qt::AlignCenter);
    v->addWidget(lab);
    auto* keys = new QHBoxLayout;
    auto* bUp = new QPushButton(up);
    bUp->setObjectName(QStringLiteral("btnUp"));
    auto* bDown = new QPushButton(down);
    bDown->setObjectName(QStringLiteral("btnDown"));
    auto* bOk = new QPushButton(QStringLiteral("Bez zmian"));
    bOk->setObjectName(QStringLiteral("btnOK"));
    // Enter therefore means "no change" unless another button has the focus.
    bOk->setDefault(true);
    keys->addWidget(bUp);
    keys->addWidget(bDown);
    keys->addWidget(bOk);
    v->addLayout(keys);
    connect(bUp, &QPushButton::clicked, this, [this] {
        m_choice = 1;
        accept();
    });
    connect(bDown, &QPushButton::clicked, this, [this] {
        m_choice = -1;
        accept();
    });
    // Leaves m_choice alone, as does closing the dialog with Esc, which takes the same reject
    // path.
    connect(bOk, &QPushButton::clicked, this, [this] { reject(); });
    setFixedSize(sizeHint());
}

TF_Import::TF_Import(QWidget* parent)
    : TDataWindow(QStringLiteral("F_Import"), QStringLiteral("Import zamówień"), parent) {
    auto* v = new QVBoxLayout(this);
    auto* kod = new QHBoxLayout;
    kod->addWidget(new QLabel(QStringLiteral("Docelowy kod dokumentu")));
    m_listKodDok = new QComboBox;
    m_listKodDok->setObjectName(QStringLiteral("listKodDok"));
    kod->addWidget(m_listKodDok, 1);
    v->addLayout(kod);
    m_listView = new QTreeWidget;
    m_listView->setObjectName(QStringLiteral("listView"));
    m_listView->setHeaderLabels({QStringLiteral("Wybierz"), QStringLiteral("Plik"), QStringLiteral("Data")});
    m_listView->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    m_listView->setRootIsDecorated(false);
    v->addWidget(m_listView, 1);
    m_listLog = new QPlainTextEdit;
    m_listLog->setObjectName(QStringLiteral("listLog"));
    m_listLog->setReadOnly(true);
    v->addWidget(m_listLog, 1);
    auto* keys = new QHBoxLayout;
    const auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        // The buttons are collected so that btnImportClick can disable and enable all of them
        // together.
        m_buttons << b;
        return b;
    };
    auto* otworz = button("btnOpen", QStringLiteral("&Otwórz"));
    auto* all = button("btnSelectAll", QStringLiteral("&Wybierz wszystko"));
    auto* invert = button("btnInvert", QStringLiteral("Odwróć"));
    auto* run = button("btnImport", QStringLiteral("Wykonaj"));
    auto* cancel = button("btnCancel", QStringLiteral("&Zamknij"));
    keys->addWidget(otworz);
    keys->addWidget(all);
    keys->addWidget(invert);
    keys->addStretch(1);
    keys->addWidget(run);
    keys->addWidget(cancel);
    v->addLayout(keys);
    connect(otworz, &QPushButton::clicked, this, [this] { open(); });
    connect(all, &QPushButton::clicked, this, [this] { btnSelectAllClick(); });
    connect(invert, &QPushButton::clicked, this, [this] { btnInvertClick(); });
    connect(run, &QPushButton::clicked, this, [this] { btnImportClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CloseWindow(); });
    RememberSize(560, 460);
}

void TF_Import::AfterShowData() {
    LoadKodyDok();
}

void TF_Import::LoadKodyDok() {
    m_listKodDok->clear();
    if (!MyDB)
        return;
    DbRows rows;
    if (!Guarded([&] { rows = EdiKodyDokZamowien(MyDB->AdoConn1(), G().CurrentMag); }))
        return;
    for (const DbRow& r : rows)
        m_listKodDok->addItem(
            QStringLiteral("%1  %2").arg(r.str(QStringLiteral("KodDok")), 3).arg(r.str(QStringLiteral("Nazwa"))),
            int(r.integer(QStringLiteral("KodDok"))));
    // Adding the first item to an empty combo box selects it. Resetting to -1 makes the user
    // choose a code, and btnImportClick refuses to run until then.
    m_listKodDok->setCurrentIndex(-1);
}

void TF_Import::ScanFolder(const QString& folder) {
    // Both are emptied together, because the items refer to m_files by index.
    m_files.clear();
    m_listView->clear();
    const QDir dir(folder);
    // The name filter ignores case, so "A.XML" is found as well; hidden and system files are
    // listed too. The name order is also the order of import.
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& fi : files) {
        m_files << TF_InputDocument{fi.absoluteFilePath(), fi.lastModified()};
        auto* item = new QTreeWidgetItem(m_listView);
        item->setCheckState(0, Qt::Checked);
        item->setText(1, fi.fileName());
        item->setText(2, fi.lastModified().toString(G().Fmt.ShortDateFormat + QStringLiteral(" hh:mm:ss")));
        item->setTextAlignment(2, Qt::AlignCenter);
        // The entry was appended just above, so the first file gets index 0.
        item->setData(0, Qt::UserRole, int(m_files.size() - 1));
    }
    m_listView->resizeColumnToContents(0);
    m_listView->resizeColumnToContents(1);
}

void TF_Import::open() {
    const QString last = ReadRegValue(QStringLiteral("Import"), QStringLiteral("LastPath"));
    const QString start = last != PrefsOperationError && QDir(last).exists() ? last : QString();
    const QString folder =
        ChooseFile(this, {TPytanieOPlik::Folder, QStringLiteral("Wybierz katalog"), start, {}, {}, {}});
    // Cancelling keeps the list that was there.
    if (folder.isEmpty())
        return;
    WriteRegValue(QStringLiteral("Import"), QStringLiteral("LastPath"), folder);
    ScanFolder(folder);
}

void TF_Import::btnSelectAllClick() {
    CheckAllItems(m_listView);
}

void TF_Import::btnInvertClick() {
    InvertItemChecks(m_listView);
}

void TF_Import::btnImportClick() {
    if (ReadOnly()) {
        ShowInformation(GetMsg(QStringLiteral("MSGBOX_2")));
        return;
    }
    if (m_listKodDok->currentIndex() < 0) {
        ShowError(QStringLiteral("\n") + GetMsg(QStringLiteral("MSGDLG_61")), QStringLiteral("0"));
        return;
    }
    // The warehouse and the document code are read once, so changing the combo box during the run
    // does not affect the files still to come.
    TOrderImportContext ctx;
    ctx.nrMag = G().CurrentMag;
    ctx.kodDok = m_listKodDok->currentData().toInt();
    ctx.askRounding = [](const QString& q, const QString& up, const QString& down) {
        const QString info =
            QStringLiteral("Zamawiana ilość (%1) jest niezgodna z wielkością opakowania.\r\nCzy wyrównać ilość ?")
                .arg(q);
        const int c =
            AskRounding ? AskRounding(info, QStringLiteral("W górę: %1").arg(up), QStringLiteral("W dół: %1").arg(down))
                        : 0;
        // Turns the answer into the quantity to use: for q "10", up "12" and down "6", the answer
        // 1 gives "12", -1 gives "6" and 0 leaves "10".
        return c == 1 ? up : c == -1 ? down : q;
    };
    ctx.message = [](const QString& t) { ShowError(QStringLiteral("\n") + t, QStringLiteral("0")); };
    // The loop processes events and may open message boxes and the rounding question; disabled
    // buttons keep a second import or a new folder from starting meanwhile.
    for (QPushButton* b : m_buttons)
        b->setEnabled(false);
    for (int i = 0; i < m_listView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = m_listView->topLevelItem(i);
        if (it->checkState(0) != Qt::Checked)
            continue;
        const QString path = m_files.value(it->data(0, Qt::UserRole).toInt()).path;
        QStringList log;
        QString uid;
        const QString error = ImportOrderFile(MyDB->AdoConn1(), path, ctx, log, &uid);
        // Replaces the text, so the log shows the last processed file only. It is set before the
        // error check, so a failed file's log can be read too.
        m_listLog->setPlainText(log.join(QLatin1Char('\n')));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!error.isEmpty()) {
            ShowError(QStringLiteral("\n") + error, QStringLiteral("0"));
            // Leaves the loop, not the method, so the buttons below are enabled again. The failed
            // file and the ones after it stay ticked and are not moved.
            break;
        }
        if (ZamowienieDodane)
            ZamowienieDodane(uid);
        // The tick goes only when MoveToDone returns true.
        if (MoveToDone(path))
            it->setCheckState(0, Qt::Unchecked);
    }
    for (QPushButton* b : m_buttons)
        b->setEnabled(true);
}

// Opens the import only while the orders window is the active one in its MDI area; false means
// nothing was opened.
bool PokazImportZamowien() {
    QWidget* orders = FindOpenForm(QStringLiteral("TF_tbl_Zamowienia"));
    QMdiSubWindow* sub = orders ? SubWindowOf(orders) : nullptr;
    if (!sub || !sub->mdiArea() || sub->mdiArea()->activeSubWindow() != sub)
        return false;
    ShowMyForm(QStringLiteral("TF_Import"));
    return true;
}

void InstallImportWindow() {
    InstallFormClass(QStringLiteral("TF_Import"), QStringLiteral("Import zamówień"), [] { return new TF_Import(); });
}

} // namespace kalvero
