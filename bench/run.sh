#!/usr/bin/env bash
# Builds voziza as it is shipped and times its packs on sample boards of
# three sizes against the physical limit of their work (copying the files
# they rewrite, and the file system calls some of them need besides); prints
# the table of the README's performance section. Options go to voziza-bench
# (--runs N, --work DIR, --sizes small,medium,limits, --packs U,K ...).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default > /dev/null
cmake --build --preset default --target voziza-bench > /dev/null
exec build/default/bench/voziza-bench "$@"
