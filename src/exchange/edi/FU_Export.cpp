/*
 * Lists sales documents with check boxes and writes each checked one as an EDI file into a folder
 * the user picks. PokazEksportDokumentu fills the one shared holder and opens the window;
 * AfterShowData takes the type and number from it, and LoadDocumentList builds the list.
 * btnSaveClick then reuses the same holder for one document after another: load, build the XML,
 * write, untick, mark as exported, stopping at the first load, build or write failure. During that
 * loop m_running keeps the list from being rebuilt, since the loop holds pointers to its items.
 */
#include "FU_Export.h"

#include "FU_Dialog.h"
#include "FU_Search.h"
#include "FU_tbl_DokSprzedazy.h"
#include "U_Common.h"
#include "U_EdiChecks.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MyDB.h"
#include "U_RegPrefs.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kalvero {

// One holder for the whole program, created on the first call. Both PokazEksportDokumentu and each
// step of btnSaveClick overwrite it, so after a run it no longer describes the document the window
// was opened for.
TF_DocToExport& DocToExport() {
    static TF_DocToExport holder;
    return holder;
}

TF_Export::TF_Export(QWidget* parent)
    : TDataWindow(QStringLiteral("F_Export"), QStringLiteral("Eksport dokumentu"), parent) {
    setMinimumSize(380, 270);
    auto* v = new QVBoxLayout(this);
    m_panControl = new QWidget;
    auto* top = new QHBoxLayout(m_panControl);
    top->setContentsMargins(0, 0, 0, 0);
    m_edDokumenty = new QLineEdit;
    m_edDokumenty->setObjectName(QStringLiteral("edDokumenty"));
    m_edDokumenty->setToolTip(QStringLiteral("Wpisz numery dokumentów po przecinku i zakresy, np:\n1, 2, 3, 10-20"));
    m_edDokumenty->setPlaceholderText(QStringLiteral("1, 2, 3, 10-20"));
    auto* szukaj = new QPushButton(QStringLiteral("Szukaj"));
    szukaj->setObjectName(QStringLiteral("btnSzukaj"));
    top->addWidget(m_edDokumenty, 1);
    top->addWidget(szukaj);
    v->addWidget(m_panControl);
    m_listView = new QTreeWidget;
    m_listView->setObjectName(QStringLiteral("listView"));
    m_listView->setHeaderLabels({QStringLiteral("Wybierz"), QStringLiteral("Opis"), QStringLiteral("UID")});
    // The hidden column carries the document's UID, which btnSaveClick reads back to load the
    // document and to mark it as exported.
    m_listView->setColumnHidden(2, true);
    m_listView->setRootIsDecorated(false);
    v->addWidget(m_listView, 1);
    m_cbDeliveryDate = new QCheckBox(QStringLiteral("Data dostawy = data wystawienia faktury"));
    m_cbDeliveryDate->setObjectName(QStringLiteral("cbDeliveryDateFromInvoice"));
    v->addWidget(m_cbDeliveryDate);
    auto* prg = new QHBoxLayout;
    m_panPrg = new QLabel(QStringLiteral("Postęp"));
    m_panPrg->setObjectName(QStringLiteral("panPrg"));
    m_prgBar = new QProgressBar;
    m_prgBar->setObjectName(QStringLiteral("prgBar"));
    prg->addWidget(m_panPrg);
    prg->addWidget(m_prgBar, 1);
    v->addLayout(prg);
    m_panButtons = new QWidget;
    auto* keys = new QHBoxLayout(m_panButtons);
    keys->setContentsMargins(0, 0, 0, 0);
    auto* all = new QPushButton(QStringLiteral("&Wybierz wszystko"));
    all->setObjectName(QStringLiteral("btnSelectAll"));
    auto* invert = new QPushButton(QStringLiteral("Odwróć"));
    invert->setObjectName(QStringLiteral("btnInvert"));
    auto* save = new QPushButton(QStringLiteral("Wykonaj"));
    save->setObjectName(QStringLiteral("btnSave"));
    auto* cancel = new QPushButton(QStringLiteral("&Zamknij"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    keys->addWidget(all);
    keys->addWidget(invert);
    keys->addStretch(1);
    keys->addWidget(save);
    keys->addWidget(cancel);
    v->addWidget(m_panButtons);

    connect(szukaj, &QPushButton::clicked, this, [this, szukaj] {
        // The search over the sales documents of this type and warehouse; what it finds joins the numbers when the
        // user comes back to the number field.
        if (!F_Search)
            return;
        F_Search->ShowSearch(QStringLiteral("tblDokSprzedazy"), false, szukaj);
        F_Search->SetKeyValue(QStringLiteral("Typ"), m_typ, true);
        F_Search->SetKeyValue(QStringLiteral("NrMag"), QString::number(G().CurrentMag), true);
    });
    // The filter sees the field gain focus, which is when eventFilter merges the search result
    // into the numbers.
    m_edDokumenty->installEventFilter(this);
    connect(m_edDokumenty, &QLineEdit::editingFinished, this, [this] { LoadDocumentList(m_edDokumenty->text()); });
    connect(all, &QPushButton::clicked, this, [this] { btnSelectAllClick(); });
    connect(invert, &QPushButton::clicked, this, [this] { btnInvertClick(); });
    connect(save, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CloseWindow(); });
    // Bound to clicked, not toggled: the setChecked call in AfterShowData then does not write the
    // setting back to the database.
    connect(m_cbDeliveryDate, &QCheckBox::clicked, this, [this](bool on) {
        // The setting is the database's, for everyone, at once.
        Guarded([&] {
            if (SysVars) {
                SysVars->SetValueI(QStringLiteral("EDI"), QStringLiteral("DeliveryDate"), on ? 1 : 0);
                SysVars->LoadAll();
            }
        });
    });
    RememberSize(560, 380);
}

// Only adds the found keys to the field's text and passes the event on to the base class. The list
// itself is reloaded later, when editingFinished fires on Enter or on leaving the field.
bool TF_Export::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edDokumenty && event->type() == QEvent::FocusIn && F_Search &&
        !F_Search->ResultKeyList.trimmed().isEmpty())
        m_edDokumenty->setText(
            AddUniqueToList(m_edDokumenty->text(), F_Search->ResultKeyList.trimmed(), QStringLiteral(",")));
    return TDataWindow::eventFilter(watched, event);
}

