/*
 * Turns Focus rule choices into localized texts: display labels for each choice, and a
 * two-sentence summary of a whole rule.
 */
#include "app/automation/FocusRuleText.h"

#include "app/localization/L10n.h"

namespace pondrel::FocusRuleText {

std::string displayText(FocusRule::Meetings value) {
  switch (value) {
  case FocusRule::Meetings::takeOver:
    return L10n::text("Take over the screen");
  case FocusRule::Meetings::bannerOnly:
    return L10n::text("Banner only");
  case FocusRule::Meetings::off:
    return L10n::text("No alerts");
  }
  // Reached only for a value outside the enumerators, such as an integer cast into the enum; the
  // label is then empty.
  return {};
}

std::string displayText(FocusRule::Questions value) {
  switch (value) {
  case FocusRule::Questions::takeOver:
    return L10n::text("Take over the screen");
  case FocusRule::Questions::hold:
    return L10n::text("Hold until the Focus ends");
  }
  return {};
}

namespace {

std::string_view meetingSentence(FocusRule::Meetings value) {
  switch (value) {
  case FocusRule::Meetings::takeOver:
    return "Meetings take over the screen.";
  case FocusRule::Meetings::bannerOnly:
    return "Meetings show a banner only.";
  case FocusRule::Meetings::off:
    return "No meeting alerts.";
  }
  return {};
}

std::string_view questionSentence(FocusRule::Questions value) {
  switch (value) {
  case FocusRule::Questions::takeOver:
    return "Questions take over the screen.";
  case FocusRule::Questions::hold:
    return "Questions wait until the Focus ends.";
  }
  return {};
}

}  // namespace

// Each English sentence is the key that `L10n::text` localizes, and the two are translated
// separately. For bannerOnly and hold, the keys are "Meetings show a banner only." and "Questions
// wait until the Focus ends.", joined by one space.
std::string summary(const FocusRule& rule) {
  return L10n::text(meetingSentence(rule.meetings)) + " " + L10n::text(questionSentence(rule.questions));
}

}  // namespace pondrel::FocusRuleText
