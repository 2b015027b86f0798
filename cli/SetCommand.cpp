// vantrel-ctl set N KEY VALUE: edits one field of a profile, range-checked, and saves it.

#include <algorithm>
#include <functional>
#include <map>

#include "cli/CtlSession.h"
#include "core/buttons/ButtonFunctionTable.h"
#include "core/common/FileIo.h"
#include "core/common/IntegerText.h"
#include "core/common/Utf16.h"
#include "core/macro/MacroEditor.h"
#include "core/profile/CpiStepTable.h"

namespace vantrel {

namespace {

// Both ends are allowed values.
struct Range {
    int Min, Max;
};

// Text that does not parse and a number out of range get the same message. Callers rely on the
// range when they narrow the result to uint8_t.
int Number(const std::string& key, const std::string& text, Range range) {
    const auto value = ParseInteger(text);
    if (!value || *value < range.Min || *value > range.Max) {
        throw UsageError(key + " takes a number from " + std::to_string(range.Min) + " to " +
                         std::to_string(range.Max) + ", not \"" + text + "\"");
    }
    return *value;
}

bool OnOff(const std::string& key, const std::string& text) {
    if (text == "on" || text == "1") {
        return true;
    }
    if (text == "off" || text == "0") {
        return false;
    }
    throw UsageError(key + " takes on or off, not \"" + text + "\"");
}

// "R,G,B" with each level 0..9.
ColourLevels Colour(const std::string& key, const std::string& text) {
    ColourLevels c;
    uint8_t* parts[] = {&c.Red, &c.Green, &c.Blue};
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        // In the last round comma is npos, so the length passed to substr reaches past the end and
        // takes the rest of the text.
        const std::size_t comma = text.find(',', start);
        // A comma must follow the first two parts and not the third: "1,2" fails at i = 1, where
        // none is found, and "1,2,3,4" at i = 2, where there is one too many.
        if ((i < 2) != (comma != std::string::npos)) {
            throw UsageError(key + " takes three levels R,G,B from 0 to 9, not \"" + text + "\"");
        }
        *parts[i] = static_cast<uint8_t>(Number(key, text.substr(start, comma - start), {0, 9}));
        start = comma + 1;
    }
    return c;
}

// Takes either a CPI value from the table or a step index, and returns the index. Values are tried
// first, so a number that could be both is read as a CPI value. Any other text must be an index
// from 0 to the table's last.
int CpiStep(const std::string& key, const std::string& text) {
    for (std::size_t step = 0; step < CpiStepTable.size(); ++step) {
        if (text == std::to_string(CpiStepTable[step])) {
            return static_cast<int>(step);
        }
    }
    return Number(key, text, {0, static_cast<int>(CpiStepTable.size()) - 1});
}

uint8_t RateCode(const std::string& key, const std::string& text) {
    // Each code is the rate divided by 125, so 500 gives 4. Keys are compared as text, so "0500"
    // is refused.
    const std::map<std::string, uint8_t> rates = {{"125", 1}, {"250", 2}, {"500", 4}, {"1000", 8}};
    const auto it = rates.find(text);
    if (it == rates.end()) {
        throw UsageError(key + " takes 125, 250, 500 or 1000, not \"" + text + "\"");
    }
    return it->second;
}

using Setter =
    std::function<void(MouseProfile&, AppSettings&, const std::string& key, const std::string&)>;

// Maps each key to the function that checks and stores its value. The check runs before the
// profile or the settings change, so a UsageError leaves both as they were. The key is passed
// along so that shared helpers can name it in their messages.
std::map<std::string, Setter> Setters() {
    std::map<std::string, Setter> setters = {
        {"rate", [](MouseProfile& p, AppSettings&, const std::string& k,
                    const std::string& v) { p.SetReportRate(RateCode(k, v)); }},
        {"level",
         [](MouseProfile& p, AppSettings&, const std::string& k, const std::string& v) {
             // Typed levels count from 1 and stored ones from 0: "3" is stored as 2.
             p.SetSelectedCpiLevel(static_cast<uint8_t>(Number(k, v, {1, kCpiLevelCount}) - 1));
         }},
        {"indicator", [](MouseProfile&, AppSettings& s, const std::string& k,
                         const std::string& v) { s.DpiIndicator = OnOff(k, v) ? 1 : 0; }},
        {"colour", [](MouseProfile& p, AppSettings&, const std::string& k,
                      const std::string& v) { p.SetProfileColor(Colour(k, v)); }},
        {"breathing", [](MouseProfile& p, AppSettings&, const std::string& k,
                         const std::string& v) { p.SetBreathMode(OnOff(k, v) ? 1 : 0); }},
        {"brightness",
         [](MouseProfile& p, AppSettings&, const std::string& k, const std::string& v) {
             p.SetLightLevel(static_cast<uint8_t>(Number(k, v, {0, 3})));
         }},
        {"breath-speed",
         [](MouseProfile& p, AppSettings&, const std::string& k, const std::string& v) {
             p.SetBreathSpeed(static_cast<uint8_t>(Number(k, v, {0, 3})));
         }},
        {"wake-on-motion", [](MouseProfile& p, AppSettings&, const std::string& k,
                              const std::string& v) { p.SetMotionWakeup(OnOff(k, v) ? 1 : 0); }},
        {"pointer-speed",
         [](MouseProfile& p, AppSettings&, const std::string& k, const std::string& v) {
             p.SetPointerSpeed(Number(k, v, {1, 20}));
         }},
        {"acceleration",
         [](MouseProfile& p, AppSettings&, const std::string& k, const std::string& v) {
             p.SetEnhancePointerPrecision(OnOff(k, v) ? 1 : 0);
         }},
        {"double-click",
         [](MouseProfile& p, AppSettings&, const std::string& k, const std::string& v) {
             p.SetDoubleClickTime(Number(k, v, {200, 900}));
         }},
        {"wheel-lines",
         [](MouseProfile& p, AppSettings&, const std::string& k, const std::string& v) {
             p.SetWheelScrollLines(Number(k, v, {1, 10}));
         }},
        {"wheel-page", [](MouseProfile& p, AppSettings&, const std::string& k,
                          const std::string& v) { p.SetWheelOnePage(OnOff(k, v) ? 1 : 0); }},
        {"trails", [](MouseProfile& p, AppSettings&, const std::string& k,
                      const std::string& v) { p.SetPointerTrailsOn(OnOff(k, v) ? 1 : 0); }},
        {"trails-length",
         [](MouseProfile& p, AppSettings&, const std::string& k, const std::string& v) {
             p.SetPointerTrailsLength(Number(k, v, {1, 6}));
         }},
    };
    // Adds three keys for each level; j = 0 gives cpi1.enabled, cpi1.step and cpi1.colour.
    for (int j = 0; j < kCpiLevelCount; ++j) {
        const std::string prefix = "cpi" + std::to_string(j + 1) + ".";
        // j is captured by value because the setter runs after the loop has ended, when a
        // reference to j would dangle.
        setters[prefix + "enabled"] = [j](MouseProfile& p, AppSettings&, const std::string& k,
                                          const std::string& v) {
            // The level is read whole, changed in one field and written back, so its other fields
            // keep their values.
            CpiLevel level = p.Cpi(j);
            level.Enabled = OnOff(k, v);
            p.SetCpi(j, level);
        };
        setters[prefix + "step"] = [j](MouseProfile& p, AppSettings&, const std::string& k,
                                       const std::string& v) {
            CpiLevel level = p.Cpi(j);
            level.Step = static_cast<uint8_t>(CpiStep(k, v));
            p.SetCpi(j, level);
        };
        setters[prefix + "colour"] = [j](MouseProfile& p, AppSettings&, const std::string& k,
                                         const std::string& v) {
            CpiLevel level = p.Cpi(j);
            level.Colour = Colour(k, v);
            p.SetCpi(j, level);
        };
    }
    return setters;
}

}  // namespace

