#pragma once

// The rules window's texts as Qt text, and the words for a rule's field, match and profile in
// the selected language.

#include <QString>
#include <array>

#include "core/i18n/RulesText.h"
#include "core/rules/FocusRule.h"
#include "ui/UiText.h"

namespace vantrel {

// In the order of their enums, which the editor's lists follow.
inline constexpr std::array kRuleFields = {RuleField::AppId, RuleField::Instance, RuleField::Title,
                                           RuleField::Executable};
inline constexpr std::array kRuleMatches = {RuleMatch::Equals, RuleMatch::Prefix,
                                            RuleMatch::Contains, RuleMatch::Glob};

// Each list's place is its enum's value: the editor picks by index.
template <typename Enum, std::size_t N>
constexpr bool InEnumOrder(const std::array<Enum, N>& values) {
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(values[i]) != i) {
            return false;
        }
    }
    return true;
}
static_assert(InEnumOrder(kRuleFields) && InEnumOrder(kRuleMatches));

inline QString RulesCaption(RulesText text) {
    return ToQString(GetRulesText(text));
}

inline QString FieldCaption(RuleField field) {
    constexpr std::array kTexts = {RulesText::FieldClass, RulesText::FieldInstance,
                                   RulesText::FieldTitle, RulesText::FieldExecutable};
    static_assert(kTexts.size() == kRuleFields.size());
    return RulesCaption(kTexts.at(static_cast<std::size_t>(field)));
}

inline QString MatchCaption(RuleMatch match) {
    constexpr std::array kTexts = {RulesText::MatchEquals, RulesText::MatchPrefix,
                                   RulesText::MatchContains, RulesText::MatchGlob};
    static_assert(kTexts.size() == kRuleMatches.size());
    return RulesCaption(kTexts.at(static_cast<std::size_t>(match)));
}

// profile 0..4, shown 1..5.
inline QString ProfileCaption(int profile) {
    return RulesCaption(RulesText::ProfileNumber).arg(profile + 1);
}

}  // namespace vantrel
