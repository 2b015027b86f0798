/*
 * Gets a script running inside KWin over D-Bus, and records in the source's status why that has
 * not worked. Start watches KWin's bus name and begins a chain of asynchronous calls:
 * isScriptLoaded, unloadScript when needed, loadScript, then Run over the start targets. Each step
 * begins in the reply handler of the one before it, so the order holds without blocking. Reply
 * handlers first compare their generation with generation_; a mismatch ends that chain without
 * touching the status.
 */
#include "desktop/KWinFocusSource.h"

#include <QDBusError>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QStringList>
#include <array>

#include "desktop/FocusLogging.h"

namespace vantrel {

namespace {

constexpr const char* kScriptingPath = "/Scripting";
constexpr const char* kScriptingInterface = "org.kde.kwin.Scripting";
constexpr const char* kScriptInterface = "org.kde.kwin.Script";
// An id at or below this counts as a refusal, so id 0 is a valid script.
constexpr int kNotLoaded = -1;

// Where a loaded script is started: its own object (KDE 6, then KDE 5's older place), else
// KWin's start of every loaded script.
struct RunTarget {
    const char* Path;  // %1: the id loadScript gave
    const char* Interface;
    const char* Method;
};
// Run tries these in order, one index per attempt. For id 3 the paths are /Scripting/Script3, then
// /3, then /Scripting, which has no %1 and is the same for every id.
constexpr std::array<RunTarget, 3> kRunTargets = {{
    {"/Scripting/Script%1", kScriptInterface, "run"},
    {"/%1", kScriptInterface, "run"},
    {kScriptingPath, kScriptingInterface, "start"},
}};

// What the bus (or QtDBus, which knows the name has no owner) says of a call to KWin when it
// is not there.
const QStringList kAbsent = {"org.freedesktop.DBus.Error.ServiceUnknown",
                             "org.freedesktop.DBus.Error.NameHasNoOwner"};
const QString kNotStartedYet = "KWin has not started the script yet";
const QString kNotRunning = "KWin is not running on this session";
const QString kScriptMissing = "the KWin script is not installed (%1 is missing)";
const QString kNotLoadedText = "KWin did not load the script %1: %2";
const QString kNotStarted = "KWin loaded the script %1 but did not start it: %2";

}  // namespace

KWinFocusSource::KWinFocusSource(QDBusConnection bus, QString script, QObject* parent)
    : ReportedFocusSource(kName, parent), bus_(std::move(bus)), script_(std::move(script)) {
    // Gives Status a reason to show even before Start is called.
    SetMissing(kNotStartedYet);
}

KWinFocusSource::~KWinFocusSource() {
    // loaded_ is set as soon as loadScript gives an id, so a script that loaded but could not be
    // started is unloaded here too.
    if (!loaded_) {
        return;
    }
    QDBusMessage unload = QDBusMessage::createMethodCall(kKWinService, kScriptingPath,
                                                         kScriptingInterface, "unloadScript");
    unload << QString(kPluginName);
    unload.setAutoStartService(false);
    bus_.send(unload);
}

std::filesystem::path KWinFocusSource::ScriptIn(const std::filesystem::path& dataDir) {
    return dataDir / "kwin" / kPluginName / "contents" / "code" / "main.js";
}

void KWinFocusSource::Start() {
    // The watcher is set up before the first Load, so when KWin is absent now, its later arrival
    // triggers another Load.
    watcher_.setConnection(bus_);
    watcher_.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    watcher_.addWatchedService(kKWinService);
    connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) {
                // Counted here as well as in Load, because a KWin that leaves starts no new load:
                // late replies from it must not replace the status set below.
                ++generation_;
                loaded_ = false;
                if (owner.isEmpty()) {
                    Fail(kNotRunning);
                    return;
                }
                Load();
            });
    Load();
}

// A script of the same name from an earlier run of the program is unloaded first: KWin refuses
// to load a name twice, and the old one may be another version.
void KWinFocusSource::Load() {
    // Checked before any call so that the status can name the missing path. Nothing polls for the
    // file; the next look comes when KWin's bus name changes owner.
    if (!QFileInfo::exists(script_)) {
        Fail(kScriptMissing.arg(script_));
        return;
    }
    const int generation = ++generation_;
    Call(generation, kScriptingPath, kScriptingInterface, "isScriptLoaded", {QString(kPluginName)},
         [this, generation](const QDBusMessage& answer) {
             if (!answer.arguments().value(0).toBool()) {
                 LoadScript(generation);
                 return;
             }
             // The content of this reply is not examined: whether the name is free shows in the id
             // that loadScript returns.
             Call(generation, kScriptingPath, kScriptingInterface, "unloadScript",
                  {QString(kPluginName)},
                  [this, generation](const QDBusMessage&) { LoadScript(generation); });
         });
}

void KWinFocusSource::LoadScript(int generation) {
    Call(generation, kScriptingPath, kScriptingInterface, "loadScript",
         {script_, QString(kPluginName)}, [this, generation](const QDBusMessage& answer) {
             const int id = answer.arguments().value(0).toInt();
             if (id <= kNotLoaded) {
                 Fail(kNotLoadedText.arg(script_, "it refused the script"));
                 return;
             }
             loaded_ = true;
             Run(generation, id, 0);
         });
}

// Starts the loaded script through target number attempt, and on an error calls itself with the
// next one. It does not use Call, because there an error ends the chain, while here it only moves
// on until the targets run out.
void KWinFocusSource::Run(int generation, int id, std::size_t attempt) {
    const RunTarget& target = kRunTargets.at(attempt);
    const QString path = QString(target.Path).arg(id);
    QDBusMessage call =
        QDBusMessage::createMethodCall(kKWinService, path, target.Interface, target.Method);
    call.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, generation, id, attempt] {
                watcher->deleteLater();
                if (generation != generation_) {
                    return;
                }
                if (!watcher->isError()) {
                    qCDebug(lcFocus) << "KWin runs the script" << script_ << "as" << id;
                    SetWorking();
                    emit ScriptRunning();
                    return;
                }
                if (attempt + 1 < kRunTargets.size()) {
                    Run(generation, id, attempt + 1);
                    return;
                }
                // Only the error of the last target tried reaches the status.
                Fail(kNotStarted.arg(script_, watcher->error().message()));
            });
}

// Sends one call to KWin and passes a successful reply to answered. An error ends the chain here
// with Fail, so answered never has to check for one. The watcher is a child of this object and the
// connection has it as context, so no handler runs after destruction.
void KWinFocusSource::Call(int generation, const QString& path, const QString& interface,
                           const QString& method, const QVariantList& arguments,
                           Answered answered) {
    QDBusMessage call = QDBusMessage::createMethodCall(kKWinService, path, interface, method);
    call.setArguments(arguments);
    call.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, generation, method, answered = std::move(answered)] {
                watcher->deleteLater();
                if (generation != generation_) {
                    return;
                }
                if (watcher->isError()) {
                    const QDBusError error = watcher->error();
                    qCDebug(lcFocus) << method << error.name() << error.message();
                    // An absent KWin gets its own short text; other errors name the method that
                    // failed. Both arguments go into one arg call, so a percent sign in the script
                    // path is not taken for a placeholder.
                    Fail(kAbsent.contains(error.name())
                             ? kNotRunning
                             : kNotLoadedText.arg(script_, method + ": " + error.message()));
                    return;
                }
                answered(watcher->reply());
            });
}

void KWinFocusSource::Fail(const QString& why) {
    qCDebug(lcFocus) << why;
    SetMissing(why);
}

}  // namespace vantrel
