#include "platform/sound/CanberraSoundOutput.h"

#include "platform/sound/SoundFile.h"

#include <canberra.h>

namespace pondrel {

CanberraSoundOutput::~CanberraSoundOutput() {
  if (context_)
    ca_context_destroy(context_);
}

namespace {

// Notes why a sound did not start; gives whether it did.
bool started(int result, std::string& failure) {
  failure = result == CA_SUCCESS ? std::string() : std::string(ca_strerror(result));
  return result == CA_SUCCESS;
}

}  // namespace

ca_context* CanberraSoundOutput::context() {
  if (context_ || contextFailed_)
    return context_;
  if (int result = ca_context_create(&context_); result != CA_SUCCESS) {
    context_ = nullptr;
    contextFailed_ = true;
    contextFailure_ = std::string("No sound system: ") + ca_strerror(result);
    return nullptr;
  }
  ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Pondrel", CA_PROP_APPLICATION_ID, "com.pondrel.Pondrel",
                          CA_PROP_CANBERRA_XDG_THEME_NAME, "freedesktop", nullptr);
  return context_;
}

bool CanberraSoundOutput::playEvent(const std::string& eventID) {
  ca_context* ctx = context();
  if (!ctx) {
    lastFailure_ = contextFailure_;
    return false;
  }
  ++currentID_;
  return started(
      ca_context_play(ctx, currentID_, CA_PROP_EVENT_ID, eventID.c_str(), CA_PROP_MEDIA_ROLE, "event", nullptr),
      lastFailure_);
}

bool CanberraSoundOutput::playFile(const std::string& path) {
  // The sound server would refuse these too, but only where one runs, and only later.
  if (!SoundFile::isPlayable(path)) {
    lastFailure_ = "Not a readable WAV or Ogg Vorbis file.";
    return false;
  }
  ca_context* ctx = context();
  if (!ctx) {
    lastFailure_ = contextFailure_;
    return false;
  }
  ++currentID_;
  // Imported files can change under the same name, so the sound server must not cache them.
  return started(ca_context_play(ctx, currentID_, CA_PROP_MEDIA_FILENAME, path.c_str(), CA_PROP_MEDIA_ROLE, "event",
                                 CA_PROP_CANBERRA_CACHE_CONTROL, "never", nullptr),
                 lastFailure_);
}

void CanberraSoundOutput::stop() {
  if (context_ && currentID_ != 0)
    ca_context_cancel(context_, currentID_);
}

}  // namespace pondrel
