#include "platform/version.h"

#include "platform/build_version.h"

namespace voziza {

namespace {
// The version that the board's own texts carry ("ver 1.0").
constexpr std::string_view kProductVersion = "1.0";
}  // namespace

std::vector<std::string> versionLines(std::string_view programName) {
  return {std::string(programName) + " " + std::string(kProductVersion),
          std::string("build ") + kBuildVersion};
}

}  // namespace voziza
