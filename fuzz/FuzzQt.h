#pragma once

// The Qt application the targets run in (QCoreApplication, or QGuiApplication for pictures),
// made once in LLVMFuzzerInitialize: headless, as the unit tests run.

#include <QtGlobal>
#include <memory>

namespace vantrel::fuzz {

template <typename Application>
void StartQt(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own warnings about malformed input would fill the fuzzer's log.
    qputenv("QT_LOGGING_RULES", "*=false");
    static std::unique_ptr<Application> app = std::make_unique<Application>(*argc, *argv);
}

}  // namespace vantrel::fuzz
