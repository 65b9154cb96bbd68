#pragma once

#include "U_DataWindow.h"

#include <QDate>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kalvero {

// "Wybierz pozycje do dokumentu": the open lines of a customer order with what is left and the stock, and the
// quantity proposed for an issue; the ticked lines become one auto-numbered issue document, written with the
// realised quantities and the order's state in one transaction.
class TF_SelectPozDoDok : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_SelectPozDoDok(QWidget* parent = nullptr);

    void UstawZamowienie(const QString& uid, int nr, int nrMag, int idOdbiorcy, const QString& nrZamKlienta,
                         const QDate& dataZam, const QDate& dataRealizacji);
    void Odswiez();
    void WybierzWszystko(bool odwroc);
    // Writes the issue; true when it was made (the picker then closes and the document is shown).
    bool Zapisz();

    QTableWidget* Grid() const { return m_grid; }
    QComboBox* KodDok() const { return m_kod; }
    QDateEdit* DataDok() const { return m_data; }
    QPushButton* BtnZapisz() const { return m_zapisz; }
    QString DokUID() const { return m_dokUID; }
    int NrDokumentu() const { return m_nrDokumentu; }

    // Seams: how the new document is shown, and how a refusal is told.
    static std::function<void(const QString& uid, int kodDok)>& PokazDokument();
    static std::function<void(const QString&)>& Komunikat();
    // Told after an issue was written (the orders window re-reads its list).
    static std::function<void()>& PoWydaniu();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QString m_zrodloUID;
    int m_nrZrodla = 0;
    int m_nrMagDok = -1;
    int m_idKontrahenta = -1;
    QString m_nrZamKlienta;
    QString m_dokUID;
    int m_nrDokumentu = -1;
    QLabel* m_lblNr;
    QComboBox* m_kod;
    QDateEdit* m_data;
    QTableWidget* m_grid;
    QPushButton* m_zapisz;
};

} // namespace kalvero
