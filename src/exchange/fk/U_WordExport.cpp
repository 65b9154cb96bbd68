/*
 * Fills a .docx template with the rows of one sales document and writes the result as a new file.
 * Execute finds or creates a template, runs the queries through openKind, reads word/document.xml
 * out of the zip, has FillWordDocumentXml expand it, then copies the template part by part with
 * that one part replaced. The expansion works on the DOM: buildBlocks finds marker pairs and
 * clones what lies between them, and replaceFields puts row values into the clones. Init has to
 * run before AddParam, because it empties the parameter list.
 */
#include "U_WordExport.h"

#include "U_Currency.h"
#include "U_DateText.h"
#include "U_Globals.h"
#include "U_ReportHelpers.h"
#include "U_SysExceptions.h"
#include "U_TextLines.h"
#include "U_ZipPart.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QSqlField>
#include <QStandardPaths>

namespace kalvero {

namespace {

// The parts are read with their prefixes as written ("w:p"): the word processors write the main namespace so.
bool isTag(const QDomElement& e, const char* tag) {
    return e.tagName() == QLatin1String(tag);
}

// The seven data sets of a sales document, in the order they are opened; a statement may use the first row of a
// set opened before it. Every value is bound.
struct DataSetDef {
    const char* name;
    // The number of '?' must match the length of the list that params returns.
    const char* sql;
    std::function<QVariantList(const QVariant& uid, const QList<TWordDataSet>& before)> params;
};

// The set name is compared with case. A set that is not open yet, has no rows or lacks the column
// gives an invalid QVariant, and that is what the dependent query then gets as its parameter.
QVariant firstValue(const QList<TWordDataSet>& sets, const QString& set, const QString& column) {
    for (const TWordDataSet& s : sets)
        if (s.name == set && !s.rows.isEmpty() && s.rows[0].has(column))
            return s.rows[0].value(column);
    return QVariant();
}

const QList<DataSetDef>& dataSetDefs() {
    // The order matters: DaneKlienta and BankiWlasne take IDOdbiorcy and NrMag from the first row
    // of Faktura, so Faktura has to stay ahead of them.
    static const QList<DataSetDef> defs{
        {"Faktura",
         "SELECT Fn_FakturaZatwierdzonaStr(ds.UID) AS FaZatw, (SELECT m.Prefix FROM tslMagazyn m WHERE m.Nr_Mag = "
         "ds.NrMag) AS PrefixMag, (SELECT m.Suffix FROM tslMagazyn m WHERE m.Nr_Mag = ds.NrMag) AS SuffixMag, ds.* "
         "FROM tblDokSprzedazy ds WHERE ds.UID = ? ORDER BY ds.NrDokumentu, ds.DataWystawienia",
         [](const QVariant& uid, const QList<TWordDataSet>&) { return QVariantList{uid}; }},
        {"DaneKlienta", "SELECT * FROM tblKlienci WHERE IDOdbiorcy = ?",
         [](const QVariant&, const QList<TWordDataSet>& b) {
             return QVariantList{firstValue(b, QStringLiteral("Faktura"), QStringLiteral("IDOdbiorcy"))};
         }},
        {"BankiWlasne", "SELECT * FROM tslBankiWlasne WHERE NrMag = ? ORDER BY Domyslny DESC, ID",
         [](const QVariant&, const QList<TWordDataSet>& b) {
             return QVariantList{firstValue(b, QStringLiteral("Faktura"), QStringLiteral("NrMag"))};
         }},
        {"ListaDok", "SELECT * FROM sp_ListaDokTransView(?)",
         [](const QVariant& uid, const QList<TWordDataSet>&) { return QVariantList{uid}; }},
        {"ListaTow", "SELECT * FROM sp_DokSprzedazySzcz(?)",
         [](const QVariant& uid, const QList<TWordDataSet>&) { return QVariantList{uid}; }},
        {"Podsumowanie", "SELECT * FROM sp_DokSprzedazySuma(?)",
         [](const QVariant& uid, const QList<TWordDataSet>&) { return QVariantList{uid}; }},
        {"Suma", "SELECT * FROM sp_DokSprzedazySumaBrutto(?)",
         [](const QVariant& uid, const QList<TWordDataSet>&) { return QVariantList{uid}; }},
    };
    return defs;
}

// Returns a snapshot of the direct children. buildBlocks inserts and removes nodes while it walks
// this list, which would upset a walk along the live siblings.
QList<QDomElement> childElements(const QDomElement& e) {
    QList<QDomElement> out;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        out << c;
    return out;
}

// Searches all depths in document order, so a table row yields the texts of its cells as well.
QList<QDomElement> textNodes(const QDomElement& e) {
    QList<QDomElement> out;
    const QDomNodeList ts = e.elementsByTagName(QStringLiteral("w:t"));
    for (int i = 0; i < ts.size(); ++i)
        out << ts.at(i).toElement();
    return out;
}

// Joining the runs lets a marker be recognised when the word processor has split it: "<DATASET_"
// followed by "Suma>" reads as "<DATASET_Suma>".
QString textOf(const QDomElement& e) {
    QString s;
    for (const QDomElement& t : textNodes(e))
        s += t.text();
    return s.trimmed();
}

// A paragraph or a table row standing alone as a marker.
bool isMarkerHolder(const QDomElement& e) {
    return isTag(e, "w:p") || isTag(e, "w:tr");
}

// Goes by the column's type and not by the value, so an integer column does not count as decimal
// even though it holds a number.
bool isDecimal(const DbRow& row, int i) {
    const QSqlField f = row.record().field(i);
    const int t = f.metaType().id();
    return t == QMetaType::Double || t == QMetaType::Float;
}

// Column names are compared without case and the first match wins. The found flag, not an empty
// result, tells the caller whether to replace the marker: a NULL column is found and gives empty
// text.
QString fieldValue(const DbRow* row, const QString& column, bool named, bool& found) {
    found = false;
    if (!row)
        return QString();
    const QSqlRecord& rec = row->record();
    for (int i = 0; i < rec.count(); ++i) {
        if (rec.fieldName(i).compare(column, Qt::CaseInsensitive) != 0)
            continue;
        if (named) {
            if (!isDecimal(*row, i))
                return QString();
            found = true;
            const QVariant v = rec.value(i);
            // A value that cannot be read as Currency is written out as a default Currency.
            return v.isNull() ? QString() : Digits2Words(true, Currency::fromVariant(v).value_or(Currency())).trimmed();
        }
        found = true;
        return WordFieldText(rec.value(i));
    }
    return QString();
}

// Replaces the field markers of every paragraph of a pasted copy from one row (none: empty values). A marker split
// over several runs is found in the paragraph's whole text; that paragraph's text then goes into its first run.
void replaceFields(const QDomElement& copy, const DbRow* row, bool rowless) {
    // The underscore after the group keeps the two kinds apart: at "<FIELDNAMED_" the alternative
    // FIELD fails for want of "_" and the second one is taken.
    static const QRegularExpression marker(QStringLiteral("<(FIELD|FIELDNAMED)_([A-Za-z0-9_]+)>"));
    // Copies the text between markers unchanged and puts values in place of the markers: with
    // NrDokumentu 12, "Nr <FIELD_NrDokumentu>/A" becomes "Nr 12/A". The changed flag is set but
    // not cleared here, so callers start it at false.
    auto replaced = [&](const QString& text, bool& changed) {
        QString out;
        qsizetype last = 0;
        auto it = marker.globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            bool found = false;
            const bool named = m.captured(1) == QLatin1String("FIELDNAMED");
            QString v = fieldValue(row, m.captured(2), named, found);
            out += text.mid(last, m.capturedStart() - last);
            // Without a row a field is empty; an unknown column, or words of a non-decimal one, stays as it is.
            if (found || (rowless && !named)) {
                out += v;
                changed = true;
            } else {
                out += m.captured(0);
            }
            last = m.capturedEnd();
        }
        out += text.mid(last);
        return out;
    };
    // elementsByTagName returns descendants without the element itself, so a copy that is a
    // paragraph has to be added by hand. A copied row or table contributes the paragraphs inside
    // it.
    QList<QDomElement> paragraphs;
    if (isTag(copy, "w:p"))
        paragraphs << copy;
    const QDomNodeList ps = copy.elementsByTagName(QStringLiteral("w:p"));
    for (int i = 0; i < ps.size(); ++i)
        paragraphs << ps.at(i).toElement();
    for (const QDomElement& p : paragraphs) {
        const QList<QDomElement> ts = textNodes(p);
        // First pass, text by text: a marker that lies whole in one run is replaced there, and the
        // other runs of the paragraph keep their own text and formatting.
        for (QDomElement t : ts) {
            bool changed = false;
            const QString r = replaced(t.text(), changed);
            if (changed) {
                while (t.hasChildNodes())
                    t.removeChild(t.firstChild());
                t.appendChild(t.ownerDocument().createTextNode(WithoutNonXmlChars(r)));
                // Without this attribute a word processor may drop blanks at the ends of the text,
                // such as the one in "Nr " before the next run.
                t.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            }
        }
        // Second pass, on the texts as the first pass left them. A marker still present here is
        // either split over runs or one that cannot be replaced. In the latter case changed stays
        // false and the runs are left alone.
        QString whole;
        for (const QDomElement& t : ts)
            whole += t.text();
        if (ts.size() < 2 || !marker.match(whole).hasMatch())
            continue;
        bool changed = false;
        const QString r = replaced(whole, changed);
        if (!changed)
            continue;
        // The later runs are emptied, not removed, so the paragraph's structure stays, but its
        // whole text now takes the formatting of the first run.
        for (int i = 0; i < ts.size(); ++i) {
            QDomElement t = ts[i];
            while (t.hasChildNodes())
                t.removeChild(t.firstChild());
            t.appendChild(t.ownerDocument().createTextNode(i == 0 ? WithoutNonXmlChars(r) : QString()));
            t.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        }
    }
}

// The pointer leads into the caller's list and holds as long as that list is not changed.
const TWordDataSet* dataSetNamed(const QList<TWordDataSet>& sets, const QString& name) {
    for (const TWordDataSet& s : sets)
        if (s.name == name)
            return &s;
    return nullptr;
}

// Builds the blocks found among one container's children (the body, or a table's rows); tables outside blocks
// are searched for blocks of rows. False when a block of an unknown data set stopped the building.
bool buildBlocks(QDomElement container, const QList<TWordDataSet>& sets) {
    // Anchored at both ends: a start marker has to be the whole text of its paragraph or row.
    static const QRegularExpression start(QStringLiteral("^<DATASET_([A-Za-z0-9_]+)>$"));
    // The indexes below refer to this snapshot and stay valid while the container itself changes.
    const QList<QDomElement> children = childElements(container);
    for (int i = 0; i < children.size(); ++i) {
        const QDomElement c = children[i];
        // For a table the children are its rows, so markers in rows repeat rows. Tables nested in
        // cells are not reached, because only direct children are examined.
        if (isTag(c, "w:tbl")) {
            if (!buildBlocks(c, sets))
                return false;
            continue;
        }
        if (!isMarkerHolder(c))
            continue;
        const QString text = textOf(c);
        // A GETALLROWS marker outside a block is passed over. Text that merely begins like a start
        // marker goes on, fails the pattern and stops the building as an unknown set does.
        if (!text.startsWith(QLatin1String("<DATASET_")) || text == QLatin1String("<DATASET_GETALLROWS>"))
            continue;
        const auto m = start.match(text);
        const TWordDataSet* set = m.hasMatch() ? dataSetNamed(sets, m.captured(1)) : nullptr;
        // The first end marker with the same name closes the block; other markers in between count
        // as its body.
        int end = -1;
        if (set)
            for (int j = i + 1; j < children.size() && end < 0; ++j)
                if (isMarkerHolder(children[j]) &&
                    textOf(children[j]) == QStringLiteral("</DATASET_%1>").arg(m.captured(1)))
                    end = j;
        // A block of an unknown set (or without its end) stops the building: it and the rest stay as they are.
        if (!set || end < 0)
            return false;
        int bodyStart = i + 1;
        bool allRows = false;
        if (bodyStart < end && isMarkerHolder(children[bodyStart]) &&
            textOf(children[bodyStart]) == QLatin1String("<DATASET_GETALLROWS>")) {
            allRows = true;
            ++bodyStart;
        }
        // With an empty set the two forms differ: a GETALLROWS block gets 0 copies and disappears,
        // while a plain block is still copied once with empty fields. With 3 rows and a body of 2
        // paragraphs, GETALLROWS inserts 6 paragraphs.
        const int copies = allRows ? int(set->rows.size()) : 1;
        for (int r = 0; r < copies; ++r) {
            const DbRow* row = set->rows.isEmpty() ? nullptr : &set->rows[r];
            for (int k = bodyStart; k < end; ++k) {
                // A deep clone leaves the body untouched, so the next row starts again from the
                // markers.
                QDomElement copy = children[k].cloneNode(true).toElement();
                replaceFields(copy, row, row == nullptr);
                // The start marker serves as a fixed anchor: inserting before it puts the copies
                // in row order. That is why the markers and the original body are removed only
                // after the loop.
                container.insertBefore(copy, children[i]);
            }
        }
        for (int k = i; k <= end; ++k)
            container.removeChild(children[k]);
        // Continues after the end marker. The inserted copies are not in the snapshot, so they are
        // not searched for blocks.
        i = end;
    }
    return true;
}

// A resource that cannot be opened gives an empty array, not an error.
QByteArray resource(const char* name) {
    QFile f(QStringLiteral(":/WzorceWord/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

QString WordFieldText(const QVariant& value) {
    // Has to come before the switch: a null Bool would otherwise read as false and print "Nie".
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return DateText(value);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Tak") : QStringLiteral("Nie");
    default:
        break;
    }
    QString s = value.toString();
    // The text decides, not the type, so a number without a decimal point, such as "7", passes
    // unchanged.
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+\\.([0-9]+)$"));
    const auto m = decimal.match(s);
    if (m.hasMatch()) {
        // Trailing zeros beyond the grosz are dropped; the program writes ',' for the decimal point.
        QString frac = m.captured(1);
        // "12.5000" loses zeros until two places are left and becomes "12,50"; "7.5" is padded
        // below to "7,50"; "1.2345" ends in no zero and keeps its four places.
        while (frac.size() > 2 && frac.endsWith(QLatin1Char('0')))
            frac.chop(1);
        s = s.left(s.indexOf(QLatin1Char('.'))) + QLatin1Char(',') + frac.leftJustified(2, QLatin1Char('0'));
    }
    return s;
}

QByteArray FillWordDocumentXml(const QByteArray& templateXml, const QList<TWordDataSet>& dataSets) {
    QDomDocument doc;
    QString error;
    // Namespace processing is off, so tagName keeps the prefix that isTag compares.
    if (!doc.setContent(templateXml, false, &error))
        throw EConvertError(error.toStdString());
    QDomElement body;
    for (const QDomElement& c : childElements(doc.documentElement()))
        if (isTag(c, "w:body"))
            body = c;
    if (body.isNull())
        throw EConvertError("Wzorzec nie ma treści dokumentu");
    // The result is not used: a block that stops the building is no error, and the document is
    // produced with the remaining markers in it.
    buildBlocks(body, dataSets);
    // Indent -1 adds no whitespace between the elements.
    return doc.toByteArray(-1);
}

// The part must be made current before QuaZipFile opens it, since f reads the current file of zip.
// On failure data is left as it was.
bool ReadZipPart(const QString& zipPath, const QString& part, QByteArray& data) {
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip))
        return false;
    if (!zip.setCurrentFile(part))
        return false;
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    data = f.readAll();
    return true;
}

bool WriteDefaultWordTemplate(const QString& path) {
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    // The chain stops at the first part that cannot be added.
    const bool ok = AddZipPart(zip, QStringLiteral("[Content_Types].xml"), resource("Content_Types.xml")) &&
                    AddZipPart(zip, QStringLiteral("_rels/.rels"), resource("rels.xml")) &&
                    AddZipPart(zip, QStringLiteral("word/document.xml"), resource("document.xml"));
    // Closing writes the zip's directory, so an error there shows only in the check that follows.
    zip.close();
    return ok && zip.getZipError() == UNZ_OK;
}

// Keeps the pointer without taking ownership; the connection has to outlive the calls to Execute.
void TZorvWordExportData::Init(DbConnection* connection) {
    m_conn = connection;
    m_params.clear();
}

void TZorvWordExportData::AddParam(const QString& name, const QVariant& value) {
    m_params.append({name, value});
}

// The first entry with the name wins. Adding a name a second time therefore does not replace its
// value; Init has to clear the list first.
QVariant TZorvWordExportData::param(const QString& name) const {
    for (const auto& [n, v] : m_params)
        if (n == name)
            return v;
    return QVariant();
}

// The order is the search order, with the warehouse's folders ahead of the general ones. Warehouse
// 7 looks in "0007" of the program, "0007" of the user, then the two parent folders. Execute
// relies on positions 1 and 3 being the user's.
QStringList TZorvWordExportData::TemplateFolders(int warehouse) {
    const QString sub = QStringLiteral("%1").arg(warehouse, 4, 10, QLatin1Char('0'));
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/WzorceWord");
    const QString user =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/WzorceWord");
    return {program + QLatin1Char('/') + sub, user + QLatin1Char('/') + sub, program, user};
}

QString TZorvWordExportData::OutputFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Eksporty");
}

