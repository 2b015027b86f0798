#pragma once

// One skin's layout source: its size, decoration and controls, read from a .layout file of
// skins-src/. The same layout draws every state picture and writes the skin file, so rectangles
// and pictures always agree.

#include <QRect>
#include <QString>
#include <map>
#include <string>
#include <vector>

namespace vantrel::skingen {

struct LayoutControl {
    std::string Name;
    std::string Kind;  // button, tab, radio, check, switch, spin, slider, swatch, gauge, label,
                       // area, picture, field, list, dropdown, dot, icon
    QRect Rect;
    std::map<std::string, std::string> Options;  // icon=..., text=..., tone=...
    std::string Option(const std::string& key, const std::string& fallback = "") const;
};

struct LayoutDecoration {
    std::string Kind;  // panel, inset, divider, glow, art, logo
    QRect Rect;
    std::map<std::string, std::string> Options;
};

struct SkinLayout {
    std::string SkinFile;  // e.g. skin_config.ini
    std::string Stem;      // picture name prefix, e.g. config
    QSize Size;
    int CornerRadius = 0;  // >0: a mask with rounded corners
    bool HasStartPosition = false;
    QPoint StartPosition{-1, -1};
    std::string Background = "page";  // frame, page or dialog
    std::vector<LayoutDecoration> Decorations;
    std::vector<LayoutControl> Controls;
};

// Reads a layout; throws std::runtime_error naming the file and line on a malformed line.
SkinLayout ReadLayout(const std::string& path);

}  // namespace vantrel::skingen
