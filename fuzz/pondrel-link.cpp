/*
 * libFuzzer target: bytes that parse as a URL have their query items read and are parsed as a
 * Pondrel link at a fixed date.
 */
#include "core/model/PondrelLink.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto url = pondrel::Url::parse(text)) {
    (void)url->queryItems();
    (void)pondrel::PondrelLink::parse(*url, pondrel::Date{800000000});
  }
  return 0;
}
