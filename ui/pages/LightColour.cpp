/*
 * Converts stored colour levels to and from skin and Qt colours, and picks which stored colour is
 * shown or edited. The indicator setting chooses between a CPI level's colour and a profile's.
 * Edits go straight into the bank's profiles, and the caller learns from the result whether to
 * redraw.
 */
#include "ui/pages/LightColour.h"

namespace vantrel {

namespace {

bool IndicatorOn(const AppSettings& settings) {
    return settings.DpiIndicator != 0;
}

QColor ToQColor(const ColourLevels& c) {
    return QColor(LevelToChannel(c.Red), LevelToChannel(c.Green), LevelToChannel(c.Blue));
}

ColourLevels FromQColor(const QColor& c) {
    return {static_cast<uint8_t>(ChannelToLevel(c.red())),
            static_cast<uint8_t>(ChannelToLevel(c.green())),
            static_cast<uint8_t>(ChannelToLevel(c.blue()))};
}

}  // namespace

SkinColour ToSkinColour(const ColourLevels& c) {
    return ColourOf(static_cast<uint8_t>(LevelToChannel(c.Red)),
                    static_cast<uint8_t>(LevelToChannel(c.Green)),
                    static_cast<uint8_t>(LevelToChannel(c.Blue)));
}

SkinColour LightColourNow(const ProfileBank& bank, const AppSettings& settings) {
    const MouseProfile& p = bank.Current();
    const int inUse = p.SelectedCpiLevel() < kCpiLevelCount ? p.SelectedCpiLevel() : 0;
    return settings.DpiIndicator >= 1 ? ToSkinColour(p.Cpi(inUse).Colour)
                                      : ToSkinColour(p.ProfileColor());
}

bool EditColour(ProfileBank& bank, const AppSettings& settings, PageHost& host, int index) {
    MouseProfile& current = bank.Current();
    const bool perLevel = IndicatorOn(settings);
    // Index 2 means level 2, while kColourInUse (-1) fails the range test and takes the selected
    // level.
    const int level =
        index >= 0 && index < kCpiLevelCount ? index : current.SelectedCpiLevel() % kCpiLevelCount;
    // A reference, so the new colour lands in the bank; -1 or an index past the last profile means
    // the current one.
    MouseProfile& owner =
        !perLevel && index >= 0 && index < kProfileCount ? bank.Profiles[index] : current;
    const ColourLevels initial = perLevel ? current.Cpi(level).Colour : owner.ProfileColor();
    const auto chosen = host.ChooseColour(ToQColor(initial));
    if (!chosen) {
        return false;
    }
    if (perLevel) {
        // Changes a copy of the whole level so that its other settings survive SetCpi.
        CpiLevel cpi = current.Cpi(level);
        cpi.Colour = FromQColor(*chosen);
        current.SetCpi(level, cpi);
    } else {
        owner.SetProfileColor(FromQColor(*chosen));
    }
    return true;
}

}  // namespace vantrel
