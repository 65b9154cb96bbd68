#pragma once

#include "U_DataWindow.h"
#include "U_DateField.h"
#include "U_SalesKinds.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kalvero {

// Turns one stock issue document into a sales document (an invoice, a receipt or a correction of a kind that fits
// it) in one server step: the kind and the header data (dates, payment, who received the invoice and the goods,
// vehicle, bank, description, correction reason, VAT period) are collected here, the database makes, numbers and
// binds the document, and the new document is then opened or printed.
class TF_WystawDokSprzedazy : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_WystawDokSprzedazy(QWidget* parent = nullptr);
    // Loads the stock document: the kinds it allows and the defaults of its client. False when there is none.
    bool UstawDokument(const QString& dokTransUid);
    // Validates and issues; the new sales document's UID, empty when the data was refused or nothing was made.
    QString UtworzDokSprzedazy();
    // The button: issues (when the stock document has no sales document yet), then opens or prints the document.
    void Wystaw();
    void FillReportParams(TReportRequest& request) const override;

    QComboBox* CbTypDok() const { return m_cbTyp; }
    QLineEdit* EdDataWystawienia() const { return m_edWyst; }
    QLineEdit* EdDataSprzedazy() const { return m_edSprz; }
    QComboBox* ListSposobZap() const { return m_sposob; }
    QLineEdit* EdTermin() const { return m_termin; }
    QComboBox* EdBankWlasny() const { return m_bank; }
    QComboBox* EdFaktureOdebral() const { return m_fakt; }
    QLabel* StatusLabel() const { return m_status; }
    QString DokSprzedazyUID() const { return m_dokSprz; }

private:
    void fill();
    // The check a date typed into `edit` meets: the issue date is held to the accounting period, the sale date of an
    // invoice or a receipt too (from a week before it); none for the others.
    TDateCheck sprawdzenieDaty(const QLineEdit* edit) const;
    // The warehouse's own banks, the client's chosen, else the default one.
    void wczytajBanki();
    QString m_dokTrans, m_dokSprz, m_waluta;
    int m_klient = 0;
    int m_bankKlienta = 0;
    QDate m_dataDok, m_dataSprzKor;
    TDokMagDlaSprzedazy m_dok;
    bool m_wkZaliczki = false;
    QLabel* m_info;
    QComboBox* m_cbTyp;
    QLineEdit* m_edWyst;
    QLineEdit* m_edSprz;
    QLineEdit* m_edZal;
    QComboBox* m_okres;
    QComboBox* m_sposob;
    QLineEdit* m_termin;
    QComboBox* m_fakt;
    QComboBox* m_towar;
    QComboBox* m_pojazd;
    QComboBox* m_bank;
    QLineEdit* m_opis;
    QLineEdit* m_przyczyna;
    QLabel* m_status;
    QPushButton* m_btn;
};

// Opens the window on a stock document (the stock-documents window's "Sprzedaż" button calls it). When the stock
// document has a sales document already, that document is opened or printed at once. False when there is no such
// stock document or the window could not open.
bool WystawDokSprzedazy(const QString& dokTransUid);

} // namespace kalvero
