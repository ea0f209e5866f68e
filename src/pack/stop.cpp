/*
 * Builds each kind of stop from a default Stop, setting only the kind and the fields that go with
 * it, and throws the finished value wrapped in PackStopped.
 */
#include "pack/stop.h"

#include <utility>

namespace voziza {

Stop Stop::notEnoughSpace(std::int64_t bytesNeeded, std::string what) {
  Stop stop;
  stop.kind = Kind::kNotEnoughSpace;
  stop.bytesNeeded = bytesNeeded;
  stop.what = std::move(what);
  return stop;
}

Stop Stop::missingFile(std::string file) {
  Stop stop;
  stop.kind = Kind::kMissingFile;
  stop.file = std::move(file);
  return stop;
}

Stop Stop::refused(std::string problem) {
  Stop stop;
  stop.kind = Kind::kRefused;
  stop.problem = std::move(problem);
  return stop;
}

Stop Stop::noSuchBase(BaseList list, unsigned base) {
  Stop stop;
  stop.kind = Kind::kNoSuchBase;
  stop.baseList = list;
  stop.base = base;
  return stop;
}

// The stop moves into the exception, so it outlives the check that made it.
void stopPack(Stop stop) {
  throw PackStopped{std::move(stop)};
}

}  // namespace voziza
