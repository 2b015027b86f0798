#include "desktop/SleepWatcher.h"

namespace vantrel {

namespace {

constexpr const char* kPath = "/org/freedesktop/login1";
constexpr const char* kInterface = "org.freedesktop.login1.Manager";
constexpr const char* kSignal = "PrepareForSleep";

}  // namespace

SleepWatcher::SleepWatcher(QDBusConnection bus, QObject* parent) : QObject(parent) {
    // Matched by path and interface, not by logind's bus name: resolving the name would wait for
    // an answer on the GUI thread. A stray sender costs one more send of the profile at most.
    watching_ = bus.isConnected() && bus.connect(QString(), kPath, kInterface, kSignal, this,
                                                 SLOT(HandlePrepareForSleep(bool)));
}

void SleepWatcher::HandlePrepareForSleep(bool sleeping) {
    if (!sleeping) {
        emit Resumed();
    }
}

}  // namespace vantrel
