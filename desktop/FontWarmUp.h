#pragma once

// The desktop's font library reads its configuration and font caches the first time text is laid
// out: tens of milliseconds on the main thread in the middle of the start, while the window waits
// for the receiver. Started here on a thread of its own, that work runs beside the start instead.

#include <thread>

namespace vantrel {

class FontWarmUp {
public:
    FontWarmUp();
    // Waits for the thread: the library's state is never torn down under it.
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
    std::thread thread_;
};

}  // namespace vantrel
