#pragma once

#include "app/localization/FormatContext.h"
#include "core/base/Url.h"
#include "core/model/MeetingEvent.h"
#include "core/planning/DoubleBooking.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace pondrel {

class AgendaTagPill;
class HoverButton;
class MuteBell;
class WrappedText;

/// One later meeting of the panel: a calendar stripe, the title (with an overlap or
/// back-to-back mark) over its time, the mute bell and, with a link, a "Join" pill. The row
/// lightens under the pointer. Screen readers meet it as one element with a spoken summary
/// and the join and mute actions. Times come from the format context it is given.
class LaterRow : public QWidget {
  Q_OBJECT
public:
  LaterRow(MeetingEvent event, std::optional<AgendaTag> tag, bool muted, FormatContext context,
           std::function<void()> onToggleMute, std::function<void(const Url&)> onJoin, QWidget* parent = nullptr);

  const MeetingEvent& event() const { return event_; }
  const std::optional<AgendaTag>& tag() const { return tag_; }
  bool isMuted() const { return muted_; }
  bool isHovering() const { return hovering_; }

  /// Title, when, calendar, the tag's sentence and "muted", joined with ", ".
  QString spokenSummary() const;
  /// The named accessibility actions, in order: the join action when there is a link, then
  /// mute or unmute.
  QStringList accessibleActionNames() const;
  /// Runs the named action; false for a name the row does not offer.
  bool performAccessibleAction(const QString& name);

  WrappedText* title() const { return title_; }
  WrappedText* when() const { return when_; }
  AgendaTagPill* tagPill() const { return tagPill_; }
  MuteBell* bell() const { return bell_; }
  /// Null without a join link.
  HoverButton* joinPill() const { return joinPill_; }
  QColor backgroundColor() const;

protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  void join();

  MeetingEvent event_;
  FormatContext context_;
  std::optional<AgendaTag> tag_;
  bool muted_;
  std::function<void()> onToggleMute_;
  std::function<void(const Url&)> onJoin_;
  bool hovering_ = false;
  WrappedText* title_ = nullptr;
  WrappedText* when_ = nullptr;
  AgendaTagPill* tagPill_ = nullptr;
  MuteBell* bell_ = nullptr;
  HoverButton* joinPill_ = nullptr;
};

}  // namespace pondrel
