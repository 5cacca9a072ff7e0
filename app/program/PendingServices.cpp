#include "app/program/PendingServices.h"

namespace pondrel::PendingServices {

namespace {


class NoWidgetFeed final : public WidgetFeeding {
public:
  void update(const std::vector<MeetingEvent>&, bool, std::optional<Date>, Date) override {}
};


}  // namespace

std::unique_ptr<WidgetFeeding> widgetFeed() { return std::make_unique<NoWidgetFeed>(); }

}  // namespace pondrel::PendingServices
