#pragma once

// The desktop program as vantrel-ctl reaches it on the user's session bus: a shortcut that
// switches a profile or a CPI level asks the program that already holds the receiver, instead of
// opening the receiver a second time.

#include <QDBusConnection>
#include <QVariantList>
#include <QVariantMap>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/rules/FocusedWindow.h"

namespace vantrel {

// How long a client waits to learn whether a program answers, before it works on its own.
constexpr int kFindProgramTimeoutMs = 500;
// A call that sends a profile waits for the mouse's acknowledgements.
constexpr int kProgramCallTimeoutMs = 10000;

struct ProgramCpiLevel {
    bool Enabled = false;
    unsigned Cpi = 0;
};

// The device object's properties, as one reading.
struct ProgramState {
    bool Connected = false;
    int BatteryPercent = -1;
    bool Charging = false;
    bool BatteryLow = false;
    unsigned ActiveCpiLevel = 0;  // 1..6
    std::vector<ProgramCpiLevel> CpiLevels;
    unsigned DeviceProfile = 0;  // 1..5
    unsigned PollingRate = 0;
    bool Busy = false;
    std::string StateFolder;
};

// The focus object's properties, as one reading.
struct ProgramFocus {
    std::string Source;
    bool SourceWorking = false;
    std::string SourceMissing;
    std::optional<FocusedWindow> Focused;  // nothing while no source has reported one
    unsigned FollowedProfile = 0;          // 1..5; 0: the user's own profile
};

class RunningProgram {
public:
    // The program that keeps its files in stateDir, when one answers on the session bus within
    // kFindProgramTimeoutMs; none without a session bus (no bus is started for the asking).
    static std::optional<RunningProgram> Find(const std::filesystem::path& stateDir);

    // Calls a method of the device object and waits for its reply. Throws CommandError with the
    // program's reason when it refuses or fails.
    void Call(const char* method, const QVariantList& args = {});
    // Throws CommandError when the program stops answering.
    ProgramState State();
    // Throws CommandError when the program stops answering or has no focus object.
    ProgramFocus Focus();

private:
    explicit RunningProgram(QDBusConnection bus) : bus_(std::move(bus)) {}
    QVariantMap Properties(const char* interface);

    QDBusConnection bus_;
};

}  // namespace vantrel
