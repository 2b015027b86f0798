#include "ui/RuleEditor.h"

#include <QFormLayout>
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
      ignoreCase_(new QCheckBox(RulesCaption(RulesText::IgnoreCase), this)),
      includePointer_(new QCheckBox(RulesCaption(RulesText::IncludePointer), this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setWindowTitle(RulesCaption(RulesText::RuleTitle));
    field_->setObjectName("field");
    match_->setObjectName("match");
    pattern_->setObjectName("pattern");
    profile_->setObjectName("profile");
    ignoreCase_->setObjectName("ignoreCase");
    includePointer_->setObjectName("includePointer");
    for (const RuleField field : kRuleFields) {
        field_->addItem(FieldCaption(field));
    }
    for (const RuleMatch match : kRuleMatches) {
        match_->addItem(MatchCaption(match));
    }
    for (int profile = 0; profile < kProfileCount; ++profile) {
        profile_->addItem(ProfileCaption(profile));
    }
    buttons_->button(QDialogButtonBox::Ok)->setText(Ui(UiString::Ok));
    buttons_->button(QDialogButtonBox::Cancel)->setText(Ui(UiString::Cancel));

    auto* form = new QFormLayout;
    form->addRow(RulesCaption(RulesText::ColumnField), field_);
    form->addRow(RulesCaption(RulesText::ColumnMatch), match_);
    form->addRow(RulesCaption(RulesText::ColumnPattern), pattern_);
    form->addRow(RulesCaption(RulesText::ColumnProfile), profile_);
    field_->setAccessibleName(RulesCaption(RulesText::ColumnField));
    match_->setAccessibleName(RulesCaption(RulesText::ColumnMatch));
    pattern_->setAccessibleName(RulesCaption(RulesText::ColumnPattern));
    profile_->setAccessibleName(RulesCaption(RulesText::ColumnProfile));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ignoreCase_);
    layout->addWidget(includePointer_);
    layout->addWidget(buttons_);

    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(pattern_, &QLineEdit::textChanged, this, &RuleEditor::UpdateOk);
    SetRule({});
}

void RuleEditor::SetRule(const FocusRule& rule) {
    field_->setCurrentIndex(static_cast<int>(rule.Field));
    match_->setCurrentIndex(static_cast<int>(rule.Match));
    pattern_->setText(QString::fromStdString(rule.Pattern));
    profile_->setCurrentIndex(rule.Profile);
    ignoreCase_->setChecked(rule.IgnoreCase);
    includePointer_->setChecked(rule.IncludePointer);
    UpdateOk();
}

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
