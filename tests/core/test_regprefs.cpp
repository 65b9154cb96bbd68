/*
 * Checks how preferences are written, read and deleted by section and name, and what the readers
 * give when a value is missing, empty, unparsable or no plain text. The fixture sets the QSettings
 * folder before each test, and the application name then picks the place within it. Integers and
 * booleans are stored as text, so several tests write with a typed function and read the raw
 * string back to see the stored form.
 */
#include "U_RegPrefs.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kalvero;

namespace {
// Every test writes its preferences into a folder of its own.
class RegPrefs : public ::testing::Test {
protected:
    // Has to run before a test makes its first QSettings, because setPath affects only objects
    // constructed afterwards. The two formats keep separate paths, so both are set. If the folder
    // could not be made, the failed ASSERT keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    }
    // Lets QSettings work out the path from organisation and application name, so the test that
    // damages the file needs no knowledge of the platform's file naming.
    QString settingsFile() const {
        return QSettings(QStringLiteral("Hestrin"), QCoreApplication::applicationName()).fileName();
    }
    // Googletest builds a new fixture for each test, and QTemporaryDir removes its folder on
    // destruction, so no value passes from one test to the next.
    QTemporaryDir m_dir;
};
} // namespace

// A caller cannot tell an empty value from one never written: both read as the sentinel text, and
// the integer reader gives its default for both.
TEST_F(RegPrefs, MissingAndEmptyValuesReadAsTheSentinelAndTheCallersDefault) {
    EXPECT_EQ(ReadRegValue(QStringLiteral("Config"), QStringLiteral("Nigdy")),
              QStringLiteral("!PREFS_OPERATION_ERROR!"));
    EXPECT_EQ(ReadRegInteger(QStringLiteral("Config"), QStringLiteral("Nigdy"), 42), 42);
    // Asked with both defaults, since one alone could not tell the caller's default from a fixed
    // answer.
    EXPECT_TRUE(ReadRegBool(QStringLiteral("Config"), QStringLiteral("Nigdy"), true));
    EXPECT_FALSE(ReadRegBool(QStringLiteral("Config"), QStringLiteral("Nigdy"), false));

    ASSERT_TRUE(WriteRegValue(QStringLiteral("Config"), QStringLiteral("Pusty"), QString()));
    EXPECT_EQ(ReadRegValue(QStringLiteral("Config"), QStringLiteral("Pusty")), PrefsOperationError);
    EXPECT_EQ(ReadRegInteger(QStringLiteral("Config"), QStringLiteral("Pusty"), 5), 5);
}

TEST_F(RegPrefs, TypedReadersAndWriters) {
    // Surrounding blanks are accepted (" 1 " is 1), but "12a" and "1.0" are no integers and give
    // -7. The boolean default covers absent values only: "yes" and "2" are present, so they read
    // as false although the default is true. Only the number 1 reads as true.
    const struct {
        const char* stored;
        int asInteger; // with default -7
        bool asBool;   // with default true
    } cases[] = {
        {"12", 12, false},  {"1", 1, true},     {" 1 ", 1, true},  {"0", 0, false},    {"2", 2, false},
        {"yes", -7, false}, {"12a", -7, false}, {"-3", -3, false}, {"1.0", -7, false},
    };
    for (const auto& c : cases) {
        WriteRegString(QStringLiteral("Config"), QStringLiteral("V"), QString::fromUtf8(c.stored));
        EXPECT_EQ(ReadRegInteger(QStringLiteral("Config"), QStringLiteral("V"), -7), c.asInteger) << c.stored;
        EXPECT_EQ(ReadRegBool(QStringLiteral("Config"), QStringLiteral("V"), true), c.asBool) << c.stored;
    }
    WriteRegInteger(QStringLiteral("Config"), QStringLiteral("N"), -15);
    EXPECT_EQ(ReadRegValue(QStringLiteral("Config"), QStringLiteral("N")), QStringLiteral("-15"));
    WriteRegBool(QStringLiteral("Config"), QStringLiteral("B"), true);
    EXPECT_EQ(ReadRegValue(QStringLiteral("Config"), QStringLiteral("B")), QStringLiteral("1"));
    WriteRegBool(QStringLiteral("Config"), QStringLiteral("B"), false);
    EXPECT_EQ(ReadRegValue(QStringLiteral("Config"), QStringLiteral("B")), QStringLiteral("0"));
    // Texts come back exactly, separators and Polish letters included.
    const QString text = QStringLiteral("Łódź, ul. Żółta 5; \"A=B\" \\ / %");
    WriteRegString(QStringLiteral("Export"), QStringLiteral("Folder"), text);
    EXPECT_EQ(ReadRegValue(QStringLiteral("Export"), QStringLiteral("Folder")), text);
}

