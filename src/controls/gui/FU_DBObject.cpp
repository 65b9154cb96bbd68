/*
 * Shows and keeps the files attached to the current row of a master dataset. RefreshFileList reads
 * that master's rows into m_obj and fills FList; opening, saving, deleting and previewing then go
 * through SelectedFileName, which moves m_obj to the selected item's row. OpenSelected hands a
 * temporary copy to the desktop and notes it in m_opened, and CheckOpenedFiles sends changed
 * copies back to the database. MasterDataSet and SetObjTable must be set before RefreshFileList,
 * as without a table accepted by IsObjTable no files are read or stored.
 */
#include "FU_DBObject.h"

#include "FU_Dialog.h"
#include "U_ControlsDb.h"
#include "U_DbConnection.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// The only file tables this panel writes to.
QByteArray IconBytes(const QIcon& icon) {
    QPixmap pm = icon.pixmap(32, 32);
    // The icon may have no picture to give; a white square then stands in, so the row still gets a
    // PNG.
    if (pm.isNull()) {
        pm = QPixmap(32, 32);
        pm.fill(Qt::white);
    }
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    pm.save(&buf, "PNG");
    return out;
}

// Empty or unreadable bytes fall back to the general file icon, so a damaged FileIcon does not
// keep a file out of the list.
QIcon IconFromBytes(const QByteArray& b) {
    QPixmap pm;
    if (!b.isEmpty() && pm.loadFromData(b))
        return QIcon(pm);
    return QFileIconProvider().icon(QFileIconProvider::File);
}

// CheckOpenedFiles compares these digests, so the contents of an opened file need not be kept in
// memory.
QByteArray Hash(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

} // namespace

// Builds and connects the controls without reading any data. The form has two direct child
// widgets, ObjViewPanel and InfoPan, which EmbedInto can later move into a host.
TF_DBObject::TF_DBObject(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("F_DBObject"));
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);

    ObjViewPanel = new QWidget(this);
    ObjViewPanel->setObjectName(QStringLiteral("ObjViewPanel"));
    auto* view = new QHBoxLayout(ObjViewPanel);
    view->setContentsMargins(0, 0, 0, 0);

    ObjFilesPan = new QWidget(ObjViewPanel);
    ObjFilesPan->setObjectName(QStringLiteral("ObjFilesPan"));
    ObjFilesPan->setFixedWidth(164);
    auto* files = new QVBoxLayout(ObjFilesPan);
    files->setContentsMargins(0, 0, 0, 0);
    FileCtrlPan = new QWidget(ObjFilesPan);
    FileCtrlPan->setObjectName(QStringLiteral("FileCtrlPan"));
    auto* buttons = new QHBoxLayout(FileCtrlPan);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);
    auto button = [this, buttons](const char* name, const QString& text) {
        auto* b = new QPushButton(text, FileCtrlPan);
        b->setObjectName(QString::fromLatin1(name));
        b->setFlat(true);
        buttons->addWidget(b);
        return b;
    };
    btnPOpen = button("btnPOpen", QStringLiteral("Otwórz"));
    btnPAdd = button("btnPAdd", QStringLiteral("Dodaj"));
    btnPSave = button("btnPSave", QStringLiteral("Zapisz"));
    btnPDel = button("btnPDel", QStringLiteral("Usuń"));
    // The list of files is narrow, but never narrower than its buttons' captions.
    ObjFilesPan->setFixedWidth(qMax(164, FileCtrlPan->sizeHint().width()));
    files->addWidget(FileCtrlPan);
    FList = new QListWidget(ObjFilesPan);
    FList->setObjectName(QStringLiteral("FList"));
    FList->setViewMode(QListView::ListMode);
    FList->setIconSize(QSize(32, 32));
    FList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setToolTip(QStringLiteral("Zaznacz plik do podglądu"));
    files->addWidget(FList, 1);
    view->addWidget(ObjFilesPan);

    ObjPreviewPan = new QGroupBox(QStringLiteral("Podgląd"), ObjViewPanel);
    ObjPreviewPan->setObjectName(QStringLiteral("ObjPreviewPan"));
    auto* preview = new QVBoxLayout(ObjPreviewPan);
    Ole = new QLabel(ObjPreviewPan);
    Ole->setObjectName(QStringLiteral("Ole"));
    Ole->setAlignment(Qt::AlignCenter);
    Ole->setWordWrap(true);
    // Lets the panel shrink below the picture shown; by default a label asks for at least the size
    // of its pixmap.
    Ole->setMinimumSize(1, 1);
    preview->addWidget(Ole, 1);
    view->addWidget(ObjPreviewPan, 1);
    top->addWidget(ObjViewPanel, 1);

    InfoPan = new QLabel(QStringLiteral("OK"), this);
    InfoPan->setObjectName(QStringLiteral("InfoPan"));
    InfoPan->setFrameShape(QFrame::Panel);
    InfoPan->setFrameShadow(QFrame::Sunken);
    InfoPan->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    top->addWidget(InfoPan);

    connect(btnPOpen, &QPushButton::clicked, this, &TF_DBObject::OpenSelected);
    connect(btnPSave, &QPushButton::clicked, this, &TF_DBObject::SaveSelected);
    connect(btnPDel, &QPushButton::clicked, this, &TF_DBObject::DeleteSelected);
    connect(btnPAdd, &QPushButton::clicked, this, [this] {
        const QStringList paths = ChooseFilesToOpen(this);
        if (!paths.isEmpty())
            AddFiles(paths);
    });
    // A single click only selects the file for the buttons; its contents are read for the preview
    // on a double click.
    connect(FList, &QListWidget::itemDoubleClicked, this, [this] { PreviewSelected(); });

    // Changes made in the desktop's program come back when the user returns, and on a slow timer meanwhile.
    m_watch = new QTimer(this);
    // The timer does not run yet: OpenSelected starts it, and CheckOpenedFiles stops it when no
    // copy is left to watch.
    m_watch->setInterval(3000);
    connect(m_watch, &QTimer::timeout, this, [this] { CheckOpenedFiles(); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive)
            CheckOpenedFiles();
    });
}

