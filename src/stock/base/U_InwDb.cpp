/*
 * Keeps the stocktaking's SQL in one place and reads the data collector's files. The functions
 * that return a TBoundSql only pair a statement with its values for the caller to open; those that
 * take a DbConnection run theirs at once, three of them through the same builders. An import has
 * two steps: CzytajPlikKolektora() sorts a file's lines into good and rejected ones, and
 * ImportujKolektor() sends a list of such lines to a server procedure in one call. The calls that
 * generate, delete, settle or import set the stored-procedure time-out on the connection first.
 */
#include "U_InwDb.h"

#include "U_AnsiText.h"
#include "U_MyDB.h"
#include "U_TextLines.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>

namespace kalvero {

namespace InwDb {

TBoundSql Wykaz(int nrMag, const QString& okres) {
    // The table itself (the view vInwWykaz shows the same rows), so that the window's edits are written back.
    return {QStringLiteral("SELECT * FROM tblInwWykaz WHERE NrMag = ? AND Symbol = ? ORDER BY NrInw"), {nrMag, okres}};
}

TBoundSql Spis(int id) {
    return {QStringLiteral("SELECT *, Fn_NazwaIndeksu(WK, Indeks) AS Nazwa FROM tblInwSpis WHERE ID = ? "
                           "ORDER BY NrArkusza, Lp"),
            {id}};
}

TBoundSql Rozliczenie(int nrMag, const QString& okres, int id) {
    return {QStringLiteral("SELECT * FROM tblInwWykaz WHERE NrMag = ? AND Symbol = ? AND ID = ?"), {nrMag, okres, id}};
}

// The sheets are found through their lines: grouping gives one row a sheet however many lines it
// has, and a sheet without lines does not appear.
TBoundSql Arkusze(int id) {
    return {
        QStringLiteral("SELECT ID, NrArkusza FROM tblInwSpis WHERE ID = ? GROUP BY ID, NrArkusza ORDER BY NrArkusza"),
        {id}};
}

TBoundSql ZnajdzIndeks(int id, int wk, const QString& indeks) {
    return {QStringLiteral("SELECT NrArkusza, Lp, Ilosc_fakt, Cena FROM tblInwSpis WHERE ID = ? AND WK = ? AND "
                           "Indeks = ? ORDER BY NrArkusza, Lp"),
            {id, wk, indeks.trimmed()}};
}

TBoundSql KodyDokInw(int nrMag, int rodzaj) {
    return {QStringLiteral("SELECT KodDok, Nazwa FROM tslKodyDok WHERE Rodzaj = ? AND FnDok = 9 AND Nr_Mag = ? "
                           "ORDER BY KodDok"),
            {rodzaj, nrMag}};
}

// The maximum over no rows is null, which coalesce turns into 0, so the first number is 1. With 1,
// 2 and 5 taken the answer is 6: gaps are not filled. Asking reserves nothing.
int NastepnyNrInw(DbConnection& c, int nrMag, const QString& okres) {
    return c
        .scalar(QStringLiteral("SELECT coalesce(max(NrInw), 0) + 1 FROM vInwWykaz WHERE NrMag = ? AND Symbol = ?"),
                {nrMag, okres})
        .toInt();
}

// A null from the server function is read as position 1.
int NastepnyLp(DbConnection& c, int id, const QString& nrArkusza) {
    const QVariant v = c.scalar(QStringLiteral("SELECT Fn_InwSpis_NastepnyLp(?, ?)"), {id, nrArkusza});
    return v.isNull() ? 1 : v.toInt();
}

// Takes a raw field value: null, blanks and text that is no whole number give an empty name
// without a query.
QString NazwaAsortymentu(DbConnection& c, const QVariant& asortyment) {
    if (asortyment.isNull() || asortyment.toString().trimmed().isEmpty())
        return {};
    bool ok = false;
    const int id = asortyment.toString().trimmed().toInt(&ok);
    if (!ok)
        return {};
    return c.scalar(QStringLiteral("SELECT AsortNamePath || Nazwa FROM tslAsortyment WHERE Asortyment = ?"), {id})
        .toString();
}

bool IndeksIstnieje(DbConnection& c, int wk, const QString& indeks) {
    return !c.exec(QStringLiteral("SELECT 1 FROM tblKartOp WHERE WK = ? AND Indeks = ?"), {wk, indeks.trimmed()})
                .isEmpty();
}

// Numbering runs separately for each warehouse, code and year of issue: after 14 comes 15, while
// the first document of the next year gets 1.
int ProponowanyNrDok(DbConnection& c, int nrMag, int kodDok, int rok) {
    return c
        .scalar(QStringLiteral("SELECT coalesce(max(Nr_dokum), 0) + 1 FROM tblDokTrans WHERE Nr_Mag = ? AND KodDok = ? "
                               "AND extract(year FROM Data_wystawienia) = ?"),
                {nrMag, kodDok, rok})
        .toInt();
}

// Looks within the same warehouse, code and year that ProponowanyNrDok() counts in; one row is
// enough to know.
bool NrDokZajety(DbConnection& c, int nrMag, int kodDok, int nr, int rok) {
    return !c.exec(QStringLiteral("SELECT 1 FROM tblDokTrans WHERE Nr_Mag = ? AND KodDok = ? AND Nr_dokum = ? AND "
                                  "extract(year FROM Data_wystawienia) = ? LIMIT 1"),
                   {nrMag, kodDok, nr, rok})
                .isEmpty();
}

// Both procedures take the same six arguments, so wgPartii changes nothing but the name called.
// The card file is passed as text, or as a null of string type when it is absent.
int Generuj(DbConnection& c, bool wgPartii, int id, const QString& nrArkusza, int lp, int uklad, const QVariant& wk,
            const QString& asortyment) {
    const QString sql = wgPartii ? QStringLiteral("SELECT sp_GenerujInwP(?, ?, ?, ?, ?, ?)")
                                 : QStringLiteral("SELECT sp_GenerujInw(?, ?, ?, ?, ?, ?)");
    SetStoredProcTimeOut(c);
    return c
        .scalar(sql, {id, nrArkusza, lp, uklad, wk.isNull() ? QVariant(QMetaType(QMetaType::QString)) : wk.toString(),
                      asortyment})
        .toInt();
}

int KasujArkusz(DbConnection& c, int id, const QString& nrArkusza) {
    SetStoredProcTimeOut(c);
    return c.scalar(QStringLiteral("SELECT sp_KasujArkInw(?, ?)"), {id, nrArkusza}).toInt();
}

// The flag chooses between two procedures as in Generuj(), but the settlement covers the whole
// stocktaking, not one sheet.
int Rozlicz(DbConnection& c, bool wgPartii, int id) {
    SetStoredProcTimeOut(c);
    return c
        .scalar(wgPartii ? QStringLiteral("SELECT sp_RozliczInwP(?)") : QStringLiteral("SELECT sp_RozliczInw(?)"), {id})
        .toInt();
}

bool MaRozliczenie(DbConnection& c, int id) {
    return !c.exec(QStringLiteral("SELECT 1 FROM tblInwRozliczenie WHERE ID = ? LIMIT 1"), {id}).isEmpty();
}

// The casts matter: PostgreSQL picks a function by its argument types and does not narrow an int
// to smallint by itself. The document numbers stay text and lose the blanks around them.
void RozliczOstatecznie(DbConnection& c, int id, const QDate& data, int kodPrz, const QString& nrPrz, int kodRoz,
                        const QString& nrRoz) {
    SetStoredProcTimeOut(c);
    // One statement: the server runs it as one transaction, including the bookings made when it commits.
    c.exec(QStringLiteral("SELECT sp_RozliczInwOstatecznie(?, ?::date, ?::smallint, ?, ?::smallint, ?)"),
           {id, data, kodPrz, nrPrz.trimmed(), kodRoz, nrRoz.trimmed()});
}

// Stocktaking 3 in warehouse 12 gives "InwNr3Mag12.txt".
QString NazwaPlikuKolektora(int nrInw, int nrMag) {
    return QStringLiteral("InwNr%1Mag%2.txt").arg(nrInw).arg(nrMag);
}

int ImportujKolektor(DbConnection& c, int id, const QString& nrArkusza, std::optional<int> lp,
                     const QList<TLiniaKolektora>& linie) {
    QJsonArray a;
    for (const TLiniaKolektora& l : linie) {
        QJsonObject o;
        o.insert(QStringLiteral("n"), l.nr);
        o.insert(QStringLiteral("kod"), l.kod);
        // Quantities and prices travel as text, so no digit is lost on the way.
        o.insert(QStringLiteral("ilosc"), l.ilosc);
        // A missing price is a JSON null, which keeps it apart from a price of "0".
        o.insert(QStringLiteral("cena"), l.cena.isEmpty() ? QJsonValue() : QJsonValue(l.cena));
        a.append(o);
    }
    SetStoredProcTimeOut(c);
    return c
        .scalar(QStringLiteral("SELECT sp_InwSpis_Importuj(?, ?, ?, ?::jsonb)"),
                {id, nrArkusza, lp ? QVariant(*lp) : QVariant(QMetaType(QMetaType::Int)),
                 QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact))})
        .toInt();
}

