// The pieces of production that need no database: cost-transfer formulas, the rounding of cost lines and the
// names of attached files.
#include "U_KosztyFK.h"
#include "U_ZalacznikiZlecen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kalvero;

namespace {

// A fixed accounting database: accounts 501 (with sub-account 501-01), 502 and 490.
std::optional<TObrotyFK> obroty(const QString& maska) {
    const auto c = [](const char* s) { return Currency::parse(QString::fromLatin1(s)); };
    // The four amounts stand in the order Wn, Ma, SaldoWn, SaldoMa. The cases below depend on it:
    // Wn(501) - Ma(501) is 1000.10 - 200.05 = 800.05, and SaldoWn(501) + SaldoMa(502) is 800.05 +
    // 25.5 = 825.55.
    if (maska == QLatin1String("501"))
        return TObrotyFK{c("1000.10"), c("200.05"), c("800.05"), c("0")};
    if (maska == QLatin1String("502"))
        return TObrotyFK{c("50"), c("75.5"), c("0"), c("25.5")};
    // The mask is compared as text, wildcard included. The evaluator therefore has to pass "4*" on
    // unexpanded and without the blanks typed around it in "wn( 4* )".
    if (maska == QLatin1String("4*"))
        return TObrotyFK{c("300"), c("0"), c("300"), c("0")};
    // An empty result means that the account is unknown, which the evaluator must turn into the
    // refusal "Nieznane konto: 503" rather than count as zero.
    return std::nullopt;
}

} // namespace

TEST(ProductionFormulas, EvaluateExactlyOrRefuseClearly) {
    struct Case {
        const char* formula;
        const char* wynik; // empty: refused
        const char* blad;  // a part of the refusal
    };
    // Worked cases: (1000.10 + 75.5) / 2 = 537.80, and 300 * 0,5 = 150 with a decimal comma and a
    // lower-case function name. The refusals cover syntax, unknown names, division by zero and a
    // product of about 10^22 that is out of range.
    const Case cases[] = {
        {"Wn(501)", "1000.1000", ""},
        {"Wn(501) - Ma(501)", "800.0500", ""},
        {"SaldoWn(501)+SaldoMa(502)", "825.5500", ""},
        {"(Wn(501) + Ma(502)) / 2", "537.8000", ""},
        {"wn( 4* ) * 0,5", "150.0000", ""},
        {"-Ma(502) + 100.25", "24.7500", ""},
        {"((1))", "1.0000", ""},
        {"Wn(503)", "", "Nieznane konto: 503"},
        {"Wn(501", "", "brak nawiasu zamykającego"},
        {"Wn(501) +", "", "niepełne wyrażenie"},
        {"Xyz(501)", "", "nieznana funkcja"},
        {"Wn(501'; DROP TABLE x)", "", "błędna maska konta"},
        {"1.2.3", "", "błędna liczba"},
        {"Wn(501) / 0", "", "dzielenie przez zero"},
        {"", "", "Pusty algorytm"},
        {"2 3", "", "nieoczekiwany znak"},
        {"99999999999 * 99999999999", "", "poza zakresem"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.formula);
        // The first character decides the branch: an empty expected result ends at once and stands
        // for a refusal.
        if (*k.wynik) {
            EXPECT_EQ(LiczAlgorytmFK(QString::fromUtf8(k.formula), obroty).toFixed(4), QString::fromLatin1(k.wynik));
        } else {
            // Written out instead of EXPECT_THROW because the text of the message is checked too.
            // ADD_FAILURE is reached just when the formula was accepted.
            try {
                LiczAlgorytmFK(QString::fromUtf8(k.formula), obroty);
                ADD_FAILURE() << "accepted";
            } catch (const EAlgorytmFK& e) {
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(k.blad))) << e.message().toStdString();
            }
        }
    }
    // Deep nesting is refused, not a stack overflow.
    EXPECT_THROW(
        LiczAlgorytmFK(QString(500, QLatin1Char('(')) + QLatin1Char('1') + QString(500, QLatin1Char(')')), obroty),
        EAlgorytmFK);
}

