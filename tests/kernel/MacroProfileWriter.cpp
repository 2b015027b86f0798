// Writes a profile file whose buttons carry the longest macros, for the kernel rig to import: an
// apply of it uploads button streams in chunks, which a receiver can be pulled out in the middle
// of.

#include <cstdio>
#include <system_error>

#include "core/common/FileIo.h"
#include "core/profile/DefaultProfiles.h"
#include "support/MacroProfiles.h"

int main(int argc, char** argv) {
    constexpr int kUsage = 2;
    if (argc != 2) {
        std::fprintf(stderr, "usage: kernel-rig-macro-profile FILE\n");
        return kUsage;
    }
    vantrel::MouseProfile profile = vantrel::DefaultProfile(0);
    vantrel::test::FillWithLongMacros(profile);
    profile.StoreChecksum();
    std::error_code error;
    if (!vantrel::AtomicWriteFile(argv[1], profile.Bytes().data(), vantrel::kProfileSize, error)) {
        std::fprintf(stderr, "kernel-rig-macro-profile: %s: %s\n", argv[1],
                     error.message().c_str());
        return 1;
    }
    return 0;
}
