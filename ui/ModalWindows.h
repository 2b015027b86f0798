#pragma once

// The program's modal windows: the macro window, message boxes and the platform's dialogs.

class QWidget;

namespace vantrel {

// Raises window and gives it the focus; a modal window waiting for an answer stays in front of it
// and keeps the focus.
void RaiseWithModalWindows(QWidget& window);
// Closes every open modal window, top first, each as its Cancel.
void CloseModalWindows();

}  // namespace vantrel
