#pragma once

// The whole program in process on the emulated mouse, composed as the program composes it:
// the session on the emulated receiver, the window on the session, skins from the build and
// files in a temporary home. The window tests and the window benchmark start it the same way.

#include <memory>

#include "core/i18n/LanguageTable.h"
#include "session/Session.h"
#include "support/TempDir.h"
#include "ui/MainWindow.h"

namespace vantrel::test {

class EmulatedProgram {
public:
    TempDir home;
    std::unique_ptr<Session> session;
    EmulatedBackend* emulated = nullptr;
    std::unique_ptr<MainWindow> form;

    // Starts the window in English and looks for the receiver. False when the build's skins are
    // missing.
    [[nodiscard]] bool Start(bool showOnArrival = true) {
        SelectLanguageList(static_cast<int>(UiLanguage::English), "");
        session = std::make_unique<Session>(AppPaths{VANTREL_BUILD_DIR, home.Path()},
                                            SessionOptions{.Receiver = ReceiverKind::Emulated});
        emulated = session->Emulated();
        form = std::make_unique<MainWindow>(*session, MainWindowOptions{showOnArrival});
        if (!form->Start()) {
            return false;
        }
        form->EnableDeviceEvents();
        return true;
    }
};

}  // namespace vantrel::test
