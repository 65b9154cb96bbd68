#pragma once

#include "U_SessionDb.h"

#include <QColor>
#include <QString>

namespace kalvero {

// The item-code format in use: its rules for typing, colouring and describing the 18 positions.
namespace FormatIndeksu {
constexpr int Pozycje = 18;
// The formatted code edit is used when a position has a value list, or in a forestry warehouse.
bool WUzyciu(const TFormatIndeksLista& f, bool zslp);
// Whether position `pos` (1..18) lies inside an auto-numbered span.
bool PoleAutoNum(const TFormatIndeksLista& f, int pos);
bool MaListeWartosci(const TFormatIndeksLista& f, int pos);
// Whether a character may be typed at the position: digits only inside a span, one of the listed values
// (ignoring case) at a position with a list, anything elsewhere.
bool ZnakDozwolony(const TFormatIndeksLista& f, int pos, QChar c);
// The colour of a position's cell in the formatted edit.
QColor KolorPola(const TFormatIndeksLista& f, int pos);
// The text of a position's drop-down list and the list's colour.
QString OpisListyPola(const TFormatIndeksLista& f, int pos);
QColor KolorListyPola(const TFormatIndeksLista& f, int pos);
// The hint of a position's button in the format window.
QString HintPola(const TFormatIndeksLista& f, int pos);
// The span width accepted for a position from the typed text, or 0 when it is refused: a number limited to
// 1..18 and to the positions left, accepted only when no existing span (the position's own included) overlaps
// it and all spans together cover at most 18 positions.
int DopuszczalnaSzerokosc(const TFormatIndeksLista& f, int pos, const QString& typed);
// The code with everything from `pos` on replaced by the number zero-padded to `len` digits.
QString WstawNumerGrupy(const QString& code, int pos, qint64 nr, int len);
// The first position of the last auto-numbered span that the code fills with digits, 0 when it fills none: the span
// whose number is offered again when another item holds the code.
int NumerowanePole(const TFormatIndeksLista& f, const QString& code);
} // namespace FormatIndeksu

// A colour stored the Windows way (blue in the high byte, red in the low byte).
QColor WinColor(quint32 bgr);

} // namespace kalvero
