#pragma once

#include "U_PrintTemplates.h"
#include "U_ReportEngine.h"
#include "U_TextReport.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace kalvero::templates {

// Our graphic template format: an XML file of one or more pages (a page is one report; an invoice template may
// have pages that the header's flags show or hide), each page a set of bands holding fields and labels at their
// places in millimetres, with their fonts.
//
//   <szablon wersja="1">
//     <strona nazwa="Faktura">
//       <pasmo nazwa="Naglowek" wysokosc="40">
//         <etykieta x="10" y="2" szer="80" wys="6" tekst="Dokument" czcionka="DejaVu Sans" rozmiar="12" styl="1"/>
//         <pole x="100" y="2" szer="40" wys="6" zbior="qNaglowek" kolumna="Nr_Dokum" wyrownanie="prawo"/>
//         <zmienna ... nazwa="COPYTEXT"/>  <funkcja ... nazwa="Digits2Words" zbior="qDane2" kolumna="Razem"/>
//         <suma ... zbior="qDane1" kolumna="Wartosc" maska="#,##0.00"/>  <strona_nr ... tekst="str. %1"/>
//       </pasmo>
//     </strona>
//   </szablon>
struct TTplControl {
    enum Kind { Label, Field, Variable, Function, Sum, PageNo };
    Kind kind = Label;
    QString text;    // a label's text, the format of a page number
    QString name;    // a variable's or function's name
    QString dataset; // a field's, function argument's or sum's dataset
    QString column;
    double x = 0, y = 0, w = 40, h = 5; // millimetres from the band's top-left corner
    QString family = QStringLiteral("DejaVu Sans");
    double size = 9;
    int style = 0; // report::FontStyle bits
    Qt::Alignment align = Qt::AlignLeft;
    QString mask;
};

struct TTplBand {
    QString name;
    double height = 8; // millimetres
    std::vector<TTplControl> controls;
};

struct TTplPage {
    QString name;
    std::vector<TTplBand> bands;
    TTplBand* band(const QString& name);
    const TTplBand* band(const QString& name) const;
};

// The bands a page can have, in the order they print: the page's header, the header row of the document, each
// line dataset's heading, rows and footer, the summary and the page's footer.
const QStringList& TplBandNames();
// A band's caption in the designer.
QString TplBandCaption(const QString& name);
// The datasets a template reads.
const QStringList& TplDatasets();

class TGraphicTemplate {
public:
    std::vector<TTplPage> pages;

    // A new template: one page with every band and no controls.
    static TGraphicTemplate Empty();
    bool load(const QString& fileName, QString* error = nullptr);
    bool loadFromText(const QByteArray& xml, QString* error = nullptr);
    bool save(const QString& fileName, QString* error = nullptr) const;
    QByteArray toXml() const;
};

// What a template reads while it is laid out: the result sets and the values of variables and functions.
struct TTemplateData {
    const TQueryResults* results = nullptr;
    std::function<QVariant(const QString& name)> variable;
    std::function<bool(const QString& name, const QVariant& arg, QVariant& result)> function;
};

// The report layouts of a graphic template's visible pages (A4 portrait, 10 mm margins).
std::vector<std::unique_ptr<report::TReportLayout>>
BuildGraphicLayouts(const TGraphicTemplate& t, const TTemplateData& data, const std::vector<bool>& pageVisible = {});

// A text template of the text engine, over the same datasets: bands "Tytul", "NaglowekStrony", "Naglowek"
// (the header row), "<dataset>.Naglowek", "<dataset>" and "<dataset>.Stopka" for each line dataset, "Podsumowanie"
// and "StopkaStrony"; variables as {@COPYTEXT}, own firm as {@qFirma.Nazwa_Firmy}, the template functions of `data`
// as {Digits2Words(qDane1.Razem)}.
std::unique_ptr<report::TTextLayout> BuildTextLayout(const TTemplateData& data, const QVariantMap& vars);

} // namespace kalvero::templates
