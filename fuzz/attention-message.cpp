/*
 * libFuzzer target: any bytes are parsed as an attention message at a fixed date, and the result
 * is discarded.
 */
#include "core/model/AttentionMessage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)pondrel::AttentionMessage::parse(bytes, pondrel::Date{800000000});
  return 0;
}
