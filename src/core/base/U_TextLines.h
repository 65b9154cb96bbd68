#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace kalvero {

// The lines of a text: CR LF, LF and a lone CR each end a line, so a file from any system loses no record. A
// final line end starts no further line.
QStringList SplitTextLines(const QString& text);

// Whether XML 1.0 can carry the character at all (as text or as a character reference).
bool IsXmlChar(char32_t c);
// The text less every character XML 1.0 cannot carry (most control characters, unpaired surrogates).
QString WithoutNonXmlChars(QStringView text);

} // namespace kalvero