void TF_Export::AfterShowData() {
    const TF_DocToExport& doc = DocToExport();
    setWindowTitle(QStringLiteral("Eksport dokumentu - ") + doc.Opis);
    m_cbDeliveryDate->setChecked(SysVars &&
                                 SysVars->GetValueI(QStringLiteral("EDI"), QStringLiteral("DeliveryDate")) != 0);
    m_edDokumenty->setText(doc.Value(QStringLiteral("NrDokumentu")));
    // The type is copied because a run loads other documents into the holder; later reloads of the
    // list rely on this copy. It has to be set before LoadDocumentList, which lists nothing for an
    // empty type.
    m_typ = doc.Value(QStringLiteral("Typ"));
    // setText does not emit editingFinished, so the first load has to be asked for here.
    LoadDocumentList(m_edDokumenty->text());
}

void TF_Export::LoadDocumentList(const QString& numery) {
    // Leaving the number field while a run disables it must not replace the items being exported.
    if (m_running)
        return;
    // Cleared before anything can fail: after an error the list is empty and does not show
    // documents that no longer match the numbers.
    m_listView->clear();
    if (!MyDB || m_typ.isEmpty())
        return;
    // There are two ways to fail: an exception makes Guarded return false, while a message left in
    // `error` is shown as a warning. Either way no rows are listed.
    QString error;
    DbRows rows;
    if (!Guarded([&] {
            rows = EdiDocumentList(MyDB->AdoConn1(), SysVars ? SysVars->BiezacyOkres : QString(), G().CurrentMag, m_typ,
                                   numery, &error);
        }))
        return;
    if (!error.isEmpty()) {
        ShowWarning(error);
        return;
    }
    for (const DbRow& r : rows) {
        auto* item = new QTreeWidgetItem(m_listView);
        // A document starts checked only when its ILN is not null; the user can still tick the
        // others by hand.
        item->setCheckState(0, r.isNull(QStringLiteral("ILN")) ? Qt::Unchecked : Qt::Checked);
        item->setData(0, Qt::UserRole, r.integer(QStringLiteral("NrDokumentu")));
        item->setText(1, EdiListDescription(r));
        item->setText(2, r.str(QStringLiteral("DokUID")));
    }
    m_listView->resizeColumnToContents(0);
}

void TF_Export::btnSelectAllClick() {
    CheckAllItems(m_listView);
}

void TF_Export::btnInvertClick() {
    InvertItemChecks(m_listView);
}

