/*
 * Follows the active window over a private X connection and reports each change of window, class,
 * title or other detail as a FocusChanged signal. Start connects, checks that the window manager
 * supports _NET_ACTIVE_WINDOW, reads the active window and empties the event queue. From then on
 * the socket notifier drives HandleEvents, which passes property changes to HandleProperty and so
 * to the read methods. ReadActive picks the window to watch, and ReadWindow gathers its details
 * and either reports them or starts the retry timer. A lost connection ends in Disconnect, which
 * leaves connection_ null, and the loops and reads rely on that to stop.
 */
#include "desktop/X11FocusSource.h"

#include <xcb/xcb.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "desktop/FocusLogging.h"
#include "desktop/ProcessExecutable.h"

namespace vantrel {

namespace {

constexpr const char* kName = "x11";
// Titles and classes longer than this are cut; the rest of a property is not fetched.
constexpr uint32_t kMaxPropertyWords = 1024;
// Set in the type of an event that a client sent with SendEvent. It is masked off so that such an
// event is handled like one from the server.
constexpr uint8_t kSyntheticBit = 0x80;

const QString kNoDisplay = "there is no X display to watch (DISPLAY is not set)";
const QString kCannotOpen = "the X display %1 cannot be opened";
const QString kClosed = "the X display %1 closed the connection";
const QString kNoActiveWindow =
    "the window manager does not say which window is active (_NET_ACTIVE_WINDOW)";

// xcb hands out replies and events as malloc'ed blocks that the caller must release with free, not
// delete.
template <typename T>
struct FreeReply {
    void operator()(T* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply<T>>;

// Waits for the server's answer. A window that is gone and a property that is not set both give an
// empty result, so callers need no error path of their own.
std::vector<uint8_t> ReadProperty(xcb_connection_t* connection, uint32_t window, uint32_t atom) {
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxPropertyWords);
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->type == XCB_NONE) {
        return {};
    }
    const auto* data = static_cast<const uint8_t*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    return {data, data + std::max(length, 0)};
}

// Reads a property as 32-bit items such as atoms, window ids or a pid. Trailing bytes that fill no
// whole word are dropped: 10 bytes give 2 words.
std::vector<uint32_t> ReadWords(xcb_connection_t* connection, uint32_t window, uint32_t atom) {
    const std::vector<uint8_t> bytes = ReadProperty(connection, window, atom);
    std::vector<uint32_t> words(bytes.size() / sizeof(uint32_t));
    std::copy_n(bytes.begin(), words.size() * sizeof(uint32_t),
                reinterpret_cast<uint8_t*>(words.data()));
    return words;
}

std::string TextOf(const std::vector<uint8_t>& bytes) {
    std::string text(bytes.begin(), bytes.end());
    // Some clients count the terminating zero in.
    text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
    return text;
}

bool Contains(const std::vector<uint32_t>& words, uint32_t word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

// The server assigns these numbers, so they are asked for again on each connect and can't be
// constants.
struct X11FocusSource::Atoms {
    Atom ActiveWindow = 0;
    Atom Supported = 0;
    Atom WmName = 0;
    Atom Utf8String = 0;
    Atom WmPid = 0;
    Atom WindowType = 0;
    Atom TypeDesktop = 0;
    Atom TypeDock = 0;

    // False when the server did not answer every name.
    bool Intern(xcb_connection_t* connection) {
        const std::pair<const char*, Atom*> names[] = {
            {"_NET_ACTIVE_WINDOW", &ActiveWindow},
            {"_NET_SUPPORTED", &Supported},
            {"_NET_WM_NAME", &WmName},
            {"UTF8_STRING", &Utf8String},
            {"_NET_WM_PID", &WmPid},
            {"_NET_WM_WINDOW_TYPE", &WindowType},
            {"_NET_WM_WINDOW_TYPE_DESKTOP", &TypeDesktop},
            {"_NET_WM_WINDOW_TYPE_DOCK", &TypeDock}};
        std::vector<xcb_intern_atom_cookie_t> cookies;
        // All requests go out before the first reply is awaited, so the eight names cost about one
        // round trip instead of eight. The 0 lets the server create a name it does not know yet,
        // which keeps the atom valid for a window manager that starts later.
        for (const auto& [name, atom] : names) {
            cookies.push_back(
                xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name));
        }
        bool all = true;
        // The loop runs on after a failure so that every cookie's reply is collected.
        for (std::size_t i = 0; i < cookies.size(); ++i) {
            const Reply<xcb_intern_atom_reply_t> reply(
                xcb_intern_atom_reply(connection, cookies[i], nullptr));
            all = all && reply;
            *names[i].second = reply ? reply->atom : XCB_NONE;
        }
        return all;
    }
};

X11FocusSource::X11FocusSource(QByteArray display, QObject* parent)
    : FocusSource(parent), display_(std::move(display)), status_{kName, false, {}} {
    if (display_.isEmpty()) {
        display_ = qgetenv("DISPLAY");
    }
    // Status() can thus name a missing display before Start is called. Otherwise the reason stays
    // empty until a connection is tried.
    status_.Missing = display_.isEmpty() ? kNoDisplay : QString();
    retry_.setSingleShot(true);
    retry_.setInterval(kClassRetryMs);
    connect(&retry_, &QTimer::timeout, this, [this] {
        ReadWindow();
        HandleEvents();
    });
}

// The notifier goes first because xcb_disconnect closes the descriptor it watches. Unlike
// Disconnect, this emits no status change.
X11FocusSource::~X11FocusSource() {
    notifier_.reset();
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
}

void X11FocusSource::Start() {
    if (connection_ != nullptr || !Connect()) {
        return;
    }
    // CheckSupport has to come first: ReadActive does nothing until the status says Working.
    CheckSupport();
    ReadActive();
    HandleEvents();
}

bool X11FocusSource::Connect() {
    if (display_.isEmpty()) {
        SetStatus(false, kNoDisplay);
        return false;
    }
    int screenNumber = 0;
    // xcb_connect returns an object even when it fails, so the error is asked for separately, and
    // the failed connection must still be released, which Disconnect does.
    connection_ = xcb_connect(display_.constData(), &screenNumber);
    atoms_ = std::make_unique<Atoms>();
    if (xcb_connection_has_error(connection_) != 0 || !atoms_->Intern(connection_)) {
        Disconnect(kCannotOpen.arg(QString::fromLocal8Bit(display_)));
        return false;
    }
    // The display name may choose a screen: ":0.1" gives screen number 1, so the iterator moves on
    // once to the second root.
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    root_ = screens.data->root;
    // The root window's properties tell the active window and what the window manager supports.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Selected before Start reads the properties, so a change that falls between the two still
    // arrives as an event.
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    // The request has no reply to wait for, so without the flush it could stay in xcb's output
    // buffer.
    xcb_flush(connection_);
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_),
                                                  QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &X11FocusSource::HandleEvents);
    qCDebug(lcFocus) << "watching the active window of X display" << display_;
    return true;
}

