/*
 * Keeps the last read value of each property an adaptor declares and compares it with a fresh
 * read, so that Refresh can send one signal holding just the differences.
 */
#include "service/PropertyNotifier.h"

#include <QDBusMessage>
#include <QMetaProperty>
#include <QStringList>

#include "service/BusNames.h"

namespace vantrel {

namespace {

constexpr const char* kInterfaceInfo = "D-Bus Interface";

int FirstOwnProperty() {
    // propertyCount includes inherited properties, so the base class's count is the index of the
    // first property a direct subclass declares.
    return QDBusAbstractAdaptor::staticMetaObject.propertyCount();
}

}  // namespace

PropertyNotifier::PropertyNotifier(QDBusConnection bus, QString path,
                                   const QDBusAbstractAdaptor& adaptor)
    : bus_(std::move(bus)), path_(std::move(path)), adaptor_(adaptor) {
    const QMetaObject& meta = *adaptor.metaObject();
    interface_ = QString::fromUtf8(meta.classInfo(meta.indexOfClassInfo(kInterfaceInfo)).value());
    for (int i = FirstOwnProperty(); i < meta.propertyCount(); ++i) {
        last_.append(Read(i));
    }
}

QVariant PropertyNotifier::Read(int index) const {
    return adaptor_.metaObject()->property(index).read(&adaptor_);
}

bool PropertyNotifier::Refresh() {
    const QMetaObject& meta = *adaptor_.metaObject();
    QVariantMap changed;
    for (int i = FirstOwnProperty(); i < meta.propertyCount(); ++i) {
        QVariant now = Read(i);
        QVariant& before = last_[i - FirstOwnProperty()];
        if (now != before) {
            changed.insert(QString::fromUtf8(meta.property(i).name()), now);
            // The new value becomes the baseline whatever comes of the send below, so it is not
            // announced again until it changes once more.
            before = std::move(now);
        }
    }
    if (changed.isEmpty()) {
        return false;
    }
    QDBusMessage signal =
        QDBusMessage::createSignal(path_, bus::kPropertiesInterface, "PropertiesChanged");
    // The empty list is for properties invalidated without a value; here each change carries its
    // value.
    signal << interface_ << changed << QStringList();
    bus_.send(signal);
    return true;
}

}  // namespace vantrel
