#pragma once

#include "FU_MDWindow.h"
#include "U_SessionDb.h"

#include <QList>
#include <QRect>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kalvero {

// How a format window picks the key its allowed values belong to.
enum class TFormatKlucz {
    Pozycja, // one of the 18 positions of the code, by its button
    Grupa    // a group of the grouped format of forestry warehouses, from a look-up
};

// One row of the table of the item-code format windows.
struct TFormatIndeksuDef {
    TFormatKlucz klucz;
    const char* klasa; // "TF_tbl_FormatIndeksu"
    const char* tytul; // the caption
    const char* lista; // the values' dataset and its table
    const char* listaTabela;
    const char* poleKlucza; // the values' column holding the key: "IDPole", "Grupa"
    const char* opisListy;  // the caption over the values' list
    struct Kolumna {
        const char* pole;
        const char* tytul;
        int dlugosc;
        bool wielkie; // typed in upper case
    };
    QList<Kolumna> kolumny;
};
// The position format and the grouped format.
const QList<TFormatIndeksuDef>& FormatyIndeksu();
const TFormatIndeksuDef& FormatIndeksuDef(TFormatKlucz klucz);

// Frames over the position buttons marking the auto-numbered spans: one from the middle of the span's first
// button to the middle of its last, drawn behind the buttons.
class TRamkiSpanow : public QWidget {
    Q_OBJECT
public:
    explicit TRamkiSpanow(QWidget* parent);
    void Ustaw(const QList<QToolButton*>& buttons, const QList<QPair<int, int>>& spany);
    // The frames in this widget's coordinates, as they are drawn now.
    QList<QRect> Ramki() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QList<QToolButton*> m_buttons;
    QList<QPair<int, int>> m_spany; // first position, length
};

// The item-code format windows, one class configured by a row of FormatyIndeksu(). "Format indeksu": per
// position of the code its name, the auto-numbered span that starts there and the characters allowed in it.
// "Format indeksu ZSLP": per group of a forestry code its name and its allowed values. The allowed values are
// the window's dataset; the key's name (and the position's span) are saved by "zapisz".
class TF_tbl_FormatIndeksu : public TMDWindow {
    Q_OBJECT
public:
    explicit TF_tbl_FormatIndeksu(QWidget* parent = nullptr);
    explicit TF_tbl_FormatIndeksu(const TFormatIndeksuDef& def, QWidget* parent = nullptr);
    ~TF_tbl_FormatIndeksu() override;

    const TFormatIndeksuDef& Def() const { return m_def; }
    // The position format.
    void WybierzPole(int pozycja);
    int Pozycja() const { return m_pozycja; }
    QLineEdit* NazwaPola() const { return m_nazwa; }
    QLineEdit* Szerokosc() const { return m_szer; }
    QToolButton* Przycisk(int pozycja) const;
    TRamkiSpanow* RamkiSpanow() const { return m_ramki; }
    // The grouped format.
    void WybierzGrupe(const QString& grupa);
    QString Grupa() const { return m_grupa; }
    QComboBox* Grupy() const { return m_grupy; }
    // "zapisz": the key's name (and the position's span).
    void Zapisz();
    // Leaving the width edit: the accepted width, or 0.
    void SprawdzSzerokosc();
    const TFormatIndeksLista& Format() const { return m_format; }

protected:
    void FormCreateData() override;
    void EditStateChanged(bool inEdit) override;

private:
    void buildPositions(QGridLayout* g);
    void buildGroups(QGridLayout* g);
    void paintButtons();
    void loadPosition();

    const TFormatIndeksuDef& m_def;
    TDataSet* m_pole = nullptr;
    int m_pozycja = 1;
    QString m_grupa;
    QButtonGroup* m_group = nullptr;
    QList<QToolButton*> m_buttons;
    TRamkiSpanow* m_ramki = nullptr;
    QComboBox* m_grupy = nullptr;
    QLineEdit* m_nazwa = nullptr;
    QLineEdit* m_szer = nullptr;
    std::pair<QString, QString> m_wczytane; // the name and width as read, to tell what is typed and not saved
    QWidget* m_panelPola = nullptr;
    TFormatIndeksLista m_format;
};

} // namespace kalvero
