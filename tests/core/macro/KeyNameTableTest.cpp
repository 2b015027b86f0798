/*
 * Pins down the table that names virtual keys and gives them the key index stored in macros. One
 * group of tests reads table rows directly, one goes through LookupVirtualKey with the extended
 * flag, and one goes back from an index with LookupKeyIndex and KeyIndexName. The last test joins
 * both directions and checks that a key recorded as an index gets the same name when read back.
 * Index 0 means throughout that a key has a name but cannot be stored.
 */
#include "core/macro/KeyNameTable.h"

#include <gtest/gtest.h>

#include <set>

namespace vantrel {
namespace {

TEST(KeyNameTable, HasOneHundredTwentyOneUsableRowsWithUniqueIndexes) {
    std::set<KeyIndex> indexes;
    int usable = 0;
    for (const KeyNameRow& row : KeyNameTable) {
        EXPECT_FALSE(row.Name.empty());
        // Rows such as F13 or 0x07 have a name but index 0, so they are left out of the count and
        // of the uniqueness check.
        if (row.Index != 0) {
            ++usable;
            indexes.insert(row.Index);
        }
    }
    EXPECT_EQ(usable, 121);
    // The set drops duplicates, so it holds 121 entries only if no two usable rows share an index.
    EXPECT_EQ(indexes.size(), 121u);
}

struct Row {
    int VirtualKey;
    const char* Name;
    KeyIndex Index;
};

class KeyNameRows : public ::testing::TestWithParam<Row> {};

TEST_P(KeyNameRows, AreExactlyAsListed) {
    // The virtual key is the subscript itself, so a listed row must lie within the table.
    EXPECT_EQ(KeyNameTable[GetParam().VirtualKey].Name, GetParam().Name);
    EXPECT_EQ(KeyNameTable[GetParam().VirtualKey].Index, GetParam().Index);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, KeyNameRows,
    ::testing::Values(Row{65, "A", 1}, Row{90, "Z", 26}, Row{49, "1", 28}, Row{48, "0", 37},
                      Row{112, "F1", 69}, Row{123, "F12", 80}, Row{96, "NPAD 0", 93},
                      Row{105, "NPAD 9", 102}, Row{8, "Backspace", 41}, Row{9, "TAB", 42},
                      Row{13, "Enter", 50}, Row{32, "Spacebar", 57}, Row{93, "Menu", 84},
                      Row{110, "NPAD .", 105}, Row{163, "R-CTRL", 128},
                      Row{168, "WWW Refresh", 112}, Row{169, "WWW Stop", 111},
                      Row{183, "Calculator", 126}, Row{186, ";:", 47}, Row{192, "`~", 27},
                      Row{220, "\\|", 45}, Row{222, "'\"", 48}, Row{1, "VK_LBUTTON", 0},
                      Row{124, "F13", 0}, Row{135, "F24", 0}, Row{7, "0x07", 0},
                      Row{255, "0xFF", 0}));

struct Lookup {
    int VirtualKey;
    bool Extended;
    const char* Name;
    KeyIndex Index;
};

class LookupVirtualKeys : public ::testing::TestWithParam<Lookup> {};

TEST_P(LookupVirtualKeys, ReadTheExtendedFlag) {
    const KeyLookup found = LookupVirtualKey(GetParam().VirtualKey, GetParam().Extended);
    EXPECT_EQ(found.Name, GetParam().Name);
    EXPECT_EQ(found.Index, GetParam().Index);
}

// The flag separates keys that share a code: 37 is Left (60) when extended and NPAD 4 (97) when
// not. Codes outside the table, 256 and -1, give an empty name and index 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, LookupVirtualKeys,
    ::testing::Values(Lookup{13, false, "Enter", 50}, Lookup{13, true, "NPAD Enter", 108},
                      Lookup{37, true, "Left", 60}, Lookup{37, false, "NPAD 4", 97},
                      Lookup{36, false, "NPAD 7", 100}, Lookup{46, false, "NPAD .", 105},
                      Lookup{46, true, "Delete", 59}, Lookup{12, false, "NPAD 5", 98},
                      Lookup{160, false, "L-SHIFT", 129}, Lookup{161, true, "R-SHIFT", 130},
                      Lookup{256, false, "", 0}, Lookup{-1, false, "", 0},
                      Lookup{124, false, "F13", 0}));

struct Inverse {
    int Index;
    // Empty when no key records as this index.
    std::optional<VirtualKey> Key;
    const char* Name;
};

class LookupKeyIndexes : public ::testing::TestWithParam<Inverse> {};

TEST_P(LookupKeyIndexes, FindTheKeyTheIndexWasRecordedFrom) {
    EXPECT_EQ(LookupKeyIndex(GetParam().Index), GetParam().Key) << GetParam().Index;
    EXPECT_EQ(KeyIndexName(GetParam().Index), GetParam().Name);
}

// Several codes can share an index, and the inverse settles on one. Code 36 without the flag
// records as 100, yet 100 leads back to 103; likewise 46 records as 105, which leads back to 110.
INSTANTIATE_TEST_SUITE_P(Indexes, LookupKeyIndexes,
                         ::testing::Values(Inverse{60, VirtualKey{37, true}, "Left"},
                                           Inverse{100, VirtualKey{103, false}, "NPAD 7"},
                                           Inverse{108, VirtualKey{13, true}, "NPAD Enter"},
                                           Inverse{50, VirtualKey{13, false}, "Enter"},
                                           Inverse{58, VirtualKey{45, true}, "Insert"},
                                           Inverse{105, VirtualKey{110, false}, "NPAD ."},
                                           Inverse{129, VirtualKey{160, false}, "L-SHIFT"},
                                           Inverse{40, std::nullopt, ""},
                                           Inverse{0, std::nullopt, ""},
                                           Inverse{135, std::nullopt, ""},
                                           Inverse{142, std::nullopt, ""}));

TEST(KeyNameTable, EveryUsableKeyNamesTheSameAfterAStoreAndReload) {
    for (int vk = 0; vk < kVirtualKeyCount; ++vk) {
        for (bool extended : {false, true}) {
            const KeyLookup recorded = LookupVirtualKey(vk, extended);
            // An index of 0 reads back as an empty name, so F13 and its like would fail the
            // comparison below.
            if (recorded.Index == 0) {
                continue;
            }
            // Names are compared rather than codes, because a code such as 36 does not come back
            // as itself.
            EXPECT_EQ(KeyIndexName(recorded.Index), recorded.Name) << vk << " " << extended;
        }
    }
}

}  // namespace
}  // namespace vantrel
