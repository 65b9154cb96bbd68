#pragma once

#include "U_DbConnection.h"
#include "U_ExportToXML.h"
#include "U_ImportFromXML.h"

#include <QDateTime>
#include <QIODevice>
#include <QSqlField>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

namespace kalvero {

// A stock-document XML file the importer refuses, or a value in it that is not what its type says.
class EDokMagXmlError : public std::runtime_error {
public:
    explicit EDokMagXmlError(const QString& why) : std::runtime_error(why.toStdString()) {}
};

// The data-type code a column element carries in its "type" attribute (1 string, 2 and 3 integers, 5 Boolean,
// 6 float, 8 decimal, 11 date and time, 25 64-bit integer, 35 GUID, ...), from the result column.
int XmlTypeCode(const QSqlField& field);
// A value written as an SQL literal: "null", or the value between apostrophes (integers as digits, decimals with
// four places and '.', texts trimmed with apostrophes doubled, dates "dd-mm-yyyy hh:nn:ss", Booleans '1'/'0').
QString XmlValueLiteral(const QVariant& value, int typeCode);

// Builds the XML file of one stock document: root "ZorvDokMag" with "desc", "header" (the document's row),
// "items" (its lines) and "maps" (the dictionaries, the assortment tree and the item cards of its lines). Mode 0
// puts the delivery's purchase prices into the lines' "Cena" and "CenaBrutto"; mode 1 keeps the lines' own prices.
// The constructor reads everything; nothing reaches the disk before SaveToFile.
class TZorv_EksportDokMagToXml : public TZorv_ExportToXML {
public:
    TZorv_EksportDokMagToXml(DbConnection& c, int mode, const QString& docUid);

private:
    void WriteHeader();
    void WriteItems();
    void WriteMaps();
    void WriteMap(const QString& table, const QString& key, const DbRows& rows);
    // The row's first `columns` columns (all when negative) as elements with their type codes.
    void WriteRecord(TXmlElement* parent, const DbRow& row, bool programNames, int columns = -1);
    static constexpr int LineColumns = 23;
    void WriteField(TXmlElement* parent, const QString& element, const DbRow& row, const QString& column);

    DbConnection& m_c;
    int m_mode;
    QString m_uid;
    TXmlElement* m_header = nullptr;
    QList<std::pair<int, QString>> m_items; // distinct items of the lines, in order of first occurrence
};

// What the import did: lines added, and the dictionary rows added per table.
struct TDokMagXmlWynik {
    int linie = 0;
    int juzDodane = 0; // lines the document held already from an earlier reading of the same file
    QHash<QString, int> dodane;
};

// Adds the lines of a stock-document XML file to an existing document of this database, first adding the
// dictionary rows and item cards it lacks and translating the assortment tree's ids. Only the tables and columns
// of its fixed list are read, every value is bound, and all of it goes in one transaction: a refused file, value
// or row leaves the database as it was. The file is read once, as a stream, when it is loaded: the reading checks
// it, keeps its header for the question and sets its records aside for Run in a temporary file (the lines made ready
// to write, the dictionaries' rows as read), and Run writes them in batches. A year's file takes the memory of one
// batch, so the reader's size limit, which guards the whole tree, does not apply.
class TZorv_ImportDokMagFromXml : public TZorv_ImportFromXML {
public:
    TZorv_ImportDokMagFromXml(DbConnection& c, const QString& docUid);

    // Checks the file as the reader does and keeps its header; its records are set aside for Run.
    int LoadFromFile(const QString& fileName);
    bool LoadFromData(const QByteArray& data);

    // The question the user answers before anything is written ("Czy chcesz dodać zawartość dokumentu nr ...").
    QString ConfirmationText() const;
    // Whether the loaded file is a stock document.
    bool IsStockDocument() const { return GetRootName() == QLatin1String("ZorvDokMag"); }
    // The import, in one transaction. Throws EDokMagXmlError for a file or value it refuses (naming the record and
    // the column of a value) and the database's error for a row the database refuses; nothing is written then.
    TDokMagXmlWynik Run();

    // An element's typed value by its "type" code: null, an integer, an exact decimal text, a text, a date and
    // time or a Boolean. Throws EDokMagXmlError for a text that is not a number of a numeric type.
    static QVariant TextToValue(const QString& text, const QString& typeCode);
    // "namePath\name", or the name alone for an empty path; one trailing "\" of the path is dropped.
    static QString JoinNamePath(const QString& namePath, const QString& name);

private:
    class Recorder;
    class Pass;
    friend class Pass;
    struct Asort {
        int fileId = 0;
        QString filePath;
        int localId = 0;
        bool inserted = false;
    };
    // Reads `in` through, setting its records aside in `records`, which are kept when the reading succeeds.
    bool Read(QIODevice& in, std::unique_ptr<QIODevice> records);
    int NewAsortId(int fileId) const;
    // The file's path in this database's ids; false when a step names an assortment the file does not hold.
    bool TranslateRecPath(const QString& path, QString& out) const;
    static QVariant Value(const TXmlElement* row, const QString& column, bool* present = nullptr);

    DbConnection& m_c;
    QString m_docUid;
    std::unique_ptr<QIODevice> m_records; // what the reading set aside for Run
    // The item codes of the file's cards, as a JSON array's rows ({"wk", "indeks"}): Run takes the keys of those the
    // database lacks before it writes anything.
    QByteArray m_cardKeys;
    QList<Asort> m_asort;
};

} // namespace kalvero
