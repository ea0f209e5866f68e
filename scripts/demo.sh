#!/usr/bin/env bash
# Builds voziza, writes a sample board to demo-board/ and packs it from the
# command line, as a sysop's nightly batch file would.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default > /dev/null
cmake --build --preset default > /dev/null

rm -rf demo-board
build/default/tools/voziza-sample demo-board
export VOZIZA_DRIVE_C="$PWD/demo-board"
export QUARN='C:\QUARN'
data="$VOZIZA_DRIVE_C/ZEPH/DATA"

# The record count in bytes 0-1 of a data file.
count() { od -An -tu2 -N2 "$data/$1" | tr -d ' '; }

run() {
  echo
  echo "\$ voziza $*"
  set +e
  build/default/src/voziza "$@" < /dev/null
  code=$?
  set -e
  echo "exit code $code"
}

summary() {
  echo "  users $(count ZPUSER.DAT); messages $(count ZPHEADER.1) $(count ZPHEADER.2) $(count ZPHEADER.3);" \
       "file entries $(count ZPFILES.1) $(count ZPFILES.2) $(count ZPFILES.3); bulletins $(count ZPBLTS.DAT)"
}

echo
echo "The sample board before:"
summary
run ?
run U D:60       # the user base: users who called within 60 days, sorted by name
run M K D:60     # every message base: keep 60 days, drop private mail that was read
run F K          # every file base: drop deleted entries and entries whose file is gone, sort by name
run F D R B:2    # file base 2 again, newest first
run B            # the bulletin list without its deleted bulletins
echo
echo "The sample board after:"
summary