TEST(ProductionFormulas, AccountMasksBecomeLikePatterns) {
    // A plain account stands for itself and its sub-accounts, hence two patterns. The extra
    // parentheses keep the preprocessor from splitting the braced list at its comma.
    EXPECT_EQ(WzorceMaskiKonta(QStringLiteral("501")), (QStringList{QStringLiteral("501"), QStringLiteral("501-%")}));
    // With wildcards in the mask there is a single pattern: ? becomes _ and * becomes %, and no
    // sub-account variant is added.
    EXPECT_EQ(WzorceMaskiKonta(QStringLiteral("50?-*")), QStringList{QStringLiteral("50_-%")});
    // An underscore typed by the user is escaped to stay literal; unescaped, LIKE would let 5_1
    // match 501 as well.
    EXPECT_EQ(WzorceMaskiKonta(QStringLiteral("5_1")),
              (QStringList{QStringLiteral("5\\_1"), QStringLiteral("5\\_1-%")}));
}

TEST(ProductionCosts, LinesRoundToTheEvenGrosz) {
    const auto c = [](const char* s) { return Currency::parse(QString::fromLatin1(s)); };
    // 12 345.67 at 2.5 per mille is 30.864175.
    EXPECT_EQ(KosztLinii(5, c("2.5"), c("12345.67")).toFixed(2), QStringLiteral("30.86"));
    // Ties: 0.125 goes down to 0.12, 0.135 up to 0.14.
    EXPECT_EQ(KosztLinii(1, c("0.5"), c("0.25")).toFixed(2), QStringLiteral("0.12"));
    EXPECT_EQ(KosztLinii(1, c("0.5"), c("0.27")).toFixed(2), QStringLiteral("0.14"));
    // Ties go to the even digit on the negative side too: -0.125 becomes -0.12, the mirror image
    // of 0.125.
    EXPECT_EQ(KosztLinii(1, c("-0.5"), c("0.25")).toFixed(2), QStringLiteral("-0.12"));
    EXPECT_EQ(ZaokrParzyste(c("0.025")).toFixed(2), QStringLiteral("0.02"));
    EXPECT_EQ(ZaokrParzyste(c("0.035")).toFixed(2), QStringLiteral("0.04"));
    // A large line does not overflow.
    EXPECT_EQ(KosztLinii(1, c("100000000"), c("900000")).toFixed(2), QStringLiteral("90000000000000.00"));
}

TEST(ProductionCosts, FkUnitFallsBackWhenNotANumber) {
    EXPECT_EQ(JednostkaFK(QStringLiteral("3"), QStringLiteral("7")), 3);
    // Zero counts as no unit, just like text that is no number, so the second value is taken. When
    // that one is no number either, the result is 0.
    EXPECT_EQ(JednostkaFK(QStringLiteral("0"), QStringLiteral("7")), 7);
    EXPECT_EQ(JednostkaFK(QStringLiteral("abc"), QStringLiteral("7")), 7);
    EXPECT_EQ(JednostkaFK(QString(), QStringLiteral("x")), 0);
}

