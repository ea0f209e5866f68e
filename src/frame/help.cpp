/*
 * Writes a fixed text to the console line by line and then leaves by throwing ExitProgram, so code
 * behind a call to it is not reached.
 */
#include "frame/help.h"

#include "platform/termination.h"

namespace voziza {

void showHelp(Console& console) {
  // One entry is one console line, and an empty entry a blank one. The loop below takes its length
  // from the array, so a line can be added here alone.
  static const char* const kLines[] = {
      "",
      "             Zephrane 1.00 File Compressor",
      "",
      "            Command Line Option Syntax",
      "",
      "        U - Compress User File",
      "            D:(x) - (X) Days since last call",
      "        M - Compress Message Base",
      "            K - Kill Private",
      "            D:(x) - (X) Days to allow",
      "            B:(x) - (X) Message Base To Compress",
      "        F - Compress File Database",
      "            D - Sort by Date",
      "            R - Reverse Sort",
      "            K - Kill files not found",
      "            B:(x) - (X) File Base To Compress",
      "",
      "        Example: VOZIZA M K D:30",
      "",
  };
  for (const char* line : kLines)
    console.writeLine(line);
  throw ExitProgram{0};
}

}  // namespace voziza
