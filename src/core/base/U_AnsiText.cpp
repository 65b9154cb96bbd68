#include "U_AnsiText.h"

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

namespace kalvero {

namespace {
constexpr const char* CodePage = "windows-1250";
} // namespace

namespace {
// Whether the bytes are well-formed UTF-8 to the last one: no stray continuation byte, no sequence cut short, no
// overlong form, surrogate or value beyond U+10FFFF.
bool IsUtf8(const QByteArray& bytes) {
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const uchar c = b[i];
        int more = 0;
        uchar low = 0x80, high = 0xBF; // the range of the first continuation byte
        if (c < 0x80)
            more = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            more = 1;
        else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else
            return false;
        if (i + more >= n && more > 0)
            return false;
        for (int k = 1; k <= more; ++k) {
            const uchar x = b[i + k];
            if (x < (k == 1 ? low : 0x80) || x > (k == 1 ? high : 0xBF))
                return false;
        }
        i += 1 + more;
    }
    return true;
}
} // namespace

EPlikUtf8::EPlikUtf8()
    : std::runtime_error("Plik jest zapisany w kodowaniu UTF-8, a jego układ wymaga strony kodowej Windows-1250: "
                         "polskie litery zostałyby odczytane błędnie. Zapisz plik w kodowaniu Windows-1250 (ANSI) i "
                         "wczytaj go ponownie.") {}

QByteArray WithoutByteOrderMark(const QByteArray& bytes) {
    static const QByteArray bom("\xEF\xBB\xBF");
    return bytes.startsWith(bom) ? bytes.mid(bom.size()) : bytes;
}

namespace {
// The characters beyond ASCII that a text in the program's code page can hold: those of Windows-1250 and of its DOS
// sibling 852 (the same letters, with line drawing), from the code pages' own decoders. The C1 controls are no text.
QSet<char16_t> CodePageRepertoire() {
    QSet<char16_t> out;
    for (const char* name : {CodePage, "IBM852"}) {
        QStringDecoder decoder(name);
        if (!decoder.isValid())
            continue;
        for (int b = 0x80; b < 0x100; ++b) {
            const QString c = decoder.decode(QByteArray(1, char(b)));
            if (c.size() == 1 && c[0] != QChar::ReplacementCharacter && c[0].unicode() >= 0xA0)
                out.insert(c[0].unicode());
        }
    }
    return out;
}

bool IsPolishLetter(char16_t c) {
    static const QString letters = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    return letters.contains(QChar(c));
}

// Whether bytes that are well-formed UTF-8 hold a UTF-8 text rather than a code-page one. In Windows-1250 a Polish
// capital Ó, Ć, Ę or Ń, or a small ć, ę, ń or ó, followed by a letter whose byte is above 0xBF (Ł, Ż, Ś, ą, ł, ś, ż)
// is also a UTF-8 sequence: "SPÓŁKA" (D3 A3) reads as U+04E3, a Cyrillic letter. Read as UTF-8 such a file gives
// characters no code-page file can hold; a UTF-8 file of Polish text gives the code page's own letters (the Polish
// ones among them, whose UTF-8 lead bytes are Ă, Ä and Ĺ in the code page, letters of no Polish text).
bool IsUtf8Text(const QByteArray& body) {
    static const QSet<char16_t> repertoire = CodePageRepertoire();
    const QString text = QString::fromUtf8(body);
    bool polish = false, foreign = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            continue;
        if (IsPolishLetter(u))
            polish = true;
        // A character beyond the basic plane comes as two surrogates, neither in the code page.
        else if (!repertoire.contains(u))
            foreign = true;
    }
    return polish || !foreign;
}
} // namespace

QString DecodeAnsiFile(const QByteArray& bytes) {
    const bool mark = bytes.startsWith(QByteArray("\xEF\xBB\xBF"));
    const QByteArray body = WithoutByteOrderMark(bytes);
    if (!std::all_of(body.cbegin(), body.cend(), [](char b) { return (b & 0x80) == 0; }) && IsUtf8(body) &&
        (mark || IsUtf8Text(body)))
        throw EPlikUtf8();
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
            *error = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    try {
        lines = SplitTextLines(DecodeAnsiFile(bytes));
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
            *error = f.errorString();
        return false;
    }
    const QByteArray bytes = EncodeAnsi(text);
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    f.close();
    return true;
}

bool TAnsiLineWriter::open(QString* error) {
    if (m_file.open(QIODevice::WriteOnly))
        return true;
    if (error)
        *error = m_file.errorString();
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
        *error = m_file.errorString();
    return false;
}

} // namespace kalvero
