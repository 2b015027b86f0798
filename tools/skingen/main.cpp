// skingen: builds the skin directories from skins-src/: every skin's pictures and skin file, the
// slider thumb, battery and mouse pictures, the tray icons, the application icon theme tree
// (icons/) and the settings template. skins/ keeps every picture as drawn; skins-dist/, the one
// installed, is the same skins with the state pictures as JPEG.
//
//   skingen SRC_DIR OUT_DIR CONFIG_TEMPLATE

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tools/skingen/AppIcon.h"
#include "tools/skingen/SkinArt.h"
#include "tools/skingen/SkinLayout.h"
#include "tools/skingen/SkinRenderer.h"

namespace fs = std::filesystem;
using namespace vantrel::skingen;

namespace {

constexpr QSize kThumbSize(16, 16);
constexpr int kBatteryStates = 7;
constexpr int kMouseImages = 7;
constexpr int kJpegQuality = 92;
constexpr int kIconSizes[] = {16, 24, 32, 48, 64};

QRect ControlRect(const std::vector<SkinLayout>& layouts, const std::string& skin,
                  const std::string& control) {
    for (const auto& layout : layouts) {
        if (layout.SkinFile != skin) {
            continue;
        }
        for (const auto& c : layout.Controls) {
            if (c.Name == control) {
                return c.Rect;
            }
        }
    }
    throw std::runtime_error(skin + " has no control " + control);
}

void Save(const QImage& image, const fs::path& path, const char* format, int quality = -1) {
    if (!image.save(QString::fromStdString(path.string()), format, quality)) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void Put16(std::string& out, int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, static_cast<int>(v & 0xFFFF));
    Put16(out, static_cast<int>(v >> 16));
}

// One 32-bit icon image: a bitmap header of double height, BGRA rows bottom-up, then the
// 1-bit transparency mask.
std::string IconImage(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    const int maskStride = ((w + 31) / 32) * 4;
    std::string data;
    Put32(data, 40);
    Put32(data, static_cast<uint32_t>(w));
    Put32(data, static_cast<uint32_t>(2 * h));
    Put16(data, 1);
    Put16(data, 32);
    Put32(data, 0);
    Put32(data, static_cast<uint32_t>(w * h * 4 + maskStride * h));
    for (int i = 0; i < 4; ++i)
        Put32(data, 0);
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            Put32(data, row[x]);  // ARGB32 in memory is B, G, R, A
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        std::string mask(static_cast<std::size_t>(maskStride), '\0');
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qAlpha(row[x]) == 0) {
                mask[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
            }
        }
        data += mask;
    }
    return data;
}

// A Windows icon file holding every size, so the tray picks the one that fits.
void SaveIcon(bool connected, const fs::path& path) {
    constexpr int kDirectoryHeader = 6, kDirectoryEntry = 16;
    std::vector<std::string> images;
    for (int size : kIconSizes) {
        images.push_back(IconImage(RenderTrayIcon(size, connected)));
    }
    std::string file;
    Put16(file, 0);
    Put16(file, 1);
    Put16(file, static_cast<int>(images.size()));
    uint32_t offset = kDirectoryHeader + kDirectoryEntry * static_cast<uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        file += static_cast<char>(kIconSizes[i]);
        file += static_cast<char>(kIconSizes[i]);
        file += '\0';
        file += '\0';
        Put16(file, 1);
        Put16(file, 32);
        Put32(file, static_cast<uint32_t>(images[i].size()));
        Put32(file, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const auto& image : images) {
        file += image;
    }
    std::ofstream out(path, std::ios::binary);
    out << file;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// A "mousepart" control covers one button of the mouse drawn in its rectangle.
void ResolveMouseParts(SkinLayout& layout) {
    for (auto& c : layout.Controls) {
        if (c.Kind == "mousepart") {
            c.Rect = MouseButtonRect(c.Rect.size(), std::stoi(c.Option("button", "1")))
                         .translated(c.Rect.topLeft());
        }
    }
}

// The pictures besides the state pictures go to skins-dist/ unchanged: the thumb is drawn with a
// colour key, the battery pictures are 2 KB each, the mouse pictures are JPEG already.
void SaveBoth(const QImage& image, const SkinOutputs& out, const fs::path& relative,
              const char* format, int quality = -1) {
    Save(image, out.Skins / relative, format, quality);
    fs::create_directories((out.Dist / relative).parent_path());
    fs::copy_file(out.Skins / relative, out.Dist / relative, fs::copy_options::overwrite_existing);
}

void RenderPictures(const std::vector<SkinLayout>& layouts, const SkinOutputs& out) {
    fs::create_directories(out.Skins / "MouseImage");
    SaveBoth(RenderThumb(kThumbSize).convertToFormat(QImage::Format_RGB888), out,
             "scroll_arrow_down.bmp", "BMP");
    const QSize battery = ControlRect(layouts, "skin_config.ini", "BatteryImage").size();
    SaveBoth(RenderBatteryImage(battery, -1).convertToFormat(QImage::Format_RGB888), out,
             "BatteryStateNone.bmp", "BMP");
    for (int state = 0; state < kBatteryStates; ++state) {
        SaveBoth(RenderBatteryImage(battery, state).convertToFormat(QImage::Format_RGB888), out,
                 "BatteryState" + std::to_string(state) + ".bmp", "BMP");
    }
    const QSize mouse = ControlRect(layouts, "skin_button_control.ini", "MouseImage").size();
    for (int lit = 0; lit < kMouseImages; ++lit) {
        SaveBoth(RenderMouseImage(mouse, lit), out,
                 fs::path("MouseImage") / ("MouseImage" + std::to_string(lit) + ".jpg"), "JPG",
                 kJpegQuality);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "Usage: skingen SRC_DIR OUT_DIR CONFIG_TEMPLATE\n");
        return 2;
    }
    try {
        const fs::path source = argv[1];
        const fs::path out = argv[2];
        const SkinOutputs outputs{out / "skins", out / "skins-dist"};
        // skins-dist/ is installed whole: nothing an earlier build left may stay in it.
        fs::remove_all(outputs.Dist);
        fs::create_directories(outputs.Skins);
        fs::create_directories(outputs.Dist);
        std::vector<SkinLayout> layouts;
        for (const auto& entry : fs::directory_iterator(source)) {
            if (entry.path().extension() == ".layout") {
                layouts.push_back(ReadLayout(entry.path().string()));
            }
        }
        for (auto& layout : layouts) {
            ResolveMouseParts(layout);
            RenderSkin(layout, outputs);
        }
        RenderPictures(layouts, outputs);
        SaveIcon(true, out / "Icon.ico");
        SaveIcon(false, out / "IconUnplug.ico");
        SaveAppIcons(out / "icons");
        fs::copy_file(argv[3], out / "config-set.ini", fs::copy_options::overwrite_existing);
        std::printf("skingen: %zu skins in %s\n", layouts.size(), outputs.Skins.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skingen: %s\n", e.what());
        return 1;
    }
    return 0;
}
