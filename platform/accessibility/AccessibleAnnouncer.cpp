/*
 * Makes announcements reach screen readers by exposing the cue object as an accessible alert. A
 * factory registered once per process gives Qt a CueAccessible for any AnnouncementCue. announce
 * sets the cue's text and then raises events on the cue through the sink. The cue has no children
 * and reports the application as its parent.
 */
#include "platform/accessibility/AccessibleAnnouncer.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QCoreApplication>

namespace pondrel {

namespace {

/// The cue as assistive technologies see it: an alert with the text as its name, hanging
/// off the application.
class CueAccessible : public QAccessibleObject {
public:
  explicit CueAccessible(AnnouncementCue* cue) : QAccessibleObject(cue) {}

  AnnouncementCue* cue() const { return static_cast<AnnouncementCue*>(object()); }

  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessible::Role role() const override { return QAccessible::AlertMessage; }
  QAccessible::State state() const override { return {}; }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name || kind == QAccessible::Description ? cue()->text() : QString();
  }
};

QAccessibleInterface* cueFactory(const QString& className, QObject* object) {
  // Qt passes the meta-object class name with its namespace; every other class gets null from
  // here.
  if (className == QLatin1String("pondrel::AnnouncementCue") && object)
    return new CueAccessible(static_cast<AnnouncementCue*>(object));
  return nullptr;
}

}  // namespace

AccessibleAnnouncer::AccessibleAnnouncer(EventSink sink) : sink_(std::move(sink)), cue_(new AnnouncementCue) {
  if (!sink_)
    sink_ = [](QAccessibleEvent* event) { QAccessible::updateAccessibility(event); };
  // The static initializer runs once per process, so several announcers still install the factory
  // only once.
  static const bool installed = [] {
    QAccessible::installFactory(cueFactory);
    return true;
  }();
  (void)installed;
}

AccessibleAnnouncer::~AccessibleAnnouncer() { delete cue_; }

void AccessibleAnnouncer::announce(const QString& text) {
  // An empty text raises no event at all.
  if (text.isEmpty())
    return;
  // The text is set before any event, so a reader that queries the name on NameChanged already
  // gets the new text.
  cue_->setText(text);
  raise(QAccessible::NameChanged);
  raise(QAccessible::ObjectShow);
  raise(QAccessible::Alert);
}

void AccessibleAnnouncer::raise(int type) {
  QAccessibleEvent event(cue_, static_cast<QAccessible::Event>(type));
  sink_(&event);
}

}  // namespace pondrel
