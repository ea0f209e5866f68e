// The backups and work files that the packs make and delete again: a run
// that ends well leaves none, and neither does a repair.
#pragma once

#include <string>

namespace voziza::fuzz {

// Whether the file of the data directory of that name is one.
bool isWorkFile(const std::string& dataFileName);

}  // namespace voziza::fuzz
