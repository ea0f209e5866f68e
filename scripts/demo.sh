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

run() {
  echo
  echo "\$ voziza $*"
  set +e
  build/default/src/voziza "$@" < /dev/null
  code=$?
  set -e
  echo "exit code $code"
}

echo
echo "Before:"
ls -l "$data"
run ?
echo
echo "After: every pack above rewrote its files in place."
ls -l "$data"
