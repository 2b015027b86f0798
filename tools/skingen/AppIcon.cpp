#include "tools/skingen/AppIcon.h"

#include <QImage>
#include <QString>
#include <stdexcept>
#include <string>

#include "tools/skingen/SkinArt.h"

namespace vantrel::skingen {

namespace {

// The sizes desktops and software centres ask the hicolor theme for; the menus' 22 and the
// software centres' 128 and 256 come on top of the tray's sizes.
constexpr int kAppIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace

void SaveAppIcons(const std::filesystem::path& dir) {
    for (int size : kAppIconSizes) {
        const std::string extent = std::to_string(size) + "x" + std::to_string(size);
        const auto apps = dir / "hicolor" / extent / "apps";
        std::filesystem::create_directories(apps);
        const auto file = apps / (std::string(kAppIconName) + ".png");
        if (!RenderTrayIcon(size, true).save(QString::fromStdString(file.string()), "PNG")) {
            throw std::runtime_error("cannot write " + file.string());
        }
    }
}

}  // namespace vantrel::skingen
