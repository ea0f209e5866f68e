#!/usr/bin/env bash
# Builds everything and runs every test: as built for use, under
# AddressSanitizer and UndefinedBehaviorSanitizer, as released with g++ and with
# clang++, and with Debian's build flags. Then makes the Debian package of the
# g++ release build and of the Debian-flags build and checks each
# (scripts/check-package.sh), and runs every fuzz target for a short time
# (VOZIZA_FUZZ_SECONDS, 60 by default; 0 skips them). Says how long each stage
# took.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

started=$SECONDS
stage() { echo "== $1 (at $((SECONDS - started)) s)"; }

build_and_test() {
  local preset="$1"
  stage "$preset build"
  cmake --preset "$preset" > /dev/null
  cmake --build --preset "$preset"
  stage "$preset tests"
  ctest --preset "$preset" -j "$(nproc)"
}

for preset in default sanitize release release-clang; do
  build_and_test "$preset"
done
# Debian's own flags, as a package build takes them: hardening,
# -D_FORTIFY_SOURCE=2, -Wformat -Werror=format-security.
(
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  eval "$(dpkg-buildflags --export=sh)"
  build_and_test debian
)

for preset in release debian; do
  stage "$preset package"
  rm -f build/"$preset"/voziza_*.deb
  (cd "build/$preset" && cpack -G DEB > /dev/null)
  scripts/check-package.sh build/"$preset"/voziza_*.deb
done

fuzz_seconds="${VOZIZA_FUZZ_SECONDS:-60}"
if [ "$fuzz_seconds" -gt 0 ]; then
  stage "fuzz"
  scripts/fuzz.sh "$fuzz_seconds"
fi
stage "done"
