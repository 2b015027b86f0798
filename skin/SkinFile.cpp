/*
 * Reads a skin's ini file into a SkinFile. ReadSkinFile takes the picture names and start position
 * from the screen section, then passes each control line through ParseControlLine, which checks
 * the numbers, and AreaFromLine, which turns them into a rectangle and, where the numbers allow, a
 * ring or an arc. AreaFromLine checks no coordinate range itself and relies on the parser having
 * done so.
 */
#include "skin/SkinFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string_view>

#include "core/common/IniFile.h"

namespace vantrel {

namespace {

constexpr const char* kScreenSection = "SCREEN";
constexpr const char* kControlSection = "BUTTONPOS";
constexpr int kControlNumbers = 12;
constexpr int kRequiredNumbers = 4;
// Beyond any picture a skin can have; numbers within it keep the control geometry's sums and
// differences inside int.
constexpr int kMaxCoordinate = 32767;

struct ControlLine {
    std::string Name;
    std::array<int, kControlNumbers> Numbers;
};

// "name,x,y,w,h[,cx,cy,outer,inner[,sx,sy,ex,ey]]": a name up to the first comma, then up to
// twelve integers; missing ones are -1.
std::optional<ControlLine> ParseControlLine(const std::string& value) {
    ControlLine line;
    line.Numbers.fill(-1);
    char name[256] = {};
    auto& n = line.Numbers;
    // Scanning stops at the first field that does not match, so the fields after it keep the -1
    // from fill. The width of 255 leaves room for the terminator in name.
    const int fields =
        std::sscanf(value.c_str(), "%255[^,],%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", name, &n[0],
                    &n[1], &n[2], &n[3], &n[4], &n[5], &n[6], &n[7], &n[8], &n[9], &n[10], &n[11]);
    // The count includes the name: "Play,10,20,30,40" gives 5 and passes, "Play,10,20,30" gives 4
    // and is refused.
    if (fields < 1 + kRequiredNumbers || n[2] <= 0 || n[3] <= 0) {
        return std::nullopt;
    }
    if (std::any_of(n.begin(), n.end(),
                    [](int v) { return v < -kMaxCoordinate || v > kMaxCoordinate; })) {
        return std::nullopt;
    }
    line.Name = name;
    return line;
}

SkinArea AreaFromLine(const ControlLine& line) {
    const auto& n = line.Numbers;
    SkinArea area;
    // Width and height become exclusive edges: 10,20,30,40 gives left 10, top 20, right 40, bottom
    // 60.
    area.Rect = {n[0], n[1], n[0] + n[2], n[1] + n[3]};
    // The -1 of a missing number fails these tests, so a line with four numbers stays a plain
    // rectangle.
    area.Round = n[4] >= 0 && n[5] >= 0 && n[6] > 0 && n[7] > 0 && n[7] < n[6];
    if (!area.Round) {
        return area;
    }
    area.Centre = {n[4], n[5]};
    area.OuterRadius = n[6];
    area.InnerRadius = n[7];
    area.MidRadius = (n[6] + n[7]) / 2;
    area.Arc = n[8] >= 0 && n[9] >= 0 && n[10] >= 0 && n[11] >= 0;
    if (area.Arc) {
        area.StartPoint = {n[8], n[9]};
        area.EndPoint = {n[10], n[11]};
        // Angles are taken from the centre: with centre (100,100), a start at (100,150) is 90
        // degrees and an end at (50,100) is 180, a sweep of 90.
        area.StartAngle = VectorAngle(n[8] - n[4], n[9] - n[5]);
        area.Sweep = SweepBetween(area.StartAngle, VectorAngle(n[10] - n[4], n[11] - n[5]));
    }
    return area;
}

bool SameKey(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // ASCII only: the program runs in the user's locale, where "I" need not lower to "i".
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

}  // namespace

SkinFile ReadSkinFile(const std::filesystem::path& directory, const std::string& file) {
    const std::filesystem::path ini = directory / file;
    // The screen keys in one read of the file rather than one read per key.
    const auto screen = ReadIniSection(ini, kScreenSection);
    auto screenValue = [&](std::string_view key) {
        const auto found = std::find_if(screen.begin(), screen.end(), [&](const auto& entry) {
            return SameKey(entry.first, key);
        });
        return found == screen.end() ? std::string() : found->second;
    };
    auto pictureFile = [&](const char* key) {
        const std::string name = screenValue(key);
        // An absent key must give an empty path, because joining an empty name would give the
        // directory itself.
        return name.empty() ? std::filesystem::path() : directory / name;
    };
    SkinFile skin{.Normal = pictureFile("Normal"),
                  .Over = pictureFile("Over"),
                  .Down = pictureFile("Down"),
                  .Disable = pictureFile("Disable"),
                  .Mask = pictureFile("Mask")};
    const std::string start = screenValue("StartPosi");
    if (!start.empty()) {
        // A value with one number sets X and leaves Y at -1.
        std::sscanf(start.c_str(), "%d,%d", &skin.StartPosition.X, &skin.StartPosition.Y);
    }
    for (const auto& [key, value] : ReadIniSection(ini, kControlSection)) {
        // The control's name comes from the value; the entry's key is not used.
        if (const auto line = value.empty() ? std::nullopt : ParseControlLine(value)) {
            skin.Controls.push_back({line->Name, AreaFromLine(*line)});
        }
    }
    return skin;
}

}  // namespace vantrel
