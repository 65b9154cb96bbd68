#pragma once

#include "U_DataWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace kalvero {

struct TNodeData;

// "Import z pliku tekstowego": item cards (and price-list rows, and lines of the current stock document when
// asked) from an item text file.
class TF_ImportIndeks : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_ImportIndeks(QWidget* parent = nullptr);
    ~TF_ImportIndeks() override;

    // Opened from a stock document: its lines may be imported too ("Tylko kartoteka opisowa" may be cleared).
    void UstawDokument(const QString& docUid);
    void SetAsortyment(const TNodeData& node);
    void UstawPlik(const QString& path);
    void btnFileOpenClick();
    void btnStanWart_AsortClick();
    void btnExecuteClick();
    // The refused lines of the last import.
    QStringList Protokol;

private:
    void cbDestClick();
    void odswiezWykonaj();

    QString m_docUid;
    QString m_plik;
    int m_asortyment = -1;
    QString m_asortNazwa;
    QString m_asortSciezka;
    bool m_wybieramAsortyment = false;
    QLabel* m_lblSourceFile;
    QLabel* m_lblDest;
    QLabel* m_labAsort;
    QComboBox* m_segmenty;
    QCheckBox* m_cbHeader;
    QCheckBox* m_cbDest;
    QCheckBox* m_cbPoprawiajNazwe;
    QCheckBox* m_cbCenaZbytuBrutto;
    QPushButton* m_btnExecute;
};

} // namespace kalvero
