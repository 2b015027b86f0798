#pragma once

// org.vantrel.Vantrel1.Device on /org/vantrel/Vantrel1, as packaging/dbus/org.vantrel.Vantrel1.xml
// declares it. Methods answer later: the work runs from the event loop (an apply waits for the
// mouse in a nested loop) and the reply, or the error named after the action's status, follows.

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <functional>

#include "service/BusNames.h"
#include "service/BusTypes.h"
#include "service/ServiceHost.h"
#include "session/DeviceActions.h"

namespace vantrel {

class DeviceAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vantrel.Vantrel1.Device")
    Q_PROPERTY(bool Connected READ Connected)
    Q_PROPERTY(int BatteryPercent READ BatteryPercent)
    Q_PROPERTY(bool Charging READ Charging)
    Q_PROPERTY(bool BatteryLow READ BatteryLow)
    Q_PROPERTY(uint ActiveCpiLevel READ ActiveCpiLevel)
    Q_PROPERTY(vantrel::BusCpiLevels CpiLevels READ CpiLevels)
    Q_PROPERTY(uint DeviceProfile READ DeviceProfile)
    Q_PROPERTY(uint PollingRate READ PollingRate)
    Q_PROPERTY(bool Busy READ Busy)
    Q_PROPERTY(QString StateFolder READ StateFolder)

public:
    static constexpr const char* kErrorPrefix = bus::kErrorPrefix;

    DeviceAdaptor(QObject& object, Session& session, ServiceHost& host, QDBusConnection bus);

    bool Connected() const;
    int BatteryPercent() const;
    bool Charging() const;
    bool BatteryLow() const;
    uint ActiveCpiLevel() const;
    BusCpiLevels CpiLevels() const;
    uint DeviceProfile() const;
    uint PollingRate() const;
    bool Busy() const;
    QString StateFolder() const;

public slots:
    void SetProfile(uint profile, const QDBusMessage& message);
    void NextProfile(const QDBusMessage& message);
    void PreviousProfile(const QDBusMessage& message);
    void SetCpiLevel(uint level, const QDBusMessage& message);
    void NextCpiLevel(const QDBusMessage& message);
    void PreviousCpiLevel(const QDBusMessage& message);
    void ShowWindow(const QDBusMessage& message);

signals:
    void ApplyFinished(uint profile, bool complete);
    void CpiLevelChangedOnMouse(uint level);
    void BatteryLowWarning(uint percent);

private:
    // The call is answered once the action has run from the event loop.
    void Answer(const QDBusMessage& message, std::function<ActionResult()> action);
    // QtDBus hands a slot that takes only the message calls with any arguments: those with
    // some are refused as a method that does not exist, as QtDBus refuses other signatures.
    void AnswerWithoutArguments(const QDBusMessage& message, std::function<ActionResult()> action);

    Session& session_;
    DeviceActions actions_;
    ServiceHost& host_;
    QDBusConnection bus_;
};

}  // namespace vantrel
