#include "ui/macro/MacroCaptions.h"

#include "ui/UiText.h"
#include "ui/macro/MacroPanel.h"

#include "ui/ControlNames.h"

namespace vantrel {

namespace {

constexpr int kTitleSize = 14;
constexpr SkinColour kTitleColour = 0xFF6400;
constexpr UiString kRepeatModes[] = {UiString::RepeatModeTimes, UiString::RepeatModeUntilPressed,
                                     UiString::RepeatModeUntilReleased};

}  // namespace

void ApplyMacroWindowCaptions(Skin& skin, UiString title) {
    skin.SetCaptionStyle("Caption Title", Ui(title),
                         {.Align = CaptionAlign::Centre,
                          .FontSize = kTitleSize,
                          .TextColour = kTitleColour,
                          .IsLabel = true});
    const std::pair<const char*, UiString> labels[] = {
        {"Caption Macro Select", UiString::MacroListCaption},
        {"Caption Key Sequence", UiString::KeySequenceCaption}};
    skin.SetCaptionStyle(
        "Caption Single Key", Ui(UiString::SingleKeyCaption),
        {.Align = CaptionAlign::Left, .FontSize = kCaptionFontSize, .IsLabel = true});
    for (const auto& [control, text] : labels) {
        skin.SetCaptionStyle(
            control, Ui(text),
            {.Align = CaptionAlign::Centre, .FontSize = kCaptionFontSize, .IsLabel = true});
    }
    const CaptionStyle rightLabel{.Align = CaptionAlign::Right,
                                  .FontSize = kCaptionFontSize,
                                  .TextColour = kSkinWhite,
                                  .IsLabel = true};
    skin.SetCaptionStyle("Btn Caption", Ui(UiString::ButtonCaption), rightLabel);
    skin.SetCaptionStyle("Repeat Caption", Ui(UiString::RepeatCaption), rightLabel);
    skin.SetCaptionStyle("Repeat Hint Caption", Ui(UiString::RepeatHint),
                         {.Align = CaptionAlign::Centre,
                          .FontSize = kCaptionFontSize,
                          .TextColour = kSkinWhite,
                          .IsLabel = true,
                          .WordWrap = true});
    const CaptionStyle button{
        .Align = CaptionAlign::Centre, .FontSize = kButtonFontSize, .TextColour = kSkinWhite};
    for (const char* ok : {control::kMacroOk, control::kOk}) {
        skin.SetCaptionStyle(ok, Ui(UiString::Ok), button);
    }
    for (const char* cancel : {control::kMacroCancel, control::kCancel}) {
        skin.SetCaptionStyle(cancel, Ui(UiString::Cancel), button);
    }
    // The repeat modes carry their meaning in words the window would not give them otherwise.
    for (int i = 1; i <= static_cast<int>(std::size(kRepeatModes)); ++i) {
        skin.SetCaptionStyle("repeat" + std::to_string(i), Ui(kRepeatModes[i - 1]),
                             {.Align = CaptionAlign::Centre,
                              .FontSize = kCaptionFontSize,
                              .TextColour = kSkinWhite});
    }
}

}  // namespace vantrel
