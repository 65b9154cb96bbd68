#pragma once

#include "U_Currency.h"
#include "U_DataWindow.h"

#include <functional>

class QLabel;
class QLineEdit;

namespace kalvero {

// "Kalkulacja średniej ceny zbytu": the sale price of a receipt line set against the purchase prices of the item's
// other deliveries in stock and the average purchase price the item will have with this line; the user types a
// new net price, gross price or mark-up (margin) and the other two follow.
class TF_DokKalkCene : public TDataWindow {
    Q_OBJECT
public:
    // Receives the new net and gross sale price when the user saves.
    using Zapis = std::function<void(Currency netto, Currency brutto)>;
    explicit TF_DokKalkCene(QWidget* parent = nullptr);

    // Reads the item's other deliveries (every warehouse, without `dostawa`, the line's own) for the line's price
    // and quantity.
    void Wczytaj(int wk, const QString& indeks, const QString& dostawa, Currency cena, const QString& ilosc);
    void UstawZapis(Zapis zapis) { m_zapis = std::move(zapis); }
    void Zapisz();

    QLineEdit* Pole(const QString& name) const;
    Currency SredniaPo() const { return m_sredniaPo; }

private:
    QLineEdit* pole(const QString& name, bool edytowalne = false);
    QString brutto(Currency netto) const;
    void pokazMarze(Currency netto, QLineEdit* cel);
    void nettoZmienione();
    void bruttoZmienione();
    void marzaZmieniona();
    bool marze() const;

    Zapis m_zapis;
    QString m_vat;
    Currency m_sredniaPo;
    QLineEdit* m_noweNetto = nullptr;
    QLineEdit* m_noweBrutto = nullptr;
    QLineEdit* m_nowaMarza = nullptr;
};

} // namespace kalvero
