// Saves the five profiles and the macro library over and over, alternating two valid contents,
// until it is killed. crash_during_save.py kills it at random moments and checks the files.
//
//   save_loop reference DIR   writes both contents to DIR/a and DIR/b, once
//   save_loop run HOME [FIRST]  saves into HOME/config until killed, starting with content FIRST
//                               (0 or 1); says "saving" when it starts

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/macro/MacroEditor.h"
#include "core/profile/DefaultProfiles.h"
#include "core/profile/ProfileStore.h"

namespace {

using namespace vantrel;

constexpr int kUsage = 2;
constexpr int kFailed = 1;
constexpr uint8_t kRates[] = {1, 8};
constexpr const char16_t* kMacroNames[] = {u"first", u"second"};

// The two contents differ in every file: the report rate of each profile, the library's count
// and name.
void Fill(ProfileBank& bank, MacroEditor& macros, int variant) {
    for (int i = 0; i < kProfileCount; ++i) {
        bank.Profiles[i] = DefaultProfile(i);
        bank.Profiles[i].SetReportRate(kRates[variant]);
    }
    macros.Library.Clear();
    macros.Library.SetCount(variant + 1);
    ButtonSlot slot = BlankMacroSlot();
    slot.SetSlotName(kMacroNames[variant]);
    macros.Library.SetRecord(0, slot);
}

bool Save(const std::filesystem::path& home, int variant) {
    const std::filesystem::path config = home / "config";
    AppSettings settings;
    ProfileBank bank;
    ProfileStore store{bank, settings, SettingsFiles::In(home, home), config};
    MacroEditor macros{config / "macro.zef"};
    Fill(bank, macros, variant);
    return store.SaveProfiles(kAllProfiles) && macros.SaveMacroLibrary();
}

int WriteReference(const std::filesystem::path& dir) {
    for (const char* name : {"a", "b"}) {
        const std::filesystem::path home = dir / name;
        std::filesystem::create_directories(home);
        if (!Save(home, name[0] - 'a')) {
            std::fprintf(stderr, "cannot write %s\n", home.c_str());
            return kFailed;
        }
        for (int i = 0; i < kProfileCount; ++i) {
            if (!ParseProfileFile(home / "config" / ("Default" + std::to_string(i + 1) + ".pro"))) {
                return kFailed;
            }
        }
        if (!ParseMacroFile(home / "config" / "macro.zef")) {
            return kFailed;
        }
    }
    return 0;
}

// Says "round" after each round, so the driver can time its kills to the machine's speed.
int Run(const std::filesystem::path& home, int firstVariant) {
    std::filesystem::create_directories(home);
    std::puts("saving");
    std::fflush(stdout);
    for (int variant = firstVariant;; variant ^= 1) {
        if (!Save(home, variant)) {
            std::fprintf(stderr, "a save failed\n");
            return kFailed;
        }
        std::puts("round");
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fputs("usage: save_loop reference DIR | run HOME [FIRST]\n", stderr);
        return kUsage;
    }
    const std::string_view mode = argv[1];
    if (mode == "reference") {
        return WriteReference(argv[2]);
    }
    if (mode == "run") {
        return Run(argv[2], argc == 4 && std::string_view(argv[3]) == "1" ? 1 : 0);
    }
    std::fputs("usage: save_loop reference DIR | run HOME [FIRST]\n", stderr);
    return kUsage;
}
