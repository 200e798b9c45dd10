// charmaker-content: draws the game's pictures, icons and UI sprites and synthesises its
// sounds (see tools/content/generate.h for what goes where).
//
//   charmaker-content --out DIR --resources DIR [--threads N]
//
// Exit status: 0 done, 1 failed, 2 bad arguments.
#include <cstdio>
#include <string>

#include "tools/content/generate.h"

namespace {

int usage(const std::string& why) {
  std::fprintf(stderr,
               "charmaker-content: %s\n"
               "usage: charmaker-content --out DIR --resources DIR [--threads N]\n",
               why.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  content::GenerateOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return usage("missing value after " + arg);
    const std::string value = argv[++i];
    if (arg == "--out") {
      options.out = value;
    } else if (arg == "--resources") {
      options.resources = value;
    } else if (arg == "--threads") {
      try {
        options.threads = static_cast<unsigned>(std::stoul(value));
      } catch (...) {
        return usage("--threads needs a number");
      }
    } else {
      return usage("unknown option " + arg);
    }
  }
  if (options.out.empty()) return usage("--out is required");
  if (options.resources.empty()) return usage("--resources is required");
  return content::generateContent(options) ? 0 : 1;
}
