#pragma once

#include "U_DbConnection.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace kalvero {

// A sales document as a word-processor document: an Office Open XML template (.docx) with markers is filled from
// seven data sets of the document and written as a new document, which the desktop then opens.
//
// Markers, each in a paragraph (or a table row) of its own: "<DATASET_name>" ... "</DATASET_name>" a block of a
// data set, copied once (from its first row) or, with "<DATASET_GETALLROWS>" at the top of its body, once per row.
// In a copied body "<FIELD_column>" becomes the column's value and "<FIELDNAMED_column>" a decimal column's amount
// in words. Everything outside blocks is copied as it stands.

// One data set of the export: its name and its rows.
struct TWordDataSet {
    QString name;
    DbRows rows;
};

// What an export ended with: the new document's path, or the message the user reads.
struct TWordExportResult {
    bool ok = false;
    QString path;
    QString caption; // "Uwaga" or "Błąd"
    QString text;
};

class TZorvWordExportData {
public:
    void Init(DbConnection* connection);
    void AddParam(const QString& name, const QVariant& value);
    // Builds the document of the sales document given as "UID" for the warehouse and opens it.
    TWordExportResult Execute(int kind, int warehouse);

    // Where templates are looked for (the program's folder, then the user's data folder) and new documents written.
    static QStringList TemplateFolders(int warehouse);
    static QString OutputFolder();
    // Opens a finished document; the windows set it to the desktop's program for it.
    static std::function<bool(const QString& path)>& OpenDocument();

private:
    QVariant param(const QString& name) const;
    QList<TWordDataSet> openKind(int kind);

    DbConnection* m_conn = nullptr;
    QList<QPair<QString, QVariant>> m_params;
};

// The template's main part filled from the data sets (the XML of word/document.xml); throws on malformed XML.
QByteArray FillWordDocumentXml(const QByteArray& templateXml, const QList<TWordDataSet>& dataSets);
// A value as the document shows it: dates dd-MM-yyyy, decimals with ',' and two places at least.
QString WordFieldText(const QVariant& value);
// Writes the template ready to fill that ships with the program.
bool WriteDefaultWordTemplate(const QString& path);
// Reads one part of a .docx (or any zip); false when the file or the part cannot be read.
bool ReadZipPart(const QString& zipPath, const QString& part, QByteArray& data);

} // namespace kalvero
