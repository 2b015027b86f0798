#pragma once

// A bus connection opened on first use. Opening the session bus blocks until the daemon answers,
// so what may never be needed (a battery notice, a level shown) waits for its first call.

#include <QDBusConnection>
#include <functional>
#include <optional>

namespace vantrel {

class LazyBus {
public:
    // The user's session bus.
    LazyBus();
    // A connection already open (tests pass a private bus); implicit, so callers may pass one.
    LazyBus(QDBusConnection bus);

    QDBusConnection& Get();

private:
    std::function<QDBusConnection()> open_;
    std::optional<QDBusConnection> bus_;
};

}  // namespace vantrel
