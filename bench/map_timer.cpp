// Starts a program and waits, without polling, until it maps a top-level window of at least a
// given size; prints "milliseconds pid" and leaves the program running. Used by startup.sh so
// that timing a window costs the program under test no processor time. The program's output goes
// to /dev/null, or its error output to LOG_FILE with --log.
//   map_timer [--log LOG_FILE] MIN_WIDTH MIN_HEIGHT TIMEOUT_MS PROGRAM [ARGS...]

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kUsageError = 2;
constexpr int kTimedOut = 3;
constexpr uint8_t kEventTypeMask = 0x7f;
constexpr mode_t kLogMode = 0600;

using Clock = std::chrono::steady_clock;

template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

bool LargeEnough(xcb_connection_t* x, xcb_window_t window, int minWidth, int minHeight) {
    XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr), &std::free);
    return geometry && geometry->width >= minWidth && geometry->height >= minHeight;
}

pid_t Launch(char** argv, const char* logPath) {
    const pid_t pid = fork();
    if (pid == 0) {
        // The program must not hold the caller's output open: the caller reads it to the end.
        const int null = open("/dev/null", O_WRONLY);
        const int log = logPath ? open(logPath, O_WRONLY | O_CREAT | O_APPEND, kLogMode) : null;
        dup2(null, STDOUT_FILENO);
        dup2(log < 0 ? null : log, STDERR_FILENO);
        execvp(argv[0], argv);
        _exit(127);
    }
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    const char* logPath = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "--log") == 0) {
        logPath = argv[2];
        argc -= 2;
        argv += 2;
    }
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: map_timer [--log LOG_FILE] MIN_WIDTH MIN_HEIGHT TIMEOUT_MS "
                     "PROGRAM [ARGS...]\n");
        return kUsageError;
    }
    const int minWidth = std::atoi(argv[1]);
    const int minHeight = std::atoi(argv[2]);
    const auto timeout = std::chrono::milliseconds(std::atoi(argv[3]));
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "map_timer: no display\n");
        return kUsageError;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    const Clock::time_point start = Clock::now();
    const pid_t pid = Launch(argv + 4, logPath);
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    while (Clock::now() - start < timeout) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const bool mapped = (event->response_type & kEventTypeMask) == XCB_MAP_NOTIFY;
            const xcb_window_t window =
                mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
            std::free(event);
            if (mapped && LargeEnough(x, window, minWidth, minHeight)) {
                const auto ms =
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
                std::printf("%lld %d\n", static_cast<long long>(ms.count()), pid);
                xcb_disconnect(x);
                return 0;
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(timeout - (Clock::now() - start));
        poll(&fd, 1, static_cast<int>(std::max<long long>(left.count(), 1)));
    }
    std::printf("timeout %d\n", pid);
    xcb_disconnect(x);
    return kTimedOut;
}
