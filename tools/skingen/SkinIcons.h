#pragma once

// Small line icons drawn on skin controls where a symbol says what words would otherwise say.

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <string>

namespace vantrel::skingen {

// Draws the named icon centred in box: home, mouse, tune, cpi, save, load, reset, resetall, ok,
// cancel, apply, minimise, close, globe, help, chevron, sun, wave, bulb, macro, record, plus,
// minus, up, down, list. Unknown names draw nothing.
void DrawIcon(QPainter& painter, const std::string& name, const QRectF& box, const QColor& colour);

}  // namespace vantrel::skingen
