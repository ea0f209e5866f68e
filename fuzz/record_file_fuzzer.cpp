// The record I/O's buffering against a plain model of the file: a sequence of
// reads, writes, integer fields, flushes, cuts and reopenings from the
// fuzzer's bytes on one file, each checked against a byte vector that does
// the same without any buffer.
//
// Each operation is an operation byte and its arguments: a position (three
// bytes, below 256 KiB), a count or value, a fill byte for written data.
// Reads see every earlier write and fail with error 100 exactly where the
// model's file ends; after a flush or a close the file system holds what the
// model holds.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "platform/dos_error.h"
#include "platform/termination.h"
#include "store/record_file.h"
#include "testing/map_environment.h"
#include "testing/memory_file_system.h"

namespace voziza::fuzz {
namespace {

constexpr std::uint64_t kPositions = 256 * 1024;
const char* const kPath = "C:\\RECORDS.DAT";
const char* const kTreePath = "/RECORDS.DAT";

class Session {
 public:
  Session(const std::uint8_t* data, std::size_t size) : input_(data, size), files_(environment_) {
    files_.writeFile(kTreePath, {});
    reopen(OpenMode::kReadWrite);
  }

  void run() {
    for (int steps = 0; steps < 400 && !input_.atEnd(); ++steps)
      step();
    file_->close();
    require(*files_.readFile(kTreePath) == model_,
            "after the close the file differs from the model");
    require(files_.openFiles() == 0, "a closed record file left its file open");
  }

 private:
  std::uint64_t position() {
    std::uint64_t p = input_.option();
    p |= std::uint64_t{input_.option()} << 8;
    p |= std::uint64_t{input_.option()} << 16;
    return p % kPositions;
  }

  void step() {
    const std::uint8_t operation = input_.option();
    switch (operation % 8) {
      case 0:
      case 1: {  // a read; bit 3 makes it larger than the buffer
        std::uint64_t at = position();
        auto count = static_cast<std::size_t>(input_.option() | input_.option() << 8);
        if (operation & 8) count += 65536;
        read(at, count);
        break;
      }
      case 2:
      case 3: {  // a write; bit 3 makes it larger than the buffer
        std::uint64_t at = position();
        auto count = static_cast<std::size_t>((input_.option() | input_.option() << 8) % 4096);
        if (operation & 8) count += 65536;
        write(at, count, input_.option());
        break;
      }
      case 4: {
        std::uint64_t at = position();
        int width = input_.option() % 4 + 1;
        readInteger(at, width);
        break;
      }
      case 5: {
        std::uint64_t at = position();
        int width = input_.option() % 4 + 1;
        std::int32_t value = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(input_.option() | input_.option() << 8 |
                                       input_.option() << 16) |
            static_cast<std::uint32_t>(input_.option()) << 24);
        writeInteger(value, at, width);
        break;
      }
      case 6:
        if (operation & 8) {  // the file cut to a length
          truncate(position());
          break;
        }
        require(file_->size() == model_.size(), "the size differs from the model");
        if (mode_ == OpenMode::kReadWrite) {
          file_->flushToDisk();
          require(*files_.readFile(kTreePath) == model_, "after a flush the file differs");
        }
        break;
      case 7:
        file_->close();
        require(*files_.readFile(kTreePath) == model_, "after a close the file differs");
        reopen(operation & 8 ? OpenMode::kReadOnly : OpenMode::kReadWrite);
        break;
    }
  }

  void reopen(OpenMode mode) {
    mode_ = mode;
    file_.emplace(RecordFile::open(files_, kPath, mode));
  }

  // Runs a read and says whether it failed with error 100.
  template <typename Read>
  bool failsShort(Read read) {
    try {
      read();
      return false;
    } catch (const RuntimeError& error) {
      require(error.errorNumber == dos::kShortRead,
              "a read failed with error " + std::to_string(error.errorNumber));
      return true;
    }
  }

  void read(std::uint64_t at, std::size_t count) {
    std::vector<std::uint8_t> got(count);
    const bool beyond = at + count > model_.size();
    require(failsShort([&] { file_->read(at, got.data(), count); }) == beyond,
            "a read of " + std::to_string(count) + " bytes at " + std::to_string(at) +
                " of a file of " + std::to_string(model_.size()) +
                (beyond ? " did not fail" : " failed"));
    if (!beyond && count > 0) {
      require(std::equal(got.begin(), got.end(), model_.begin() + static_cast<long>(at)),
              "a read differs from the model");
    }
  }

  void readInteger(std::uint64_t at, int width) {
    std::int32_t value = 0;
    const bool beyond = at + static_cast<std::uint64_t>(width) > model_.size();
    require(failsShort([&] { value = file_->readInteger(at, width); }) == beyond,
            "an integer read at the end of the file");
    if (beyond) return;
    std::uint32_t expected = 0;
    for (int i = width - 1; i >= 0; --i)
      expected = expected << 8 | model_[at + static_cast<std::uint64_t>(i)];
    require(value == static_cast<std::int32_t>(expected), "an integer differs from the model");
  }

  void write(std::uint64_t at, std::size_t count, std::uint8_t fill) {
    if (mode_ == OpenMode::kReadOnly || count == 0) return;
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
      bytes[i] = static_cast<std::uint8_t>(fill + i);
    file_->write(at, bytes.data(), count);
    if (at + count > model_.size()) model_.resize(at + count, 0);
    std::copy(bytes.begin(), bytes.end(), model_.begin() + static_cast<long>(at));
  }

  void writeInteger(std::int32_t value, std::uint64_t at, int width) {
    if (mode_ == OpenMode::kReadOnly) return;
    file_->writeInteger(value, at, width);
    if (at + static_cast<std::uint64_t>(width) > model_.size())
      model_.resize(at + static_cast<std::uint64_t>(width), 0);
    auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < width; ++i, bits >>= 8)
      model_[at + static_cast<std::uint64_t>(i)] = static_cast<std::uint8_t>(bits & 0xFF);
  }

  void truncate(std::uint64_t length) {
    if (mode_ == OpenMode::kReadOnly) return;
    file_->truncate(length);
    model_.resize(length, 0);
    require(file_->size() == model_.size(), "after a cut the size differs from the model");
    require(*files_.readFile(kTreePath) == model_, "after a cut the file differs");
  }

  InputReader input_;
  MapEnvironment environment_;
  MemoryFileSystem files_;
  std::optional<RecordFile> file_;
  OpenMode mode_ = OpenMode::kReadWrite;
  std::vector<std::uint8_t> model_;
};

}  // namespace
}  // namespace voziza::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  voziza::fuzz::Session(data, size).run();
  return 0;
}
