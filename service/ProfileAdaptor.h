#pragma once

// org.vantrel.Vantrel1.Profile on /org/vantrel/Vantrel1/Profile/1..5: one profile as its file
// holds it (edits in the window not yet applied are not shown), read-only.

#include <QDBusAbstractAdaptor>

#include "core/profile/ProfileStore.h"
#include "service/BusTypes.h"

namespace vantrel {

class ProfileAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vantrel.Vantrel1.Profile")
    Q_PROPERTY(uint Index READ Index)
    Q_PROPERTY(vantrel::BusCpiLevels CpiLevels READ CpiLevels)
    Q_PROPERTY(uint SelectedCpiLevel READ SelectedCpiLevel)
    Q_PROPERTY(QString Colour READ Colour)
    Q_PROPERTY(uint PollingRate READ PollingRate)
    Q_PROPERTY(QVariantMap Summary READ Summary)

public:
    // index counts from 0.
    ProfileAdaptor(QObject& object, const ProfileStore& store, const ProfileBank& bank, int index);

    uint Index() const;
    BusCpiLevels CpiLevels() const { return CpiLevelsOf(Saved()); }
    uint SelectedCpiLevel() const;
    QString Colour() const { return ColourText(Saved().ProfileColor()); }
    uint PollingRate() const { return PollingRateOf(Saved()); }
    QVariantMap Summary() const { return SummaryOf(Saved()); }

private:
    // The file as it is now; the record in memory when the file cannot be read.
    MouseProfile Saved() const;

    const ProfileStore& store_;
    const ProfileBank& bank_;
    int index_;
};

}  // namespace vantrel
