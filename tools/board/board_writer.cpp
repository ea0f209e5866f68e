/*
 * Writes board files to the host's disk under a root directory that stands for drive C:. The write
 * methods turn a DOS path into a host path with hostPath and hand the bytes to writeHostFile,
 * which creates the directories and throws on failure. The contents come from the caller or from
 * the record builders; a BoardWriter keeps no state but the root.
 */
#include "board/board_writer.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace voziza::board {

std::string quarnConfiguration(std::string_view scriptDirectory) {
  return "; Quarn terminal configuration\r\n"
         "comport 1\r\n"
         "baud 38400\r\n"
         "scriptdir \"" +
         std::string(scriptDirectory) +
         "\"\r\n"
         "downloaddir \"C:\\QUARN\\DOWNLOAD\"\r\n";
}

std::string BoardWriter::hostPath(std::string_view dosPath) const {
  std::string path = root_;
  std::string_view rest = dosPath;
  // The drive letter is dropped whatever it is, so D:\X lands under the same root. The rest must
  // begin with a backslash, because nothing is put between it and the root.
  if (rest.size() >= 2 && rest[1] == ':') rest.remove_prefix(2);
  for (char c : rest)
    path.push_back(c == '\\' ? '/' : c);
  return path;
}

std::string BoardWriter::dataPath(std::string_view name) const {
  return hostPath(std::string(kDataDirectory) + "\\" + std::string(name));
}

void BoardWriter::writeTerminal(const std::string& quarnCnf) {
  writeFile(std::string(kTerminalDirectory) + "\\QUARN.CNF",
            Bytes(quarnCnf.begin(), quarnCnf.end()));
  writeFile(std::string(kTerminalDirectory) + "\\QUARN.EXE", Bytes{'M', 'Z'});
}

// The data directory goes into the script's bytes; the script directory decides where the file
// lies.
void BoardWriter::writeScript(std::string_view dataDirectory, std::string_view scriptDirectory) {
  writeFile(std::string(scriptDirectory) + "\\ZEPHRANE.KRC", compiledScript(dataDirectory));
}

void BoardWriter::writeConfiguration(const std::array<std::uint8_t, 5>& colours) {
  writeDataFile("ZEPHRANE.CFG", boardConfiguration(colours));
}

void BoardWriter::writeDataFile(std::string_view name, const Bytes& bytes) const {
  writeHostFile(dataPath(name), bytes);
}

void BoardWriter::writeFile(std::string_view dosPath, const Bytes& bytes) const {
  writeHostFile(hostPath(dosPath), bytes);
}

void writeHostFile(const std::string& path, const Bytes& bytes) {
  const std::filesystem::path directory = std::filesystem::path(path).parent_path();
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) {
    throw std::runtime_error("cannot create the directory " + directory.string() + ": " +
                             error.message());
  }
  // Cleared so that the message below cannot report an error left by an earlier call.
  errno = 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // The last bytes reach the file only when it is closed: a full disk may
  // show only then.
  out.close();
  // A stream stays failed, so this one check covers the opening, the write and the close.
  if (!out) {
    throw std::runtime_error("cannot write " + path + ": " +
                             (errno != 0 ? std::strerror(errno) : "the write failed"));
  }
}

Bytes readHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  // Stream buffer iterators take the bytes raw, without skipping white space.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace voziza::board
