#include "ui/pages/CommonControls.h"

#include "core/profile/ProfileBank.h"
#include "ui/UiText.h"

namespace vantrel {

namespace {

constexpr int kCaptionSize = 8;
constexpr int kRadioGroup = 0;

struct CommonButton {
    const char* Name;
    UiString Caption;
};
constexpr CommonButton kCommonButtons[] = {
    {"BUTTON_OK", UiString::Ok},        {"BUTTON_CANCEL", UiString::Cancel},
    {"BUTTON_APPLY", UiString::Apply},  {"Save", UiString::SaveProfile},
    {"Load", UiString::LoadProfile},    {"Reset", UiString::Reset},
    {"Reset All", UiString::RestoreAll}};

}  // namespace

std::string Numbered(const char* prefix, int number) {
    return prefix + std::to_string(number);
}

std::vector<std::string> ProfileRadios() {
    std::vector<std::string> names;
    for (int i = 1; i <= kProfileCount; ++i) {
        names.push_back(Numbered("Profile", i));
    }
    return names;
}

void SetUpCommonControls(Skin& skin) {
    std::vector<std::string> names;
    for (int i = 1; i <= kProfileCount; ++i) {
        names.push_back("Profile " + std::to_string(i) + " name");
    }
    skin.SetEnabledList(names, false);
    skin.SetCheckGroupList(ProfileRadios(), kRadioGroup);
    std::vector<std::string> captioned = ProfileRadios();
    for (const CommonButton& button : kCommonButtons) {
        captioned.push_back(button.Name);
    }
    for (const auto& name : captioned) {
        skin.SetCaptionStyle(
            name, {},
            {.Align = CaptionAlign::Centre, .FontSize = kCaptionSize, .TextColour = kSkinWhite});
    }
}

void ApplyCommonCaptions(Skin& skin) {
    for (const CommonButton& button : kCommonButtons) {
        skin.SetCaption(button.Name, Ui(button.Caption));
    }
    for (int i = 1; i <= kProfileCount; ++i) {
        skin.SetCaption(Numbered("Profile", i), Ui(UiString::Profile) + " " + QString::number(i));
    }
}

}  // namespace vantrel
