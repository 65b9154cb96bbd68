#pragma once

#include "U_DataSet.h"

#include <QDateTime>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTimer;

namespace kalvero {

// The files attached to the current item or client: lists, adds, saves, opens, previews and deletes the files
// stored in tblKartOpObj or tblKlienciObj. The host window embeds the panel and names the master dataset (whose
// field UID owns the files) and the data module's file table.
//
// Opened files are written to a private folder only this user can enter, each under its stored base name in a
// folder of its own, so a stored name can never reach outside it. When the user changes an opened file, the
// change is written back to the database (checked on a timer and when the program becomes active again); a row
// changed by someone else meanwhile is not overwritten.
class TF_DBObject : public QWidget {
    Q_OBJECT
public:
    explicit TF_DBObject(QWidget* parent = nullptr);
    ~TF_DBObject() override;

    QPointer<TDataSet> MasterDataSet;
    // The data module's table of files; only "tblKartOpObj" and "tblKlienciObj" are served.
    void SetObjTable(TDataSet* table);
    TDataSet* ObjTable() const { return m_obj; }

    // Moves the controls into the host's panel; the form becomes the panel's hidden child and dies with it.
    void EmbedInto(QWidget* panel);
    // The attachments page of an item's or client's window: a panel "panZalaczniki" added to `pages` under
    // `caption`, holding the files of `master`'s current row kept in the data module's table `objTable`.
    static TF_DBObject* AddPage(QTabWidget* pages, QWidget* owner, TDataSet* master, const QString& objTable,
                                const QString& caption);
    void RefreshFileList();
    void AddFiles(const QStringList& paths);
    QString SelectedFileName();
    void OpenSelected();
    void SaveSelected();
    void PreviewSelected();
    void DeleteSelected();
    void ShowInfo(const QString& text);
    QString InfoText() const;
    // Writes back every opened file whose contents changed; returns how many were written.
    int CheckOpenedFiles();
    // The private folder opened files are written to (created on first use).
    QString TempFolder();
    // Where a stored file name is written in the private folder; never outside it.
    QString TempPathFor(const QString& storedName);

    // The base name a stored name is written under: no folder part, no control characters, never "." or "..".
    static QString SafeBaseName(const QString& storedName);

private:
    struct Opened {
        QString path;
        QString table;
        QString uid;
        QString aktualizacja; // the row's change time when it was opened, as text
        QByteArray hash;
        QDateTime modified;
    };
    void loadList();
    void addRowToList();
    bool addToList(const QString& path);
    void storeFile(const QString& path);
    void clearPreview();
    QString tableName() const;
    QString masterUid() const;
    void setPanelEnabled(bool on);

    QWidget* ObjViewPanel;
    QWidget* ObjFilesPan;
    QWidget* FileCtrlPan;
    QPushButton* btnPOpen;
    QPushButton* btnPAdd;
    QPushButton* btnPSave;
    QPushButton* btnPDel;
    QListWidget* FList;
    QGroupBox* ObjPreviewPan;
    QLabel* Ole;
    QLabel* InfoPan;
    QTimer* m_watch;

    QPointer<TDataSet> m_obj;
    QString m_table;
    std::unique_ptr<QTemporaryDir> m_temp;
    int m_openCount = 0;
    QList<Opened> m_opened;
};

} // namespace kalvero
