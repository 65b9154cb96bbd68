/*
 * Builds an Intrastat declaration as lines of XML text and encodes them for the file.
 * ReadIntrastatParams must succeed first, because the file name and the lines rely on the month,
 * year and date it derives. TworzIntrastatXML then reads company, totals and items through
 * ReadIntrastatData and hands them to IntrastatLines, and IntrastatFileBytes encodes the result.
 * The XML is put together by hand, so free text has to pass IntrastatEscape before it becomes an
 * attribute.
 */
#include "U_IntrastatXml.h"

#include "U_AnsiText.h"
#include "U_DateText.h"
#include "U_Globals.h"
#include "U_MyVarItems.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_TextLines.h"

#include <QDate>

namespace kalvero {

namespace {

// One attribute: a blank, the name, "=" and the value in double quotes.
void attr(QString& line, const char* name, const QString& value) {
    // Nothing is escaped here; a raw quote in the value would end the attribute early.
    line += QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + value + QLatin1Char('"');
}

// Leaves the attribute out when there is no value, whereas attr writes it even when empty.
void attrIfAny(QString& line, const char* name, const QString& value) {
    if (!value.isEmpty())
        attr(line, name, value);
}

// A column the row lacks reads as empty, so an empty DbRow can stand for a missing record.
QString col(const DbRow& r, const char* name) {
    const QString n = QLatin1String(name);
    return r.has(n) ? r.str(n).trimmed() : QString();
}

// Compares text: only an empty string or exactly "0" matches, "0.00" does not.
bool emptyOrZero(const QString& v) {
    return v.isEmpty() || v == QLatin1String("0");
}

// The year first: "dd-MM-yyyy" becomes yyyy-MM-dd, whatever stands in the places of the separators; blanks
// become zeros.
QString ymd(const QString& dmy) {
    // Cuts by position: " 5- 3-2024" gives "2024- 3- 5" and then "2024-03-05".
    QString r = dmy.mid(6, 4) + QLatin1Char('-') + dmy.mid(3, 2) + QLatin1Char('-') + dmy.mid(0, 2);
    return r.replace(QLatin1Char(' '), QLatin1Char('0'));
}

} // namespace

// "PL123-456" becomes "123456". Trimming comes first, so a blank between the prefix and the digits
// stays.
QString IntrastatNip(const QString& nip) {
    QString v = nip.trimmed();
    v.remove(QLatin1Char('-'));
    v.remove(QLatin1String("PL"));
    v.remove(QLatin1String("pl"));
    return v;
}

QString TIntrastatParams::FileName() const {
    // For March 2024 this is "IST2403_1.xml".
    return QStringLiteral("IST") + Rok + Miesiac + QStringLiteral("_1.xml");
}

bool ReadIntrastatParams(const TMyVarItems& vars, TIntrastatParams& p) {
    p.DataOd = vars.GetValue(QStringLiteral("DataOd")).toString();
    p.DataDo = vars.GetValue(QStringLiteral("DataDo")).toString();
    p.NrMag = vars.GetString(QStringLiteral("NrMag"), QString());
    p.TypDekl = vars.GetInteger(QStringLiteral("TypDekl"), 1);
    p.NrWerDekl = vars.GetString(QStringLiteral("NrWerDekl"), QStringLiteral("1"));
    p.KodOrganuCel = vars.GetString(QStringLiteral("KodOrganuCel"), QString());
    p.RodzajDekl = vars.GetInteger(QStringLiteral("RodzajDekl"), 0);
    p.NrDeklCz = vars.GetString(QStringLiteral("NrDeklCz"), QString());
    p.NazwiskoImie = vars.GetString(QStringLiteral("NazwiskoImie"), QString());
    p.Miejsce = vars.GetString(QStringLiteral("Miejsce"), QString());
    p.Data = vars.GetString(QStringLiteral("Data"), QString());
    p.ProgSpecyficzny = vars.GetInteger(QStringLiteral("ProgSpecyficzny"), 1);
    // The declared month and year come from the start of the period alone. On false the fields
    // read above are already set, but Miesiac, Rok and DataYmd are not.
    const QDate od = DateFromText(p.DataOd.trimmed());
    if (!od.isValid())
        return false;
    p.Miesiac = QStringLiteral("%1").arg(od.month(), 2, 10, QLatin1Char('0'));
    p.Rok = QStringLiteral("%1").arg(od.year() % 100, 2, 10, QLatin1Char('0'));
    // ymd cuts by position, so a date typed in must have the dd-MM-yyyy layout; a blank one means
    // today.
    const QString data = p.Data.trimmed().isEmpty() ? DateText(Clock::today()) : p.Data;
    p.DataYmd = ymd(data);
    return true;
}

QString IntrastatNamespace() {
    // The EXPORT / IST_XMLNS setting overrides the built-in namespace; a blank setting or absent
    // SysVars falls back to it.
    const QString v =
        SysVars ? SysVars->GetValueT(QStringLiteral("EXPORT"), QStringLiteral("IST_XMLNS")).trimmed() : QString();
    return v.isEmpty() ? IntrastatNamespaceDefault : v;
}

QString IntrastatEscape(const QString& value) {
    // What XML 1.0 cannot carry (a vertical tab pasted into a name, say) is left out, or the file is malformed.
    QString v = WithoutNonXmlChars(value);
    // The ampersand must go first: replaced later, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    v.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    v.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    v.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    v.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    v.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return v;
}

QStringList IntrastatLines(const TIntrastatParams& p, const DbRow& firma, const DbRow& suma, const DbRows& pozycje,
                           const QString& xmlns) {
    // Every value goes out escaped: a parameter or a name holding a quote must not break the file. Columns are
    // trimmed as they are read; the stripped NIP keeps what the removals leave.
    const auto e = [](const QString& v) { return IntrastatEscape(v); };
    const auto et = [](const QString& v) { return IntrastatEscape(v.trimmed()); };
    // Turns on the statistical values, delivery terms and transport kind; with any number other
    // than 1 those attributes are absent.
    const bool prog = p.ProgSpecyficzny == 1;
    const QString email = col(firma, "EMAIL");
    QStringList out;
    // The encoding named here has to agree with the bytes EncodeAnsi produces in
    // IntrastatFileBytes, or Polish letters are misread.
    out << QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1250\"?>");
    QString root = QStringLiteral("<IST");
    attr(root, "xmlns", et(xmlns));
    attrIfAny(root, "Email", e(email));
    out << root + QLatin1Char('>');

