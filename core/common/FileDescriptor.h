#pragma once

// An open file descriptor with one owner: closed exactly once, when its owner lets go, on every
// path out of a function. A move hands the descriptor on and leaves the source empty. Code whose
// system calls go through a seam (tests script their failures) closes through that seam too.

#include <utility>

namespace vantrel {

// How a descriptor is closed: close(2), or a seam's own call.
class DescriptorCloser {
public:
    // Returns 0, or the errno of a failed close.
    virtual int CloseDescriptor(int fd) = 0;

protected:
    ~DescriptorCloser() = default;
};

// close(2) itself.
DescriptorCloser& SystemDescriptorCloser();

class FileDescriptor {
public:
    static constexpr int kNone = -1;

    FileDescriptor() = default;
    // Takes fd (kNone, or any negative value, for none); closer must outlive this object.
    explicit FileDescriptor(int fd, DescriptorCloser& closer = SystemDescriptorCloser())
        : fd_(fd < 0 ? kNone : fd), closer_(&closer) {}
    ~FileDescriptor() { Reset(); }

    FileDescriptor(FileDescriptor&& other) noexcept
        : fd_(other.Release()), closer_(other.closer_) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = other.Release();
            closer_ = other.closer_;
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

    // Gives the descriptor up without closing it: the caller owns it now.
    int Release() { return std::exchange(fd_, kNone); }
    // Closes the descriptor held, if any, and holds fd instead, closed the same way. Returns 0,
    // or the errno of the failed close; a close is never retried, as Linux releases the
    // descriptor even when close reports EINTR.
    int Reset(int fd = kNone) {
        const int held = std::exchange(fd_, fd < 0 ? kNone : fd);
        return held < 0 ? 0 : closer_->CloseDescriptor(held);
    }

private:
    int fd_ = kNone;
    DescriptorCloser* closer_ = &SystemDescriptorCloser();
};

}  // namespace vantrel
