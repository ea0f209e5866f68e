#include "testing/map_environment.h"

namespace voziza {

std::optional<std::string> MapEnvironment::get(const std::string& name) const {
  auto found = values_.find(name);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

}  // namespace voziza
