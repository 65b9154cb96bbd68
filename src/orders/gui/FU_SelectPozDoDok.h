#pragma once

#include "U_PickerWindow.h"

#include <QDate>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kalvero {

class TDateField;

// "Wybierz pozycje do dokumentu": open lines of an order and the quantities proposed for a stock document, in three
// modes: an own order's lines into a new receipt (0), a customer order's lines into a new issue (1), production-order
// items into the caller's document (2). The ticked lines are written with the realised quantities (and the
// customer order's state) in one transaction: all or nothing.
class TF_SelectPozDoDok : public TPickerWindow {
    Q_OBJECT
public:
    explicit TF_SelectPozDoDok(QWidget* parent = nullptr);

    void UstawZamowienieWlasne(const QString& uid, int nr, int nrMagDostawy, int idDostawcy);
    void UstawZamowienie(const QString& uid, int nr, int nrMag, int idOdbiorcy, const QString& nrZamKlienta,
                         const QDate& dataZam, const QDate& dataRealizacji);
    // rodzaj: 1 receipt, 2 issue.
    void UstawZlecenie(const QString& dokUID, int rodzaj, int idOdbiorcy, const QString& nrZlecenia);
    void Odswiez();
    // Writes the document; true when it was made (the picker then closes and the document is shown).
    bool Zapisz();

    int Tryb() const { return m_tryb; }
    // The column of a field in the grid of the current mode (-1 when the mode does not show it).
    int Kolumna(const QString& pole) const;
    QLineEdit* EdNrZlecenia() const { return m_edNrZlecenia; }
    QCheckBox* CbAktywneZlec() const { return m_cbAktywne; }

    QTableWidget* Grid() const { return m_grid; }
    QComboBox* KodDok() const { return m_kod; }
    TDateField* DataDok() const { return m_data; }
    QPushButton* BtnZapisz() const { return m_zapisz; }
    QString DokUID() const { return m_dokUID; }
    int NrDokumentu() const { return m_nrDokumentu; }

    // Seam: how the new document is shown.
    static std::function<void(const QString& uid, bool rozchod, int kodDok)>& PokazDokument();
    // Told after an issue was written (the orders window re-reads its list), and after a receipt from an own order
    // (the own-orders window does).
    static std::function<void()>& PoWydaniu();
    static std::function<void()>& PoPrzyjeciu();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool przejmijPrawo(const QString& klasaOkna);
    void ustawKody(const DbRows& kody);
    void pokazPanele();
    int m_tryb = 1;
    int m_kierunekZlec = 2;
    int m_kodDokZlec = -1;
    QList<int> m_kolumny; // indexes into the column table, in the grid's order
    QWidget* m_panZamowienie;
    QWidget* m_panZlecenie;
    QLabel* m_lblKod;
    QLineEdit* m_edNrZlecenia;
    QCheckBox* m_cbAktywne;
    QString m_zrodloUID;
    int m_nrZrodla = 0;
    int m_nrMagDok = -1;
    int m_idKontrahenta = -1;
    QString m_nrZamKlienta;
    QString m_dokUID;
    int m_nrDokumentu = -1;
    QLabel* m_lblNr;
    QComboBox* m_kod;
    TDateField* m_data;
    QTableWidget* m_grid;
    QPushButton* m_zapisz;
};

} // namespace kalvero
