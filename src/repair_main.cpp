// The entry of vurozuri: builds the real seams and runs the repair on them.
#include <string>
#include <vector>

#include "platform/real_platform.h"
#include "platform/standard_output.h"
#include "repair/repair_program.h"

int main(int argc, char** argv) {
  voziza::standard_output::prepare();
  int exitCode = 0;
  {
    voziza::RealPlatform real("vurozuri");
    std::vector<std::string> arguments(argv + 1, argv + argc);
    exitCode = voziza::repair::runRepair(real.platform(), arguments);
  }
  return voziza::standard_output::finish("vurozuri", exitCode);
}
