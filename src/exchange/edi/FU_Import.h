#pragma once

#include "U_DataWindow.h"
#include "U_EdiImport.h"

#include <QDateTime>
#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace kalvero {

// "Zaokrąglanie ilości do pełnych opakowań": round the ordered quantity up or down to whole packs, or keep it.
class TF_ImportRoundDialog : public QDialog {
    Q_OBJECT
public:
    TF_ImportRoundDialog(const QString& info, const QString& up, const QString& down, QWidget* parent = nullptr);
    // 1 up, -1 down, 0 unchanged.
    int Choice() const { return m_choice; }

private:
    int m_choice = 0;
};

// "Import zamówień": the order files of a folder, each checked one written as a waiting order of the current
// warehouse under the chosen issue code and then moved to "zrobione".
class TF_Import : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_Import(QWidget* parent = nullptr);

    void LoadKodyDok();
    void ScanFolder(const QString& folder);
    void btnImportClick();
    void btnSelectAllClick();
    void btnInvertClick();
    QTreeWidget* List() const { return m_listView; }
    QComboBox* KodDok() const { return m_listKodDok; }

    // The answer about a quantity: tests set it.
    static std::function<int(const QString& info, const QString& up, const QString& down)> AskRounding;
    // The new order, for the customer-orders window to show.
    static std::function<void(const QString& uid)> ZamowienieDodane;

protected:
    void AfterShowData() override;

private:
    struct TF_InputDocument {
        QString path;
        QDateTime modified;
    };
    void open();

    QList<TF_InputDocument> m_files;
    QComboBox* m_listKodDok = nullptr;
    QTreeWidget* m_listView = nullptr;
    QPlainTextEdit* m_listLog = nullptr;
    QList<QPushButton*> m_buttons;
};

// Opens the order import when the customer-orders window is the active one; false otherwise.
bool PokazImportZamowien();

void InstallImportWindow();

} // namespace kalvero
