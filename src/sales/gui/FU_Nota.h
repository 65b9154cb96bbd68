#pragma once

#include "U_DataWindow.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kalvero {

class TDateField;

// Issues a correcting note ("NOTA KORYGUJĄCA") of a sales document: the wrong and the right text and the note's
// recipient, stored in tblNoty with the next number of its year.
class TF_Nota : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_Nota(QWidget* parent = nullptr);
    // The corrected document and its client (the proposed recipient).
    void UstawFakture(const QString& uid, int idOdbiorcy);
    // Issues the note; its ID, or 0 when nothing was stored.
    int Wystaw();
    void FillReportParams(TReportRequest& request) const override;
    int IDNoty() const { return m_idNoty; }

    QLabel* LblInfoOFa() const { return m_lblInfo; }
    QLineEdit* DbEdIDOdbiorcy() const { return m_edOdb; }
    QLabel* LabNazwaFirmy() const { return m_labNazwa; }
    QPlainTextEdit* EdTrescPrzed() const { return m_przed; }
    QPlainTextEdit* EdTrescPo() const { return m_po; }
    QPushButton* BtnWystaw() const { return m_btnWystaw; }
    TDateField* DataWystawienia() const { return m_data; }
    // The menu items that insert a kept text ("Nazwa firmy", "NIP odbiorcy noty", ...): before (0) or after (1).
    void Wstaw(int memo, const QString& item);
    void SprawdzOdbiorce();

private:
    void updateButton();
    QString m_uid;
    int m_idNoty = 0;
    QString m_nazwa, m_adres, m_nip, m_platnosc;
    QString m_nazwaOdb, m_adresOdb, m_nipOdb;
    QLabel* m_lblInfo;
    TDateField* m_data;
    QPlainTextEdit* m_przed;
    QPlainTextEdit* m_po;
    QLineEdit* m_edOdb;
    QLabel* m_labNazwa;
    QPushButton* m_btnWystaw;
};

} // namespace kalvero
