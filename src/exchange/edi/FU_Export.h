#pragma once

#include "U_DataWindow.h"
#include "U_EdiExport.h"
#include "U_ExportToXML.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTreeWidget;
class QWidget;

namespace kalvero {

// "Eksport dokumentu": the documents of the handed-over document's type in the current period and warehouse, each
// checked one written as its own "Document-Invoice" file into a chosen folder and counted as exported.
class TF_Export : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_Export(QWidget* parent = nullptr);

    void LoadDocumentList(const QString& numery);
    void btnSaveClick();
    void btnSelectAllClick();
    void btnInvertClick();
    QTreeWidget* List() const { return m_listView; }

protected:
    void AfterShowData() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void progress(int k, int n);

    QString m_typ;
    bool m_running = false;
    TZorv_ExportToXML m_xml;
    QTreeWidget* m_listView = nullptr;
    QLineEdit* m_edDokumenty = nullptr;
    QCheckBox* m_cbDeliveryDate = nullptr;
    QLabel* m_panPrg = nullptr;
    QProgressBar* m_prgBar = nullptr;
    QWidget* m_panButtons = nullptr;
    QWidget* m_panControl = nullptr;
};

// The holder of the document to export, filled by the sales windows.
TF_DocToExport& DocToExport();
// Takes the sales window's current document into the holder and opens the export; false for a window that
// exports nothing. A window without a dataset row names its document by UID.
bool PokazEksportDokumentu(const QString& windowClass, const TDataSet* ds, const QString& uid = QString());

void InstallExportWindow();

} // namespace kalvero
