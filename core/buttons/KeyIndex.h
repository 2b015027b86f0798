#pragma once

// The program's one-byte key numbering, used in button functions and macros. Only the keys that
// code refers to by name are listed; the full table of names lives with the macro key tables.

#include <cstdint>

namespace vantrel {

using KeyIndex = uint8_t;

namespace key {
constexpr KeyIndex kNone = 0;
constexpr KeyIndex kLetterA = 1;  // letters A..Z are 1..26
constexpr KeyIndex kSpacebar = 57;
constexpr KeyIndex kF1 = 69;  // F1..F12 are 69..80
constexpr KeyIndex kWwwSearch = 113;
constexpr KeyIndex kWwwHome = 115;
constexpr KeyIndex kEMail = 116;
constexpr KeyIndex kMute = 117;
constexpr KeyIndex kVolumeDown = 118;
constexpr KeyIndex kVolumeUp = 119;
constexpr KeyIndex kPlayPause = 120;
constexpr KeyIndex kStop = 121;
constexpr KeyIndex kPrevTrack = 122;
constexpr KeyIndex kNextTrack = 123;
constexpr KeyIndex kMediaSelect = 124;
constexpr KeyIndex kMyComputer = 125;
constexpr KeyIndex kLeftCtrl = 127;
constexpr KeyIndex kLeftShift = 129;
constexpr KeyIndex kLeftAlt = 131;
constexpr KeyIndex kLeftWin = 133;
constexpr KeyIndex kMouseLeft = 135;
constexpr KeyIndex kMouseRight = 136;
constexpr KeyIndex kMouseMiddle = 137;
constexpr KeyIndex kMouseBackward = 138;
constexpr KeyIndex kMouseForward = 139;
// The mouse has a position for every index below this one, including a few that name no key.
constexpr int kIndexCount = 142;

constexpr KeyIndex Letter(char upper) {
    return static_cast<KeyIndex>(kLetterA + (upper - 'A'));
}
constexpr KeyIndex Function(int number) {
    return static_cast<KeyIndex>(kF1 + (number - 1));
}
}  // namespace key

}  // namespace vantrel
