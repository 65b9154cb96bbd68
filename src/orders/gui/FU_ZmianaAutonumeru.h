#pragma once

#include "U_DataWindow.h"

class QLineEdit;
class QPushButton;

namespace kalvero {

// "Zmiana początkowego numeru do autonumeracji": the last number of an order table and a new starting number for
// it; administrators only.
class TF_ZmianaAutonumeru : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_ZmianaAutonumeru(QWidget* parent = nullptr);

    void UstawTabele(const QString& tabela);
    // True when the new number was set (the window then closes).
    bool Zmien();

    QLineEdit* EdOldId() const { return m_old; }
    QLineEdit* EdNewId() const { return m_new; }
    QPushButton* BtnZmien() const { return m_zmien; }

private:
    QString m_tabela;
    QLineEdit* m_old;
    QLineEdit* m_new;
    QPushButton* m_zmien;
};

// Opens the reseed window over one of the order tables.
void PokazZmianeAutonumeru(const QString& tabela);

} // namespace kalvero
