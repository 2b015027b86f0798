#pragma once

// The active window of an X11 desktop (and the X11 windows of an XWayland one), as the window
// manager announces it in _NET_ACTIVE_WINDOW on the root window. The source keeps an X
// connection of its own with its socket on a QSocketNotifier: events arrive on the GUI thread
// without polling, it works whatever Qt platform plugin the program runs on (offscreen in the
// tests, wayland beside XWayland), and what it selects on the root window never mixes with
// Qt's own event mask.

#include <QByteArray>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>

#include "desktop/FocusSource.h"

class QSocketNotifier;
struct xcb_connection_t;

namespace vantrel {

class X11FocusSource : public FocusSource {
    Q_OBJECT

public:
    // A window's class may be set just after the window manager activates it: the class is
    // read again this often before the window is reported without one.
    static constexpr int kClassRetryMs = 50;
    static constexpr int kClassRetries = 10;

    // display: an X display name such as ":1"; empty: $DISPLAY.
    explicit X11FocusSource(QByteArray display = {}, QObject* parent = nullptr);
    ~X11FocusSource() override;

    void Start() override;
    FocusSourceStatus Status() const override { return status_; }

private:
    using Window = uint32_t;
    using Atom = uint32_t;
    struct Atoms;

    bool Connect();
    void HandleEvents();
    void HandleProperty(Window window, Atom atom);
    void CheckSupport();
    void ReadActive();
    void ReadWindow();
    void Watch(Window window);
    void SetStatus(bool working, const QString& missing);
    void Disconnect(const QString& missing);

    QByteArray display_;
    xcb_connection_t* connection_ = nullptr;
    Window root_ = 0;
    std::unique_ptr<Atoms> atoms_;
    std::unique_ptr<QSocketNotifier> notifier_;
    Window active_ = 0;
    std::optional<Window> reportedWindow_;
    FocusedWindow reported_;
    QTimer retry_;
    int retriesLeft_ = 0;
    FocusSourceStatus status_;
};

}  // namespace vantrel
