/*
 * Turns the filter texts of the sales statements into checked values, routine arguments and memo
 * lines describing the choice. The parsers accept lists typed by hand and report the first
 * unreadable item. The filter builder uses them to fill a filter object, which later appends
 * itself to an argument list in a fixed order, with typed nulls for whatever was not chosen.
 * Failure is reported as a text and never thrown here, so callers must look at the returned
 * message before using the filter.
 */
#include "U_SalesFilter.h"

#include "U_StatementFrame.h"
#include "U_StatementsDb.h"

namespace kalvero::statements {

namespace {

// Blanks around the number are accepted. Empty text, stray characters and values beyond 64 bits
// all give no value.
std::optional<qint64> wholeNumber(const QString& t) {
    bool ok = false;
    const qint64 v = t.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

QString notANumber(const QString& item) {
    return QStringLiteral("\r\nPozycja listy \"%1\" nie jest liczbą.").arg(item);
}

// An absent value becomes the word NULL inside the array, so an open range end keeps its place.
QString arrayText(const QList<std::optional<qint64>>& values) {
    QStringList parts;
    for (const auto& v : values)
        parts << (v ? QString::number(*v) : QStringLiteral("NULL"));
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

// The null keeps its integer type, so the argument is bound as a number even when nothing was
// chosen.
QVariant optionalInt(const std::optional<int>& v) {
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int));
}

// An empty list gives a null and not an empty array "{}": no ranges means no restriction, while an
// empty array would hold nothing to match.
QVariant rangeEnds(const TRangeList& list, bool low) {
    if (list.isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    QList<std::optional<qint64>> ends;
    for (const TRange& r : list)
        ends << (low ? r.lo : r.hi);
    return arrayText(ends);
}

QVariant textOrNull(const QString& t) {
    return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
}

} // namespace

// Reads items such as "7", "3-8", "-5" (up to 5) and "10-" (from 10), separated by commas. Empty
// items are skipped, so empty text gives an empty list, which differs from the missing result
// returned on an error. The error text is written only on failure and may be left out by passing
// null.
std::optional<TRangeList> ParseRangeList(const QString& text, QString* error) {
    TRangeList out;
    for (const QString& raw : text.split(QLatin1Char(','))) {
        const QString item = raw.trimmed();
        if (item.isEmpty())
            continue;
        TRange r;
        // The search starts at the second character, so a leading dash is not taken for the
        // separator. For "3-8" it finds position 1, giving 3 on the left and 8 on the right.
        const qsizetype dash = item.indexOf(QLatin1Char('-'), 1);
        bool ok = true;
        // A leading dash always means an open lower end, so a single negative number cannot be
        // entered: "-5" is everything up to 5. A lone "-" lands here too and fails, as no digits
        // follow.
        if (item.startsWith(QLatin1Char('-'))) {
            r.hi = wholeNumber(item.mid(1));
            ok = r.hi.has_value();
        } else if (item.endsWith(QLatin1Char('-'))) {
            r.lo = wholeNumber(item.left(item.size() - 1));
            ok = r.lo.has_value();
        } else if (dash > 0) {
            r.lo = wholeNumber(item.left(dash));
            r.hi = wholeNumber(item.mid(dash + 1));
            ok = r.lo && r.hi;
        } else {
            // A single number becomes a range with equal ends, so "7" is handled like "7-7".
            r.lo = r.hi = wholeNumber(item);
            ok = r.lo.has_value();
        }
        if (!ok) {
            if (error)
                *error = notANumber(item);
            return std::nullopt;
        }
        out << r;
    }
    return out;
}

std::optional<QList<qint64>> ParseIntList(const QString& text, QString* error) {
    QList<qint64> out;
    for (const QString& raw : text.split(QLatin1Char(','))) {
        const QString item = raw.trimmed();
        if (item.isEmpty())
            continue;
        // Unlike in a range list, a minus sign here belongs to the number, and "3-8" is refused.
        const auto v = wholeNumber(item);
        if (!v) {
            if (error)
                *error = notANumber(item);
            return std::nullopt;
        }
        out << *v;
    }
    return out;
}

// Translates the user's wildcards into those of SQL LIKE and escapes characters that LIKE would
// treat as special. "A*_1?" becomes "A%\_1_": the typed underscore stays literal, while the last
// one stands for any single character.
QString ItemMaskPattern(const QString& mask) {
    QString out;
    for (const QChar c : mask) {
        if (c == QLatin1Char('*'))
            out += QLatin1Char('%');
        else if (c == QLatin1Char('?'))
            out += QLatin1Char('_');
        else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else
            out += c;
    }
    return out;
}

// Appends 18 values whose order must match the routine's parameters. Grouping and invoice type are
// not among them, so a caller that needs those has to pass them itself.
void TSalesFilter::appendArgs(QVariantList& a) const {
    a << optionalInt(nrMag) << optionalInt(wk) << rangeEnds(odbiorcy, true) << rangeEnds(odbiorcy, false)
      << rangeEnds(platnicy, true) << rangeEnds(platnicy, false) << rangeEnds(kodyDok, true)
      << rangeEnds(kodyDok, false) << textOrNull(nip) << textOrNull(status) << textOrNull(segment)
      << optionalInt(dostawca);
    if (akwizytorzy.isEmpty()) {
        a << QVariant(QMetaType(QMetaType::QString));
    } else {
        // Representatives' codes are letters and digits; anything else cannot match one and is refused earlier.
        a << QLatin1Char('{') + akwizytorzy.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    // A group value of zero or less means no choice and is sent as a 64-bit null.
    a << optionalInt(trasa) << textOrNull(region)
      << (grupy > 0 ? QVariant(grupy) : QVariant(QMetaType(QMetaType::LongLong))) << textOrNull(maska);
    QList<std::optional<qint64>> mags;
    for (qint64 m : bezMag)
        mags << m;
    a << (bezMag.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(arrayText(mags)));
}

// Starts from an empty filter and memo, and returns an empty text on success or the first error.
// After an error the filter may be partly filled. The connection may be null: the memo then shows
// bare codes without names, and the group lines are left out.
QString BuildSalesFilter(const TSalesFilterInput& in, DbConnection* c, TSalesFilter& out, QStringList& memo) {
    out = TSalesFilter();
    memo.clear();
    memo << QStringLiteral("Wybrane opcje:");
    QString error;
    auto number = [&](const QString& text, std::optional<int>& to) {
        // Once an error is set, later numbers are not even parsed, so the first message survives.
        // The result is true only if a value was stored, which is also the signal to write its
        // memo line.
        if (text.isEmpty() || !error.isEmpty())
            return false;
        const auto v = wholeNumber(text);
        // The text is read as 64 bits and then held to the int range, so 3000000000 is refused
        // instead of being cut to another number.
        if (!v || *v < INT_MIN || *v > INT_MAX) {
            error = notANumber(text);
            return false;
        }
        to = int(*v);
        return true;
    };
    auto ranges = [&](const QString& text, TRangeList& to) {
        if (!error.isEmpty())
            return false;
        const auto r = ParseRangeList(text, &error);
        if (!r)
            return false;
        to = *r;
        // An empty list is valid but restricts nothing, so it gets no memo line.
        return !to.isEmpty();
    };

    // Any grouping other than 1 or 2 falls back to 0, meaning none.
    out.uklad = in.uklad == 1 || in.uklad == 2 ? in.uklad : 0;
    out.typ = in.typ;
    if (out.uklad == 1)
        memo << QStringLiteral(" - grupowanie odbiorcami");
    else if (out.uklad == 2)
        memo << QStringLiteral(" - grupowanie płatnikami");
    if (in.typ == 1)
        memo << QStringLiteral(" - wszystkie faktury");
    else if (in.typ == 2)
        memo << QStringLiteral(" - tylko faktury bez paragonów");
    else if (in.typ == 3)
        memo << QStringLiteral(" - tylko detal");

    // The result is ignored because the warehouse gets no memo line; a bad number still sets the
    // error.
    number(in.nrMag, out.nrMag);
    if (number(in.wk, out.wk)) {
        const auto n = c ? CardFileName(*c, *out.wk) : std::nullopt;
        memo << (n ? QStringLiteral(" - wyróżnik kartoteki: (") + in.wk + QStringLiteral(")") + *n
                   : QStringLiteral(" - wyróżnik kartoteki: ") + in.wk);
    }
    if (ranges(in.odbiorcy, out.odbiorcy))
        memo << QStringLiteral(" - zakres odbiorców: ") + in.odbiorcy;
    if (ranges(in.platnicy, out.platnicy))
        memo << QStringLiteral(" - zakres płatników: ") + in.platnicy;
    if (ranges(in.kodyDok, out.kodyDok))
        memo << QStringLiteral(" - kody dokumentów: ") + in.kodyDok;
    if (!in.nip.isEmpty()) {
        out.nip = in.nip;
        memo << QStringLiteral(" - NIP: ") + in.nip;
    }
    if (!in.status.isEmpty()) {
        out.status = in.status;
        const auto o = c ? ClientStatusText(*c, in.status) : std::nullopt;
        memo << QStringLiteral(" - status klienta: ") + in.status + (o ? QStringLiteral("  ") + *o : QString());
    }
    if (!in.segment.isEmpty()) {
        out.segment = in.segment;
        const auto n = c ? MarketSegmentName(*c, in.segment) : std::nullopt;
        memo << (n ? QStringLiteral(" - segment rynku: (") + in.segment + QStringLiteral(")  ") + *n
                   : QStringLiteral(" - segment rynku: ") + in.segment);
    }
    if (number(in.dostawca, out.dostawca)) {
        const auto n = c ? ClientName(*c, *out.dostawca) : std::nullopt;
        memo << (n ? QStringLiteral(" - dostawca: (") + in.dostawca + QStringLiteral(")  ") + *n
                   : QStringLiteral(" - dostawca: ") + in.dostawca);
    }
    if (!in.akwizytorzy.isEmpty() && error.isEmpty()) {
        for (const QString& raw : in.akwizytorzy.split(QLatin1Char(','))) {
            // Codes are compared in upper case, so " ab1" is stored as "AB1", while the memo keeps
            // the text as typed.
            const QString id = raw.trimmed().toUpper();
            if (id.isEmpty())
                continue;
            // Letters and digits only, because the codes are later joined into an array literal
            // without quotes, where a brace, quote or blank would change its meaning.
            for (const QChar ch : id)
                if (!ch.isLetterOrNumber())
                    error = QStringLiteral("\r\nKod przedstawiciela \"%1\" jest nieprawidłowy.").arg(raw.trimmed());
            out.akwizytorzy << id;
        }
        // One comma is enough to count as a list, and then no name is looked up.
        if (in.akwizytorzy.contains(QLatin1Char(','))) {
            memo << QStringLiteral(" - przedstawiciele handlowi: ") + in.akwizytorzy;
        } else {
            const auto n = c && error.isEmpty() ? RepresentativeName(*c, in.akwizytorzy) : std::nullopt;
            memo << (n ? QStringLiteral(" - przedstawiciel handlowy: (") + in.akwizytorzy + QStringLiteral(")  ") + *n
                       : QStringLiteral(" - przedstawiciel handlowy: ") + in.akwizytorzy);
        }
    }
    if (number(in.trasa, out.trasa)) {
        const auto n = c ? RouteName(*c, *out.trasa) : std::nullopt;
        memo << (n ? QStringLiteral(" - trasa: (") + in.trasa + QStringLiteral(")  ") + *n
                   : QStringLiteral(" - trasa: ") + in.trasa);
    }
    if (!in.region.isEmpty()) {
        out.region = in.region;
        memo << QStringLiteral(" - region: ") + in.region;
    }
    if (in.grupy > 0) {
        out.grupy = in.grupy;
        if (c)
            memo << GroupMemoLines(ItemGroups(*c), in.grupy, QStringLiteral(" - grupy: "), 150);
    }
    if (!in.maska.isEmpty()) {
        out.maska = ItemMaskPattern(in.maska);
        memo << QStringLiteral(" - maska: ") + in.maska;
    }
    if (!in.bezMag.isEmpty() && error.isEmpty()) {
        if (const auto l = ParseIntList(in.bezMag, &error)) {
            out.bezMag = *l;
            memo << QStringLiteral(" - bez magazynów: ") + in.bezMag;
        }
    }
    // Only the heading was written, so nothing was chosen and the memo stays empty.
    if (memo.size() == 1)
        memo.clear();
    return error;
}

// Parses the card indexes of main items and of their components. Both lists must be readable
// before either output is assigned, so on an error the caller's lists and memo remain as they
// were. Memo lines are added to those already there, not started afresh.
QString CompositeCardIndexes(DbConnection& c, const QString& wk, const QString& wkSkl, TRangeList& main,
                             TRangeList& components, QStringList& memo) {
    QString err;
    const auto a = ParseRangeList(wk, &err);
    // The second text is parsed only if the first was good, which keeps the first error message
    // from being overwritten.
    const auto b = a ? ParseRangeList(wkSkl, &err) : std::nullopt;
    if (!a || !b)
        return err;
    main = *a;
    components = *b;
    auto cardLine = [&](const QString& v, const QString& many, const QString& one) {
        if (v.isEmpty())
            return;
        // A comma or a dash means several card indexes, shown as typed under the plural wording.
        // Only a single number is looked up by name.
        if (v.contains(QLatin1Char(',')) || v.contains(QLatin1Char('-'))) {
            memo << many + v;
            return;
        }
        const auto n = CardFileName(c, v.toInt());
        memo << (n ? one + QStringLiteral("(") + v + QStringLiteral(")") + *n : one + v);
    };
    cardLine(wk, QStringLiteral(" - wyróżniki kartotek: "),
             QStringLiteral(" - wyróżnik kartoteki indeksów głównych: "));
    cardLine(wkSkl, QStringLiteral(" - wyróżniki kartotek indeksów składowych: "),
             QStringLiteral(" - wyróżnik kartoteki indeksów składowych: "));
    return {};
}

} // namespace kalvero::statements
