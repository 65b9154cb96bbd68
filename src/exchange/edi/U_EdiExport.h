#pragma once

#include "U_BoundSql.h"
#include "U_DbConnection.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace kalvero {

class TDataSet;
class TZorv_ExportToXML;

// The document handed to the EDI export: the kind of window it came from and every field of its row as text
// (booleans "1"/"0", dates dd-MM-yyyy), read by name without regard to case; a missing field reads as empty.
class TF_DocToExport {
public:
    QString Klasa;
    QString Opis;
    QString Root;

    // Takes the kind of the window class; with a dataset in browse state also the fields of its current row. False
    // (nothing kept) for a class that exports nothing.
    bool LoadFromWindow(const QString& windowClass, const TDataSet* ds);
    void CopyFields(const TDataSet& ds);
    void CopyFields(const DbRow& row);
    void CopyFields(const TF_DocToExport& other) { m_values = other.m_values; }
    void Clear() { m_values.clear(); }
    QString Value(const QString& name) const { return m_values.value(name.toLower()); }
    void SetValue(const QString& name, const QString& value) { m_values.insert(name.toLower(), value); }
    int Count() const { return int(m_values.size()); }

private:
    QMap<QString, QString> m_values;
};

// One SQL template of the file: what it builds, the text for an invoice and the text for a correction.
struct TEdiTemplate {
    QString opis;
    QString faktura;
    QString korekta;
};
// The eight templates of the "Document-Invoice" file, in the order they run; the program's own, never changed.
const QList<TEdiTemplate>& EdiTemplates();

// A template with its placeholders ("<UID_DokSprzedazy>", "<NrMag>", "<DeliveryDateFrom>") turned into bound
// parameters, in the order they stand in the text: no value of a document ever becomes SQL text.
TBoundSql ApplyPlaceholders(const QString& text, const TF_DocToExport& doc);

// Writes the rows of one template below the root: one row straight below its "XmlRow", several rows each in a new
// "XmlRow" element below "XmlPath". Columns name element paths ('#' for '/', '_' for '-').
void ExportRows(TZorv_ExportToXML& xml, const DbRows& rows);

// The eight templates run for the document into the writer (reset first); a failing template throws.
void BuildEdiDocument(DbConnection& c, const TF_DocToExport& doc, TZorv_ExportToXML& xml);

// "Typ P_Nr_S dd-MM-yyyy.xml" with every slash and backslash as '-'.
QString EdiFileName(const TF_DocToExport& doc);

// The documents of a type in the accounting period and warehouse, newest first, with their client's GLN; the
// number list ("1, 2, 10-20") narrows them. Nothing when the list holds anything but numbers and ranges (`error`
// says what).
DbRows EdiDocumentList(DbConnection& c, const QString& okres, int nrMag, const QString& typ, const QString& numery,
                       QString* error = nullptr);
// The document's row with the delivery-date setting as "DeliveryDateFrom"; false when there is no such document.
bool EdiLoadDocument(DbConnection& c, const QString& uid, TF_DocToExport& doc);
// Counts one more export on the document.
void EdiMarkExported(DbConnection& c, const QString& uid);
// The description of a listed document: "Prefix/Nr/Suffix, date", with " (brak GLN !)" for a client without one.
QString EdiListDescription(const DbRow& row);

} // namespace kalvero
