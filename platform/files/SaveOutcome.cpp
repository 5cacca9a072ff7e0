#include "platform/files/SaveOutcome.h"

#include <system_error>

namespace pondrel {

SaveError SaveError::fromErrno(std::filesystem::path file, int code) {
  // The generic category's message is strerror's text, without strerror's shared buffer.
  return {std::move(file), std::generic_category().message(code)};
}

}  // namespace pondrel
