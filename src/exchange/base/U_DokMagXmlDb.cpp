#include "U_DokMagXmlDb.h"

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

void XmlBuforLinii(DbConnection& c) {
    c.exec(QStringLiteral("DROP TABLE IF EXISTS pg_temp.xml_linie_importu"));
    // The batches as sent: their text is read once, when the lines are written.
    c.exec(QStringLiteral("CREATE TEMP TABLE xml_linie_importu (partia integer PRIMARY KEY, dane text NOT NULL) "
                          "ON COMMIT DROP"));
    c.exec(QStringLiteral("ALTER TABLE pg_temp.xml_linie_importu ALTER COLUMN dane SET STORAGE EXTERNAL"));
}

void XmlDodajPartieLinii(DbConnection& c, int partia, const QByteArray& json) {
    c.exec(QStringLiteral("INSERT INTO pg_temp.xml_linie_importu (partia, dane) VALUES (?, ?)"),
           {partia, QString::fromUtf8(json)});
}

TXmlZapisaneLinie XmlZapiszLinie(DbConnection& c, const QString& docUid) {
    // A jsonb value's text is the same for the same values (its keys in one order), so it identifies a line's
    // content; the line's new key is left out of it.
    const DbRows r = c.exec(
        QStringLiteral(
            "WITH w AS (SELECT p.partia, e.nr, e.obj, "
            "encode(sha256(convert_to((e.obj - 'uid')::text, 'UTF8')), 'hex') AS skrot "
            "FROM pg_temp.xml_linie_importu p CROSS JOIN LATERAL "
            "jsonb_array_elements(CAST(p.dane AS jsonb)) WITH ORDINALITY AS e(obj, nr)), "
            "k AS (SELECT w.*, row_number() OVER (PARTITION BY w.skrot ORDER BY w.partia, w.nr) AS wyst FROM w), "
            "z AS (SELECT c.UID_Linii FROM sp_ZajmijLinieImportu(CAST(? AS text), "
            "(SELECT array_agg(k.skrot ORDER BY k.partia, k.nr) FROM k), "
            "(SELECT array_agg(CAST(k.wyst AS integer) ORDER BY k.partia, k.nr) FROM k), "
            "(SELECT array_agg(k.obj->>'uid' ORDER BY k.partia, k.nr) FROM k)) AS c), "
            "n AS (INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, Cena, CenaBrutto, "
            "WybranaDostawaUID, WskaznikZmiany, IloscBrutto, IloscNetto, IloscKlienta, VAT, Zatwierdzone, "
            "CenaZbytuNetto, Opis, WazneOd, CenaZakupu, IDKrajuPochTowaru, NrPartiiWpr, NrZezwSanepidu, "
            "TerminPrzydDoSpoz, UpustProcent, IndeksKlienta) "
            "SELECT l.UID, CAST(? AS text), l.WK, l.Indeks, l.Cena, l.CenaBrutto, l.UID, 1, l.IloscBrutto, "
            "l.IloscNetto, l.IloscKlienta, l.VAT, false, l.CenaZbytuNetto, l.Opis, l.WazneOd, l.CenaZakupu, "
            "l.IDKrajuPochTowaru, l.NrPartiiWpr, l.NrZezwSanepidu, l.TerminPrzydDoSpoz, l.UpustProcent, "
            "l.IndeksKlienta "
            "FROM k CROSS JOIN LATERAL jsonb_populate_record(NULL::tblDokTransSzcz, k.obj) AS l "
            "WHERE l.UID IN (SELECT z.UID_Linii FROM z) ORDER BY k.partia, k.nr RETURNING 1) "
            "SELECT (SELECT count(*) FROM n) AS dodane, (SELECT count(*) FROM k) AS razem"),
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
