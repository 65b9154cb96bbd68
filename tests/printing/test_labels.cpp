// Labels in the printers' languages: filling, the Polish letters, SSCC check digits, the EPL text directive and
// values that try to smuggle printer commands.

#include "U_Labels.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::labels;

namespace {

// Stock line shared by the tests: 10.000 units at two decimal places, with a name whose letters ą,
// ż, ł, ó and ź differ between the code page, hex and plain ASCII forms.
TLabelValues lineValues() {
    TLabelValues v;
    v.Set(QStringLiteral("Indeks"), QStringLiteral("MAKA-1"));
    v.Set(QStringLiteral("Nazwa"), QStringLiteral("Mąka żytnia Łódź"));
    v.Set(QStringLiteral("IloscNum"), QStringLiteral("10.000"));
    v.Set(QStringLiteral("Precyzja"), QStringLiteral("2"));
    return v;
}

struct Sent {
    QList<QByteArray> jobs;
    QList<int> released;
    int next = 0;
    TLabelServices services(bool fail = false) {
        TLabelServices s;
        // Never hands out less than asked for. With next at 0 and a start of 41 it gives 41, and
        // it reaches 42 and 43 only because PrintLabels asks from a higher number each time.
        s.takeNumber = [this](int from) { return qMax(from, next++); };
        s.releaseNumber = [this](int n) { released << n; };
        s.send = [this, fail](const QByteArray& job) {
            // Thrown before the job is recorded, so jobs holds only what was accepted.
            if (fail)
                throw ERAWPrintError("offline");
            jobs << job;
        };
        return s;
    }
};

// The SSCC body is the ten-digit prefix 1061414123 plus the seven-digit number 4567890. Weighting
// its digits 3, 1, 3... from the right gives 105 + 27 = 132, so the check digit is 8.
TEST(Labels, EachLanguageFilledFromALineWithItsCodingAndCheckDigit) {
    struct Case {
        TEmulation emulation;
        TCoding coding;
        const char* tmpl;
        QByteArray expected;
    };
    // The expected bytes spell the d of Łódź as \x64, because a plain d after \xf3 would be read
    // as another digit of that hex escape.
    const Case cases[] = {
        {TEmulation::ZPL, TCoding::HEX, "^XA^FH^FD<Nazwa>^FS^FD<SSCC_Kod>^FS^FD<Ilosc>^FS^XZ",
         QByteArrayLiteral("^XA^FH^FDM_B9ka _BFytnia _A3_F3d_9F^FS^FD106141412345678908^FS^FD5,00^FS^XZ")},
        {TEmulation::EPL, TCoding::ASCII,
         "N\r\nA10,10,0,2,1,1,N,\"<Nazwa>\"\r\nB10,40,0,1,2,4,60,N,\"<SSCC_Kod>\"\r\nP<LiczbaKopii>\r\n",
         QByteArrayLiteral(
             "N\r\nA10,10,0,2,1,1,N,\"Maka zytnia Lodz\"\r\nB10,40,0,1,2,4,60,N,\"106141412345678908\"\r\nP3\r\n")},
        {TEmulation::SPL2, TCoding::CP1250, "TEXT 10,10,\"<Nazwa>\"\nBARCODE \"<SSCC>\"\nPRINT <LiczbaKopii>",
         QByteArrayLiteral(
             "TEXT 10,10,\"M\xb9ka \xbfytnia \xa3\xf3\x64\x9f\"\nBARCODE \"10614141234567890\"\nPRINT 3")},
    };
    for (const Case& c : cases) {
        TLabelValues v = lineValues();
        TLabelInputs in;
        in.copiesText = QStringLiteral("3");
        in.pallets = 2;
        in.startNumber = 4567890;
        // Turns the line's total into the amount per pallet, 10.000 / 2 = 5,00, so it has to run
        // before the template is filled.
        SetWindowValues(v, in);
        TLabelPrint p;
        p.templateText = QString::fromLatin1(c.tmpl);
        p.emulation = c.emulation;
        p.coding = c.coding;
        // Separate from copiesText: the templates print 3 for <LiczbaKopii>, while one copy of
        // each of the two pallets makes two jobs.
        p.copies = 1;
        p.ssccPrefix = QStringLiteral("1061414123");
        Sent sent;
        const QList<int> numbers = PrintLabels(v, in, p, sent.services());
        // Without numbering both pallets carry the start number.
        EXPECT_EQ(numbers, (QList<int>{4567890, 4567890}));
        ASSERT_EQ(sent.jobs.size(), 2);
        EXPECT_EQ(sent.jobs[0], c.expected) << int(c.emulation);
    }
}

TEST(Labels, PalletNumbersCopiesAndAFailedSend) {
    TLabelValues v = lineValues();
    TLabelInputs in;
    in.pallets = 3;
    in.startNumber = 41;
    SetWindowValues(v, in);
    TLabelPrint p;
    p.templateText = QStringLiteral("<SSCC>|<SSCC_Kod>");
    // With numbering on, each pallet takes its own number from takeNumber, instead of all of them
    // repeating startNumber.
    p.numbering = true;
    p.copies = 2;
    Sent sent;
    sent.next = 0;
    EXPECT_EQ(PrintLabels(v, in, p, sent.services()), (QList<int>{41, 42, 43}));
    ASSERT_EQ(sent.jobs.size(), 6); // ZPL: each label as many times as the copies say
    // No prefix: the seven-digit number alone, its check digit making eight.
    EXPECT_EQ(sent.jobs[0], QByteArrayLiteral("0000041|00000413"));
    p.copies = 0;
    Sent none;
    PrintLabels(v, in, p, none.services());
    EXPECT_TRUE(none.jobs.isEmpty());
    Sent failing;
    p.copies = 1;
    // The exception reaches the caller after the number is released. Printing stops at the first
    // pallet, so 42 and 43 are never taken and only 41 comes back.
    EXPECT_THROW(PrintLabels(v, in, p, failing.services(true)), ERAWPrintError);
    EXPECT_EQ(failing.released, QList<int>{41}); // the number of the label not printed is given back
}

// The characters removed depend on the language. ZPL values lose ^, ~ and line breaks but keep the
// quote; EPL values keep ^ and ~, lose line breaks and get a backslash before the quote. Inserted
// text is not scanned again, so a value containing its own placeholder cannot recurse, and an
// unknown placeholder such as <Brak> stays as written.
TEST(Labels, ValuesCannotAddPrinterCommandsOrLoop) {
    TLabelValues v;
    v.Set(QStringLiteral("Nazwa"), QStringLiteral("A^XZ~JR\r\n^XA\"<Nazwa>"));
    v.Set(QStringLiteral("Indeks"), QStringLiteral("<Indeks>"));
    EXPECT_EQ(FillTemplate(QStringLiteral("^FD<Nazwa>^FS<Indeks><Brak>"), v, TEmulation::ZPL),
              QStringLiteral("^FDAXZJRXA\"<Nazwa>^FS<Indeks><Brak>"));
    EXPECT_EQ(FillTemplate(QStringLiteral("A1,1,0,1,1,1,N,\"<Nazwa>\""), v, TEmulation::EPL),
              QStringLiteral("A1,1,0,1,1,1,N,\"A^XZ~JR^XA\\\"<Nazwa>\""));
}

TEST(Labels, WindowValuesAndQuantities) {
    TLabelValues v = lineValues();
    TLabelInputs in;
    // An empty date mask counts as no date: the long form is empty, while the short forms are
    // filled with zeros to keep their fixed width.
    in.expiry = QStringLiteral("  -  -    ");
    in.packages = QStringLiteral("7");
    in.pallets = 3;
    SetWindowValues(v, in);
    EXPECT_EQ(v.Value(QStringLiteral("IloscOpak")), QStringLiteral("007"));
    EXPECT_EQ(v.Value(QStringLiteral("DataPrzydDoSp")), QString());
    EXPECT_EQ(v.Value(QStringLiteral("DataWaznKrotka")), QStringLiteral("000000"));
    EXPECT_EQ(v.Value(QStringLiteral("DataWaznKrotkaExt")), QStringLiteral("00000000"));
    EXPECT_EQ(v.Value(QStringLiteral("Ilosc")), QStringLiteral("3,33"));
    in.expiry = QStringLiteral("09-03-2027");
    // The package count always takes three characters: 7 is padded to 007, and of 123456 only the
    // last three digits remain.
    in.packages = QStringLiteral("123456");
    SetWindowValues(v, in);
    EXPECT_EQ(v.Value(QStringLiteral("IloscOpak")), QStringLiteral("456"));
    EXPECT_EQ(v.Value(QStringLiteral("DataPrzydDoSp")), QStringLiteral("09-03-2027"));
    EXPECT_EQ(v.Value(QStringLiteral("DataWaznKrotka")), QStringLiteral("270309"));
    EXPECT_EQ(v.Value(QStringLiteral("DataWaznKrotkaExt")), QStringLiteral("09032027"));
    // 2 / 3 is rounded, not cut, so at zero decimals it gives 1.
    EXPECT_EQ(QuantityPerPallet(QStringLiteral("2"), 3, 0), QStringLiteral("1"));
    // Three prefix digits, seven of the number and the check digit make 11, which is not an
    // accepted length, so the message takes the place of the code.
    EXPECT_EQ(MakeSscc(QStringLiteral("123"), 41).withCheckDigit,
              QStringLiteral("nieprawidłowa długość (musi być 8/12/13/14/18 znaków)"));
}

// The fields are x, y, font, width, an optional R for right alignment, and the text. Lines break
// at a space, and a word longer than the width is cut. Each further line moves y down by 20 for
// font 2 and by 16 for font 1. A non-numeric position or a missing field yields nothing.
TEST(Labels, EplTextDirective) {
    EXPECT_EQ(TekstEPL(QStringLiteral("<str|10|20|2|8|R|AB CDEFGHIJ>")),
              QStringLiteral("A10,20,0,2,1,1,N,\"      AB\"\r\nA10,40,0,2,1,1,N,\"CDEFGHIJ\"\r\n"));
    EXPECT_EQ(TekstEPL(QStringLiteral("<str|10|20|1|4|ABCDEFGHIJ>")),
              QStringLiteral("A10,20,0,1,1,1,N,\"ABCD\"\r\nA10,36,0,1,1,1,N,\"EFGH\"\r\nA10,52,0,1,1,1,N,\"IJ\"\r\n"));
    EXPECT_EQ(TekstEPL(QStringLiteral("<str|x|20|1|4|AB>")), QString());
    EXPECT_EQ(TekstEPL(QStringLiteral("<str|10|20|1|AB>")), QString());
    EXPECT_EQ(Koduj(QStringLiteral("ł"), TCoding::HEX), QByteArrayLiteral("_B3"));
    EXPECT_EQ(Koduj(QStringLiteral("Łódź"), TCoding::ASCII), QByteArrayLiteral("Lodz"));
}

// A filled-in value keeps its '|' and '>' in the EPL text directive, an escaped quote or backslash is never split
// across two lines by the wrap, a '_' of hex-coded data is itself hex-coded, and a character the code page lacks is
// sent as a plain one, never as the substitution byte.
TEST(Labels, ValuesKeepTheirShapeInEveryLanguage) {
    TLabelValues v;
    v.Set(QStringLiteral("Nazwa"), QStringLiteral("Kawa | Herbata > 2"));
    EXPECT_EQ(ExpandEPL(FillTemplate(QStringLiteral("<str|10|20|1|30|<Nazwa>>"), v, TEmulation::EPL)),
              QStringLiteral("A10,20,0,1,1,1,N,\"Kawa | Herbata > 2\""));
    // Only the first R is taken as the flag; everything after it is text, including the '|',
    // padded on the left to 30 characters.
    EXPECT_EQ(TekstEPL(QStringLiteral("<str|10|20|1|30|R|a|b>")),
              QStringLiteral("A10,20,0,1,1,1,N,\"                           a|b\"\r\n"));

    // Width 4 counts the escaping backslash too. abc"def becomes abc\"def, where a cut after four
    // characters would part the backslash from its quote, so the first line ends at abc.
    struct Wrap {
        const char* value;
        QStringList lines;
    } wraps[] = {
        {"abc\"def", {"abc", "\\\"de", "f"}},
        {"ab\\cdef", {"ab\\\\", "cdef"}},
        {"abc\\def", {"abc", "\\\\de", "f"}},
    };
    for (const Wrap& w : wraps) {
        SCOPED_TRACE(w.value);
        TLabelValues x;
        x.Set(QStringLiteral("N"), QString::fromUtf8(w.value));
        const QString out = ExpandEPL(FillTemplate(QStringLiteral("<str|1|1|1|4|<N>>"), x, TEmulation::EPL));
        QStringList texts;
        for (const QString& l : out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            // Takes all that follows the first quote, inner escaped quotes included, and drops the
            // closing one.
            const QString t = l.section(QLatin1Char('"'), 1).chopped(1);
            texts << t;
            // An odd run of backslashes at the end would escape the closing quote and leave the
            // printer's string open.
            qsizetype slashes = 0;
            while (slashes < t.size() && t[t.size() - 1 - slashes] == QLatin1Char('\\'))
                ++slashes;
            EXPECT_EQ(slashes % 2, 0) << qPrintable(l);
        }
        EXPECT_EQ(texts, w.lines);
    }

    // In hex coding '_' introduces a code, so a literal one has to travel as _5F; the ASCII coding
    // leaves it alone.
    EXPECT_EQ(Koduj(QStringLiteral("a_ł_"), TCoding::HEX), QByteArrayLiteral("a_5F_B3_5F"));
    EXPECT_EQ(Koduj(QStringLiteral("a_b"), TCoding::ASCII), QByteArrayLiteral("a_b"));
    // The typographic quotes exist in CP1250 as 84 and 94, while each Cyrillic letter and the tick
    // become one question mark.
    const QByteArray sent = Koduj(QStringLiteral("Жук „x” ✓"), TCoding::CP1250);
    EXPECT_EQ(sent, QByteArrayLiteral("??? \x84x\x94 ?"));
}

} // namespace