TEST(ProductionAttachments, NamesStayInsideTheFolder) {
    using namespace ZalacznikiZlecen;
    // The name is date, item and file name joined by underscores. In the item "../A/B" the ".."
    // and both slashes become one underscore apiece, giving "__A_B"; the directory of the source
    // is dropped and the ".." inside its file name is replaced.
    EXPECT_EQ(NazwaKopii(QDate(2026, 3, 5), QStringLiteral("../A/B"), QStringLiteral("/home/u/rys..unek.pdf")),
              QStringLiteral("20260305___A_B_rys_unek.pdf"));
    // Backslashes and the drive colon are not treated as a path here but replaced character by
    // character, so "C:\\dok\\a.pdf" ends as "C__dok_a.pdf".
    EXPECT_EQ(NazwaKopii(QDate(2026, 3, 5), QStringLiteral("P"), QStringLiteral("C:\\dok\\a.pdf")),
              QStringLiteral("20260305_P_C__dok_a.pdf"));
    for (const char* zla : {"", ".", "..", "../x.pdf", "/etc/passwd", "a\\b", "c:x", "x\ny"})
        EXPECT_FALSE(GolaNazwa(QString::fromLatin1(zla))) << zla;
    EXPECT_TRUE(GolaNazwa(QStringLiteral("20260305_P_plik.pdf")));
    QTemporaryDir dir;
    // Sciezka gives no value for a name that leaves the folder or for an empty folder, so callers
    // have to test the result before using it.
    EXPECT_FALSE(Sciezka(dir.path(), QStringLiteral("../x")).has_value());
    EXPECT_FALSE(Sciezka(QString(), QStringLiteral("x")).has_value());
    EXPECT_EQ(Sciezka(Folder(dir.path()), QStringLiteral("x.pdf")), QDir(dir.path()).filePath(QStringLiteral("x.pdf")));
    // A copy replaces an earlier one of the same name.
    QFile src(QDir(dir.path()).filePath(QStringLiteral("src.txt")));
    ASSERT_TRUE(src.open(QIODevice::WriteOnly));
    src.write("nowy");
    src.close();
    QDir(dir.path()).mkdir(QStringLiteral("dok"));
    const QString folder = Folder(QDir(dir.path()).filePath(QStringLiteral("dok")));
    // The name is appended directly, which relies on Folder returning the path with its closing
    // separator.
    QFile stary(folder + QStringLiteral("k.txt"));
    ASSERT_TRUE(stary.open(QIODevice::WriteOnly));
    stary.write("stary");
    // Closing writes out the buffered bytes, so the old content really is on disk when Kopiuj has
    // to replace it.
    stary.close();
    EXPECT_TRUE(Kopiuj(src.fileName(), folder, QStringLiteral("k.txt")));
    QFile k(folder + QStringLiteral("k.txt"));
    ASSERT_TRUE(k.open(QIODevice::ReadOnly));
    EXPECT_EQ(k.readAll(), QByteArray("nowy"));
    EXPECT_FALSE(Kopiuj(src.fileName(), folder, QStringLiteral("../k.txt")));
}

// Random formulas from the characters a user can type: each is evaluated or refused with the program's own error,
// never anything else.
TEST(ProductionFormulas, RandomInputIsEvaluatedOrRefused) {
    const QString alfabet = QStringLiteral("WnMaSldo()+-*/.,0123456789 4*?_'\";\\x");
    // The seed is constant, so a failing formula comes up again in the next run. The generator
    // relies on quint32 wrapping around and takes the upper 16 bits, because the low bits of such
    // a generator repeat quickly; n must be positive.
    quint32 ziarno = 12345;
    auto los = [&ziarno](int n) {
        ziarno = ziarno * 1103515245u + 12345u;
        return int((ziarno >> 16) % quint32(n));
    };
    // Single random characters would seldom form a call, so about one pick in four inserts a ready
    // fragment. Some fragments are left unclosed to reach the parser's error paths.
    const QStringList kawalki{QStringLiteral("Wn(501)"),  QStringLiteral("Ma(502)"), QStringLiteral("SaldoWn(4*)"),
                              QStringLiteral("SaldoMa("), QStringLiteral("(("),      QStringLiteral("))")};
    for (int i = 0; i < 5000; ++i) {
        QString f;
        // The length runs from 0 to 39 picks, so the empty formula is among the inputs.
        const int dl = los(40);
        for (int j = 0; j < dl; ++j)
            f += los(4) == 0 ? kawalki[los(int(kawalki.size()))] : QString(alfabet[los(int(alfabet.size()))]);
        try {
            LiczAlgorytmFK(f, obroty);
        } catch (const EAlgorytmFK&) {
            // Handlers are tried in order, so the program's own error has to be caught before
            // std::exception, which here means a failure.
            continue;
        } catch (const std::exception& e) {
            ADD_FAILURE() << f.toStdString() << ": " << e.what();
        }
    }
}
