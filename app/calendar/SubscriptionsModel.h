#pragma once

#include "app/calendar/ICSCalendarProvider.h"
#include "app/calendar/ICSSubscription.h"

#include <QObject>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pondrel {

/// The subscribed calendar links as the settings show them: it adds the link typed into the
/// field or removes one through the calendar-link source, and turns a failed addition into one
/// line of text. One addition at a time; a second start while one runs is ignored. Main
/// thread; `changed` follows every change of what it shows, `listChanged` a link added or
/// removed.
class SubscriptionsModel : public QObject {
  Q_OBJECT

public:
  explicit SubscriptionsModel(ICSCalendarProvider& provider, QObject* parent = nullptr);

  const std::vector<ICSSubscription>& list() const { return list_; }
  /// The problem of each link's last failed download, by subscription id.
  const std::map<std::string, std::string>& problems() const { return problems_; }
  /// The links the keyring has not kept yet, by subscription id.
  const std::set<std::string>& unsaved() const { return unsaved_; }
  /// The sentence while the keyring could not read or keep the list.
  std::optional<std::string> keyringText() const;
  bool isBusy() const { return isBusy_; }
  const std::optional<std::string>& errorText() const { return errorText_; }
  /// The contents of the link field.
  const std::string& link() const { return link_; }
  void setLink(std::string link);

  /// Copies the source's list and problems (when the window is shown or the source changed),
  /// and offers the keyring a list it has not kept yet.
  void reload();
  /// Subscribes to the trimmed link; returns at once. Nothing happens for an empty text or
  /// while an addition runs.
  void add();
  /// Ends the subscription at once.
  void remove(const ICSSubscription& subscription);

  /// Whether "Add" can be pressed: the field holds more than spaces and tabs.
  bool canAdd() const;
  /// The sentence for a failure that is not one of the source's errors.
  static std::string unexpectedFailureMessage();

signals:
  void changed();
  /// After a successful addition and after a removal.
  void listChanged();

private:
  void finish(const std::optional<ICSResult<ICSSubscription>>& outcome);
  void read();
  void readAndTell();

  ICSCalendarProvider& provider_;
  std::vector<ICSSubscription> list_;
  std::map<std::string, std::string> problems_;
  std::set<std::string> unsaved_;
  ICSCalendarProvider::KeyringProblem keyringProblem_ = ICSCalendarProvider::KeyringProblem::none;
  bool isBusy_ = false;
  std::optional<std::string> errorText_;
  std::string link_;
};

}  // namespace pondrel
