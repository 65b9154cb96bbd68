#pragma once

#include "U_DataWindow.h"

#include "U_TemplateFormat.h"
#include <QAbstractButton>

#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QStackedWidget;

namespace kalvero {

class TTplCanvas;

// The template designer: a graphic template's bands with their fields and labels (placed by dragging or by their
// positions, with fonts and alignment), or a text template's band text. Saving goes through the caller (the
// template print window's save dialog), never straight to a file.
class TF_EdytorWzorca : public TDataWindow {
    Q_OBJECT
public:
    TF_EdytorWzorca(bool graphic, QWidget* parent = nullptr);

    void LoadGraphic(const templates::TGraphicTemplate& t);
    void LoadText(const QString& text);
    templates::TGraphicTemplate& Template() { return m_tpl; }
    QString Text() const;
    bool Graphic() const { return m_graphic; }

    // Column names offered for fields, by dataset (the live data of the print window).
    QHash<QString, QStringList> Columns;
    // Saves the template; returns the path it was saved to, empty when not saved.
    std::function<QString()> OnSave;
    QString FileName;

    void SelectPage(int page);
    void SelectBand(const QString& name);
    // Adds a control to the chosen band and selects it; its index in the band.
    int AddControl(templates::TTplControl::Kind kind);
    void SelectControl(int index);
    void DeleteControl();
    templates::TTplBand* CurrentBand();
    templates::TTplControl* CurrentControl();
    bool Save();

    // The controls' properties are edited here; a change is applied to the chosen control at once.
    QComboBox* cbRodzaj;
    QLineEdit* edTekst;
    QComboBox* cbZbior;
    QComboBox* cbKolumna;
    QComboBox* cbNazwa;
    QDoubleSpinBox *edX, *edY, *edSzer, *edWys, *edWysokoscPasma;
    QFontComboBox* cbCzcionka;
    QDoubleSpinBox* edRozmiar;
    QCheckBox *cbPogrubienie, *cbKursywa, *cbPodkreslenie;
    QComboBox* cbWyrownanie;
    QLineEdit* edMaska;

private:
    void showControl();
    void applyControl();
    void refreshBands();
    void refreshColumns();

    bool m_graphic;
    bool m_loading = false;
    templates::TGraphicTemplate m_tpl;
    int m_page = 0;
    QString m_band;
    int m_control = -1;
    QStackedWidget* m_stack;
    QComboBox* m_cbStrona;
    QListWidget* m_listPasma;
    TTplCanvas* m_canvas;
    QPlainTextEdit* m_edTekstSzablonu;
    friend class TTplCanvas;
};

} // namespace kalvero
