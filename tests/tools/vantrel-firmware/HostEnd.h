#pragma once

// The kernel's end of a transport under test: a socket pair keeps report (or event) boundaries
// as the gadget and uhid nodes do. The firmware's end is non-blocking, as the program opens the
// node; the host end is read and written by the test.

#include <fcntl.h>
#include <sys/socket.h>

#include <QByteArray>
#include <optional>

#include "core/common/FileDescriptor.h"
#include "support/EventLoop.h"

namespace vantrel::test {

struct HostEnd {
    FileDescriptor Host;
    FileDescriptor Firmware;

    HostEnd() {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) == 0) {
            Host.Reset(fds[0]);
            Firmware.Reset(fds[1]);
            ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
        }
    }

    void Write(const void* data, std::size_t size) const { ::send(Host.Get(), data, size, 0); }

    // One packet of at most capacity bytes, waiting for it in the event loop; nothing when none
    // comes within timeoutMs.
    std::optional<QByteArray> Read(std::size_t capacity, int timeoutMs = kDefaultWaitMs) const {
        QByteArray packet(static_cast<int>(capacity), '\0');
        ssize_t got = -1;
        WaitFor(
            [&] {
                got = ::recv(Host.Get(), packet.data(), capacity, MSG_DONTWAIT);
                return got >= 0;
            },
            timeoutMs);
        if (got < 0) {
            return std::nullopt;
        }
        packet.truncate(static_cast<int>(got));
        return packet;
    }
};

}  // namespace vantrel::test
