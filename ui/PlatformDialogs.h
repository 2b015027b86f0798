#pragma once

// The platform's own colour and file dialogs over a skinned window. The window is the active
// one again once they close.

#include <QColor>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <optional>

namespace vantrel {

// Nothing when cancelled.
std::optional<QColor> ChooseColourOver(QWidget& window, QColor initial);
// A profile file to load (save false) or to save to, from folder; empty when cancelled.
QString ChooseProfileFileOver(QWidget& window, const std::filesystem::path& folder, bool save);

}  // namespace vantrel
