#pragma once

#include "FU_MDWindow.h"
#include "U_Slowniki.h"

namespace kalvero {

// Every one-table dictionary window: one class, configured by its row of the dictionary table (Slowniki()).
// The row names the table, the editors and what sets the window apart (defaults of a new row, a filter, no
// Delete, the grid disabled while editing, the decimal comma of VAT rates).
class TF_tsl_Slownik : public TMDWindow {
    Q_OBJECT
public:
    explicit TF_tsl_Slownik(const TSlownikDef& def, QWidget* parent = nullptr);
    ~TF_tsl_Slownik() override;
    const TSlownikDef& Def() const { return m_def; }
    // The client whose bank accounts the window shows (client register); only the filtered dictionary uses it.
    void UstawKlienta(const QString& uid);
    QString Klient() const { return m_klient; }
    int Magazyn() const { return m_mag; }

protected:
    void FormCreateData() override;
    void EditStateChanged(bool inEdit) override;

private:
    void applyFilter();
    const TSlownikDef& m_def;
    QString m_klient;
    int m_mag = -1;
};

} // namespace kalvero
