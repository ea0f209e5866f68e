// The entry: builds the real seams and runs the program on them.
#include <string>
#include <vector>

#include "app/main_sequence.h"
#include "platform/real_platform.h"
#include "platform/standard_output.h"

int main(int argc, char** argv) {
  voziza::standard_output::prepare();
  int exitCode = 0;
  {
    voziza::RealPlatform real;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    exitCode = voziza::runProgram(real.platform(), arguments);
  }  // the terminal is given back before standard output is closed
  return voziza::standard_output::finish("voziza", exitCode);
}
