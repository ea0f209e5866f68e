// How a run of voziza that a FaultFileSystem failed at one operation must
// end: the report and the exit code of that failure.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "test_board.h"

namespace voziza::testing {

// The operation of the clean run at k, as its log line says it ("rename ...").
inline std::string operationKind(const std::string& logLine) {
  std::size_t start = logLine.find(' ') + 1;
  return logLine.substr(start, logLine.find(' ', start) - start);
}

// The error operation k fails with, varied over the runs.
inline int injectedError(int k) {
  static const int kErrors[] = {5, 4, 6};
  return kErrors[k % 3];
}

// The run that failed at this operation ended as such a failure must.
inline void expectFailureReport(const RunResult& run, const std::string& logLine, int error) {
  const std::string kind = operationKind(logLine);
  auto reports = [&](const std::string& text) {
    return run.output.find(text) != std::string::npos;
  };
  if (kind == "write") {
    EXPECT_EQ(run.exitCode, 101);
    EXPECT_TRUE(reports("Runtime error 101 at address ")) << run.output;
  } else if (kind == "free" || kind == "blocks") {
    // A free space or a block size that cannot be measured: too little room.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(reports("k free disk")) << run.output;
  } else if (kind == "exists") {
    // A look-up that fails reads as "no such file".
    if (logLine.find("QUARN.CNF") != std::string::npos) {
      EXPECT_EQ(run.exitCode, 2);
    } else if (logLine.find("ZEPHRANE.KRC") != std::string::npos) {
      EXPECT_EQ(run.exitCode, 3);
    } else if (run.exitCode == 1) {
      EXPECT_TRUE(reports(" does not exist!") || reports("; nothing was changed.")) << run.output;
    } else {
      EXPECT_EQ(run.exitCode, 0) << run.output;
    }
  } else {
    EXPECT_EQ(run.exitCode, error);
    EXPECT_TRUE(reports("Runtime error " + std::to_string(error) + " at address ")) << run.output;
  }
}

}  // namespace voziza::testing
