/*
 * Styles and labels the profile radios and the dialog buttons that pages have in common.
 * SetUpCommonControls gives the captions their look with empty text, and ApplyCommonCaptions then
 * fills in the words and can run again when the language changes. Both read kCommonButtons, so an
 * entry added there gets its style and its caption together.
 */
#include "ui/pages/CommonControls.h"

#include "core/profile/ProfileBank.h"
#include "ui/UiText.h"

#include "ui/ControlNames.h"

namespace vantrel {

namespace {

constexpr int kRadioGroup = 0;

struct CommonButton {
    const char* Name;
    UiString Caption;
};
constexpr CommonButton kCommonButtons[] = {{control::kOk, UiString::Ok},
                                           {control::kCancel, UiString::Cancel},
                                           {control::kApply, UiString::Apply},
                                           {control::kSaveProfile, UiString::SaveProfile},
                                           {control::kLoadProfile, UiString::LoadProfile},
                                           {control::kReset, UiString::Reset},
                                           {control::kResetAll, UiString::RestoreAll}};

}  // namespace

const std::vector<std::string>& ProfileRadios() {
    // Built on first use. Callers share this one list and must copy it before adding names.
    static const std::vector<std::string> radios = [] {
        std::vector<std::string> names;
        for (int i = 1; i <= kProfileCount; ++i) {
            names.push_back(control::ProfileRadio(i));
        }
        return names;
    }();
    return radios;
}

void SetUpCommonControls(Skin& skin) {
    std::vector<std::string> names;
    for (int i = 1; i <= kProfileCount; ++i) {
        names.push_back(control::ProfileNameField(i));
    }
    skin.SetEnabledList(names, false);
    skin.SetCheckGroupList(ProfileRadios(), kRadioGroup);
    // A copy, so the button names do not end up in the shared radio list. With five profiles it
    // grows to 5 + 7 = 12 names.
    std::vector<std::string> captioned = ProfileRadios();
    for (const CommonButton& button : kCommonButtons) {
        captioned.push_back(button.Name);
    }
    for (const auto& name : captioned) {
        skin.SetCaptionStyle(name, {},
                             {.Align = CaptionAlign::Centre,
                              .FontSize = kCaptionFontSize,
                              .TextColour = kSkinWhite});
    }
}

void ApplyCommonCaptions(Skin& skin) {
    for (const CommonButton& button : kCommonButtons) {
        skin.SetCaption(button.Name, Ui(button.Caption));
    }
    for (int i = 1; i <= kProfileCount; ++i) {
        // The number follows the translated word after a space, and matches the number in the
        // control's name.
        skin.SetCaption(control::ProfileRadio(i), Ui(UiString::Profile) + " " + QString::number(i));
    }
}

}  // namespace vantrel
