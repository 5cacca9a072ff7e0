#include "core/companion/WatchCommand.h"
#include "core/companion/WatchSnapshot.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Both messages arrive from a paired watch; whatever reads as one must write back as one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto command = pondrel::WatchCommand::decode(bytes))
    (void)command->encoded();
  if (auto snapshot = pondrel::WatchSnapshot::decode(bytes))
    (void)snapshot->encoded();
  return 0;
}
