#pragma once

// org.freedesktop.DBus.Properties.PropertiesChanged for an adaptor's properties, which QtDBus
// does not send by itself: the notifier remembers what each property last read and, when asked
// to look again, sends the ones that changed, once, together.

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QList>
#include <QVariant>

namespace vantrel {

class PropertyNotifier {
public:
    // The adaptor's properties are read now, as the values clients may already hold.
    PropertyNotifier(QDBusConnection bus, QString path, const QDBusAbstractAdaptor& adaptor);

    // Reads every property again; sends those that changed. True when one did.
    bool Refresh();

private:
    QVariant Read(int index) const;

    QDBusConnection bus_;
    QString path_;
    QString interface_;
    const QDBusAbstractAdaptor& adaptor_;
    QList<QVariant> last_;  // by property index, from the adaptor's first own property
};

}  // namespace vantrel
