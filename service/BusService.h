#pragma once

// The running program on the session bus: name org.vantrel.Vantrel, the mouse on
// /org/vantrel/Vantrel1 (org.vantrel.Vantrel1.Device, and org.vantrel.Vantrel1.Focus when the
// program follows the focused application) and the five saved profiles on
// /org/vantrel/Vantrel1/Profile/1..5 (org.vantrel.Vantrel1.Profile). The contract, with every
// member, is packaging/dbus/org.vantrel.Vantrel1.xml; profiles and levels count from 1 there.
// Calls that change the mouse while a profile is being sent fail with Busy, never wait; every
// property sends PropertiesChanged when it changes.

#include <QDBusConnection>
#include <QObject>
#include <array>
#include <memory>

#include "device/BatteryAlert.h"
#include "service/BusNames.h"
#include "service/DeviceAdaptor.h"
#include "service/FocusAdaptor.h"
#include "service/ProfileAdaptor.h"
#include "service/PropertyNotifier.h"

namespace vantrel {

class BusService : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kServiceName = bus::kServiceName;
    static constexpr const char* kDevicePath = bus::kDevicePath;
    static constexpr const char* kProfilePath = bus::kProfilePath;

    BusService(Session& session, ServiceHost& host, QDBusConnection bus, QObject* parent = nullptr);
    ~BusService() override;

    // Before Start: puts org.vantrel.Vantrel1.Focus beside the device interface, over host. The
    // program calls RefreshFocus when the host's state changes.
    void SetFocusHost(FocusHost& host);
    // Null without a focus host.
    FocusAdaptor* Focus() { return focus_; }
    void RefreshFocus();

    // Puts the objects on the bus and asks for the name without waiting for the answer:
    // NameAcquired or NameRefused tells. False when there is no bus to put them on.
    bool Start();

    DeviceAdaptor& Device() { return *device_; }

signals:
    void NameAcquired();
    void NameRefused(const QString& why);

private:
    struct ProfileObject {
        QObject Object;
        ProfileAdaptor* Adaptor;
        std::unique_ptr<PropertyNotifier> Notifier;
    };

    void ConnectSession();
    void RequestName();
    void RefreshDevice();
    void RefreshProfiles();
    void WarnOfLowBattery();
    static QString ProfilePath(int index);

    Session& session_;
    QDBusConnection bus_;
    QObject deviceObject_;
    DeviceAdaptor* device_;          // owned by deviceObject_
    FocusAdaptor* focus_ = nullptr;  // owned by deviceObject_
    std::unique_ptr<PropertyNotifier> deviceNotifier_;
    std::array<std::unique_ptr<ProfileObject>, kProfileCount> profiles_;
    BatteryAlert alert_;
    bool registered_ = false;
};

}  // namespace vantrel
