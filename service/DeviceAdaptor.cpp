/*
 * Serves the device interface: properties are worked out from the session at each read, and
 * methods become actions on it. Each method wraps its work in a function and hands it to Answer,
 * directly or through AnswerWithoutArguments, which first turns away calls that carry arguments.
 * Answer returns at once, runs the action from the event loop and then sends the reply or an
 * error. Profile and level numbers count from 1 on the bus and from 0 inside, and FromBus and
 * ToBus convert between them.
 */
#include "service/DeviceAdaptor.h"

#include <QDBusError>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "service/ServiceLogging.h"

namespace vantrel {

namespace {

// The bus counts from 1; a number too large for an int stays out of range.
int FromBus(uint number) {
    // 1 becomes 0, 0 becomes -1, and 4294967295 becomes 2147483646. Without the limit, 2147483648
    // would turn into the smallest int, and taking 1 from that would overflow.
    return static_cast<int>(std::min<uint>(number, std::numeric_limits<int>::max())) - 1;
}

uint ToBus(int index) {
    return static_cast<uint>(index + 1);
}

QString StatusName(ActionStatus status) {
    const std::string_view name = ActionStatusName(status);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

DeviceAdaptor::DeviceAdaptor(QObject& object, Session& session, ServiceHost& host,
                             QDBusConnection bus)
    : QDBusAbstractAdaptor(&object),
      session_(session),
      actions_(session),
      host_(host),
      bus_(std::move(bus)) {}

bool DeviceAdaptor::Connected() const {
    return session_.IsReceiverConnected();
}

int DeviceAdaptor::BatteryPercent() const {
    // The battery is asked only while the receiver is connected, so an earlier reading is not
    // shown as current after it is gone.
    return Connected() ? session_.Battery().Percent() : kNoBatteryReading;
}

bool DeviceAdaptor::Charging() const {
    return Connected() && session_.Battery().Charging();
}

bool DeviceAdaptor::BatteryLow() const {
    const int percent = BatteryPercent();
    // The comparison is strict: with a limit of 20, a reading of 19 is low and 20 is not. The
    // missing reading is ruled out by name so that it cannot pass for a charge level.
    return !Charging() && percent != kNoBatteryReading &&
           percent < session_.Settings().LowBatteryPercent;
}

uint DeviceAdaptor::ActiveCpiLevel() const {
    return ToBus(actions_.ActiveCpiLevel());
}

BusCpiLevels DeviceAdaptor::CpiLevels() const {
    return CpiLevelsOf(session_.Bank().Device());
}

uint DeviceAdaptor::DeviceProfile() const {
    return ToBus(session_.Bank().Index.Device);
}

uint DeviceAdaptor::PollingRate() const {
    return PollingRateOf(session_.Bank().Device());
}

bool DeviceAdaptor::Busy() const {
    return session_.Bank().Busy;
}

QString DeviceAdaptor::StateFolder() const {
    return QString::fromStdString(session_.Paths().StateDir.string());
}

void DeviceAdaptor::SetProfile(uint profile, const QDBusMessage& message) {
    // The number is captured by value because the action runs after this method has returned.
    Answer(message, [this, profile] { return actions_.SwitchProfile(FromBus(profile)); });
}

void DeviceAdaptor::NextProfile(const QDBusMessage& message) {
    AnswerWithoutArguments(message, [this] { return actions_.StepProfile(Step::Next); });
}

void DeviceAdaptor::PreviousProfile(const QDBusMessage& message) {
    AnswerWithoutArguments(message, [this] { return actions_.StepProfile(Step::Previous); });
}

void DeviceAdaptor::SetCpiLevel(uint level, const QDBusMessage& message) {
    Answer(message, [this, level] { return actions_.SetCpiLevel(FromBus(level)); });
}

void DeviceAdaptor::NextCpiLevel(const QDBusMessage& message) {
    AnswerWithoutArguments(message, [this] { return actions_.StepCpiLevel(Step::Next); });
}

void DeviceAdaptor::PreviousCpiLevel(const QDBusMessage& message) {
    AnswerWithoutArguments(message, [this] { return actions_.StepCpiLevel(Step::Previous); });
}

void DeviceAdaptor::ShowWindow(const QDBusMessage& message) {
    // Showing reloads the profiles, which must not change under an apply.
    AnswerWithoutArguments(message, [this] {
        // This is asked inside the action, so it judges the state when the window is about to be
        // shown, not when the call came in.
        if (auto refused = actions_.BusyRefusal()) {
            return *refused;
        }
        host_.ShowWindow();
        return ActionResult{};
    });
}

void DeviceAdaptor::AnswerWithoutArguments(const QDBusMessage& message,
                                           std::function<ActionResult()> action) {
    if (!message.signature().isEmpty()) {
        bus_.send(message.createErrorReply(
            QDBusError::UnknownMethod,
            QString("No such method '%1' in interface '%2' at object path '%3' (signature '%4')")
                .arg(message.member(), message.interface(), message.path(), message.signature())));
        return;
    }
    Answer(message, std::move(action));
}

void DeviceAdaptor::Answer(const QDBusMessage& message, std::function<ActionResult()> action) {
    // Keeps QtDBus from sending its own empty reply when the slot returns; the real answer follows
    // below.
    message.setDelayedReply(true);
    // The lambda holds its own copy of the message, which the reply is built from later. With this
    // as the timer's context, the action is dropped if the adaptor is destroyed first.
    QTimer::singleShot(0, this, [this, message, action = std::move(action)] {
        const ActionResult result = action();
        qCDebug(lcService) << message.member() << "from" << message.service() << "ended"
                           << StatusName(result.Status);
        if (result.Done()) {
            bus_.send(message.createReply());
            return;
        }
        // The status name becomes the end of the D-Bus error name, so renaming a status changes
        // what clients have to match.
        bus_.send(message.createErrorReply(kErrorPrefix + StatusName(result.Status),
                                           QString::fromStdString(result.Message)));
    });
}

}  // namespace vantrel