// This body runs before m_temp is destroyed, which matters because QTemporaryDir deletes its
// folder together with the edited copies.
TF_DBObject::~TF_DBObject() {
    // Last chance to store files the user edited outside; a window going away cannot report.
    RunOptional(QStringLiteral("TF_DBObject.Destroy"), [this] { CheckOpenedFiles(); });
}

// m_obj is taken in any case, but m_table stays empty for a name that IsObjTable refuses, and
// RefreshFileList and storeFile then leave the dataset alone. A dataset that now holds a query
// instead of a table gives its name through the ObjTableName property stored by an earlier call.
void TF_DBObject::SetObjTable(TDataSet* table) {
    m_obj = table;
    m_table.clear();
    if (!table)
        return;
    const QString name = table->isTable() ? table->tableName() : table->property("ObjTableName").toString();
    if (IsObjTable(name)) {
        m_table = name;
        // Remember the table: the dataset is re-pointed at the current record's files only.
        table->setProperty("ObjTableName", name);
    }
}

QString TF_DBObject::tableName() const {
    return m_table;
}

// Adds a tab with a file panel in it. The list stays empty until RefreshFileList is called.
// EmbedInto makes the page the parent in place of owner, so the returned object belongs to the
// page and must not be used after it is gone.
TF_DBObject* TF_DBObject::AddPage(QTabWidget* pages, QWidget* owner, TDataSet* master, const QString& objTable,
                                  const QString& caption) {
    auto* page = new QWidget(pages);
    page->setObjectName(QStringLiteral("panZalaczniki"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    auto* files = new TF_DBObject(owner);
    files->MasterDataSet = master;
    if (MyDB)
        files->SetObjTable(MyDB->DataSet(objTable));
    files->EmbedInto(page);
    pages->addTab(page, caption);
    return files;
}

// Moves the direct children into the host's layout, which is created when missing. They go in the
// order they were made, so the message line stays below the list. findChildren returns a list of
// its own, so changing parents inside the loop does not disturb it.
void TF_DBObject::EmbedInto(QWidget* panel) {
    if (!panel)
        return;
    QLayout* l = panel->layout();
    if (!l) {
        l = new QVBoxLayout(panel);
        l->setContentsMargins(0, 0, 0, 0);
    }
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        w->setParent(panel);
        l->addWidget(w);
        // setParent hides a widget, so each one has to be shown again.
        w->show();
    }
    // The form itself stays hidden and goes with the host, as its controls do.
    hide();
    setParent(panel);
}

void TF_DBObject::ShowInfo(const QString& text) {
    InfoPan->setText(text);
    InfoPan->repaint();
}

QString TF_DBObject::InfoText() const {
    return InfoPan->text();
}

// InfoPan lies outside ObjViewPanel, so messages stay readable while the list and buttons are
// locked.
void TF_DBObject::setPanelEnabled(bool on) {
    ObjViewPanel->setEnabled(on);
}

// Key of the current master row, bound in the list query and stored with new files as UID_MainTab.
// It is empty when the master is missing, closed or without rows, or has no UID field.
QString TF_DBObject::masterUid() const {
    if (!MasterDataSet || !MasterDataSet->active() || MasterDataSet->isEmpty())
        return QString();
    TField* f = MasterDataSet->findField(QStringLiteral("UID"));
    return f ? f->asString() : QString();
}

void TF_DBObject::clearPreview() {
    Ole->clear();
}

// Replaces the list with the files of the current master row. The panel does not listen to the
// master's moves, so this must be called again after each one.
void TF_DBObject::RefreshFileList() {
    clearPreview();
    FList->clear();
    if (m_obj && !m_table.isEmpty()) {
        // Only the current record's files are read, by a bound key.
        m_obj->setSQL(ObjectFilesSql(m_table), {masterUid()});
        // The rows come from a query, so the table and key for writing back are named here; the
        // updateBatch calls in storeFile and DeleteSelected rely on them.
        m_obj->setUpdateTable(m_table);
        m_obj->setKeyFields({QStringLiteral("UID")});
        m_obj->open();
        loadList();
    }
    // Without a master row there is nothing to attach a file to, so the list and buttons are
    // locked.
    setPanelEnabled(MasterDataSet && MasterDataSet->active() && !MasterDataSet->isEmpty());
}

// Leaves m_obj past its last row; later actions find their row again through SelectedFileName.
void TF_DBObject::loadList() {
    ShowInfo(QStringLiteral("Ładowanie listy zbiorów"));
    SetDBState(5);
    m_obj->first();
    while (!m_obj->eof()) {
        addRowToList();
        m_obj->next();
    }
    SetDBState(0);
    ShowInfo(QStringLiteral("Lista zbiorów załadowana. (%1)").arg(m_obj->recordCount()));
}

// The file name is the only tie between a list item and its row, so a second row of the same name
// gets no item.
void TF_DBObject::addRowToList() {
    const QString name = m_obj->fieldByName(QStringLiteral("FileName")).asString();
    if (!FList->findItems(name, Qt::MatchExactly).isEmpty())
        return;
    const QByteArray icon = m_obj->fieldByName(QStringLiteral("FileIcon")).value().toByteArray();
    FList->addItem(new QListWidgetItem(IconFromBytes(icon), name));
}

// Lists the file before it is stored; if storing fails, AddFiles removes the item unless the table
// holds that name. The result is true for a name already listed too, since storeFile must still
// replace its contents, and false for a missing path or a folder.
bool TF_DBObject::addToList(const QString& path) {
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        return false;
    if (FList->findItems(fi.fileName(), Qt::MatchExactly).isEmpty())
        FList->addItem(new QListWidgetItem(QFileIconProvider().icon(fi), fi.fileName()));
    return true;
}

// Reads the whole file into memory and writes it as one row of the current master. The read comes
// first, so a file that cannot be opened throws before the dataset is touched.
void TF_DBObject::storeFile(const QString& path) {
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile() || !m_obj || m_table.isEmpty())
        return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    const QByteArray data = f.readAll();
    const QString uid = masterUid();
    // A file of a name the record already holds replaces that file's contents instead of hiding behind it.
    if (m_obj->locate({QStringLiteral("FileName")}, {fi.fileName()})) {
        m_obj->edit();
    } else {
        // Only a new row needs its master key and name; a replaced row was found by that name
        // among this master's files.
        m_obj->append();
        m_obj->fieldByName(QStringLiteral("UID_MainTab")).setValue(uid);
        m_obj->fieldByName(QStringLiteral("FileName")).setValue(fi.fileName());
    }
    m_obj->fieldByName(QStringLiteral("FileIcon")).setValue(IconBytes(QFileIconProvider().icon(fi)));
    m_obj->fieldByName(QStringLiteral("FileData")).setValue(data);
    m_obj->post();
    // post leaves the row in the batch and updateBatch sends it. After a failure the batch is
    // dropped, or the refused row would still be there when the next file is stored.
    try {
        m_obj->updateBatch();
    } catch (...) {
        m_obj->cancelBatch();
        throw;
    }
    m_obj->requery();
    // The re-read may move the position, so the stored file is made the current row again.
    m_obj->locate({QStringLiteral("FileName")}, {fi.fileName()});
}

