#include "U_AnsiText.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace kalvero {

namespace {
constexpr const char* CodePage = "windows-1250";
} // namespace

QString DecodeAnsi(const QByteArray& bytes) {
    QStringDecoder decoder(CodePage);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

namespace {
// The code page's characters, from its own decoder: Unicode value -> byte. Qt's encoder writes the control
// character 0x1A for a character the code page lacks; the program's files show '?' there instead.
const QHash<char16_t, char>& ansiBytes() {
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        QStringDecoder decoder(CodePage);
        for (int b = 0; b < 256; ++b) {
            const QString c = decoder.isValid() ? decoder.decode(QByteArray(1, char(b))) : QString(QChar(b));
            if (c.size() == 1 && c[0] != QChar::ReplacementCharacter)
                t.insert(c[0].unicode(), char(b));
        }
        return t;
    }();
    return table;
}
} // namespace

QByteArray EncodeAnsi(const QString& text) {
    const QHash<char16_t, char>& bytes = ansiBytes();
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
        const auto it = bytes.constFind(u);
        out += it == bytes.constEnd() ? '?' : *it;
    }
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
    const QString text = DecodeAnsi(f.readAll());
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    }
    // A final line end does not start another line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return true;
}

bool WriteAnsiLines(const QString& path, const QStringList& lines, QString* error) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    QString text;
    for (const QString& l : lines)
        text += l + QLatin1String("\r\n");
    f.write(EncodeAnsi(text));
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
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

} // namespace kalvero
