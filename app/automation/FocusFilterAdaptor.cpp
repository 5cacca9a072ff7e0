/*
 * Serves the D-Bus Focus filter interface over a shared `FocusFilterState`. Reads turn the stored
 * rule back into the raw choice texts and the localized summary. `Apply` parses both texts and
 * passes the rule to the state only when both are valid.
 */
#include "app/automation/FocusFilterAdaptor.h"

#include "app/automation/FocusRuleText.h"

#include <QDBusError>

namespace pondrel {

namespace {

// Converts with an explicit length, so the view needs no terminating null.
QString qText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

FocusFilterAdaptor::FocusFilterAdaptor(QObject* parent, QDBusConnection bus, FocusFilterState& state)
    : QDBusAbstractAdaptor(parent), bus_(std::move(bus)), state_(state) {}

QVariantMap FocusFilterAdaptor::rule() const {
  FocusRule rule = state_.rule();
  return {{QStringLiteral("meetings"), qText(FocusRuleText::text(rule.meetings))},
          {QStringLiteral("questions"), qText(FocusRuleText::text(rule.questions))}};
}

QString FocusFilterAdaptor::summary() const { return QString::fromStdString(FocusRuleText::summary(state_.rule())); }

void FocusFilterAdaptor::Apply(const QString& meetings, const QString& questions, const QDBusMessage& message) {
  auto meetingStyle = FocusRuleText::meetings(meetings.toStdString());
  auto questionStyle = FocusRuleText::questions(questions.toStdString());
  // Either text alone failing refuses the whole call, so a half-valid request changes neither
  // choice.
  if (!meetingStyle || !questionStyle) {
    // Marks the reply as delayed so that Qt does not also send its automatic empty reply after the
    // error sent here.
    message.setDelayedReply(true);
    bus_.send(message.createErrorReply(QDBusError::InvalidArgs,
                                       QStringLiteral("Meetings take \"takeOver\", \"bannerOnly\" or \"off\"; "
                                                      "questions take \"takeOver\" or \"hold\".")));
    return;
  }
  // On success no reply is sent by hand: the slot returns normally and Qt answers the void call
  // itself.
  state_.apply(FocusRule{*meetingStyle, *questionStyle});
}

}  // namespace pondrel
