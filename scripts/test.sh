#!/usr/bin/env bash
# Installs what is missing, builds and runs every test suite.
# Usage: scripts/test.sh [build-dir] [extra cmake arguments...]
# Tests that need a display run under xvfb-run when there is no display.
# BRIGHTLOOM_CTEST_ARGS adds arguments to ctest (for example -R to pick tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
shift || true
case "$build" in /*) ;; *) build="$root/$build" ;; esac

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DBRIGHTLOOM_WERROR=ON "$@"
cmake --build "$build"

run=()
if [ -z "${DISPLAY:-}" ]; then
  run=(xvfb-run -a -s "-screen 0 1920x1080x24")
fi
cd "$build"
# Every test has a time limit, so a hang fails instead of stalling the run.
"${run[@]}" ctest --output-on-failure --timeout 120 -j "$(nproc)" ${BRIGHTLOOM_CTEST_ARGS:-}
