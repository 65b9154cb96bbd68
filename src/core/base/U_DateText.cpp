/*
 * Converts dates and times to and from text. DateText and DateFromText keep strictly to the
 * program's one date form, while the Typed functions trim the input and try several forms in turn.
 * Text that names no date or time gives an invalid value rather than an error, so callers have to
 * check for it.
 */
#include "U_DateText.h"
#include "U_TypedDate.h"

namespace kalvero {

QString DateText(const QDate& d) {
    return d.isValid() ? d.toString(QLatin1String(kDateFormat)) : QString();
}

QString DateText(const QVariant& v) {
    if (v.isNull())
        return QString();
    return DateText(v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate());
}

QDate DateFromText(const QString& text) {
    return QDate::fromString(text, QLatin1String(kDateFormat));
}

QDate TypedDate(const QString& text) {
    const QString t = text.trimmed();
    for (const char* f : {"dd-MM-yyyy", "d-M-yyyy", "yyyy-MM-dd"}) {
        // Four digits of the year only: "1-1-20" is a year still being typed, not the year 20.
        const QDate d = QDate::fromString(t, QLatin1String(f));
        // The year is the first dash-separated part in the form starting with 'y' and the third in
        // the others.
        if (d.isValid() && t.section(QLatin1Char('-'), f[0] == 'y' ? 0 : 2, f[0] == 'y' ? 0 : 2).size() == 4)
            return d;
    }
    return {};
}

QTime TypedTime(const QString& text) {
    const QString t = text.trimmed();
    for (const char* f : {"H:mm:ss", "H:mm", "H:mm:ss.zzz"}) {
        const QTime time = QTime::fromString(t, QLatin1String(f));
        if (time.isValid())
            return time;
    }
    return {};
}

QDateTime TypedDateTime(const QString& text) {
    const QString t = text.trimmed();
    const int blank = t.indexOf(QLatin1Char(' '));
    const int tee = t.indexOf(QLatin1Char('T'));
    // The text is cut at the first blank, or at 'T' if there is none. A date alone means midnight,
    // but a time part that does not parse makes the whole result invalid.
    const int cut = blank >= 0 ? blank : tee;
    const QDate d = TypedDate(cut >= 0 ? t.left(cut) : t);
    if (!d.isValid())
        return {};
    if (cut < 0)
        return QDateTime(d, QTime(0, 0));
    const QTime time = TypedTime(t.mid(cut + 1));
    return time.isValid() ? QDateTime(d, time) : QDateTime();
}

QString NoDateText(const QString& fieldLabel, const QString& typed) {
    return QStringLiteral("Pole \"%1\": \"%2\" nie jest prawidłową datą (dd-mm-rrrr)").arg(fieldLabel, typed.trimmed());
}

QString FieldRefusalText(const QString& caption, const QString& why) {
    return QStringLiteral("Pole \"%1\": %2").arg(caption, why);
}

} // namespace kalvero
