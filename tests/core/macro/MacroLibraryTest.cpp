/*
 * Checks the macro library file: its size, its checksum, and what MacroEditor does when the file
 * is missing, damaged or cannot be written. The helpers build a file image in memory, and tests
 * then spoil one property of it before loading. A rejected file is replaced by an empty library
 * and kept under a second name, while a valid one is left as it was on disk.
 */
#include "core/macro/MacroLibrary.h"

#include <gtest/gtest.h>

#include "core/macro/MacroEditor.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

using test::TempDir;

std::vector<uint8_t> EmptyLibraryFile() {
    std::vector<uint8_t> bytes(MacroLibrary::kSize, 0);
    // An empty library is all zeros except for its checksum in the last two bytes, low byte first:
    // 0x51, 0x38 reads as 0x3851.
    bytes[8802] = 0x51;
    bytes[8803] = 0x38;
    return bytes;
}

std::vector<uint8_t> LibraryWith(int count, const std::u16string& firstName) {
    MacroLibrary library;
    library.SetCount(count);
    ButtonSlot slot = BlankMacroSlot();
    slot.SetSlotName(firstName);
    library.SetRecord(0, slot);
    // Comes last because the checksum covers the count and records set before it. It also makes
    // the 101-macro file correct in all but its count, so that the count alone must get it
    // rejected.
    library.StoreChecksum();
    return {library.Bytes().begin(), library.Bytes().end()};
}

TEST(LibraryChecksum, OfAnEmptyLibraryIsTheSeed) {
    EXPECT_EQ(LibraryChecksum(MacroLibrary::Image{}), 0x3851);
    MacroLibrary::Image image{};
    // This is the last byte the sum covers: 0x3851 + 2 = 0x3853.
    image[8801] = 2;
    image[8802] = 0xFF;  // the checksum itself is not counted
    EXPECT_EQ(LibraryChecksum(image), 0x3853);
}

struct BadFile {
    const char* What;
    std::vector<uint8_t> Bytes;
};

class MacroFileValidation : public ::testing::TestWithParam<BadFile> {};

TEST_P(MacroFileValidation, ReplacesABadFileWithAnEmptyLibrary) {
    TempDir dir;
    test::WriteBytes(dir / "config/macro.zef", GetParam().Bytes);
    MacroEditor editor(dir / "config/macro.zef");
    EXPECT_FALSE(editor.LoadMacroLibrary(true)) << GetParam().What;
    EXPECT_EQ(editor.Library.Count(), 0);
    EXPECT_TRUE(editor.Names.empty());
    EXPECT_EQ(test::ReadBytes(dir / "config/macro.zef"), EmptyLibraryFile());
    EXPECT_EQ(test::ReadBytes(dir / "config/macro.zef.damaged"), GetParam().Bytes)
        << "the damaged file is kept aside";
}

std::vector<uint8_t> Resized(std::vector<uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> Flipped(std::vector<uint8_t> bytes, std::size_t at) {
    bytes[at] ^= 1;
    return bytes;
}

// The sizes are one byte below and one above the valid 8804. One flip hits the checksum itself,
// the other a data byte, and either way the two no longer agree.
INSTANTIATE_TEST_SUITE_P(
    Files, MacroFileValidation,
    ::testing::Values(BadFile{"8803 bytes", Resized(LibraryWith(1, u"A"), 8803)},
                      BadFile{"8805 bytes", Resized(LibraryWith(1, u"A"), 8805)},
                      BadFile{"101 macros", LibraryWith(101, u"A")},
                      BadFile{"bad checksum", Flipped(LibraryWith(1, u"A"), 8803)},
                      BadFile{"changed byte", Flipped(LibraryWith(1, u"A"), 100)},
                      BadFile{"empty", {}}));

TEST(MacroFile, MissingFileAndFolderAreCreatedEmpty) {
    TempDir dir;
    MacroEditor editor(dir / "config/macro.zef");
    EXPECT_FALSE(editor.LoadMacroLibrary(true));
    EXPECT_EQ(test::ReadBytes(dir / "config/macro.zef"), EmptyLibraryFile());
}

TEST(MacroFile, ValidFileIsListedWithNamesCutToFifteenUnits) {
    TempDir dir;
    MacroLibrary library;
    library.SetCount(2);
    ButtonSlot slot = BlankMacroSlot();
    for (int unit = 0; unit < 16; ++unit) {  // sixteen units, no terminator
        // Writes the low byte of each 16-bit unit, filling bytes 0 to 31 and leaving no room for a
        // terminator.
        slot.Bytes()[2 * unit] = static_cast<uint8_t>('a' + unit);
    }
    library.SetRecord(0, slot);
    slot.SetSlotName(u"Second");
    library.SetRecord(1, slot);
    library.StoreChecksum();
    test::WriteBytes(dir / "macro.zef", {library.Bytes().begin(), library.Bytes().end()});
    MacroEditor editor(dir / "macro.zef");
    ASSERT_TRUE(editor.LoadMacroLibrary(true));
    EXPECT_EQ(editor.Names, (std::vector<std::u16string>{u"abcdefghijklmno", u"Second"}));
    // Byte 30 starts the sixteenth unit. Loading turned its p into a terminator in memory only, as
    // the comparison with the file below shows.
    EXPECT_EQ(editor.Library.Record(0).Bytes()[30], 0);
    EXPECT_EQ(ParseMacroFile(dir / "macro.zef")->Bytes(), library.Bytes()) << "read only";
}

TEST(MacroFile, UnwritableFolderKeepsTheLibraryInMemory) {
    TempDir dir;
    // A plain file takes the folder's name, so nothing can be created beneath it.
    test::WriteText(dir / "config", "a file, not a folder");
    MacroEditor editor(dir / "config/macro.zef");
    editor.LoadMacroLibrary(true);
    EXPECT_EQ(editor.AddMacro(), 0);
    EXPECT_FALSE(editor.SaveMacroLibrary());
    EXPECT_EQ(editor.Library.Count(), 1);
}

}  // namespace
}  // namespace vantrel
