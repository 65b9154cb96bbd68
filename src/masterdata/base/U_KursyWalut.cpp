/*
 * Turns downloaded text into exchange rates and converts amounts with them. Link targets are cut
 * out of an HTML page, a text is tested for the table's opening tag, and the XML is read into a
 * TZorv_TabelaKursow, one checked rate per position. The conversions work on raw integers in 128
 * bits and round once, at the final division, so no floating-point error enters. Two small
 * functions turn the setting's comma-separated codes into a list and back. Nothing is kept between
 * calls.
 */
#include "U_KursyWalut.h"

#include <QXmlStreamReader>
#include <limits>

namespace kalvero {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The target of one "<a href ...>" piece: after "href", "=" and an opening quote, up to the closing quote;
// empty when the piece has no quoted target.
QByteArray hrefTarget(const QByteArray& piece) {
    // Only the search uses the lower-cased copy; the target is cut from `piece`, so a path keeps
    // its case: HREF = '/Dir/A.xml' gives /Dir/A.xml.
    const QByteArray lower = piece.toLower();
    int i = lower.indexOf("href");
    if (i < 0)
        return {};
    i += 4;
    while (i < piece.size() && isSpace(piece[i]))
        ++i;
    if (i >= piece.size() || piece[i] != '=')
        return {};
    ++i;
    while (i < piece.size() && isSpace(piece[i]))
        ++i;
    if (i >= piece.size() || (piece[i] != '"' && piece[i] != '\''))
        return {};
    const char quote = piece[i++];
    // The closing quote must be of the same kind as the opening one, so the other kind may stand
    // inside the target.
    const int end = piece.indexOf(quote, i);
    if (end < 0)
        return {};
    return piece.mid(i, end - i).trimmed();
}

bool sameName(QStringView a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList LinkiDoTabel(const QByteArray& page, int limit) {
    QStringList out;
    // Lower-casing keeps the length, so positions found in `lower` are valid in `page`.
    const QByteArray lower = page.toLower();
    qsizetype from = 0;
    while (out.size() < limit) {
        const qsizetype start = lower.indexOf("<a href", from);
        if (start < 0)
            break;
        const qsizetype close = lower.indexOf('>', start);
        // A truncated page: the link has no end, and searching on from its start would find it again.
        if (close < 0)
            break;
        // Moved on before the checks below, so that `continue` goes to the next link and does not
        // find this one again.
        from = close + 1;
        QByteArray link = hrefTarget(page.mid(start, close - start + 1));
        // The extension is what follows the last dot: a.b.XML passes, while a.xml?d=1 does not,
        // because its extension is "xml?d=1".
        const qsizetype dot = link.lastIndexOf('.');
        if (link.isEmpty() || dot < 0 || link.mid(dot + 1).toLower() != "xml")
            continue;
        while (link.startsWith('/'))
            link.remove(0, 1);
        if (!link.isEmpty())
            out << QString::fromLatin1(link);
    }
    return out;
}

bool ZawieraTabeleKursow(const QByteArray& text) {
    // A plain byte search; the tag is left open because attributes may follow. A match does not
    // mean that the XML is well formed: that shows only in CzytajTabeleKursow.
    return text.toLower().contains("<tabela_kursow");
}

BladTabeli CzytajTabeleKursow(const QByteArray& xml, const QDate& dzisiaj, TZorv_TabelaKursow& out,
                              QString* opisBledu) {
    out.NrTabeli.clear();
    out.Data = QDate();
    out.Waluty.clear();
    // Refusals go through here, so positions read before the error do not stay in `out`. `Tabela`
    // is left as it is, and `opisBledu` is written only here, so after a success it still holds
    // what the caller put in it.
    auto fail = [&](BladTabeli kind, const QString& why) {
        out.NrTabeli.clear();
        out.Data = QDate();
        out.Waluty.clear();
        if (opisBledu)
            *opisBledu = why;
        return kind;
    };
    if (xml.trimmed().isEmpty())
        return fail(BladTabeli::Pusta, QStringLiteral("pusta tabela"));
    out.Tabela = xml;
    QXmlStreamReader r(xml);
    // Entities are never taken from outside the text, and a table needs none of its own.
    r.setEntityResolver(nullptr);
    bool inTable = false, tableDone = false;
    QString dataText;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
            return fail(BladTabeli::Niedozwolona, QStringLiteral("deklaracja typu dokumentu lub encja"));
        // After the first table ends, `tableDone` makes a second one be ignored, but the loop
        // still runs to the end of the text, so malformed XML after the table refuses it too.
        if (t == QXmlStreamReader::EndElement && inTable && sameName(r.name(), "tabela_kursow")) {
            inTable = false;
            tableDone = true;
            continue;
        }
        if (t != QXmlStreamReader::StartElement)
            continue;
        if (!inTable) {
            if (!tableDone && sameName(r.name(), "tabela_kursow"))
                inTable = true;
            continue;
        }
        // A child of the table.
        if (sameName(r.name(), "numer_tabeli")) {
            out.NrTabeli = r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (sameName(r.name(), "data_publikacji")) {
            dataText = r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (sameName(r.name(), "pozycja")) {
            QString nazwa, kod, przelicznik, kurs;
            while (r.readNextStartElement()) {
                // After this call the reader stands on the child's end tag, which has the same
                // name, so the name can still be tested below.
                const QString v = r.readElementText(QXmlStreamReader::IncludeChildElements);
                if (sameName(r.name(), "nazwa_waluty"))
                    nazwa = v.trimmed();
                else if (sameName(r.name(), "kod_waluty"))
                    kod = v;
                else if (sameName(r.name(), "przelicznik"))
                    przelicznik = v.trimmed();
                else if (sameName(r.name(), "kurs_sredni"))
                    kurs = v.trimmed();
            }
            // The inner loop also ends on a reader error. Leaving here reports that error after
            // the main loop, instead of blaming a half-read position for a missing code.
            if (r.hasError())
                break;
            TZorv_Waluta w;
            w.Nazwa = nazwa;
            w.Symbol = kod.trimmed().toUpper();
            // A rate is stored under its currency's code; a position without one would be stored under nothing.
            if (w.Symbol.isEmpty())
                return fail(BladTabeli::Skladnia, QStringLiteral("pozycja tabeli bez kodu waluty"));
            // An empty multiplier element is treated like an absent one: `w` keeps its default of
            // 1.
            if (!przelicznik.isEmpty()) {
                bool ok = false;
                w.Przelicznik = przelicznik.toInt(&ok);
                if (!ok || w.Przelicznik <= 0)
                    return fail(
                        BladTabeli::Skladnia,
                        QStringLiteral("nieprawidłowy przelicznik waluty %1: \"%2\"").arg(w.Symbol, przelicznik));
            }
            const std::optional<Currency> k =
                Currency::tryParse(QString(kurs).replace(QLatin1Char(','), QLatin1Char('.')));
            if (!k || *k <= Currency())
                return fail(BladTabeli::Skladnia,
                            QStringLiteral("nieprawidłowy kurs waluty %1: \"%2\"").arg(w.Symbol, kurs));
            w.Kurs = *k;
            out.Waluty.append(w);
        } else {
            // Skips an unknown child with all its content, so elements nested in it are not taken
            // for the table's own.
            r.skipCurrentElement();
        }
    }
    if (r.hasError())
        return fail(BladTabeli::Skladnia, r.errorString());
    if (inTable)
        return fail(BladTabeli::Skladnia, QStringLiteral("niedokończona tabela"));
    if (!tableDone)
        return BladTabeli::Brak; // no table element: an empty table
    QDate d;
    static const auto digits = [](const QString& s, int from, int n) {
        for (int i = from; i < from + n; ++i)
            if (!s.at(i).isDigit())
                return false;
        return true;
    };
    // The length is tested first because `digits` reads fixed positions with at(). 2024-02-30
    // passes this test but makes an invalid QDate, so `dzisiaj` is used.
    if (dataText.size() == 10 && digits(dataText, 0, 4) && digits(dataText, 5, 2) && digits(dataText, 8, 2))
        d = QDate(dataText.left(4).toInt(), dataText.mid(5, 2).toInt(), dataText.mid(8, 2).toInt());
    out.Data = d.isValid() ? d : dzisiaj;
    return BladTabeli::Brak;
}

namespace {
// n / d rounded half away from zero.
__int128 divRound(__int128 n, __int128 d) {
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // Integer division cuts towards zero and the remainder takes the sign of n, hence two tests: 7
    // / 2 has q = 3, rem = 1 and gives 4; -7 / 2 has q = -3, rem = -1 and gives -4. d must not be
    // zero, which the callers check.
    const __int128 q = n / d, rem = n % d;
    if (rem * 2 >= d)
        return q + 1;
    if (-rem * 2 >= d)
        return q - 1;
    return q;
}

// Narrows a 128-bit result to the 64 bits of a Currency; a value outside that range throws
// ERangeError instead of wrapping round.
Currency checked(__int128 raw) {
    if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min())
        throw ERangeError("Przeliczenie waluty poza zakresem kwot");
    return Currency::fromRaw(int64_t(raw));
}
} // namespace

// A rate of 2.5031 for 100 units: 25031 × 1000000 / 100 = 250310000, which is 0 whole units and
// the padded fraction 0250310000, so the text is "0.025031". A multiplier below 1 gives an empty
// string.
QString KursJednostkowy(Currency kurs, int przelicznik) {
    if (przelicznik <= 0)
        return QString();
    // Ten decimals: the rate's four and six more.
    const __int128 v = divRound(__int128(kurs.raw()) * 1000000, przelicznik);
    // The sign is taken after rounding, so a tiny negative value that rounds to zero is written
    // without a minus.
    const bool neg = v < 0;
    const unsigned __int128 a = neg ? -v : v;
    const unsigned __int128 scale = 10000000000ULL;
    QString units = QString::number(qulonglong(a / scale));
    QString frac = QStringLiteral("%1").arg(qulonglong(a % scale), 10, 10, QLatin1Char('0'));
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    QString s = (neg ? QStringLiteral("-") : QString()) + units;
    if (!frac.isEmpty())
        s += QLatin1Char('.') + frac;
    return s;
}

Currency NaWaluteKrajowa(Currency kwota, Currency kurs, int przelicznik) {
    if (przelicznik <= 0)
        throw ERangeError("Przelicznik waluty musi być dodatni");
    // Both raw values carry the scale, so it is divided out once: 10 units at 4.25 give 100000 ×
    // 42500 / 10000 = 425000, that is 42.5.
    return checked(divRound(__int128(kwota.raw()) * kurs.raw(), __int128(Currency::Scale) * przelicznik));
}

Currency NaWaluteObca(Currency kwota, Currency kurs, int przelicznik) {
    // Unlike NaWaluteKrajowa, which throws, a multiplier that is not positive gives 0 here, as
    // does such a rate. This also keeps zero out of the division.
    if (kurs.raw() <= 0 || przelicznik <= 0)
        return Currency();
    return checked(divRound(__int128(kwota.raw()) * przelicznik * Currency::Scale, kurs.raw()));
}

QString KursOpis(Currency kurs, int przelicznik) {
    QString s = FormatNumber(kurs, 4);
    if (przelicznik > 1)
        s += QStringLiteral(" za %1").arg(przelicznik);
    return s;
}

QStringList WybraneZUstawienia(const QString& wybrane) {
    QStringList out;
    for (const QString& k : wybrane.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Codes keep the order of their first appearance: "eur, USD,,EUR," gives EUR, USD.
        const QString kod = k.trimmed().toUpper();
        if (!kod.isEmpty() && !out.contains(kod))
            out << kod;
    }
    return out;
}

QString UstawienieZWybranych(const QStringList& kody) {
    QString s;
    // Each code gets its comma, the last one too: EUR and USD give "EUR,USD,". Case and duplicates
    // are left alone here; WybraneZUstawienia sorts them out when the text is read back.
    for (const QString& k : kody)
        s += k.trimmed() + QLatin1Char(',');
    return s;
}

} // namespace kalvero
