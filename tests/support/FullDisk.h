#pragma once

// Ways to make writes fail without a real full disk: a file-size limit for this process (any
// user, writes fail with EFBIG), or a tiny tmpfs (root only, writes fail with ENOSPC as on a full
// disk, or EROFS once it is made read-only).

#include <sys/mount.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

namespace vantrel::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Past the limit the kernel sends SIGXFSZ, which would end the test; ignored, the
        // write fails instead, which is what is under test.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

class SmallTmpfs {
public:
    SmallTmpfs(const std::filesystem::path& where, const char* options)
        : where_(where),
          mounted_(::mount("vantrel-test", where.c_str(), "tmpfs", 0, options) == 0) {}
    ~SmallTmpfs() {
        if (mounted_) {
            ::umount2(where_.c_str(), MNT_DETACH);
        }
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool Mounted() const { return mounted_; }
    // A read-only file system refuses every write, root's too.
    bool MakeReadOnly() {
        return mounted_ &&
               ::mount(nullptr, where_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::filesystem::path where_;
    bool mounted_;
};

}  // namespace vantrel::test
