#pragma once

#include "U_DataWindow.h"

#include <QDate>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kalvero {

class TDateField;

// "Realizacja zlecenia z zamówienia 1:1": makes a production order from the whole current customer order in one
// step, with the number, contract, dates and name the user confirms.
class TF_PP_ZamToZlec : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_PP_ZamToZlec(QWidget* parent = nullptr);

    void UstawZamowienie(const QString& uid, int nr, const QString& nrZamKlienta, int terminRealizacji,
                         const QDate& data);
    // "&Przekształć": true when the production order was made (the window then closes).
    bool Przeksztalc();

    QLineEdit* EdNrZlecenia() const { return m_edNrZlecenia; }
    QLineEdit* EdNrKontraktu() const { return m_edNrKontraktu; }
    QLineEdit* EdNazwaZlec() const { return m_edNazwaZlec; }
    TDateField* EdDataRozp() const { return m_edDataRozp; }
    TDateField* EdDataZak() const { return m_edDataZak; }
    TDateField* EdDataReal() const { return m_edDataReal; }
    QCheckBox* CbNumerZleceniaZZam() const { return m_cbNrZZam; }
    QPushButton* BtnPrzeksztalc() const { return m_btn; }
    QLabel* LblZamInfo() const { return m_lblZamInfo; }

    // The customer-orders window re-reads its list through this after the procedure ran or failed.
    static std::function<void()>& PobierzZamowienia();

private:
    QString proponowanyNumer();

    QString m_zrodloUID;
    int m_nrZrodla = 0;
    QString m_maskaNr;
    QString m_propozycja;
    QLineEdit* m_edNrZlecenia;
    QLineEdit* m_edNrKontraktu;
    QLineEdit* m_edNazwaZlec;
    TDateField* m_edDataRozp;
    TDateField* m_edDataZak;
    TDateField* m_edDataReal;
    QCheckBox* m_cbNrZZam;
    QLabel* m_lblZamInfo;
    QPushButton* m_btn;
};

// The customer-orders window's button calls this for its current order.
void PokazZamowienieDoZlecenia(const QString& uid, int nr, const QString& nrZamKlienta, int terminRealizacji,
                               const QDate& data);

} // namespace kalvero
