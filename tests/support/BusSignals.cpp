/*
 * Subscribes the recording slot to a bus signal by its signature string, which must keep matching
 * Record's declaration.
 */
#include "support/BusSignals.h"

namespace vantrel::test {

bool BusSignals::Watch(QDBusConnection bus, const QString& path, const QString& interface,
                       const QString& name) {
    return bus.connect(QString(), path, interface, name, this, SLOT(Record(QDBusMessage)));
}

}  // namespace vantrel::test
