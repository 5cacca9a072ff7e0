// pondrel-ics-feed: writes the benchmarks' generated calendar (about 10 MB, 20,000 events) to
// a file, for whole-process measurements of pondrel-ics-dump and of other readers.

#include "ICSFeedText.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: pondrel-ics-feed OUT.ics\n", stderr);
    return 2;
  }
  std::string text = pondrel::bench::generateFeed();
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "pondrel-ics-feed: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
