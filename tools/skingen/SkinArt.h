#pragma once

// Pictures drawn for the generated skins: the mouse with its six buttons, the battery gauge, the
// slider thumb, the tray icons and the welcome page's hero picture. Drawn with QtGui only, in the
// palette of SkinTheme.h.

#include <QImage>
#include <QRect>
#include <QSize>

namespace vantrel::skingen {

// The mouse parts, as passed for `lit` and `button`; 0 lights nothing.
inline constexpr int kMouseNone = 0;
inline constexpr int kMouseLeft = 1;
inline constexpr int kMouseRight = 2;
inline constexpr int kMouseWheel = 3;
inline constexpr int kMouseBack = 4;     // rear side button
inline constexpr int kMouseForward = 5;  // front side button
inline constexpr int kMouseCpi = 6;      // the small button behind the wheel

// Top view of the mouse centred in `size` (best around 300x380) on the window colour, with part
// `lit` (kMouseNone..kMouseCpi) in the accent colour and glowing. Format_RGB32.
QImage RenderMouseImage(QSize size, int lit);

// Bounding rectangle of part `button` (kMouseLeft..kMouseCpi) in RenderMouseImage(size, ...)'s
// coordinates; empty for any other number.
QRect MouseButtonRect(QSize size, int button);

// Horizontal battery with its terminal on the right, filling `size` (best around 40x20) on the
// panel colour. `state` -1 is unknown (dimmed outline with a dash), 0..6 the charge from empty to
// full. Format_RGB32.
QImage RenderBatteryImage(QSize size, int state);

// Slider thumb: a round knob on exact Theme::ThumbKey() wherever the knob is not, with no
// antialiased fringe into the key colour (the edge blends into Theme::Panel() instead).
// Format_RGB32.
QImage RenderThumb(QSize size);

// Square tray icon: an accent mouse when connected, a grey one with a red dot when not.
// Format_ARGB32 with transparency; made to read at 16 and 32 pixels.
QImage RenderTrayIcon(int size, bool connected);

// Hero picture for the welcome page (best around 800x444): the mouse at an angle on a lit floor.
// Format_RGB32.
QImage RenderHomeArt(QSize size);

}  // namespace vantrel::skingen
