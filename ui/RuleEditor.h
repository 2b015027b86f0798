#pragma once

// The small window that edits one rule: which field of the window, how it is matched, the
// pattern, the profile and the two options. OK stays greyed while the pattern is empty, as an
// empty pattern matches nothing.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include "core/rules/FocusRule.h"

namespace vantrel {

class RuleEditor : public QDialog {
    Q_OBJECT

public:
    explicit RuleEditor(QWidget* parent = nullptr);

    void SetRule(const FocusRule& rule);
    FocusRule Rule() const;
    void ApplyCaptions();

private:
    void UpdateOk();

    QComboBox* field_;
    QComboBox* match_;
    QLineEdit* pattern_;
    QComboBox* profile_;
    QCheckBox* ignoreCase_;
    QCheckBox* includePointer_;
    QDialogButtonBox* buttons_;
    QFormLayout* form_;
};

}  // namespace vantrel
