#!/usr/bin/env bash
# Installs what is missing, builds and starts Gemrow. Without a display, it plays the game under a
# virtual X server through the screenshot script instead and says where the pictures are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: playing Gemrow on a virtual X server and taking pictures."
  bash "$root/scripts/screenshots.sh" "$root/build/screenshots"
  echo "The pictures are in $root/build/screenshots/"
  exit 0
fi
cmake -S "$root" -B "$root/build" -G Ninja
cmake --build "$root/build" --target gemrow
exec "$root/build/game/gemrow"