namespace {

// A catalogue function by its English name or menu-item name (case ignored), or a macro of the
// library by its exact name. Functions that need an editor (combinations, repeats) are refused.
ButtonSlot FunctionByName(CtlSession& s, const std::string& name) {
    auto lower = [](std::string t) {
        std::transform(t.begin(), t.end(), t.begin(), ::tolower);
        return t;
    };
    const auto& table = ButtonFunctionTable();
    // The first matching row wins, and functions come before macros: a macro that shares its name
    // with a function here cannot be reached by that name.
    for (std::size_t row = row::kFirstPlainRow; row < table.size(); ++row) {
        if (lower(std::string(table[row].EnglishName)) == lower(name) ||
            lower(std::string(table[row].MenuItem)) == lower(name)) {
            ButtonSlot slot;
            slot.SetFunction(table[row].Function);
            return slot;
        }
    }
    // The library is read from disk only once no function has matched.
    MacroEditor library(s.Paths.ConfigDir() / "macro.zef");
    library.LoadMacroLibrary(true);
    const int macro = library.FindMacroByName(ToUtf16(name));
    if (macro >= 0) {
        return library.Library.Record(macro);
    }
    throw UsageError("no function or macro named \"" + name +
                     "\" (functions: Click, Right Click, Copy, CPI cycle, Disable, ...; macros: "
                     "vantrel-ctl macros)");
}

void SetButton(CtlSession& s, int number, const CtlArgs& args, std::ostream& out) {
    // The four are the profile number, the word "button", the button and the function.
    if (args.size() != 4) {
        throw UsageError("usage: vantrel-ctl set N button B FUNCTION");
    }
    const int button = Number("button", args[2], {1, kButtonCount}) - 1;
    // A reference into the bank, not a copy: SetSlot below changes the profile that SaveProfiles
    // then writes.
    MouseProfile& profile = s.Bank.Profiles[number - 1];
    const ButtonSlot chosen = FunctionByName(s, args[3]);
    const bool isMacro = chosen.Function().Kind() == FunctionCategory::Macro;
    // Checked before the profile changes, so a refusal leaves it as it was. If only button 1 has
    // the click, giving it Copy is refused, while giving it Click again passes.
    if (!IsClickFunction(chosen.Function()) && !OtherButtonHasClick(profile, button)) {
        throw CommandError("button " + args[2] +
                           " has the only left click; at least one button must keep \"Click\"");
    }
    // A plain function is set on a copy of the present slot, so whatever SetFunction leaves alone
    // is carried over.
    ButtonSlot slot = profile.Slot(button);
    if (isMacro) {
        slot = chosen;  // a macro brings its name and repeat settings
    } else {
        slot.SetFunction(chosen.Function());
    }
    profile.SetSlot(button, slot);
    if (!s.Store.SaveProfiles(number - 1)) {
        throw CommandError(s.Store.SaveFailure());
    }
    out << "Profile " << number << ": button " << args[2] << " = " << args[3] << "\n";
}

}  // namespace

