/*
 * Opens the connection on the first Get; a connection passed in leaves open_ unused.
 */
#include "desktop/LazyBus.h"

namespace vantrel {

LazyBus::LazyBus() : open_([] { return QDBusConnection::sessionBus(); }) {}

LazyBus::LazyBus(QDBusConnection bus) : bus_(std::move(bus)) {}

QDBusConnection& LazyBus::Get() {
    if (!bus_) {
        bus_ = open_();
    }
    return *bus_;
}

}  // namespace vantrel
