#pragma once

#include "app/automation/FocusFilter.h"
#include "core/model/TextEnum.h"

#include <optional>
#include <string>
#include <string_view>

/// The Focus rule as text: the raw texts by which a filter names its choices (the case names,
/// compared exactly) and the sentences that sum a rule up for the user.
namespace pondrel::FocusRuleText {

inline constexpr TextEnumTable<FocusRule::Meetings, 3> kMeetings{{{
    {FocusRule::Meetings::takeOver, "takeOver"},
    {FocusRule::Meetings::bannerOnly, "bannerOnly"},
    {FocusRule::Meetings::off, "off"},
}}};

inline constexpr TextEnumTable<FocusRule::Questions, 2> kQuestions{{{
    {FocusRule::Questions::takeOver, "takeOver"},
    {FocusRule::Questions::hold, "hold"},
}}};

inline std::string_view text(FocusRule::Meetings value) { return kMeetings.text(value); }
inline std::string_view text(FocusRule::Questions value) { return kQuestions.text(value); }
/// None for any text but the exact raw text of a case.
inline std::optional<FocusRule::Meetings> meetings(std::string_view raw) { return kMeetings.parse(raw); }
inline std::optional<FocusRule::Questions> questions(std::string_view raw) { return kQuestions.parse(raw); }

/// The localized display text of each choice, as a filter's editor offers it.
std::string displayText(FocusRule::Meetings value);
std::string displayText(FocusRule::Questions value);

/// The meeting sentence and the question sentence, localized, joined with one space.
std::string summary(const FocusRule& rule);

}  // namespace pondrel::FocusRuleText
