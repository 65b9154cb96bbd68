#include "U_DokMagXml.h"

#include "U_ColumnNames.h"
#include "U_Common.h"
#include "U_Currency.h"
#include "U_DateText.h"
#include "U_DbSavepoint.h"
#include "U_DokMagXmlDb.h"
#include "U_SysExceptions.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QUuid>
#include <QVarLengthArray>
#include <algorithm>

namespace kalvero {

namespace {

// PostgreSQL's type identifiers of the columns the schema uses.
enum : int {
    OidBool = 16,
    OidBytea = 17,
    OidInt8 = 20,
    OidInt2 = 21,
    OidInt4 = 23,
    OidText = 25,
    OidFloat4 = 700,
    OidFloat8 = 701,
    OidBpchar = 1042,
    OidVarchar = 1043,
    OidDate = 1082,
    OidTime = 1083,
    OidTimestamp = 1114,
    OidTimestampTz = 1184,
    OidNumeric = 1700,
    OidUuid = 2950,
};

// The tables a file may add rows to, the columns taken from it and the columns that identify a row. Nothing else
// in the file reaches the database.
struct MapTable {
    QString name;
    QStringList columns;
    QStringList key;
};

const QList<MapTable>& MapTables() {
    static const QList<MapTable> tables{
        {QStringLiteral("tslKartMag"), {"WK", "Nazwa", "TypKartoteki"}, {"WK"}},
        {QStringLiteral("tslJednostkaMiary"), {"JM", "Nazwa", "Precyzja"}, {"JM"}},
        {QStringLiteral("tslVat"), {"Vat", "Aktualny", "WymaganeKWIU", "Sumowac"}, {"Vat"}},
        {QStringLiteral("tslAsortyment"),
         {"AsortNamePath", "AsortRecPath", "Typ", "Nazwa", "MarzaHurt", "MarzaDetal", "PokazDlaWWW"},
         {"AsortNamePath", "Nazwa"}},
        {QStringLiteral("tblKartOp"),
         {"WK",
          "Indeks",
          "KodKreskowy",
          "KWiU",
          "Konto_Mat",
          "Nazwa",
          "Opis",
          "JM",
          "Nr_Katalog",
          "Vat",
          "Zapas_Min",
          "Zapotrzebowanie",
          "Asortyment",
          "AsortymentNazwa",
          "AsortNamePath",
          "Zmien_JM",
          "JM_Sprzedazy",
          "JM_sp_przelicznik",
          "KodPCN",
          "IDKrajuPochTowaru",
          "StatusTowaru",
          "LimitDniPrzyjeciaDost",
          "LimitDniSprzedTowaru",
          "RodzajTowaru",
          "PolskaNorma",
          "Wycofany",
          "IDBazy",
          "UID",
          "DniWaznosciTowaru",
          "JM_ilosc"},
         {"WK", "Indeks"}},
        {QStringLiteral("tslKraje"), {"IDKraju", "Nazwa"}, {"IDKraju"}},
    };
    return tables;
}

const MapTable* FindMapTable(const QString& name) {
    for (const MapTable& t : MapTables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

bool Listed(const QStringList& list, const QString& name) {
    return list.contains(name, Qt::CaseInsensitive);
}

// Identifiers come from the fixed list above only; unquoted names of the schema are folded to lower case.
QString Ident(const QString& name) {
    return QuoteIdentifier(name.toLower());
}

QString NewGuid() {
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QString Hex8(int id) {
    return QStringLiteral("%1").arg(uint(id), 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// ------------------------------------------------------------------------------------------------ literals

int XmlTypeCode(const QSqlField& field) {
    switch (field.typeID()) {
    case OidBool:
        return 5;
    case OidInt2:
        return 2;
    case OidInt4:
        return 3;
    case OidInt8:
        return 25;
    case OidFloat4:
    case OidFloat8:
        return 6;
    case OidNumeric:
        return 8;
    // Dates travel as date and time, the one date type the reader takes.
    case OidDate:
    case OidTimestamp:
    case OidTimestampTz:
        return 11;
    case OidTime:
        return 10;
    case OidUuid:
        return 35;
    case OidBpchar:
        return 23;
    case OidText:
    case OidVarchar:
        return 1;
    case OidBytea:
        return 13;
    default:
        break;
    }
    switch (field.metaType().id()) {
    case QMetaType::QString:
        return 1;
    case QMetaType::Int:
        return 3;
    case QMetaType::LongLong:
        return 25;
    case QMetaType::Bool:
        return 5;
    case QMetaType::Double:
        return 8;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return 11;
    case QMetaType::QTime:
        return 10;
    case QMetaType::QByteArray:
        return 13;
    default:
        return 0;
    }
}

QString XmlValueLiteral(const QVariant& value, int typeCode) {
    if (value.isNull())
        return QStringLiteral("null");
    auto quoted = [](const QString& s) { return QLatin1Char('\'') + s + QLatin1Char('\''); };
    switch (typeCode) {
    case 2:
    case 3:
    case 4:
    case 14:
    case 25:
        return quoted(value.toString());
    case 6:
    case 7:
    case 8:
        return quoted(Currency::parse(value.toString()).toFixed(4));
    case 1:
    case 23:
    case 24:
    case 35:
        return quoted(value.toString().trimmed().replace(QLatin1Char('\''), QStringLiteral("''")));
    case 9:
    case 10:
    case 11: {
        QDateTime dt;
        if (value.metaType().id() == QMetaType::QDate)
            dt = QDateTime(value.toDate(), QTime(0, 0));
        else if (value.metaType().id() == QMetaType::QTime)
            dt = QDateTime(QDate(1899, 12, 30), value.toTime());
        else
            dt = value.toDateTime();
        return quoted(dt.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")));
    }
    case 5:
        return value.toBool() ? QStringLiteral("'1'") : QStringLiteral("'0'");
    default:
        return QStringLiteral("null");
    }
}

// ------------------------------------------------------------------------------------------------ export

TZorv_EksportDokMagToXml::TZorv_EksportDokMagToXml(DbConnection& c, int mode, const QString& docUid)
    : m_c(c), m_mode(mode), m_uid(docUid) {
    Reset();
    SetRoot(QStringLiteral("ZorvDokMag"));
    AddElement(QStringLiteral("desc"), QStringLiteral("Dokument magazynowy"));
    m_header = AddElement(QStringLiteral("header"), QString());
    AddElement(QStringLiteral("items"), QString());
    AddElement(QStringLiteral("maps"), QString());
    WriteHeader();
    WriteItems();
    WriteMaps();
}

void TZorv_EksportDokMagToXml::WriteRecord(TXmlElement* parent, const DbRow& row, bool programNames, int columns) {
    const QSqlRecord& rec = row.record();
    const int n = columns < 0 ? rec.count() : std::min(columns, int(rec.count()));
    for (int i = 0; i < n; ++i) {
        const QSqlField f = rec.field(i);
        const int code = XmlTypeCode(f);
        const QString name = programNames ? ProgramColumnName(f.name()) : f.name();
        SetElement(parent, name, QString(), XmlValueLiteral(rec.value(i), code))
            ->setAttribute(QStringLiteral("type"), QString::number(code));
    }
}

void TZorv_EksportDokMagToXml::WriteField(TXmlElement* parent, const QString& element, const DbRow& row,
                                          const QString& column) {
    const QSqlRecord& rec = row.record();
    const int i = rec.indexOf(column);
    const int code = XmlTypeCode(rec.field(i));
    SetElement(parent, element, QString(), XmlValueLiteral(rec.value(i), code))
        ->setAttribute(QStringLiteral("type"), QString::number(code));
}

void TZorv_EksportDokMagToXml::WriteHeader() {
    const DbRows rows = m_c.exec(QStringLiteral("SELECT * FROM tblDokTrans WHERE UID = ?"), {m_uid});
    if (!rows.isEmpty())
        WriteRecord(m_header, rows.first(), true);
}

void TZorv_EksportDokMagToXml::WriteItems() {
    const DbRows lines = m_c.exec(
        QStringLiteral(
            "SELECT DS.WK AS \"WK\", DS.Indeks AS \"Indeks\", DS.Cena AS \"Cena\", DS.CenaBrutto AS \"CenaBrutto\", "
            "DS.WybranaDostawaUID AS \"WybranaDostawaUID\", DS.UpustProcent AS \"UpustProcent\", "
            "DS.WskaznikZmiany AS \"WskaznikZmiany\", DS.IloscBrutto AS \"IloscBrutto\", "
            "DS.IloscNetto AS \"IloscNetto\", DS.IndeksKlienta AS \"IndeksKlienta\", "
            "DS.IloscKlienta AS \"IloscKlienta\", DS.VAT AS \"VAT\", SB.DataWaznosci AS \"TerminPrzydDoSpoz\", "
            "SB.NrZezwSanepidu AS \"NrZezwSanepidu\", DS.CenaZbytuNetto AS \"CenaZbytuNetto\", "
            "DS.WazneOd AS \"WazneOd\", DS.Opis AS \"Opis\", DS.UID AS \"UID\", DS.UID_MainTab AS \"UID_MainTab\", "
            "SB.IDKrajuPochTowaru AS \"IDKrajuPochTowaru\", SB.NrPartii AS \"NrPartiiWpr\", "
            "false AS \"Zatwierdzone\", false AS \"DrukarkaFiskalna\", "
            // The delivery's purchase prices ride along, read in the same statement; they are not columns of the file.
            "SB.UID_MainTab IS NOT NULL AS \"JestDostawa\", SB.CenaZakupu AS \"CenaZakupu\", "
            "round(SB.CenaZakupu * (1 + coalesce(Fn_StawkaVAT(KO.VAT), 0) / 100), 2) AS \"CenaZakupuBrutto\" "
            "FROM tblDokTransSzcz DS LEFT JOIN tblKartStanB SB ON SB.UID_MainTab = DS.WybranaDostawaUID "
            "LEFT JOIN tblKartOp KO ON KO.WK = SB.WK AND KO.Indeks = SB.Indeks "
            "WHERE DS.UID_MainTab = ? ORDER BY DS.Aktualizacja, DS.UID"),
        {m_uid});
    m_items.clear();
    QSet<QString> seen;
    for (const DbRow& line : lines) {
        TXmlElement* item = AddElement(QStringLiteral("items/item"), QString());
        WriteRecord(item, line, false, LineColumns);
        if (m_mode == 0 && line.boolean(QStringLiteral("JestDostawa"))) {
            WriteField(item, QStringLiteral("Cena"), line, QStringLiteral("CenaZakupu"));
            WriteField(item, QStringLiteral("CenaBrutto"), line, QStringLiteral("CenaZakupuBrutto"));
        }
        WriteField(item, QStringLiteral("CenaZbytuNetto"), line, QStringLiteral("Cena"));
        WriteField(item, QStringLiteral("CenaZbytuBrutto"), line, QStringLiteral("CenaBrutto"));
        if (m_mode == 1) {
            WriteField(item, QStringLiteral("Cena"), line, QStringLiteral("Cena"));
            WriteField(item, QStringLiteral("CenaBrutto"), line, QStringLiteral("CenaBrutto"));
        }
        const int wk = int(line.integer(QStringLiteral("WK")));
        const QString indeks = line.str(QStringLiteral("Indeks")).trimmed();
        const QString key = QStringLiteral("%1_%2").arg(wk).arg(indeks).toLower();
        if (!seen.contains(key)) {
            seen.insert(key);
            m_items.append({wk, indeks});
        }
    }
}

void TZorv_EksportDokMagToXml::WriteMaps() {
    const std::pair<const char*, const char*> dictionaries[] = {
        {"WK", "SELECT WK AS \"WK\", Nazwa AS \"Nazwa\", TypKartoteki AS \"TypKartoteki\" FROM tslKartMag "
               "ORDER BY WK"},
        {"JM", "SELECT JM AS \"JM\", Nazwa AS \"Nazwa\", Precyzja AS \"Precyzja\" FROM tslJednostkaMiary ORDER BY JM"},
        {"Vat", "SELECT VAT AS \"Vat\", Aktualny AS \"Aktualny\", WymaganeKWiU AS \"WymaganeKWIU\", "
                "Sumowac AS \"Sumowac\" FROM tslVAT ORDER BY VAT"},
        {"AsortNamePath,Nazwa",
         "SELECT Asortyment AS \"Asortyment\", AsortNamePath AS \"AsortNamePath\", AsortRecPath AS \"AsortRecPath\", "
         "Typ AS \"Typ\", Nazwa AS \"Nazwa\", MarzaHurt AS \"MarzaHurt\", MarzaDetal AS \"MarzaDetal\", "
         "PokazDlaWWW AS \"PokazDlaWWW\" FROM tslAsortyment ORDER BY Asortyment"},
        {"IDKraju", "SELECT IDKraju AS \"IDKraju\", Nazwa AS \"Nazwa\" FROM tslKraje ORDER BY IDKraju"},
    };
    const char* const tables[] = {"tslKartMag", "tslJednostkaMiary", "tslVat", "tslAsortyment", "tslKraje"};
    for (int i = 0; i < 5; ++i)
        WriteMap(QString::fromLatin1(tables[i]), QString::fromLatin1(dictionaries[i].first),
                 m_c.exec(QString::fromUtf8(dictionaries[i].second)));
    // The cards of the document's items in one statement, then in the order the items first occur on the lines.
    QHash<QString, DbRow> karty;
    for (const DbRow& r :
         m_c.exec(QStringLiteral("SELECT KO.* FROM tblKartOp KO WHERE EXISTS (SELECT 1 FROM tblDokTransSzcz DS WHERE "
                                 "DS.UID_MainTab = ? AND DS.WK = KO.WK AND DS.Indeks = KO.Indeks)"),
                  {m_uid}))
        karty.insert(QStringLiteral("%1_%2")
                         .arg(r.integer(QStringLiteral("WK")))
                         .arg(r.str(QStringLiteral("Indeks")).trimmed())
                         .toLower(),
                     r);
    for (const auto& [wk, indeks] : m_items) {
        const auto it = karty.constFind(QStringLiteral("%1_%2").arg(wk).arg(indeks).toLower());
        if (it != karty.constEnd())
            WriteMap(QStringLiteral("tblKartOp"), QStringLiteral("WK,Indeks"), {*it});
    }
}

void TZorv_EksportDokMagToXml::WriteMap(const QString& table, const QString& key, const DbRows& rows) {
    if (rows.isEmpty())
        return;
    TXmlElement* maps = Root()->firstElement(QStringLiteral("maps"));
    TXmlElement* map = maps->firstElement(table);
    if (!map)
        map = AddElement(QStringLiteral("maps/") + table + QLatin1Char('/'), QString());
    map->setAttribute(QStringLiteral("key"), key);
    const bool programNames = table == QLatin1String("tblKartOp");
    for (const DbRow& row : rows)
        WriteRecord(AddElement(QStringLiteral("maps/") + table + QStringLiteral("/item"), QString()), row,
                    programNames);
}

// ------------------------------------------------------------------------------------------------ import

TZorv_ImportDokMagFromXml::TZorv_ImportDokMagFromXml(DbConnection& c, const QString& docUid)
    : m_c(c), m_docUid(docUid) {}

QVariant TZorv_ImportDokMagFromXml::TextToValue(const QString& text, const QString& typeCode) {
    if (text.trimmed().compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return {};
    QString t = UnquoteStr(text);
    // Two apostrophes are an empty text: empty, not missing (a cleared QString would reach the database as NULL).
    if (t.trimmed() == QLatin1String("''"))
        t = QStringLiteral("");
    bool ok = false;
    int code = typeCode.trimmed().toInt(&ok);
    if (!ok)
        code = 0;
    auto bad = [&]() {
        return EDokMagXmlError(
            QStringLiteral("Wartość '%1' nie jest poprawną liczbą (typ %2)").arg(t.left(40)).arg(code));
    };
    switch (code) {
    case 2:
    case 3:
    case 4:
    case 14: {
        const int v = t.toInt(&ok);
        if (!ok)
            throw bad();
        return v;
    }
    case 25: {
        const qlonglong v = t.toLongLong(&ok);
        if (!ok)
            throw bad();
        return v;
    }
    case 6:
    case 7:
    case 8: {
        // Exact decimals travel as text, never through binary floating point.
        static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]{1,30}(\\.[0-9]{1,30})?$"));
        if (!number.match(t).hasMatch())
            throw bad();
        return t;
    }
    case 1:
    case 23:
    case 24:
    case 35:
        return t;
    case 11: {
        if (t.size() != 19)
            return {};
        const QDate d(t.mid(6, 4).toInt(), t.mid(3, 2).toInt(), t.mid(0, 2).toInt());
        const QTime tm(t.mid(11, 2).toInt(), t.mid(14, 2).toInt(), t.mid(17, 2).toInt());
        if (!d.isValid() || !tm.isValid())
            throw EDokMagXmlError(QStringLiteral("Wartość '%1' nie jest poprawną datą").arg(t));
        return QDateTime(d, tm);
    }
    case 5:
        return t == QLatin1String("1");
    default:
        return {};
    }
}

QString TZorv_ImportDokMagFromXml::JoinNamePath(const QString& namePath, const QString& name) {
    QString p = namePath.trimmed();
    if (p == QLatin1String("''"))
        p.clear();
    if (p.endsWith(QLatin1Char('\\')))
        p.chop(1);
    return p.isEmpty() ? name : p + QLatin1Char('\\') + name;
}

QVariant TZorv_ImportDokMagFromXml::Value(const TXmlElement* row, const QString& column, bool* present) {
    for (const TXmlElement* e : row->elements())
        if (e->name().compare(column, Qt::CaseInsensitive) == 0) {
            if (present)
                *present = true;
            return TextToValue(e->textContent(), e->attribute(QStringLiteral("type")));
        }
    if (present)
        *present = false;
    return {};
}

QString TZorv_ImportDokMagFromXml::ConfirmationText() const {
    auto show = [this](const QString& column) -> QString {
        const TXmlElement* header = FindElement(QStringLiteral("header"));
        if (!header)
            return {};
        QVariant v;
        try {
            v = Value(header, column);
        } catch (const EDokMagXmlError&) {
            // The question shows what the file says, also when it is no valid value.
            return UnquoteStr(GetElementText(QStringLiteral("header/") + column));
        }
        if (v.metaType().id() == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();
            return dt.time() == QTime(0, 0) ? DateText(dt) : dt.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
        }
        return v.toString();
    };
    return QStringLiteral("Czy chcesz dodać zawartość dokumentu nr %1,\r\nz dnia %2, magazynu %3, kodu %4 ?")
        .arg(show(QStringLiteral("Nr_dokum")), show(QStringLiteral("Data_wystawienia")), show(QStringLiteral("Nr_Mag")),
             show(QStringLiteral("KodDok")));
}

// ------------------------------------------------------------------------------------------------ streamed import

namespace {

// A value the file gives for a column that is not what its type says: the record it stands in is named by the caller.
class EXmlColumnValue : public EDokMagXmlError {
public:
    EXmlColumnValue(const QString& column, const EDokMagXmlError& e)
        : EDokMagXmlError(QStringLiteral("kolumna %1: %2").arg(column, QString::fromUtf8(e.what()))) {}
};

// One column of a dictionary row as the file gives it: the element's name, its type code and its text.
struct XmlColumn {
    QString name;
    QString type;
    QString text;
};
using XmlRow = QList<XmlColumn>;

QVariant ColumnValue(const QString& name, const QString& text, const QString& type) {
    try {
        return TZorv_ImportDokMagFromXml::TextToValue(text, type);
    } catch (const EDokMagXmlError& err) {
        throw EXmlColumnValue(name, err);
    }
}

QVariant ColumnValue(const TXmlElement* e) {
    return ColumnValue(e->name(), e->textContent(), e->attribute(QStringLiteral("type")));
}

QVariant ColumnValue(const XmlColumn& c) {
    return ColumnValue(c.name, c.text, c.type);
}

// The value of the row's first column of that name (any letter case); null when there is none.
QVariant ValueOf(const XmlRow& row, const QString& column, bool* present = nullptr) {
    for (const XmlColumn& c : row)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) {
            if (present)
                *present = true;
            return ColumnValue(c);
        }
    if (present)
        *present = false;
    return {};
}

// A value as JSON for the server to read by the column's type: exact decimals and dates as text, never as binary
// floating point.
void AppendJson(QByteArray& out, const QVariant& v) {
    if (XmlWartoscProsta(out, v, "null"))
        return;
    if (v.typeId() == QMetaType::QDateTime) {
        out += '"' + XmlDataCzas(v.toDateTime()) + '"';
        return;
    }
    out += '"';
    for (const char ch : v.toString().toUtf8()) {
        const auto u = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (u < 0x20) {
            out += QByteArray("\\u00") + QByteArray::number(u, 16).rightJustified(2, '0');
        } else {
            out += ch;
        }
    }
    out += '"';
}

// A JSON object of lower-case column names and values.
QByteArray JsonRow(const QStringList& names, const QVariantList& values) {
    QByteArray out = "{";
    for (int i = 0; i < names.size(); ++i) {
        if (i)
            out += ',';
        out += '"' + names[i].toLower().toUtf8() + "\":";
        AppendJson(out, values[i]);
    }
    out += '}';
    return out;
}

// A value in COPY's text format, as the text its column's type reads (the text a JSON value of it would give): null
// as \N; a whole number in digits, a Boolean as true or false, a date and time as yyyy-MM-ddTHH:mm:ss, anything else
// as its text, exact decimals among them; a backslash, tab, newline and carriage return escaped.
void AppendCopy(QByteArray& out, const QVariant& v) {
    if (XmlWartoscProsta(out, v, "\\N"))
        return;
    if (v.typeId() == QMetaType::QDateTime) {
        out += XmlDataCzas(v.toDateTime());
        return;
    }
    const QByteArray text = v.toString().toUtf8();
    qsizetype plain = 0; // the start of the characters written as they are
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch != '\\' && ch != '\t' && ch != '\n' && ch != '\r')
            continue;
        out.append(text.constData() + plain, i - plain);
        plain = i + 1;
        out += ch == '\\' ? "\\\\" : ch == '\t' ? "\\t" : ch == '\n' ? "\\n" : "\\r";
    }
    out.append(text.constData() + plain, text.size() - plain);
}

constexpr int BatchRows = 1000;
constexpr qsizetype BatchBytes = 1 << 20;

// What the reading sets aside for Run, in the order read.
enum class Zapis : quint8 {
    Linie = 1,   // a batch of lines, ready to copy but for their new keys
    Slownik = 2, // a list of dictionary rows begins: the table's name as the file gives it
    Wiersz = 3,  // a dictionary row as read
    KoniecSlownika = 4,
    Odmowa = 5,  // a value of a line refused: the import stops here with these words
    ZnakNul = 6, // a value of a line holding a NUL character
};

QDataStream& operator<<(QDataStream& s, Zapis z) {
    return s << quint8(z);
}

bool IsTop(const TXmlElement& e) {
    const TXmlElement* parent = e.parent();
    return parent && parent->parent() && !parent->parent()->parent();
}

} // namespace

// The one reading of the file: it checks all of it, keeps the header for the question and sets its records aside
// for Run in the order read. A line is made ready whole (its values read by their types, its hash reckoned, its COPY
// text written), as nothing of it depends on the database; a dictionary row is kept as read, since which of its values
// are read depends on what the database lacks. A value a line refuses is set aside as that refusal, for Run to meet
// where the line stands; the rest of the file is still read and checked.
class TZorv_ImportDokMagFromXml::Recorder : public TXmlRecordSink {
public:
    Recorder(QIODevice& out, QByteArray& cardKeys) : m_out(&out), m_cardKeys(cardKeys) {
        m_out.setVersion(QDataStream::Qt_6_0);
    }

    bool IsRecordList(const TXmlElement& e) override {
        const TXmlElement* parent = e.parent();
        // Only the root's first "items" and the children of its first "maps" count; later ones are read past. A file
        // of another kind is only read.
        const bool top = IsTop(e);
        if (top && e.name() == QLatin1String("items")) {
            m_list = m_itemsSeen || parent->name() != QLatin1String("ZorvDokMag") ? List::Ignored : List::Lines;
            m_itemsSeen = true;
            m_recordNo = 0;
            return true;
        }
        if (top && e.name() == QLatin1String("maps") && !m_maps) {
            m_maps = &e;
            return false;
        }
        if (parent && parent == m_maps) {
            m_recordNo = 0;
            m_list = List::Ignored;
            if (const MapTable* t = FindMapTable(e.name());
                t && m_maps->parent()->name() == QLatin1String("ZorvDokMag")) {
                m_list = List::Map;
                m_cards = t->name == QLatin1String("tblKartOp");
                if (!m_refused)
                    m_out << Zapis::Slownik << e.name();
            }
            return true;
        }
        if (top && e.name() == QLatin1String("maps")) {
            m_list = List::Ignored;
            return true;
        }
        return false;
    }

    void Record(const TXmlElement&, const TXmlElement& record) override {
        ++m_recordNo;
        if (m_refused)
            return;
        if (m_list == List::Lines) {
            try {
                Line(record);
            } catch (const EXmlColumnValue& e) {
                m_out << Zapis::Odmowa
                      << QStringLiteral("Pozycja nr %1 pliku, %2").arg(m_recordNo).arg(QString::fromUtf8(e.what()));
                m_refused = true;
            } catch (const EDatabaseError&) {
                m_out << Zapis::ZnakNul;
                m_refused = true;
            }
        } else if (m_list == List::Map) {
            XmlRow row;
            for (int i = 0; i < record.childCount(); ++i) {
                const TXmlElement* e = record.child(i);
                if (e->isElement())
                    row.append({e->name(), e->attribute(QStringLiteral("type")), e->textContent()});
            }
            m_out << Zapis::Wiersz << qint32(row.size());
            for (const XmlColumn& c : row)
                m_out << c.name << c.type << c.text;
            if (m_cards)
                CardKey(row);
        }
    }

    void ListEnd(const TXmlElement&) override {
        if (m_list == List::Map && !m_refused)
            m_out << Zapis::KoniecSlownika;
        m_list = List::None;
    }

    // After the whole file: the last batch of lines. False when what was set aside could not be written.
    bool Finish() {
        if (!m_refused)
            FlushLines();
        return m_out.status() == QDataStream::Ok;
    }

private:
    enum class List { None, Lines, Map, Ignored };

    void Line(const TXmlElement& item) {
        // The columns of the line but its new key, as the file names them (the key is made when it is written), by
        // their names and by their names in lower case.
        static const QStringList names = XmlKolumnyLinii().mid(1);
        static const std::pair<QHash<QString, int>, QHash<QString, int>> places = [] {
            std::pair<QHash<QString, int>, QHash<QString, int>> out;
            for (int i = 0; i < names.size(); ++i) {
                out.first.insert(names[i], i);
                out.second.insert(names[i].toLower(), i);
            }
            return out;
        }();
        // Each column's first element in any letter case.
        QVarLengthArray<const TXmlElement*, 32> found(names.size(), nullptr);
        for (int i = 0; i < item.childCount(); ++i) {
            const TXmlElement* e = item.child(i);
            if (!e->isElement())
                continue;
            int at = places.first.value(e->name(), -1);
            if (at < 0)
                at = places.second.value(e->name().toLower(), -1);
            if (at >= 0 && !found[at])
                found[at] = e;
        }
        QVariantList values;
        values.reserve(names.size());
        for (const TXmlElement* e : found)
            values << (e ? ColumnValue(e) : QVariant());
        RefuseNulCharacters(values);
        m_lines += QByteArray::number(++m_lineNo);
        m_lines += '\t';
        m_lines += XmlSkrotLinii(values).toLatin1();
        for (const QVariant& v : values) {
            m_lines += '\t';
            AppendCopy(m_lines, v);
        }
        m_lines += '\n';
        if (++m_linesInBatch >= BatchRows || m_lines.size() >= BatchBytes)
            FlushLines();
    }

    // The card's item code, for Run to take its key first. A code that is not one (no number for the card index, a
    // value its type refuses) is left out: Run meets it where the card stands and refuses the file in its words.
    void CardKey(const XmlRow& row) {
        QVariant wk, indeks;
        try {
            wk = ValueOf(row, QStringLiteral("WK"));
            indeks = ValueOf(row, QStringLiteral("Indeks"));
        } catch (const EXmlColumnValue&) {
            return;
        }
        bool ok = false;
        const int nr = wk.toString().toInt(&ok);
        if (!ok || indeks.isNull() || indeks.toString().contains(QChar(0)))
            return;
        if (!m_cardKeys.isEmpty())
            m_cardKeys += ',';
        m_cardKeys += JsonRow({QStringLiteral("WK"), QStringLiteral("Indeks")}, {nr, indeks.toString()});
    }

    void FlushLines() {
        if (m_linesInBatch == 0)
            return;
        m_out << Zapis::Linie << m_lines;
        m_lines.clear();
        m_linesInBatch = 0;
    }

    QDataStream m_out;
    QByteArray& m_cardKeys;
    bool m_cards = false; // the list read is the cards'
    const TXmlElement* m_maps = nullptr;
    bool m_itemsSeen = false;
    List m_list = List::None;
    int m_recordNo = 0;
    bool m_refused = false;
    QByteArray m_lines;
    int m_linesInBatch = 0;
    int m_lineNo = 0;
};

// Run's writing of what the reading set aside, in the transaction Run holds: the dictionaries' rows the database
// lacks in batches, the lines in batches into their store, and at the end the lines themselves.
class TZorv_ImportDokMagFromXml::Pass {
public:
    Pass(TZorv_ImportDokMagFromXml& imp, TDokMagXmlWynik& wynik) : m_imp(imp), m_c(imp.m_c), m_wynik(wynik) {}

    void Replay(QIODevice& in) {
        if (!in.seek(0))
            Unreadable();
        QDataStream s(&in);
        s.setVersion(QDataStream::Qt_6_0);
        while (!s.atEnd()) {
            quint8 kind = 0;
            s >> kind;
            switch (Zapis(kind)) {
            case Zapis::Linie: {
                QByteArray rows;
                s >> rows;
                Check(s);
                Lines(rows);
                break;
            }
            case Zapis::Slownik: {
                QString name;
                s >> name;
                Check(s);
                MapStart(name);
                break;
            }
            case Zapis::Wiersz: {
                qint32 n = 0;
                s >> n;
                XmlRow row;
                for (qint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
                    XmlColumn c;
                    s >> c.name >> c.type >> c.text;
                    row.append(std::move(c));
                }
                Check(s);
                Record(std::move(row));
                break;
            }
            case Zapis::KoniecSlownika:
                ListEnd();
                break;
            case Zapis::Odmowa: {
                QString why;
                s >> why;
                Check(s);
                throw EDokMagXmlError(why);
            }
            case Zapis::ZnakNul:
                RefuseNulCharacters({QString(QChar(0))});
                break;
            default:
                Unreadable();
            }
            Check(s);
        }
    }

    // After the whole file: the lines, now that every card they need is in place.
    void Finish() {
        if (m_linesStored) {
            TXmlZapisaneLinie z;
            try {
                DbSavepoint zapis(m_c);
                z = XmlZapiszLinie(m_c, m_imp.m_docUid);
                zapis.release();
            } catch (const EDatabaseError& e) {
                OdmowaRegulyKolumny(e);
                throw;
            }
            m_wynik.linie = z.dodane;
            m_wynik.juzDodane = z.juzDodane;
        }
    }

private:
    // A dictionary row kept until its batch asks the database which rows it lacks: its key and its listed columns.
    struct MapRowData {
        QVariantList key;
        XmlRow columns;
    };

    [[noreturn]] static void Unreadable() {
        throw EDokMagXmlError(QStringLiteral("Nie można odczytać danych pliku zapamiętanych przy jego wczytaniu"));
    }
    static void Check(const QDataStream& s) {
        if (s.status() != QDataStream::Ok)
            Unreadable();
    }

    // ---- lines: each gets its new key as it goes to the store
    void Lines(const QByteArray& rows) {
        QByteArray out;
        out.reserve(rows.size() + rows.count('\n') * 40);
        qsizetype at = 0;
        while (at < rows.size()) {
            qsizetype end = rows.indexOf('\n', at);
            if (end < 0)
                end = rows.size();
            // The place and the hash come first; the key goes after them.
            const qsizetype second = rows.indexOf('\t', rows.indexOf('\t', at) + 1);
            if (second < 0 || second > end)
                Unreadable();
            out.append(rows.constData() + at, second - at);
            out += '\t';
            out += NewGuid().toLatin1();
            out.append(rows.constData() + second, end - second);
            out += '\n';
            at = end + 1;
        }
        if (!m_linesStored)
            XmlBuforLinii(m_c);
        m_linesStored = true;
        try {
            XmlDodajPartieLinii(m_c, out);
        } catch (const EDatabaseError& e) {
            OdmowaKolumnyLinii(e, out);
            throw;
        }
    }

    // A value a column of the lines refuses by its own rule (a date before the program's first day, a check of the
    // column): the writing is undone to before it, and the first such value is told at its line and column.
    void OdmowaRegulyKolumny(const EDatabaseError& e) {
        const QString stan = e.sqlState();
        if (!stan.startsWith(QLatin1String("22")) && stan != QLatin1String("23514") && stan != QLatin1String("KV054"))
            return;
        const TXmlOdmowaLinii o = XmlOdmowaLinii(m_c);
        if (o.nr > 0)
            throw EDokMagXmlError(
                QStringLiteral("Pozycja nr %1 pliku, kolumna %2: %3").arg(o.nr).arg(o.kolumna, o.powod));
    }

    // A value the line's column refuses by its type (a number too large for it), as the copy of the batch `rows`
    // names it: told as the file's line and column, the way the reading tells a value that is no number.
    static void OdmowaKolumnyLinii(const EDatabaseError& e, const QByteArray& rows) {
        if (e.errors().isEmpty() || !e.sqlState().startsWith(QLatin1String("22")))
            return;
        static const QRegularExpression miejsce(QStringLiteral("line (\\d+), column (\\w+)"));
        const QRegularExpressionMatch m = miejsce.match(e.errors().first().context);
        if (!m.hasMatch())
            return;
        const QList<QByteArray> linie = rows.split('\n');
        const int linia = m.captured(1).toInt();
        if (linia < 1 || linia > linie.size())
            return;
        const QByteArray nr = linie[linia - 1].left(linie[linia - 1].indexOf('\t'));
        for (const QString& kolumna : XmlKolumnyLinii())
            if (kolumna.compare(m.captured(2), Qt::CaseInsensitive) == 0)
                throw EDokMagXmlError(QStringLiteral("Pozycja nr %1 pliku, kolumna %2: %3")
                                          .arg(QString::fromLatin1(nr), kolumna, DbErrorText(e)));
    }

    // ---- dictionaries and cards
    void MapStart(const QString& name) {
        m_listName = name;
        m_recordNo = 0;
        m_table = FindMapTable(name);
        if (!m_table)
            Unreadable();
        m_karty = m_table->name == QLatin1String("tblKartOp");
        if (m_table->name == QLatin1String("tslAsortyment"))
            AsortStart();
    }

    void Record(XmlRow row) {
        if (!m_table)
            Unreadable();
        ++m_recordNo;
        try {
            if (m_table->name == QLatin1String("tslAsortyment"))
                AsortRow(row);
            else
                MapRow(std::move(row));
        } catch (const EXmlColumnValue& e) {
            throw EDokMagXmlError(QStringLiteral("Wiersz nr %1 tabeli %2 w pliku, %3")
                                      .arg(m_recordNo)
                                      .arg(m_listName, QString::fromUtf8(e.what())));
        }
    }

    void ListEnd() {
        if (!m_table)
            Unreadable();
        if (m_table->name == QLatin1String("tslAsortyment"))
            AsortEnd();
        else
            FlushMap();
        m_table = nullptr;
    }

    void MapRow(XmlRow row) {
        MapRowData r;
        for (const QString& k : m_table->key) {
            bool present = false;
            r.key << ValueOf(row, k, &present);
            if (!present)
                throw EDokMagXmlError(
                    QStringLiteral("W pliku brak kolumny %1 wiersza tabeli %2").arg(k, m_table->name));
        }
        // The other values are read only for a row the database lacks, as each row was looked up first; the row is
        // kept until then (a batch of them at most).
        QStringList seen;
        for (XmlColumn& c : row) {
            if (!Listed(m_table->columns, c.name) || Listed(seen, c.name))
                continue;
            seen << c.name;
            r.columns.append(std::move(c));
        }
        RefuseNulCharacters(r.key);
        m_rows.append(std::move(r));
        m_rowNos.append(m_recordNo);
        if (m_rows.size() >= BatchRows)
            FlushMap();
    }

    void FlushMap() {
        if (m_rows.isEmpty())
            return;
        QByteArray keys = "[";
        for (int i = 0; i < m_rows.size(); ++i) {
            if (i)
                keys += ',';
            keys += JsonRow(m_table->key, m_rows[i].key);
        }
        keys += ']';
        // Consecutive rows of the same columns go in together, in file order.
        QStringList names;
        QByteArray batch;
        int inBatch = 0;
        // The rows sent, by their keys, and how many of them the database took.
        QByteArray sentKeys;
        QList<int> sent;
        int taken = 0;
        // The batch's rows (their places among the rows read) and values, to name a value a column refuses.
        QList<int> batchNrs;
        QList<QVariantList> batchValues;
        auto send = [&] {
            if (inBatch > 0) {
                try {
                    DbSavepoint zapis(m_c);
                    taken += XmlDodajWiersze(m_c, m_table->name, names, batch + ']');
                    zapis.release();
                } catch (const EDatabaseError& e) {
                    OdmowaWiersza(e, names, batchNrs, batchValues);
                    throw;
                }
            }
            batch.clear();
            batchNrs.clear();
            batchValues.clear();
            inBatch = 0;
        };
        for (const int nr : XmlBrakujaceWiersze(m_c, m_table->name, m_table->key, keys)) {
            const MapRowData& r = m_rows[nr - 1];
            QStringList rowNames;
            QVariantList values;
            try {
                for (const XmlColumn& c : r.columns) {
                    QVariant v = ColumnValue(c);
                    if (m_karty && c.name.compare(QLatin1String("Asortyment"), Qt::CaseInsensitive) == 0) {
                        // Only an assortment found in this database is kept; the file's own id means nothing here.
                        bool ok = false;
                        const int id = m_imp.NewAsortId(v.toString().toInt(&ok));
                        v = ok && id > 0 ? id : 0;
                    }
                    rowNames << c.name;
                    values << v;
                }
            } catch (const EXmlColumnValue& e) {
                throw EDokMagXmlError(QStringLiteral("Wiersz nr %1 tabeli %2 w pliku, %3")
                                          .arg(m_rowNos[nr - 1])
                                          .arg(m_table->name, QString::fromUtf8(e.what())));
            }
            if (rowNames.isEmpty())
                continue;
            RefuseNulCharacters(values);
            if (rowNames.join(QLatin1Char(',')).compare(names.join(QLatin1Char(',')), Qt::CaseInsensitive) != 0) {
                send();
                names = rowNames;
            }
            batch += inBatch++ ? QByteArray(",") : QByteArray("[");
            batch += JsonRow(rowNames, values);
            batchNrs << nr;
            batchValues << values;
            sentKeys += sent.isEmpty() ? QByteArray("[") : QByteArray(",");
            sentKeys += JsonRow(m_table->key, r.key);
            sent << nr;
        }
        send();
        if (taken > 0)
            m_wynik.dodane[m_table->name] += taken;
        // A row another user added meanwhile was left as theirs. One still missing was refused for another value that
        // must be unique in its table (a card's UID that another card holds).
        if (taken < sent.size()) {
            const QList<int> missing = XmlBrakujaceWiersze(m_c, m_table->name, m_table->key, sentKeys + ']');
            if (!missing.isEmpty())
                throw EDokMagXmlError(QStringLiteral("Wiersz nr %1 tabeli %2 w pliku nie może zostać dodany: wartość, "
                                                     "która w tej tabeli musi być jedyna (np. UID), ma już inny wiersz "
                                                     "bazy danych")
                                          .arg(m_rowNos[sent[missing.first() - 1] - 1])
                                          .arg(m_table->name));
        }
        m_rows.clear();
        m_rowNos.clear();
    }

    // A value of a dictionary's batch that its column refuses by its type or its own rule (a number too large for
    // it): the batch is undone to before it, and the first such value is told at its row and column.
    void OdmowaWiersza(const EDatabaseError& e, const QStringList& names, const QList<int>& nrs,
                       const QList<QVariantList>& values) {
        const QString stan = e.sqlState();
        if (!stan.startsWith(QLatin1String("22")) && stan != QLatin1String("23514") && stan != QLatin1String("KV054"))
            return;
        for (int i = 0; i < nrs.size(); ++i)
            for (int k = 0; k < names.size(); ++k) {
                const QString why =
                    XmlOdmowaWartosci(m_c, m_table->name, names[k], JsonRow({names[k]}, {values[i].value(k)}));
                if (!why.isEmpty())
                    throw EDokMagXmlError(QStringLiteral("Wiersz nr %1 tabeli %2 w pliku, kolumna %3: %4")
                                              .arg(m_rowNos[nrs[i] - 1])
                                              .arg(m_table->name, names[k], why));
            }
    }

    // ---- the assortment tree: few rows, each placed by the ones before it
    void AsortStart() {
        m_entryByName.clear();
        ReadLocalAsort();
    }

    void ReadLocalAsort() {
        m_local.clear();
        for (const DbRow& r :
             m_c.exec(QStringLiteral("SELECT Asortyment, AsortNamePath, Nazwa FROM tslAsortyment ORDER BY Asortyment")))
            m_local.insert(
                JoinNamePath(r.str(QStringLiteral("AsortNamePath")), r.str(QStringLiteral("Nazwa"))).toLower(),
                int(r.integer(QStringLiteral("Asortyment"))));
    }

    void AsortRow(const XmlRow& row) {
        bool hasName = false;
        const QString nazwa = ValueOf(row, QStringLiteral("Nazwa"), &hasName).toString();
        if (!hasName)
            throw EDokMagXmlError(QStringLiteral("W pliku brak kolumny Nazwa wiersza tabeli tslAsortyment"));
        const QString name = JoinNamePath(ValueOf(row, QStringLiteral("AsortNamePath")).toString(), nazwa).toLower();
        Asort a;
        a.fileId = ValueOf(row, QStringLiteral("Asortyment")).toInt();
        a.filePath = ValueOf(row, QStringLiteral("AsortRecPath")).toString();
        // A node new to this database may be added by another user importing at this moment: the first node to add
        // takes the tree for the rest of the import, and the tree is read again once it is held.
        if (!m_local.contains(name) && !m_asortLocked) {
            m_c.exec(QStringLiteral("LOCK TABLE tslAsortyment IN SHARE ROW EXCLUSIVE MODE"));
            m_asortLocked = true;
            ReadLocalAsort();
        }
        if (m_local.contains(name)) {
            a.localId = m_local.value(name);
        } else {
            // A new node goes in at the top of the tree; its place comes once every node of the file is known.
            QStringList names;
            QVariantList values;
            for (const XmlColumn& c : row) {
                if (!Listed(m_table->columns, c.name) || Listed(names, c.name) ||
                    c.name.compare(QLatin1String("AsortNamePath"), Qt::CaseInsensitive) == 0)
                    continue;
                names << c.name;
                values << (c.name.compare(QLatin1String("AsortRecPath"), Qt::CaseInsensitive) == 0 ? QVariant(QString())
                                                                                                   : ColumnValue(c));
            }
            QStringList quoted;
            for (const QString& n : names)
                quoted << Ident(n);
            a.localId = m_c.scalar(QStringLiteral("INSERT INTO tslAsortyment (%1) VALUES (%2) RETURNING Asortyment")
                                       .arg(quoted.join(QLatin1Char(',')),
                                            QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                                   values)
                            .toInt();
            a.inserted = true;
            m_local.insert(name, a.localId);
            ++m_wynik.dodane[m_table->name];
        }
        if (m_entryByName.contains(name))
            m_imp.m_asort[m_entryByName.value(name)] = a;
        else {
            m_entryByName.insert(name, int(m_imp.m_asort.size()));
            m_imp.m_asort.append(a);
        }
    }

    void AsortEnd() {
        // Parents before children, so that each node's path names a parent already in place.
        struct Move {
            int id;
            QString path;
        };
        QList<Move> moves;
        for (const Asort& a : m_imp.m_asort) {
            QString path;
            if (a.localId > 0 && m_imp.TranslateRecPath(a.filePath, path))
                moves.append({a.localId, path});
        }
        std::stable_sort(moves.begin(), moves.end(),
                         [](const Move& x, const Move& y) { return x.path.size() < y.path.size(); });
        // A node already where the file puts it is left alone (a root's path is empty, never null), so importers of
        // the same tree neither rewrite nor wait for each other's nodes.
        for (const Move& m : moves) {
            const QString path = m.path.isNull() ? QStringLiteral("") : m.path;
            m_c.exec(QStringLiteral("UPDATE tslAsortyment SET AsortRecPath = ? WHERE Asortyment = ? AND "
                                    "AsortRecPath IS DISTINCT FROM ?"),
                     {path, m.id, path});
        }
    }

    TZorv_ImportDokMagFromXml& m_imp;
    DbConnection& m_c;
    TDokMagXmlWynik& m_wynik;
    QString m_listName;
    int m_recordNo = 0;
    const MapTable* m_table = nullptr;
    bool m_karty = false;
    QList<MapRowData> m_rows;
    QList<int> m_rowNos;
    QHash<QString, int> m_local;
    QHash<QString, int> m_entryByName;
    bool m_asortLocked = false;
    bool m_linesStored = false;
};

namespace {
// Why the source could not be read, in the program's words: a file's reason from its error, never the system's
// English.
QString BladOdczytu(const QIODevice& in, QIODevice::OpenMode asked = QIODevice::ReadOnly) {
    if (const auto* f = qobject_cast<const QFileDevice*>(&in))
        return FileErrorText(*f, asked);
    return in.errorString();
}
} // namespace

int TZorv_ImportDokMagFromXml::LoadFromFile(const QString& fileName) {
    m_records.reset();
    const QFileInfo info(fileName);
    if (!info.exists() || !info.isFile()) {
        fail(QString());
        return 0;
    }
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly)) {
        fail(BladOdczytu(in));
        return 1;
    }
    // What the reading sets aside goes to a file of its own, so a year's file takes the memory of one batch.
    auto records = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/kalvero_import_XXXXXX"));
    if (!records->open()) {
        fail(BladOdczytu(*records, QIODevice::ReadWrite));
        return 1;
    }
    Read(in, std::move(records));
    return 1;
}

bool TZorv_ImportDokMagFromXml::LoadFromData(const QByteArray& data) {
    m_records.reset();
    QBuffer in;
    in.setData(data);
    in.open(QIODevice::ReadOnly);
    auto records = std::make_unique<QBuffer>();
    records->open(QIODevice::ReadWrite);
    return Read(in, std::move(records));
}

bool TZorv_ImportDokMagFromXml::Read(QIODevice& in, std::unique_ptr<QIODevice> records) {
    m_cardKeys.clear();
    Recorder recorder(*records, m_cardKeys);
    if (!LoadFromDevice(in, &recorder))
        return false;
    if (!recorder.Finish())
        return fail(BladOdczytu(*records, QIODevice::ReadWrite));
    m_records = std::move(records);
    return true;
}

TDokMagXmlWynik TZorv_ImportDokMagFromXml::Run() {
    if (!IsStockDocument() || !m_records)
        throw EDokMagXmlError(QStringLiteral("Podany plik xml nie jest dokumentem magazynowym Zorv"));
    TDokMagXmlWynik wynik;
    m_asort.clear();
    DbTransaction tx(m_c);
    if (m_c.scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE UID = ?"), {m_docUid}).toInt() != 1)
        throw EDokMagXmlError(QStringLiteral("Nie znaleziono dokumentu, do którego mają trafić pozycje"));
    // The codes of the cards the database lacks are held before anything is written, in the order every writer of
    // a card takes them (a code's key, then what the card needs): a card another user saves meanwhile is taken as it
    // stands rather than added again, and a user importing the same lines then finds them claimed.
    if (!m_cardKeys.isEmpty())
        XmlZajmijIndeksy(m_c, '[' + m_cardKeys + ']');
    Pass pass(*this, wynik);
    pass.Replay(*m_records);
    pass.Finish();
    tx.commit();
    return wynik;
}

int TZorv_ImportDokMagFromXml::NewAsortId(int fileId) const {
    for (const Asort& a : m_asort)
        if (a.fileId == fileId)
            return a.localId;
    return -1;
}

bool TZorv_ImportDokMagFromXml::TranslateRecPath(const QString& path, QString& out) const {
    out.clear();
    for (const QString& part : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint id = part.trimmed().toUInt(&ok, 16);
        if (!ok || id == 0xFFFFFFFFu)
            return false;
        const int local = NewAsortId(int(id));
        if (local <= 0)
            return false;
        out += Hex8(local) + QLatin1Char('\\');
    }
    return true;
}

} // namespace kalvero
