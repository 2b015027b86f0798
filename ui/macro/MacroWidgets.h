#pragma once

// The plain widgets the macro window lays over its skin, dressed to match it.

#include <QLineEdit>
#include <QListWidget>

namespace vantrel {

// The captured key's name: read-only, bold, centred.
QLineEdit* MakeKeyField(QWidget* parent);
// A repeat count: up to three digits.
QLineEdit* MakeNumberField(QWidget* parent);
void StyleList(QListWidget& list);

}  // namespace vantrel
