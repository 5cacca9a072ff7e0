#include "platform/sound/CanberraSoundOutput.h"

#include <canberra.h>

namespace pondrel {

CanberraSoundOutput::~CanberraSoundOutput() {
  if (context_)
    ca_context_destroy(context_);
}

ca_context* CanberraSoundOutput::context() {
  if (context_ || contextFailed_)
    return context_;
  if (ca_context_create(&context_) != CA_SUCCESS) {
    context_ = nullptr;
    contextFailed_ = true;
    return nullptr;
  }
  ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Pondrel", CA_PROP_APPLICATION_ID,
                          "com.pondrel.Pondrel", CA_PROP_CANBERRA_XDG_THEME_NAME, "freedesktop", nullptr);
  return context_;
}

bool CanberraSoundOutput::playEvent(const std::string& eventID) {
  ca_context* ctx = context();
  if (!ctx)
    return false;
  ++currentID_;
  return ca_context_play(ctx, currentID_, CA_PROP_EVENT_ID, eventID.c_str(), CA_PROP_MEDIA_ROLE, "event",
                         nullptr) == CA_SUCCESS;
}

bool CanberraSoundOutput::playFile(const std::string& path) {
  ca_context* ctx = context();
  if (!ctx)
    return false;
  ++currentID_;
  // Imported files can change under the same name, so the sound server must not cache them.
  return ca_context_play(ctx, currentID_, CA_PROP_MEDIA_FILENAME, path.c_str(), CA_PROP_MEDIA_ROLE, "event",
                         CA_PROP_CANBERRA_CACHE_CONTROL, "never", nullptr) == CA_SUCCESS;
}

void CanberraSoundOutput::stop() {
  if (context_ && currentID_ != 0)
    ca_context_cancel(context_, currentID_);
}

}  // namespace pondrel
