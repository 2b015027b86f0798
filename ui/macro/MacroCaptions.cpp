/*
 * Gives the controls of a macro window their texts in the present language, together with
 * alignment, size and colour. Controls that look alike share a style, and tables of names keep
 * their captions together. Only the title differs by caller; the other captions are set for every
 * skin, whether or not it has the control.
 */
#include "ui/macro/MacroCaptions.h"

#include "ui/UiText.h"
#include "ui/macro/MacroPanel.h"

#include "ui/ControlNames.h"

namespace vantrel {

namespace {

constexpr int kTitleSize = 14;
constexpr SkinColour kTitleColour = 0xFF6400;
constexpr std::pair<const char*, UiString> kRepeatModes[] = {
    {control::kRepeatTimes, UiString::RepeatModeTimes},
    {control::kRepeatUntilPressed, UiString::RepeatModeUntilPressed},
    {control::kRepeatUntilReleased, UiString::RepeatModeUntilReleased}};

}  // namespace

// Holds no state and sets each caption anew, so it can be called again whenever the skin or the
// language has changed.
void ApplyMacroWindowCaptions(Skin& skin, UiString title) {
    skin.SetCaptionStyle(control::kWindowTitle, Ui(title),
                         {.Align = CaptionAlign::Centre,
                          .FontSize = kTitleSize,
                          .TextColour = kTitleColour,
                          .IsLabel = true});
    const std::pair<const char*, UiString> labels[] = {
        {control::kMacroListCaption, UiString::MacroListCaption},
        {control::kEventListCaption, UiString::KeySequenceCaption}};
    // Set apart from the table of labels because it is aligned left, while those are centred.
    skin.SetCaptionStyle(
        control::kSingleKeyCaption, Ui(UiString::SingleKeyCaption),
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
    skin.SetCaptionStyle(control::kClickCaption, Ui(UiString::ButtonCaption), rightLabel);
    skin.SetCaptionStyle(control::kRepeatCaption, Ui(UiString::RepeatCaption), rightLabel);
    // The only caption here that may wrap, as the hint can be longer than one line.
    skin.SetCaptionStyle(control::kRepeatHintCaption, Ui(UiString::RepeatHint),
                         {.Align = CaptionAlign::Centre,
                          .FontSize = kCaptionFontSize,
                          .TextColour = kSkinWhite,
                          .IsLabel = true,
                          .WordWrap = true});
    // Unlike the label styles, this one leaves IsLabel unset, because it is for controls that are
    // clicked.
    const CaptionStyle button{
        .Align = CaptionAlign::Centre, .FontSize = kButtonFontSize, .TextColour = kSkinWhite};
    // OK and Cancel each have two control names, and both names get the same text, so it does not
    // matter which one a skin uses.
    for (const char* ok : {control::kMacroOk, control::kOk}) {
        skin.SetCaptionStyle(ok, Ui(UiString::Ok), button);
    }
    for (const char* cancel : {control::kMacroCancel, control::kCancel}) {
        skin.SetCaptionStyle(cancel, Ui(UiString::Cancel), button);
    }
    // The repeat modes carry their meaning in words the window would not give them otherwise.
    for (const auto& [control, text] : kRepeatModes) {
        // These are choices to click, so IsLabel stays unset here too.
        skin.SetCaptionStyle(control, Ui(text),
                             {.Align = CaptionAlign::Centre,
                              .FontSize = kCaptionFontSize,
                              .TextColour = kSkinWhite});
    }
}

}  // namespace vantrel
