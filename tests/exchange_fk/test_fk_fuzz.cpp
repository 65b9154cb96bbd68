// Random lines thrown at the readers of the accounting program's files: each line is read or refused with a
// conversion error, never anything else, and what is read holds what the line said.
#include "U_AnsiText.h"
#include "U_FkImport.h"
#include "U_SysExceptions.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvero {
namespace {

QString randomLine(QRandomGenerator& g) {
    static const QString alphabet = QStringLiteral(";;;;;0123456789012345678901234567890.,.,-+ ABCżółć\t\"'\\%_e");
    QString s;
    const int n = int(g.bounded(0, 120));
    for (int i = 0; i < n; ++i)
        s += g.bounded(0, 50) == 0 ? QChar(char16_t(g.bounded(1, 0xD7FF))) : alphabet[g.bounded(int(alphabet.size()))];
    return s;
}

TEST(FkFuzz, ReadersReadOrRefuseRandomLines) {
    QRandomGenerator g(20261214);
    int read = 0;
    for (int i = 0; i < 20000; ++i) {
        // Every other line starts from a plausible one, so that the deeper fields are reached too.
        QString line = randomLine(g);
        if (i % 2)
            line = QStringLiteral("1;2;3;4;5;20260301;7;20260302;") + line;
        for (int n = 1; n < 18; ++n)
            ASSERT_FALSE(FkField(line, n).contains(QLatin1Char(';')));
        try {
            const TNalezFK x = ParseNalezFK(line);
            EXPECT_EQ(x.nip, FkField(line, 1).trimmed());
            ++read;
        } catch (const EConvertError&) {
        }
        try {
            const TWplataFK w = ParseWplataFK(line);
            EXPECT_TRUE(w.data.isValid());
            ++read;
        } catch (const EConvertError&) {
        }
    }
    EXPECT_GT(read, 0);
}

// Random files, half of them opening with a text editor's UTF-8 byte-order mark, some in UTF-16 and some joining a
// code-page line to a UTF-8 one: each is read in the code page without the mark, or refused for its encoding with
// the message saying so (UTF-16 always); nothing else.
TEST(FkFuzz, FilesWithAByteOrderMarkAreReadWithoutItOrRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("plik.txt"));
    QRandomGenerator g(20261215);
    const QByteArray bom("\xEF\xBB\xBF");
    int read = 0, refused = 0;
    for (int i = 0; i < 400; ++i) {
        QByteArray bytes = randomLine(g).toUtf8();
        if (i % 3 == 0)
            bytes = EncodeAnsi(QString::fromUtf8(bytes));
        if (i % 5 == 1)
            bytes = EncodeAnsi(randomLine(g)) + randomLine(g).toUtf8();
        if (i % 2 == 0)
            bytes.prepend(bom);
        const bool utf16 = i % 7 == 3;
        if (utf16) {
            auto koder = QStringEncoder(i % 2 ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                                        QStringConverter::Flag::WriteBom);
            bytes = koder(randomLine(g));
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        QStringList lines;
        QString utf8;
        if (ReadFkFile(path, lines, &utf8)) {
            EXPECT_FALSE(utf16) << bytes.toHex().toStdString();
            ++read;
            EXPECT_TRUE(utf8.isEmpty());
            if (!lines.isEmpty()) {
                EXPECT_FALSE(lines[0].startsWith(DecodeAnsi(bom))) << bytes.toHex().toStdString();
            }
            for (const QString& l : lines)
                EXPECT_NO_THROW(FkField(l, 3));
        } else {
            ++refused;
            // Refused for its encoding, naming the file.
            EXPECT_TRUE(
                utf8.startsWith(QStringLiteral("Plik ") + path + QLatin1Char(' ')) ||
                utf8.startsWith(QStringLiteral("Nie można rozpoznać kodowania pliku ") + path + QLatin1Char(':')))
                << bytes.toHex().toStdString() << " " << utf8.toStdString();
        }
    }
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}

} // namespace
} // namespace kalvero
