/*
 * Has CLI11 parse the arguments and turns its exceptions into exit codes with their text on the
 * console. The caller goes on with its work only when no code comes back.
 */
#include "companion/command_options.h"

#include <sstream>

#include "platform/exit_codes.h"
#include "platform/version.h"

namespace voziza::companion {
namespace {

std::string versionText(std::string_view programName) {
  std::string text;
  for (const std::string& line : versionLines(programName))
    text += (text.empty() ? "" : "\n") + line;
  return text;
}

}  // namespace

std::optional<int> readCommandLine(CLI::App& app, const std::vector<std::string>& arguments,
                                   Console& console, std::string_view programName) {
  app.set_version_flag("-V,--version", versionText(programName));
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  // CLI::Success derives from CLI::ParseError, so its handler must come first; otherwise --help
  // would end as a usage error.
  try {
    app.parse(reversed);
  } catch (const CLI::Success& success) {
    std::ostringstream out;
    std::ostringstream unused;
    app.exit(success, out, unused);
    console.write(out.str());
    return 0;
  } catch (const CLI::ParseError& error) {
    const std::string name(programName);
    console.diagnostic(name + ": " + error.what() + "; " + name + " --help lists the options");
    return exit_code::kUsage;
  }
  return std::nullopt;
}

}  // namespace voziza::companion