namespace {
// The reading overloads go through the builders, so the SQL of each query is written once.
DbRows odczytaj(DbConnection& c, const TBoundSql& q) {
    return c.exec(q.sql, q.params);
}
} // namespace

DbRows Arkusze(DbConnection& c, int id) {
    return odczytaj(c, Arkusze(id));
}

DbRows ZnajdzIndeks(DbConnection& c, int id, int wk, const QString& indeks) {
    return odczytaj(c, ZnajdzIndeks(id, wk, indeks));
}

DbRows KodyDokInw(DbConnection& c, int nrMag, int rodzaj) {
    return odczytaj(c, KodyDokInw(nrMag, rodzaj));
}

// WHERE false gives the columns without rows, so the datasets have their shape before a window
// opens its own statement. The column list of q_InwSpis mirrors Spis(); change the two together.
QList<DataSetDef> ZbioryDanych() {
    return {DataSetDef(QStringLiteral("q_InwWykaz"), QString(), QStringLiteral("SELECT * FROM tblInwWykaz WHERE false"),
                       1u << DataSetTag::MainData),
            DataSetDef(QStringLiteral("q_InwSpis"), QString(),
                       QStringLiteral("SELECT *, Fn_NazwaIndeksu(WK, Indeks) AS Nazwa FROM tblInwSpis WHERE false"),
                       1u << DataSetTag::MainData),
            DataSetDef(QStringLiteral("q_StanyMagSzcz"), QString(), QStringLiteral("SELECT 1 AS Brak WHERE false"))};
}

} // namespace InwDb

