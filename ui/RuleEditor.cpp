/*
 * Edits one focus rule in a dialog whose widgets are the only store of the values being edited.
 * The constructor fills the three lists with blank items, ApplyCaptions writes the words into
 * them, and SetRule loads a rule; Rule reads the widgets back. A list's index is itself the value
 * it stands for, so the order of the items must not change.
 */
#include "ui/RuleEditor.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/i18n/LanguageTable.h"
#include "core/i18n/RulesText.h"
#include "core/settings/AppSettings.h"
#include "ui/RulesCaptions.h"
#include "ui/UiText.h"

namespace vantrel {

RuleEditor::RuleEditor(QWidget* parent)
    : QDialog(parent),
      field_(new QComboBox(this)),
      match_(new QComboBox(this)),
      pattern_(new QLineEdit(this)),
      profile_(new QComboBox(this)),
      ignoreCase_(new QCheckBox(this)),
      includePointer_(new QCheckBox(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      form_(new QFormLayout) {
    field_->setObjectName("field");
    match_->setObjectName("match");
    pattern_->setObjectName("pattern");
    profile_->setObjectName("profile");
    ignoreCase_->setObjectName("ignoreCase");
    includePointer_->setObjectName("includePointer");
    // Items and labels get their texts from ApplyCaptions.
    field_->addItems(QStringList(static_cast<qsizetype>(kRuleFields.size()), QString()));
    match_->addItems(QStringList(static_cast<qsizetype>(kRuleMatches.size()), QString()));
    profile_->addItems(QStringList(kProfileCount, QString()));
    // This order is the row order ApplyCaptions counts on: field, match, pattern, profile. A new
    // row needs its caption at the same place in kLabels.
    for (QWidget* widget : {static_cast<QWidget*>(field_), static_cast<QWidget*>(match_),
                            static_cast<QWidget*>(pattern_), static_cast<QWidget*>(profile_)}) {
        auto* label = new QLabel(this);
        label->setBuddy(widget);
        form_->addRow(label, widget);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form_);
    layout->addWidget(ignoreCase_);
    layout->addWidget(includePointer_);
    layout->addWidget(buttons_);

    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(pattern_, &QLineEdit::textChanged, this, &RuleEditor::UpdateOk);
    ApplyCaptions();
    SetRule({});
}

void RuleEditor::ApplyCaptions() {
    setWindowTitle(RulesCaption(RulesText::RuleTitle));
    for (const RuleField field : kRuleFields) {
        // Items are renamed in place, which keeps the current choice when the captions are written
        // again.
        field_->setItemText(static_cast<int>(field), FieldCaption(field));
    }
    for (const RuleMatch match : kRuleMatches) {
        match_->setItemText(static_cast<int>(match), MatchCaption(match));
    }
    for (int profile = 0; profile < kProfileCount; ++profile) {
        profile_->setItemText(profile, ProfileCaption(profile));
    }
    constexpr RulesText kLabels[] = {RulesText::ColumnField, RulesText::ColumnMatch,
                                     RulesText::ColumnPattern, RulesText::ColumnProfile};
    for (int row = 0; row < form_->rowCount(); ++row) {
        const QString caption = RulesCaption(kLabels[row]);
        // The cast holds because the constructor puts a QLabel in front of each row.
        static_cast<QLabel*>(form_->itemAt(row, QFormLayout::LabelRole)->widget())
            ->setText(caption);
        form_->itemAt(row, QFormLayout::FieldRole)->widget()->setAccessibleName(caption);
    }
    ignoreCase_->setText(RulesCaption(RulesText::IgnoreCase));
    includePointer_->setText(RulesCaption(RulesText::IncludePointer));
    buttons_->button(QDialogButtonBox::Ok)->setText(Ui(UiString::Ok));
    buttons_->button(QDialogButtonBox::Cancel)->setText(Ui(UiString::Cancel));
}

void RuleEditor::SetRule(const FocusRule& rule) {
    field_->setCurrentIndex(static_cast<int>(rule.Field));
    match_->setCurrentIndex(static_cast<int>(rule.Match));
    pattern_->setText(QString::fromStdString(rule.Pattern));
    profile_->setCurrentIndex(rule.Profile);
    ignoreCase_->setChecked(rule.IgnoreCase);
    includePointer_->setChecked(rule.IncludePointer);
    // textChanged is not emitted when the new pattern equals the one already shown, so the OK
    // button is set here as well.
    UpdateOk();
}

// Undoes SetRule: an index picks its enum from the arrays kept in enum order, so match index 2
// gives RuleMatch::Contains. Profile is the bare index, 0 for the one shown as 1.
FocusRule RuleEditor::Rule() const {
    return {.Field = kRuleFields[static_cast<std::size_t>(field_->currentIndex())],
            .Match = kRuleMatches[static_cast<std::size_t>(match_->currentIndex())],
            .Pattern = pattern_->text().toStdString(),
            .IgnoreCase = ignoreCase_->isChecked(),
            .Profile = profile_->currentIndex(),
            .IncludePointer = includePointer_->isChecked()};
}

void RuleEditor::UpdateOk() {
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(!pattern_->text().isEmpty());
}

}  // namespace vantrel
