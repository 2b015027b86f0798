/*
 * Turns profile data and focused windows into values D-Bus can carry. The stream operators define
 * the wire form of one CPI level, and RegisterBusTypes makes it and its list known to Qt, which
 * has to happen before such a value is sent or read. The profile functions read a MouseProfile and
 * return fresh values without changing it. WindowToBus and WindowFromBus share one set of keys, so
 * both directions agree on the names.
 */
#include "service/BusTypes.h"

#include <QDBusMetaType>
#include <QStringList>

#include "core/buttons/ButtonFunctionTable.h"
#include "core/profile/CpiStepTable.h"
#include "core/profile/ProfileCheck.h"

namespace vantrel {

namespace {

constexpr int kHexBase = 16;
constexpr int kChannelDigits = 2;

// The zero padding keeps each channel two digits wide: a channel value of 10 reads "0a". Without
// it the colour text would vary in length and could not be split back into channels.
QString ChannelText(int level) {
    return QString("%1").arg(LevelToChannel(level), kChannelDigits, kHexBase, QChar('0'));
}

// The function's name as the catalogue gives it in English; its label number when none does.
QString FunctionName(const ButtonFunction& function) {
    if (const auto row = FindCatalogueRowByLabel(function.LabelString())) {
        const std::string_view name = ButtonFunctionTable()[*row].EnglishName;
        // A string_view need not end in a null character, so the length is passed along.
        return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
    return QString("label %1").arg(function.LabelString());
}

}  // namespace

// The order of the fields is the wire format, a structure of signature (bus). The reading operator
// below must take them in the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const BusCpiLevel& level) {
    argument.beginStructure();
    argument << level.Enabled << level.Cpi << level.Colour;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, BusCpiLevel& level) {
    argument.beginStructure();
    argument >> level.Enabled >> level.Cpi >> level.Colour;
    argument.endStructure();
    return argument;
}

void RegisterBusTypes() {
    // The element and the list are separate types to QtDBus, and the CpiLevels property needs the
    // list, so both are registered.
    qDBusRegisterMetaType<BusCpiLevel>();
    qDBusRegisterMetaType<BusCpiLevels>();
}

QString ColourText(const ColourLevels& colour) {
    return "#" + ChannelText(colour.Red) + ChannelText(colour.Green) + ChannelText(colour.Blue);
}

BusCpiLevels CpiLevelsOf(const MouseProfile& profile) {
    BusCpiLevels levels;
    for (int level = 0; level < kCpiLevelCount; ++level) {
        const CpiLevel cpi = profile.Cpi(level);
        // A step beyond the table reads as 0 counts instead of reading past its end. The level is
        // still appended, so the position in the list remains the level's index.
        const uint counts = cpi.Step < CpiStepTable.size() ? CpiStepTable[cpi.Step] : 0;
        levels.append({cpi.Enabled, counts, ColourText(cpi.Colour)});
    }
    return levels;
}

uint PollingRateOf(const MouseProfile& profile) {
    return static_cast<uint>(ReportRatePerSecond(profile.ReportRate()));
}

// The keys are what clients look up, so renaming one changes the interface. Fields compared with 0
// go out as booleans, and uint{} fixes the others it wraps to the D-Bus type u, whatever narrower
// type the profile keeps.
QVariantMap SummaryOf(const MouseProfile& p) {
    QStringList buttons;
    for (int button = 0; button < kButtonCount; ++button) {
        buttons << FunctionName(p.Slot(button).Function());
    }
    return {
        {"Name", QString::fromStdU16String(p.Name())},
        {"Buttons", buttons},
        {"Breathing", p.BreathMode() != 0},
        {"Brightness", uint{p.LightLevel()}},
        {"BreathingSpeed", uint{p.BreathSpeed()}},
        {"WakeOnMotion", p.MotionWakeup() != 0},
        {"BatteryLowLevel", uint{p.BatteryLowLevel()}},
        {"PointerSpeed", p.PointerSpeed()},
        {"EnhancePointerPrecision", p.EnhancePointerPrecision() != 0},
        {"DoubleClickTime", p.DoubleClickTime()},
        {"WheelScrollLines", p.WheelScrollLines()},
        {"WheelScrollsOnePage", p.WheelOnePage() != 0},
        {"PointerTrails", p.PointerTrailsOn() != 0},
        {"PointerTrailsLength", p.PointerTrailsLength()},
    };
}

namespace {

constexpr const char* kAppIdKey = "app-id";
constexpr const char* kInstanceKey = "instance";
constexpr const char* kTitleKey = "title";
constexpr const char* kExecutableKey = "executable";
constexpr const char* kPidKey = "pid";
constexpr const char* kShellKey = "shell";

// A missing key gives an invalid QVariant, which reads as empty text.
std::string TextOf(const QVariantMap& values, const char* key) {
    return values.value(key).toString().toStdString();
}

}  // namespace

QVariantMap WindowToBus(const FocusedWindow& window) {
    return {{kAppIdKey, QString::fromStdString(window.AppId)},
            {kInstanceKey, QString::fromStdString(window.Instance)},
            {kTitleKey, QString::fromStdString(window.Title)},
            {kExecutableKey, QString::fromStdString(window.Executable)},
            {kPidKey, QVariant::fromValue(static_cast<qlonglong>(window.Pid))},
            {kShellKey, window.Role == WindowRole::Shell}};
}

// Absent keys raise no error: texts become empty, the pid 0 and the role Application. Unknown keys
// are ignored.
FocusedWindow WindowFromBus(const QVariantMap& values) {
    FocusedWindow window;
    window.AppId = TextOf(values, kAppIdKey);
    window.Instance = TextOf(values, kInstanceKey);
    window.Title = TextOf(values, kTitleKey);
    window.Executable = TextOf(values, kExecutableKey);
    window.Pid = values.value(kPidKey).toLongLong();
    window.Role = values.value(kShellKey).toBool() ? WindowRole::Shell : WindowRole::Application;
    return window;
}

}  // namespace vantrel
