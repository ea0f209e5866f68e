#!/usr/bin/env bash
# Checks a Debian package of voziza: the files it holds (dpkg-deb -c) are
# exactly those of tests/dist/installed_files.txt below /usr, its version is
# the project's, shlibdeps gave it its libraries, every program in it says
# that version to --version, and lintian finds no error in it.
#
#   scripts/check-package.sh PACKAGE.deb
set -euo pipefail
cd "$(dirname "$0")/.."
package="$1"
version="$(sed -n 's/^project(voziza VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $package: $*" >&2
  failures=$((failures + 1))
}

dpkg-deb -c "$package" > "$work/contents"
if ! diff -u <(sed 's|^|./usr/|' tests/dist/installed_files.txt) \
     <(awk '$1 ~ /^-/ {print $6}' "$work/contents" | sort); then
  fail "its files differ from tests/dist/installed_files.txt below /usr"
fi
if awk '$2 != "root/root"' "$work/contents" | grep .; then fail "holds files not owned by root"; fi

[ "$(dpkg-deb -f "$package" Version)" = "$version" ] || fail "its version is not $version"
[ "$(dpkg-deb -f "$package" Section)" = "utils" ] || fail "its section is not utils"
depends="$(dpkg-deb -f "$package" Depends)"
for library in libc6 libstdc++6 libncursesw6; do
  grep -q "\b$library\b" <<< "$depends" || fail "does not depend on $library: $depends"
done

dpkg-deb -x "$package" "$work/root"
grep -q '^ExecStartPost=/usr/bin/voziza-check$' "$work/root/usr/lib/systemd/system/voziza-pack@.service" ||
  fail "its service does not name /usr/bin/voziza-check"
for program in voziza vurozuri voziza-check voziza-sample; do
  expected="$(printf '%s 1.0\nbuild %s' "$program" "$version")"
  said="$(cd "$work" && "$work/root/usr/bin/$program" --version 2>&1)" || true
  [ "$said" = "$expected" ] || fail "$program --version says \"$said\", not \"$expected\""
done

# lintian warns when it runs as root; its tags go to standard output.
lintian --fail-on error "$package" 2> /dev/null > "$work/lintian" || fail "lintian found errors"
cat "$work/lintian"

if [ "$failures" -gt 0 ]; then exit 1; fi
echo "$package: $(awk '$1 ~ /^-/' "$work/contents" | wc -l) files, version $version, lintian: no error"
