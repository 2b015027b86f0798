#pragma once

// The few system calls HidrawBackend makes on a device node, behind an interface so tests can
// script failures (EINTR, EAGAIN, ENODEV, short writes) that real hardware gives only rarely.

#include <sys/types.h>

#include <cstddef>

#include "core/common/FileDescriptor.h"

namespace vantrel {

// A call's own return value, or -1 with Error holding errno.
struct CallResult {
    ssize_t Value = -1;
    int Error = 0;

    bool Failed() const { return Value < 0; }
};

// A FileDescriptor given this closes through Close, so a test sees every close.
class SystemCalls : public DescriptorCloser {
public:
    virtual ~SystemCalls() = default;

    virtual CallResult Open(const char* path, int flags) = 0;
    virtual CallResult Read(int fd, void* buffer, std::size_t size) = 0;
    virtual CallResult Write(int fd, const void* data, std::size_t size) = 0;
    virtual CallResult Close(int fd) = 0;

    int CloseDescriptor(int fd) final {
        const CallResult closed = Close(fd);
        return closed.Failed() ? closed.Error : 0;
    }
};

class PosixSystemCalls final : public SystemCalls {
public:
    // One instance serves the whole process: it holds no state.
    static PosixSystemCalls& Shared();

    CallResult Open(const char* path, int flags) override;
    CallResult Read(int fd, void* buffer, std::size_t size) override;
    CallResult Write(int fd, const void* data, std::size_t size) override;
    CallResult Close(int fd) override;
};

}  // namespace vantrel
