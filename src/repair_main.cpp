// The entry of vurozuri: builds the real seams and runs the repair on them.
#include <string>
#include <vector>

#include "platform/real_platform.h"
#include "repair/repair_program.h"

int main(int argc, char** argv) {
  voziza::RealPlatform real("vurozuri");
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return voziza::repair::runRepair(real.platform(), arguments);
}
