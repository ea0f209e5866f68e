#!/usr/bin/env bash
# Where one pack's time goes: runs voziza with the given arguments on a fresh
# copy of a board that bench/run.sh wrote (run that first), three times:
# under `perf stat` (wall and CPU time), under `perf trace -s` (the time
# spent in each kind of system call: the flushes, erasures and renames the
# pack waits for) and under `perf record` (the CPU time by function, callers
# included). Needs perf (Debian's linux-perf) and the right to trace, as
# root has.
#
#   bench/profile.sh [--size small|medium|limits] PACK ARGUMENT...
#   bench/profile.sh M B:1
set -euo pipefail
cd "$(dirname "$0")/.."
size=limits
if [ "${1:-}" = "--size" ]; then
  size=$2
  shift 2
fi
if [ $# -eq 0 ]; then
  echo "usage: bench/profile.sh [--size small|medium|limits] PACK ARGUMENT..." >&2
  exit 64
fi
work=build/default/bench-boards
if [ ! -d "$work/$size.data" ]; then
  echo "bench/profile.sh: no $size board in $work: run bench/run.sh --sizes $size first" >&2
  exit 1
fi
if ! command -v perf > /dev/null; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends linux-perf
fi
cmake --build --preset default --target voziza > /dev/null

board=$(realpath "$work/$size")
voziza=$(realpath build/default/src/voziza)
# The pack's environment, as bench/run.sh gives it.
today=$(sed -n 's/.*kToday = "\([^"]*\)".*/\1/p' bench/pack_cases.h)
run() {
  rm -rf "$board/ZEPH/DATA"
  cp -a "$work/$size.data" "$board/ZEPH/DATA"
  sync
  env -i VOZIZA_DRIVE_C="$board" 'QUARN=C:\QUARN' VOZIZA_TODAY="$today" PATH=/usr/bin:/bin \
    "$@" > /dev/null
}

echo "== voziza $* on the $size board: wall and CPU time"
run perf stat -e task-clock,page-faults,context-switches "$voziza" "$@" 2>&1 |
  grep -E 'task-clock|page-faults|context-switches|elapsed|user|sys'
echo
echo "== time in system calls (ms), the slowest kinds first"
run perf trace -s "$voziza" "$@" 2>&1 |
  awk '/^ +[a-z_0-9]+ +[0-9]+ +[0-9]+ +[0-9.]+/ { printf "%-18s %6d calls %9.3f ms\n", $1, $2, $4 }' |
  sort -k4 -n -r | head -12
echo
echo "== CPU time by function, callers included (share of the samples)"
data=$(mktemp)
run perf record -q -F 20000 -e cpu-clock --call-graph dwarf -o "$data" "$voziza" "$@" 2> /dev/null
perf report -i "$data" --children --sort sym --stdio 2> /dev/null |
  grep -E '^ +[0-9.]+% +[0-9.]+%' | grep -E 'voziza::|_dl_start |do_exit|exit_to_user' |
  grep -v -E 'std::function|_M_invoke|__invoke|runProgram|dispatchCommandLine|reportingStops|runArchived' |
  head -25 | cut -c1-150
rm -f "$data"
