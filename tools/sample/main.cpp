// voziza-sample: writes a sample board to try the packer on.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>

#include "board/sample_board.h"
#include "platform/clock.h"
#include "platform/environment.h"

int main(int argc, char** argv) {
  using namespace voziza;
  CLI::App app{"Writes a sample board (terminal, script and data directories) below DIR."};
  std::string directory;
  board::SampleOptions options;
  app.add_option("DIR", directory, "The board's root, which becomes drive C:")->required();
  app.add_option("--users", options.users, "Users in ZPUSER.DAT")->check(CLI::Range(0, 32767));
  app.add_option("--message-bases", options.messageBases, "Message bases")
      ->check(CLI::Range(1, 999));
  app.add_option("--messages", options.messages, "Messages per message base")
      ->check(CLI::Range(0, 32767));
  app.add_option("--file-bases", options.fileBases, "File bases")->check(CLI::Range(1, 999));
  app.add_option("--entries", options.entries, "Entries per file base")
      ->check(CLI::Range(0, 32767));
  app.add_option("--seed", options.seed, "Seed of the generator; the same seed, the same board");
  CLI11_PARSE(app, argc, argv);

  ProcessEnvironment environment;
  options.today = SystemClock(environment).today();
  std::filesystem::create_directories(directory);
  std::string root = std::filesystem::canonical(directory).string();
  board::writeSampleBoard(root, options);

  std::printf("Wrote a sample board below %s. To run voziza on it:\n", root.c_str());
  std::printf("  export VOZIZA_DRIVE_C=%s\n", root.c_str());
  std::printf("  export QUARN='C:\\QUARN'\n");
  return 0;
}
