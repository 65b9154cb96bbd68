/*
 * Checks how language files are split, decoded, found, loaded and saved, and that the shipped
 * default file has a text for the message keys named in the source tree. A line has the form
 * key=kind;text in code page 1250; loading keeps the raw lines and answers look-ups by key without
 * regard to case. The file tests work in a temporary program folder, with the source tree's lang
 * folder as the fallback. The last group reads the shipped file and scans string literals in the
 * sources against it.
 */
#include "FuzzInput.h"
#include "TestPaths.h"
#include "U_AnsiText.h"
#include "U_Common.h"
#include "U_Languages.h"
#include "U_RegPrefs.h"
#include "U_TextLines.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kalvero;

namespace {

// Gives each test its own settings folder and an empty program folder inside one temporary
// directory. The program folder is process-wide, so TearDown clears it before the directory is
// deleted with the fixture.
class LanguageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The path counts only for QSettings objects created afterwards, so it has to be set
        // before a test builds a TZorvLanguages, which reads the chosen file name from the
        // settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("conf")));
        SetProgramDir(m_dir.filePath(QStringLiteral("program")));
        QDir().mkpath(ProgramDir());
    }
    void TearDown() override { SetProgramDir(QString()); }
    QString programLang() const { return QDir(ProgramDir()).filePath(QStringLiteral("lang")); }
    void writeProgramFile(const QString& name, const QStringList& lines) {
        QDir().mkpath(programLang());
        // A failed write is recorded as a failure, but ASSERT returns only from this helper; the
        // calling test runs on.
        ASSERT_TRUE(WriteAnsiLines(QDir(programLang()).filePath(name), lines));
    }
    QTemporaryDir m_dir;
};

QString sourceDir() {
    return kalvero::test::BuildPath(KALVERO_SOURCE_DIR);
}

} // namespace

TEST(LanguageLines, SplitAtEveryEqualsAndSemicolon) {
    // Both separators are equal in rank, so the text ends at the next one of either sort:
    // "MSGTXT_1=msg;a;b" gives "a", and "A;B=C" still gives key A, kind B and text C. Missing
    // parts come back empty.
    const struct {
        const char* line;
        const char* key;
        const char* kind;
        const char* text;
    } cases[] = {
        {"MSGDLG_7=msg;Line one\\nLine two", "MSGDLG_7", "msg", "Line one\\nLine two"},
        {"MSGTXT_1=msg;a;b", "MSGTXT_1", "msg", "a"},
        {"MSGTXT_2=msg;x=y", "MSGTXT_2", "msg", "x"},
        {"F_X_btnOK_hint=TControl;Zapisz zmiany", "F_X_btnOK_hint", "TControl", "Zapisz zmiany"},
        {"KEY=msg;", "KEY", "msg", ""},
        {"KEY=msg", "KEY", "msg", ""},
        {"tylko tekst", "tylko tekst", "", ""},
        {"", "", "", ""},
        {"A;B=C", "A", "B", "C"},
    };
    for (const auto& c : cases) {
        const LangEntry e = SplitLangLine(QString::fromUtf8(c.line));
        EXPECT_EQ(e.key, QString::fromUtf8(c.key)) << c.line;
        EXPECT_EQ(e.kind, QString::fromUtf8(c.kind)) << c.line;
        EXPECT_EQ(e.text, QString::fromUtf8(c.text)) << c.line;
    }
    // A semicolon would end the text when the line is read again, so encoding turns it into a
    // comma. That change is not undone by decoding: "a;b" comes back as "a,b". CR LF and a lone LF
    // both become the two characters \n.
    EXPECT_EQ(EncodeLangText(QStringLiteral("a;b\r\nc\nd")), QStringLiteral("a,b\\nc\\nd"));
    EXPECT_EQ(DecodeLangText(QStringLiteral("a\\nb")), QStringLiteral("a\r\nb")) << "line breaks are CR LF";
}

