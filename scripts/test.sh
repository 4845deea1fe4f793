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
if "${run[@]}" ctest --output-on-failure --timeout 120 -j "$(nproc)" ${BRIGHTLOOM_CTEST_ARGS:-}; then
  exit 0
fi
# LeakSanitizer's thread tracer now and then crashes at exit in a process that has Mesa's
# rasteriser threads, after the test itself has passed. Such a failure is the checker's, not the
# test's: when every failure is one of these, the failed tests run once more and must pass. Any
# other failure, a reported leak included, stands.
other_failures=$(awk '
  /^[0-9]+\/[0-9]+ Test: /                       { name = $3; crashed = 0 }
  /LeakSanitizer has encountered a fatal error/ { crashed = 1 }
  /^Test Failed\./                              { if (!crashed) print name }
' Testing/Temporary/LastTest.log)
if [ -n "$other_failures" ] || [ ! -s Testing/Temporary/LastTestsFailed.log ]; then
  exit 1
fi
echo "Every failure above is LeakSanitizer's own tracer crashing at exit; running those tests again."
"${run[@]}" ctest --output-on-failure --timeout 120 --rerun-failed
