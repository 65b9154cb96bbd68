#pragma once

#include "RU_Produkcja.h"
#include "U_DataWindow.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kalvero {

class TDateField;

// "Wybierz pozycje do rozchodu": proposes the stock lines the recipes need and writes the ticked ones into a stock
// document, either a new auto-numbered issue of a production order's materials (whole order or one product), or the
// caller's document with the raw materials of the products received under a code over a date range.
class TF_TworzDokumentRozch : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_TworzDokumentRozch(QWidget* parent = nullptr);

    // The two entries; each starts from a clean dialog.
    void UstawDlaZlecenia(const QString& zlecenieUID, int wk, const QString& indeks, bool caleZlecenie);
    void UstawSurowceDoPW(const QString& dokUID);
    // Loads the raw materials of the products received (Odśwież).
    void PobierzSurowceDlaWyrobow();
    void PobierzKodyDok();
    // Writes the ticked lines and closes.
    void Zapisz();

    QString DokUID() const { return m_dokUID; }
    int NrDokumentu() const { return m_nrDokumentu; }
    QTreeWidget* ListView() const { return m_list; }
    QPushButton* BtnSave() const { return m_btnSave; }
    QPushButton* BtnRefresh() const { return m_btnRefresh; }
    QComboBox* ListKodDok() const { return m_listKodDok; }
    QComboBox* ListMag() const { return m_listMag; }
    QLineEdit* EdRozchod() const { return m_edRozchod; }
    TDateField* EdData() const { return m_edData; }
    TDateField* EdDataDo() const { return m_edDataDo; }
    QCheckBox* CbTypDok() const { return m_cbTypDok; }
    // What the printout of the proposed lines reads.
    TPozGenRozchoduDane DaneWydruku() const;
    // The proposed lines and the dialog's mode, for their printout.
    void FillReportParams(TReportRequest& request) const override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void wyczysc();
    void pokazInfo(const QString& tekst);
    void wypelnij(const DbRows& rows, bool zlecenie);
    void zaznaczony();
    void rozchodZmieniony();
    // The reason is kept in m_bladNaglowka when the header could not be made.
    bool zalozNaglowek();

    QString m_dokUID;
    QString m_zrodloUID; // the caller's document in raw-materials mode
    int m_nrDokumentu = -1;
    QString m_bladNaglowka;
    int m_idOdbiorcy = -1;
    QString m_idOdbWew = QStringLiteral("Null");
    QString m_nrZlecenia, m_indeks;
    int m_wk = -1;
    int m_rodzaj = 2;
    bool m_tylkoAutoNum = true;
    bool m_trybSurowcow = false;
    // One product's materials: offered whatever the order has had issued, so issuing them is meant even above the
    // order's need.
    bool m_jedenWyrob = false;
    report::TReportTable m_wiersze;

    QWidget* m_panHeaderDok;
    QWidget* m_panHeaderMag;
    QWidget* m_panDaty;
    QLabel* m_lblDaty;
    QLabel* m_labInfo = nullptr;
    QLabel* m_lblDoDnia;
    QComboBox* m_listKodDok;
    QCheckBox* m_cbTypDok;
    QComboBox* m_listMag;
    TDateField* m_edData;
    TDateField* m_edDataDo;
    QPushButton* m_btnRefresh;
    QTreeWidget* m_list;
    QWidget* m_panEditRozchod;
    QLineEdit* m_edRozchod;
    QPushButton* m_btnSave;
    QPushButton* m_btnCancel;
    QWidget* m_panButtons;
};

// The entries the register and the stock-document window call.
void PokazRozchodDlaZlecenia(const QString& zlecenieUID, int wk, const QString& indeks, bool caleZlecenie);
void PokazRozchodSurowcowDoPW(const QString& dokUID);

} // namespace kalvero
