// Carries out the steps of a repair plan through the file-system seam. A
// failure ends it with a RuntimeError at that step; the steps before it
// stay done, and the plan's order makes that a state the next run of the
// repair program takes up again.
#pragma once

#include <optional>
#include <string>

#include "repair/data_directory.h"
#include "repair/repair_plan.h"

namespace voziza::repair {

// Returns a line for standard error when the step went through with a
// shortcoming worth saying: a list written anew that could not be given the
// owner of the old list.
std::optional<std::string> executeStep(DataDirectory& directory, const RepairStep& step);

}  // namespace voziza::repair
