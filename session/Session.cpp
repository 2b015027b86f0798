/*
 * Ties the profile bank, the settings, their files and the receiver link into one running session.
 * An apply saves first and then sends the current profile; a followed profile is sent without
 * saving and is marked transient unless it is the device profile. Each send here holds bank_.Busy
 * through a ProfileBusy, and its signal goes out only after that flag is down, so a listener may
 * start the next send at once.
 */
#include "session/Session.h"

#include "device/DeviceLogging.h"

namespace vantrel {

SessionSettings LoadSessionSettings(const AppPaths& paths) {
    SessionSettings loaded{paths};
    LoadSettings(paths.Settings(), loaded.Settings, loaded.Indexes);
    return loaded;
}

Session::Session(SessionSettings loaded, SessionOptions options)
    : options_(std::move(options)),
      paths_(std::move(loaded.Paths)),
      files_(paths_.Settings()),
      settings_(std::move(loaded.Settings)),
      store_(bank_, settings_, files_, paths_.ConfigDir(), *this),
      context_{settings_, files_, bank_} {
    bank_.Index = loaded.Indexes;
    if (options_.Pointer == DesktopPointer::Set) {
        pointer_ = MakeDesktopPointerSettings();
    }
}

Session::Session(const AppPaths& paths, SessionOptions options)
    : Session(LoadSessionSettings(paths), std::move(options)) {}

Session::~Session() {
    // The destructor's body runs before the members are destroyed, so the flag is already set
    // while the receiver and its link are taken down.
    context_.Terminating = true;
}

// Link is built on the backend that Chosen owns, so Chosen has to be initialised first and
// destroyed last.
Session::OpenReceiver::OpenReceiver(const SessionOptions& options, const AppSettings& settings,
                                    DeviceContext& context)
    : Chosen(OpenReceiverBackend(options.Receiver, options.ControlSocket, settings)),
      Link(*Chosen.Backend, context) {}

Session::OpenReceiver& Session::Receiver() {
    // The receiver is opened at the first call, with the options and settings as they stand then;
    // later calls return the same one.
    if (!receiver_) {
        receiver_ = std::make_unique<OpenReceiver>(options_, settings_, context_);
    }
    return *receiver_;
}

ApplyResult Session::ApplyProfile(DeviceProfileUpdate update) {
    const ApplyResult result = SaveAndSend(update);
    // Once the busy flag is down: whoever is told may change the mouse again.
    if (!result.Impossible) {
        emit ApplyFinished(bank_.Index.Current, result.Complete);
    }
    return result;
}

ApplyResult Session::SaveAndSend(DeviceProfileUpdate update) {
    ProfileBusy busy(bank_.Busy);
    // A failed write is only logged; the profile in memory still goes to the mouse.
    if (!store_.SaveForApply(update)) {
        qCInfo(lcDevice) << "a profile file could not be written before the apply";
    }
    if (options_.Pointer == DesktopPointer::Set) {
        ApplyPointerSettings(bank_.Current(), *pointer_);
    }
    const ApplyResult result = Link().SendProfile(bank_.Current(), settings_.DpiIndicator);
    if (!result.Impossible) {
        context_.Transient = false;
    }
    return result;
}

ApplyResult Session::SendFollowedProfile(int index, bool includePointer) {
    ApplyResult result;
    {
        ProfileBusy busy(bank_.Busy);
        const MouseProfile& profile = bank_.Profiles.at(index);
        if (includePointer && options_.Pointer == DesktopPointer::Set) {
            ApplyPointerSettings(profile, *pointer_);
        }
        // With device index 2, sending profile 4 is transient, while sending 2 puts the user's own
        // profile back and is not.
        const bool transient = index != bank_.Index.Device;
        result = Link().SendProfile(profile, settings_.DpiIndicator, ProfileSend::ChangesOnly,
                                    transient ? LevelRecord::Transient : LevelRecord::Saved);
        // A profile that could not be sent at all leaves the mouse as it was.
        if (!result.Impossible) {
            context_.Transient = transient;
        }
    }
    // Once the busy flag is down, as ApplyFinished.
    if (!result.Impossible) {
        emit FollowedProfileSent(index, result.Complete);
    }
    return result;
}

CommandResult Session::SendDeviceCpiLevel(int level) {
    const CommandResult sent = KeepAndSendCpiLevel(level);
    emit CpiLevelSet(level);
    return sent;
}

CommandResult Session::KeepAndSendCpiLevel(int level) {
    // A second change that comes in during the wait for the acknowledgement is refused.
    ProfileBusy busy(bank_.Busy);
    MouseProfile& device = bank_.Device();
    device.SetSelectedCpiLevel(static_cast<uint8_t>(level));
    if (!store_.SaveProfiles(bank_.Index.Device)) {
        qCInfo(lcDevice) << "the device profile's file could not be written";
    }
    // The level is saved and recorded before it is sent, and a send the mouse does not acknowledge
    // undoes neither here.
    Link().RecordActiveCpiLevel(level);
    return Link().SendCpiLevel(device, level);
}

bool Session::LookForReceiver() {
    context_.DeviceEventsEnabled = true;
    Link().HandleDeviceChange();
    return IsReceiverConnected();
}

void Session::UsePointerSettings(std::unique_ptr<PointerSettingsBackend> pointer) {
    // pointer must not be null: once the option is Set, SaveAndSend dereferences pointer_ on each
    // apply.
    options_.Pointer = DesktopPointer::Set;
    pointer_ = std::move(pointer);
}

}  // namespace vantrel
