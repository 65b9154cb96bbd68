#pragma once

#include "U_Currency.h"
#include "U_DataWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

namespace Ui {
class TF_tbl_Cennik;
}

namespace kalvero {

class TZorv_DBEdit;
class TZorv_DBLookupComboBox;

// The price list of one item ("CENNIK"): the item's price rows of every price-list type, with its purchase
// prices, margins and current deliveries beside them. Net and gross follow each other at the item's VAT rate.
class TF_tbl_Cennik : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_tbl_Cennik(QWidget* parent = nullptr);
    ~TF_tbl_Cennik() override;

    // Selects the card whose entry starts with the number; nothing when none does.
    void UstawWK(int wk);
    // Reloads the price rows of the chosen item.
    void PobierzCennikIndeksu();
    void EventsCennikAfterScroll();
    // The margin box from the net price and the purchase price.
    void PrzeliczMarze();
    // The net price from the margin box and the purchase price (then the gross).
    void CenaZMarzy();
    // The purchase price the margin box counts from, as a calling window gives it; the margin follows.
    void UstawCeneZakupu(Currency cena);
    bool ShowItemPrices(int wk, const QString& indeks) override;

    TDataSet* Ceny() const { return m_ds; }
    QComboBox* KartaBox() const { return m_wk; }
    QLineEdit* IndeksEdit() const { return m_indeks; }
    QLineEdit* MarzaEdit() const { return m_marza; }
    QLineEdit* CenaZakupuEdit() const { return m_zakup; }
    QComboBox* TypBox() const { return m_typ; }
    QString Status() const;
    QTreeWidget* Informacje() const { return m_info; }
    QTableWidget* Dostawy() const { return m_dostawy; }
    QString VatRate() const { return m_vat; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void AfterShowData() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void bindEditPage(const Ui::TF_tbl_Cennik& ui, TDataSource* src);
    int chosenWK() const;
    void setStatus(const QString& text);
    void pokazInformacjeIndeksu();
    void pokazTypy(bool chosenByUser);
    void newRow(TDataSet& ds);
    void setEditing(bool editing);
    void checkDates(bool fromStart);
    void sprawdzOdbiorce();
    bool liczycWStu() const;

    TDataSet* m_ds = nullptr;
    QTabWidget* m_pages = nullptr;
    QComboBox* m_wk = nullptr;
    QLineEdit* m_indeks = nullptr;
    QLabel* m_nazwa = nullptr;
    QLabel* m_vatLabel = nullptr;
    QLabel* m_infoTypu = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_klient = nullptr;
    QTreeWidget* m_info = nullptr;
    QTableWidget* m_dostawy = nullptr;
    QCheckBox* m_allMags = nullptr;
    QComboBox* m_typ = nullptr;
    QLineEdit* m_marza = nullptr;
    QLineEdit* m_zakup = nullptr;
    QWidget* m_itemPanel = nullptr;
    QWidget* m_editPanel = nullptr;
    QList<QPair<QString, QWidget*>> m_typRows; // type code and its row
    QString m_vat;
    bool m_found = false;
    bool m_recalc = false;
};

} // namespace kalvero
