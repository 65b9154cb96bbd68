#include "U_AnsiText.h"

#include "U_Common.h"
#include "U_TextLines.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace kalvero {

namespace {
constexpr const char* CodePage = "windows-1250";
} // namespace

EPlikUtf8::EPlikUtf8(const QString& plik, Powod powod, int wiersz, bool wierszUtf8)
    : std::runtime_error(Tekst(plik, powod, wiersz, wierszUtf8).toStdString()), m_powod(powod), m_wiersz(wiersz) {}

QString EPlikUtf8::Tekst(const QString& plik, Powod powod, int wiersz, bool wierszUtf8) {
    const QString zapisz = QStringLiteral("Zapisz plik w kodowaniu Windows-1250 (ANSI) i wczytaj go ponownie.");
    const QString nazwa = plik.isEmpty() ? QString() : QLatin1Char(' ') + plik;
    switch (powod) {
    case Powod::Mieszany:
        return QStringLiteral("Plik%1 łączy dwa kodowania: wiersz %2 jest zapisany %3, a pozostałe %4, więc polskie "
                              "litery części wierszy zostałyby odczytane błędnie. ")
                   .arg(nazwa)
                   .arg(wiersz)
                   .arg(wierszUtf8 ? QStringLiteral("w kodowaniu UTF-8")
                                   : QStringLiteral("w stronie kodowej Windows-1250"),
                        wierszUtf8 ? QStringLiteral("w stronie kodowej Windows-1250")
                                   : QStringLiteral("w kodowaniu UTF-8")) +
               QStringLiteral("Zapisz cały plik w kodowaniu Windows-1250 (ANSI) i wczytaj go ponownie.");
    case Powod::WierszMieszany:
        return QStringLiteral("Plik%1 łączy dwa kodowania w jednym wierszu: wiersz %2 ma część znaków zapisaną w "
                              "stronie kodowej Windows-1250, a część w kodowaniu UTF-8, więc polskie litery tego "
                              "wiersza zostałyby odczytane błędnie. ")
                   .arg(nazwa)
                   .arg(wiersz) +
               QStringLiteral("Zapisz cały plik w kodowaniu Windows-1250 (ANSI) i wczytaj go ponownie.");
    case Powod::Utf16:
        return QStringLiteral("Plik%1 jest zapisany w kodowaniu Unicode (UTF-16), a jego układ wymaga strony kodowej "
                              "Windows-1250: tekstu nie można odczytać. ")
                   .arg(nazwa) +
               zapisz;
    case Powod::Niepewny:
        return QStringLiteral("Nie można rozpoznać kodowania pliku%1: wiersz %2 można odczytać zarówno w stronie "
                              "kodowej Windows-1250, jak i w kodowaniu UTF-8, a każde z tych odczytań może być "
                              "błędne. ")
                   .arg(nazwa)
                   .arg(wiersz) +
               // The file may already be in the code page: saving it so is advice only for a UTF-8 file.
               QStringLiteral("Jeśli plik zapisano w kodowaniu UTF-8, zapisz go w kodowaniu Windows-1250 (ANSI) i "
                              "wczytaj go ponownie.");
    case Powod::Utf8:
        break;
    }
    return QStringLiteral("Plik%1 jest zapisany w kodowaniu UTF-8, a jego układ wymaga strony kodowej Windows-1250: "
                          "polskie litery zostałyby odczytane błędnie. ")
               .arg(nazwa) +
           zapisz;
}

QByteArray WithoutByteOrderMark(const QByteArray& bytes) {
    static const QByteArray bom("\xEF\xBB\xBF");
    return bytes.startsWith(bom) ? bytes.mid(bom.size()) : bytes;
}

