#pragma once

#include "app/localization/FormatContext.h"
#include "app/menubar/MenuBarState.h"
#include "core/base/Date.h"
#include "core/base/Result.h"
#include "core/model/AlertSettings.h"
#include "core/model/AttentionAlert.h"
#include "core/model/MeetingEvent.h"
#include "platform/session/LoginItem.h"
#include "platform/system/Defaults.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pondrel {

class MenuPanelModel;
class MenuPanelView;
class SettingsStore;

/// The panel picture of "--snapshot-panel": the panel with sample meetings and agent alerts
/// drawn off screen into a PNG, through the same view the tray shows. Its sample settings
/// live in a defaults file in a temporary folder that goes away with the picture, never in
/// the user's configuration; when that folder cannot be made they are kept in memory
/// instead. Times come from the format context it is given.
namespace PanelSnapshot {

/// Meetings "1" to "4": "Weekly sync", "Design review", a lunch and "Quarterly planning".
std::vector<MeetingEvent> sampleMeetings(Date now);
/// The state of a variant ("empty", "paused", "waiting", "finished", "many", "holding",
/// "signin", "timer", "muted"); four meetings and nothing else for none or any other name.
MenuBarState sampleState(const std::optional<std::string>& variant, Date now);

/// Everything one picture needs, alive together.
struct Scene {
  Scene();
  ~Scene();
  std::unique_ptr<Defaults> defaults;
  std::unique_ptr<LoginItem> loginItem;
  std::unique_ptr<SettingsStore> store;
  std::unique_ptr<MenuPanelModel> model;
  std::unique_ptr<MenuPanelView> view;
};

/// Builds the panel of a variant in `look`, limited to `maxHeight` when given, with its
/// settings in `defaults` (a temporary file when none is given).
std::unique_ptr<Scene> scene(const std::optional<std::string>& variant, Look look, std::optional<double> maxHeight,
                             const FormatContext& context, std::unique_ptr<Defaults> defaults = nullptr);

/// Draws the variant into a PNG at `path`. A failure says why nothing was
/// written.
Result<Done, QString> write(const QString& path, const std::optional<std::string>& variant, Look look,
                            std::optional<double> maxHeight, const FormatContext& context);

}  // namespace PanelSnapshot

}  // namespace pondrel
