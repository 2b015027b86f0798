#pragma once

// Stream sockets on a path, between processes of one user: the listening end, a connection and
// the client's blocking calls. Nothing here waits on its own except the client calls; a listener
// and its connections are non-blocking, for the caller's event loop to watch their descriptors.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/common/FileDescriptor.h"

namespace vantrel {

// The process on the other end, as the kernel tells it.
struct LocalPeer {
    uid_t Uid = 0;
    pid_t Pid = 0;
};
std::optional<LocalPeer> PeerOf(int fd);

class LocalListener {
public:
    LocalListener() = default;
    LocalListener(const LocalListener&) = delete;
    LocalListener& operator=(const LocalListener&) = delete;
    ~LocalListener() { Close(); }

    // Listens on path, replacing a stale socket there. The socket is user-only from the moment
    // it shows at path. On failure, error (if given) says why.
    bool Listen(const std::string& path, std::string* error = nullptr);
    // Stops listening and removes the path.
    void Close();
    int Fd() const { return fd_.Get(); }

    // The next waiting connection from this user's processes, non-blocking; another user's is
    // closed unread. None when nothing waits.
    FileDescriptor AcceptSameUser();

private:
    FileDescriptor fd_;
    std::string path_;
};

// What a read of a non-blocking connection found.
enum class LocalRead { Data, Nothing, Ended };

// Appends what the connection has for us to into, up to room bytes, without waiting.
LocalRead ReadAvailable(int fd, std::string& into, size_t room);

// Client side: connects to path and bounds every later send and receive on it by timeoutMs.
FileDescriptor ConnectLocal(const std::string& path, int timeoutMs, std::string* error = nullptr);
bool SendAll(int fd, std::string_view bytes);
// Reads until a newline; returns the line without it, or none on timeout, end or error.
std::optional<std::string> ReceiveLine(int fd, size_t maxLength);

}  // namespace vantrel
