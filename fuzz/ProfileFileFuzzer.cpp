// A profile file as "import" reads it, then everything the program derives from an imported
// profile: its name, its button captions and the command sequence that carries it to the mouse.
// A record of the right size gets its checksum fixed in a second pass, so the fuzzer reaches
// the fields behind the checksum test.

#include <algorithm>
#include <cstdint>

#include "core/macro/SlotReadBack.h"
#include "core/profile/ProfileStore.h"
#include "device/DeviceProtocol.h"
#include "fuzz/FuzzScratch.h"

using namespace vantrel;

namespace {

constexpr int32_t kDpiIndicators[] = {0, 1};
constexpr SlotEditor kEditors[] = {SlotEditor::KeyCombination, SlotEditor::RepeatedClick,
                                   SlotEditor::RepeatedKey, SlotEditor::MacroManager,
                                   SlotEditor::MacroSelect};

struct State {
    fuzz::FuzzScratch scratch;
    SettingsFiles files = SettingsFiles::In(scratch.Path(), scratch.Path());
    AppSettings settings;
    ProfileBank bank;
    ProfileStore store{bank, settings, files, scratch / "config"};
};

State& Shared() {
    static State state;
    return state;
}

void UseImported(const MouseProfile& profile) {
    volatile std::size_t sink = profile.Name().size();
    for (int button = 0; button < kButtonCount; ++button) {
        const ButtonSlot slot = profile.Slot(button);
        for (const SlotEditor editor : kEditors) {
            sink = sink + DescribeButtonSlot(editor, slot).size();
        }
        sink = sink + MacroEventLines(slot).size();
    }
    for (const int32_t indicator : kDpiIndicators) {
        sink = sink + BuildProfileSequence(profile, indicator).size();
    }
}

void Import(State& s, const uint8_t* data, std::size_t size) {
    const auto file = s.scratch.Write("import.pro", data, size);
    if (s.store.ImportProfile(file)) {
        UseImported(s.bank.Current());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    State& s = Shared();
    Import(s, data, size);
    if (size == kProfileSize) {
        MouseProfile::Image image{};
        std::copy_n(data, size, image.begin());
        MouseProfile profile(image);
        profile.StoreChecksum();
        Import(s, profile.Bytes().data(), profile.Bytes().size());
    }
    return 0;
}
