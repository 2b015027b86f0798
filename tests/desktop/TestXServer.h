#pragma once

// An X server of the test's own (Xvfb, on a display number it picks itself, no TCP) with an
// optional window manager, and a client connection that makes windows there the way an
// application would.

#include <sys/prctl.h>
#include <unistd.h>

#include <xcb/xcb.h>
#include <csignal>

#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "support/EventLoop.h"

namespace vantrel::test {

class TestXServer {
public:
    static constexpr int kStartMs = 10000;

    ~TestXServer() {
        if (connection_ != nullptr) {
            xcb_disconnect(connection_);
        }
        Stop(wm_);
        Stop(server_);
    }

    // Both programs are installed by scripts/setup; without them the test is skipped.
    static bool Available() {
        return !QStandardPaths::findExecutable("Xvfb").isEmpty() &&
               !QStandardPaths::findExecutable("openbox").isEmpty();
    }

    // -displayfd: the server takes a free number and prints it once it accepts clients.
    bool Start() {
        EndWithTheTest(server_);
        server_.start("Xvfb",
                      {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
        if (!server_.waitForStarted() ||
            !WaitFor([&] { return server_.canReadLine(); }, kStartMs)) {
            return false;
        }
        display_ = ":" + QString::fromUtf8(server_.readLine()).trimmed().toStdString();
        connection_ = xcb_connect(display_.c_str(), nullptr);
        if (xcb_connection_has_error(connection_) != 0) {
            return false;
        }
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        return true;
    }

    // Starts the window manager and waits until it activates windows: it announces what it
    // supports before it manages the first window, and windows mapped meanwhile get no focus.
    bool StartWindowManager() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromStdString(display_));
        wm_.setProcessEnvironment(env);
        EndWithTheTest(wm_);
        wm_.start("openbox", {"--sm-disable"});
        if (!wm_.waitForStarted() || !WaitFor([&] { return SupportsActiveWindow(); }, kStartMs)) {
            return false;
        }
        const xcb_window_t probe = MakeWindow("probe", "Probe", "Probe", 0);
        return WaitFor(
            [&] {
                Activate(probe);
                return ActiveWindow() == probe;
            },
            kStartMs);
    }

    // Says on the root window what a window manager supports, without one that would move the
    // focus on its own: the test sets the active window itself.
    void ClaimActiveWindowSupport() {
        const xcb_atom_t supported = Atom("_NET_ACTIVE_WINDOW");
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, screen_->root,
                            Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, kFormat32, 1, &supported);
        xcb_flush(connection_);
    }

    xcb_window_t ActiveWindow() {
        const std::vector<xcb_atom_t> active =
            Atoms(screen_->root, Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
        return active.empty() ? XCB_NONE : active.front();
    }

    void Kill() { Stop(server_); }

    const std::string& Display() const { return display_; }

    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_NONE;
        std::free(reply);
        return atom;
    }

    // A window of an application: class, title and pid as a toolkit sets them; no class when
    // both class names are empty.
    xcb_window_t MakeWindow(const std::string& instance, const std::string& appClass,
                            const std::string& title, uint32_t pid,
                            std::optional<const char*> type = std::nullopt) {
        const xcb_window_t window = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen_->root, 0, 0,
                          kWindowSize, kWindowSize, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen_->root_visual, 0, nullptr);
        if (!instance.empty() || !appClass.empty()) {
            SetClass(window, instance, appClass);
        }
        SetTitle(window, title);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_PID"),
                            XCB_ATOM_CARDINAL, kFormat32, 1, &pid);
        if (type) {
            const xcb_atom_t typeAtom = Atom(*type);
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window,
                                Atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, kFormat32, 1,
                                &typeAtom);
        }
        xcb_map_window(connection_, window);
        xcb_flush(connection_);
        return window;
    }

    void SetClass(xcb_window_t window, const std::string& instance, const std::string& appClass) {
        const std::string both = instance + '\0' + appClass + '\0';
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                            XCB_ATOM_STRING, kFormat8, static_cast<uint32_t>(both.size()),
                            both.data());
        xcb_flush(connection_);
    }

    void SetTitle(xcb_window_t window, const std::string& title) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_NAME"),
                            Atom("UTF8_STRING"), kFormat8, static_cast<uint32_t>(title.size()),
                            title.data());
        xcb_flush(connection_);
    }

    // Asks the window manager to activate the window, as a pager does.
    void Activate(xcb_window_t window) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = kFormat32;
        message.window = window;
        message.type = Atom("_NET_ACTIVE_WINDOW");
        message.data.data32[0] = kFromPager;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, 0, screen_->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }

    // Sets the root's active window directly, as a window manager would.
    void SetActive(xcb_window_t window) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, screen_->root,
                            Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, kFormat32, 1, &window);
        xcb_flush(connection_);
    }

private:
    static constexpr uint16_t kWindowSize = 100;
    static constexpr uint8_t kFormat8 = 8;
    static constexpr uint8_t kFormat32 = 32;
    static constexpr uint32_t kFromPager = 2;

    // A property of 32-bit values (atoms, windows).
    std::vector<uint32_t> Atoms(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, window, property, type, 0,
                                                    UINT32_MAX / sizeof(uint32_t)),
                                   nullptr);
        std::vector<uint32_t> values;
        if (reply != nullptr) {
            const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / sizeof(uint32_t));
        }
        std::free(reply);
        return values;
    }

    bool SupportsActiveWindow() {
        const std::vector<uint32_t> supported =
            Atoms(screen_->root, Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM);
        return std::find(supported.begin(), supported.end(), Atom("_NET_ACTIVE_WINDOW")) !=
               supported.end();
    }

    // A test killed before its teardown leaves no server behind.
    static void EndWithTheTest(QProcess& process) {
        process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    }

    static void Stop(QProcess& process) {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    QProcess server_;
    QProcess wm_;
    std::string display_;
    xcb_connection_t* connection_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
};

}  // namespace vantrel::test