    QString d = QStringLiteral("<Deklaracja");
    // Year, "IST", 1 for type "W" or else 2, month and version: "24", "W", "03" and "1" give
    // "24IST1031".
    attr(d, "NrWlasny",
         et(p.Rok + QStringLiteral("IST") +
            (p.Typ() == QLatin1String("W") ? QStringLiteral("1") : QStringLiteral("2")) + p.Miesiac +
            p.NrWerDekl.trimmed()));
    attr(d, "UC", et(p.KodOrganuCel));
    attr(d, "Typ", p.Typ());
    attr(d, "Rodzaj", p.Rodzaj());
    attr(d, "Rok", QStringLiteral("20") + p.Rok);
    attr(d, "Miesiac", p.Miesiac);
    attr(d, "Numer", et(p.NrDeklCz));
    attr(d, "Wersja", et(p.NrWerDekl));
    attr(d, "LacznaWartoscFaktur", e(col(suma, "WartoscFo")));
    if (prog)
        attr(d, "LacznaWartoscStatystyczna", e(col(suma, "WartoscSo")));
    attr(d, "LacznaLiczbaPozycji", e(col(suma, "Ilosc")));
    attr(d, "Miejscowosc", et(p.Miejsce));
    attr(d, "Data", et(p.DataYmd));
    out << d + QLatin1Char('>');

    QString f = QStringLiteral("<PodmiotZobowiazany");
    attr(f, "Nazwa", e(col(firma, "NazwaFirmy")));
    attrIfAny(f, "UlicaNumer", e(col(firma, "Ulica")));
    attrIfAny(f, "KodPocztowy", e(col(firma, "Kod_Pocztowy")));
    attrIfAny(f, "Miejscowosc", e(col(firma, "Miasto")));
    attrIfAny(f, "Nip", e(IntrastatNip(col(firma, "NIP"))));
    attrIfAny(f, "Regon", e(col(firma, "Regon")));
    out << f + QStringLiteral("/>");

