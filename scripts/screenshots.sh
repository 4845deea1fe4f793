#!/usr/bin/env bash
# Plays Gemrow through a short script of clicks on a virtual 1920 x 1080 X server and saves PNG
# pictures of the splash, the title, the settled board, a marked group and a clear in progress.
# Usage: scripts/screenshots.sh [output-folder]   (default build/screenshots)
# The README's pictures are made with: scripts/screenshots.sh docs/screenshots
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/screenshots}

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" --target gemrow_screenshots
# The same screen on every machine, so the pictures do not depend on the desktop.
xvfb-run -a -s "-screen 0 1920x1080x24" "$root/build/game/gemrow_screenshots" "$out"
