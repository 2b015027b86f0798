/*
 * Closes through close(2), giving 0 or the errno; one static object serves each FileDescriptor
 * that names no other closer.
 */
#include "core/common/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

namespace vantrel {

namespace {

class PosixCloser final : public DescriptorCloser {
public:
    int CloseDescriptor(int fd) override { return ::close(fd) == 0 ? 0 : errno; }
};

}  // namespace

DescriptorCloser& SystemDescriptorCloser() {
    static PosixCloser closer;
    return closer;
}

}  // namespace vantrel
