#include "U_DokMagXmlDb.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <algorithm>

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

namespace {

// A value as jsonb writes it: a text escaped as its output escapes one, a whole number in digits.
void AppendJsonbValue(QByteArray& out, const QVariant& v) {
    if (v.isNull()) {
        out += "null";
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        out += QByteArray::number(v.toLongLong());
        return;
    case QMetaType::Bool:
        out += v.toBool() ? "true" : "false";
        return;
    default:
        break;
    }
    const QByteArray text = v.typeId() == QMetaType::QDateTime
                                ? v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1()
                                : v.toString().toUtf8();
    out += '"';
    for (const char ch : text) {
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
            if (static_cast<unsigned char>(ch) < 0x20)
                out += "\\u00" + QByteArray::number(static_cast<unsigned char>(ch), 16).rightJustified(2, '0');
            else
                out += ch;
        }
    }
    out += '"';
}

} // namespace

QString XmlSkrotLinii(const QStringList& names, const QVariantList& values) {
    // A jsonb object keeps its keys shorter first, then by their bytes, and writes ", " and ": " between them.
    QList<std::pair<QByteArray, int>> keys;
    keys.reserve(names.size());
    for (int i = 0; i < names.size(); ++i)
        keys.append({names[i].toLower().toUtf8(), i});
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        return a.first.size() != b.first.size() ? a.first.size() < b.first.size() : a.first < b.first;
    });
    QByteArray text = "{";
    for (const auto& [key, i] : keys) {
        if (text.size() > 1)
            text += ", ";
        text += '"' + key + "\": ";
        AppendJsonbValue(text, values.value(i));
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

} // namespace kalvero
