/*
 * Puts one device object and the numbered profile objects on D-Bus and keeps them in step with the
 * session. The constructor builds the adaptors; Start registers their objects, gives each path a
 * PropertyNotifier, connects the session's signals and asks for the bus name, in that order. From
 * then on a session signal refreshes the notifiers, and some are also passed on as signals of the
 * device adaptor, with indexes raised by one. A focus host has to be set before Start, since
 * SetFocusHost does nothing once the objects are registered.
 */
#include "service/BusService.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include "service/ServiceLogging.h"

namespace vantrel {

namespace {

constexpr const char* kBusName = "org.freedesktop.DBus";
constexpr const char* kBusPath = "/org/freedesktop/DBus";
// The bus daemon's RequestName: a name another program holds is not waited for.
constexpr uint kDoNotQueue = 4;
// These two are codes in the daemon's answer, so the 4 below has nothing to do with the request
// flag above, which is also 4.
constexpr uint kPrimaryOwner = 1;
constexpr uint kAlreadyOwner = 4;

}  // namespace

// Members are initialised in the order the class declares them, so bus_ and deviceObject_ are
// ready when device_ takes them. The adaptor gets bus_ because the parameter has already been
// moved from.
BusService::BusService(Session& session, ServiceHost& host, QDBusConnection bus, QObject* parent)
    : QObject(parent),
      session_(session),
      bus_(std::move(bus)),
      device_(new DeviceAdaptor(deviceObject_, session, host, bus_)),
      alert_(session.Settings().LowBatteryPercent) {
    RegisterBusTypes();
    for (int i = 0; i < kProfileCount; ++i) {
        profiles_[i] = std::make_unique<ProfileObject>();
        profiles_[i]->Adaptor =
            new ProfileAdaptor(profiles_[i]->Object, session.Store(), session.Bank(), i);
    }
}

BusService::~BusService() {
    if (!registered_) {
        return;
    }
    bus_.unregisterObject(kDevicePath);
    for (int i = 0; i < kProfileCount; ++i) {
        bus_.unregisterObject(ProfilePath(i));
    }
}

void BusService::SetFocusHost(FocusHost& host) {
    if (focus_ == nullptr && !registered_) {
        focus_ = new FocusAdaptor(deviceObject_, host, bus_, kDevicePath);
    }
}

void BusService::RefreshFocus() {
    if (focus_ != nullptr) {
        focus_->Refresh();
    }
}

QString BusService::ProfilePath(int index) {
    return QString(kProfilePath).arg(index + 1);
}

bool BusService::Start() {
    if (!bus_.isConnected()) {
        qCInfo(lcService) << "no session bus:" << bus_.lastError().message();
        return false;
    }
    registered_ = bus_.registerObject(kDevicePath, &deviceObject_, QDBusConnection::ExportAdaptors);
    deviceNotifier_ = std::make_unique<PropertyNotifier>(bus_, kDevicePath, *device_);
    for (int i = 0; i < kProfileCount; ++i) {
        ProfileObject& profile = *profiles_[i];
        // registerObject stands left of &&, so the remaining profiles are still tried after one
        // fails, while a single failure keeps registered_ false.
        registered_ =
            bus_.registerObject(ProfilePath(i), &profile.Object, QDBusConnection::ExportAdaptors) &&
            registered_;
        profile.Notifier =
            std::make_unique<PropertyNotifier>(bus_, ProfilePath(i), *profile.Adaptor);
    }
    if (!registered_) {
        qCInfo(lcService) << "the objects could not be put on the session bus";
        return false;
    }
    // The slots connected here use the notifiers, so those must exist first. Asking for the name
    // last means that a client waiting for it finds the objects in place.
    ConnectSession();
    RequestName();
    return true;
}

void BusService::ConnectSession() {
    DeviceLink& link = session_.Link();
    for (auto changed :
         {&DeviceLink::ReceiverArrived, &DeviceLink::ReceiverLost, &DeviceLink::BatteryChanged}) {
        connect(&link, changed, this, [this] {
            RefreshDevice();
            WarnOfLowBattery();
        });
    }
    connect(&link, &DeviceLink::BusyChanged, this, &BusService::RefreshDevice);
    connect(&link, &DeviceLink::ActiveCpiLevelChanged, this, [this](int level) {
        RefreshDevice();
        emit device_->CpiLevelChangedOnMouse(static_cast<uint>(level + 1));
    });
    connect(&session_, &Session::ProfileSelected, this, &BusService::RefreshDevice);
    connect(&session_, &Session::ApplyFinished, this, [this](int index, bool complete) {
        RefreshDevice();
        RefreshProfiles();
        emit device_->ApplyFinished(static_cast<uint>(index + 1), complete);
    });
    connect(&session_, &Session::CpiLevelSet, this, [this] {
        RefreshDevice();
        RefreshProfiles();
    });
}

void BusService::RequestName() {
    QDBusMessage request =
        QDBusMessage::createMethodCall(kBusName, kBusPath, kBusName, "RequestName");
    request << QString(kServiceName) << kDoNotQueue;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(request), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* answered) {
                answered->deleteLater();
                const QDBusPendingReply<uint> reply = *answered;
                // The value counts only when the call itself succeeded. Any other code, such as 3
                // for a name somebody else holds, ends in NameRefused, and the objects stay
                // registered all the same.
                if (!reply.isError() &&
                    (reply.value() == kPrimaryOwner || reply.value() == kAlreadyOwner)) {
                    emit NameAcquired();
                    return;
                }
                const QString why =
                    reply.isError() ? reply.error().message() : "another program holds the name";
                qCInfo(lcService) << "not on the session bus as" << kServiceName << ":" << why;
                emit NameRefused(why);
            });
}

void BusService::RefreshDevice() {
    deviceNotifier_->Refresh();
}

void BusService::RefreshProfiles() {
    for (const auto& profile : profiles_) {
        profile->Notifier->Refresh();
    }
}

void BusService::WarnOfLowBattery() {
    // Without a receiver this is kNoBatteryReading and Charging is false, so alert_ is told of a
    // lost receiver too.
    const int percent = device_->BatteryPercent();
    if (alert_.Update(percent, device_->Charging()) != BatteryWarning::None) {
        emit device_->BatteryLowWarning(static_cast<uint>(percent));
    }
}

}  // namespace vantrel
