#pragma once

#include "U_DataWindow.h"
#include "U_Gminy.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kalvero {

// A territorial tree edited in place: communes ("Podział terytorialny (gminy)") or the additional division
// ("Dodatkowy podział terytorialny"), told apart by their row of GminyDefs(). The tree is read once; every
// change goes through the database's routine and then updates the tree where it stands.
class TfGminy : public TDataWindow {
    Q_OBJECT
public:
    enum class Tryb { Przegladanie, Dodawanie, Poprawianie, Usuwanie };

    explicit TfGminy(const TGminyDef& def, QWidget* parent = nullptr);
    ~TfGminy() override;
    const TGminyDef& Def() const { return m_def; }

    // The buttons' steps.
    void Dodaj();
    void Popraw();
    void Usun();
    void Zapisz();
    void Porzuc();
    void PrzejdzDoSymbolu(const QString& tekst);
    void ZwinWszystko();
    void RozwinWszystko();

    Tryb tryb() const { return m_tryb; }
    bool Zmieniono() const { return m_zmieniono; }
    QTreeWidget* Drzewo() const { return m_drzewo; }
    QLineEdit* edSymbol() const { return m_symbol; }
    QLineEdit* edNazwa() const { return m_nazwa; }
    QCheckBox* cbWidoczny() const { return m_widoczny; }
    QComboBox* cmbPodzial() const { return m_podzial; }
    QLineEdit* edSzukaj() const { return m_szukaj; }
    // The node of a symbol; null when the tree has none.
    QTreeWidgetItem* Wezel(const QString& symbol) const;

    // The question before a delete: (caption, text), true for Yes. Tests answer it here.
    std::function<bool(const QString&, const QString&)> Pytanie;

protected:
    void AfterShowData() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void wczytaj();
    void ustawTryb(Tryb t);
    QTreeWidgetItem* wstaw(const TGmina& g);
    void usunWezelZachowajDzieci(QTreeWidgetItem* it);
    void ustawWezel(QTreeWidgetItem* it, const TGmina& g);
    bool mozeZmieniac();

    const TGminyDef& m_def;
    Tryb m_tryb = Tryb::Przegladanie;
    bool m_bezczynny = true;
    bool m_zmieniono = false;
    bool m_wczytane = false;
    QTreeWidgetItem* m_edytowany = nullptr;
    QTreeWidget* m_drzewo = nullptr;
    QWidget* m_gora = nullptr;
    QWidget* m_przyciski = nullptr;
    QWidget* m_dane = nullptr;
    QLineEdit* m_szukaj = nullptr;
    QLineEdit* m_symbol = nullptr;
    QLineEdit* m_nazwa = nullptr;
    QCheckBox* m_widoczny = nullptr;
    QComboBox* m_podzial = nullptr;
    QPushButton *m_dodaj = nullptr, *m_usun = nullptr, *m_popraw = nullptr, *m_zakoncz = nullptr;
    QPushButton *m_zapisz = nullptr, *m_porzuc = nullptr;
};

} // namespace kalvero