// Needs at least two arguments, as args[1] is read before the count is checked. The value is first
// applied in memory, then saved, and success is reported last.
void SetCommand(CtlSession& s, const CtlArgs& args, std::ostream& out) {
    const int number = ParseProfileNumber(args[0]);
    // Handled apart from the setters, because it takes one more argument and may need the macro
    // library.
    if (args[1] == "button") {
        SetButton(s, number, args, out);
        return;
    }
    if (args.size() != 3) {
        throw UsageError("usage: vantrel-ctl set N KEY VALUE");
    }
    const auto setters = Setters();
    const auto it = setters.find(args[1]);
    if (it == setters.end()) {
        // The map is sorted, so the keys are listed in alphabetical order.
        std::string keys;
        for (const auto& [key, setter] : setters) {
            keys += (keys.empty() ? "" : ", ") + key;
        }
        throw UsageError("unknown setting \"" + args[1] + "\" (one of: " + keys + ")");
    }
    MouseProfile& profile = s.Bank.Profiles[number - 1];
    // A bad value throws here, before anything is saved.
    it->second(profile, s.Settings, args[1], args[2]);
    // The indicator is the one key that changes the settings and not the profile, so it is saved
    // with them, and the choice of N makes no difference to it.
    if (args[1] == "indicator") {
        if (!SaveProfileSettings(s.Paths.Settings(), s.Settings, s.Bank.Index)) {
            throw CommandError(WriteFailureText(s.Paths.Settings().ConfigIni, {}));
        }
    } else if (!s.Store.SaveProfiles(number - 1)) {
        throw CommandError(s.Store.SaveFailure());
    }
    // Loading puts the level last known on the mouse into the device profile: the level chosen
    // here must be that one from now on, or the next load would undo the choice.
    if (args[1] == "level" && number - 1 == s.Bank.Index.Device) {
        s.Settings.ActiveCpiLevel = profile.SelectedCpiLevel();
        SaveActiveCpiLevel(s.Paths.Settings(), s.Settings);
    }
    out << "Profile " << number << ": " << args[1] << " = " << args[2] << "\n";
}

}  // namespace vantrel
