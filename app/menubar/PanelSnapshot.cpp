/*
 * Builds the panel picture off screen. It shapes sample meetings and agent alerts into a
 * MenuBarState for a named variant and feeds that state to a MenuPanelModel. It pairs the model
 * with a SettingsStore over throwaway defaults and a login item that turns every change down. A
 * MenuPanelView then draws them, and PictureWriter saves the result. Every time is an offset in
 * seconds from the context's now, so the picture shows the same relative times whatever the clock,
 * and Scene keeps all parts alive together until its destructor takes the view down first.
 */
#include "app/menubar/PanelSnapshot.h"

#include "app/localization/FormatContext.h"
#include "app/menubar/MenuPanelModel.h"
#include "app/menubar/MenuPanelView.h"
#include "app/state/SettingsStore.h"
#include "app/theme/Theme.h"
#include "app/widgets/PictureSamples.h"
#include "app/widgets/PictureWriter.h"
#include "platform/system/MemoryDefaults.h"
#include "platform/system/QSettingsDefaults.h"

#include <QTemporaryDir>

namespace pondrel::PanelSnapshot {

namespace {

const char* const kSampleLink = "https://meet.example.com/meet";

/// The picture's settings never turn open-at-login on or off.
class NoLoginItem final : public LoginItem {
public:
  // Reports off and returns false from each change, so the store never acts on the user's real
  // open-at-login setting.
  bool isEnabled() const override { return false; }
  bool enable() override { return false; }
  bool disable() override { return false; }
};

// `length` is seconds added to `start`: a start of now + 720 with 1800 spans 12 to 42 minutes
// ahead. Only a meeting given a service gets a join link, and every such link uses the same sample
// address.
MeetingEvent sampleMeeting(std::string id, std::string title, Date start, double length, std::string color,
                           std::optional<std::string> service) {
  MeetingEvent event;
  event.id = std::move(id);
  event.title = std::move(title);
  event.start = start;
  event.end = start + length;
  event.calendarID = "sample";
  event.calendarName = "Work";
  event.calendarColorHex = std::move(color);
  if (service)
    event.joinLink = MeetingLink{*service, *Url::parse(kSampleLink)};
  return event;
}

AttentionAlert alert(std::string id, std::string source, AttentionAlert::Kind kind, std::string title, std::string body,
                     Date created, bool wantsTakeover) {
  AttentionAlert alert;
  alert.id = std::move(id);
  alert.source = std::move(source);
  alert.kind = kind;
  alert.title = std::move(title);
  alert.body = std::move(body);
  alert.createdAt = created;
  alert.wantsTakeover = wantsTakeover;
  return alert;
}

// Two done alerts with no body, created 2460 and 180 seconds (41 and 3 minutes) before now,
// neither asking to take over.
std::vector<AttentionAlert> finishedAlerts(Date now) {
  return {alert("d1", "Claude", AttentionAlert::Kind::done, "Newsletter draft for Friday", "", now - 2460, false),
          alert("d2", "Claude", AttentionAlert::Kind::done, "Fix the checkout test", "", now - 180, false)};
}

// Five question alerts that each ask to take over, with odd numbers from the first source and even
// ones from the second, spaced 240 seconds apart, so m3 was created 720 seconds before now.
std::vector<AttentionAlert> batchAlerts(Date now) {
  std::vector<AttentionAlert> alerts;
  for (int n = 1; n <= 5; ++n) {
    std::string number = std::to_string(n);
    alerts.push_back(alert("m" + number, n % 2 == 1 ? "Claude" : "Codex", AttentionAlert::Kind::question,
                           "Agent " + number + " of the batch run", "Should I keep going with step " + number + "?",
                           now - n * 240.0, true));
  }
  return alerts;
}

/// A defaults file in a folder of its own that goes away with it, so a picture never leaves
/// anything in the user's configuration.
class TemporaryDefaults final : public Defaults {
public:
  // folder_ is declared before file_, so the folder exists when file_ takes its path, and file_ is
  // destroyed before the folder is removed.
  explicit TemporaryDefaults(std::unique_ptr<QTemporaryDir> folder)
      : folder_(std::move(folder)), file_(folder_->filePath(QStringLiteral("com.pondrel.snapshot.conf"))) {}

