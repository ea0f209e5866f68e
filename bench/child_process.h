// Runs one program to its end, the way cron runs voziza: standard input and
// output on /dev/null, a chosen environment, and the figures the kernel
// keeps of the run.
#pragma once

#include <string>
#include <vector>

namespace voziza::bench {

struct ChildRun {
  int exitCode = -1;        // -1 when the program did not exit normally
  double seconds = 0;       // wall-clock time from the start to the end
  double cpuSeconds = 0;    // user and system time of the child (getrusage)
  long peakResidentKb = 0;  // ru_maxrss of the child (getrusage)
};

// Runs `program` with `arguments` (without argv[0]) and exactly `environment`
// (NAME=value lines). Standard error goes to `errorFile` (empty: /dev/null),
// so that a failed run can say why.
//
// The child's peak memory includes what this process held when it started
// the child (the kernel carries it over the exec), so the driver keeps
// itself small.
ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, const std::string& errorFile = {});

}  // namespace voziza::bench
