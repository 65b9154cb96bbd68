#pragma once

#include "U_DataWindow.h"

#include <QColor>

class QComboBox;
class QLabel;
class QWidget;

namespace kalvero {

class TIndeksSzukaj;

// The lines of one recipe ("Receptury - szczegóły"): components, labour or by-products, one type at a time.
class TF_tbl_RecepturySzcz : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_tbl_RecepturySzcz(QWidget* parent = nullptr);

    // Shows the lines of a recipe (type 0 first); nothing while lines are edited.
    void UstawRecepture(const QString& uid, const QString& nazwa);
    void UstawTyp(int typ);
    void Wczytaj();
    QString RecepturaUID() const { return m_uid; }
    QComboBox* TypBox() const { return m_typ; }
    QWidget* PanelStawki() const { return m_stawka; }
    QWidget* PanelWydajnosci() const { return m_wydajnosc; }
    // A column title's click: sorts by its field, the second click on the same column descending.
    void SortujWg(int kolumna);
    // Whether the line's material has (as a whole number) nothing in stock; such rows get KolorBraku().
    bool BrakNaStanie(int row) const;
    static QColor KolorBraku();
    TIndeksSzukaj* Szukanie() const { return m_szukaj; }
    // The recipe, its line type and the lines shown, for the recipe's printout.
    void FillReportParams(TReportRequest& request) const override;

private:
    void setEditing(bool editing);
    void sprawdzIndeks();

    QString m_uid;
    QLabel* m_nazwa = nullptr;
    QLabel* m_nazwaIndeksu = nullptr;
    QLabel* m_jm = nullptr;
    QComboBox* m_typ = nullptr;
    QWidget* m_panel = nullptr;
    QWidget* m_stawka = nullptr;
    QWidget* m_wydajnosc = nullptr;
    TIndeksSzukaj* m_szukaj = nullptr;
    int m_kolumnaSortu = -1;
};

} // namespace kalvero
