/*
 * Specifies how the INI functions read and write single keys and whole sections. Each test writes
 * a small file, calls the functions and checks the values or the raw text. Lookups ignore case,
 * while writes keep the spelling, comments and other keys already there.
 */
#include "core/common/IniFile.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace vantrel {
namespace {

using test::TempDir;

TEST(IniFile, SectionAndKeyNamesIgnoreCase) {
    TempDir dir;
    test::WriteText(dir / "c.ini", "[SETTING]\nvid=ABCD\n");
    EXPECT_EQ(ReadIniString(dir / "c.ini", "Setting", "VID"), "ABCD");
}

TEST(IniFile, MissingFileOrKeyReadsEmpty) {
    TempDir dir;
    // A missing file, section or key gives the same empty string, so callers cannot tell these
    // cases apart.
    EXPECT_EQ(ReadIniString(dir / "none.ini", "Setting", "VID"), "");
    test::WriteText(dir / "c.ini", "[Setting]\nPID=1\n");
    EXPECT_EQ(ReadIniString(dir / "c.ini", "Setting", "VID"), "");
    EXPECT_EQ(ReadIniString(dir / "c.ini", "Other", "PID"), "");
}

TEST(IniFile, ValuesAreTrimmedAndUnquoted) {
    TempDir dir;
    // Blanks around a value go first, then the quotes; the blank inside "a b" stays.
    test::WriteText(dir / "c.ini", "[Setting]\nWWW =  \"http://example.org\"  \nHelp= a b \n");
    EXPECT_EQ(ReadIniString(dir / "c.ini", "Setting", "WWW"), "http://example.org");
    EXPECT_EQ(ReadIniString(dir / "c.ini", "Setting", "Help"), "a b");
}

TEST(IniFile, WritingOneKeyKeepsTheOthersAndTheExistingSpelling) {
    TempDir dir;
    test::WriteText(dir / "c.ini", "; shipped settings\n[setting]\nVID=abc\nLanguage=2\n");
    // "LANGUAGE" finds the existing "Language=2" and changes only its value, while PID is not
    // there yet and gets added.
    ASSERT_TRUE(WriteIniString(dir / "c.ini", "Setting", "LANGUAGE", "3"));
    ASSERT_TRUE(WriteIniString(dir / "c.ini", "Setting", "PID", "0001"));
    EXPECT_EQ(ReadIniString(dir / "c.ini", "Setting", "VID"), "abc");
    EXPECT_EQ(ReadIniString(dir / "c.ini", "Setting", "Language"), "3");
    EXPECT_EQ(ReadIniString(dir / "c.ini", "Setting", "PID"), "0001");
    const std::string text = test::ReadText(dir / "c.ini");
    EXPECT_NE(text.find("; shipped settings"), std::string::npos);
    EXPECT_NE(text.find("Language=3"), std::string::npos);
    // The file spells it "[setting]", so finding "[Setting]" would mean that a second section had
    // been appended.
    EXPECT_EQ(text.find("[Setting]"), std::string::npos) << "one section, as first spelt";
}

TEST(IniFile, WriteCreatesTheFileAndFailsQuietlyWhereItCannot) {
    TempDir dir;
    ASSERT_TRUE(WriteIniString(dir / "new.ini", "Setting", "DPI", "-1"));
    EXPECT_EQ(ReadIniString(dir / "new.ini", "Setting", "DPI"), "-1");
    // The file is created when absent, but its parent folders are not.
    EXPECT_FALSE(WriteIniString(dir / "no/such/dir.ini", "Setting", "DPI", "-1"));
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

TEST(IniFile, SectionKeysComeInFileOrder) {
    test::TempDir dir;
    // "z" stands before "a", so a sorted result would fail. The commas stay part of the value, and
    // "m=" still counts as an entry with an empty value.
    test::WriteText(dir / "s.ini", "[BUTTONPOS]\nz=Last,1,2,3,4\na=First,5,6,7,8\nm=\n");
    const auto entries = ReadIniSection(dir / "s.ini", "buttonpos");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (std::pair<std::string, std::string>{"z", "Last,1,2,3,4"}));
    EXPECT_EQ(entries[1].first, "a");
    EXPECT_EQ(entries[2].second, "");
    EXPECT_TRUE(ReadIniSection(dir / "none.ini", "BUTTONPOS").empty());
}

}  // namespace
}  // namespace vantrel