// Each path is tried on its own: a failure is logged and the loop goes on with the next one. The
// panel is locked meanwhile, so the user cannot start an action that moves m_obj in the middle of
// a store.
void TF_DBObject::AddFiles(const QStringList& paths) {
    setPanelEnabled(false);
    SetDBState(1);
    for (const QString& p : paths) {
        ShowInfo(QStringLiteral("Dodawanie zbioru '%1' do listy").arg(p));
        try {
            if (addToList(p))
                storeFile(p);
        } catch (...) {
            LogCaughtError(QStringLiteral("TF_DBObject.AddFiles"), std::current_exception());
            // The list shows only what the table holds for this file.
            for (QListWidgetItem* it : FList->findItems(QFileInfo(p).fileName(), Qt::MatchExactly))
                if (m_obj && !m_obj->locate({QStringLiteral("FileName")}, {it->text()}))
                    delete it;
            ShowInfo(QStringLiteral("Błąd. Dodanie zbioru do listy nie powiodło się"));
            continue;
        }
    }
    SetDBState(0);
    setPanelEnabled(true);
    if (!InfoText().startsWith(QStringLiteral("Błąd")))
        ShowInfo(QStringLiteral("OK"));
}

// Callers need its side effect: m_obj is left on the selected file's row, so they can read
// FileData or delete at once. An empty result means nothing is selected, the dataset is closed or
// the row was not found.
QString TF_DBObject::SelectedFileName() {
    QListWidgetItem* it = FList->currentItem();
    // An item can stay current after its selection is cleared, so both are tested.
    if (!it || !it->isSelected() || !m_obj || !m_obj->active())
        return QString();
    if (!m_obj->locate({QStringLiteral("FileName")}, {it->text()}))
        return QString();
    return it->text();
}

