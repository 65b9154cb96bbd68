// Random lines thrown at the readers of the accounting program's files: each line is read or refused with a
// conversion error, never anything else, and what is read holds what the line said.
#include "U_FkImport.h"
#include "U_SysExceptions.h"

#include <QRandomGenerator>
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

} // namespace
} // namespace kalvero
