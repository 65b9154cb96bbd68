#pragma once

#include <QString>
#include <QStringList>

namespace kalvero::statements {

// The characters of a box row of the declaration form: the text padded with leading blanks to `width` characters
// (a version 12 in three boxes is blank, 1, 2), or cut to its first `width`.
QStringList RightAlignedBoxes(const QString& text, int width);
// The first `width` characters, one a box, blanks after.
QStringList LeftBoxes(const QString& text, int width);

// Registers the Intrastat declaration printout on the official form.
void RegisterIntrastatPrintout();

} // namespace kalvero::statements
