/*
 * Carries byte streams between processes over Unix sockets. On the listening side, Listen
 * publishes a socket at a path, AcceptSameUser hands out connections after checking the peer's
 * user, and ReadAvailable drains them without blocking. On the client side, ConnectLocal sets the
 * timeouts that SendAll and ReceiveLine then rely on. Failures travel through errno, which
 * SetError turns into text.
 */
#include "core/common/LocalSocket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vantrel {

namespace {

constexpr int kBacklog = 16;
constexpr mode_t kUserOnly = 0600;
constexpr size_t kReadChunk = 4096;
constexpr int kMsPerSecond = 1000;
constexpr int kUsPerMs = 1000;
// Beside the final path, so the rename into place stays on one file system.
constexpr const char* kStagingSuffix = ".XXXXXX";
constexpr const char* kStagedName = "/s";

// Reads errno, so it must run before any cleanup call that could overwrite it.
void SetError(std::string* error, const std::string& text) {
    if (error != nullptr) {
        *error = text + ": " + std::strerror(errno);
    }
}

bool AddressOf(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    // The path must leave room for its terminating null, and an empty one would not name a file.
    // errno is set by hand because callers report failures through SetError.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool Bind(int fd, const std::string& path) {
    sockaddr_un address{};
    return AddressOf(path, address) &&
           ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// Binds in a fresh user-only folder, narrows the socket to the user and only then moves it to
// path: no other user can ever reach it there, whatever the umask.
bool BindUserOnly(int fd, const std::string& path, std::string* error) {
    // Checks the final path before a folder is made. The staged name is nine characters longer and
    // is checked again in Bind, so with Linux's 108-byte sun_path the longest path that works is
    // 98 bytes.
    if (sockaddr_un address{}; !AddressOf(path, address)) {
        SetError(error, "cannot listen on " + path);
        return false;
    }
    std::string staging = path + kStagingSuffix;
    // mkdtemp makes the folder with mode 0700 and writes the chosen name into staging, which is
    // why a mutable buffer is passed.
    if (::mkdtemp(staging.data()) == nullptr) {
        SetError(error, "cannot make a folder beside " + path);
        return false;
    }
    const std::string staged = staging + kStagedName;
    // The order matters: the mode is narrowed while the folder still hides the socket, and the
    // rename then replaces a stale socket in one step. The bound socket stays reachable under its
    // new name.
    const bool placed = Bind(fd, staged) && ::chmod(staged.c_str(), kUserOnly) == 0 &&
                        ::rename(staged.c_str(), path.c_str()) == 0;
    if (!placed) {
        SetError(error, "cannot listen on " + path);
        ::unlink(staged.c_str());
    }
    ::rmdir(staging.c_str());
    return placed;
}

// 2500 ms becomes 2 s and 500000 µs. Zero means no timeout to the socket options, so calls would
// then wait indefinitely.
timeval TimeoutOf(int ms) {
    return {static_cast<time_t>(ms / kMsPerSecond),
            static_cast<suseconds_t>((ms % kMsPerSecond) * kUsPerMs)};
}

}  // namespace

// The kernel records these credentials when the connection is made, so the process behind Pid may
// have exited since.
std::optional<LocalPeer> PeerOf(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        return std::nullopt;
    }
    return LocalPeer{credentials.uid, credentials.pid};
}

bool LocalListener::Listen(const std::string& path, std::string* error) {
    // Closing first means that a failed Listen leaves the listener closed, not on its former path.
    Close();
    FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.IsOpen()) {
        SetError(error, "cannot make a socket");
        return false;
    }
    if (!BindUserOnly(fd.Get(), path, error)) {
        return false;
    }
    if (::listen(fd.Get(), kBacklog) != 0) {
        SetError(error, "cannot listen on " + path);
        ::unlink(path.c_str());
        return false;
    }
    // Members are set only once everything has succeeded, so Close removes only a path this
    // listener published.
    fd_ = std::move(fd);
    path_ = path;
    return true;
}

void LocalListener::Close() {
    // Makes repeated calls harmless, as when the destructor follows an explicit Close.
    if (fd_.IsOpen()) {
        fd_.Reset();
        ::unlink(path_.c_str());
    }
}

FileDescriptor LocalListener::AcceptSameUser() {
    while (fd_.IsOpen()) {
        // Linux does not pass the listener's non-blocking flag on to accepted sockets, so it is
        // asked for again.
        FileDescriptor connection(
            ::accept4(fd_.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!connection.IsOpen()) {
            // An interrupted call or a client that gave up while queued says nothing about the
            // next one in line. Other errors, including EAGAIN for an empty queue, end the call.
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return {};
        }
        const auto peer = PeerOf(connection.Get());
        if (peer && peer->Uid == ::getuid()) {
            return connection;
        }
    }
    return {};
}

// With room 5000 it reads at most 4096 bytes, then 904. Data may mean that more is still waiting,
// because room ran out.
LocalRead ReadAvailable(int fd, std::string& into, size_t room) {
    bool any = false;
    while (room > 0) {
        char chunk[kReadChunk];
        const ssize_t got = ::recv(fd, chunk, std::min(room, sizeof chunk), MSG_DONTWAIT);
        if (got > 0) {
            into.append(chunk, static_cast<size_t>(got));
            room -= static_cast<size_t>(got);
            any = true;
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            // Bytes appended earlier in this call stay in into, so a caller should look there even
            // when told Ended.
            return LocalRead::Ended;
        }
    }
    return any ? LocalRead::Data : LocalRead::Nothing;
}

FileDescriptor ConnectLocal(const std::string& path, int timeoutMs, std::string* error) {
    FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    const timeval timeout = TimeoutOf(timeoutMs);
    // The chain stops at the first failure, so errno belongs to that step. The timeouts are set
    // before connect because the send timeout also bounds a connect waiting on a full backlog.
    const bool connected =
        fd.IsOpen() && AddressOf(path, address) &&
        ::setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) == 0 &&
        ::setsockopt(fd.Get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) == 0 &&
        ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (!connected) {
        SetError(error, path);
        return {};
    }
    return fd;
}

bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL makes a closed peer an ordinary error instead of a SIGPIPE that would end
        // the process.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

std::optional<std::string> ReceiveLine(int fd, size_t maxLength) {
    std::string line;
    // maxLength counts the newline too: with 10, a line of nine characters fits. The socket's
    // timeout applies to each recv, not to the whole line.
    while (line.size() < maxLength) {
        char chunk[kReadChunk];
        const ssize_t got = ::recv(fd, chunk, std::min(maxLength - line.size(), sizeof chunk), 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return std::nullopt;
        }
        line.append(chunk, static_cast<size_t>(got));
        if (const size_t end = line.find('\n'); end != std::string::npos) {
            // Anything received after the newline is dropped, so this suits exchanges with one
            // line per reply.
            line.resize(end);
            return line;
        }
    }
    return std::nullopt;
}

}  // namespace vantrel