namespace {

// What a byte is in the code page, as far as telling the two readings apart goes.
enum class Znak : unsigned char {
    Inny,   // ASCII, a letter of another language, a sign of no Polish text (˛ ¨ ˇ ¤), a byte the code page lacks
    Litera, // one of the 18 Polish letters
    Symbol, // punctuation and signs a Polish text holds: „ ” … – — € § ° « » and the like
};

std::array<Znak, 256> ZnakiStronyKodowej() {
    static const QString litery = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    static const QString symbole = QStringLiteral("€‚„…‰‘’“”•–—™\u00A0§©«®°±µ·»");
    std::array<Znak, 256> out;
    out.fill(Znak::Inny);
    QStringDecoder decoder(CodePage);
    for (int b = 0x80; b < 0x100 && decoder.isValid(); ++b) {
        const QString c = decoder.decode(QByteArray(1, char(b)));
        if (c.size() != 1)
            continue;
        if (litery.contains(c[0]))
            out[b] = Znak::Litera;
        else if (symbole.contains(c[0]))
            out[b] = Znak::Symbol;
    }
    return out;
}

// What a byte is to the code page as a letter, of any language: a neighbour that makes a word with a letter.
enum class Litera : unsigned char {
    Nie,    // no letter
    Mala,   // a small letter
    Wielka, // a capital
    Bez,    // a letter without case (ˇ)
};

std::array<Litera, 256> LiteryStronyKodowej() {
    std::array<Litera, 256> out;
    QStringDecoder decoder(CodePage);
    for (int b = 0; b < 0x100; ++b) {
        const QString c = decoder.isValid() ? decoder.decode(QByteArray(1, char(b))) : QString(QChar(b));
        out[b] = c.size() != 1 || !c[0].isLetter() ? Litera::Nie
                 : c[0].isUpper()                  ? Litera::Wielka
                 : c[0].isLower()                  ? Litera::Mala
                                                   : Litera::Bez;
    }
    return out;
}

// Which bytes the code page reads as a sign that ends a word: punctuation (quotes of every kind, dashes, the
// ellipsis, the dagger), a no-break space, and the marks that follow a name (™ ®).
std::array<bool, 256> ZnakiPoSlowie() {
    std::array<bool, 256> out;
    out.fill(false);
    QStringDecoder decoder(CodePage);
    for (int b = 0x80; b < 0x100 && decoder.isValid(); ++b) {
        const QString c = decoder.decode(QByteArray(1, char(b)));
        out[b] = c.size() == 1 &&
                 (c[0].isPunct() || c[0] == QChar(0x00A0) || c[0] == QChar(0x2122) || c[0] == QChar(0x00AE));
    }
    return out;
}

// What one line of a file is.
enum class Wiersz {
    Ascii,    // reads the same either way
    Kod,      // the code page: bytes that are no UTF-8, or UTF-8 only by the chance of Polish letters' bytes
    Utf8,     // UTF-8: read in the code page it gives pairs no Polish text holds
    Niepewny, // both readings are possible and neither is sure
    Oba,      // bytes of the code page beside characters of UTF-8: the line holds both
};

// One character of a line as UTF-8 reads it: an ASCII byte, a well-formed sequence, or a byte that is no UTF-8.
struct Znak8 {
    qsizetype od = 0;
    int dlugosc = 1;
    char32_t u = 0;
    bool poprawny = true;
};

// What a line holds, character by character.
struct Ocena {
    bool nieUtf8 = false; // a byte that is no UTF-8
    bool kod = false;
    bool utf8 = false;
    bool niepewny = false;
    // A foreign capital of the code page ending a word before a sign whose bytes also make sense as UTF-8 there
    // ("ASZĂ”" is "ASZÔ", "NUTELLAÂ®" is "NUTELLA®"): both readings do, and the rest of the line tells which.
    bool obaSensowne = false;
};

// The line's characters as UTF-8 reads them, into `out` (kept by the caller, so a file is not an allocation a line).
void Dekoduj(const uchar* b, qsizetype n, std::vector<Znak8>& out) {
    out.clear();
    for (qsizetype i = 0; i < n;) {
        const uchar c = b[i];
        Znak8 z;
        z.od = i;
        z.u = c;
        int more = -1;
        uchar low = 0x80, high = 0xBF; // the range of the first continuation byte
        if (c < 0x80) {
            more = 0;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            z.u = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            z.u = c & 0x0F;
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            z.u = c & 0x07;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        }
        bool ok = more >= 0 && i + more < n;
        for (int k = 1; ok && k <= more; ++k) {
            const uchar x = b[i + k];
            ok = x >= (k == 1 ? low : 0x80) && x <= (k == 1 ? high : 0xBF);
            z.u = (z.u << 6) | (x & 0x3F);
        }
        if (!ok) {
            // A byte that is no UTF-8 stands alone: the next one may begin a character again.
            z = Znak8{i, 1, char32_t(c), false};
        } else {
            z.dlugosc = 1 + more;
        }
        out.push_back(z);
        i += z.dlugosc;
    }
}

bool LiteraAscii(const Znak8& z) {
    return z.dlugosc == 1 && z.poprawny && ((z.u >= 'A' && z.u <= 'Z') || (z.u >= 'a' && z.u <= 'z'));
}

// Whether the code page reads the character's bytes as a letter ending a word, in the case of the word's letter
// before it (a small letter may follow a capital, "GROß”", never a capital a small letter), then signs that end a
// word.
bool KoniecSlowaKodu(const uchar* b, const Znak8& z, const std::array<Litera, 256>& litera,
                     const std::array<bool, 256>& poSlowie) {
    const Litera sama = litera[b[z.od]];
    const Litera wczesniej = z.od > 0 ? litera[b[z.od - 1]] : Litera::Nie;
    if (sama == Litera::Nie || wczesniej == Litera::Nie || (sama == Litera::Wielka && wczesniej == Litera::Mala))
        return false;
    for (int j = 1; j < z.dlugosc; ++j)
        if (!poSlowie[b[z.od + j]])
            return false;
    return true;
}

// Whether the character read as UTF-8 makes sense after the letter before it: a sign, a space or a symbol ending the
// word as the code page's sign would ("NUTELLA®" is "NUTELLAÂ®"), a combining mark on a letter, or a letter of that
// letter's script and of its case; of the Latin script only the letters of European languages (to U+017F), as an IPA
// or Latin Extended-B letter amid them makes no word.
bool SensUtf8(const Znak8& z, const Znak8* przed) {
    if (QChar::isMark(z.u))
        return przed && przed->poprawny && QChar::isLetter(przed->u);
    if (!QChar::isLetter(z.u))
        return true;
    if (!przed || !przed->poprawny || !QChar::isLetter(przed->u))
        return false;
    const QChar::Script pismo = QChar::script(z.u);
    if (pismo != QChar::script(przed->u) || (pismo == QChar::Script_Latin && z.u > 0x17F))
        return false;
    return !(QChar::isUpper(z.u) && QChar::isLower(przed->u)) && !(QChar::isLower(z.u) && QChar::isUpper(przed->u));
}

// Whether a letter read as UTF-8 is one a living language writes: Latin letters of European languages (to U+017F),
// the few beyond them that a language's own alphabet holds (Azerbaijani Ə ə, Vietnamese Ơ ơ Ư ư, Romanian Ș ș Ț ț,
// the Pinyin tone letters Ǎ to ǜ, the Hawaiian ʻokina and the apostrophe letter ʼ), modern Cyrillic (to U+045F, and
// the Ukrainian Ґ ґ), and any letter beyond the two-byte characters but Latin ones (a CJK character, a Hangul
// syllable; not a tone letter). An IPA letter, an archaic Cyrillic one (Ѡ, Ѿ) or one of a small minority's alphabet
// (ӟ, ӣ) is not.
bool LiteraZywa(char32_t u) {
    const QChar::Script pismo = QChar::script(u);
    return u < 0x180 ||
           (u >= 0x800 && pismo != QChar::Script_Latin && pismo != QChar::Script_Common &&
            pismo != QChar::Script_Inherited) ||
           (u >= 0x400 && u <= 0x45F) || u == 0x490 || u == 0x491 || u == 0x18F || u == 0x259 || u == 0x1A0 ||
           u == 0x1A1 || u == 0x1AF || u == 0x1B0 || (u >= 0x218 && u <= 0x21B) || (u >= 0x1CD && u <= 0x1DC) ||
           u == 0x2BB || u == 0x2BC;
}

// Whether letters of the scripts of `a` and `b` make one word: one script, a letter of no script of its own (ʻ), or
// Latin and Cyrillic, which a keyboard left in the other layout mixes ("Kрem").
bool PismaWSlowie(char32_t a, char32_t b) {
    const QChar::Script x = QChar::script(a), y = QChar::script(b);
    const auto wspolne = [](QChar::Script s) { return s == QChar::Script_Common || s == QChar::Script_Inherited; };
    if (x == y || wspolne(x) || wspolne(y))
        return true;
    return (x == QChar::Script_Latin && y == QChar::Script_Cyrillic) ||
           (x == QChar::Script_Cyrillic && y == QChar::Script_Latin);
}

// Whether the letters of a word are of one pattern of case: all small, all capitals, or a capital then small ones.
// Letters without case (ʻ, a CJK character) fit any.
template <typename Wielka, typename Mala> bool KrojSlowa(qsizetype od, qsizetype doo, Wielka wielka, Mala mala) {
    int wielkie = 0, male = 0;
    bool pierwsza = true, wielkaPierwsza = false;
    for (qsizetype i = od; i < doo; ++i) {
        const bool w = wielka(i), m = mala(i);
        if (!w && !m)
            continue;
        if (pierwsza)
            wielkaPierwsza = w;
        pierwsza = false;
        (w ? wielkie : male) += 1;
    }
    return wielkie == 0 || male == 0 || (wielkie == 1 && wielkaPierwsza);
}

// Whether character `k` read as UTF-8 is a whole letter of the word it stands in: a letter beside a letter, of a
// script the word's other letters make a word with (a letter of another
// script, or a Latin one beyond U+017F, only one a living language writes), the word's letters of one pattern of
// case; or a mark on the letter before it that makes one letter with it ("u" and a ring above make "ů") or belongs to
// that letter's script.
bool LiteraSlowaUtf8(const std::vector<Znak8>& znaki, qsizetype k) {
    const qsizetype ile = qsizetype(znaki.size());
    const auto litera = [&](qsizetype i) {
        return i >= 0 && i < ile && znaki[size_t(i)].poprawny && QChar::isLetter(znaki[size_t(i)].u);
    };
    const auto wSlowie = [&](qsizetype i) {
        return i >= 0 && i < ile && znaki[size_t(i)].poprawny &&
               (QChar::isLetter(znaki[size_t(i)].u) || QChar::isMark(znaki[size_t(i)].u));
    };
    const char32_t u = znaki[size_t(k)].u;
    if (QChar::isMark(u)) {
        if (!litera(k - 1))
            return false;
        const char32_t l = znaki[size_t(k - 1)].u;
        if (QChar::script(u) != QChar::Script_Inherited)
            return QChar::script(u) == QChar::script(l);
        return QString::fromUcs4(std::array<char32_t, 2>{l, u}.data(), 2)
                   .normalized(QString::NormalizationForm_C)
                   .toUcs4()
                   .size() == 1;
    }
    if (!QChar::isLetter(u) || !(litera(k + 1) || litera(k - 1)))
        return false;
    qsizetype od = k, doo = k + 1;
    while (wSlowie(od - 1))
        --od;
    while (wSlowie(doo))
        ++doo;
    const bool zywa = LiteraZywa(u);
    for (qsizetype i = od; i < doo; ++i) {
        const char32_t w = znaki[size_t(i)].u;
        if (i == k || !QChar::isLetter(w))
            continue;
        if (!PismaWSlowie(u, w) || (!zywa && QChar::script(u) != QChar::script(w)))
            return false;
    }
    if (!zywa && QChar::script(u) == QChar::Script_Latin)
        return false;
    return KrojSlowa(
        od, doo, [&](qsizetype i) { return QChar::isUpper(znaki[size_t(i)].u); },
        [&](qsizetype i) { return QChar::isLower(znaki[size_t(i)].u); });
}

// Whether the code page reads the character's bytes as letters of a Czech or Slovak word: each of them a letter of
// those alphabets, beside another letter, and the word's letters of one pattern of case ("TĚŽKÉ", "DĹŽKA",
// "Měšťanský").
bool SlowoCzeskie(const uchar* b, qsizetype n, const Znak8& z, const std::array<bool, 256>& czeskie,
                  const std::array<Litera, 256>& litera) {
    // Letters no word of the two languages begins with: Ä, Ĺ, Ě, Ů, Ý and Ň follow a consonant.
    static const QByteArray wSrodku = EncodeAnsi(QStringLiteral("äĺěůýňÄĹĚŮÝŇ"));
    for (int j = 0; j < z.dlugosc; ++j)
        if (!czeskie[b[z.od + j]])
            return false;
    qsizetype od = z.od, doo = z.od + z.dlugosc;
    while (od > 0 && litera[b[od - 1]] != Litera::Nie)
        --od;
    if (od == z.od && wSrodku.contains(char(b[z.od])))
        return false;
    while (doo < n && litera[b[doo]] != Litera::Nie)
        ++doo;
    if (doo - od <= z.dlugosc)
        return false;
    return KrojSlowa(
        od, doo, [&](qsizetype i) { return litera[b[i]] == Litera::Wielka; },
        [&](qsizetype i) { return litera[b[i]] == Litera::Mala; });
}

// Which bytes the code page reads as letters of the Czech and Slovak alphabets beyond ASCII.
std::array<bool, 256> LiteryCzeskie() {
    static const QString litery = QStringLiteral("áäčďéěíĺľňóôŕřšťúůýžÁÄČĎÉĚÍĹĽŇÓÔŔŘŠŤÚŮÝŽ");
    std::array<bool, 256> out;
    out.fill(false);
    QStringDecoder decoder(CodePage);
    for (int b = 0x80; b < 0x100 && decoder.isValid(); ++b) {
        const QString c = decoder.decode(QByteArray(1, char(b)));
        out[b] = c.size() == 1 && litery.contains(c[0]);
    }
    return out;
}

// Whether the code page reads a sign among the character's bytes followed by a letter: a sign inside a word
// ("KŃ€em", "HAWAIĘ»I"), which no text of the code page holds, but for a dash, an apostrophe, a middle dot or a
// no-break space, which may join or part two words.
bool ZnakWSlowieKodu(const uchar* b, qsizetype n, const Znak8& z, const std::array<Litera, 256>& litera) {
    if (z.od + z.dlugosc >= n || litera[b[z.od + z.dlugosc]] == Litera::Nie)
        return false;
    static const QByteArray laczace = EncodeAnsi(QStringLiteral("–—’‘·\u00A0"));
    for (int j = 1; j < z.dlugosc; ++j)
        if (litera[b[z.od + j]] == Litera::Nie && !laczace.contains(char(b[z.od + j])))
            return true;
    return false;
}

// Judges a line by what each reading of each character yields, and never stops at the first byte that is no UTF-8:
// the rest of the line may still be UTF-8, and then the line holds both. Read in the code page, a UTF-8 character
// whose first byte is no Polish letter gives a letter of another language and a sign or punctuation ("²" is "Â˛",
// "è" is "Ă¨", "№" is "â„–", "Ł" is "Ĺ" and a byte the code page lacks), which no Polish text holds: UTF-8. Foreign
// names in Polish text hold one such pair: a capital ending a word of letters in its case right before a quote, a
// dash or another sign that ends a word ("„CAFÉ”" is C9 94, "ɔ" in UTF-8; "PRAŽSKÝ”", "ASZÚ”"). Such a pair is asked
// whether its UTF-8 reading makes sense after the letter before it (a sign ending the word, a combining mark on the
// letter, or a letter of that letter's script and case, of the Latin script only the letters of European languages
// up to U+017F):
// - when it does not ("ɔ" amid capitals, an Arabic letter amid Latin ones), only the code page makes a word: in
//   doubt, so the code page's in a line whose other bytes are the code page's, and else the file's lines tell;
// - when it does and a letter follows the sign, the UTF-8 character sits inside a word ("SÓL" is "SĂ“L"): UTF-8;
// - when it does at a word's end ("KAPUSTĄ" is "KAPUSTÄ„", "ASZÔ" is "ASZĂ”", "NUTELLA®" is "NUTELLAÂ®"), both
//   readings make sense: the code page's in a line the code page explains by other bytes, else UTF-8, which such a
//   word far more often is.
// A small letter before the capital ("dzień" is "dzieĹ„") makes no word of the code page. Czech and Slovak words
// hold pairs of their own letters that form UTF-8 ("TĚŽKÉ" holds CC 8E, "VÝŠKA" DD 8A, "DĹŽKA" C5 8E): where the
// code page reads letters of those alphabets making a word of one case, and UTF-8 reads no letter of the word there
// (a mark no letter takes, "T" and a double line above, an Arabic or Syriac sign amid Latin letters), the code page;
// where UTF-8 reads one too ("DŎKA"), in doubt. A "×" before a no-break space, where UTF-8 reads a Hebrew letter
// standing alone, is the code page's. One whose bytes are a Polish letter followed by Polish letters or signs is asked
// whether it makes a word in either reading:
// - beside ASCII letters, where UTF-8 reads a letter of the word too (a letter of a living alphabet, the word's
//   script or Cyrillic amid Latin as a keyboard left in the other layout types it, the word of one case: "Kрem" is
//   "KŃ€em", "HAWAIʻI" "HAWAIĘ»I", "ƏLƏKBƏR" "ĆŹLĆŹKBĆŹR"): UTF-8 where the code page would put a sign other than a
//   dash inside the word, else in doubt;
// - otherwise inside a word of ASCII letters ("SPÓŁKA" is D3 A3, "SPӣKA" in UTF-8; "WIĘŹ") only the code page makes
//   one, since a small letter amid capitals, an IPA or a rare Latin Extended-B letter is no word: the code page;
// - beside letters of its own script ("її", which is "Ń—Ń—") only UTF-8 makes one: UTF-8, unless a letter's byte
//   of the code page touches it too, when both readings make a word: in doubt;
// - standing alone, Polish letters only ("я" is "ŃŹ", "ь" "ŃŚ", "Ə" "ĆŹ", "Ư" "ĆŻ", a CJK character "ćłą") make no
//   Polish word, which never consists of these letters alone: UTF-8 where it reads a letter of a living alphabet,
//   in doubt where it reads none either ("Ćą" is "ƹ", "Ńż" "ѿ", "Óź" "ӟ");
// - standing alone, a Polish letter and a sign ("Ń„", which is also the Cyrillic "ф") is in doubt.
// A UTF-8 reading that is no text (a control, an unassigned or private character) leaves the character to the code
// page when its bytes are Polish letters alone, and in doubt otherwise.
Ocena OcenWiersz(const uchar* b, qsizetype n, std::vector<Znak8>& znaki) {
    static const std::array<Znak, 256> znak = ZnakiStronyKodowej();
    static const std::array<Litera, 256> litera = LiteryStronyKodowej();
    static const std::array<bool, 256> poSlowie = ZnakiPoSlowie();
    static const std::array<bool, 256> czeskie = LiteryCzeskie();
    Ocena o;
    Dekoduj(b, n, znaki);
    const qsizetype ile = qsizetype(znaki.size());
    for (qsizetype k = 0; k < ile; ++k) {
        const Znak8& z = znaki[size_t(k)];
        if (!z.poprawny) {
            o.nieUtf8 = true;
            continue;
        }
        if (z.dlugosc == 1)
            continue;
        const uchar c = b[z.od];
        bool litery = true, polskie = true;
        for (int j = 1; j < z.dlugosc; ++j) {
            const uchar x = b[z.od + j];
            litery = litery && znak[x] == Znak::Litera;
            polskie = polskie && znak[x] != Znak::Inny;
        }
        const QChar::Category kategoria = QChar::category(z.u);
        const bool tekst = kategoria != QChar::Other_Control && kategoria != QChar::Other_NotAssigned &&
                           kategoria != QChar::Other_PrivateUse;
        const Znak8* przed = k > 0 ? &znaki[size_t(k - 1)] : nullptr;
        if (znak[c] != Znak::Litera || !polskie) {
            if (tekst && KoniecSlowaKodu(b, z, litera, poSlowie)) {
                const bool dalejLitera = z.od + z.dlugosc < n && litera[b[z.od + z.dlugosc]] != Litera::Nie;
                if (!SensUtf8(z, przed))
                    o.niepewny = true;
                else
                    (dalejLitera ? o.utf8 : o.obaSensowne) = true;
                continue;
            }
            if (tekst && SlowoCzeskie(b, n, z, czeskie, litera)) {
                (LiteraSlowaUtf8(znaki, k) ? o.niepewny : o.kod) = true;
                continue;
            }
            // A sign of the code page before a no-break space ("0,33 l × 24"), where UTF-8 reads a letter standing
            // alone (a Hebrew "נ" amid Latin text).
            if (tekst && litera[c] == Litera::Nie && z.dlugosc == 2 && b[z.od + 1] == 0xA0 && !SensUtf8(z, przed)) {
                o.kod = true;
                continue;
            }
            // Read in the code page a pair of no Polish text.
            (tekst ? o.utf8 : o.niepewny) = true;
            continue;
        }
        if (!tekst) {
            (litery ? o.kod : o.niepewny) = true;
            continue;
        }
        const Znak8* po = k + 1 < ile ? &znaki[size_t(k + 1)] : nullptr;
        // The code page's letters join a letter beside them into a word: the byte before, or the byte after when
        // no sign ends the word first.
        const bool wSlowieKodu = (z.od > 0 && litera[b[z.od - 1]] != Litera::Nie) ||
                                 (litery && z.od + z.dlugosc < n && litera[b[z.od + z.dlugosc]] != Litera::Nie);
        const bool literaUtf8 = QChar::isLetter(z.u);
        const bool wsrodAscii = literaUtf8 && ((przed && LiteraAscii(*przed)) || (po && LiteraAscii(*po)));
        const auto swojePismo = [&](const Znak8* s) {
            return s && s->poprawny && s->dlugosc > 1 && QChar::isLetter(s->u) &&
                   QChar::script(s->u) == QChar::script(z.u);
        };
        const bool wSlowieUtf8 = literaUtf8 && (swojePismo(przed) || swojePismo(po));
        if (wsrodAscii && LiteraSlowaUtf8(znaki, k))
            (ZnakWSlowieKodu(b, n, z, litera) ? o.utf8 : o.niepewny) = true;
        else if (wsrodAscii)
            (wSlowieKodu ? o.kod : o.niepewny) = true;
        else if (wSlowieUtf8)
            (wSlowieKodu ? o.niepewny : o.utf8) = true;
        else if (wSlowieKodu)
            o.kod = true;
        else
            (litery && LiteraZywa(z.u) ? o.utf8 : o.niepewny) = true;
    }
    return o;
}

// The line's kind: bytes of the code page (no UTF-8, or judged so) beside UTF-8 characters are both. A pair both
// readings make sense of goes with the line's other bytes of the code page, and is UTF-8 without them. Behind the
// byte-order mark every line that is well-formed UTF-8 counts as UTF-8.
Wiersz Rodzaj(const Ocena& o, bool znacznik) {
    const bool kod = o.nieUtf8 || (!znacznik && o.kod);
    const bool utf8 = o.utf8 || (o.obaSensowne && !kod);
    if (kod && utf8)
        return Wiersz::Oba;
    if (kod)
        return Wiersz::Kod;
    if (znacznik && (o.kod || utf8 || o.niepewny))
        return Wiersz::Utf8;
    return utf8 ? Wiersz::Utf8 : o.niepewny ? Wiersz::Niepewny : Wiersz::Ascii;
}

// Whether the bytes are of a code-page text, judged line by line (CR LF, LF and a lone CR end a line, as the readers
// take them); throws EPlikUtf8 naming the file and the line otherwise. A line that holds both kinds is refused,
// naming the first such line. A file of code-page lines reads in the code page, lines in doubt too (the lines around
// them tell what the file is); one whose lines are UTF-8 is refused, and so is one of both kinds, naming the first
// line of the kind fewer lines have. A file that carried the byte-order mark has every line that is well-formed UTF-8
// taken for UTF-8.
void SprawdzKodowanie(const QByteArray& body, bool znacznik, const QString& plik) {
    const auto* b = reinterpret_cast<const uchar*>(body.constData());
    const qsizetype n = body.size();
    std::vector<Znak8> znaki;
    int nr = 0, kodow = 0, utf8 = 0, pierwszyKod = 0, pierwszyUtf8 = 0, pierwszyNiepewny = 0, pierwszyOba = 0;
    for (qsizetype start = 0; start < n;) {
        qsizetype end = start;
        while (end < n && b[end] != '\r' && b[end] != '\n')
            ++end;
        ++nr;
        switch (Rodzaj(OcenWiersz(b + start, end - start, znaki), znacznik)) {
        case Wiersz::Oba:
            if (!pierwszyOba)
                pierwszyOba = nr;
            break;
        case Wiersz::Kod:
            if (!kodow++)
                pierwszyKod = nr;
            break;
        case Wiersz::Utf8:
            if (!utf8++)
                pierwszyUtf8 = nr;
            break;
        case Wiersz::Niepewny:
            if (!pierwszyNiepewny)
                pierwszyNiepewny = nr;
            break;
        case Wiersz::Ascii:
            break;
        }
        start = end + (end + 1 < n && b[end] == '\r' && b[end + 1] == '\n' ? 2 : 1);
    }
    if (pierwszyOba)
        throw EPlikUtf8(plik, EPlikUtf8::Powod::WierszMieszany, pierwszyOba);
    if (kodow && utf8) {
        // The kind fewer lines have disagrees with the rest; of two kinds as common, the one that came second.
        const bool wierszUtf8 = utf8 < kodow || (utf8 == kodow && pierwszyUtf8 > pierwszyKod);
        throw EPlikUtf8(plik, EPlikUtf8::Powod::Mieszany, wierszUtf8 ? pierwszyUtf8 : pierwszyKod, wierszUtf8);
    }
    if (utf8)
        throw EPlikUtf8(plik);
    if (!kodow && pierwszyNiepewny)
        throw EPlikUtf8(plik, EPlikUtf8::Powod::Niepewny, pierwszyNiepewny);
}

// Whether the bytes are UTF-16 (what Windows tools save as "Unicode") without its mark: text of these layouts is
// mostly ASCII, whose every other byte is then NUL, always on the same side of each pair. A stray NUL of a damaged
// transfer in a code-page file is no such pattern.
bool BezZnacznikaUtf16(const QByteArray& bytes) {
    const qsizetype pary = bytes.size() / 2;
    qsizetype parzyste = 0, nieparzyste = 0;
    for (qsizetype i = 0; i < pary * 2; i += 2) {
        parzyste += bytes[i] == '\0';
        nieparzyste += bytes[i + 1] == '\0';
    }
    return pary > 0 && (parzyste == 0 || nieparzyste == 0) && std::max(parzyste, nieparzyste) * 4 >= pary;
}

} // namespace