TEST_F(RegPrefs, SectionsWithBackslashesAndDeletion) {
    ASSERT_TRUE(WriteRegValue(QStringLiteral("LoginPrefs"), QStringLiteral("ServerName"), QStringLiteral("(LOCAL)")));
    ASSERT_TRUE(
        WriteRegValue(QStringLiteral("LoginPrefs\\ServerList"), QStringLiteral("Server1"), QStringLiteral("A")));
    ASSERT_TRUE(
        WriteRegValue(QStringLiteral("LoginPrefs\\ServerList"), QStringLiteral("Server2"), QStringLiteral("B")));
    EXPECT_EQ(ReadRegValue(QStringLiteral("LoginPrefs\\ServerList"), QStringLiteral("Server2")), QStringLiteral("B"));
    EXPECT_EQ(ReadRegValue(QStringLiteral("LoginPrefs"), QStringLiteral("Server2")), PrefsOperationError)
        << "a sub-section's values are not the section's";

    // The result tells whether anything was removed: a second deletion and an unknown section both
    // give false.
    EXPECT_TRUE(DeleteRegValue(QStringLiteral("LoginPrefs\\ServerList"), QStringLiteral("Server1")));
    EXPECT_FALSE(DeleteRegValue(QStringLiteral("LoginPrefs\\ServerList"), QStringLiteral("Server1")));
    EXPECT_FALSE(DeleteRegValue(QStringLiteral("NieMa"), QStringLiteral("X")));
    EXPECT_EQ(ReadRegValue(QStringLiteral("LoginPrefs\\ServerList"), QStringLiteral("Server1")), PrefsOperationError);

    WriteRegValue(QStringLiteral("WinPrefs\\F_DokList"), QStringLiteral("Width"), QStringLiteral("800"));
    WriteRegValue(QStringLiteral("WinPrefs\\F_DokList"), QStringLiteral("Height"), QStringLiteral("600"));
    WriteRegValue(QStringLiteral("WinPrefs\\F_Inny"), QStringLiteral("Width"), QStringLiteral("300"));
    // An empty name stands for the whole section, so Width and Height go together while the
    // neighbouring F_Inny keeps its 300.
    EXPECT_TRUE(DeleteRegValue(QStringLiteral("WinPrefs\\F_DokList"), QString()));
    EXPECT_EQ(ReadRegValue(QStringLiteral("WinPrefs\\F_DokList"), QStringLiteral("Width")), PrefsOperationError);
    EXPECT_EQ(ReadRegValue(QStringLiteral("WinPrefs\\F_DokList"), QStringLiteral("Height")), PrefsOperationError);
    EXPECT_EQ(ReadRegValue(QStringLiteral("WinPrefs\\F_Inny"), QStringLiteral("Width")), QStringLiteral("300"));

    // Removing a section removes its sub-sections.
    EXPECT_TRUE(DeleteRegValue(QStringLiteral("LoginPrefs"), QString()));
    EXPECT_EQ(ReadRegValue(QStringLiteral("LoginPrefs\\ServerList"), QStringLiteral("Server2")), PrefsOperationError);
    EXPECT_FALSE(DeleteRegValue(QStringLiteral("LoginPrefs"), QString()));
}

TEST_F(RegPrefs, AnotherApplicationTitleRunsOnDefaults) {
    WriteRegInteger(QStringLiteral("Config"), QStringLiteral("NoteCheck"), 9);
    const QString title = QCoreApplication::applicationName();
    // The application name is part of where the values are kept, so under the changed name the 9
    // is not found and the default 3 comes back.
    QCoreApplication::setApplicationName(title + QStringLiteral(" 2"));
    EXPECT_EQ(ReadRegInteger(QStringLiteral("Config"), QStringLiteral("NoteCheck"), 3), 3);
    // The name is global to the process; left changed, it would move the settings of later tests
    // too.
    QCoreApplication::setApplicationName(title);
    EXPECT_EQ(ReadRegInteger(QStringLiteral("Config"), QStringLiteral("NoteCheck"), 3), 9);
}

TEST_F(RegPrefs, LanguageChoiceLivesAtTheOrganisation) {
    ASSERT_TRUE(WriteOrgValue(QStringLiteral("language"), QStringLiteral("english.txt")));
    EXPECT_EQ(ReadOrgValue(QStringLiteral("language")), QStringLiteral("english.txt"));
    // QSettings by default falls back from an application's settings to those of its organisation.
    // The sentinel shows that ReadRegValue does not pass such a value off as the application's
    // own.
    EXPECT_EQ(ReadRegValue(QString(), QStringLiteral("language")), PrefsOperationError);
}

TEST_F(RegPrefs, ValuesOfAnotherKindOrABrokenFileGiveDefaults) {
    {
        // The block ends the object's life before the reads, and its destructor writes pending
        // changes out. A list of two strings is no single text, so it reads as absent.
        QSettings s(QStringLiteral("Hestrin"), QCoreApplication::applicationName());
        s.setValue(QStringLiteral("Config/Lista"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
    }
    EXPECT_EQ(ReadRegValue(QStringLiteral("Config"), QStringLiteral("Lista")), PrefsOperationError);
    EXPECT_EQ(ReadRegInteger(QStringLiteral("Config"), QStringLiteral("Lista"), 4), 4);

    QFile f(settingsFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // An unclosed section header, control bytes, bytes that are not valid UTF-8 and a key without
    // a value. The readers must answer with their defaults, and closing the file first makes sure
    // the bytes are written before they look.
    f.write("[Config\n\x01\x02=\xff\xfe\nNoteCheck");
    f.close();
    EXPECT_EQ(ReadRegInteger(QStringLiteral("Config"), QStringLiteral("NoteCheck"), 3), 3);
    EXPECT_TRUE(ReadRegBool(QStringLiteral("Config"), QStringLiteral("NoteCheck"), true));
}
