/*
 * Decides, for one item-code format, what each of the 18 positions accepts, how it is coloured and
 * described, and how wide an auto-numbered span may be. No state is kept here: each function reads
 * the format it is given, and positions count from 1, as the indexes of Pola do. PoleAutoNum and
 * MaListeWartosci classify a position; typing, colours and texts ask them in that order, so a
 * numbered span wins over a value list at the same position.
 */
#include "U_FormatIndeksu.h"

#include <algorithm>

namespace kalvero {

// 0x00CAE5FF gives red 0xFF, green 0xE5, blue 0xCA; the top byte is ignored.
QColor WinColor(quint32 bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

namespace FormatIndeksu {

namespace {
bool valid(int pos) {
    return pos >= 1 && pos <= Pozycje;
}
} // namespace

bool WUzyciu(const TFormatIndeksLista& f, bool zslp) {
    return !f.BezListWartosci || zslp;
}

// A span belongs to the position where it starts, so all starts up to `pos` are tried: a width of
// 3 at position 5 covers 5, 6 and 7, but not 8.
bool PoleAutoNum(const TFormatIndeksLista& f, int pos) {
    if (!valid(pos))
        return false;
    for (int i = 1; i <= pos; ++i) {
        const int b = f.Pola[i].AutoNumPrecyzja;
        if (b > 0 && pos < i + b)
            return true;
    }
    return false;
}

bool MaListeWartosci(const TFormatIndeksLista& f, int pos) {
    return valid(pos) && !f.Pola[pos].Wartosci.isEmpty();
}

bool ZnakDozwolony(const TFormatIndeksLista& f, int pos, QChar c) {
    if (!valid(pos))
        return false;
    if (PoleAutoNum(f, pos))
        return c.isDigit();
    if (MaListeWartosci(f, pos)) {
        // The typed character is compared with the whole trimmed value, so only one-character
        // values can match.
        for (const TFormatIndeksPoleWartosc& w : f.Pola[pos].Wartosci)
            if (QString(c).compare(w.Wartosc.trimmed(), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    return true;
}

QColor KolorPola(const TFormatIndeksLista& f, int pos) {
    if (PoleAutoNum(f, pos))
        return WinColor(0x00CAE5FF);
    if (MaListeWartosci(f, pos))
        return WinColor(0x00FFE8D0);
    return WinColor(0x00FFFFFF);
}

QString OpisListyPola(const TFormatIndeksLista& f, int pos) {
    if (PoleAutoNum(f, pos))
        return QStringLiteral("Pole liczby automatycznego numeru\r\nDopuszcza cyfry");
    if (MaListeWartosci(f, pos)) {
        QString t = QStringLiteral("Lista dopuszczalnych wartości dla pola nr %1,").arg(pos);
        t += QStringLiteral(" '%1'\r\n\r\n").arg(f.Pola[pos].NazwaPola);
        for (const TFormatIndeksPoleWartosc& w : f.Pola[pos].Wartosci)
            t += QStringLiteral("%1: %2\r\n").arg(w.Wartosc, w.NazwaWartosci);
        return t + QStringLiteral("\r\n");
    }
    return QStringLiteral("To pole dopuszcza dowolne znaki\r\n\r\n");
}

QColor KolorListyPola(const TFormatIndeksLista& f, int pos) {
    if (PoleAutoNum(f, pos))
        return WinColor(0x00CAE5FF);
    if (MaListeWartosci(f, pos))
        return WinColor(0x00FFEEDC);
    return WinColor(0x00E0FFFF);
}

QString HintPola(const TFormatIndeksLista& f, int pos) {
    if (PoleAutoNum(f, pos))
        return QStringLiteral("Pole liczby automatycznego numeru\r\nDopuszcza cyfry");
    if (!valid(pos))
        return QString();
    QString t;
    if (MaListeWartosci(f, pos))
        t = f.Pola[pos].NazwaPola + QStringLiteral("\r\n");
    else
        t = QStringLiteral("Lista wartości jest pusta");
    for (const TFormatIndeksPoleWartosc& w : f.Pola[pos].Wartosci)
        t += QStringLiteral("%1: %2\r\n").arg(w.Wartosc, w.NazwaWartosci);
    return t;
}

int DopuszczalnaSzerokosc(const TFormatIndeksLista& f, int pos, const QString& typed) {
    if (!valid(pos))
        return 0;
    bool ok = false;
    int n = typed.trimmed().toInt(&ok);
    if (!ok)
        n = -1;
    // Text that is no number has become -1 and so ends as width 1; "6" typed at position 15 is cut
    // to 4, the positions 15 to 18 that are left.
    n = qBound(1, n, Pozycje);
    n = qMin(n, Pozycje + 1 - pos);
    const int end = pos + n - 1;
    int covered = n;
    for (int i = 1; i <= Pozycje; ++i) {
        const int b = f.Pola[i].AutoNumPrecyzja;
        if (b <= 0)
            continue;
        const int last = i + b - 1;
        // Two closed ranges overlap when each starts no later than the other ends: a span 5..7
        // refuses a request for 7..8.
        if (i <= end && pos <= last)
            return 0;
        covered += b;
    }
    return covered <= Pozycje ? n : 0;
}

QString WstawNumerGrupy(const QString& code, int pos, qint64 nr, int len) {
    // A code shorter than the part kept is filled with blanks, so the number starts exactly at
    // `pos`: "AB", position 5, number 42, length 4 give "AB  0042". A number longer than `len` is
    // not cut.
    const QString head = code.left(pos - 1).leftJustified(pos - 1, QLatin1Char(' '));
    return head + QString::number(nr).rightJustified(len, QLatin1Char('0'));
}

int NumerowanePole(const TFormatIndeksLista& f, const QString& code) {
    int found = 0;
    for (int pos = 1; pos <= Pozycje; ++pos) {
        const int len = f.Pola[pos].AutoNumPrecyzja;
        // A span counts only when the code reaches its last position, so a partly typed number is
        // not taken.
        if (len <= 0 || pos + len - 1 > Pozycje || code.size() < pos + len - 1)
            continue;
        const QString span = code.mid(pos - 1, len);
        if (std::all_of(span.begin(), span.end(),
                        [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
            found = pos;
    }
    // Later spans overwrite earlier ones, so the last filled one is returned.
    return found;
}

} // namespace FormatIndeksu

} // namespace kalvero
