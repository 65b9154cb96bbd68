/*
 * Turns a label template and a list of named values into printer jobs and sends them pallet by
 * pallet. PrintLabels drives the path: it settles the pallet number, puts the SSCC into the shared
 * TLabelValues, fills the template, expands the EPL text directives, encodes the text and hands
 * the bytes to the caller's send function. Values are escaped while the template is filled, so the
 * wrapping in TekstEPL works on text that is already escaped. SetWindowValues reads IloscNum and
 * Precyzja from the same list, so these must be in it first, and its own values must be there
 * before PrintLabels runs.
 */
#include "U_Labels.h"

#include "U_AnsiText.h"
#include "U_Common.h"
#include "U_Currency.h"
#include "U_DateText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace kalvero::labels {

namespace {
// Koduj pairs these two strings by position, so they must keep the same length and order.
const QString kPolish = QStringLiteral("ąęóśłżźćńĄĘÓŚŁŻŹĆŃ");
const QString kPlain = QStringLiteral("aeoslzzcnAEOSLZZCN");

// Control characters vanish and leave no blank: "a\r\nb" becomes "ab". A line break left in a
// value would split an EPL directive, which ExpandEPL looks for line by line.
QString DropControls(const QString& v) {
    QString out;
    out.reserve(v.size());
    for (const QChar c : v)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            out += c;
    return out;
}
} // namespace

QString TemplateExtension(TEmulation e) {
    switch (e) {
    case TEmulation::EPL:
        return QStringLiteral("epl");
    case TEmulation::SPL2:
        return QStringLiteral("spl2");
    case TEmulation::ZPL:
        break;
    }
    // Reached for ZPL, and for a number cast to TEmulation that names no language.
    return QStringLiteral("zpl");
}

// A replaced value keeps its place, so Lines shows names in the order they were first set. Names
// are compared with case.
void TLabelValues::Set(const QString& name, const QString& value) {
    for (auto& item : m_items)
        if (item.first == name) {
            item.second = value;
            return;
        }
    m_items.append({name, value});
}

// An unknown name and a name set to nothing both read as empty; Has tells them apart.
QString TLabelValues::Value(const QString& name) const {
    for (const auto& item : m_items)
        if (item.first == name)
            return item.second;
    return QString();
}

bool TLabelValues::Has(const QString& name) const {
    for (const auto& item : m_items)
        if (item.first == name)
            return true;
    return false;
}

QStringList TLabelValues::Lines() const {
    QStringList out;
    for (const auto& item : m_items)
        out << item.first + QLatin1Char('=') + item.second;
    return out;
}

QString SafeValue(const QString& value, TEmulation e) {
    QString v = DropControls(value);
    if (e == TEmulation::ZPL) {
        v.remove(QLatin1Char('^'));
        v.remove(QLatin1Char('~'));
    } else {
        // Backslashes must be doubled before quotes are escaped. In the other order the backslash
        // just put before a quote would be doubled too, and the quote would end the field after
        // all.
        v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        v.replace(QLatin1Char('"'), QLatin1String("\\\""));
    }
    return v;
}