// Cuts a stored name to its last part, with folders written in either style. "C:\docs\raport.pdf"
// becomes "C:/docs/raport.pdf" and then "raport.pdf"; "../../lista.txt" becomes "lista.txt".
// Control characters and outer spaces are dropped too, and a name that ends up empty, "." or ".."
// is replaced by "plik".
QString TF_DBObject::SafeBaseName(const QString& storedName) {
    QString n = storedName;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    n = n.section(QLatin1Char('/'), -1);
    QString clean;
    for (const QChar c : n)
        if (c.unicode() >= 32 && c != QChar(127))
            clean += c;
    clean = clean.trimmed();
    if (clean.isEmpty() || clean == QLatin1String(".") || clean == QLatin1String(".."))
        clean = QStringLiteral("plik");
    return clean;
}

// The folder is made on first use and then shared by the files this panel opens.
QString TF_DBObject::TempFolder() {
    if (!m_temp) {
        // QTemporaryDir makes the folder with mkdtemp: only this user can enter it.
        // Under the session's temporary folder when it names a usable one, else the system's.
        QString parent = G().TempDir;
        if (parent.isEmpty() || QDir::cleanPath(parent) == QLatin1String("/") || !QFileInfo(parent).isDir() ||
            !QFileInfo(parent).isWritable())
            parent = QDir::tempPath();
        const QString base = QDir::cleanPath(parent) + QStringLiteral("/kalvero-pliki-XXXXXX");
        m_temp = std::make_unique<QTemporaryDir>(base);
        if (!m_temp->isValid())
            throw std::runtime_error("cannot create the private temporary folder");
        QFile::setPermissions(m_temp->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return m_temp->path();
}

// The counter names the subfolder: the first opened raport.pdf gets <root>/1/raport.pdf and the
// next one <root>/2/raport.pdf.
QString TF_DBObject::TempPathFor(const QString& storedName) {
    // Links in the folder's path are resolved here once, and the finished path is checked against
    // this same root below.
    const QString root = QDir(TempFolder()).canonicalPath();
    // Each opened file gets a folder of its own, so two files of one name never overwrite each other.
    const QString dir = root + QLatin1Char('/') + QString::number(++m_openCount);
    if (!QDir().mkpath(dir))
        throw std::runtime_error("cannot create a folder in the private temporary folder");
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = QDir::cleanPath(dir + QLatin1Char('/') + SafeBaseName(storedName));
    if (!path.startsWith(root + QLatin1Char('/')))
        throw std::runtime_error("a stored file name leads outside the temporary folder");
    return path;
}

// Writes the stored contents to a copy, notes its state and only then lets the desktop open it, so
// the first check already has something to compare with.
void TF_DBObject::OpenSelected() {
    const QString name = SelectedFileName();
    if (name.isEmpty())
        return;
    ShowInfo(QStringLiteral("Otwieranie pliku przez system"));
    const QByteArray data = m_obj->fieldByName(QStringLiteral("FileData")).value().toByteArray();
    const QString path = TempPathFor(name);
    QFile f(path);
    // NewOnly refuses to write over an existing file; the numbered folder from TempPathFor is
    // meant to be empty.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw std::runtime_error("cannot write " + path.toStdString());
    f.write(data);
    f.close();
    Opened o;
    o.path = path;
    // The copy carries its own table and row key, because the list may show another record by the
    // time the edit comes back.
    o.table = m_table;
    o.uid = m_obj->fieldByName(QStringLiteral("UID")).asString();
    o.aktualizacja = ObjectFileStamp(*m_obj->connection(), m_table, o.uid);
    o.hash = Hash(data);
    // Taken after the file is closed, so writing the copy does not itself count as a change.
    o.modified = QFileInfo(path).lastModified();
    m_opened << o;
    m_watch->start();
    const QUrl url = QUrl::fromLocalFile(path);
    OpenWithDesktop(url);
    ShowInfo(QStringLiteral("OK"));
}

// Looks at each copy in two steps: first the modification time, which is cheap, then a hash of the
// contents. Returns how many files were written to the database.
int TF_DBObject::CheckOpenedFiles() {
    int written = 0;
    for (int i = 0; i < m_opened.size(); ++i) {
        Opened& o = m_opened[i];
        const QFileInfo fi(o.path);
        if (!fi.exists() || fi.lastModified() == o.modified)
            continue;
        QFile f(o.path);
        if (!f.open(QIODevice::ReadOnly))
            continue; // still being written; the next check takes it
        const QByteArray data = f.readAll();
        o.modified = fi.lastModified();
        const QByteArray h = Hash(data);
        // The file was saved again with the same contents: there is nothing to send, and the time
        // noted above keeps the next check from reading it again.
        if (h == o.hash)
            continue;
        TDataSet* ds = m_obj;
        if (!ds || !ds->connection() || !IsObjTable(o.table))
            continue;
        DbConnection& c = *ds->connection();
        // Written only over the version that was opened; a row changed by someone else is left to them.
        const QString stamp = UpdateObjectFile(c, o.table, o.uid, data, o.aktualizacja);
        if (stamp.isEmpty()) {
            ShowInfo(QStringLiteral("Plik '%1' został w międzyczasie zmieniony lub usunięty przez innego użytkownika. "
                                    "Zmian nie zapisano w bazie danych")
                         .arg(fi.fileName()));
            // Stepping back keeps the loop from missing an entry: removing index 1 of three moves
            // the old 2 to 1, and after i-- and ++i the loop looks at 1 again. The reference o
            // must not be used after this line.
            m_opened.removeAt(i--);
            continue;
        }
        // The new hash and stamp become the base for this copy's next save; with the old stamp the
        // user's own earlier save would look like someone else's change.
        o.hash = h;
        o.aktualizacja = stamp;
        ++written;
        ShowInfo(QStringLiteral("Zapisano zmiany pliku '%1' w bazie danych").arg(fi.fileName()));
    }
    // Entries leave m_opened only when their row was refused, so the timer keeps running while one
    // copy is still watched.
    if (m_opened.isEmpty())
        m_watch->stop();
    return written;
}

// SafeBaseName gives the dialog a plain file name even when the stored name holds folders.
void TF_DBObject::SaveSelected() {
    const QString name = SelectedFileName();
    if (name.isEmpty())
        return;
    const QString target = ChooseFileToSave(this, QString(), SafeBaseName(name));
    if (target.isEmpty())
        return;
    ShowInfo(QStringLiteral("Zapis zbioru do pliku"));
    setPanelEnabled(false);
    QFile f(target);
    const bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    f.write(m_obj->fieldByName(QStringLiteral("FileData")).value().toByteArray()) >= 0;
    // Unlocked before the result is tested, so a failed write does not leave the panel disabled.
    setPanelEnabled(true);
    if (!ok)
        throw std::runtime_error("cannot write " + target.toStdString());
    ShowInfo(QStringLiteral("OK"));
}

// Goes by the contents, not the name: what Qt can load as an image is drawn, other data is shown
// as text, and data with a zero byte shows only its file name. An error while reading or drawing
// is logged and told in InfoPan instead of being thrown.
void TF_DBObject::PreviewSelected() {
    clearPreview();
    const QString name = SelectedFileName();
    if (name.isEmpty()) {
        ShowInfo(QStringLiteral("OK"));
        return;
    }
    try {
        ShowInfo(QStringLiteral("Otwieranie pliku '%1' do podglądu").arg(name));
        const QByteArray data = m_obj->fieldByName(QStringLiteral("FileData")).value().toByteArray();
        ShowInfo(QStringLiteral("Otwarty, ładowanie do okna"));
        // The preview reads the contents in memory; no copy is left on disk.
        QImage img;
        if (img.loadFromData(data)) {
            // The picture is fitted to the label with its proportions kept: 1600 x 1200 in a 400 x
            // 400 label becomes 400 x 300. expandedTo keeps the target box at 64 x 64 or more
            // while the label is still tiny.
            Ole->setPixmap(QPixmap::fromImage(img).scaled(Ole->size().expandedTo(QSize(64, 64)), Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation));
        } else {
            // At most the first 20000 bytes are shown, but the zero byte is looked for in the
            // whole contents.
            const QString text = QString::fromUtf8(data.left(20000));
            const bool printable = !data.contains('\0');
            Ole->setText(printable ? text : name);
            Ole->setAlignment(printable ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignCenter);
        }
        ShowInfo(QStringLiteral("Bieżący plik: '%1'").arg(name));
    } catch (...) {
        LogCaughtError(QStringLiteral("TF_DBObject.Preview"), std::current_exception());
        ShowInfo(QStringLiteral("Błąd otwarcia pliku do podglądu"));
    }
}

// The item leaves the list only after updateBatch has succeeded, so after a refusal the list still
// matches the table.
void TF_DBObject::DeleteSelected() {
    const QString name = SelectedFileName();
    if (name.isEmpty())
        return;
    ShowInfo(QStringLiteral("Usuwanie zbioru z listy"));
    try {
        m_obj->deleteRecord();
        m_obj->updateBatch();
        // Deleting a QListWidgetItem also takes it out of its list.
        delete FList->currentItem();
        m_obj->requery();
        clearPreview();
        repaint();
    } catch (...) {
        // The file stays: the user is told why, and the list goes back to what the table holds.
        const std::exception_ptr error = std::current_exception();
        // Drops the held deletion from the batch. It runs through RunOptional so that a failure
        // here does not take the place of the first error, which is the one shown to the user.
        RunOptional(QStringLiteral("TF_DBObject.DeleteSelected"), [this] { m_obj->cancelBatch(); });
        ShowInfo(QStringLiteral("OK"));
        HandleException(this, error);
        return;
    }
    ShowInfo(QStringLiteral("OK"));
}

} // namespace kalvero