// Also cleans up after a failed Connect, when there is no notifier yet. The status is set last, so
// whoever handles StatusChanged finds the connection already closed.
void X11FocusSource::Disconnect(const QString& missing) {
    qCDebug(lcFocus) << missing;
    retry_.stop();
    notifier_.reset();
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
    }
    SetStatus(false, missing);
}

// Replies read from the socket may have queued events behind them: the queue is emptied after
// every round of requests, not only when the socket says there is more.
void X11FocusSource::HandleEvents() {
    while (connection_ != nullptr) {
        // Tested before polling because xcb_poll_for_event returns null both for an empty queue
        // and for a broken connection.
        if (xcb_connection_has_error(connection_) != 0) {
            Disconnect(kClosed.arg(QString::fromLocal8Bit(display_)));
            return;
        }
        const Reply<xcb_generic_event_t> event(xcb_poll_for_event(connection_));
        if (!event) {
            return;
        }
        // Errors (a watched window that is gone) are no events to act on.
        if ((event->response_type & ~kSyntheticBit) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            HandleProperty(notify->window, notify->atom);
        }
    }
}

void X11FocusSource::HandleProperty(Window window, Atom atom) {
    if (window == root_) {
        if (atom == atoms_->Supported) {
            // The list changes when a window manager starts or is replaced. Support may have just
            // appeared, so the active window is read at once without waiting for its next change.
            CheckSupport();
            ReadActive();
        } else if (atom == atoms_->ActiveWindow) {
            ReadActive();
        }
        return;
    }
    const Atom watched[] = {XCB_ATOM_WM_CLASS, XCB_ATOM_WM_NAME, atoms_->WmName, atoms_->WmPid,
                            atoms_->WindowType};
    // Events of the window watched before may still be queued; the comparison with active_ drops
    // them.
    if (window == active_ &&
        std::find(std::begin(watched), std::end(watched), atom) != std::end(watched)) {
        ReadWindow();
    }
}