QString FillTemplate(const QString& text, const TLabelValues& values, TEmulation e) {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == QLatin1Char('<')) {
            const qsizetype close = text.indexOf(QLatin1Char('>'), i + 1);
            const qsizetype nextOpen = text.indexOf(QLatin1Char('<'), i + 1);
            // A '<' opens a name only when its '>' comes before the next '<'. In
            // "<str|10|20|2|30|<Nazwa>>" the outer '<' is therefore copied as text and the inner
            // name is filled. A missing '>' gives -1 and fails the first test.
            if (close > i && (nextOpen < 0 || nextOpen > close)) {
                const QString name = text.mid(i + 1, close - i - 1);
                if (!name.isEmpty() && values.Has(name)) {
                    out += SafeValue(values.Value(name), e);
                    i = close + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

// Reads the directive's fields, wraps the text at blanks to at most width characters where it can,
// and writes one command per line, moving y down each time. Anything before "<str|" or after the
// last '>' is lost. A zero x, y or font, a width below 1 and a blank text also give an empty
// result.
QString TekstEPL(const QString& line) {
    // "<str|x|y|font|width|[L|R|C|]text>": the four numbers are read by position and the text is everything up to
    // the last '>', so a '|' or a '>' inside a filled-in value stays part of the text.
    const qsizetype start = line.indexOf(QLatin1String("<str|"));
    if (start < 0)
        return QString();
    QString body = line.mid(start + 5);
    const qsizetype close = body.lastIndexOf(QLatin1Char('>'));
    if (close >= 0)
        body.truncate(close);
    QStringList f;
    for (int n = 0; n < 4; ++n) {
        const qsizetype bar = body.indexOf(QLatin1Char('|'));
        if (bar < 0)
            return QString();
        f << body.left(bar);
        body = body.mid(bar + 1);
    }
    QString align = QStringLiteral("L");
    static const QStringList aligns{QStringLiteral("L"), QStringLiteral("R"), QStringLiteral("C")};
    // The fifth field is an alignment only when it is L, R or C, in either case. Otherwise it
    // stays in the text: "A|B" prints whole and to the left, while "r|B" prints "B" to the right.
    const qsizetype bar = body.indexOf(QLatin1Char('|'));
    if (bar >= 0 && aligns.contains(body.left(bar).trimmed().toUpper())) {
        align = body.left(bar).trimmed().toUpper();
        body = body.mid(bar + 1);
    }
    const QString text = body.trimmed();
    bool okX, okY, okF, okW;
    const int x = f[0].trimmed().toInt(&okX);
    int y = f[1].trimmed().toInt(&okY);
    int font = f[2].trimmed().toInt(&okF);
    const int width = f[3].trimmed().toInt(&okW);
    // The width test also keeps the wrapping loop finite: with width 0 nothing would be cut off
    // and rest would never get shorter.
    if (!okX || !okY || !okF || !okW || x == 0 || y == 0 || font == 0 || width < 1)
        return QString();
    if (text.isEmpty())
        return QString();
    int height = 12;
    switch (font) {
    case 1:
        height = 12;
        break;
    case 2:
        height = 16;
        break;
    case 3:
        height = 20;
        break;
    case 4:
        height = 24;
        break;
    case 5:
        height = 48;
        break;
    default:
        // A font outside 1 to 5 is printed as font 1.
        font = 1;
        height = 12;
    }
    QStringList lines;
    QString rest = text;
    while (!rest.isEmpty()) {
        if (rest.size() <= width) {
            lines << rest;
            break;
        }
        const QString head = rest.left(width);
        // The line ends at the last blank within the first width characters. With width 10, "Hello
        // big world" has its last blank at 9, giving "Hello big" and then "world". Without a blank
        // the word itself is cut at the width.
        qsizetype cut = head.lastIndexOf(QLatin1Char(' '));
        if (cut <= 0) {
            cut = width;
            // An escaped quote or backslash stays whole: a line ending in a lone '\' would escape its own quote.
            qsizetype slashes = 0;
            while (slashes < cut && rest[cut - 1 - slashes] == QLatin1Char('\\'))
                ++slashes;
            // After an odd run the last backslash belongs to the character behind the cut, so the
            // cut moves back by one: ab\"c at width 3 gives ab and \"c. At cut 1 that would take
            // nothing and never end, so it moves forward instead and the line is one character
            // wider than asked.
            if (slashes % 2 == 1)
                cut = cut > 1 ? cut - 1 : cut + 1;
        }
        lines << rest.left(cut).trimmed();
        rest = rest.mid(cut).trimmed();
    }
    QString out;
    for (int n = 0; n < lines.size(); ++n) {
        QString piece = lines[n];
        const int pad = width - int(piece.size());
        if (align == QLatin1String("R") && pad > 0)
            piece = QString(pad, QLatin1Char(' ')) + piece;
        else if (align == QLatin1String("C") && pad > 0)
            piece = QString(pad / 2, QLatin1Char(' ')) + piece;
        // The text goes in last, so a "%1" inside it is not taken for a placeholder.
        out += QStringLiteral("A%1,%2,0,%3,1,1,N,\"%4\"\r\n").arg(x).arg(y).arg(font).arg(piece);
        if (n + 1 < lines.size())
            y += height + 4;
    }
    return out;
}

QString ExpandEPL(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines) {
        if (!l.contains(QLatin1String("<str|")))
            continue;
        // The line's own '\r' is taken off first and put back afterwards, and the final line break
        // of TekstEPL is dropped, so the join adds no blank line. A malformed directive leaves an
        // empty line.
        QString t = TekstEPL(l.endsWith(QLatin1Char('\r')) ? l.chopped(1) : l);
        if (t.endsWith(QLatin1String("\r\n")))
            t.chop(2);
        l = t + (l.endsWith(QLatin1Char('\r')) ? QStringLiteral("\r") : QString());
    }
    return lines.join(QLatin1Char('\n'));
}

QByteArray Koduj(const QString& text, TCoding coding) {
    QString t = text;
    if (coding == TCoding::ASCII) {
        for (qsizetype i = 0; i < kPolish.size(); ++i)
            t.replace(kPolish[i], kPlain[i]);
    } else if (coding == TCoding::HEX) {
        // '_' introduces a hex code in such a field, so a '_' of the data is itself written as one.
        t.replace(QLatin1Char('_'), QLatin1String("_5F"));
        // The '_' of the data had to be replaced first, or the underscores written here would be
        // escaped as well. "a_ą" becomes "a_5F_B9", as ą is B9 in this code page.
        QStringEncoder enc("windows-1250");
        for (qsizetype i = 0; i < kPolish.size(); ++i) {
            const QByteArray b = enc.encode(QString(kPolish[i]));
            t.replace(kPolish[i], QLatin1Char('_') + QString::fromLatin1(b.toHex().toUpper()));
        }
    }
    return EncodePlain(t, "windows-1250");
}

// Number 42 gives "0000042" after the prefix. A number longer than seven digits is not shortened.
TSscc MakeSscc(const QString& prefix, int number) {
    const QString body = prefix + QString::number(number).rightJustified(7, QLatin1Char('0'));
    return {body, GS1CheckDigit(body + QLatin1Char('0'))};
}

// An unreadable quantity counts as 1, as does a pallet count below 1. A quantity of "10" on 4
// pallets with precision 2 gives "2,50".
QString QuantityPerPallet(const QString& quantity, int pallets, int precision) {
    const auto q = Currency::tryParse(quantity.trimmed());
    const Currency total = q ? *q : Currency::fromUnits(1);
    const int n = pallets > 0 ? pallets : 1;
    const int prec = qBound(0, precision, 3);
    // The program's decimal comma, as every quantity it prints.
    return RoundCurrDigits(prec, total / Currency::fromUnits(n))
        .toFixed(prec)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

void SetWindowValues(TLabelValues& values, const TLabelInputs& in) {
    const QDate d = DateFromText(in.expiry.trimmed());
    values.Set(QStringLiteral("DataPrzydDoSp"), d.isValid() ? in.expiry.trimmed() : QString());
    const int digits = in.digits > 0 ? in.digits : 3;
    // Padded on the left, then cut to the last digits: with 3 digits "7" becomes "007" and "1234"
    // becomes "234".
    values.Set(QStringLiteral("IloscOpak"),
               in.packages.trimmed().rightJustified(digits, QLatin1Char('0')).right(digits));
    values.Set(QStringLiteral("kodOpakZb"), in.packageCode);
    values.Set(QStringLiteral("MasaNetto"), in.netMass);
    values.Set(QStringLiteral("LiczbaKopii"), in.copiesText);
    // Year, month, day with two digits each: 5 March 2027 gives "270305". The Ext form below puts
    // the day first and the year in full, "05032027". Without a valid date both are zeros of the
    // same length.
    values.Set(QStringLiteral("DataWaznKrotka"), d.isValid() ? QStringLiteral("%1%2%3")
                                                                   .arg(d.year() % 100, 2, 10, QLatin1Char('0'))
                                                                   .arg(d.month(), 2, 10, QLatin1Char('0'))
                                                                   .arg(d.day(), 2, 10, QLatin1Char('0'))
                                                             : QStringLiteral("000000"));
    values.Set(QStringLiteral("DataWaznKrotkaExt"), d.isValid() ? QStringLiteral("%1%2%3")
                                                                      .arg(d.day(), 2, 10, QLatin1Char('0'))
                                                                      .arg(d.month(), 2, 10, QLatin1Char('0'))
                                                                      .arg(d.year(), 4, 10, QLatin1Char('0'))
                                                                : QStringLiteral("00000000"));
    // Kept as typed even when it is no date, unlike DataPrzydDoSp, which is then empty.
    values.Set(QStringLiteral("DataWaznosci"), in.expiry);
    values.Set(QStringLiteral("Ilosc"), QuantityPerPallet(values.Value(QStringLiteral("IloscNum")), in.pallets,
                                                          values.Value(QStringLiteral("Precyzja")).toInt()));
}

// s.send must be set whenever something is to be sent, and s.takeNumber whenever numbering is on;
// only releaseNumber is tested before its call. The list keeps the last pallet's SSCC values
// afterwards.
QList<int> PrintLabels(TLabelValues& values, const TLabelInputs& in, const TLabelPrint& p, const TLabelServices& s) {
    QList<int> printed;
    const int pallets = in.pallets > 0 ? in.pallets : 1;
    int next = in.startNumber > 0 ? in.startNumber : 1;
    for (int i = 0; i < pallets; ++i) {
        // takeNumber may return a later number than asked for, and the search goes on from there:
        // starting at 5 with 6 taken, three pallets can get 5, 7 and 8. Without numbering each
        // pallet carries the start number.
        const int number = p.numbering ? s.takeNumber(next) : next;
        const TSscc sscc = MakeSscc(p.ssccPrefix, number);
        values.Set(QStringLiteral("SSCC"), sscc.sscc);
        values.Set(QStringLiteral("SSCC_Kod"), sscc.withCheckDigit);
        values.Set(QStringLiteral("InformacjaDowolna"), in.freeText);
        QString text = FillTemplate(p.templateText, values, p.emulation);
        if (p.emulation == TEmulation::EPL)
            text = ExpandEPL(text);
        const QByteArray job = Koduj(text, p.coding);
        try {
            const int times = p.emulation == TEmulation::ZPL ? qMax(0, p.copies) : 1;
            for (int c = 0; c < times; ++c)
                s.send(job);
        } catch (...) {
            // Only the current pallet's number is given back; those of earlier pallets stay taken,
            // as their jobs were sent.
            if (p.numbering && s.releaseNumber)
                s.releaseNumber(number);
            throw;
        }
        printed << number;
        if (p.numbering)
            next = number + 1;
    }
    return printed;
}

} // namespace kalvero::labels