// Shows, for example, "Postęp: 2/5" and lets the window repaint in the middle of the loop. User
// input is excluded, so a click made meanwhile waits in the queue and cannot start a handler
// inside the run.
void TF_Export::progress(int k, int n) {
    m_panPrg->setText(QStringLiteral("Postęp: %1/%2").arg(k).arg(n));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_Export::btnSaveClick() {
    if (ReadOnly()) {
        ShowInformation(GetMsg(QStringLiteral("MSGBOX_2")));
        return;
    }
    // The choice is fixed before the run, because items are unticked as their files are written.
    // The pointers stay valid only while nobody clears the list, which is what m_running ensures
    // in LoadDocumentList.
    QList<QTreeWidgetItem*> checked;
    for (int i = 0; i < m_listView->topLevelItemCount(); ++i)
        if (m_listView->topLevelItem(i)->checkState(0) == Qt::Checked)
            checked << m_listView->topLevelItem(i);
    const int n = int(checked.size());
    QString error;
    bool finished = false;
    progress(0, n);
    if (n < 1) {
        error = QStringLiteral("Nie wybrano żadnych dokumentów");
    } else {
        const QString last = ReadRegValue(QStringLiteral("Export"), QStringLiteral("LastPath"));
        // The remembered folder is offered only when the setting could be read and the folder
        // still exists; otherwise the dialog gets no starting place.
        const QString start = last != PrefsOperationError && QDir(last).exists() ? last : QString();
        const QString folder =
            ChooseFile(this, {TPytanieOPlik::Folder, QStringLiteral("Wybierz katalog"), start, {}, {}, {}});
        // Cancelling the folder choice leaves both `error` empty and `finished` false, so the
        // window stays open without a message.
        if (!folder.isEmpty()) {
            WriteRegValue(QStringLiteral("Export"), QStringLiteral("LastPath"), folder);
            // Must be set before the panels are disabled below: disabling the focused number field
            // makes it lose focus, which can fire editingFinished and so LoadDocumentList.
            m_running = true;
            DbConnection& c = MyDB->AdoConn1();
            int k = 0;
            for (QTreeWidgetItem* it : checked) {
                progress(++k, n);
                const QString opis = it->text(1);
                TF_DocToExport& doc = DocToExport();
                // Stays false both when EdiLoadDocument returns false and when the database
                // throws; the exception is only logged, and the user gets the one message below.
                bool loaded = false;
                try {
                    loaded = EdiLoadDocument(c, it->text(2), doc);
                } catch (const EDatabaseError&) {
                    LogCaughtError(objectName(), std::current_exception());
                }
                if (!loaded) {
                    error = QStringLiteral("Błąd pobierania dokumentu '%1'").arg(opis);
                    break;
                }
                m_panButtons->setEnabled(false);
                m_panControl->setEnabled(false);
                bool built = false;
                try {
                    BuildEdiDocument(c, doc, m_xml);
                    built = true;
                } catch (const std::exception&) {
                    LogCaughtError(objectName(), std::current_exception());
                }
                // Enabled again before the result is looked at, so a failed build does not leave
                // the window locked.
                m_panButtons->setEnabled(true);
                m_panControl->setEnabled(true);
                if (!built) {
                    error = QStringLiteral("Błąd eksportu dokumentu '%1'").arg(opis);
                    break;
                }
                const QString name = EdiFileName(doc);
                const QString path = QDir(folder).filePath(name);
                // Never over another file: the file is created only when no file of that name exists.
                QFile f(path);
                if (f.exists()) {
                    error = QStringLiteral("Błąd zapisu dokumentu '%1'\nPlik %2 istnieje").arg(opis, name);
                    break;
                }
                const QByteArray bytes = m_xml.GetXmlText();
                if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(bytes) != bytes.size() ||
                    !f.flush()) {
                    f.close();
                    f.remove();
                    error = QStringLiteral("Błąd zapisu dokumentu '%1'").arg(opis);
                    break;
                }
                f.close();
                // Unticked only once the file is written, so the ticks show what is left. With
                // three documents checked and a file of the second one's name already there, the
                // first is written and unticked, the run stops, and the second and third stay
                // ticked for another try.
                it->setCheckState(0, Qt::Unchecked);
                // The file is already on disk, so a failed mark is only logged and the run goes on
                // with the next document.
                try {
                    EdiMarkExported(c, it->text(2));
                } catch (const EDatabaseError&) {
                    LogCaughtError(objectName(), std::current_exception());
                }
            }
            m_running = false;
            finished = true;
        }
    }
    m_panPrg->setText(QStringLiteral("Postęp"));
    // Checked before `finished`, which is also true after a loop that broke off: an error keeps
    // the window open.
    if (!error.isEmpty()) {
        ShowError(QStringLiteral("\n") + error, QStringLiteral("0"));
        return;
    }
    if (finished)
        QTimer::singleShot(1000, this, [this] { CloseWindow(); });
}

bool PokazEksportDokumentu(const QString& windowClass, const TDataSet* ds, const QString& uid) {
    TF_DocToExport& doc = DocToExport();
    doc.Clear();
    if (!doc.LoadFromWindow(windowClass, ds))
        return false;
    // Without a dataset the fields come from the database by UID. They are read into a separate
    // `row` and copied only on success, so a failed load leaves the holder as LoadFromWindow
    // filled it, and the window opens all the same.
    if (!ds && !uid.isEmpty() && MyDB) {
        TF_DocToExport row;
        RunGuarded(nullptr, [&] {
            if (EdiLoadDocument(MyDB->AdoConn1(), uid, row))
                doc.CopyFields(row);
        });
    }
    ShowMyForm(QStringLiteral("TF_Export"));
    return true;
}

void InstallExportWindow() {
    InstallFormClass(QStringLiteral("TF_Export"), QStringLiteral("Eksport dokumentu"), [] { return new TF_Export(); });
    // The sales window reaches the export through this hook, so it has to be installed before the
    // first export is asked for.
    TF_tbl_DokSprzedazy::OtworzEksport = [](const TF_tbl_DokSprzedazy::TEksportDokumentu& h) {
        return PokazEksportDokumentu(h.klasa, h.dane, h.uid);
    };
}

} // namespace kalvero
