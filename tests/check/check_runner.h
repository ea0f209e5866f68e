// Runs voziza-check in-process on a test board, through a file system that
// fails the test on any operation that could change a byte: create, rename,
// delete, a directory flush, an open for writing, a write or flush of an
// open file, and the exclusive lock. So every test of the checker also
// proves that it only reads.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "check/check_program.h"
#include "platform/clock.h"
#include "platform/dos_error.h"
#include "test_board.h"
#include "testing/capturing_console.h"
#include "testing/scripted_keyboard.h"

namespace voziza::testing {

// Passes reads through to another file system and turns whatever could change the disk into a
// failure of the running test. runCheck places it between the checker and the disk, runs the check
// in-process and gathers the exit code and the captured text in a CheckRun. Opened files are
// wrapped too, so a write through an open handle is caught like a create or a rename. It is the
// outermost layer: a file system given as `disk` sees only the calls let through, and a refused
// one never reaches it.
class WriteForbiddingFileSystem final : public FileSystem {
 public:
  explicit WriteForbiddingFileSystem(FileSystem& inner) : inner_(inner) {}

  EntryKind entryKind(const std::string& dosPath) override { return inner_.entryKind(dosPath); }
  Result<std::unique_ptr<File>> open(const std::string& dosPath, OpenMode mode) override {
    // Refused before the inner file system is asked, so the file is not opened at all.
    if (mode != OpenMode::kReadOnly) return forbidden("open for writing", dosPath);
    Result<std::unique_ptr<File>> opened = inner_.open(dosPath, mode);
    // A failed open keeps the inner status, so the checker meets the same error as it would
    // without the wrapper; only an opened file is wrapped.
    if (!opened.isOk()) return opened.status();
    return std::unique_ptr<File>(std::make_unique<ReadingFile>(std::move(opened.value())));
  }
  Result<std::unique_ptr<File>> create(const std::string& dosPath) override {
    return forbidden("create", dosPath);
  }
  Status rename(const std::string& from, const std::string&) override {
    return forbidden("rename", from);
  }
  Status remove(const std::string& dosPath) override { return forbidden("delete", dosPath); }
  Result<std::vector<std::string>> list(const std::string& dosDirectory) override {
    return inner_.list(dosDirectory);
  }
  Result<std::int64_t> freeSpace(const std::string& dosDirectory) override {
    return inner_.freeSpace(dosDirectory);
  }
  Status syncDirectory(const std::string& dosDirectory) override {
    return forbidden("flush", dosDirectory);
  }
  std::string currentDirectory() override { return inner_.currentDirectory(); }
  std::string hostPath(const std::string& dosPath) override { return inner_.hostPath(dosPath); }
  std::string driveVariable(const std::string& dosPath) override {
    return inner_.driveVariable(dosPath);
  }
  Result<std::unique_ptr<DirectoryLock>> lockDirectory(const std::string& dosDirectory,
                                                       LockMode mode) override {
    // A shared lock is the inner file system's own, held by the object returned, so it really does
    // exclude other holders. An exclusive request fails here without being tried.
    if (mode != LockMode::kShared) return forbidden("take the exclusive lock on", dosDirectory);
    return inner_.lockDirectory(dosDirectory, mode);
  }
  Result<EntryKind> lookUp(const std::string& dosPath) override { return inner_.lookUp(dosPath); }
  Result<std::int64_t> blockSize(const std::string& dosDirectory) override {
    return inner_.blockSize(dosDirectory);
  }
  Result<OwnerCarried> carryOwner(const std::string&, const std::string& dosPath) override {
    return forbidden("give an owner to", dosPath);
  }
  Result<bool> mayChangeEntries(const std::string& dosDirectory) override {
    return inner_.mayChangeEntries(dosDirectory);
  }
  Status createDirectory(const std::string& dosPath) override {
    return forbidden("create the directory", dosPath);
  }
  Status removeDirectory(const std::string& dosPath) override {
    return forbidden("remove the directory", dosPath);
  }

 private:
  // ADD_FAILURE marks the test as failed but does not stop it; the error returned then sends the
  // checker down its own path for a denied operation. Static, so that ReadingFile can call it
  // without a reference to the file system that made it.
  static Status forbidden(const std::string& what, const std::string& path) {
    ADD_FAILURE() << "voziza-check tried to " << what << " " << path;
    return Status::error(dos::kAccessDenied, "forbidden in this test");
  }

  // Owns the inner file and is what the checker gets from open(). Although the file was opened
  // read-only, writes, cuts and flushes are refused here, so an attempt fails the test by name
  // instead of coming back as an ordinary I/O error.
  class ReadingFile final : public File {
   public:
    explicit ReadingFile(std::unique_ptr<File> inner) : inner_(std::move(inner)) {}
    Result<std::size_t> readAt(std::uint64_t offset, std::uint8_t* data,
                               std::size_t count) override {
      return inner_->readAt(offset, data, count);
    }
    Result<std::size_t> writeAt(std::uint64_t, const std::uint8_t*, std::size_t) override {
      return forbidden("write to", inner_->path());
    }
    Result<std::uint64_t> size() override { return inner_->size(); }
    Status truncate(std::uint64_t) override { return forbidden("cut", inner_->path()); }
    Status sync() override { return forbidden("flush", inner_->path()); }
    Status close() override { return inner_->close(); }
    const std::string& path() const override { return inner_->path(); }

   private:
    std::unique_ptr<File> inner_;
  };

  // Not owned: the file system underneath must outlive this wrapper.
  FileSystem& inner_;
};

struct CheckRun {
  // Stays -1 until runCheck stores the program's own exit code.
  int exitCode = -1;
  std::string output;
  std::string diagnostics;
  // The document of a --json run.
  nlohmann::json json() const { return nlohmann::json::parse(output); }
};

// `disk`, when given, is the file system underneath (a FaultFileSystem that
// reports another free space); else the board's real one.
inline CheckRun runCheck(TestBoard& board, const std::vector<std::string>& arguments,
                         FileSystem* disk = nullptr) {
  // Made even when `disk` is given, and declared before `files`, which may refer to it until the
  // function returns.
  std::unique_ptr<PosixFileSystem> real = board.makeFileSystem();
  WriteForbiddingFileSystem files(disk != nullptr ? *disk : *real);
  Screen screen;
  ScriptedKeyboard keyboard;
  keyboard.setCanAnswer(false);
  CapturingConsole console;
  // The clock and the platform share the board's environment, so variables that a test sets on the
  // board before this call apply to the run.
  SystemClock clock(board.environment());
  Platform platform{files, screen, keyboard, console, clock, board.environment(), "voziza-check"};
  CheckRun run;
  // The qualified name means the program's entry point, not this helper of the same name.
  run.exitCode = voziza::runCheck(platform, arguments);
  run.output = console.output();
  // Kept apart from the output, so a test can require that a refused command line writes nothing
  // but its message.
  run.diagnostics = console.diagnostics();
  return run;
}

}  // namespace voziza::testing