    int pozId = 0;
    for (const DbRow& r : pozycje) {
        // A row with lp "1" ends the list: neither it nor anything after it is written, so the row
        // order from rp_Intrastat matters.
        if (col(r, "lp") == QLatin1String("1"))
            break;
        QString t = QStringLiteral("<Towar");
        // Counts written rows only, so the numbers run from 1 without gaps.
        attr(t, "PozId", QString::number(++pozId));
        attrIfAny(t, "OpisTowaru", e(col(r, "Opis")));
        attrIfAny(t, "KrajPrzeznaczeniaWysylki", e(col(r, "KodKraju")));
        if (prog)
            attrIfAny(t, "WarunkiDostawy", e(col(r, "KodWarunkowDostaw")));
        attrIfAny(t, "RodzajTransakcji", e(col(r, "KodTransakcjiWew")));
        if (prog)
            attrIfAny(t, "RodzajTransportu", e(col(r, "KodRodzajuTransportu")));
        attr(t, "KodTowarowy", e(col(r, "KodPCN")));
        attr(t, "MasaNetto", e(col(r, "IloscKg")));
        if (!emptyOrZero(col(r, "IloscJm")))
            attr(t, "IloscUzupelnijacaJm", e(col(r, "IloscJm")));
        attr(t, "WartoscFaktury", e(col(r, "WartoscF")));
        if (prog && !emptyOrZero(col(r, "WartoscS")))
            attr(t, "WartoscStatystyczna", e(col(r, "WartoscS")));
        out << t + QStringLiteral("/>");
    }

    QString w = QStringLiteral("<Wypelniajacy");
    attr(w, "NazwiskoImie", et(p.NazwiskoImie));
    attrIfAny(w, "Telefon", e(col(firma, "Telefon")));
    attrIfAny(w, "Faks", e(col(firma, "Fax")));
    attrIfAny(w, "Email", e(email));
    out << w + QStringLiteral("/>");
    // Closes the two elements opened at the top, inner one first; the elements between them close
    // themselves.
    out << QStringLiteral("</Deklaracja>") << QStringLiteral("</IST>");
    return out;
}

bool ReadIntrastatData(DbConnection& c, const TIntrastatParams& p, int currentMag, TIntrastatData& out) {
    // The current warehouse serves only to pick the company's row when the parameter is blank. The
    // procedures below still receive the blank parameter itself.
    int nrMag = currentMag;
    if (!p.NrMag.trimmed().isEmpty()) {
        bool ok = false;
        nrMag = p.NrMag.trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    const DbRows firma =
        c.exec(QStringLiteral("SELECT NazwaFirmy, Ulica, Kod_Pocztowy, Miasto, NIP, Regon, Telefon, Fax, EMAIL "
                              "FROM tslMagazyn WHERE Nr_Mag = ?"),
               {nrMag});
    // The period reaches the procedures as dates; a bound that is no date reads nothing.
    const QDate od = DateFromText(p.DataOd.trimmed());
    const QDate doDnia = DateFromText(p.DataDo.trimmed());
    if (!od.isValid() || !doDnia.isValid())
        return false;
    // Both procedures get the same arguments, so the totals and the items cover the same type,
    // warehouse and period.
    const QVariantList args{p.Typ() == QLatin1String("P") ? 1 : 0, p.NrMag.trimmed(), od, doDnia};
    const DbRows suma = c.callProc(QStringLiteral("rp_IntrastatOg"), args);
    out.pozycje = c.callProc(QStringLiteral("rp_Intrastat"), args);
    // A missing company or totals row becomes an empty one, which IntrastatLines writes as empty
    // or omitted attributes.
    out.firma = firma.isEmpty() ? DbRow() : firma.first();
    out.suma = suma.isEmpty() ? DbRow() : suma.first();
    return true;
}

bool TworzIntrastatXML(DbConnection& c, const TIntrastatParams& p, int currentMag, const QString& xmlns,
                       QStringList& lines) {
    // Cleared first, so a failed run never leaves lines of an earlier declaration with the caller.
    // Unusable parameters and database errors both give false, but only the latter are logged
    // here.
    lines.clear();
    try {
        TIntrastatData data;
        if (!ReadIntrastatData(c, p, currentMag, data))
            return false;
        lines = IntrastatLines(p, data.firma, data.suma, data.pozycje, xmlns);
    } catch (const EDatabaseError&) {
        LogCaughtError(QStringLiteral("F_IntrastatXML"), std::current_exception());
        return false;
    }
    return true;
}

QByteArray IntrastatFileBytes(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines)
        out += EncodeAnsi(l) + "\r\n";
    return out;
}

} // namespace kalvero