void X11FocusSource::CheckSupport() {
    // Without a window manager the property is missing, the list is empty and the source counts as
    // not working.
    const bool supported =
        Contains(ReadWords(connection_, root_, atoms_->Supported), atoms_->ActiveWindow);
    SetStatus(supported, supported ? QString() : kNoActiveWindow);
}

void X11FocusSource::ReadActive() {
    if (!status_.Working) {
        return;
    }
    const std::vector<uint32_t> active = ReadWords(connection_, root_, atoms_->ActiveWindow);
    const Window window = active.empty() ? XCB_NONE : active.front();
    // No window between two activations, or focus on nothing: the last application keeps it.
    if (window == XCB_NONE || window == active_) {
        return;
    }
    // Watching starts before the read, so a title or class set during the read still brings an
    // event.
    Watch(window);
    // Refilled only for a newly active window; property changes of the same window use up what is
    // left.
    retriesLeft_ = kClassRetries;
    ReadWindow();
}

// Property changes of the active window come as events too; the previous one's are no longer
// wanted. The mask is this connection's own: other clients' selections stay as they are.
void X11FocusSource::Watch(Window window) {
    // The old window may be destroyed by now. The request is unchecked, so its error comes through
    // the event queue, where HandleEvents passes over it.
    if (active_ != XCB_NONE) {
        const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(connection_, active_, XCB_CW_EVENT_MASK, &none);
    }
    active_ = window;
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, active_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
}

void X11FocusSource::ReadWindow() {
    // A property event can lead here while a retry is pending; this read takes its place.
    retry_.stop();
    if (connection_ == nullptr || active_ == XCB_NONE) {
        return;
    }
    FocusedWindow window;
    // WM_CLASS holds the instance, then the class, each ending in a zero.
    const std::vector<uint8_t> wmClass = ReadProperty(connection_, active_, XCB_ATOM_WM_CLASS);
    // For "editor\0Editor\0" the instance is "editor" and AppId becomes "Editor". Without any zero
    // the whole text is the instance and AppId stays empty, which leads to the retry below.
    const auto split = std::find(wmClass.begin(), wmClass.end(), '\0');
    window.Instance = std::string(wmClass.begin(), split);
    if (split != wmClass.end()) {
        window.AppId = TextOf({split + 1, wmClass.end()});
    }
    window.Title = TextOf(ReadProperty(connection_, active_, atoms_->WmName));
    if (window.Title.empty()) {
        // The ICCCM title is Latin-1.
        window.Title =
            QString::fromLatin1(TextOf(ReadProperty(connection_, active_, XCB_ATOM_WM_NAME)))
                .toStdString();
    }
    const std::vector<uint32_t> pid = ReadWords(connection_, active_, atoms_->WmPid);
    window.Pid = pid.empty() ? 0 : pid.front();
    window.Executable = ProcessExecutable(window.Pid);
    const std::vector<uint32_t> types = ReadWords(connection_, active_, atoms_->WindowType);
    if (Contains(types, atoms_->TypeDesktop) || Contains(types, atoms_->TypeDock)) {
        window.Role = WindowRole::Shell;
    }
    // Ten retries 50 ms apart hold the report back for about half a second. After that the window
    // is reported with an empty AppId.
    if (window.AppId.empty() && retriesLeft_ > 0) {
        --retriesLeft_;
        retry_.start();
        return;
    }
    // The window id is compared as well, since two windows of one application can have equal
    // details and a switch between them must still be reported.
    if (reportedWindow_ == active_ && reported_ == window) {
        return;
    }
    reportedWindow_ = active_;
    reported_ = window;
    qCDebug(lcFocus) << "active window" << Qt::hex << active_ << Qt::dec
                     << QString::fromStdString(window.AppId)
                     << QString::fromStdString(window.Title);
    emit FocusChanged(window);
}

void X11FocusSource::SetStatus(bool working, const QString& missing) {
    if (status_.Working == working && status_.Missing == missing) {
        return;
    }
    // Both fields are stored before the signal, so a slot that calls Status() sees the new state.
    status_.Working = working;
    status_.Missing = missing;
    emit StatusChanged();
}

}  // namespace vantrel