QString DecodeAnsiFile(const QByteArray& bytes, const QString& plik) {
    // UTF-16 is refused before anything reads its NUL bytes as text.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || BezZnacznikaUtf16(bytes))
        throw EPlikUtf8(plik, EPlikUtf8::Powod::Utf16);
    const QByteArray body = WithoutByteOrderMark(bytes);
    SprawdzKodowanie(body, body.size() != bytes.size(), plik);
    return DecodeAnsi(body);
}

QString DecodeAnsi(const QByteArray& bytes) {
    QStringDecoder decoder(CodePage);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

namespace {
// A code page's characters, from its own decoder: Unicode value -> byte. Qt's encoder writes the code page's
// substitution byte (0x1A, or 0x7F in the DOS pages) for a character the code page lacks. The first 256 Unicode
// values, most of any text, are also kept by position, so a file of a million lines is not a hash look-up a
// character.
struct ByteTable {
    QHash<char16_t, char> bytes;
    std::array<short, 256> low; // the byte, or -1 when the code page lacks the character
};

ByteTable bytesOf(const QByteArray& codePage) {
    ByteTable t;
    t.low.fill(-1);
    QStringDecoder decoder(codePage.constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(CodePage);
    for (int b = 0; b < 256; ++b) {
        const QString c = decoder.isValid() ? decoder.decode(QByteArray(1, char(b))) : QString(QChar(b));
        if (c.size() == 1 && c[0] != QChar::ReplacementCharacter) {
            const char16_t u = c[0].unicode();
            // A character two bytes decode to keeps the last of them, in the table and by position alike.
            t.bytes.insert(u, char(b));
            if (u < t.low.size())
                t.low[u] = short(static_cast<unsigned char>(b));
        }
    }
    return t;
}

// Tables are made once per code page and never removed, so a reference stays valid; the lock lets a worker
// thread encode too.
const ByteTable& tableOf(const QByteArray& codePage) {
    static QMutex lock;
    static std::map<QByteArray, ByteTable> tables; // its nodes never move
    const QMutexLocker guard(&lock);
    auto it = tables.find(codePage);
    if (it == tables.end())
        it = tables.emplace(codePage, bytesOf(codePage)).first;
    return it->second;
}

// The plain look-alike of a typographic character, for a code page that lacks it.
QByteArray lookAlike(char16_t u) {
    switch (u) {
    case 0x201E: // „
    case 0x201C: // “
    case 0x201D: // ”
    case 0x00AB: // «
    case 0x00BB: // »
        return "\"";
    case 0x201A: // ‚
    case 0x2018: // ‘
    case 0x2019: // ’
        return "'";
    case 0x2013: // –
    case 0x2014: // —
    case 0x2212: // −
        return "-";
    case 0x2026: // …
        return "...";
    case 0x00A0: // no-break space
        return " ";
    default:
        return "?";
    }
}

QByteArray encodeWith(const QString& text, const ByteTable& table, bool lookAlikes) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // A character outside the basic plane is one character: one '?'.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += '?';
            ++i;
            continue;
        }
        if (u < table.low.size()) {
            if (table.low[u] >= 0) {
                out += char(table.low[u]);
                continue;
            }
        } else if (const auto it = table.bytes.constFind(u); it != table.bytes.constEnd()) {
            out += *it;
            continue;
        }
        out += lookAlikes ? lookAlike(u) : QByteArray("?");
    }
    return out;
}
} // namespace

