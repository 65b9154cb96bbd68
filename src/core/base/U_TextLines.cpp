/*
 * Cuts texts into lines and strips the characters XML 1.0 forbids, each in one pass from start to
 * end.
 */
#include "U_TextLines.h"

namespace kalvero {

QStringList SplitTextLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        // The LF of a CR LF pair is stepped over here, so "a\r\nb" gives "a" and "b" with no empty
        // line between.
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

QString WithoutNonXmlChars(QStringView text) {
    QString out;
    out.reserve(text.size());
    // Walks whole code points, because a surrogate pair tested half by half would be dropped.
    for (char32_t c : text.toUcs4())
        if (IsXmlChar(c))
            out += QString::fromUcs4(&c, 1);
    return out;
}

} // namespace kalvero
