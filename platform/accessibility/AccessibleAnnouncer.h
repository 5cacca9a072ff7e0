#pragma once

#include "platform/accessibility/Announcer.h"

#include <QObject>
#include <QString>

#include <functional>

class QAccessibleEvent;

namespace pondrel {

/// The object a screen reader is pointed at: an alert whose name is the announced text.
class AnnouncementCue : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  const QString& text() const { return text_; }
  void setText(const QString& text) { text_ = text; }

private:
  QString text_;
};

/// Announces through the accessibility bridge (AT-SPI on Linux): an alert-role object takes
/// the text as its name, and an accessible alert event is raised for it together with the
/// name-change and show events, because Qt's AT-SPI bridge passes those on while it drops
/// the alert event itself. Nothing happens while no assistive technology is listening.
class AccessibleAnnouncer : public Announcer {
public:
  /// Where raised events go: Qt's accessibility bridge, unless a test listens instead.
  using EventSink = std::function<void(QAccessibleEvent*)>;

  explicit AccessibleAnnouncer(EventSink sink = {});
  ~AccessibleAnnouncer() override;
  AccessibleAnnouncer(const AccessibleAnnouncer&) = delete;
  AccessibleAnnouncer& operator=(const AccessibleAnnouncer&) = delete;

  void announce(const QString& text) override;

  /// The cue, for tests that follow the raised events.
  const AnnouncementCue& cue() const { return *cue_; }

private:
  void raise(int type);

  EventSink sink_;
  AnnouncementCue* cue_;
};

}  // namespace pondrel
