#pragma once

#include "U_DataWindow.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace kalvero {

// "Eksport do pliku tekstowego/kolektora": the current warehouse's stock written for the data collector
// ("stany<nr>.txt", fixed width, then handed to the collector's program) or as ';' text ("stany<nr>.csv"). One
// window for both, told apart by its kind.
class TF_EksportStanow : public TDataWindow {
    Q_OBJECT
public:
    enum class Rodzaj { Kolektor, Csv };
    explicit TF_EksportStanow(Rodzaj rodzaj, QWidget* parent = nullptr);

    void btnFileOpenClick();
    void btnKolektorFldrClick();
    void btnExecuteClick();
    // The file the last "&Wykonaj" wrote; empty when none.
    QString Plik() const { return m_plik; }

private:
    QString sekcja() const;
    void odswiezWykonaj();
    void zapiszOpcje(QCheckBox* c, const QString& name);

    Rodzaj m_rodzaj;
    QString m_folder;
    QString m_program;
    QString m_plik;
    QLabel* m_lblSourceFldr;
    QLabel* m_lblKolektorLok = nullptr;
    QCheckBox* m_cbDodajKody;
    QCheckBox* m_cbDodajIndeks;
    QCheckBox* m_cbNoLoad = nullptr;
    QPushButton* m_btnExecute;
};

} // namespace kalvero
