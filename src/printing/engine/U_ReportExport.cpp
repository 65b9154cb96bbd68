#include "U_ReportExport.h"

#include "U_Csv.h"
#include "U_ZipPart.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <quazip.h>

#include <functional>

namespace kalvero::report {

namespace {

bool writeFile(const QString& fileName, const QByteArray& data) {
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(data) == data.size() && f.commit();
}

QByteArray tekst(const TPreparedReport& r) {
    QString out;
    for (int i = 0; i < r.pageCount(); ++i)
        out += r.pageText(i) + (i + 1 < r.pageCount() ? QStringLiteral("\n\f\n") : QStringLiteral("\n"));
    return out.toUtf8();
}

QByteArray csv(const TPreparedReport& r, QChar separator) {
    QByteArray out;
    for (int p = 0; p < r.pageCount(); ++p)
        for (const QStringList& cells : r.pageRows(p))
            out += CsvLine(cells, separator).toUtf8() + "\r\n";
    return out;
}

QByteArray html(const TPreparedReport& r) {
    QString out = QStringLiteral("<!DOCTYPE html>\n<html lang=\"pl\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>") +
                  r.title.toHtmlEscaped() +
                  QStringLiteral("</title>\n<style>table{border-collapse:collapse;margin-bottom:2em}"
                                 "td{padding:1px 8px;vertical-align:top}"
                                 "table+table{page-break-before:always}</style>\n</head>\n<body>\n");
    for (int p = 0; p < r.pageCount(); ++p) {
        out += QStringLiteral("<table>\n");
        for (const QStringList& cells : r.pageRows(p)) {
            out += QStringLiteral("<tr>");
            for (const QString& c : cells)
                out += QStringLiteral("<td>") + c.toHtmlEscaped() + QStringLiteral("</td>");
            out += QStringLiteral("</tr>\n");
        }
        out += QStringLiteral("</table>\n");
    }
    out += QStringLiteral("</body>\n</html>\n");
    return out.toUtf8();
}

// RTF is 7-bit: every other character goes as its UTF-16 code with "?" for readers without Unicode.
QByteArray rtfText(const QString& s) {
    QByteArray out;
    for (const QChar ch : s) {
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u >= 0x20) {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

QByteArray rtf(const TPreparedReport& r) {
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1{\\fonttbl{\\f0\\fmodern\\fcharset238 DejaVu Sans Mono;}}"
                     "\r\n\\f0\\fs18\r\n";
    for (int p = 0; p < r.pageCount(); ++p) {
        if (p > 0)
            out += "\\page\r\n";
        for (const QStringList& cells : r.pageRows(p)) {
            QByteArray line;
            for (int i = 0; i < cells.size(); ++i)
                line += (i ? "\\tab " : "") + rtfText(cells[i]);
            out += line + "\\par\r\n";
        }
    }
    out += "}\r\n";
    return out;
}

QString columnName(int column) {
    QString name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

QByteArray xml(const std::function<void(QXmlStreamWriter&)>& body) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    body(w);
    w.writeEndDocument();
    return out;
}

QByteArray arkusz(const TPreparedReport& r) {
    return xml([&r](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("worksheet"));
        w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
        w.writeStartElement(QStringLiteral("sheetData"));
        int row = 0;
        for (int p = 0; p < r.pageCount(); ++p)
            for (const QStringList& cells : r.pageRows(p)) {
                ++row;
                w.writeStartElement(QStringLiteral("row"));
                w.writeAttribute(QStringLiteral("r"), QString::number(row));
                for (int c = 0; c < cells.size(); ++c) {
                    w.writeStartElement(QStringLiteral("c"));
                    w.writeAttribute(QStringLiteral("r"), columnName(c) + QString::number(row));
                    const QString number = LiczbaArkusza(cells[c]);
                    if (!number.isEmpty()) {
                        w.writeTextElement(QStringLiteral("v"), number);
                    } else {
                        w.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
                        w.writeStartElement(QStringLiteral("is"));
                        w.writeStartElement(QStringLiteral("t"));
                        w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                        w.writeCharacters(cells[c]);
                        w.writeEndElement();
                        w.writeEndElement();
                    }
                    w.writeEndElement();
                }
                w.writeEndElement();
            }
        w.writeEndElement();
        w.writeEndElement();
    });
}

bool excel(const TPreparedReport& r, const QString& fileName) {
    // A sheet's name is at most 31 characters and holds none of : \ / ? * [ ].
    QString sheet = QString(r.title).remove(QRegularExpression(QStringLiteral("[:\\\\/?*\\[\\]]"))).left(31).trimmed();
    if (sheet.isEmpty())
        sheet = QStringLiteral("Raport");
    const QByteArray types = xml([](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("Types"));
        w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
        w.writeEmptyElement(QStringLiteral("Default"));
        w.writeAttribute(QStringLiteral("Extension"), QStringLiteral("rels"));
        w.writeAttribute(QStringLiteral("ContentType"),
                         QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
        w.writeEmptyElement(QStringLiteral("Default"));
        w.writeAttribute(QStringLiteral("Extension"), QStringLiteral("xml"));
        w.writeAttribute(QStringLiteral("ContentType"), QStringLiteral("application/xml"));
        const QString ns = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.");
        for (const auto& [part, type] :
             {std::pair{QStringLiteral("/xl/workbook.xml"), QStringLiteral("sheet.main+xml")},
              std::pair{QStringLiteral("/xl/worksheets/sheet1.xml"), QStringLiteral("worksheet+xml")}}) {
            w.writeEmptyElement(QStringLiteral("Override"));
            w.writeAttribute(QStringLiteral("PartName"), part);
            w.writeAttribute(QStringLiteral("ContentType"), ns + type);
        }
        w.writeEndElement();
    });
    auto relationships = [](const QString& type, const QString& target) {
        return xml([&](QXmlStreamWriter& w) {
            w.writeStartElement(QStringLiteral("Relationships"));
            w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships"));
            w.writeEmptyElement(QStringLiteral("Relationship"));
            w.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId1"));
            w.writeAttribute(QStringLiteral("Type"), type);
            w.writeAttribute(QStringLiteral("Target"), target);
            w.writeEndElement();
        });
    };
    const QByteArray workbook = xml([&sheet](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("workbook"));
        w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
        w.writeNamespace(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
                         QStringLiteral("r"));
        w.writeStartElement(QStringLiteral("sheets"));
        w.writeEmptyElement(QStringLiteral("sheet"));
        w.writeAttribute(QStringLiteral("name"), sheet);
        w.writeAttribute(QStringLiteral("sheetId"), QStringLiteral("1"));
        w.writeAttribute(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
                         QStringLiteral("id"), QStringLiteral("rId1"));
        w.writeEndElement();
        w.writeEndElement();
    });
    const QString officeRel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
    QuaZip zip(fileName);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    const bool ok =
        AddZipPart(zip, QStringLiteral("[Content_Types].xml"), types) &&
        AddZipPart(zip, QStringLiteral("_rels/.rels"),
                   relationships(officeRel + QStringLiteral("officeDocument"), QStringLiteral("xl/workbook.xml"))) &&
        AddZipPart(zip, QStringLiteral("xl/workbook.xml"), workbook) &&
        AddZipPart(zip, QStringLiteral("xl/_rels/workbook.xml.rels"),
                   relationships(officeRel + QStringLiteral("worksheet"), QStringLiteral("worksheets/sheet1.xml"))) &&
        AddZipPart(zip, QStringLiteral("xl/worksheets/sheet1.xml"), arkusz(r));
    zip.close();
    if (!ok || zip.getZipError() != UNZ_OK) {
        QFile::remove(fileName);
        return false;
    }
    return true;
}

} // namespace

QString EksportSuffix(TEksport kind) {
    switch (kind) {
    case TEksport::Tekst:
        return QStringLiteral("txt");
    case TEksport::Csv:
        return QStringLiteral("csv");
    case TEksport::Html:
        return QStringLiteral("html");
    case TEksport::Excel:
        return QStringLiteral("xlsx");
    case TEksport::Rtf:
        return QStringLiteral("rtf");
    }
    return QString();
}

QString LiczbaArkusza(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral("^(-?)(0|[1-9][0-9]{0,2}(?:[ \\x{00A0}][0-9]{3})+|[1-9][0-9]*)(?:,([0-9]+))?$"));
    const QRegularExpressionMatch m = number.match(text.trimmed());
    if (!m.hasMatch())
        return QString();
    QString digits = m.captured(2);
    digits.remove(QLatin1Char(' ')).remove(QChar(0x00A0));
    const QString fraction = m.captured(3);
    return m.captured(1) + digits + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
}

bool WriteEksport(const TPreparedReport& report, const QString& fileName, TEksport kind, QChar separator) {
    switch (kind) {
    case TEksport::Tekst:
        return writeFile(fileName, tekst(report));
    case TEksport::Csv:
        return writeFile(fileName, csv(report, separator));
    case TEksport::Html:
        return writeFile(fileName, html(report));
    case TEksport::Excel:
        return excel(report, fileName);
    case TEksport::Rtf:
        return writeFile(fileName, rtf(report));
    }
    return false;
}

} // namespace kalvero::report
