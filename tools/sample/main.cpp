// voziza-sample: writes a sample board to try the packer on.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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
  std::vector<int> messages{options.messages};
  app.add_option("--messages", messages,
                 "Messages per message base; N,M,... gives base 1 N messages, base 2 M, ...,"
                 " and the bases after the list the last number")
      ->delimiter(',')
      ->check(CLI::Range(0, 32767));
  app.add_option("--file-bases", options.fileBases, "File bases")->check(CLI::Range(1, 999));
  std::vector<int> entries{options.entries};
  app.add_option("--entries", entries, "Entries per file base; N,M,... as for --messages")
      ->delimiter(',')
      ->check(CLI::Range(0, 32767));
  app.add_option("--deleted-file-bases", options.deletedFileBaseInterval,
                 "Mark every N-th file base of ZPFBASE.DAT deleted (0: none)")
      ->check(CLI::Range(0, 999));
  app.add_option("--deleted-message-bases", options.deletedMessageBaseInterval,
                 "Mark every N-th message base of ZPMBASE.DAT deleted (0: none)")
      ->check(CLI::Range(0, 999));
  app.add_option("--bulletins", options.bulletins,
                 "Bulletins in ZPBLTS.DAT, every fourth marked deleted")
      ->check(CLI::Range(0, 32767));
  app.add_option("--doors", options.doors, "Doors in ZPDOORS.DAT, every fourth marked deleted")
      ->check(CLI::Range(0, 32767));
  app.add_option("--seed", options.seed, "Seed of the generator; the same seed, the same board");
  CLI11_PARSE(app, argc, argv);
  // The last number holds for every base after the list.
  options.messages = messages.back();
  options.leadingMessages.assign(messages.begin(), messages.end() - 1);
  options.entries = entries.back();
  options.leadingEntries.assign(entries.begin(), entries.end() - 1);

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
