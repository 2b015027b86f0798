#pragma once

// The shipped look: one dark palette with a single blue accent, shared by every generated picture.

#include <QColor>

namespace vantrel::skingen {

struct Theme {
    // Window and panels, darkest first.
    static QColor Backdrop() { return QColor(0x0E, 0x10, 0x14); }
    static QColor Window() { return QColor(0x15, 0x18, 0x1E); }
    static QColor Panel() { return QColor(0x1C, 0x20, 0x28); }
    static QColor PanelRaised() { return QColor(0x24, 0x29, 0x33); }
    static QColor Field() { return QColor(0x10, 0x13, 0x18); }
    static QColor Edge() { return QColor(0x33, 0x39, 0x45); }
    static QColor Highlight() { return QColor(0xFF, 0xFF, 0xFF, 0x18); }  // 1-pixel top light
    // The accent, its glow for hover and its deep tone for pressed or checked.
    static QColor Accent() { return QColor(0x1E, 0x8C, 0xFF); }
    static QColor AccentGlow() { return QColor(0x1E, 0x8C, 0xFF, 0x60); }
    static QColor AccentDeep() { return QColor(0x0F, 0x5F, 0xC8); }
    static QColor Text() { return QColor(0xE8, 0xEC, 0xF2); }
    static QColor TextDim() { return QColor(0x8A, 0x93, 0xA3); }
    static QColor Disabled() { return QColor(0x4A, 0x50, 0x5C); }
    static QColor Danger() { return QColor(0xE5, 0x48, 0x4D); }
    static QColor Good() { return QColor(0x3D, 0xD6, 0x8C); }
    // Transparent parts of masks and key-coloured pictures.
    static QColor MaskKey() { return QColor(0xFF, 0xFF, 0xFF); }
    static QColor ThumbKey() { return QColor(0xFF, 0x00, 0xFF); }
};

}  // namespace vantrel::skingen
