#include "U_DokMagXmlDb.h"

#include "U_DbSavepoint.h"
#include "U_SysExceptions.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <algorithm>
#include <cstdio>

namespace kalvero {

namespace {

// Names come from the importer's fixed list; unquoted names of the schema are folded to lower case.
QString Ident(const QString& name) {
    return QuoteIdentifier(name.toLower());
}

QString Idents(const QStringList& names, const QString& prefix = {}) {
    QStringList out;
    for (const QString& n : names)
        out << prefix + Ident(n);
    return out.join(QStringLiteral(", "));
}

} // namespace

const QStringList& XmlKolumnyLinii() {
    static const QStringList columns{QStringLiteral("UID"),
                                     QStringLiteral("WK"),
                                     QStringLiteral("Indeks"),
                                     QStringLiteral("Cena"),
                                     QStringLiteral("CenaBrutto"),
                                     QStringLiteral("IloscBrutto"),
                                     QStringLiteral("IloscNetto"),
                                     QStringLiteral("IloscKlienta"),
                                     QStringLiteral("VAT"),
                                     QStringLiteral("CenaZbytuNetto"),
                                     QStringLiteral("Opis"),
                                     QStringLiteral("WazneOd"),
                                     QStringLiteral("CenaZakupu"),
                                     QStringLiteral("IDKrajuPochTowaru"),
                                     QStringLiteral("NrPartiiWpr"),
                                     QStringLiteral("NrZezwSanepidu"),
                                     QStringLiteral("TerminPrzydDoSpoz"),
                                     QStringLiteral("UpustProcent"),
                                     QStringLiteral("IndeksKlienta")};
    return columns;
}

QByteArray XmlDataCzas(const QDateTime& value) {
    const QDate d = value.date();
    const QTime t = value.time();
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", d.year(), d.month(), d.day(),
                                t.hour(), t.minute(), t.second());
    return QByteArray(text, n);
}

bool XmlWartoscProsta(QByteArray& out, const QVariant& v, const char* null) {
    if (v.isNull()) {
        out += null;
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        out += QByteArray::number(v.toLongLong());
        return true;
    case QMetaType::Bool:
        out += v.toBool() ? "true" : "false";
        return true;
    default:
        return false;
    }
}

namespace {

// A value as jsonb writes it: a text escaped as its output escapes one, a whole number in digits.
void AppendJsonbValue(QByteArray& out, const QVariant& v) {
    if (XmlWartoscProsta(out, v, "null"))
        return;
    const QByteArray text = v.typeId() == QMetaType::QDateTime ? XmlDataCzas(v.toDateTime()) : v.toString().toUtf8();
    out += '"';
    qsizetype plain = 0; // the start of the characters written as they are
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if (ch >= 0x20 && ch != '"' && ch != '\\')
            continue;
        out.append(text.constData() + plain, i - plain);
        plain = i + 1;
        switch (ch) {
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += "\\u00" + QByteArray::number(ch, 16).rightJustified(2, '0');
        }
    }
    out.append(text.constData() + plain, text.size() - plain);
    out += '"';
}

// The keys of a line's jsonb object as it orders them (shorter first, then by their bytes), each with the place of
// its value and its text up to the value.
struct KluczJsonb {
    QByteArray text;
    int value;
};

const QList<KluczJsonb>& KluczeJsonb() {
    static const QList<KluczJsonb> keys = [] {
        const QStringList names = XmlKolumnyLinii().mid(1);
        QList<KluczJsonb> out;
        for (int i = 0; i < names.size(); ++i)
            out.append({names[i].toLower().toUtf8(), i});
        std::sort(out.begin(), out.end(), [](const KluczJsonb& a, const KluczJsonb& b) {
            return a.text.size() != b.text.size() ? a.text.size() < b.text.size() : a.text < b.text;
        });
        for (KluczJsonb& k : out)
            k.text = '"' + k.text + "\": ";
        return out;
    }();
    return keys;
}

} // namespace

