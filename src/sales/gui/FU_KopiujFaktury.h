#pragma once

#include "FU_BatchTool.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace kalvero {

class TDateField;

// Copies chosen invoices of a kind, warehouse, number range and period into new invoices with new dates.
class TF_KopiowanieFaktur : public TF_BatchTool {
    Q_OBJECT
public:
    explicit TF_KopiowanieFaktur(QWidget* parent = nullptr);
    QComboBox* CbTyp() const { return m_typ; }
    QComboBox* CbOkres() const { return m_okres; }
    QLineEdit* EdNrOd() const { return m_nrOd; }
    QLineEdit* EdNrDo() const { return m_nrDo; }
    TDateField* DataWyst() const { return m_wyst; }
    TDateField* DataSp() const { return m_sprz; }

protected:
    QList<Row> Rows() override;
    void RunRow(QTreeWidgetItem* item) override;

private:
    QComboBox* m_typ;
    QComboBox* m_okres;
    QComboBox* m_mag;
    QLineEdit* m_nrOd;
    QLineEdit* m_nrDo;
    TDateField* m_wyst;
    TDateField* m_sprz;
};

// Issues the recurring invoices of the clients due on the sale date.
class TF_FakturyCykliczne : public TF_BatchTool {
    Q_OBJECT
public:
    explicit TF_FakturyCykliczne(QWidget* parent = nullptr);
    QComboBox* CbTyp() const { return m_typ; }
    TDateField* DataSp() const { return m_sprz; }
    TDateField* DataWyst() const { return m_wyst; }
    QComboBox* CbTypPlatnosci() const { return m_platnosc; }
    QComboBox* CbKodDokRozchodu() const { return m_kod; }
    QSpinBox* UdTermin() const { return m_termin; }

protected:
    QList<Row> Rows() override;
    bool CanRun() const override;
    void BeforeRun() override;
    void RunRow(QTreeWidgetItem* item) override;
    void AfterShowData() override;

private:
    QComboBox* m_typ;
    TDateField* m_sprz;
    TDateField* m_wyst;
    QComboBox* m_platnosc;
    QSpinBox* m_termin;
    QComboBox* m_kod;
    QCheckBox* m_wydane;
    QComboBox* m_trasa;
};

// Copies chosen stock documents of one code into new ones.
class TF_KopiowanieDok : public TF_BatchTool {
    Q_OBJECT
public:
    explicit TF_KopiowanieDok(QWidget* parent = nullptr);
    QComboBox* CbKodDok() const { return m_kod; }
    QLineEdit* EdNrOd() const { return m_nrOd; }
    QLineEdit* EdNrDo() const { return m_nrDo; }
    TDateField* DataWyst() const { return m_wyst; }
    QComboBox* CbOkres() const { return m_okres; }

protected:
    QList<Row> Rows() override;
    void RunRow(QTreeWidgetItem* item) override;
    void AfterShowData() override;

private:
    QComboBox* m_okres;
    QComboBox* m_kod;
    QLineEdit* m_nrOd;
    QLineEdit* m_nrDo;
    TDateField* m_wyst;
};

// Makes the real issue documents for the invoices of a virtual warehouse, checking the real stock first.
class TF_TworzWzZWirt : public TF_BatchTool {
    Q_OBJECT
public:
    explicit TF_TworzWzZWirt(QWidget* parent = nullptr);
    TDateField* OdDnia() const { return m_od; }
    TDateField* DoDnia() const { return m_do; }

protected:
    QList<Row> Rows() override;
    void RunRow(QTreeWidgetItem* item) override;
    void AfterShowData() override;

private:
    void pokazBraki(const QString& uid);
    TDateField* m_od;
    TDateField* m_do;
};

} // namespace kalvero
