/*
 * libFuzzer target: the same bytes feed meeting-link detection, with the text also parsed as a
 * URL, and InPerson::mapsURL; the results are discarded.
 */
#include "core/links/InPerson.h"
#include "core/links/MeetingLinkDetector.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  (void)pondrel::MeetingLinkDetector::detect({text}, pondrel::Url::parse(text));
  (void)pondrel::InPerson::mapsURL(text);
  return 0;
}
