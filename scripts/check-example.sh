#!/usr/bin/env bash
# Installs a built tree into a prefix and builds examples/minimal against it with
# find_package(Brightloom), as a program outside this source tree would.
# Usage: scripts/check-example.sh <build-dir>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?build folder}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
prefix="$build/install-prefix"
rm -rf "$prefix" "$build/example"
cmake --install "$build" --prefix "$prefix" > /dev/null
cmake -S "$root/examples/minimal" -B "$build/example" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" > /dev/null
cmake --build "$build/example"
echo "example: built against $prefix"
