#pragma once

// A program's worth of state around a DeviceLink on the emulated receiver, in a temporary home.

#include <gtest/gtest.h>

#include "core/profile/ProfileStore.h"
#include "device/DeviceLink.h"
#include "device/emulated/EmulatedBackend.h"
#include "support/TempDir.h"

namespace vantrel::test {

class DeviceFixture : public ::testing::Test {
protected:
    TempDir home;
    SettingsFiles files = SettingsFiles::In(home.Path(), home.Path());
    AppSettings settings;
    ProfileBank bank;
    ProfileStore store{bank, settings, files, home / "config"};
    EmulatedBackend backend{0x1209, 0x0001};
    DeviceContext context{settings, files, bank};
    DeviceLink link{backend, context};
    std::vector<std::vector<uint8_t>> written;  // output reports, report id first
    struct Signals {
        int Arrived = 0, Lost = 0, Battery = 0;
        std::vector<int> Levels;
        std::vector<bool> Busy;
    } calls;

    void SetUp() override {
        LoadSettings(files, settings, bank.Index);
        store.LoadProfiles(kAllProfiles);
        context.DeviceEventsEnabled = true;
        QObject::connect(&link.Receiver(), &ReceiverLink::Traced,
                         [this](char direction, const QByteArray& report) {
                             if (direction == kTraceWritten) {
                                 written.emplace_back(report.begin(), report.end());
                             }
                         });
        QObject::connect(&link, &DeviceLink::ReceiverArrived, [this] { ++calls.Arrived; });
        QObject::connect(&link, &DeviceLink::ReceiverLost, [this] { ++calls.Lost; });
        QObject::connect(&link, &DeviceLink::BatteryChanged, [this] { ++calls.Battery; });
        QObject::connect(&link, &DeviceLink::ActiveCpiLevelChanged,
                         [this](int level) { calls.Levels.push_back(level); });
        QObject::connect(&link, &DeviceLink::BusyChanged,
                         [this](bool busy) { calls.Busy.push_back(busy); });
    }

    void Connect() {
        link.HandleDeviceChange();
        ASSERT_TRUE(link.IsReceiverConnected());
    }

    std::vector<DeviceCommand> WrittenCommands() const {
        std::vector<DeviceCommand> out;
        for (const auto& report : written) {
            DeviceCommand c{};
            std::copy_n(report.begin() + 1, kCommandSize, c.begin());
            out.push_back(c);
        }
        return out;
    }
};

}  // namespace vantrel::test
