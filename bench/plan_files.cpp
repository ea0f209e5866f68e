/*
 * Writes and reads the text lists, one item to a line, that carry work from the planning program
 * to the limit programs. The writers refuse items that would not read back as they were, and the
 * move reader refuses malformed lines. The counting functions use the same line loop as the
 * readers, so the counts agree with the lists that are read. An empty `to` stands for an erasure
 * in both directions.
 */
#include "plan_files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace voziza::bench {
namespace {

namespace fs = std::filesystem;

// "rename FROM TO" or "erase NAME": DOS names hold no blank.
constexpr const char* kRename = "rename";
constexpr const char* kErase = "erase";

std::ofstream openForWriting(const fs::path& file) {
  std::ofstream out(file, std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return out;
}

// Buffered text may reach the file only on closing, so a write error can first show here; the
// writers call this last, after their final line.
void finish(std::ofstream& out, const fs::path& file) {
  out.close();
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

template <typename Visit>
void forEachLine(const fs::path& file, Visit visit) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  for (std::string line; std::getline(in, line);)
    visit(line);
  // getline() stops the loop at the end of the file as well as on an error; bad() tells the read
  // error apart. An empty file is valid and visits nothing.
  if (in.bad()) throw std::runtime_error("cannot read " + file.string());
}

BaseFileMove parseMove(const fs::path& file, const std::string& line) {
  std::istringstream words(line);
  std::string verb;
  BaseFileMove move;
  words >> verb >> move.from;
  // The target is read only after "rename". "rename ZPFILES.5 ZPFILES.4" fills both names and
  // "erase ZPFILES.4" leaves `to` empty; "rename ZPFILES.5" alone throws, as does a further word
  // after either form.
  const bool rename = verb == kRename && static_cast<bool>(words >> move.to);
  std::string rest;
  if ((!rename && verb != kErase) || move.from.empty() || words >> rest)
    throw std::runtime_error(file.string() + " holds a line it should not: " + line);
  return move;
}

// Lines of moves are split at blanks, so a name containing one would come back as two words.
bool isName(const std::string& name) {
  return !name.empty() && name.find_first_of(" \t\n") == std::string::npos;
}

}  // namespace

void writePathList(const fs::path& file, const std::vector<std::string>& paths) {
  std::ofstream out = openForWriting(file);
  for (const std::string& path : paths) {
    // A path takes its whole line, so blanks are allowed and only a line break would split it.
    if (path.empty() || path.find('\n') != std::string::npos)
      throw std::runtime_error("a path that a list cannot hold: " + path);
    out << path << '\n';
  }
  finish(out, file);
}

std::vector<std::string> readPathList(const fs::path& file) {
  std::vector<std::string> paths;
  forEachLine(file, [&](const std::string& line) { paths.push_back(line); });
  return paths;
}

void writeMoveList(const fs::path& file, const std::vector<BaseFileMove>& moves) {
  std::ofstream out = openForWriting(file);
  for (const BaseFileMove& move : moves) {
    if (!isName(move.from) || (!move.to.empty() && !isName(move.to)))
      throw std::runtime_error("a name that a list cannot hold: " + move.from + " " + move.to);
    if (move.to.empty()) {
      out << kErase << ' ' << move.from << '\n';
    } else {
      out << kRename << ' ' << move.from << ' ' << move.to << '\n';
    }
  }
  finish(out, file);
}

std::vector<BaseFileMove> readMoveList(const fs::path& file) {
  std::vector<BaseFileMove> moves;
  forEachLine(file, [&](const std::string& line) { moves.push_back(parseMove(file, line)); });
  return moves;
}

std::size_t countPaths(const fs::path& file) {
  std::size_t count = 0;
  forEachLine(file, [&](const std::string&) { ++count; });
  return count;
}

MoveCounts countMoves(const fs::path& file) {
  MoveCounts counts;
  forEachLine(file, [&](const std::string& line) {
    // The conditional yields a reference to one of the two fields, which the increment then
    // changes.
    ++(parseMove(file, line).to.empty() ? counts.erasures : counts.renames);
  });
  return counts;
}

}  // namespace voziza::bench