QByteArray EncodeAnsi(const QString& text) {
    return encodeWith(text, tableOf(CodePage), false);
}

QByteArray EncodePlain(const QString& text, const QByteArray& codePage) {
    return encodeWith(text, tableOf(codePage), true);
}

QString WithoutControls(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0))
            c = QLatin1Char(' ');
    return out;
}

bool ReadAnsiLines(const QString& path, QStringList& lines, QString* error) {
    lines.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = FileErrorText(f);
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = FileErrorText(f);
        return false;
    }
    try {
        lines = SplitTextLines(DecodeAnsiFile(bytes, path));
    } catch (const EPlikUtf8& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

bool WriteAnsiLines(const QString& path, const QStringList& lines, QString* error) {
    TAnsiLineWriter out(path);
    if (!out.open(error))
        return false;
    for (const QString& l : lines)
        out.add(l);
    return out.commit(error);
}

bool AppendAnsiText(const QString& path, const QString& text, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error)
            *error = FileErrorText(f, QIODevice::WriteOnly);
        return false;
    }
    const QByteArray bytes = EncodeAnsi(text);
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        if (error)
            *error = FileErrorText(f, QIODevice::WriteOnly);
        return false;
    }
    f.close();
    return true;
}

bool TAnsiLineWriter::open(QString* error) {
    if (m_file.open(QIODevice::WriteOnly))
        return true;
    if (error)
        *error = FileErrorText(m_file, QIODevice::WriteOnly);
    return false;
}

void TAnsiLineWriter::add(const QString& line) {
    m_pending += line;
    m_pending += QLatin1String("\r\n");
    // Encoded and written in pieces of about 64 KB.
    if (m_pending.size() >= 32768)
        flush();
}

void TAnsiLineWriter::flush() {
    // A failed write is remembered by the file and reported by commit().
    m_file.write(EncodeAnsi(m_pending));
    m_pending.clear();
}

bool TAnsiLineWriter::commit(QString* error) {
    flush();
    if (m_file.commit())
        return true;
    if (error)
        *error = FileErrorText(m_file, QIODevice::WriteOnly);
    return false;
}

} // namespace kalvero