TEST(LanguageLines, FormatMsgFillsValuesInOrder) {
    // The precision of %d is a minimum number of digits and the sign is not counted, so -7 with .4
    // gives -0007. A placeholder without a value becomes empty, a value without a placeholder is
    // ignored, and text given for %d is put in as it stands.
    const struct {
        const char* text;
        QVariantList values;
        const char* expected;
    } cases[] = {
        {"Użytkownik: %s, magazyn nr %d", {QStringLiteral("anna"), 3}, "Użytkownik: anna, magazyn nr 3"},
        {"%d dni, limit %d%%", {5, 80}, "5 dni, limit 80%"},
        {"Magazyn %0.4d", {7}, "Magazyn 0007"},
        {"Magazyn %.4d", {-7}, "Magazyn -0007"},
        {"Brak %s i %s", {QStringLiteral("a")}, "Brak a i "},
        {"Bez pól", {1}, "Bez pól"},
        {"%d", {QStringLiteral("abc")}, "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMsg(QString::fromUtf8(c.text), c.values), QString::fromUtf8(c.expected)) << c.text;
}

// A language file is outside input: absurd widths and precisions are cut instead of exhausting memory.
TEST(LanguageLines, FormatMsgCapsHugeWidthsAndPrecisions) {
    // Width and precision are held to 1024 characters. The cap applies to the padding and not to
    // the value: 3000 letters under %2000s keep their 3000, because a width is a minimum. Twenty
    // nines do not fit an integer, so that width is dropped and 5 stays one character long.
    const struct {
        const char* text;
        QVariant value;
        qsizetype length;
    } cases[] = {
        {"%999999999s", QStringLiteral("a"), 1024},
        {"%-999999999s", QStringLiteral("a"), 1024},
        {"%.999999999d", 5, 1024},
        {"%99999999999999999999d", 5, 1},                  // beyond an integer: no width
        {"%2000s", QString(3000, QLatin1Char('x')), 3000}, // a long value is never cut
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMsg(QString::fromUtf8(c.text), {c.value}).size(), c.length) << c.text;
}

// Characters the code page lacks become '?', one per character, as the program's files have always shown them.
TEST(AnsiText, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // The first byte string is written in two pieces because "d" is a hexadecimal digit: joined to
    // \xf3 it would be read as part of the escape.
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("Łódź €"), QByteArray("\xa3\xf3"
                                              "d\x9f \x80")},
        {QStringLiteral("Ωmega"), QByteArray("?mega")},
        {QStringLiteral("Håå"), QByteArray("H??")}, // a Latin-1 letter the code page lacks
        {QStringLiteral("中文"), QByteArray("??")},
        {QStringLiteral("a😀b"), QByteArray("a?b")}, // outside the basic plane: still one character
        {QString(QChar(0x1A)), QByteArray("\x1a")}, // the control character itself is kept
        {QStringLiteral("a\r\nb"), QByteArray("a\r\nb")},
        {QString(), QByteArray()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeAnsi(c.text), c.bytes) << c.text.toStdString();
        // Byte 0x1A is the substitute character that a converter may put in for a letter it lacks.
        // It may appear in the result only if the text itself held it.
        EXPECT_FALSE(EncodeAnsi(c.text).contains('\x1a') && !c.text.contains(QChar(0x1A))) << c.text.toStdString();
    }
}

