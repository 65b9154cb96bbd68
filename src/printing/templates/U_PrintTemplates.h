#pragma once

#include "U_DbConnection.h"
#include "U_ReportEngine.h"
#include "U_ReportSource.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kalvero::templates {

// The document letters of a print context, by index: sales document, stock document, payment, stocktaking,
// customer order, production order, own order. Any other letter means no document.
inline const QString DocumentLetters = QStringLiteral("FDWIZLM");

// A printable kind of a document: its name in the list, its letter, the template extension letter (may be empty)
// and the queries its templates read.
struct TWydrukItem {
    QString name;
    QChar letter;
    QString extLetter;
    QList<int> queries;
};
const QList<TWydrukItem>& WydrukItems();
// The kinds of a document letter, in table order.
QList<TWydrukItem> KindsOf(const QString& letter);
const TWydrukItem* FindKind(const QString& name);

// A query of the templates: the dataset that receives it, a fixed statement and the names its "?" take their
// values from in order ("UID" and the run-time parameters from the print context, "qf" + a field of the header
// dataset). The values are bound, never written into the statement. `mentions` are parameters the query offers
// without reading them (the invoice duplicate).
struct TWydrukQuery {
    QString dataset;
    QString sql;
    QStringList args;
    QStringList mentions;
};
const QList<TWydrukQuery>& WydrukQueries();

// A run-time parameter the queries of a kind may name.
enum class TParamType { Check = 0, Text = 1, List = 2, ListDB = 3, Date = 4 };
struct TParamDef {
    QString name;
    TParamType type = TParamType::Text;
    QString label;
    QString sqlOrItems; // LIST: comma-separated items; LISTDB: a fixed statement whose "?" take `sqlArgs`
    QString keyField;
    QString listFields;
    QStringList sqlArgs; // names of collected values bound to the LISTDB statement ("pmMagazyn_noq")
};
const QList<TParamDef>& ParamDefs();
// The parameters a kind offers: those its queries name, in the definitions' order.
QList<TParamDef> OfferedParams(const TWydrukItem& kind);

// The Name=Value list of a print: the context, then what the window adds and the collected parameters.
class TPrintContext {
public:
    void Set(const QString& name, const QString& value);
    QString Value(const QString& name) const;
    bool Has(const QString& name) const;
    void Clear() { m_items.clear(); }
    bool IsEmpty() const { return m_items.isEmpty(); }
    QStringList Lines() const;
    QString Text() const { return Lines().join(QStringLiteral("\r\n")); }
    // A value as the database gets it: apostrophes around it taken off (and doubled ones undone), "NULL" as null.
    QVariant Bound(const QString& name) const;

private:
    QList<QPair<QString, QString>> m_items;
};

// Builds the print context of a window from its class name and the request it filled; empty with `warning` set
// when the window has no document to print, empty without a warning when it offers none. `lookup` answers what the
// request does not carry (the stock code's purchase-price flag, the sales document's type).
struct TContextLookup {
    std::function<bool(int kodDok)> fillsPurchasePrices;
    std::function<QString(const QString& uid)> salesType;
};
TPrintContext KontekstWydruku(const QString& windowClass, const TReportRequest& request, int currentMag,
                              const TContextLookup& lookup, QString* warning);

// The template folders: <program>/WzorcePR/<warehouse as four digits>/ or <program>/WzorcePR/domyslne/, made when
// missing (the default folder gets the program's shipped templates it lacks). Both end with "/".
QString KatalogWzorcowPR(bool defaultFolder, int warehouse);
// Whether a template file fits a kind and type (text or graphic).
bool PasujeWzorzec(const QString& fileName, const TWydrukItem& kind, bool graphic);
// The extension a saved template gets, lower case: letter, "t"/"g" and the kind's extension letter.
QString TemplateExtension(const TWydrukItem& kind, bool graphic);
// The fitting templates of the warehouse folder, or of the default folder when the warehouse folder has none:
// (display name, full path) in listing order.
QList<QPair<QString, QString>> ListTemplates(const TWydrukItem& kind, bool graphic, int warehouse);
// Whether a path lies directly in one of the two template folders and is a plain file name.
bool InTemplateFolders(const QString& path, int warehouse);

// The result sets of a kind, by dataset name ("qFirma", "qNaglowek", "qDane1", ...).
using TQueryResults = QHash<QString, report::TReportTable>;
// Runs the kind's queries in index order; the header opens before the line queries that read its fields.
TQueryResults OpenQueryList(DbConnection& c, const TWydrukItem& kind, const TPrintContext& ctx);

// The template variables: COPYTEXT, pmWaluta, pmWgCenEw, pmWersja and the offered parameters; null when unknown.
QVariant TemplateVariable(const QString& name, const TPrintContext& ctx, const QList<TParamDef>& offered,
                          const QString& copyText, const QString& version);
// The template functions Digits2Words, Digits2WordsEN and MyRound of one argument; false when unknown.
bool TemplateFunction(const QString& name, const QVariant& arg, QVariant& result);

} // namespace kalvero::templates
