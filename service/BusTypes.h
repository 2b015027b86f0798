#pragma once

// The values of the bus interface that are no plain D-Bus type, and how a profile's fields read
// there: one CPI level as (bus), colours as "#rrggbb", rates in reports per second.

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include "core/profile/MouseProfile.h"
#include "core/rules/FocusedWindow.h"

namespace vantrel {

struct BusCpiLevel {
    bool Enabled = false;
    uint Cpi = 0;
    QString Colour;
    friend bool operator==(const BusCpiLevel&, const BusCpiLevel&) = default;
};
using BusCpiLevels = QList<BusCpiLevel>;

QDBusArgument& operator<<(QDBusArgument& argument, const BusCpiLevel& level);
const QDBusArgument& operator>>(const QDBusArgument& argument, BusCpiLevel& level);

// Once, before the first object is registered.
void RegisterBusTypes();

QString ColourText(const ColourLevels& colour);
BusCpiLevels CpiLevelsOf(const MouseProfile& profile);
// 125, 250, 500 or 1000; 0 for a code the mouse does not know.
uint PollingRateOf(const MouseProfile& profile);
// Buttons, lighting and pointer settings by name.
QVariantMap SummaryOf(const MouseProfile& profile);
// The focused window as FocusedWindow carries it (a{sv}: app-id, instance, title, executable, pid,
// shell), both ways, so the service and its clients read the same keys.
QVariantMap WindowToBus(const FocusedWindow& window);
FocusedWindow WindowFromBus(const QVariantMap& values);

}  // namespace vantrel

Q_DECLARE_METATYPE(vantrel::BusCpiLevel)
