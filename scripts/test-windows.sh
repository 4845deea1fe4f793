#!/usr/bin/env bash
# Cross-builds the engine for Windows and runs its headless tests under Wine on a virtual X server.
# Usage: scripts/test-windows.sh [build-dir]          (default: build-windows)
# Installs what is missing (as root), cross-builds the libraries (scripts/windows-deps.sh) into
# <build-dir>/deps, configures with cmake/mingw-w64-x86_64.toolchain.cmake, builds and runs CTest.
# Wine runs in a prefix of its own under the build folder, with a HOME of its own whose ALSA
# default device is the null one, so nothing of the machine's or the user's is touched.
# BRIGHTLOOM_CTEST_ARGS adds arguments to ctest; BRIGHTLOOM_JOBS sets the build's parallel jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-windows}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
jobs=${BRIGHTLOOM_JOBS:-2}

bash "$root/scripts/install-deps.sh" --windows
BRIGHTLOOM_DEPS_JOBS=$jobs bash "$root/scripts/windows-deps.sh" "$build/deps"

launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.toolchain.cmake" \
  -DBRIGHTLOOM_WINDOWS_DEPS="$build/deps" -DBRIGHTLOOM_WERROR=ON -DBRIGHTLOOM_BUILD_BENCH=OFF \
  "${launcher[@]}"
cmake --build "$build" -j "$jobs"

# Wine's own corner: prefix, home and a silent sound card for the audio tests.
export WINEPREFIX="$build/wine/prefix"
export HOME="$build/wine/home"
export WINEDEBUG=-all
# No browser or .NET runtime: a test run has no use for them and their installers would ask.
export WINEDLLOVERRIDES="mscoree=;mshtml="
mkdir -p "$HOME"
cat > "$HOME/.asoundrc" <<'ALSA'
pcm.!default { type null }
ALSA
unset DISPLAY
run=(xvfb-run -a -s "-screen 0 1920x1080x24")
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making the Wine prefix $WINEPREFIX"
  "${run[@]}" sh -c 'wineboot --init && wineserver --wait'
fi

cd "$build"
# One virtual X server and one Wine server for the whole run; every test has a time limit.
"${run[@]}" sh -c 'status=0
  ctest --output-on-failure --timeout 120 -j "$1" ${BRIGHTLOOM_CTEST_ARGS:-} || status=$?
  wineserver --kill || true
  exit $status' sh "$jobs"
