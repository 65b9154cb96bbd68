#pragma once

#include "FU_MDWindow.h"

#include <QDate>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;

namespace kalvero {

class TZorv_DBCheckBox;
class TZorv_DBEdit;

// The warehouses ("MAGAZYN"): identity and address, the parameters that change how documents behave, the
// number masks with their preview as the database expands them, and the logo picture kept in the database.
class TF_tsl_Magazyn : public TMDWindow {
    Q_OBJECT
public:
    explicit TF_tsl_Magazyn(QWidget* parent = nullptr);
    ~TF_tsl_Magazyn() override;

    // The preview texts beside the three masks.
    QString PodgladPrefix() const;
    QString PodgladSuffix() const;
    QString PodgladPartii() const;
    QTabWidget* Pages() const { return m_pages; }
    // Appends a marker ("R4") to a mask editor ("Prefix", "Suffix" or "MaskaPartii").
    void WstawZnacznik(const QString& mask, const QString& marker);
    // The status line of the logo page.
    QString LogoStatus() const;
    bool LogoShown() const;
    void DodajLogo();
    void ZapiszLogo();
    void UsunLogo();
    // Refreshes previews and the batch boxes (after every scroll).
    void AfterScroll();

protected:
    void FormCreateData() override;
    void EditStateChanged(bool inEdit) override;

private:
    void buildPages();
    void refreshPreviews();
    void refreshBatchBoxes();
    void refreshLogo();
    void setLogoStatus(const QString& text);
    QWidget* maskRow(QWidget* page, const QString& field, const QString& label, bool batch);

    QTabWidget* m_pages = nullptr;
    QComboBox* m_metoda = nullptr;
    TZorv_DBCheckBox* m_partie = nullptr;
    TZorv_DBCheckBox* m_partiaStan = nullptr;
    QLabel* m_podglad[3] = {};
    TZorv_DBEdit* m_maski[3] = {};
    QLabel* m_logo = nullptr;
    QLabel* m_logoStatus = nullptr;
    TDataSet* m_listaMag = nullptr;
    TDataSet* m_listaPP = nullptr;
    TDataSource* m_srcListaMag = nullptr;
    TDataSource* m_srcListaPP = nullptr;
    bool m_logoOk = false;
};

} // namespace kalvero