QString XmlSkrotLinii(const QVariantList& values) {
    // The object's text as jsonb writes it: ", " between the keys.
    QByteArray text;
    text.reserve(512);
    text += '{';
    for (const KluczJsonb& k : KluczeJsonb()) {
        if (text.size() > 1)
            text += ", ";
        text += k.text;
        AppendJsonbValue(text, values.value(k.value));
    }
    text += '}';
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

void XmlBuforLinii(DbConnection& c) {
    c.exec(QStringLiteral("DROP TABLE IF EXISTS pg_temp.xml_linie_importu"));
    // The line table's own types read each value as it is copied in; the hash is compared by its bytes.
    c.exec(QStringLiteral("CREATE TEMP TABLE xml_linie_importu ON COMMIT DROP AS SELECT CAST(0 AS integer) AS nr, "
                          "CAST('' AS text) COLLATE \"C\" AS skrot, %1 FROM public.tblDokTransSzcz WITH NO DATA")
               .arg(Idents(XmlKolumnyLinii())));
}

void XmlDodajPartieLinii(DbConnection& c, const QByteArray& rows) {
    c.copyIn(QStringLiteral("COPY pg_temp.xml_linie_importu (nr, skrot, %1) FROM STDIN").arg(Idents(XmlKolumnyLinii())),
             rows);
}

TXmlZapisaneLinie XmlZapiszLinie(DbConnection& c, const QString& docUid) {
    // The claims are taken, in file order, before any line is written; the lines they were taken for are found by
    // their keys' bytes, as the claims hand them back.
    const QStringList& columns = XmlKolumnyLinii();
    const DbRows r = c.exec(
        QStringLiteral(
            "WITH k AS MATERIALIZED (SELECT l.nr, l.skrot, CAST(l.UID AS text) AS uid, "
            "CAST(row_number() OVER (PARTITION BY l.skrot ORDER BY l.nr) AS integer) AS wyst "
            "FROM pg_temp.xml_linie_importu l), "
            "z AS (SELECT CAST(c.UID_Linii AS text) COLLATE \"C\" AS uid FROM (SELECT array_agg(k.skrot ORDER BY k.nr) "
            "AS s, array_agg(k.wyst ORDER BY k.nr) AS w, array_agg(k.uid ORDER BY k.nr) AS u FROM k) a "
            "CROSS JOIN LATERAL sp_ZajmijLinieImportu(CAST(? AS text), a.s, a.w, a.u) AS c), "
            "n AS (INSERT INTO tblDokTransSzcz (UID_MainTab, WybranaDostawaUID, WskaznikZmiany, Zatwierdzone, %1) "
            "SELECT CAST(? AS text), l.UID, 1, false, %2 FROM pg_temp.xml_linie_importu l "
            "WHERE CAST(l.UID AS text) COLLATE \"C\" IN (SELECT z.uid FROM z) ORDER BY l.nr RETURNING 1) "
            "SELECT (SELECT count(*) FROM n) AS dodane, (SELECT count(*) FROM k) AS razem")
            .arg(Idents(columns), Idents(columns, QStringLiteral("l."))),
        {docUid, docUid});
    TXmlZapisaneLinie out;
    out.dodane = int(r.value(0).integer(QStringLiteral("dodane")));
    out.juzDodane = int(r.value(0).integer(QStringLiteral("razem"))) - out.dodane;
    return out;
}

TXmlOdmowaLinii XmlOdmowaLinii(DbConnection& c) {
    // Each value as text, the way a bound value reaches a column; of two refused in one line the first column counts.
    const DbRows r = c.exec(
        QStringLiteral("SELECT l.nr, a.attname::text AS kolumna, w.powod FROM pg_temp.xml_linie_importu l "
                       "CROSS JOIN LATERAL jsonb_each_text(to_jsonb(l) - 'nr' - 'skrot') AS k "
                       "JOIN pg_attribute a ON a.attrelid = CAST('tblDokTransSzcz' AS regclass) AND a.attname = k.key "
                       "CROSS JOIN LATERAL (SELECT Fn_OdmowaWartosci(CAST('tblDokTransSzcz' AS regclass), k.key, "
                       "k.value) AS powod) AS w WHERE w.powod IS NOT NULL ORDER BY l.nr, a.attnum LIMIT 1"));
    TXmlOdmowaLinii out;
    if (r.isEmpty())
        return out;
    out.nr = int(r[0].integer(QStringLiteral("nr")));
    out.kolumna = r[0].str(QStringLiteral("kolumna"));
    for (const QString& k : XmlKolumnyLinii())
        if (k.compare(out.kolumna, Qt::CaseInsensitive) == 0)
            out.kolumna = k;
    out.powod = r[0].str(QStringLiteral("powod"));
    return out;
}

void XmlZajmijIndeksy(DbConnection& c, const QByteArray& json) {
    // One statement whatever the number of cards; the keys are taken after the sort, in the order of their values,
    // which differ only in the code's hash (the text sp_ZamekZapisu hashes, as the card's trigger writes it).
    c.exec(QStringLiteral("SELECT sp_ZamekZapisu('Indeks', NULL, k.klucz, true) FROM (SELECT DISTINCT "
                          "CAST(d.wk AS text) || '/' || upper(d.indeks) AS klucz FROM "
                          "jsonb_to_recordset(CAST(? AS jsonb)) AS d(wk integer, indeks text) WHERE NOT EXISTS "
                          "(SELECT 1 FROM tblKartOp e WHERE e.WK = d.wk AND e.Indeks = CAST(d.indeks AS citext))) k "
                          "ORDER BY hashtext(k.klucz)::bigint & x'FFFFFFFF'::bigint"),
           {QString::fromUtf8(json)});
}

QList<int> XmlBrakujaceWiersze(DbConnection& c, const QString& table, const QStringList& key, const QByteArray& json) {
    QStringList same;
    for (const QString& k : key)
        same << QStringLiteral("e.%1 = d.%1").arg(Ident(k));
    // Compared as the table's columns compare (a citext key ignores letter case), as a look-up by each key would.
    const DbRows rows =
        c.exec(QStringLiteral("SELECT d.ordinality AS nr FROM (SELECT DISTINCT ON (%2) x.* FROM "
                              "jsonb_populate_recordset(NULL::%1, CAST(? AS jsonb)) WITH ORDINALITY AS x "
                              "ORDER BY %2, x.ordinality) d WHERE NOT EXISTS (SELECT 1 FROM %1 e WHERE %3) "
                              "ORDER BY d.ordinality")
                   .arg(Ident(table), Idents(key, QStringLiteral("x.")), same.join(QStringLiteral(" AND "))),
               {QString::fromUtf8(json)});
    QList<int> out;
    out.reserve(rows.size());
    for (const DbRow& r : rows)
        out << int(r.integer(QStringLiteral("nr")));
    return out;
}

int XmlDodajWiersze(DbConnection& c, const QString& table, const QStringList& columns, const QByteArray& json) {
    return c
        .scalar(QStringLiteral("WITH n AS (INSERT INTO %1 (%2) SELECT %3 FROM jsonb_populate_recordset(NULL::%1, "
                               "CAST(? AS jsonb)) WITH ORDINALITY AS x ORDER BY x.ordinality "
                               "ON CONFLICT DO NOTHING RETURNING 1) SELECT count(*) FROM n")
                    .arg(Ident(table), Idents(columns), Idents(columns, QStringLiteral("x."))),
                {QString::fromUtf8(json)})
        .toInt();
}

QString XmlOdmowaWartosci(DbConnection& c, const QString& table, const QString& column, const QByteArray& json) {
    try {
        DbSavepoint typ(c);
        c.exec(QStringLiteral("SELECT CAST(to_jsonb(jsonb_populate_record(NULL::%1, CAST(? AS jsonb))) AS text)")
                   .arg(Ident(table)),
               {QString::fromUtf8(json)});
        typ.release();
    } catch (const EDatabaseError& e) {
        // The type's refusal is the answer; the savepoint has undone it.
        return DbErrorText(e);
    }
    return c
        .scalar(QStringLiteral("SELECT Fn_OdmowaWartosci(CAST(? AS regclass), ?, CAST(? AS jsonb) ->> ?)"),
                {table, column, QString::fromUtf8(json), column})
        .toString();
}

} // namespace kalvero