  std::optional<std::string> text(std::string_view key) const override { return file_.text(key); }
  void setText(std::string_view key, std::string_view value) override { file_.setText(key, value); }
  void remove(std::string_view key) override { file_.remove(key); }

private:
  std::unique_ptr<QTemporaryDir> folder_;
  QSettingsDefaults file_;
};

// Each call makes a fresh temporary folder, so two pictures never share settings.
std::unique_ptr<Defaults> openSuite() {
  auto folder = std::make_unique<QTemporaryDir>();
  // Without a folder of its own the picture keeps its settings in memory: falling back to the
  // user's defaults would overwrite their settings.
  if (!folder->isValid())
    return std::make_unique<MemoryDefaults>();
  return std::make_unique<TemporaryDefaults>(std::move(folder));
}

}  // namespace

// Starts 12, 44, 80 and 320 minutes ahead (720, 2640, 4800 and 19200 seconds); the third has no
// service and so no join link.
std::vector<MeetingEvent> sampleMeetings(Date now) {
  return {sampleMeeting("1", "Weekly sync", now + 720, 1800, "#FF5A36", "Zoom"),
          sampleMeeting("2", "Design review", now + 2640, 2700, "#4D9BFF", "Google Meet"),
          sampleMeeting("3", "Lunch with Priya", now + 4800, 3600, "#3DDC97", std::nullopt),
          sampleMeeting("4", "Quarterly planning", now + 19200, 3600, "#B98CFF", "Microsoft Teams")};
}

// A missing variant reads as the empty name, which matches no branch and leaves the four meetings.
// Only "empty" drops them. "many" builds on "finished", which builds on the waiting samples, so
// the alerts are appended in that order: the samples, then two finished alerts, then five batch
// alerts. "muted" is handled in scene, not here.
MenuBarState sampleState(const std::optional<std::string>& variant, Date now) {
  std::string name = variant.value_or("");
  MenuBarState state = MenuPanelModel::initialState();
  if (name != "empty")
    state.upcoming = sampleMeetings(now);
  auto append = [&state](const std::vector<AttentionAlert>& alerts) {
    state.waiting.insert(state.waiting.end(), alerts.begin(), alerts.end());
  };
  if (name == "paused") {
    // Paused for one hour from now.
    state.pausedUntil = now + 3600;
  } else if (name == "waiting") {
    append(PictureSamples::sampleAlerts(now));
  } else if (name == "finished" || name == "many") {
    append(PictureSamples::sampleAlerts(now));
    append(finishedAlerts(now));
    if (name == "many")
      append(batchAlerts(now));
  } else if (name == "holding") {
    state.holdingForSharing = true;
  } else if (name == "signin") {
    state.calendarProblem =
        "Your Google sign-in for sam@example.com stopped working. Until you sign in again, its new "
        "and changed meetings won't alert.";
  } else if (name == "timer") {
    // 754 seconds gives a timer with 12 minutes 34 seconds left.
    state.timerEndsAt = now + 754;
  }
  return state;
}

Scene::Scene() = default;
Scene::~Scene() {
  // The view watches the model and the store, so it goes first.
  view.reset();
  model.reset();
  // After this body the remaining members go in reverse declaration order, loginItem and then
  // defaults, so the store never outlives what it was built on.
  store.reset();
}

// Order matters here. The model gets its state first, then the store is built over the defaults
// and login item, and the view comes last because it takes both the model and the store. A
// caller's defaults wins; otherwise openSuite supplies a temporary one.
std::unique_ptr<Scene> scene(const std::optional<std::string>& variant, Look look, std::optional<double> maxHeight,
                             const FormatContext& context, std::unique_ptr<Defaults> defaults) {
  Date now = context.now();
  auto built = std::make_unique<Scene>();
  built->model = std::make_unique<MenuPanelModel>();
  MenuBarState state = sampleState(variant, now);
  built->model->setState(state);
  if (maxHeight)
    built->model->setMaxHeight(*maxHeight);

  built->defaults = defaults ? std::move(defaults) : openSuite();
  built->loginItem = std::make_unique<NoLoginItem>();
  built->store = std::make_unique<SettingsStore>(*built->defaults, *built->loginItem, Theme::use);
  AlertSettings settings;
  settings.look = look;
  // "muted" mutes the second sample meeting, and only when at least two exist; a missing variant
  // compares unequal and mutes nothing.
  if (variant == "muted" && state.upcoming.size() >= 2)
    settings.toggleMute(state.upcoming[1]);
  built->store->setSettings(settings);

  // The context is copied into the source lambda, so the view always reads the clock it was built
  // with; actions raised in the picture are dropped.
  built->view = std::make_unique<MenuPanelView>(
      *built->model, *built->store, [context] { return context; }, [](const MenuBarAction&) {});
  return built;
}

// The scene lives only for this call and is destroyed once the PNG is written or the write fails.
Result<Done, QString> write(const QString& path, const std::optional<std::string>& variant, Look look,
                            std::optional<double> maxHeight, const FormatContext& context) {
  std::unique_ptr<Scene> picture = scene(variant, look, maxHeight, context);
  return PictureWriter::write(*picture->view, path);
}

}  // namespace pondrel::PanelSnapshot