// Returned by reference so that a caller can assign the function. While it is empty, Execute
// writes the document without opening it.
std::function<bool(const QString&)>& TZorvWordExportData::OpenDocument() {
    static std::function<bool(const QString&)> open;
    return open;
}

// A kind other than 0 opens no sets, so the first block marker of the template then stops the
// building.
QList<TWordDataSet> TZorvWordExportData::openKind(int kind) {
    QList<TWordDataSet> sets;
    if (kind != 0)
        return sets;
    const QVariant uid = param(QStringLiteral("UID"));
    // The parameters are computed before the new set is appended, so they see the sets opened in
    // earlier turns.
    for (const DataSetDef& d : dataSetDefs())
        sets.append({QString::fromLatin1(d.name), m_conn->exec(QString::fromLatin1(d.sql), d.params(uid, sets))});
    return sets;
}

// Problems with the template, the queries or the building come back as caption and text with ok
// left false; path is set once the file is complete.
TWordExportResult TZorvWordExportData::Execute(int kind, int warehouse) {
    TWordExportResult r;
    // The user's template folders are made when missing, so a template can be put there; the program's own
    // folder may be read-only.
    const QStringList folders = TemplateFolders(warehouse);
    QDir().mkpath(folders[1]);
    QDir().mkpath(folders[3]);
    QString tmpl;
    for (const QString& f : folders)
        if (QFile::exists(f + QStringLiteral("/default.docx"))) {
            tmpl = f + QStringLiteral("/default.docx");
            break;
        }
    if (tmpl.isEmpty()) {
        // The template that ships with the program, written where the user can change it.
        tmpl = folders[3] + QStringLiteral("/default.docx");
        if (!WriteDefaultWordTemplate(tmpl)) {
            r.caption = QStringLiteral("Uwaga");
            r.text = QStringLiteral("Brak domyślnego wzorca dla eksportu:\r\n") + tmpl;
            return r;
        }
    }
    QList<TWordDataSet> sets;
    // The check for a connection sits inside the try so that it is logged and reported in the same
    // way as a failed query.
    try {
        if (!m_conn)
            throw EConvertError("Brak połączenia z bazą danych");
        sets = openKind(kind);
    } catch (const std::exception& e) {
        LogCaughtError(QStringLiteral("TZorvWordExportData.Execute"), std::current_exception());
        r.caption = QStringLiteral("Błąd");
        r.text = QStringLiteral("Błąd pobierania danych\r\n") + ErrorText(e);
        return r;
    }
    QByteArray xml;
    if (!ReadZipPart(tmpl, QStringLiteral("word/document.xml"), xml)) {
        r.caption = QStringLiteral("Błąd");
        r.text = QStringLiteral("Błąd ładowania wzorca dla eksportu:\r\n") + tmpl;
        return r;
    }
    try {
        // Filled before the output is created, so a malformed template leaves no half-written file
        // behind.
        const QByteArray filled = FillWordDocumentXml(xml, sets);
        QDir().mkpath(OutputFolder());
        // The time down to milliseconds keeps successive exports from sharing a name.
        const QString out =
            OutputFolder() +
            QStringLiteral("/Dokument_%1.docx").arg(Clock::now().toString(QStringLiteral("yyyyMMdd_HHmmsszzz")));
        // Every part of the template is carried over; only the document's text is the filled one.
        QuaZip src(tmpl);
        QuaZip dst(out);
        if (!src.open(QuaZip::mdUnzip) || !dst.open(QuaZip::mdCreate))
            throw EConvertError(QStringLiteral("Nie można zapisać pliku %1").arg(out).toStdString());
        // Copying part by part keeps styles, images and relations that the template's author
        // added.
        for (bool more = src.goToFirstFile(); more; more = src.goToNextFile()) {
            const QString name = src.getCurrentFileName();
            QByteArray data;
            if (name == QLatin1String("word/document.xml")) {
                data = filled;
            } else {
                QuaZipFile in(&src);
                if (!in.open(QIODevice::ReadOnly))
                    throw EConvertError(QStringLiteral("Błąd odczytu %1").arg(name).toStdString());
                data = in.readAll();
            }
            if (!AddZipPart(dst, name, data))
                throw EConvertError(QStringLiteral("Nie można zapisać pliku %1").arg(out).toStdString());
        }
        // Closed before the check, because the end of the zip is written here, and before the
        // document is opened below.
        dst.close();
        if (dst.getZipError() != UNZ_OK)
            throw EConvertError(QStringLiteral("Nie można zapisać pliku %1").arg(out).toStdString());
        r.path = out;
    } catch (const std::exception& e) {
        LogCaughtError(QStringLiteral("TZorvWordExport.BuildDocument"), std::current_exception());
        r.caption = QStringLiteral("Błąd");
        r.text = QStringLiteral("Błąd tworzenia dokumentu\r\n") + ErrorText(e);
        return r;
    }
    // The opener's answer is not used: ok means that the file was written. The call is outside the
    // try, so an exception from it reaches the caller.
    if (OpenDocument())
        OpenDocument()(r.path);
    r.ok = true;
    return r;
}

} // namespace kalvero
