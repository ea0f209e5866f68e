#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail

packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libncurses-dev libcli11-dev
          nlohmann-json3-dev libbenchmark-dev tmux clang libclang-rt-dev)
# zlib gives the checksums of the files a pack keeps in its archive.
packages+=(zlib1g-dev)
# strace watches and fails chosen system calls in the tests of the real programs.
packages+=(strace)
# mke2fs makes the small disk that a test fills up.
packages+=(e2fsprogs)

# The package, its check and the pages' tests: dpkg-buildflags and
# dpkg-shlibdeps, lintian, man and its formatters, systemd-analyze.
packages+=(dpkg-dev lintian man-db groff-base mandoc systemd)
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
if ! $sudo apt-get install -y --no-install-recommends "${missing[@]}"; then
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
