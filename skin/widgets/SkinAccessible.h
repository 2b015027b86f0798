#pragma once

// Skin controls as accessible objects: each control of a SkinView is a child of the view's
// accessible interface, with a role by its kind, its caption (or given name), states, value and
// a "press" action that takes the same path as a click. Qt publishes them over AT-SPI.

#include <QAccessible>
#include <QString>

#include "skin/SkinControl.h"

namespace vantrel {

class SkinView;

// Lets Qt ask us for the interface of every SkinView; safe to call more than once.
void InstallSkinAccessibility();

// What a screen reader is told of one control, kept to see what changed between two pictures.
struct AccessibleSnapshot {
    QString Name;
    QString Description;
    QAccessible::State State;
    int Value = 0;
    bool operator==(const AccessibleSnapshot& other) const;
};

QAccessible::Role AccessibleRole(const SkinControl& control);
QString AccessibleName(const SkinControl& control);
// Whether assistive technology is told of the control at all: not when it has nothing to say and
// cannot be used (an empty label, a picture or place-holder without a name).
bool IsAccessible(const SkinControl& control);
QString AccessibleDescription(const SkinControl& control);
AccessibleSnapshot SnapshotOf(const SkinView& view, const SkinControl& control);

// The registered interface of a control of the view (made on first use).
QAccessibleInterface* ControlInterface(SkinView& view, SkinControl& control);

}  // namespace vantrel
