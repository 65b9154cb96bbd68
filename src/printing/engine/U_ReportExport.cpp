#include "U_ReportExport.h"

#include "U_Csv.h"
#include "U_Globals.h"
#include "U_ZipPart.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <quazip.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

namespace kalvero::report {

namespace {

bool writeFile(const QString& fileName, const QByteArray& data) {
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(data) == data.size() && f.commit();
}

// A printed field in its column: the text, for a number field its number, and whether it is printed flush right.
struct TKomorka {
    QString tekst, liczba;
    bool prawo = false;
};
using TWiersz = QVector<TKomorka>;

// Where a field stands in its band: a right-aligned field by its right edge, a centred one by its middle, others by
// their left edge, so that a total wider than the values above it still falls under them.
double kotwica(const TPageItem& it) {
    const quint32 h = it.flags & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignRight)
        return it.rect.right() - 0.5;
    if (h & Qt::AlignHCenter)
        return it.rect.center().x();
    return it.rect.left() + 0.5;
}

// The report's printed lines on one grid of columns shared by every page. The columns are parted by cuts across the
// page, as few as keep every two fields of one printed line apart, each laid in the widest gap between the fields'
// places where it may fall: fields printed under each other (a heading, its values, the total under them, the VAT
// summary of another page) share a column, and no cell holds two fields of a line. Only fields printed at the very
// same place share a cell, as text.
QList<QList<TWiersz>> siatka(const TPreparedReport& r) {
    constexpr double eps = 0.01;
    QList<QList<QList<const TPageItem*>>> linie;
    std::vector<double> miejsca;
    for (int p = 0; p < r.pageCount(); ++p) {
        linie << r.pageLines(p);
        for (const auto& linia : linie.back())
            for (const TPageItem* it : linia)
                miejsca.push_back(kotwica(*it));
    }
    std::sort(miejsca.begin(), miejsca.end());
    miejsca.erase(std::unique(miejsca.begin(), miejsca.end(), [](double a, double b) { return std::abs(a - b) < eps; }),
                  miejsca.end());
    // Each two neighbouring fields of a line ask for a cut between their places.
    std::vector<std::pair<double, double>> odstepy;
    for (const auto& strona : linie)
        for (const auto& linia : strona) {
            std::vector<double> x;
            for (const TPageItem* it : linia)
                x.push_back(kotwica(*it));
            std::sort(x.begin(), x.end());
            for (size_t i = 1; i < x.size(); ++i)
                if (x[i] - x[i - 1] >= eps)
                    odstepy.emplace_back(x[i - 1], x[i]);
        }
    // The narrowest asks first (by where they end), each met by a cut already made or by a new one in its widest gap.
    std::sort(odstepy.begin(), odstepy.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    std::set<double> ciecia;
    for (const auto& [lo, hi] : odstepy) {
        const auto c = ciecia.upper_bound(lo);
        if (c != ciecia.end() && *c < hi)
            continue;
        double najszersza = -1, gdzie = (lo + hi) / 2;
        for (auto it = std::lower_bound(miejsca.begin(), miejsca.end(), lo - eps);
             it + 1 != miejsca.end() && *it < hi - eps; ++it)
            if (it[1] - it[0] > najszersza) {
                najszersza = it[1] - it[0];
                gdzie = (it[0] + it[1]) / 2;
            }
        ciecia.insert(gdzie);
    }
    auto kolumna = [&ciecia](double x) { return int(std::distance(ciecia.begin(), ciecia.upper_bound(x))); };

    QList<QList<TWiersz>> out;
    for (int p = 0; p < linie.size(); ++p) {
        QList<TWiersz> strona;
        for (const auto& linia : linie[p]) {
            TWiersz w;
            for (const TPageItem* it : linia) {
                const int k = kolumna(kotwica(*it));
                if (w.size() <= k)
                    w.resize(k + 1);
                TKomorka& c = w[k];
                const QString t = r.itemText(*it, p);
                // Two fields printed at one place share the cell as text.
                c.liczba = c.tekst.isEmpty() ? it->liczba : QString();
                c.prawo = c.tekst.isEmpty() && (it->flags & Qt::AlignRight);
                c.tekst = c.tekst.isEmpty() ? t : c.tekst + QLatin1Char(' ') + t;
            }
            strona << w;
        }
        out << strona;
    }
    return out;
}

// Plain text: each column as wide as its widest cell, its fields flush left or right as printed, so the columns stand
// under each other.
// A line of one field (a title, a remark) does not widen its column.
QByteArray tekst(const QList<QList<TWiersz>>& g) {
    QVector<qsizetype> szer;
    for (const auto& strona : g)
        for (const TWiersz& w : strona)
            for (int k = 0; k < w.size(); ++k) {
                if (std::count_if(w.begin(), w.end(), [](const TKomorka& c) { return !c.tekst.isEmpty(); }) < 2)
                    break;
                if (szer.size() <= k)
                    szer.resize(k + 1);
                szer[k] = std::max(szer[k], w[k].tekst.size());
            }
    QString out;
    for (int p = 0; p < g.size(); ++p) {
        QStringList linie;
        for (const TWiersz& w : g[p]) {
            QString l;
            for (int k = 0; k < w.size(); ++k) {
                const QString& t = w[k].tekst;
                if (szer.size() <= k)
                    szer.resize(k + 1);
                l += (k ? QStringLiteral(" ") : QString()) +
                     (w[k].prawo ? t.rightJustified(szer[k]) : t.leftJustified(szer[k]));
            }
            while (l.endsWith(QLatin1Char(' ')))
                l.chop(1);
            linie << l;
        }
        out += linie.join(QLatin1Char('\n')) + (p + 1 < g.size() ? QStringLiteral("\n\f\n") : QStringLiteral("\n"));
    }
    return out.toUtf8();
}

// A number goes as a spreadsheet reads one: its digits and the program's decimal separator, no thousands grouped
// (a blank or a dot between them makes a text of it); any other field as printed.
QByteArray csv(const QList<QList<TWiersz>>& g, QChar separator) {
    QByteArray out;
    for (const auto& strona : g)
        for (const TWiersz& w : strona) {
            QStringList cells;
            for (const TKomorka& c : w)
                cells << (c.liczba.isEmpty() ? c.tekst
                                             : QString(c.liczba).replace(QLatin1Char('.'), G().Fmt.DecimalSeparator));
            out += CsvLine(cells, separator).toUtf8() + "\r\n";
        }
    return out;
}

QByteArray html(const TPreparedReport& r, const QList<QList<TWiersz>>& g) {
    QString out = QStringLiteral("<!DOCTYPE html>\n<html lang=\"pl\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>") +
                  r.title.toHtmlEscaped() +
                  QStringLiteral("</title>\n<style>table{border-collapse:collapse;margin-bottom:2em}"
                                 "td{padding:1px 8px;vertical-align:top}td.n{text-align:right}"
                                 "table+table{page-break-before:always}</style>\n</head>\n<body>\n");
    for (const auto& strona : g) {
        out += QStringLiteral("<table>\n");
        for (const TWiersz& w : strona) {
            out += QStringLiteral("<tr>");
            for (const TKomorka& c : w)
                out += (c.liczba.isEmpty() ? QStringLiteral("<td>") : QStringLiteral("<td class=\"n\">")) +
                       c.tekst.toHtmlEscaped() + QStringLiteral("</td>");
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

QByteArray rtf(const QList<QList<TWiersz>>& g) {
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1{\\fonttbl{\\f0\\fmodern\\fcharset238 DejaVu Sans Mono;}}"
                     "\r\n\\f0\\fs18\r\n";
    for (int p = 0; p < g.size(); ++p) {
        if (p > 0)
            out += "\\page\r\n";
        for (const TWiersz& w : g[p]) {
            QByteArray line;
            for (int i = 0; i < w.size(); ++i)
                line += (i ? "\\tab " : "") + rtfText(w[i].tekst);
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

constexpr int kMiejscaLiczb = 4; // the places a number style is made for: 0 to 4

// A cell's style: 0 for text, 1 + places for a number shown with that many decimals and grouped thousands.
int stylLiczby(const QString& liczba) {
    const qsizetype dot = liczba.indexOf(QLatin1Char('.'));
    return 1 + int(std::min<qsizetype>(dot < 0 ? 0 : liczba.size() - dot - 1, kMiejscaLiczb));
}

QByteArray style() {
    return xml([](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("styleSheet"));
        w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
        w.writeStartElement(QStringLiteral("numFmts"));
        w.writeAttribute(QStringLiteral("count"), QString::number(kMiejscaLiczb + 1));
        for (int d = 0; d <= kMiejscaLiczb; ++d) {
            w.writeEmptyElement(QStringLiteral("numFmt"));
            w.writeAttribute(QStringLiteral("numFmtId"), QString::number(164 + d));
            w.writeAttribute(QStringLiteral("formatCode"),
                             QStringLiteral("#,##0") +
                                 (d ? QStringLiteral(".") + QString(d, QLatin1Char('0')) : QString()));
        }
        w.writeEndElement();
        // The font, fills and border every workbook names; spreadsheet programs want the two fills.
        w.writeStartElement(QStringLiteral("fonts"));
        w.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        w.writeEmptyElement(QStringLiteral("font"));
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("fills"));
        w.writeAttribute(QStringLiteral("count"), QStringLiteral("2"));
        for (const QString& wzor : {QStringLiteral("none"), QStringLiteral("gray125")}) {
            w.writeStartElement(QStringLiteral("fill"));
            w.writeEmptyElement(QStringLiteral("patternFill"));
            w.writeAttribute(QStringLiteral("patternType"), wzor);
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("borders"));
        w.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        w.writeEmptyElement(QStringLiteral("border"));
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("cellStyleXfs"));
        w.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        w.writeEmptyElement(QStringLiteral("xf"));
        w.writeAttribute(QStringLiteral("numFmtId"), QStringLiteral("0"));
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("cellXfs"));
        w.writeAttribute(QStringLiteral("count"), QString::number(kMiejscaLiczb + 2));
        w.writeEmptyElement(QStringLiteral("xf"));
        w.writeAttribute(QStringLiteral("numFmtId"), QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
        for (int d = 0; d <= kMiejscaLiczb; ++d) {
            w.writeEmptyElement(QStringLiteral("xf"));
            w.writeAttribute(QStringLiteral("numFmtId"), QString::number(164 + d));
            w.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
            w.writeAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
        }
        w.writeEndElement();
        w.writeEndElement();
    });
}

// Numbers by the printed field's type (an amount is a number with its decimals shown); any other text, digits or
// not (EAN codes, accounts, tax numbers), stays text. Empty cells are left out; the others keep their column.
QByteArray arkusz(const QList<QList<TWiersz>>& g) {
    return xml([&g](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("worksheet"));
        w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
        w.writeStartElement(QStringLiteral("sheetData"));
        int row = 0;
        for (const auto& strona : g)
            for (const TWiersz& wiersz : strona) {
                ++row;
                w.writeStartElement(QStringLiteral("row"));
                w.writeAttribute(QStringLiteral("r"), QString::number(row));
                for (int c = 0; c < wiersz.size(); ++c) {
                    const TKomorka& k = wiersz[c];
                    if (k.tekst.isEmpty())
                        continue;
                    w.writeStartElement(QStringLiteral("c"));
                    w.writeAttribute(QStringLiteral("r"), columnName(c) + QString::number(row));
                    if (!k.liczba.isEmpty()) {
                        w.writeAttribute(QStringLiteral("s"), QString::number(stylLiczby(k.liczba)));
                        w.writeTextElement(QStringLiteral("v"), k.liczba);
                    } else {
                        w.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
                        w.writeStartElement(QStringLiteral("is"));
                        w.writeStartElement(QStringLiteral("t"));
                        w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                        w.writeCharacters(k.tekst);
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

bool excel(const TPreparedReport& r, const QList<QList<TWiersz>>& g, const QString& fileName) {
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
              std::pair{QStringLiteral("/xl/worksheets/sheet1.xml"), QStringLiteral("worksheet+xml")},
              std::pair{QStringLiteral("/xl/styles.xml"), QStringLiteral("styles+xml")}}) {
            w.writeEmptyElement(QStringLiteral("Override"));
            w.writeAttribute(QStringLiteral("PartName"), part);
            w.writeAttribute(QStringLiteral("ContentType"), ns + type);
        }
        w.writeEndElement();
    });
    using TRelacja = std::pair<QString, QString>; // type, target
    auto relationships = [](const QList<TRelacja>& relacje) {
        return xml([&](QXmlStreamWriter& w) {
            w.writeStartElement(QStringLiteral("Relationships"));
            w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships"));
            for (int i = 0; i < relacje.size(); ++i) {
                w.writeEmptyElement(QStringLiteral("Relationship"));
                w.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId%1").arg(i + 1));
                w.writeAttribute(QStringLiteral("Type"), relacje[i].first);
                w.writeAttribute(QStringLiteral("Target"), relacje[i].second);
            }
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
        AddZipPart(
            zip, QStringLiteral("_rels/.rels"),
            relationships({{officeRel + QStringLiteral("officeDocument"), QStringLiteral("xl/workbook.xml")}})) &&
        AddZipPart(zip, QStringLiteral("xl/workbook.xml"), workbook) &&
        AddZipPart(zip, QStringLiteral("xl/_rels/workbook.xml.rels"),
                   relationships({{officeRel + QStringLiteral("worksheet"), QStringLiteral("worksheets/sheet1.xml")},
                                  {officeRel + QStringLiteral("styles"), QStringLiteral("styles.xml")}})) &&
        AddZipPart(zip, QStringLiteral("xl/styles.xml"), style()) &&
        AddZipPart(zip, QStringLiteral("xl/worksheets/sheet1.xml"), arkusz(g));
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

bool WriteEksport(const TPreparedReport& report, const QString& fileName, TEksport kind, QChar separator) {
    const QList<QList<TWiersz>> g = siatka(report);
    switch (kind) {
    case TEksport::Tekst:
        return writeFile(fileName, tekst(g));
    case TEksport::Csv:
        return writeFile(fileName, csv(g, separator));
    case TEksport::Html:
        return writeFile(fileName, html(report, g));
    case TEksport::Excel:
        return excel(report, g, fileName);
    case TEksport::Rtf:
        return writeFile(fileName, rtf(g));
    }
    return false;
}

} // namespace kalvero::report