TEST_F(LanguageFiles, RoundTripInCodePage1250) {
    // The list mixes what look-ups must cope with: a message key twice, a key in small letters
    // with its kind in capitals, a second equals sign inside a text, and a caption key twice.
    const QStringList lines{
        QStringLiteral("MSGDLG_7=msg;Zażółć gęślą jaźń\\nDruga linia"),
        QStringLiteral("MSGTXT_1=msg;a;b"),
        QStringLiteral("MSGTXT_1=msg;druga wersja"),
        QStringLiteral("msgtxt_2=MSG;Małe litery klucza"),
        QStringLiteral("MSGTXT_3=msg;x=y"),
        QStringLiteral("F_X_btnOK=TControl;Łącz"),
        QStringLiteral("F_X_btnOK=TControl;Drugi"),
    };
    writeProgramFile(QStringLiteral("polski.txt"), lines);

    // The bytes are the code page's, not UTF-8: "ż" is 0xBF, "ł" 0xB3, "ą" 0xB9; lines end in CR LF.
    QFile f(QDir(programLang()).filePath(QStringLiteral("polski.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("MSGDLG_7=msg;Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1\\nDruga linia\r\n"));

    TZorvLanguages l;
    // A bare file name is looked for in the program's lang folder, where the helper has just
    // written it.
    ASSERT_TRUE(l.LoadLanguage(QStringLiteral("polski.txt")));
    EXPECT_EQ(l.LoadedPath, QDir(programLang()).filePath(QStringLiteral("polski.txt")));
    EXPECT_EQ(l.GetMsg(QStringLiteral("msgdlg_7")), QStringLiteral("Zażółć gęślą jaźń\r\nDruga linia"));
    EXPECT_EQ(l.GetMsg(QStringLiteral("MSGTXT_1")), QStringLiteral("a")) << "the first entry of a key wins";
    EXPECT_EQ(l.GetMsg(QStringLiteral("MSGTXT_2")), QStringLiteral("Małe litery klucza"));
    EXPECT_EQ(l.GetMsg(QStringLiteral("MSGTXT_3")), QStringLiteral("x"));
    EXPECT_EQ(l.GetMsg(QStringLiteral("F_X_btnOK")), QString()) << "captions are no messages";
    // GetText finds captions, while GetMsg answers entries of kind msg only. For both, the first
    // entry of a repeated key counts, hence "Łącz" and not "Drugi".
    EXPECT_EQ(l.GetText(QStringLiteral("f_x_btnok")), QStringLiteral("Łącz"));
    EXPECT_EQ(l.GetMsg(QStringLiteral("MSGTXT_99")), QString());
    // Lines keeps all seven lines, repeated keys included; only the look-ups pass over the later
    // ones. Saving from Lines therefore loses nothing.
    EXPECT_EQ(l.Lines.size(), lines.size());

    // Saved and read again, nothing changes.
    l.Lines << QStringLiteral("F_Y_F_Y=TControl;Okno Ą");
    // The lines were loaded from polski.txt, yet they are saved as default.txt, which is the name
    // the second object loads. The copy in the program folder is found before the one in the
    // source tree.
    ASSERT_TRUE(l.SaveCaptured());
    TZorvLanguages again;
    ASSERT_TRUE(again.LoadLanguage(QStringLiteral("default.txt")));
    EXPECT_EQ(again.Lines, l.Lines);
    EXPECT_EQ(again.GetText(QStringLiteral("F_Y_F_Y")), QStringLiteral("Okno Ą"));
}

TEST_F(LanguageFiles, ProgramFolderComesFirstThenTheSourceTree) {
    TZorvLanguages l;
    // The program folder has no lang folder at this point, so the search goes on to the source
    // tree. Canonical paths are compared because the same file can be reached by paths spelled
    // differently.
    ASSERT_TRUE(l.LoadLanguage(QStringLiteral("default.txt")));
    EXPECT_EQ(QFileInfo(l.LoadedPath).canonicalFilePath(),
              QFileInfo(sourceDir() + QStringLiteral("/lang/default.txt")).canonicalFilePath());
    writeProgramFile(QStringLiteral("default.txt"), {QStringLiteral("MSGDLG_1=msg;Z folderu programu")});
    // The same object is loaded a second time: the new file replaces the earlier lines, and it now
    // wins over the source tree.
    ASSERT_TRUE(l.LoadLanguage(QStringLiteral("default.txt")));
    EXPECT_EQ(l.GetMsg(QStringLiteral("MSGDLG_1")), QStringLiteral("Z folderu programu"));
}

TEST_F(LanguageFiles, MissingOrUnreadableFilesLeaveEmptyTextsAndMakeTheFolder) {
    TZorvLanguages l;
    // A good load comes first, so the empty lists further down show that the failed load cleared
    // them, and not that they had never been filled.
    ASSERT_TRUE(l.LoadLanguage(QStringLiteral("default.txt")));
    EXPECT_FALSE(l.LoadLanguage(QStringLiteral("nie_ma.txt")));
    EXPECT_TRUE(l.Lines.isEmpty()) << "a failed load empties the lists";
    EXPECT_EQ(l.GetMsg(QStringLiteral("MSGDLG_1")), QString());
    // SetUp creates the program folder without lang, so the folder exists here because loading
    // made it.
    EXPECT_TRUE(QFileInfo(programLang()).isDir()) << "the folder is made for the translators";

    // A directory with the name of a language file exists but cannot be read as one. It must be
    // refused both by its bare name and by its full path.
    QDir().mkpath(QDir(programLang()).filePath(QStringLiteral("katalog.txt")));
    EXPECT_FALSE(l.LoadLanguage(QStringLiteral("katalog.txt")));
    EXPECT_FALSE(l.LoadLanguage(QDir(programLang()).filePath(QStringLiteral("katalog.txt"))));

    // Bytes that are no text still give lines, never a crash.
    QFile junk(QDir(programLang()).filePath(QStringLiteral("smieci.txt")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The length is passed because the data starts with a NUL byte, at which a plain C string
    // would already end.
    junk.write(QByteArray("\x00\x01\xff=\x81;\x98\n\x00MSGTXT_1=msg;ok", 23));
    junk.close();
    EXPECT_TRUE(l.LoadLanguage(QStringLiteral("smieci.txt")));
    EXPECT_EQ(l.GetMsg(QStringLiteral("MSGTXT_99")), QString());
}

// Language files fed their small corpus (the code page, behind a byte-order mark, UTF-8, UTF-16 of either order, a
// line of both kinds) and a short run of mutations: each is read whole, its lines as the shared text reading gives
// them, or refused whole with the lists left empty; never read in part, and a NUL of UTF-16 never read as text.
TEST_F(LanguageFiles, FuzzedFilesAreReadWholeOrRefused) {
    const QString tekst = QStringLiteral("MSGDLG_7=msg;Zażółć gęślą jaźń\\nDruga\r\nF_X_btnOK=TControl;Łącz\r\n");
    // Encodes the text in the given byte order with a byte-order mark in front, the mark by which
    // the bytes can be known as UTF-16.
    auto utf16 = [&](QStringConverter::Encoding e) {
        auto koder = QStringEncoder(e, QStringConverter::Flag::WriteBom);
        return QByteArray(koder(tekst));
    };
    const QString plik = QDir(m_dir.path()).filePath(QStringLiteral("fuzz.txt"));
    // Both outcomes are counted, since a run in which every input was read, or every one refused,
    // would leave half of the rules untested.
    int czytane = 0, odmowy = 0;
    kalvero::test::FuzzRun(
        {EncodeAnsi(tekst), "\xEF\xBB\xBF" + EncodeAnsi(tekst), tekst.toUtf8(), utf16(QStringConverter::Utf16LE),
         utf16(QStringConverter::Utf16BE),
         EncodeAnsi(QStringLiteral("MSGTXT_1=msg;Łódź")) + QStringLiteral(" – 5 €\r\n").toUtf8()},
        {"=", ";", "\r\n", "\r", "\\n", "\xEF\xBB\xBF", "\xFF\xFE", QByteArray(1, '\0'), "\xD1\x8F", "\xD3\xA3"},
        [&](const QByteArray& bytes) {
            // The file is written anew for each input, and truncating it keeps the tail of a
            // longer earlier input out. ASSERT ends only this call of the lambda, and the run goes
            // on with the next input.
            QFile f(plik);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
            f.close();
            TZorvLanguages l;
            // The path is absolute and lies outside the lang folder, so it is this very file that
            // gets loaded.
            if (!l.LoadLanguage(plik)) {
                ++odmowy;
                EXPECT_TRUE(l.Lines.isEmpty());
                // The shared decoder has to refuse the same bytes, which ties a false result to
                // the content and not to a file that could not be opened.
                EXPECT_THROW(DecodeAnsiFile(bytes), EPlikUtf8);
                return;
            }
            ++czytane;
            // FF FE and FE FF are the UTF-16 marks of the two byte orders. An accepted file must
            // not start with either of them.
            EXPECT_FALSE(bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) << "UTF-16 read as text";
            EXPECT_EQ(l.Lines, SplitTextLines(DecodeAnsiFile(bytes)));
        },
        kalvero::test::FuzzRuns(400));
    EXPECT_GT(czytane, 0);
    EXPECT_GT(odmowy, 0);
}

TEST_F(LanguageFiles, ChoiceOfFileIsKeptAndAMissingChoiceFallsBackToDefault) {
    {
        // The settings folder is new for this test, so no choice is stored and the name starts as
        // default.txt. The block ends the first object before a second one reads the stored
        // choice.
        TZorvLanguages l;
        EXPECT_EQ(l.FileName, QStringLiteral("default.txt"));
        l.FileName = QStringLiteral("angielski.txt");
        EXPECT_TRUE(l.SaveLanguage());
    }
    EXPECT_EQ(ReadOrgValue(QStringLiteral("language")), QStringLiteral("angielski.txt"));
    TZorvLanguages l;
    EXPECT_EQ(l.FileName, QStringLiteral("angielski.txt"));
    // LoadLanguage does not fall back by itself: the chosen file does not exist, so it returns
    // false, and the caller then has to ask for default.txt.
    EXPECT_FALSE(l.LoadLanguage(l.FileName));
    EXPECT_TRUE(l.LoadLanguage(QStringLiteral("default.txt")));
    EXPECT_FALSE(l.GetMsg(QStringLiteral("MSGDLG_1")).isEmpty());
}

TEST_F(LanguageFiles, CollectedFileGoesToUserDataWhenTheProgramFolderIsReadOnly) {
    // An ordinary file takes the place of the parent folder, so "plik/program" cannot be created
    // by any user. Taking away write permission would not stop a test that runs as root.
    QFile blocker(m_dir.filePath(QStringLiteral("plik")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SetProgramDir(m_dir.filePath(QStringLiteral("plik/program")));
    EXPECT_TRUE(TZorvLanguages::WritableLangDir().startsWith(UserDataDir()));
    TZorvLanguages l;
    l.Lines << QStringLiteral("F_A_F_A=TControl;Tytuł");
    EXPECT_TRUE(l.SaveCaptured());
    EXPECT_TRUE(QFileInfo(QDir(UserDataDir()).filePath(QStringLiteral("lang/default.txt"))).isFile());
    // The saved file is deleted here, so that its single line is not picked up from the user data
    // folder later on.
    QFile::remove(QDir(UserDataDir()).filePath(QStringLiteral("lang/default.txt")));
}

TEST_F(LanguageFiles, LanguageFilesAreListedOnce) {
    writeProgramFile(QStringLiteral("default.txt"), {QStringLiteral("A=msg;a")});
    writeProgramFile(QStringLiteral("inny.txt"), {QStringLiteral("A=msg;a")});
    TZorvLanguages l;
    QStringList files{QStringLiteral("stary")};
    // The list is replaced and not added to, so "stary" disappears. The name default.txt exists in
    // the program folder and in the source tree but is listed once. The result is false although
    // the list is filled, so it must not be taken for "nothing found".
    EXPECT_FALSE(l.GetLanguageFiles(files));
    EXPECT_TRUE(files.contains(QStringLiteral("inny.txt")));
    EXPECT_EQ(files.count(QStringLiteral("default.txt")), 1);
    EXPECT_FALSE(files.contains(QStringLiteral("stary")));
}

namespace {

// The message texts of the shipped file, by lower-cased key.
QHash<QString, QString> ShippedMessages() {
    QStringList lines;
    QHash<QString, QString> messages;
    // An unreadable file gives an empty map, so callers have to check for that before they trust a
    // missing key.
    if (!ReadAnsiLines(sourceDir() + QStringLiteral("/lang/default.txt"), lines))
        return messages;
    for (const QString& line : lines) {
        const LangEntry e = SplitLangLine(line);
        // The first entry of a key is kept, the same choice that GetMsg makes.
        if (e.kind == QLatin1String("msg") && !messages.contains(e.key.toLower()))
            messages.insert(e.key.toLower(), e.text);
    }
    return messages;
}

// Every key named in a string literal of the C++ files under `root` whose text is missing or empty.
QStringList KeysMissingFrom(const QString& root, const QHash<QString, QString>& messages, int& used) {
    // The quotes belong to the pattern, so a key counts only when it fills the whole literal. At
    // least one character must follow the underscore, which leaves out a bare "NAV_" that is
    // completed at run time.
    static const QRegularExpression literal(QStringLiteral("\"((?:MSGTXT|MSGDLG|MSGBOX|NAV)_[A-Za-z0-9_]+)\""));
    QStringList missing;
    used = 0;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            // An unreadable source file is reported like a missing key, so the check fails instead
            // of passing over its keys.
            missing << QStringLiteral("(unreadable) ") + path;
            continue;
        }
        const QString code = QString::fromUtf8(f.readAll());
        auto m = literal.globalMatch(code);
        while (m.hasNext()) {
            const QString key = m.next().captured(1);
            // Each occurrence is counted, found or not, so a caller can see that the pattern
            // matched at all.
            ++used;
            // An absent key yields an empty string here, so it is treated the same as a key whose
            // text is blank.
            if (messages.value(key.toLower()).trimmed().isEmpty())
                missing << key + QStringLiteral(" (") + QDir(root).relativeFilePath(path) + QLatin1Char(')');
        }
    }
    // A key missing several times in one file is reported once. Missing in two files it stays
    // twice, because the path is part of the entry.
    missing.removeDuplicates();
    return missing;
}

} // namespace

TEST(ShippedLanguageFile, IsWellFormedInTheCodePage) {
    QStringList lines;
    QString error;
    ASSERT_TRUE(ReadAnsiLines(sourceDir() + QStringLiteral("/lang/default.txt"), lines, &error)) << error.toStdString();
    QSet<QString> keys;
    for (const QString& line : lines) {
        const LangEntry e = SplitLangLine(line);
        // An empty line splits into an empty key, so the shipped file may not contain blank lines
        // either.
        ASSERT_FALSE(e.key.isEmpty()) << "a line without a key: " << line.toStdString();
        EXPECT_TRUE(e.kind == QLatin1String("msg") || e.kind == QLatin1String("TControl") ||
                    e.kind == QLatin1String("TMenuItem"))
            << line.toStdString();
        // Look-ups ignore case and take the first entry, so a second one differing only in case
        // could not be reached.
        EXPECT_FALSE(keys.contains(e.key.toLower())) << "a key twice: " << e.key.toStdString();
        keys.insert(e.key.toLower());
        EXPECT_FALSE(e.text.trimmed().isEmpty()) << line.toStdString();
        // The replacement character would mark a byte that has no character in the code page.
        EXPECT_FALSE(line.contains(QChar::ReplacementCharacter)) << line.toStdString();
    }
    // Read in the code page, Polish letters come out right (read as UTF-8 they would not).
    EXPECT_EQ(DecodeLangText(ShippedMessages().value(QStringLiteral("nav_nbtncancel"))), QStringLiteral("&Porzuć"));
}

TEST(ShippedLanguageFile, KeyCheckFindsKeysMissingFromTheFile) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QDir().mkpath(tmp.filePath(QStringLiteral("sub")));
    QFile f(tmp.filePath(QStringLiteral("sub/FU_Przyklad.cpp")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The sample names four complete keys. Two of them are in the shipped file, two are not, and
    // the last line holds only the start of a key.
    f.write("ShowDialog(1, GetMsg(QStringLiteral(\"MSGDLG_99999\")), 2, nullptr, 6, \"8\", true);\n"
            "SetStatusText(GetMsg(QStringLiteral(\"MSGTXT_1\")));\n"
            "labels << GetMsg(\"NAV_nbtnAdd_hint\") << GetMsg(\"NAV_nowy_hint\");\n"
            "const QString dynamic = QStringLiteral(\"NAV_\") + name; // built at run time: not checked\n");
    // Closing writes out the buffered text; before that the scan could find the file still empty.
    f.close();
    int used = 0;
    const QStringList missing = KeysMissingFrom(tmp.path(), ShippedMessages(), used);
    EXPECT_EQ(used, 4);
    EXPECT_EQ(missing, QStringList({QStringLiteral("MSGDLG_99999 (sub/FU_Przyklad.cpp)"),
                                    QStringLiteral("NAV_nowy_hint (sub/FU_Przyklad.cpp)")}));
}

// Every message key that the program's code names must have its text in the shipped language file. The
// whole source tree is read on every run, so keys added by any later code are covered as well.
TEST(ShippedLanguageFile, HoldsEveryKeyTheCodeUses) {
    const QHash<QString, QString> messages = ShippedMessages();
    // With an empty map each key in the sources would be reported missing, so the test stops here
    // when the file itself could not be read.
    ASSERT_FALSE(messages.isEmpty());
    int used = 0;
    const QStringList missing = KeysMissingFrom(sourceDir() + QStringLiteral("/src"), messages, used);
    EXPECT_TRUE(missing.isEmpty()) << "keys missing from lang/default.txt: "
                                   << missing.join(QStringLiteral(", ")).toStdString();
}
