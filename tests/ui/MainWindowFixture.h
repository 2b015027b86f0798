/*
 * Open does the work: it selects the English texts, loads the settings from the temporary home,
 * creates an emulated receiver with the vendor and product ids found there, and starts the main
 * window on it. Until a test calls Open, form and emulated are null, so the helpers that read them
 * must wait for it. Setting and Commands then read back two outward effects: the ini file on disk
 * and the number of commands the mouse received.
 */
#pragma once

// The whole program in process on the emulated mouse: skins from the build, files in a
// temporary home, controls clicked by name.

#include <gtest/gtest.h>

#include <memory>

#include "core/common/IniFile.h"
#include "core/i18n/LanguageTable.h"
#include "device/emulated/EmulatedBackend.h"
#include "support/TempDir.h"
#include "ui/MainWindow.h"

namespace vantrel::test {

class MainWindowFixture : public ::testing::Test {
protected:
    static constexpr uint8_t kBatteryReading = 240;

    // Destroyed in reverse order: form goes before the backend it was built on, and home goes
    // last.
    TempDir home;
    std::unique_ptr<EmulatedBackend> emulated;
    std::unique_ptr<MainWindow> form;

    void Open(bool showOnArrival = true) {
        SelectLanguageList(static_cast<int>(UiLanguage::English), "");
        AppPaths paths{VANTREL_BUILD_DIR, home.Path()};
        AppSettings settings;
        ProfileIndexes indexes;
        LoadSettings(paths.Settings(), settings, indexes);
        emulated = std::make_unique<EmulatedBackend>(static_cast<uint16_t>(settings.VendorId),
                                                     static_cast<uint16_t>(settings.ProductId));
        // Must precede Start, so that the reading is in place when the device is opened.
        emulated->SetBatteryOnOpen(kBatteryReading);
        form = std::make_unique<MainWindow>(paths, settings, *emulated,
                                            MainWindowOptions{showOnArrival});
        // A failed ASSERT returns from Open only; the test that called it carries on.
        ASSERT_TRUE(form->Start());
        form->EnableDeviceEvents();
    }
    std::string Setting(const std::string& key) {
        return ReadIniString(home / "config.ini", "Setting", key);
    }
    int Commands() { return emulated->Mouse().State().CommandsReceived; }
};

}  // namespace vantrel::test
