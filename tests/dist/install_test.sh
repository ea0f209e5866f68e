#!/usr/bin/env bash
# cmake --install of the build into an empty prefix: exactly the files of
# installed_files.txt, the programs runnable there, the pages readable by man.
#
#   install_test.sh BUILD_DIR PREFIX
set -euo pipefail
build="$1"
prefix="$2"
here="$(cd "$(dirname "$0")" && pwd)"

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" > /dev/null

if ! diff -u "$here/installed_files.txt" <(cd "$prefix" && find . -type f | sed 's|^\./||' | sort); then
  echo "FAIL: the installed files differ from installed_files.txt" >&2
  exit 1
fi
for program in voziza vurozuri voziza-check voziza-sample; do
  [ -x "$prefix/bin/$program" ] || { echo "FAIL: bin/$program is not executable" >&2; exit 1; }
  page="$prefix/share/man/man1/$program.1.gz"
  if ! MANWIDTH=80 man -l "$page" | grep -q "^NAME"; then
    echo "FAIL: man -l cannot show $page" >&2
    exit 1
  fi
done
# The installed service names the programs where they were installed.
grep -q "^ExecStartPost=$prefix/bin/voziza-check$" "$prefix/lib/systemd/system/voziza-pack@.service"
echo "installed $(wc -l < "$here/installed_files.txt") files below $prefix"
