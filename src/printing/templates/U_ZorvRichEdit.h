#pragma once

#include "U_ReportEngine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <memory>

namespace kalvero {

// Reads the RTF that header and footer templates are written in into a text document: paragraphs, bold, italic,
// underline, font faces and sizes, alignment, tables (rows of cells), code page 1250 ("\'b3") and Unicode ("\u322")
// characters. Pictures, styles and other destinations are skipped. False when the text is not RTF.
bool ReadRtf(const QByteArray& rtf, QTextDocument& doc);

// The rich text of a printout's header or footer: an RTF template filled with the fields of a dataset's current
// row ("<Field>", name without regard to case) and free Key=Value replacements (key without regard to case).
class TZorv_RichEdit {
public:
    TZorv_RichEdit();

    // The fields' source: a result set and its row (null: no fields).
    const report::TReportTable* DataSet = nullptr;
    int Row = 0;
    // Key=Value lines of free replacements.
    QStringList Params;

    // Empties the text and loads the file as RTF; a missing file leaves the line "Błąd!  Plik <name> nie istnieje".
    // Either way one empty line is appended.
    void LoadTemplate(const QString& fileName);
    // Replaces "<Name>" by the field's value (nothing when the dataset has no such field). Searching goes on after
    // the inserted value, so a value holding "<" and ">" is never taken for a placeholder.
    void FillFields();
    // Replaces each key of Params by its value (trimmed, at most 1024 characters), searching on after each value.
    void FillParams();

    QTextDocument& Document() { return *m_doc; }
    QString PlainText() const { return m_doc->toPlainText(); }
    QString Html() const { return m_doc->toHtml(); }

private:
    std::unique_ptr<QTextDocument> m_doc;
};

} // namespace kalvero
