#!/usr/bin/env bash
# Installs the Debian packages Brightloom needs to build, test and run. Idempotent: installs only
# what is missing. Needs root for apt-get; otherwise it prints the exact command to run.
# Usage: scripts/install-deps.sh [--windows]
#   --windows  also the Windows cross-build and its test run (scripts/test-windows.sh): MinGW-w64,
#              Debian's MinGW zlib, dpkg-dev for apt-get source, and Wine.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config python3 git clang-format
  libsdl2-dev libx11-dev libgl-dev libgl1-mesa-dri
  libpng-dev libjpeg-dev libgif-dev zlib1g-dev
  libbox2d-dev libogg-dev libvorbis-dev libfreetype-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-apps x11-utils xfonts-base
  clang libclang-rt-14-dev llvm
)

# The Windows section. The Linux packages above stay: their versions pick the Debian sources that
# scripts/windows-deps.sh cross-builds, and libgtest-dev brings googletest's sources.
if [ "${1:-}" = "--windows" ]; then
  packages+=(
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev
    wine wine64
  )
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

command="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Run as root:" >&2
  echo "  sudo sh -c '$command'" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
sh -c "$command"
