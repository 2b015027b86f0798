/*
 * Reaches the desktop program over the session bus and turns its property maps into plain structs.
 * Find comes first: it yields an object only when a bus is there, the program answers and its
 * state folder is the wanted one. Later calls go over the connection kept in that object, each as
 * one blocking round trip with a time limit. A failure during the search means no program, while a
 * failed call afterwards is thrown as a CommandError.
 */
#include "cli/RunningProgram.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QFileInfo>
#include <cstdlib>

#include "cli/CtlSession.h"
#include "service/BusNames.h"
#include "service/BusTypes.h"

namespace vantrel {

namespace {

using bus::kDeviceInterface;
using bus::kDevicePath;
using bus::kPropertiesInterface;
constexpr const char* kService = bus::kServiceName;
constexpr const char* kConnectionName = "vantrel-ctl";

// The user's session bus as the environment names it, or the systemd user bus; never one
// started by autolaunch for the asking.
std::optional<QString> SessionBusAddress() {
    // An empty variable counts as unset, here and for the runtime folder below.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
        return QString::fromLocal8Bit(address);
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const QString socket = QString::fromLocal8Bit(runtime) + "/bus";
        if (QFileInfo(socket).exists()) {
            return "unix:path=" + socket;
        }
    }
    return std::nullopt;
}

// The property comes as a D-Bus array of structures still to be unpacked. When it is absent,
// value() gives a default argument whose type is not an array, and the list stays empty.
std::vector<ProgramCpiLevel> ReadCpiLevels(const QVariant& value) {
    std::vector<ProgramCpiLevel> levels;
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentType() != QDBusArgument::ArrayType) {
        return levels;
    }
    argument.beginArray();
    while (!argument.atEnd()) {
        ProgramCpiLevel level;
        QString colour;
        argument.beginStructure();
        // The fields must be read in the order the structure holds them. The colour is read but
        // not kept, as ProgramCpiLevel has no place for it.
        argument >> level.Enabled >> level.Cpi >> colour;
        argument.endStructure();
        levels.push_back(level);
    }
    argument.endArray();
    return levels;
}

ProgramState ReadState(const QVariantMap& p) {
    ProgramState state;
    state.Connected = p.value("Connected").toBool();
    // Missing properties otherwise fall back to false, 0 or an empty text; here 0 would read as an
    // empty battery, so -1 is given instead.
    state.BatteryPercent = p.value("BatteryPercent", -1).toInt();
    state.Charging = p.value("Charging").toBool();
    state.BatteryLow = p.value("BatteryLow").toBool();
    state.ActiveCpiLevel = p.value("ActiveCpiLevel").toUInt();
    state.CpiLevels = ReadCpiLevels(p.value("CpiLevels"));
    state.DeviceProfile = p.value("DeviceProfile").toUInt();
    state.PollingRate = p.value("PollingRate").toUInt();
    state.Busy = p.value("Busy").toBool();
    state.StateFolder = p.value("StateFolder").toString().toStdString();
    return state;
}

std::optional<FocusedWindow> ReadWindow(const QVariant& value) {
    // An empty map means that no window has been reported.
    const auto values = qdbus_cast<QVariantMap>(value);
    if (values.isEmpty()) {
        return std::nullopt;
    }
    return WindowFromBus(values);
}

ProgramFocus ReadFocus(const QVariantMap& p) {
    ProgramFocus focus;
    focus.Source = p.value("Source").toString().toStdString();
    focus.SourceWorking = p.value("SourceWorking").toBool();
    focus.SourceMissing = p.value("SourceMissing").toString().toStdString();
    focus.Focused = ReadWindow(p.value("FocusedWindow"));
    focus.FollowedProfile = p.value("FollowedProfile").toUInt();
    return focus;
}

// Gives both folders in Find one spelling, so "/a/b/../c" and "/a/c" compare equal. A relative
// path is taken from this process's working directory, and symbolic links are not resolved.
QString Absolute(const std::filesystem::path& folder) {
    return QDir::cleanPath(QDir(QString::fromStdString(folder.string())).absolutePath());
}

}  // namespace

std::optional<RunningProgram> RunningProgram::Find(const std::filesystem::path& stateDir) {
    const std::optional<QString> address = SessionBusAddress();
    if (!address) {
        return std::nullopt;
    }
    // Named after the address: a connection of the same name to another bus would be handed back.
    QDBusConnection bus =
        QDBusConnection::connectToBus(*address, QString(kConnectionName) + " " + *address);
    if (!bus.isConnected()) {
        return std::nullopt;
    }
    // One round trip answers both questions: whether the program runs, and for which folder.
    QDBusMessage get =
        QDBusMessage::createMethodCall(kService, kDevicePath, kPropertiesInterface, "Get");
    get << QString(kDeviceInterface) << QString("StateFolder");
    const QDBusMessage reply = bus.call(get, QDBus::Block, kFindProgramTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    // Get wraps the property in a variant, which has to be opened before the string can be read.
    const QString folder = reply.arguments().front().value<QDBusVariant>().variant().toString();
    // A program that keeps its files elsewhere counts as not running, so a command meant for this
    // folder is not sent to it.
    if (Absolute(folder.toStdString()) != Absolute(stateDir)) {
        return std::nullopt;
    }
    return RunningProgram(bus);
}

void RunningProgram::Call(const char* method, const QVariantList& args) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kDevicePath, kDeviceInterface, method);
    call.setArguments(args);
    const QDBusMessage reply = bus_.call(call, QDBus::Block, kProgramCallTimeoutMs);
    // Qt reports a timeout as an error message too, so a call without an answer takes the same
    // path as a refusal.
    if (reply.type() == QDBusMessage::ErrorMessage) {
        throw CommandError("the running vantrel program says: " +
                           reply.errorMessage().toStdString());
    }
}

QVariantMap RunningProgram::Properties(const char* interface) {
    QDBusMessage get =
        QDBusMessage::createMethodCall(kService, kDevicePath, kPropertiesInterface, "GetAll");
    get << QString(interface);
    const QDBusMessage reply = bus_.call(get, QDBus::Block, kProgramCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        throw CommandError("the running vantrel program did not answer: " +
                           reply.errorMessage().toStdString());
    }
    // GetAll answers with one map from property name to value, still packed as a D-Bus argument,
    // which qdbus_cast unpacks.
    return qdbus_cast<QVariantMap>(reply.arguments().front());
}

ProgramState RunningProgram::State() {
    return ReadState(Properties(kDeviceInterface));
}

ProgramFocus RunningProgram::Focus() {
    // Read from the same object path as State, under another interface name.
    return ReadFocus(Properties(bus::kFocusInterface));
}

}  // namespace vantrel
