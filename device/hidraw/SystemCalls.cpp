/*
 * Forwards each call to POSIX once and packs its return value and errno into a CallResult;
 * retrying after EINTR is left to the caller.
 */
#include "device/hidraw/SystemCalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vantrel {

namespace {

// errno is read at once, before anything else can overwrite it.
CallResult Result(ssize_t value) {
    // A successful call may leave an old errno behind, so success reports 0 instead of reading it.
    return value < 0 ? CallResult{value, errno} : CallResult{value, 0};
}

}  // namespace

PosixSystemCalls& PosixSystemCalls::Shared() {
    static PosixSystemCalls calls;
    return calls;
}

CallResult PosixSystemCalls::Open(const char* path, int flags) {
    return Result(::open(path, flags));
}

CallResult PosixSystemCalls::Read(int fd, void* buffer, std::size_t size) {
    return Result(::read(fd, buffer, size));
}

CallResult PosixSystemCalls::Write(int fd, const void* data, std::size_t size) {
    return Result(::write(fd, data, size));
}

CallResult PosixSystemCalls::Close(int fd) {
    return Result(::close(fd));
}

}  // namespace vantrel
