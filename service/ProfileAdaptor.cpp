/*
 * Parses the profile's file anew for each property read except Index, so a bus client sees what is
 * saved now; numbers go out counted from 1.
 */
#include "service/ProfileAdaptor.h"

#include "device/DeviceProtocol.h"

namespace vantrel {

ProfileAdaptor::ProfileAdaptor(QObject& object, const ProfileStore& store, const ProfileBank& bank,
                               int index)
    : QDBusAbstractAdaptor(&object), store_(store), bank_(bank), index_(index) {}

uint ProfileAdaptor::Index() const {
    return static_cast<uint>(index_ + 1);
}

uint ProfileAdaptor::SelectedCpiLevel() const {
    return static_cast<uint>(LevelInUse(Saved()) + 1);
}

MouseProfile ProfileAdaptor::Saved() const {
    // value_or evaluates the bank entry even when the file parses, so index_ must be in range
    // either way.
    return ParseProfileFile(store_.ProfilePath(index_)).value_or(bank_.Profiles.at(index_));
}

}  // namespace vantrel
