#!/usr/bin/env bash
# Cross-builds the libraries the engine needs for Windows from Debian's own sources (the bookworm
# versions the Linux build uses), as static libraries, into a prefix the toolchain file searches.
# Usage: scripts/windows-deps.sh [prefix]        (default: build-windows/deps)
# The sources are fetched with apt-get source into BRIGHTLOOM_DEPS_CACHE (default <prefix>-src);
# a library whose stamp file exists in the prefix is not built again. zlib is Debian's MinGW
# package (libz-mingw-w64-dev); googletest is built from /usr/src/googletest (libgtest-dev).
# Needs root the first time, to add the deb-src entries and run apt-get update.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:-build-windows/deps}
case "$prefix" in /*) ;; *) prefix="$root/$prefix" ;; esac
cache=${BRIGHTLOOM_DEPS_CACHE:-$prefix-src}
case "$cache" in /*) ;; *) cache="$root/$cache" ;; esac
toolchain="$root/cmake/mingw-w64-x86_64.toolchain.cmake"
triple=x86_64-w64-mingw32
jobs=${BRIGHTLOOM_DEPS_JOBS:-2}
mkdir -p "$prefix/stamps" "$cache"

# The same archive apt already uses, with the sources beside the binaries.
sources_list=/etc/apt/sources.list.d/brightloom-deb-src.sources
if ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$'; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "apt has no deb-src entries; run this script once as root to add $sources_list" >&2
    exit 1
  fi
  cat > "$sources_list" <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  apt-get -o DPkg::Lock::Timeout=900 update
fi

# Unpacks a Debian source package (patches applied) once; prints its folder. The version is that
# of the installed Linux development package built from it; when the archive no longer holds that
# one (a stable update replaced it), bookworm's newest that downloads, which differs from it only
# by Debian's own fixes.
fetch() {
  local package=$1 binary=$2 folder version
  folder=$(find "$cache" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1)
  if [ -z "$folder" ]; then
    local versions=()
    version=$(dpkg-query -W -f='${source:Version}' "$binary" 2>/dev/null) && versions+=("$version")
    while read -r version; do versions+=("$version"); done < <(
      apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -u -r -V)
    for version in "${versions[@]}"; do
      if (cd "$cache" && apt-get source -qq "$package=$version" > "$cache/$package.log" 2>&1); then
        break
      fi
    done
    folder=$(find "$cache" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1)
  fi
  [ -n "$folder" ] || { echo "apt-get source $package unpacked nothing" >&2; exit 1; }
  echo "$folder"
}

built() { [ -f "$prefix/stamps/$1" ]; }
stamp() { echo "$2" > "$prefix/stamps/$1"; }

# Configures, builds and installs a CMake project into the prefix.
cmake_build() {
  local name=$1 source=$2
  shift 2
  local build="$cache/build-$name"
  rm -rf "$build"
  cmake -S "$source" -B "$build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DBRIGHTLOOM_WINDOWS_DEPS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF "$@" > "$build.log" 2>&1 ||
    { cat "$build.log" >&2; exit 1; }
  cmake --build "$build" -j "$jobs" >> "$build.log" 2>&1 || { tail -50 "$build.log" >&2; exit 1; }
  cmake --install "$build" >> "$build.log" 2>&1 || { tail -50 "$build.log" >&2; exit 1; }
  rm -rf "$build"
}

library() {
  local package=$1 binary=$2
  if built "$package"; then return; fi
  local started=$SECONDS source
  source=$(fetch "$package" "$binary")
  echo "Building $package ($(basename "$source"))"
  "build_$(echo "$package" | tr -c 'a-z0-9\n' '_')" "$source"
  stamp "$package" "$(basename "$source")"
  echo "  $package: $((SECONDS - started)) s"
}

build_libpng1_6() {
  cmake_build libpng "$1" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_BUILD_ZLIB=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON \
    -DZLIB_ROOT=/usr/$triple
}

# The SIMD paths need an assembler the system may not have; the plain C decoder is enough for the
# engine's pictures.
build_libjpeg_turbo() {
  cmake_build libjpeg-turbo "$1" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DWITH_SIMD=OFF -DWITH_JAVA=OFF
}

# giflib has only a Makefile for Unix; its library is eight C files.
build_giflib() {
  local source=$1 build="$cache/build-giflib" file
  rm -rf "$build" && mkdir -p "$build"
  for file in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
    "$triple-gcc-posix" -O2 -std=gnu99 -c "$source/$file.c" -o "$build/$file.o"
  done
  "$triple-gcc-ar-posix" rcs "$prefix/lib/libgif.a" "$build"/*.o
  install -m 644 "$source/gif_lib.h" "$prefix/include/gif_lib.h"
  rm -rf "$build"
}

build_libogg() { cmake_build libogg "$1" -DINSTALL_DOCS=OFF; }

build_libvorbis() { cmake_build libvorbis "$1" -DINSTALL_CMAKE_PACKAGE_MODULE=OFF; }

# Debian's zlib rather than FreeType's own copy, whose functions would clash with zlib's in the one
# static link.
build_freetype() {
  cmake_build freetype "$1" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_box2d() {
  cmake_build box2d "$1" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF
}

mkdir -p "$prefix/lib" "$prefix/include"
started=$SECONDS
# Each source package with the Linux development package it builds.
library libpng1.6 libpng-dev
library libjpeg-turbo libjpeg62-turbo-dev
library giflib libgif-dev
library libogg libogg-dev
library libvorbis libvorbis-dev
library freetype libfreetype-dev
library box2d libbox2d-dev
if ! built googletest; then
  echo "Building googletest (/usr/src/googletest)"
  cmake_build googletest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
  stamp googletest "$(dpkg-query -W -f='${Version}' libgtest-dev)"
fi
# Every library here is static, so what a .pc file calls private is needed by every program that
# links it: fold Requires.private and Libs.private into Requires and Libs.
for pc in "$prefix"/lib/pkgconfig/*.pc; do
  awk '
    /^Requires(\.private)?:/ { sub(/^Requires(\.private)?:[ \t]*/, ""); requires = requires " " $0; next }
    /^Libs\.private:/        { sub(/^Libs\.private:[ \t]*/, ""); private = private " " $0; next }
    /^Libs:/                 { libs = $0; next }
    { print }
    END { if (requires != "") print "Requires:" requires; print libs private }
  ' "$pc" > "$pc.tmp" && mv "$pc.tmp" "$pc"
done

echo "Windows libraries ready in $prefix ($((SECONDS - started)) s)"
