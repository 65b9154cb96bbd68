#pragma once

#include "U_DataWindow.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kalvero {

// "Import z pliku tekstowego" of the data collector: the collector's own program writes the file (or the user
// picks one), and its lines are issued into the current stock document or counted on a stocktaking sheet.
class TF_ImportKolektor : public TDataWindow {
    Q_OBJECT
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

    void btnFileOpenClick();
    void btnKolektorFldrClick();
    void btnExecuteClick();
    void btnExecuteFromFileClick();
    void cbZbytZeZleceniaClick();
    void ImportFile(const QString& fileName);
    QString ZrodloFolder() const { return m_source; }
    QString Program() const { return m_program; }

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

// The protocol of a collector import: the lines that were not issued, from the session's ImportErrors.
class TImportKolektor_Prot : public QDialog {
    Q_OBJECT
public:
    explicit TImportKolektor_Prot(QWidget* parent = nullptr);
    QTableWidget* Tabela() const { return m_tab; }
    QString Podsumowanie() const;
    // Tests look at the protocol here instead of waiting for it to be closed.
    static std::function<void(TImportKolektor_Prot*)>& Pokaz();

private:
    QTableWidget* m_tab;
    QLabel* m_lkon;
};

} // namespace kalvero
