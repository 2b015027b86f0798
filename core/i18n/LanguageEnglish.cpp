/*
 * Holds the English user-interface texts as constant data and publishes them as kEnglishStrings.
 * They are written as a plain array whose length the compiler counts; that length is checked
 * against kUiStringCount, and the array is then copied into the std::array type that the lists of
 * all languages share. LanguageTable returns this list for number 0 and for any number outside
 * 0..4, and GetUiString then picks the entry by its index. Position is thus the only link between
 * a number and its text: there is no key and no search.
 */
#include "core/i18n/LanguageTable.h"

namespace vantrel {

// The reference list: every other language holds the same strings under the same numbers.
namespace {

// An entry's index is its number; the numbers at the line ends are comments that the compiler does
// not check. Profile records store these numbers, so inserting, removing or moving an entry
// changes what a stored number shows: with a new line before "Copy" (36), a stored 37 would show
// "Copy" instead of "Cut". Equal texts are entries of their own and cannot be merged, such as
// "New" at 38 and 72, "CPI" at 9 and 93 or "Delete" at 73 and 128. The spaces in " Click" (3) and
// "VERSION: " (117) belong to the texts.
constexpr std::string_view kTable[] = {
    "LB",                                                                           // 0
    "RB",                                                                           // 1
    "MB",                                                                           // 2
    " Click",                                                                       // 3
    "Fire Key",                                                                     // 4
    "Control panel",                                                                // 5
    "Exit",                                                                         // 6
    "Macro",                                                                        // 7
    "Multimedia",                                                                   // 8
    "CPI",                                                                          // 9
    "Report rate",                                                                  // 10
    "Edit",                                                                         // 11
    "Windows",                                                                      // 12
    "Click",                                                                        // 13
    "Right Click",                                                                  // 14
    "Middle Button",                                                                // 15
    "Double Click",                                                                 // 16
    "Keyboard keys",                                                                // 17
    "Mouse click",                                                                  // 18
    "Combo Key",                                                                    // 19
    "Backward",                                                                     // 20
    "Forward",                                                                      // 21
    "Media player",                                                                 // 22
    "Prev Track",                                                                   // 23
    "Next Track",                                                                   // 24
    "Play / Pause",                                                                 // 25
    "Stop",                                                                         // 26
    "Mute",                                                                         // 27
    "Volume +",                                                                     // 28
    "Volume -",                                                                     // 29
    "CPI cycle",                                                                    // 30
    "CPI +",                                                                        // 31
    "CPI -",                                                                        // 32
    "Report rate cycle",                                                            // 33
    "Report rate+",                                                                 // 34
    "Report rate-",                                                                 // 35
    "Copy",                                                                         // 36
    "Cut",                                                                          // 37
    "New",                                                                          // 38
    "Open",                                                                         // 39
    "Paste",                                                                        // 40
    "Print",                                                                        // 41
    "Redo",                                                                         // 42
    "Save",                                                                         // 43
    "Select All",                                                                   // 44
    "Undo",                                                                         // 45
    "My computer",                                                                  // 46
    "HOME",                                                                         // 47
    "Close windows",                                                                // 48
    "Search",                                                                       // 49
    "Maximized",                                                                    // 50
    "Minimized",                                                                    // 51
    "Show Desktop",                                                                 // 52
    "Run",                                                                          // 53
    "Macro Manager",                                                                // 54
    "Select",                                                                       // 55
    "Disable",                                                                      // 56
    "WIN",                                                                          // 57
    "Mail",                                                                         // 58
    "WWW Search",                                                                   // 59
    "File",                                                                         // 60
    "Warning!",                                                                     // 61
    "CTRL",                                                                         // 62
    "ALT",                                                                          // 63
    "SHIFT",                                                                        // 64
    "The number of times (0~255,0 said button release end)",                        // 65
    "Repeated a specified number of times",                                         // 66
    "Repeat until the button is pressed again",                                     // 67
    "Repeat until the button release",                                              // 68
    "Start Recording",                                                              // 69
    "Stop Recording",                                                               // 70
    "The delay time between the recording button",                                  // 71
    "New",                                                                          // 72
    "Delete",                                                                       // 73
    "Repeat Delay Time",                                                            // 74
    "Delete Macro?",                                                                // 75
    "Rename",                                                                       // 76
    "English",                                                                      // 77
    "GENERAL",                                                                      // 78
    "CPI / LIGHT",                                                                  // 79
    "PROFILE",                                                                      // 80
    "Save Profile",                                                                 // 81
    "Load Profile",                                                                 // 82
    "Reset",                                                                        // 83
    "Restore All",                                                                  // 84
    "OK",                                                                           // 85
    "Cancel",                                                                       // 86
    "Apply",                                                                        // 87
    "Mouse Double Click Speed",                                                     // 88
    "WINDOWS: POINTER SPEED",                                                       // 89
    "VERTICAL SCROLL SPEED (MOUSE WHEEL)",                                          // 90
    "Enabled Mouse Acceleration / Enhance Pointer Precision",                       // 91
    "POLLING RATE",                                                                 // 92
    "CPI",                                                                          // 93
    "PROFILE COLOR",                                                                // 94
    "CPI COLOR",                                                                    // 95
    "BRIGHTNESS",                                                                   // 96
    "BREATHING",                                                                    // 97
    "CPI indicator",                                                                // 98
    "At least one key must be \"click.\"",                                          // 99
    "Reset current profile to factory settings",                                    // 100
    "Are you sure you want to reset the current profile to the factory settings?",  // 101
    "Reset All profile to factory settings",                                        // 102
    "Are you sure you want to reset all modes to the factory settings?",            // 103
    "We recommend saving before resetting your profile!",                           // 104
    "Before you start recording, please select the macro!",                         // 105
    "Sure to delete the selected macro?",                                           // 106
    "(Single key)",                                                                 // 107
    "Macro definitions",                                                            // 108
    "Key sequence",                                                                 // 109
    "Lower Power",                                                                  // 110
    "Moderate Power",                                                               // 111
    "High Power",                                                                   // 112
    "Home Base",                                                                    // 113
    "Button Setting",                                                               // 114
    "ADV. Setting",                                                                 // 115
    "Macro Setting",                                                                // 116
    "VERSION: ",                                                                    // 117
    "DRIVER RESET",                                                                 // 118
    "RESET TO FACTORY DEFAULT",                                                     // 119
    "1 PAGE (SCROLL A FULL PAGE)",                                                  // 120
    "WINDOWS: POINTER VISIBILITY",                                                  // 121
    "DISPLAY POINTER TRAILS",                                                       // 122
    "Start Record before",                                                          // 123
    "Start Record after",                                                           // 124
    "Insert Delay",                                                                 // 125
    "Insert Mouse Event",                                                           // 126
    "Edit Delay",                                                                   // 127
    "Delete",                                                                       // 128
    "Left",                                                                         // 129
    "Right",                                                                        // 130
    "Middle",                                                                       // 131
    "Forward",                                                                      // 132
    "Backward",                                                                     // 133
    "Down",                                                                         // 134
    "Up",                                                                           // 135
    "Click",                                                                        // 136
    "Button",                                                                       // 137
    "Repeat",                                                                       // 138
    "Number of times (range 0 to 20, 0 represents a simple keypress)",              // 139
};
// Works because kTable is declared without a size, so std::size gives the number of texts really
// written. With a fixed size, a forgotten entry would compile and leave an empty text at the end.
// The check sees the count only: two entries swapped, or one dropped and another added, still
// pass, and the numbers between them then show the wrong texts. A comma missing between two
// entries joins their literals into one, which lowers the count by one and is caught here.
static_assert(std::size(kTable) == kUiStringCount, "one text for every UiString");

}  // namespace

// std::to_array copies the views, not the characters; these stay in the string literals, which
// live as long as the program, so a view taken from this list does not dangle. It also drops the
// const of the elements, which makes the result exactly a LanguageStrings. The header has to be
// included above: a const object at namespace scope is local to its source file unless it was
// declared extern before, and LanguageTable could then not link to it. The initializer is a
// constant expression, so the list is ready before any dynamic initialization runs.
const LanguageStrings kEnglishStrings = std::to_array(kTable);

}  // namespace vantrel
