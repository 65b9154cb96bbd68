#pragma once

#include <optional>

#include "U_DataWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace kalvero {

// "KARTOTEKA SERII": serial numbers of the units received on the lines of receipt documents, chosen code by code,
// document by document and line by line, with their warranty; a serial number typed in the search finds its line.
class TF_tbl_KartSeria : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_tbl_KartSeria(QWidget* parent = nullptr);

    void WybierzKod(int kod);
    void WybierzDokument(const QString& uid);
    void WybierzLinie(const QString& uid);
    void PobierzWszystkie();
    // Finds a serial number; nothing is chosen when it was received in another warehouse.
    void Szukaj(const QString& nr);
    // Enter in the supplier's serial: saves the row and starts the next one.
    void ZapiszIDalej();

    QComboBox* Kody() const { return m_kody; }
    QComboBox* Dokumenty() const { return m_dokumenty; }
    QTableWidget* Linie() const { return m_linie; }
    QString LiniaUID() const { return m_liniaUid; }
    QString DokumentUID() const { return m_dokument; }
    QLineEdit* NrWlasny() const { return m_nrWlasny; }
    QLineEdit* NrDostawcy() const { return m_nrDostawcy; }
    QLabel* IloscLabel() const { return m_ilosc; }

protected:
    void AfterShowData() override;

private:
    void zaladujDokumenty(std::optional<int> nrDok, bool wszystkie);
    void zaladujSerie();
    void setEditing(bool editing);

    int m_rodzaj = 1;
    QString m_dokument, m_liniaUid;
    QComboBox* m_kody = nullptr;
    QComboBox* m_dokumenty = nullptr;
    QTableWidget* m_linie = nullptr;
    QLabel* m_ilosc = nullptr;
    QLabel* m_rozchod = nullptr;
    QLineEdit* m_szukaj = nullptr;
    QLineEdit* m_nrWlasny = nullptr;
    QLineEdit* m_nrDostawcy = nullptr;
    QWidget* m_panel = nullptr;
};

} // namespace kalvero
