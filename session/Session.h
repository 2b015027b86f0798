#pragma once

// One run of the program, composed the same way for the window, vantrel-ctl, the tests, the
// benchmarks and the fuzzers: the settings and the profiles, the receiver (real or emulated),
// the link to it and the desktop's pointer settings, and what is done with them.

#include <QObject>
#include <memory>
#include <string>

#include "core/profile/ProfileStore.h"
#include "core/settings/AppPaths.h"
#include "desktop/PointerSettings.h"
#include "device/DeviceLink.h"
#include "session/ReceiverBackend.h"

namespace vantrel {

// Whether an apply sets the desktop's pointer settings; vantrel-ctl leaves them alone.
enum class DesktopPointer { Set, LeftAlone };

struct SessionOptions {
    ReceiverKind Receiver = ReceiverKind::Platform;
    std::string ControlSocket;  // the emulated receiver's control socket; empty: none
    DesktopPointer Pointer = DesktopPointer::Set;
};

// The settings as start-up reads them, before anything is opened.
struct SessionSettings {
    AppPaths Paths;
    AppSettings Settings;
    ProfileIndexes Indexes;  // the profile on the mouse as the settings name it
};

// Throws SettingsError when the settings cannot be read.
SessionSettings LoadSessionSettings(const AppPaths& paths);

class Session : public QObject, private ProfileStoreHost {
    Q_OBJECT

public:
    Session(SessionSettings loaded, SessionOptions options);
    // Reads the settings first; throws SettingsError.
    Session(const AppPaths& paths, SessionOptions options);
    ~Session() override;

    // The one apply: busy from first to last, so device events that would change the profile
    // wait; the files are saved and the desktop's pointer settings set first, so nothing is lost
    // whatever the mouse does, then the profile is sent. A file that could not be written is
    // left in Store().SaveFailure(). ApplyFinished tells whoever shows the mouse.
    [[nodiscard]] ApplyResult ApplyProfile(DeviceProfileUpdate update);
    // Puts the mouse on a level of the device profile and keeps it there: the level goes into
    // the profile, its file and currentDpi.ini before it is sent, so the mouse's report of it is
    // not taken for a change made on the mouse. The caller checks the level; CpiLevelSet tells.
    [[nodiscard]] CommandResult SendDeviceCpiLevel(int level);
    // Puts a profile on the mouse for the focused application: only what differs from the
    // profile on it is sent, no file is written, the current and the device profile stay, and
    // the desktop's pointer settings change only when includePointer says so. Sending the device
    // profile this way ends the switch. FollowedProfileSent tells.
    [[nodiscard]] ApplyResult SendFollowedProfile(int index, bool includePointer);
    // A profile other than the device profile is on the mouse for the focused application.
    bool FollowingApplication() const { return context_.Transient; }
    // Makes the profile current; nothing is saved or sent.
    void SelectProfile(int index) { store_.SelectProfile(index); }
    // Start-up is complete: device events are taken and the receiver is looked for once.
    // True when it is connected.
    bool LookForReceiver();
    bool IsReceiverConnected() { return Receiver().Link.IsReceiverConnected(); }
    BatteryMonitor& Battery() { return Link().Battery(); }

    const AppPaths& Paths() const { return paths_; }
    const SettingsFiles& Files() const { return files_; }
    AppSettings& Settings() { return settings_; }
    ProfileBank& Bank() { return bank_; }
    ProfileStore& Store() { return store_; }
    DeviceContext& Context() { return context_; }
    DeviceLink& Link() { return Receiver().Link; }
    HidBackend& Backend() { return *Receiver().Chosen.Backend; }
    // The emulated mouse; null on the platform's receiver.
    EmulatedBackend* Emulated() { return Receiver().Chosen.Emulated; }
    // Why the emulated receiver's control socket did not open; empty when it did or none was
    // named.
    const std::optional<QString>& ControlSocketError() { return Receiver().Chosen.ControlError; }
    // Tests put a desktop of their own in place of the real one.
    void UsePointerSettings(std::unique_ptr<PointerSettingsBackend> pointer);

signals:
    // The current profile changed through SelectProfile: what shows it refreshes.
    void ProfileSelected(int index);
    // A profile was sent, complete when the mouse acknowledged every command; not when its
    // buttons kept it from being sent at all.
    void ApplyFinished(int index, bool complete);
    // The program put the mouse on a level of the device profile.
    void CpiLevelSet(int level);
    // SendFollowedProfile ended; complete when the mouse acknowledged every command.
    void FollowedProfileSent(int index, bool complete);

private:
    // The receiver and the link to it, opened on first use: a command that only reads or writes
    // files opens no device, monitor or control socket.
    struct OpenReceiver {
        ReceiverBackend Chosen;
        DeviceLink Link;
        OpenReceiver(const SessionOptions& options, const AppSettings& settings,
                     DeviceContext& context);
    };

    OpenReceiver& Receiver();
    ApplyResult SaveAndSend(DeviceProfileUpdate update);
    CommandResult KeepAndSendCpiLevel(int level);
    void HandleProfileSelected(int index) override { emit ProfileSelected(index); }

    SessionOptions options_;
    AppPaths paths_;
    SettingsFiles files_;
    AppSettings settings_;
    ProfileBank bank_;
    ProfileStore store_;
    DeviceContext context_;
    // Settings, profiles and context stay while the receiver closes.
    std::unique_ptr<OpenReceiver> receiver_;
    std::unique_ptr<PointerSettingsBackend> pointer_;
};

}  // namespace vantrel
