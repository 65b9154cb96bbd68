#pragma once

#include "FU_MDWindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QTabWidget;
class QToolButton;
class QPushButton;

namespace kalvero {

class TZorv_DBCheckBox;
class TZorv_DBEdit;
class TZorv_DBLookupComboBox;

// The document codes of the current warehouse ("KODY DOKUMENTÓW"), receipts or issues at a time: the code's
// fields and flags, the header and line fields its documents show, copying a definition from another code and
// copying every code of another warehouse.
class TF_tsl_KodyDok : public TMDWindow {
    Q_OBJECT
public:
    explicit TF_tsl_KodyDok(QWidget* parent = nullptr);
    ~TF_tsl_KodyDok() override;

    // true: issues ("&A. Rozchód"); false: receipts ("&B. Przychód").
    void UstawTryb(bool rozchod);
    bool TrybRozchodu() const { return m_rozchod; }
    void UstawWycofane(bool on);
    void LoadKody();
    // The chosen ("WYBRANE") and remaining ("WSZYSTKIE POLA") names of the header (0) or lines (1).
    QStringList Wybrane(int which) const;
    QStringList Wszystkie(int which) const;
    // Moves the selected entry of one list to the end of its partner (what a drop does).
    void PrzeniesPole(QListWidget* from, QListWidget* to);
    QListWidget* Lista(int which, bool wybrane) const;
    QTabWidget* Pages() const { return m_pages; }
    // Copies the definitions of a code typed as text (Enter in "Skopiuj definicję z kodu").
    void KopiujDefinicje(const QString& kodText);
    // Copies every code of another warehouse into the current one, after the question.
    void KopiujKody(int zMagazynu);
    QMenu* MenuKopiowania() const { return m_menuKopiuj; }
    // Chooses a document function by its shown name ("02. Sprzedaż").
    void WybierzFunkcje(int kod);
    QString NazwaKlienta() const;
    void PokazDefinicje();

protected:
    void FormCreateData() override;
    void FormActivate() override;
    void EditStateChanged(bool inEdit) override;

private:
    void buildPages();
    void buildCodePage();
    // A look-up's list of the window's own, by its name in the page's table.
    TDataSource* listSource(const char* list);
    void buildMenu();
    void refreshDirectionBoxes();
    void refreshClient();
    void rebuildDefinitions();
    void autoNumClick();

    bool m_rozchod = false;
    bool m_wycofane = false;
    QToolButton* m_btnR = nullptr;
    QToolButton* m_btnP = nullptr;
    QToolButton* m_btnKopiuj = nullptr;
    QCheckBox* m_cbWycofane = nullptr;
    QMenu* m_menuKopiuj = nullptr;
    QTabWidget* m_pages = nullptr;
    QListWidget* m_lists[2][2] = {}; // [header/lines][all/chosen]
    QLineEdit* m_kopiujDef = nullptr;
    QLabel* m_klient = nullptr;
    QWidget* m_panelOdNumeru = nullptr;
    TZorv_DBLookupComboBox* m_funkcja = nullptr;
    QComboBox* m_raport = nullptr;
    QHash<QString, TZorv_DBCheckBox*> m_boxes;
    TDataSet* m_funkcje = nullptr;
    TDataSet* m_kierunki = nullptr;
    TDataSet* m_wkZaliczki = nullptr;
    TDataSet* m_typySprz = nullptr;
    TDataSet* m_vat = nullptr;
    TDataSet* m_kartMag = nullptr;
    QStringList m_kolumnyNaglowka, m_kolumnyPozycji;
};

} // namespace kalvero
