// The entry: builds the real seams and runs the program on them.
#include <string>
#include <vector>

#include "app/main_sequence.h"
#include "platform/real_platform.h"

int main(int argc, char** argv) {
  voziza::RealPlatform real;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return voziza::runProgram(real.platform(), arguments);
}
