/*
 * Builds the key and number fields and styles the lists, in colours that match the skin. The
 * fields belong to the parent they are given.
 */
#include "ui/macro/MacroWidgets.h"

#include <QRegularExpressionValidator>

namespace vantrel {

namespace {

// At most 999, so the window's toInt() on the field's text cannot overflow before it clamps the
// value.
constexpr int kMaxRepeatDigits = 3;
constexpr const char* kListStyle =
    "QListWidget { background: #101318; color: white; border: none; }"
    "QListWidget::item:selected { background: #1E8CFF; }";

}  // namespace

QLineEdit* MakeNumberField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setAlignment(Qt::AlignCenter);
    field->setFrame(false);
    field->setMaxLength(kMaxRepeatDigits);
    field->setStyleSheet("QLineEdit { background: #101318; color: white; }");
    // Digits only; a value out of the field's range becomes its limit as it is typed.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), field));
    return field;
}

QLineEdit* MakeKeyField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignCenter);
    field->setFrame(false);
    field->setStyleSheet("QLineEdit { background: #101318; color: white; font-weight: bold; }");
    return field;
}

void StyleList(QListWidget& list) {
    list.setStyleSheet(kListStyle);
}

}  // namespace vantrel
