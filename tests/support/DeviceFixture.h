#pragma once

// A program's worth of state around a DeviceLink on the emulated receiver, in a temporary home,
// composed by the session as the program composes it.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "session/Session.h"
#include "support/TempDir.h"

namespace vantrel::test {

class DeviceFixture : public ::testing::Test {
protected:
    TempDir home;
    Session session{AppPaths{home.Path(), home.Path()},
                    SessionOptions{.Receiver = ReceiverKind::Emulated}};
    const SettingsFiles& files = session.Files();
    AppSettings& settings = session.Settings();
    ProfileBank& bank = session.Bank();
    ProfileStore& store = session.Store();
    EmulatedBackend& backend = *session.Emulated();
    DeviceContext& context = session.Context();
    DeviceLink& link = session.Link();
    std::vector<std::vector<uint8_t>> written;  // output reports, report id first
    QSignalSpy arrived{&link, &DeviceLink::ReceiverArrived};
    QSignalSpy lost{&link, &DeviceLink::ReceiverLost};
    QSignalSpy levelChanges{&link, &DeviceLink::ActiveCpiLevelChanged};
    QSignalSpy busyChanges{&link, &DeviceLink::BusyChanged};

    void SetUp() override {
        store.LoadProfiles(kAllProfiles);
        context.DeviceEventsEnabled = true;
        // The link's own tests see every battery report they cause, and no other.
        backend.SetBatteryOnOpen(std::nullopt);
        QObject::connect(&link.Receiver(), &ReceiverLink::Traced,
                         [this](char direction, const QByteArray& report) {
                             if (direction == kTraceWritten) {
                                 written.emplace_back(report.begin(), report.end());
                             }
                         });
    }

    void Connect() {
        link.HandleDeviceChange();
        ASSERT_TRUE(link.IsReceiverConnected());
    }

    // The levels ActiveCpiLevelChanged told, in order.
    std::vector<int> Levels() const { return Arguments<int>(levelChanges); }
    // The states BusyChanged told, in order.
    std::vector<bool> Busy() const { return Arguments<bool>(busyChanges); }

    std::vector<DeviceCommand> WrittenCommands() const {
        std::vector<DeviceCommand> out;
        for (const auto& report : written) {
            DeviceCommand c{};
            std::copy_n(report.begin() + 1, kCommandSize, c.begin());
            out.push_back(c);
        }
        return out;
    }

private:
    template <typename T>
    static std::vector<T> Arguments(const QSignalSpy& spy) {
        std::vector<T> values;
        for (const QList<QVariant>& call : spy) {
            values.push_back(call.at(0).value<T>());
        }
        return values;
    }
};

}  // namespace vantrel::test
