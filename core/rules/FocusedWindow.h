#pragma once

// The window that has the keyboard focus, as a focus source reports it. Every text may be empty:
// a source fills in what its desktop tells.

#include <cstdint>
#include <string>

namespace vantrel {

// Windows that belong to the desktop itself (its panels, docks and the desktop) are no
// application: focus on them switches nothing.
enum class WindowRole { Application, Shell };

struct FocusedWindow {
    std::string AppId;     // the X11 WM_CLASS class, or the Wayland application id
    std::string Instance;  // the X11 WM_CLASS instance (resource name)
    std::string Title;
    std::string Executable;  // the process's executable, a full path where known
    int64_t Pid = 0;         // 0: unknown
    WindowRole Role = WindowRole::Application;

    bool operator==(const FocusedWindow&) const = default;
};

}  // namespace vantrel