TPlikKolektora CzytajPlikKolektora(const QByteArray& data, const QString& plik) {
    // Up to 15 digits, then at most three decimals after a dot, four for a price: "12.5" passes,
    // "-1", ".5" and "12." do not.
    static const QRegularExpression ilosc(QStringLiteral("^\\d{1,15}(\\.\\d{1,3})?$"));
    static const QRegularExpression cena(QStringLiteral("^\\d{1,15}(\\.\\d{1,4})?$"));
    TPlikKolektora out;
    out.skrotBajtow = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
    const QStringList lines = SplitTextLines(DecodeAnsiFile(data, plik));
    QCryptographicHash skrot(QCryptographicHash::Sha256);
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const QString tekst = line.trimmed();
        if (tekst.isEmpty())
            continue;
        // The line is hashed before it is judged, so rejected lines count too. The newline added
        // after each keeps the lines "ab", "c" from hashing like "a", "bc".
        skrot.addData(tekst.toUtf8());
        skrot.addData(QByteArrayView("\n"));
        // Blank lines are skipped but counted, so the number matches the line an editor shows.
        const int nr = i + 1;
        QStringList f = line.split(QLatin1Char(','));
        TLiniaKolektora l;
        l.nr = nr;
        // Records a rejection both as a message and as the line itself. The line is copied as it
        // stands, so its fields must be filled before the call, and the caller must then go on to
        // the next line.
        auto odrzuc = [&](const QString& blad) {
            l.blad = blad;
            out.bledy << QStringLiteral("linia %1: %2").arg(nr).arg(blad);
            out.odrzucone << l;
        };
        // With too few fields the line is read from the left, and value() gives an empty text for
        // a missing one: "Nut,A1" is reported with name Nut, code A1 and no quantity.
        if (f.size() < 4) {
            l.nazwa = f.value(0).trimmed();
            l.kod = f.value(1).trimmed();
            l.ilosc = f.value(2).trimmed();
            odrzuc(QStringLiteral("za mało pól (%1 z 4)").arg(f.size()));
            continue;
        }
        // The fields are taken from the right, because the name may hold commas: "Screw, M6,A12,1
        // 500.5,2.10" gives price 2.10, quantity 1500.5, code A12 and the name "Screw, M6". The
        // order of the three takeLast() calls is the file's order backwards. Spaces inside the
        // numbers are dropped.
        l.cena = f.takeLast().trimmed().replace(QLatin1Char(' '), QString());
        l.ilosc = f.takeLast().trimmed().replace(QLatin1Char(' '), QString());
        l.kod = f.takeLast().trimmed();
        l.nazwa = f.join(QLatin1Char(',')).trimmed();
        // A control character (a NUL from a damaged transfer, say) makes no code any table holds.
        static const QRegularExpression kontrolny(QStringLiteral("[\\x00-\\x1f\\x7f]"));
        // The checks run code, quantity, price, and the first failure ends the line, so a rejected
        // line has one reason.
        if (l.kod.isEmpty() || l.kod.size() > 18 || l.kod.contains(kontrolny)) {
            odrzuc(QStringLiteral("niepoprawny indeks \"%1\"").arg(l.kod));
            continue;
        }
        if (!ilosc.match(l.ilosc).hasMatch()) {
            odrzuc(QStringLiteral("niepoprawna ilość \"%1\"").arg(l.ilosc));
            continue;
        }
        // The price may be left empty; the quantity may not, as its pattern needs a digit.
        if (!l.cena.isEmpty() && !cena.match(l.cena).hasMatch()) {
            odrzuc(QStringLiteral("niepoprawna cena \"%1\"").arg(l.cena));
            continue;
        }
        out.linie << l;
    }
    out.skrot = QString::fromLatin1(skrot.result().toHex());
    return out;
}

} // namespace kalvero
