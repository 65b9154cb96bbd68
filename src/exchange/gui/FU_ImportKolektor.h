#pragma once

#include "U_DataWindow.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace kalvero {

// "Import z pliku tekstowego" of the data collector: the collector's own program writes the file (or the user
// picks one), and its lines are issued into the current stock document or counted on a stocktaking sheet.
class TF_ImportKolektor : public TDataWindow {
    Q_OBJECT
    // What it imports into, also readable as properties.
    Q_PROPERTY(int Mode MEMBER Mode)
    Q_PROPERTY(QString DocUID MEMBER DocUID)
    Q_PROPERTY(int InwID MEMBER InwID)
    Q_PROPERTY(QString SheetNo MEMBER SheetNo)
    Q_PROPERTY(int StartLp MEMBER StartLp)
    Q_PROPERTY(QString FileName READ FileName WRITE UstawNazwePliku)
    Q_PROPERTY(QString lblDest READ Cel WRITE UstawCel)
public:
    explicit TF_ImportKolektor(QWidget* parent = nullptr);

    int Mode = 1;
    QString DocUID;
    int InwID = 0;
    QString SheetNo;
    int StartLp = 0;
    // The file the collector's program writes, in the source folder.
    void UstawNazwePliku(const QString& name);
    QString FileName() const { return m_fileName; }
    void UstawCel(const QString& text);
    QString Cel() const;

    void btnFileOpenClick();
    void btnKolektorFldrClick();
    void btnExecuteClick();
    void btnExecuteFromFileClick();
    void cbZbytZeZleceniaClick();
    void ImportFile(const QString& fileName);
    QString ZrodloFolder() const { return m_source; }
    QString Program() const { return m_program; }

signals:
    // After each import, so that the window it books into can show the new lines.
    void Zaimportowano();

private:
    void odswiezWykonaj();

    QString m_fileName;
    QString m_source;
    QString m_program;
    QLabel* m_lblSourceFldr;
    QLabel* m_lblKolektorLok;
    QLabel* m_lblDest;
    QCheckBox* m_cbZbytZeZlecenia;
    QPushButton* m_btnExecute;
};

} // namespace kalvero
